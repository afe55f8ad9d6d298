#pragma once
// The balance recovery: rebuilds the balance tables of the open company-year database from its
// journal lines, for the processing period or for every period from the opening up to it, and
// records per period that the balances are verified. No widgets here: the window hands in an
// Avance that shows the progress.
//
// A run is one write transaction on the company-year database. Its write lock is taken at the
// start (held by another station: standard message 20, nothing runs) and held to the end, so no
// other station writes while the balances are rebuilt. A failure anywhere rolls the whole run
// back: lines, balances and stamp stay exactly as they were.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/currency.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::recovery {

// What a run shows while it works: the window's two labels and progress bar, its caption and the
// main window's status text. Every member may be left as it is.
class Avance {
public:
    virtual ~Avance() = default;
    virtual void Titulo(const std::string&) {}                 // Label1
    virtual void Detalle(const std::string&) {}                // Label2
    virtual void Barra(int /*minimo*/, int /*maximo*/, int /*valor*/) {}   // PgrsBarAll
    virtual void Caption(const std::string&) {}
    virtual void Estado(const std::string&) {}                 // status panel of the main window
    virtual void Refrescar() {}                                // lets the window repaint
};

// One journal line of a month as the recovery reads, prepares and posts it.
struct LineaMes {
    std::int64_t Registro = 0;
    std::string Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Centro_de_Costo, Tipo_Documento, Serie_Documento,
        Numero_Documento, Moneda, Cambio, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Denominacion,
        Intangible, Tipo_Accion, Activo, Tipo_Activo, Numero_Activo, Detalle, Nro_Al, Mes, Grupo, Abreviatura;
    std::string Fecha_Documento, Vencimiento;   // "DD/MM/YYYY"
    double Tipo_de_Cambio = 0;
    double Cantidad = 0;
    db::Currency Debe, Haber, DebeMN, DebeME, HaberMN, HaberME, Valor;
    std::int64_t NPresupuesto = 0;
    std::int64_t Chain = 0;
    std::int64_t ORDEN = 0;
    std::int64_t ORDENId = 0;
};

// What the preparation of a month's lines needs: the account length, the period, the buying and
// selling rate of each date (ISO date), and the current-account flag of each account of the chart.
struct ContextoPreparacion {
    int longCta = 0;
    std::string mesProceso;
    struct Tasa {
        double Compra = 0;
        double Venta = 0;
    };
    std::unordered_map<std::string, Tasa> tasas;          // by ISO date
    std::unordered_map<std::string, bool> cuentaCorriente;   // by account (clave)
    // The key of an account in cuentaCorriente: trimmed, upper case, as the text collation compares.
    static std::string clave(const std::string& cuenta);
};

// The journal lines of a month table (`tabla` of db, a checked name): all of them in voucher
// and line order (TipoNumero, ORDEN, Registro), or those of one voucher in Registro order.
// A rate that is not a number stops the read with DbError naming the line.
std::vector<LineaMes> LeerLineasMes(db::Database& db, const std::string& tabla,
                                    const std::optional<std::string>& tipoNumero = std::nullopt);

// The companion account that the preparation writes into Nro_Al, for a class 6 or class 9 line
// without cost centre: the account of the line its Chain names (looked up in `cuentas`, by
// Registro) when that line is of class 6 or 9 and the line's Nro_Al is empty, else the line's
// Nro_Al. Empty for every other line. The balances pair a line as posting does
// (asientos::CompaneraCadena), whatever Nro_Al holds.
std::string CuentaCompanera(const LineaMes& l, const std::unordered_map<std::int64_t, std::string>& cuentas);

// Rewrites one line as the balances are posted from it: the rate of its document date (buying
// for "C", selling for "V"; a special-rate line without rate takes the selling rate), the
// account filled out to its length, "999999999999" as the document number of a current-account
// line without one, its amounts in national and foreign currency through the one amount rule
// (plugins::importesLinea), and Nro_Al. Lines of voucher types beginning with "8", lines whose
// date has no rate row, lines that keep a rate of their own (special rate, voucher type
// "991", or a rate kind other than "C", "V", "E" with a rate) and foreign special-rate lines at
// rate 0 (an adjustment of national amounts, asientos::AjusteNacional) keep their rate, account
// and amounts.
void NormalizarLinea(LineaMes& l, const std::string& companera, const ContextoPreparacion& c);

