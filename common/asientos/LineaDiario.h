#pragma once
// One row of a month's journal-line table ("Tr" + period + year), with every field, and the few
// operations on it: read by Registro, insert, rewrite, delete, a field by its column name, and the
// balance posting of a stored line. The one journal-row record of every writer of lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"

namespace vorlan::asientos {

// Fixed widths of the blank codes of a line.
inline constexpr int kAnchoAuxiliar = 11;
inline constexpr int kAnchoGrupo = 6;
inline constexpr int kAnchoFlujo = 5;
inline constexpr const char* kTipoActivoNinguno = "000000";

struct LineaDiario {
    std::int32_t Registro = 0;          // the row's id, given by the database
    std::string Tipo;
    std::string Numero;
    std::string Cuenta;
    std::string Auxiliar;
    std::string Grupo;
    std::string Centro_de_Costo;
    std::string Tipo_Documento;
    std::string Abreviatura;
    std::string Serie_Documento;
    std::string Numero_Documento;
    db::Date Fecha_Documento;
    db::Date Vencimiento;
    std::string Detalle;
    std::string Moneda = "N";
    std::string Serie_Referencia;
    std::string Numero_Referencia;
    std::string Codigo_Referencia;
    db::Date Fecha_Referencia;
    std::string TipoNumero;
    std::string Mes;
    std::string Cambio = "V";
    double Tipo_de_Cambio = 0;
    db::Currency Debe;
    db::Currency DebeMN;
    db::Currency DebeME;
    db::Currency Haber;
    db::Currency HaberMN;
    db::Currency HaberME;
    std::int32_t Cobrado = 0;
    db::Date Fecha;
    std::string Columna;
    std::int32_t ORDEN = 0;
    std::int32_t ORDENId = 0;
    std::string Denominacion;
    db::Currency Valor;
    double Cantidad = 0;
    std::string Intangible;
    std::string Tipo_Accion;
    std::int32_t NGrupo = 0;
    std::int32_t NPresupuesto = 0;
    std::string Medio_de_Pago;
    std::string Flujo;
    std::string Activo;
    std::string Tipo_Activo;
    std::string Numero_Activo;
    std::string SubDiario;
    std::int32_t Sujeto_Detraccion = 0;
    std::int32_t Sujeto_Retencion = 0;
    std::string Tasa;
    std::string NDetraccion;
    db::Date FDetraccion;
    std::string Destino;
    std::string NDestino;
    db::Currency Base;
    db::Currency IGV;
    std::string Nro_Al;
    std::string Contrato;
    db::Date Fecha_Operacion;
    std::string Vendedor;
    std::string Caja;
    std::string Correlativo_Caja;
    std::string Concepto;
    std::string Tipo_Pago;
    std::string Clasificacion;
    std::string FF;
    std::string Usuario;
    db::Date Actualizacion;
    std::string Usuario_mod;
    std::int32_t Chain = 0;
    std::int32_t EnFacturacion = 0;

    // A debit line holds its amount in Debe (above 0), or in DebeMN or DebeME beside a Debe of 0
    // (a share of a split line that rounds to 0.00 in its own currency); any other line is a
    // credit line.
    bool esDebe() const {
        return Debe > db::Currency() || (Debe.isZero() && (!DebeMN.isZero() || !DebeME.isZero()));
    }
    db::Currency importe() const { return esDebe() ? Debe : Haber; }
    int partida() const { return esDebe() ? 0 : 1; }
};

// Sets one field by its column name (case-insensitive); false when the row has no such field.
bool FijarCampo(LineaDiario& l, std::string_view columna, const db::Value& valor);
// The value of a field by its column name (case-insensitive); nothing when the row has no such field.
std::optional<db::Value> ValorCampo(const LineaDiario& l, std::string_view columna);
// The stored columns of a row, Registro first, in the table's order.
const std::vector<std::string>& ColumnasDiario();

// Reads stop with DbError naming the line when a stored field cannot be read as its kind (a rate
// holding text, for instance): a line read as 0 would post balances that disagree with it.
// The row of `registro`, or nothing when the table holds none.
std::optional<LineaDiario> LeerLinea(db::Database& db, const std::string& tabla, std::int32_t registro);
// The rows of a query over the journal table whose SELECT is "SELECT * FROM <tabla>" + `donde`.
std::vector<LineaDiario> LeerLineas(db::Database& db, const std::string& tabla, const std::string& donde,
                                    const std::vector<db::Value>& parametros = {});
// Adds the row (its Registro is ignored) and returns the new row's own Registro.
std::int32_t InsertarLinea(db::Database& db, const std::string& tabla, const LineaDiario& l);
// The rows of one writer of many lines into one table, as InsertarLinea adds them, through one
// statement prepared for the writer.
class EscrituraLineas {
public:
    EscrituraLineas(db::Database& db, const std::string& tabla);
    std::int32_t Insertar(const LineaDiario& l);

private:
    db::Database& db_;
    db::Statement st_;
};
// Rewrites every field of the row whose Registro is l.Registro; false when there is none.
bool ActualizarLinea(db::Database& db, const std::string& tabla, const LineaDiario& l);
// Deletes the row; false when there is none.
bool BorrarLinea(db::Database& db, const std::string& tabla, std::int32_t registro);

// The balance posting of a stored line (its amount times `signo`, 1 to post, -1 to take back),
// with the values the line was written with; Registro is its ORDEN (LineaSaldosDe).
plugins::LineaSaldos SaldosDeLinea(const LineaDiario& l, int signo);

} // namespace vorlan::asientos
