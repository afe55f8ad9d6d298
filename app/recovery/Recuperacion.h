#pragma once
// The balance recovery: rebuilds the balance tables of the open company-year database from its
// journal lines, for the processing period or for every period from the opening up to it, and
// records per period that the balances are verified. A full run drops the balances of the whole
// year, so it rebuilds the later periods that hold lines as well (their destination lines as they
// stand): no period is left empty behind a stamp that says it is verified. No widgets here: the
// window hands in an Avance that shows the progress.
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
#include "asientos/MesDiario.h"
#include "db/currency.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::recovery {

// The month's lines, their preparation and walk live with the writer of lines (common/asientos),
// where the exchange difference rebuilds a month with them too.
using asientos::ContextoPreparacion;
using asientos::CuentaCompanera;
using asientos::LeerLineasMes;
using asientos::LineaMes;
using asientos::NormalizarLinea;
using asientos::PrepararLineas;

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

struct OpcionesRecuperacion {
    bool hastaEsteMes = false;   // chkMes: every period from "01" up to the processing period
    bool amarres = false;        // chkAmarres: regenerate the destination lines of each month
};

// A voucher whose lines the run re-rated and left with national debits and credits apart, and
// its text in the list: the rebuild of a month shares them (common/asientos).
using asientos::TextoDescuadrado;
using asientos::VoucherDescuadrado;

struct ResultadoRecuperacion {
    bool completo = false;                       // committed
    std::string error;                           // the failure shown, when not complete
    std::vector<std::string> periodosBloqueados; // names of locked periods recomputed as stored
    bool compactada = true;                      // full run: false when the file could not be compacted
    std::vector<VoucherDescuadrado> descuadrados;   // in period and voucher order
    // A run of one period asked for a period whose balances a writer that does not post (the
    // voucher copy, the re-indexer) left for a recovery: the document rows' year columns
    // (quantity, value, first and latest movement) come from every period's lines, so the run
    // recovered every period instead. The period's name; empty otherwise.
    std::string todoEnLugarDe;
};

// What the window tells after a run of one period that recovered every period instead; empty
// when the run did not.
std::string MensajeTodoElEjercicio(const ResultadoRecuperacion& r);

// The message that ends a committed run: "Proceso completo." and, when the run left vouchers
// unbalanced in national currency, the first ten of them and how many more.
std::string MensajeFinal(const ResultadoRecuperacion& r);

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
    // result (the error, MensajeFinal, the locked periods, the unbalanced vouchers). MesProceso and ArchivoTrMes are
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
    // Deletes the rows that hold nothing and that no line of the year reaches.
    void EliminarCeros();
    void ReconstruirIndices();
    // Prepares and posts the month's lines (a locked month's as stored); a voucher whose
    // national sums the preparation moved and left apart joins the run's unbalanced vouchers.
    void CalcularSaldosMes(bool bloqueado = false);
    void CalcularSaldosPresupuesto();
    void RegenerarAsientosDestino();

    plugins::UDSaldosCTB& motor() { return motor_; }
    // Destination lines regenerated so far in the run.
    std::int32_t ContadorOrden() const { return contadorOrden_; }

private:
    struct Plan;
    void configurarMotor();
    void cargarPlan();
    ContextoPreparacion contextoPreparacion();
    // The month's lines of ArchivoTrMes in index order, with the month's chain heads (RecorrerMes).
    // The month's lines (asientos::RecorrerMes), the heads' cost centres as `preparacion` leaves them.
    std::int64_t recorrerMes(const std::function<void(LineaMes&, const asientos::CabezasMes&)>& cada,
                             const asientos::ContextoPreparacion* preparacion = nullptr);
    void avanzar(int hecho, int total, bool forzar = false);
    // The account rows (national and foreign) that hold nothing and that no line of the year's
    // periods but the journal table `propia` reaches, deleted: a full recovery does not build them.
    // The rows that hold something are already set apart by rowid (EliminarCeros); `filas` holds
    // how many rows each table has.
    void borrarCuentasSinLineas(const std::string& propia, const std::int64_t (&filas)[2]);
    std::string tabla(int indice) const;

    shell::Sesion& s_;
    Avance& avance_;
    plugins::UDSaldosCTB motor_;
    std::unique_ptr<Plan> plan_;
    // A full run's account rows, gathered over its months and written once at its end.
    std::unique_ptr<plugins::UDSaldosCTB::Acumulador> cuentasAno_;
    std::int32_t contadorOrden_ = 0;
    std::int64_t ultimoAvance_ = 0;
    // A run of one period: the regeneration of destination lines notes the document rows whose
    // lines it removes, renumbers or adds, and EliminarCeros those without a period that hold
    // something; they are described again once the month is posted.
    bool notarReordenadas_ = false;
    plugins::FilasRetiradas reordenadas_;
    // Vouchers the run's re-rating left unbalanced in national currency.
    std::vector<VoucherDescuadrado> descuadrados_;
};

// The year change's check that no other station uses the company-year database: false, after
// standard message 20, when another station holds its write lock; false, after an error box,
// when one of the eight tables the year change reads is missing or the check itself fails.
bool AbrirTablasCambioAno(shell::Sesion& s);

} // namespace vorlan::recovery
