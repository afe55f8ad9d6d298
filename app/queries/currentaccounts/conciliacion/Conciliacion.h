#pragma once
// The bank reconciliation's data, apart from its window. For the bank account chosen it builds
// two work tables: the account's journal lines still to be reconciled as of the processing
// period (every line of that period, and the earlier lines not cleared or cleared in that period
// or later), with their amounts in the account's currency; and every line of the account up to
// that period, from which the bank balance (the lines cleared up to the period) is summed. It
// reads the account's book balance, lists the lines of a filter with their count and totals, and
// writes the reconciliation marks (`Cobrado`, `MesPro`) of the journal lines.
//
// A loading runs in one transaction of the work database: a failure leaves the tables and the
// values of the previous loading as they were. A mark writes the journal line and the work row in
// one transaction (the journal line first, a lock conflict waited out under the lock rule): a
// failure, or a lock the user chose not to wait for, changes neither.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/value.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

// Why no bank account is offered for reconciliation, and what to set up where (empty when some
// account is): no bank at all, only banks under the tax code "000099" (Otros, never reconciled),
// or banks whose account is no analysis account of the chart.
std::string MotivoSinBancos(shell::Sesion& s);

// The filter of the listed lines ("Todos", "Marcados", "Por Marcar").
enum class FiltroMarcas { Todos = 0, Marcados = 1, PorMarcar = 2 };

// Count and totals of the lines a filter lists.
struct TotalesFiltro {
    std::int64_t documentos = 0;
    db::Currency debe, haber;
};

// Whether a mark may be written, and what became of it.
enum class ResultadoMarca {
    Hecho,
    SinCuenta,       // no account loaded
    SinDerecho,      // the user lacks the modify right of the reconciliation
    MesBloqueado,    // the processing period is locked
    MesPosterior,    // the line was cleared in a later period
};

// The marks of a whole period written by "Marcar Todos" or "Invertir Marcados".
struct MarcaGeneral {
    ResultadoMarca resultado = ResultadoMarca::Hecho;
    std::int64_t cambiadas = 0;   // journal lines written
    std::int64_t omitidas = 0;    // lines left as they were: cleared in a later period
};

class Conciliacion {
public:
    using Fila = std::vector<db::Value>;

    // The rights row of the reconciliation; its modify right allows the marks.
    static constexpr int kFilaDerechos = 15;

    // The columns of a listed line, in order: the grid's query, then the line's key in the year
    // (period "-" Registro: Registro numbers the lines of one period only) and the work row.
    static const std::array<const char*, 17> kColumnas;
    enum Columna {
        cCuenta, cAuxiliar, cFecha, cVencimiento, cAbreviatura, cMes, cNumeroDocumento, cDebe, cHaber, cCobrado,
        cMesPro, cRegistro, cDetalle, cTipo, cNumero, cClave, cFila
    };

    // Draws the names of the two work tables from the work database (nothing is created yet).
    explicit Conciliacion(shell::Sesion& s);
    // Drops the work tables.
    ~Conciliacion();
    Conciliacion(const Conciliacion&) = delete;
    Conciliacion& operator=(const Conciliacion&) = delete;

    const std::string& TablaConciliacion() const { return tablaConciliacion_; }
    const std::string& TablaMovimientos() const { return tablaMovimientos_; }
    // The grid's query without filter (select and from).
    std::string SqlGrilla() const;
    static constexpr const char* kOrden = "Fecha_Documento, Abreviatura, Numero_Documento";

    // Loads a bank account: both work tables, the amounts in the account's currency, its number
    // and currency, the book and the bank balance. Throws on failure (nothing changed then).
    void CargarConciliacion(const std::string& cuenta);
    bool Cargada() const { return !cuenta_.empty(); }
    const std::string& Cuenta() const { return cuenta_; }
    const std::string& NumeroCuenta() const { return numeroCuenta_; }
    bool Extranjera() const { return extranjera_; }
    // "Nacional" or "Extranjera" once an account is loaded.
    std::string Moneda() const;
    db::Currency SaldoContable() const { return saldoContable_; }
    db::Currency TotalCobradoDebe() const { return cobradoDebe_; }
    db::Currency TotalCobradoHaber() const { return cobradoHaber_; }
    db::Currency SaldoBancario() const { return cobradoDebe_ - cobradoHaber_; }

    // The lines of the filter (never those of vouchers whose type begins with "8"), in date,
    // document-type and number order; their count and totals become Totales().
    std::vector<Fila> FiltrarMovimientos(FiltroMarcas filtro);
    FiltroMarcas Filtro() const { return filtro_; }
    const TotalesFiltro& Totales() const { return totales_; }

    // Whether the user may change marks now (right, lock).
    ResultadoMarca PuedeMarcar() const;
    // Marks a listed line cleared in the processing period, or takes its mark off ("  ", 0).
    // On success the row's Cobrado, the bank balance and the filter's totals follow. Throws on a
    // failed write (nothing changed then).
    ResultadoMarca MarcarLinea(Fila& fila);
    // Marks every line of the account in the processing period's table (invertir: swaps each
    // line's mark; every line written gets the processing period), but for the lines cleared in
    // a later period; then loads the account again. Throws on a failed write.
    MarcaGeneral MarcarTodos(bool invertir);

private:
    int periodo() const;
    std::string tablaMes(const std::string& mes) const;
    void recalcularTotales();

    shell::Sesion& s_;
    std::string tablaConciliacion_, tablaMovimientos_;
    std::string cuenta_, numeroCuenta_;
    bool extranjera_ = false;
    db::Currency saldoContable_, cobradoDebe_, cobradoHaber_;
    FiltroMarcas filtro_ = FiltroMarcas::Todos;
    TotalesFiltro totales_;
};

} // namespace vorlan::queries