// Prepares a month read in index order (TipoNumero, ORDEN): every line gets its voucher key
// Tipo + Numero, trimmed document and reference fields, 11 blanks for an empty auxiliary and the
// period; each voucher's lines are numbered 1, 2, 3 ... in their order (ORDEN and ORDENId); then
// NormalizarLinea. With `reescribir` false (a locked period) the lines stay as stored.
// Returns the companion account of each line (CuentaCompanera, from the lines as read).
std::vector<std::string> PrepararLineas(std::vector<LineaMes>& lineas, const ContextoPreparacion& c, bool reescribir);

struct OpcionesRecuperacion {
    bool hastaEsteMes = false;   // chkMes: every period from "01" up to the processing period
    bool amarres = false;        // chkAmarres: regenerate the destination lines of each month
};

struct ResultadoRecuperacion {
    bool completo = false;                       // committed
    std::string error;                           // the failure shown, when not complete
    std::vector<std::string> periodosBloqueados; // names of locked periods recomputed as stored
    bool compactada = true;                      // full run: false when the file could not be compacted
};

class RecuperacionSaldos {
public:
    RecuperacionSaldos(shell::Sesion& s, Avance& avance);
    ~RecuperacionSaldos();
    RecuperacionSaldos(const RecuperacionSaldos&) = delete;
    RecuperacionSaldos& operator=(const RecuperacionSaldos&) = delete;

    // True when another station holds the company-year database's write lock (standard message 20
    // has then been shown) or the database cannot be written at all (its error has been shown).
    bool TablasEnUso();

    // The run. Shows nothing itself but standard message 20 for a held lock: the caller shows the
    // result (the error, "Proceso completo.", the locked periods). MesProceso and ArchivoTrMes are
    // restored on every exit; the window's refresh flags are raised after a committed run.
    ResultadoRecuperacion Ejecutar(const OpcionesRecuperacion& opciones);

    // The steps, on BaseEmpresa, for the period and journal table the session names. Each runs
    // inside the caller's transaction when one is open.
    // Takes the quantity and value that the month's lines, as stored, posted into the document
    // balances back out of them (the period's amounts are cleared by BorrarSaldosPeriodo): a
    // single-period run then adds them again, once.
    void QuitarCantidadesPeriodo();
    void BorrarSaldosPeriodo(const std::string& mes);
    void BorrarPresupuestoPeriodo(const std::string& mes);
    void EliminarCeros();
    void ReconstruirIndices();
    void CalcularSaldosMes(bool bloqueado = false);
    void CalcularSaldosPresupuesto();
    void RegenerarAsientosDestino();
    // After one period is recomputed: the lines of the periods after it, in their order, leave
    // in the document rows they touch the columns the last line writes (operation, voucher,
    // last date, reference, ...), as when every period is posted; amounts stay.
    void DocumentosDePeriodosPosteriores();

    plugins::UDSaldosCTB& motor() { return motor_; }
    // Destination lines regenerated so far in the run.
    std::int32_t ContadorOrden() const { return contadorOrden_; }

private:
    struct Plan;
    void configurarMotor();
    void cargarPlan();
    ContextoPreparacion contextoPreparacion();
    struct Cabezas;
    // Reads the month's lines of ArchivoTrMes once, in index order (TipoNumero, ORDEN, Registro),
    // each into the same LineaMes, and hands it to `cada` with the month's chain heads. Returns
    // the lines read.
    std::int64_t recorrerMes(const std::function<void(LineaMes&, const Cabezas&)>& cada);
    std::int64_t recorrerMes(const std::string& tabla, const std::function<void(LineaMes&, const Cabezas&)>& cada);
    struct LineaCambiada;
    void escribirCambios(const std::vector<LineaCambiada>& cambios);
    void avanzar(int hecho, int total, bool forzar = false);
    std::string tabla(int indice) const;

    shell::Sesion& s_;
    Avance& avance_;
    plugins::UDSaldosCTB motor_;
    std::unique_ptr<Plan> plan_;
    // A full run's account rows, gathered over its months and written once at its end.
    std::unique_ptr<plugins::UDSaldosCTB::Acumulador> cuentasAno_;
    std::int32_t contadorOrden_ = 0;
    std::int64_t ultimoAvance_ = 0;
};

// The year change's check that no other station uses the company-year database: false, after
// standard message 20, when another station holds its write lock; false, after an error box,
// when one of the eight tables the year change reads is missing or the check itself fails.
bool AbrirTablasCambioAno(shell::Sesion& s);

} // namespace vorlan::recovery
