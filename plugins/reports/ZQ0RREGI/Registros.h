#pragma once
// The register reports without a window: the register kinds, the options the register window
// collects, the selection condition, the choice of mode and report definition, and the builders
// that fill the register work table from the journal lines and the kind's column configuration.
//
// A build runs in one transaction of the work database: when it fails, the register table keeps
// what it held before and the caller is told why (ErrorRegistro). Every value taken from the
// user or from data enters a statement bound; table names are checked before use.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/currency.h"
#include "db/date.h"
#include "db/value.h"

namespace vorlan::db {
class Database;
}

namespace vorlan::plugins::registros {

// A failure that ends a build; what() is the message for the user (title "Error").
class ErrorRegistro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A voucher-type range of a register kind ("desde" to "hasta", both included).
struct RangoTipos {
    const char* desde;
    const char* hasta;
};

// A register kind: code "01" to "10", kind name, window title, the voucher-type condition as
// the window shows it, and the same condition as data (ranges, and one type left out).
struct TipoRegistro {
    const char* codigo;
    const char* sTipo;
    const char* titulo;
    const char* sWHERE;
    std::array<RangoTipos, 2> rangos;
    const char* excluido;   // "" when none
};

// The ten kinds, in code order.
extern const std::array<TipoRegistro, 10> kTiposRegistro;
// The kind of an exact two-character code; nullptr for anything else ("1", " 01", "11", "").
const TipoRegistro* BuscarTipoRegistro(std::string_view codigo);

// The window's title for an unrecognised kind.
inline constexpr const char* kTituloSinTipo = "Registros";

// What the register window holds when a report is prepared.
struct OpcionesRegistro {
    std::string codigo;              // sCodigo
    std::string sTipo;               // the kind name
    bool daot = false;               // chkNormal "Acumular para DAOT"
    bool sunat = false;              // chkSunat "E&xportar a PDT"
    bool analisis = false;           // chkAnalisis "&En Detalle"
    bool nacional = true;            // opMoneda(0)
    int formato = 0;                 // opTipoFormato index 0 to 3
    int orden = -1;                  // cmbOrden index; -1 none selected
    bool hojasContinuas = false;     // chkSansSerif
    bool percepcionCompras = true;   // opPercepcion(0)
    db::Currency valorTope;          // txtValor
    std::string subDiarioNombre;     // the text cmbSubDiario shows
    std::string subDiarioCodigo;     // the code of the chosen sub-journal
    std::string auxiliarInicial, auxiliarFinal;       // as typed
    std::optional<db::Date> fechaInicial, fechaFinal; // nullopt: the box reads "__/__/____"
    std::string serie;                                // cmbSerie
};

// The session values a build reads.
struct SesionRegistro {
    std::string tcCia, tcRUC, tcEmpPro, tcMesPro, tcAnoPro, tcFechSys, tpsUserName;
    // The bare RUC: the last 11 characters of the RUC caption.
    std::string RucSolo() const;
};

// The selection over register rows: a condition of the program's own text whose values are
// bound in order. Empty when no range applies.
struct Seleccion {
    std::string condicion;
    std::vector<db::Value> valores;
    bool vacia() const { return condicion.empty(); }
};
// Auxiliaries (both trimmed texts filled, first not greater than the last), document dates
// (both given, first not later) and series (trimmed text not empty), joined by AND; a reversed or
// incomplete range adds nothing.
Seleccion ArmarSeleccion(const OpcionesRegistro& o);

enum class Modo { Registro, ResumenDaot, ExportaDaot, Declaracion };
enum class Constructor { ComprasVentas, Retenciones, Percepcion, Honorarios };

// What a preparation does: the definition, the text put on the clipboard, the builder and the
// orientation it leaves selected (0 portrait, 1 landscape; nullopt: untouched).
struct PlanReporte {
    Modo modo = Modo::Registro;
    std::string archivo;                        // empty: no definition for the kind
    std::optional<std::string> portapapeles;
    Constructor constructor = Constructor::ComprasVentas;
    bool declaracion = false;                   // the fees builder's declaration argument
    std::optional<int> orientacion;
    std::optional<std::string> ordenFinal;      // the sort set after the build (DAOT summary)
};
PlanReporte PlanificarReporte(const OpcionesRegistro& o, int nroColumnas, const SesionRegistro& s);

// The number of report columns of the kind: the non-blank titles Titulo1 to Titulo10 of its
// first TitReporte row, at least 4. A kind without a row throws ErrorRegistro.
int ContarTitulosReporte(db::Database& empresa, std::string_view codigo);

// One parameter value for the viewer, in binding order.
struct Parametro {
    std::string nombre;
    db::Value valor;
    int tipo = 4;
    int numero = 0;
};

// Where a build reads and writes.
struct TablasRegistro {
    db::Database* empresa = nullptr;   // the company-year database (journal, configuration, auxiliaries)
    db::Database* trabajo = nullptr;   // the work database
    std::string registro;              // the register work table (alias "xCtb")
    std::string registro2;             // the second register table (perception receipts)
};

struct ResultadoRegistro {
    std::vector<Parametro> parametros;
    std::optional<std::string> orden;  // the sort for the viewer; nullopt: left as it is
    std::int64_t filas = 0;            // rows left in the register table
};

// The purchases, sales and income registers ("01", "02", "04", "05", "06", "10"): one row per
// document of the kind's voucher types, its amounts spread over the configured columns; the DAOT
// modes read every period from 01 through the processing period. Throws ErrorRegistro (the
// message for the user) or db::DbError; the register table is then as it was.
ResultadoRegistro PreparaRegistroComprasVentas(const TablasRegistro& t, const SesionRegistro& s,
                                               const OpcionesRegistro& o, int nroColumnas, const Seleccion& sel);

// The professional fees register ("03"): one row per document of the fee vouchers (the
// auxiliary part of the key), amounts in the report's currency by the line's rate. With
// `declaracion` the rows feed the declaration file: only the company and the year as parameters,
// no sort. A national line without a rate in a foreign build stops it. Throws as above.
ResultadoRegistro PreparaRegistroHonorarios(const TablasRegistro& t, const SesionRegistro& s, const OpcionesRegistro& o,
                                            bool declaracion);

// The withholding, detraction and perception receipts ("07", "09", and "08" on the sales side):
// one row per receipt of the processing period, its amounts spread over the configured columns and
// the amount of the document it cites (first configured account of column 1, looked up in the
// year's lines up to the period: any voucher for "07" with the receipt's auxiliary, the sales
// vouchers for "08" and "09") added to column 1. With the PDT box no header is handed on. The
// ranges of the window do not apply. Throws as above.
ResultadoRegistro PreparaRegistroRetenciones(const TablasRegistro& t, const SesionRegistro& s, const OpcionesRegistro& o);

// The perception receipts on the purchase side ("08" with "Compras"): one row per receipt, its
// lines counted positive on both sides, column 1 the credits of the receivable document it cites
// (accounts 12, document types 01, 03, 07, 08, up to the period), the total columns 1 and 2. The
// rows are assembled in the second register table and copied into the register; for the PDT
// export column 1 becomes the sum of columns 1 and 2 over the rows of the same document.
ResultadoRegistro PreparaRegistroPercepcion(const TablasRegistro& t, const SesionRegistro& s, const OpcionesRegistro& o);

// The period title of the register header: the upper-case month name of the processing period
// minus one, a blank and the year.
std::string TituloPeriodo(const SesionRegistro& s);

// The IGV of a sales document is 19 % of its base: base x 0.19 rounded to cents.
bool EsTasa19(db::Currency base, db::Currency igv);

} // namespace vorlan::plugins::registros
