#pragma once
// Posting of the journal lines of the voucher shown in the voucher window: the line writer, a new
// line with its automatic destination lines to any depth, the removal of a line with its chain,
// lines from chosen pending documents, the voucher sums, the detraction copy, the period stamp,
// the non-domiciled header row and the renumbering that makes room for a voucher.
//
// The procedures work on one line record (EntradaLinea: what the line editor holds) and need no
// window. They run inside the caller's transaction and throw on failure. The commands (Comandos.h)
// wrap each user command in one transaction: every write of the command, or none.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DatosNoDomiciliados.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Destinos.h"
#include "asientos/LineaDiario.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"
#include "db/value.h"
#include "session/Sesion.h"

namespace vorlan::vouchers {

// The journal-row record and the writer of generated lines the window shares with every writer
// of vouchers.

// The values of one line as the line editor holds them when it is accepted.
struct EntradaLinea {
    std::string Cuenta;
    std::string Auxiliar;
    std::string CentroCosto;
    std::string Grupo;
    std::string Flujo;
    std::string TipoDocumento;
    std::string Serie;
    std::string NumeroDocumento;
    std::string NroAl;                 // last number of a range of documents
    db::Date FechaDocumento;
    db::Date Vencimiento;
    db::Currency Debe;
    db::Currency Haber;
    std::string Moneda = "N";
    double Cambio = 0;
    int OpcionCambio = 1;              // 0 buying ("C"), 1 selling ("V"), 2 special ("E")
    std::string Detalle;
    std::string CodigoReferencia;
    std::string SerieReferencia;
    std::string NumeroReferencia;
    db::Date FechaReferencia;
    std::string Denominacion;          // code of the chosen denomination; empty for none
    std::string TipoAccion;            // code of the chosen kind of share; empty for none
    db::Currency Valor;
    double Cantidad = 0;
    int NGrupo = 0;
    int NPresupuesto = 0;
    int SujetoDetraccion = 0;
    int SujetoRetencion = 0;
    std::string Medio;
    std::string Activo;
    std::string TipoActivo;            // code; empty for none
    std::string NumeroActivo;
    std::string Tasa;
    std::string NDetraccion;
    db::Date FDetraccion;
    std::string Destino;
    std::string NDestino;
    db::Currency Base;
    db::Currency IGV;
    std::string Contrato;
    std::string Clasificacion;
    std::string FF;                    // petty-cash fund as chosen; "(Ninguno)" or empty for none
    std::array<bool, 4> Posicion{};    // register columns A to D

    bool esDebe() const { return Debe > db::Currency(); }
    db::Currency importe() const { return esDebe() ? Debe : Haber; }
    int partida() const { return esDebe() ? 0 : 1; }
};

// The editor's values of a stored line (what the editor shows when it loads the line).
EntradaLinea EntradaDesde(const asientos::LineaDiario& l);

// The refusal of a voucher's operation date outside the processing period, the date shown as it
// was given ("31/02/2024" as typed, a date of the calendar as DD/MM/YYYY): "La fecha de operación
// 31/02/2024 no pertenece al periodo 03 del año 2024."
std::string MensajeFechaFueraDelPeriodo(const std::string& fecha, const std::string& mes, const std::string& ano);

// The voucher shown in the window's header.
struct Cabecera {
    std::string Tipo;
    std::string Numero;
    db::Date Fecha;
    std::string SubDiario;             // code of the chosen sub-journal
    std::string tipoNumero() const { return Tipo + Numero; }
};

// One row of the lines grid: the 21 values the grid shows of a line (line number, key, account,
// cost centre, auxiliary, document type, series, number, date, debit, credit, currency, rate,
// grouping, cash flow, due date, Chain, Registro, asset, user, date).
using FilaGrilla = std::vector<db::Value>;

// The lines grid as posting keeps it in step; the window's grid manager implements it.
class GrillaLineas {
public:
    virtual ~GrillaLineas() = default;
    virtual std::int32_t lRegistros() const = 0;
    // Appends a row (line number in value 0).
    virtual void AgregarFila(const FilaGrilla& fila) = 0;
    // Replaces the row of the line `registro`.
    virtual void ModificarFila(std::int32_t registro, const FilaGrilla& fila) = 0;
    // Removes the row of the line `registro`; redibujar renumbers the remaining rows.
    virtual void EliminarFila(std::int32_t registro, bool redibujar) = 0;
    // Reads the voucher's lines again (after a group was posted anew at its place).
    virtual void Recargar() = 0;
};

// Voucher sums: rows debit, credit, difference; columns national, foreign currency.
using SumasVoucher = std::array<std::array<db::Currency, 2>, 3>;

class Posteo {
public:
    Posteo(shell::Sesion& s, plugins::UDSaldosCTB& saldos);

    // ---- The window's state that the procedures read and keep.
    Cabecera cabecera;
    GrillaLineas* grilla = nullptr;
    std::int32_t lSalto = 0;           // Registro of the line being re-posted at its place, or 0
    std::int32_t OrdenInsercion = 0;   // ORDEN of the next line re-posted at its place
    std::int32_t RegistroGenerador = 0;
    // The header's number was proposed, not confirmed: the voucher's first line confirms it under
    // the write lock (a voucher started while the grid still shows another one's lines).
    bool NumeroPorConfirmar = false;
    SumasVoucher SumasdelVoucher{};
    std::function<void(const std::string&)> MostrarTexto;       // status panel
    std::function<void(const std::string&)> RecordarDetalle;    // the editor's description list

    // ---- Procedures (inside the caller's transaction; DbError or CicloDestino on failure).
    // Modo 0 adds the line under the header's voucher (or vTipo/vNumero), 1 rewrites the line
    // `registro`, 2 deletes it. Prepares the editor's codes (pads or blanks the auxiliary,
    // grouping and cash flow) in `e`. Returns the Registro written.
    std::int32_t GrabarLinea(int modo, EntradaLinea& e, std::int32_t registro = 0, bool redibujar = false,
                             const std::string& vTipo = {}, const std::string& vNumero = {});
    // Writes and posts a new line and its automatic lines (asientos::ExpansorDestinos, each
    // generated line posted, shown and summed as it is written). With usarVoucherOriginal the
    // line is written under vTipo/vNumero. Returns the new line's Registro.
    std::int32_t AgregarLineaAsiento(EntradaLinea& e, bool usarVoucherOriginal = false, const std::string& vTipo = {},
                                     const std::string& vNumero = {});
    // Takes back and deletes the line and every line it generated, with the stored values.
    void EliminarLineaAsiento(std::int32_t registro, bool redibujar);
    // One line per marked document of the work table `tabla` of `trabajo`; the signed sum.
    db::Currency AgregarLineasDocumentos(EntradaLinea& e, db::Database& trabajo, const std::string& tabla);
    // Recomputes SumasdelVoucher from the month's journal table.
    const SumasVoucher& Encuadre(const std::string& tipoNumero);
    // The Registro of the line that heads the group of `registro`: its Chain when it is an
    // automatic line, itself when it generated lines, 0 for a plain line.
    std::int32_t PosicionRegistros(std::int32_t registro);
    // Copies the detraction certificate of a saved payment line onto its document's lines.
    void ActualizarDetraccion(const asientos::LineaDiario& l);
    // Completes the fixed asset entered for a purchase line (code, and type and number when the
    // detail form gave them) with the line's purchase data: the supplier (the greatest auxiliary
    // of the voucher's lines, else the line's own), the price in national currency, the currency,
    // the document and its date as acquisition date. False when the asset is not in the table.
    bool UpdateActivos(const EntradaLinea& e, const std::string& codigo, const std::string& tipo = {},
                       const std::string& numero = {});
    // The date of a document in the national-currency document balances, read with the document
    // key the balances use; nothing when the document has no balance row.
    std::optional<db::Date> FechaDocumentoSaldos(const std::string& cuenta, const std::string& auxiliar,
                                                 const std::string& tipo, const std::string& serie,
                                                 const std::string& numero);
    // Marks the processing period "0" in the per-period recalculation stamp.
    void EstampaPeriodos();
    // Writes the header row of the voucher key; removes rows of keys without lines.
    // Without data (the dialog holds none for this voucher) a missing row is added with the
    // model's defaults and an existing one is kept.
    void ActualizacionNoDomiciliados(const std::string& tipoNumero, const std::optional<DatosNoDomiciliados>& d);
    void EliminarNoDomiciliados();
    // Shifts the vouchers from `tipoNumero` on up by one number (lines and header rows).
    // Returns the key of the voucher to select afterwards (the number before).
    std::string InsertRow(const std::string& tipoNumero);

    // Posts (signo 1) or takes back (-1) a stored line with the values it was written with; an
    // automatic line also moves its cost-centre pair (asientos::CompaneraCadena).
    void PostearLinea(const asientos::LineaDiario& l, int signo);
    // The grid reads the voucher's lines again once the command is committed.
    void RecargarGrilla();
    // At the end of a command: a voucher that lost lines is numbered 1, 2, ... again in its order,
    // as a recovery numbers it, and the document and fixed-asset rows of the lines taken back
    // (and of the lines numbered anew) take the descriptive columns of the lines that remain
    // (asientos::RehacerFilasRetiradas). DescartarRetiradas forgets them (a command started again).
    void RehacerRetiradas();
    void DescartarRetiradas();

    // Grid changes wait for the command's commit.
    void DescartarCambiosGrilla();
    void AplicarCambiosGrilla();
    // Line count of the voucher as the grid will have it.
    std::int32_t lineas() const { return lineas_; }
    void IniciarCuenta();

    // The chart's flags of an account (all false when the account is not in the chart).
    using Plan = asientos::CuentaPlan;
    Plan plan(const std::string& cuenta);
    // True when the account has destination rows.
    bool tieneDestinos(const std::string& cuenta);

    shell::Sesion& sesion() { return s_; }
    db::Database& base() { return s_.BaseEmpresa; }
    const std::string& tablaMes() const { return s_.ArchivoTrMes; }

private:
    // An auxiliary code as the master holds it (filled out to its width); as given when the
    // master lacks it.
    std::string auxiliarDelMaestro(const std::string& auxiliar);
    std::string abreviatura(const std::string& tipoDocumento);
    bool subDiario();
    void postear(const asientos::LineaDiario& l, int signo, const std::string& companera);
    FilaGrilla fila(const asientos::LineaDiario& l, std::int32_t linea, const EntradaLinea& e) const;
    std::int32_t siguienteOrden();

    shell::Sesion& s_;
    plugins::UDSaldosCTB& saldos_;
    std::int32_t lineas_ = 0;
    std::vector<std::function<void()>> cambios_;
    plugins::FilasRetiradas retiradas_;   // rows of the lines taken back by the command
    std::set<std::string> conBajas_;       // vouchers whose lines the command deleted
};

} // namespace vorlan::vouchers
