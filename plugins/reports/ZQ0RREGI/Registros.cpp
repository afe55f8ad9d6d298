/*
 * Builds the accounting registers for the viewer: it turns the journal lines of the period tables
 * "Tr" + period + year into one row per document in a work table, and returns with it the report
 * parameters, the sort and the row count. PlanificarReporte picks the definition file and the
 * builder for the chosen options; the four builders share the kind table, the column configuration
 * and the document types of OrdReporte. Fees, receipts and perceptions walk the lines through
 * RecorrerDocumentos, which sums a document and hands it to a callback that writes the row, while
 * purchases and sales have their own walk. The company database is read and the work database
 * written, with the clearing, the filling and the trimming of the table inside one transaction.
 * Failures the user can act on leave as ErrorRegistro.
 */
#include "Registros.h"

#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "clsCadenas.h"
#include "db/database.h"
#include "db/error.h"
#include "db/text.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::registros {

namespace {

using db::Currency;
using db::Value;
namespace reg = common::registros;

using reg::blanco;
using reg::ceroADosDecimales;
using reg::fecha;
using reg::importe;
using reg::recortado;
using reg::texto;

// A table name cannot be a bound value, so it has to be joined to the SQL text. The names used in
// statements pass through here first: one that is not a valid name stops the build, and the rest
// come back quoted.
std::string tablaValida(const std::string& nombre) {
    if (!db::isValidName(nombre)) throw ErrorRegistro("Nombre de tabla no válido: " + nombre);
    return db::quoteName(nombre);
}

// Period 3 becomes "03", the form the table names and the export file names need.
std::string dosDigitos(int n) { return common::clsCadenas::PadLeft(std::to_string(n), 2, "0"); }

// Text that does not start with a number gives 0, and the loop over the periods then finds no
// tables.
int periodo(const SesionRegistro& s) { return std::atoi(s.tcMesPro.c_str()); }

// The month asked for is the period less one, the same shift the export names use, where period
// "04" writes month "03".
std::string mesMayusculas(const SesionRegistro& s) {
    return db::text::upper(common::clsCadenas::NombreMes(periodo(s) - 1));
}

// The voucher-type condition of a kind as a bound condition.
std::string condicionTipos(const TipoRegistro& t, std::vector<Value>& valores) {
    // The placeholders are numbered from the size of `valores`, so a caller can append its own
    // condition with the next number. Kind "03" gives ((Tipo >= ?1 AND Tipo <= ?2) OR (Tipo >= ?3
    // AND Tipo <= ?4)) with four values; kind "06" gives ((Tipo >= ?1 AND Tipo <= ?2)) AND Tipo <>
    // ?3 with three.
    std::string c;
    for (const RangoTipos& r : t.rangos) {
        // A kind with a single range leaves the second one with null limits.
        if (!r.desde) continue;
        if (!c.empty()) c += " OR ";
        valores.emplace_back(r.desde);
        valores.emplace_back(r.hasta);
        c += "(Tipo >= ?" + std::to_string(valores.size() - 1) + " AND Tipo <= ?" + std::to_string(valores.size()) + ")";
    }
    // Without the outer parentheses the AND conditions added after this one would bind to the last
    // range only.
    c = "(" + c + ")";
    // The excluded type must be a non-null string, empty when there is none, because its first
    // character is read here.
    if (*t.excluido) {
        valores.emplace_back(t.excluido);
        c += " AND Tipo <> ?" + std::to_string(valores.size());
    }
    return c;
}

// The register header: company, period title, sub-journal, date, user, currency and RUC, then
// the ten titles of every TitReporte row of the kind.
void Encabezado(std::vector<Parametro>& p, db::Database& empresa, const SesionRegistro& s, const OpcionesRegistro& o,
                const std::string& mesano, int ultimaFila = -1) {
    // The last member numbers the parameters in sequence: 0 to 6 for these seven, and from 7 on
    // for the titles.
    p.push_back({"CIA", Value(s.tcCia), 4, 0});
    p.push_back({"MESANO", Value(mesano), 4, 1});
    p.push_back({"TIPO", Value(o.subDiarioNombre), 4, 2});
    p.push_back({"FECSYS", Value(s.tcFechSys), 4, 3});
    p.push_back({"USER", Value(s.tpsUserName), 4, 4});
    p.push_back({"MONEDA", Value(o.nacional ? "M.Nacional" : "M.Extranjera"), 4, 5});
    p.push_back({"RUC", Value(s.tcRUC), 4, 6});
    db::Statement q(empresa, "SELECT Orden, Titulo1, Titulo2, Titulo3, Titulo4, Titulo5, Titulo6, Titulo7, Titulo8, "
                             "Titulo9, Titulo10 FROM TitReporte WHERE Codigo = ?1 ORDER BY Orden");
    q.bind(1, Value(o.codigo));
    int numero = 7;
    while (q.step()) {
        // A null Orden counts as row 0.
        const std::int64_t orden = q.column(0).isNull() ? 0 : q.column(0).toInt();
        // The rows come sorted by Orden, so the first one past the limit ends the loop. The
        // receipt registers pass 1 and take rows 0 and 1; the default of -1 sets no limit.
        if (ultimaFila >= 0 && orden > ultimaFila) break;
        // The parameter name joins the row, counted from 1, and the column: Orden 0 with title 3
        // is "TIT13", Orden 1 with title 10 is "TIT210". The name follows Orden while `numero`
        // simply counts on, so a gap in Orden shows in the names and not in the numbers.
        const std::string fila = std::to_string(orden + 1);
        for (int n = 1; n <= 10; ++n)
            p.push_back({"TIT" + fila + std::to_string(n), Value(texto(q.column(n))), 4, numero++});
    }
}

// A line's amount (debit negative, credit positive, in the line's currency) in the report's
// currency by the rate `tasa`: a national line without a rate has no foreign amount, and the
// build stops naming its voucher.
Currency EnMonedaReporte(Currency monto, const std::string& monedaLinea, db::Rate tasa, bool nacional,
                         const std::string& voucher, const std::string& cuenta) {
    // "E" marks a foreign line; other values count as national. At a rate of 3.50, a foreign
    // 100.00 becomes 350.00 in a national report, and a national 350.00 becomes 100.00 in a
    // foreign one. Lines already in the report's currency return untouched, whatever their rate.
    if (nacional && monedaLinea == "E") return monto.times(tasa, 2, db::Rounding::HalfAwayFromZero);
    if (nacional || monedaLinea == "E") return monto;
    // The division needs a rate. A zero amount is zero in both currencies, so it passes without
    // one.
    if (tasa.isZero()) {
        if (monto.isZero()) return monto;
        throw ErrorRegistro("El voucher " + voucher + " tiene una línea de la cuenta " + cuenta +
                            " en moneda nacional sin tipo de cambio: no se puede expresar en moneda extranjera.");
    }
    return monto.dividedBy(tasa, 2, db::Rounding::HalfAwayFromZero);
}

// A null or empty rate becomes zero, which EnMonedaReporte takes as "no rate".
db::Rate TasaDe(const Value& v) { return db::Rate::fromDouble(v.isNull() || v.isEmpty() ? 0.0 : v.toDouble()); }

// What a document keeps from its lines while it is walked; a new one for every document.
struct Documento {
    // Slots 0 to 19 hold the columns (slot 0 is Columna1) and slot 20 the total, which the
    // builders fill once the document is complete.
    reg::SumasDocumento sumas;
    // Set as soon as one line falls in a configured column. A document that ends with it unset
    // leaves no row.
    bool fila = false;
    // Each of these keeps the last non-blank value found among the document's lines, so a blank in
    // a later line does not erase it.
    std::string auxiliar, nroDetraccion, codigoRef, serieRef, numeroRef;
    // An empty optional means no line carried the date; the row writers then choose the substitute
    // value.
    std::optional<db::Date> vencimiento, fDetraccion, fechaRef;
    // Overwritten by each line, so the document takes the date of its last one, null included.
    Value fechaDocumento = Value::null();
    Currency tipoCambio;
    // Taken from the first line of the document. The voucher, series and number are also the key
    // against which the following lines are compared.
    std::string tipoDocumento, serie, numero, tipoNumero, detalle, moneda, nroAl;
};

// The kind of a build, once its databases are there.
const TipoRegistro& TipoDeLaConstruccion(const TablasRegistro& t, const OpcionesRegistro& o) {
    // The four builders call this before anything else, because they dereference both databases
    // right after. The reference returned points into the static table of kinds, so it stays valid
    // for the whole build.
    if (!t.empresa || !t.trabajo) throw ErrorRegistro("El reporte no tiene sus bases de datos.");
    const TipoRegistro* tipo = BuscarTipoRegistro(o.codigo);
    if (!tipo) throw ErrorRegistro("Tipo de registro no reconocido: \"" + o.codigo + "\"");
    return *tipo;
}

// The DAOT threshold: rows without a RUC go, then the auxiliaries whose sum of `suma` over
// their rows stays below it. Nothing goes when the threshold is not above zero.
void AplicarTope(db::Database& w, const std::string& registro, Currency tope, const std::string& suma) {
    // The builders call this in every mode, so a threshold above zero also trims a register that
    // is not a DAOT.
    if (!(tope > Currency())) return;
    // Rows without a RUC go first, so their amounts do not help an auxiliary reach the threshold.
    w.execute("DELETE FROM " + registro + " WHERE TRIM(COALESCE(Ruc, '')) = ''");
    // With a threshold of 1,000.00, an auxiliary with rows of 600.00 and 300.00 loses both, and
    // one that sums exactly 1,000.00 stays. `suma` is joined to the SQL as it comes, so it must be
    // an expression over columns of the table and not user text.
    w.execute("DELETE FROM " + registro + " WHERE Auxiliar IN (SELECT Auxiliar FROM " + registro +
                  " GROUP BY Auxiliar HAVING SUM(" + suma + ") < ?1)",
              {Value(tope)});
}

// The register's sort for the list index of "Orden:"; nullopt leaves the viewer's.
std::optional<std::string> OrdenRegistro(int indice, bool porVoucher) {
    // The text is a sort for the viewer, whose fields carry the prefix xCtb; it does not order the
    // rows in the work table.
    switch (indice) {
    case 0: return "xCtb.Grupo, xCtb.Serie, xCtb.Numero_Documento";
    // By voucher, the sort uses the whole TipoNumero; otherwise Numero, which is TipoNumero
    // without its first three characters, so voucher types mix in number order.
    case 1:
        return porVoucher ? "xCtb.Grupo, xCtb.TipoNumero, xCtb.Fecha_Documento, xCtb.Serie, xCtb.Numero_Documento"
                          : "xCtb.Grupo, xCtb.Numero, xCtb.Fecha_Documento, xCtb.Serie, xCtb.Numero_Documento";
    case 2: return "xCtb.Grupo, xCtb.Fecha_Documento, xCtb.Serie, xCtb.Numero_Documento";
    case 3: return "xCtb.Grupo, xCtb.Ruc, xCtb.Serie, xCtb.Numero_Documento";
    // The one sort that leaves out Grupo: documents of different types follow each other by
    // number. The fee and receipt builders never ask for it, as they turn an index of 4 or more
    // into -1.
    case 4: return "xCtb.Numero, xCtb.Fecha_Documento, xCtb.Serie, xCtb.Numero_Documento";
    default: return std::nullopt;
    }
}
// Replaces the user's sort in DAOT builds, and keeps the documents of one auxiliary together.
constexpr const char* kOrdenDaot = "xCtb.Auxiliar, xCtb.Tipo_Documento, xCtb.Serie, xCtb.Numero_Documento";

// The configured document types of a kind, in order, each with the sign of the first of a run of
// rows of the same type.
struct Grupo {
    std::string documento, signo;
};
// Only neighbouring repeats inherit the sign. Types 01, 01, 03 with signs X, Y, Z read as X, X, Z,
// while 01, 03, 01 keep their own three. A repeated row keeps its own entry, so the builders'
// group number counts configured rows and not distinct types.
std::vector<Grupo> LeerGrupos(db::Database& empresa, const std::string& codigo) {
    std::vector<Grupo> grupos;
    db::Statement q(empresa, "SELECT Documentos, Signo FROM OrdReporte WHERE Codigo = ?1 ORDER BY Orden");
    q.bind(1, Value(codigo));
    while (q.step()) {
        Grupo g{texto(q.column(0)), texto(q.column(1))};
        if (!grupos.empty() && grupos.back().documento == g.documento) g.signo = grupos.back().signo;
        grupos.push_back(std::move(g));
    }
    return grupos;
}

// The period tables a build reads: the processing period, or 01 through it for the DAOT.
std::vector<std::string> TablasPeriodo(db::Database& empresa, const SesionRegistro& s, bool daot) {
    // Period "04" of 2009 gives Tr042009 alone, or Tr012009 to Tr042009 for the DAOT. The receipt
    // builders also ask for the long list, to find cited documents of earlier periods.
    std::vector<std::string> tablas;
    if (!daot) {
        // The period is used as text, so it must already have two digits. The table is not checked
        // for existence here, so its absence shows as a failed query and not as an empty register.
        tablas.push_back(tablaValida("Tr" + s.tcMesPro + s.tcAnoPro));
        return tablas;
    }
    for (int m = 1; m <= periodo(s); ++m) {
        const std::string n = "Tr" + dosDigitos(m) + s.tcAnoPro;
        // Periods without a table are passed over, so a year that starts late still builds.
        if (empresa.hasTable(n)) tablas.push_back(tablaValida(n));
    }
    return tablas;
}

// Turns the shared reader's error into ErrorRegistro with the same message, so the builders'
// callers deal with a single type.
reg::ConfiguracionRegistro Configuracion(db::Database& empresa, const std::string& codigo, int signoBase) {
    try {
        return reg::LeerConfiguracion(empresa, codigo, signoBase);
    } catch (const reg::ErrorConfiguracion& e) {
        throw ErrorRegistro(e.what());
    }
}

// The row of a receipt or fee document: its key, the columns 1 to 10 and the total (negated
// with `invertir`), currency, rate, sign and the cited document.
db::Statement SentenciaFila(db::Database& w, const std::string& registro) {
    // The 31 columns must keep the order in which ValoresFila puts its values. A column added here
    // needs its value at the same position there. Columns not named keep the table's defaults.
    return db::Statement(w, "INSERT INTO " + registro +
                                " (Codigo, Grupo, Auxiliar, Nombre, Ruc, Id, Fecha_Documento, Vencimiento, Tipo_Documento, "
                                "Serie, Numero_Documento, TipoNumero, Numero, Columna1, Columna2, Columna3, Columna4, "
                                "Columna5, Columna6, Columna7, Columna8, Columna9, Columna10, Total, Moneda, "
                                "Tipo_de_Cambio, Signo, Serie_Referencia, Numero_Referencia, Fecha_Referencia, "
                                "Codigo_Referencia) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                                "?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31)");
}
struct Tercero {
    Value nombre, ruc, id;
};

// The auxiliaries of the year by code: name, RUC and identity-document type (its last two
// characters), each code read once.
class Auxiliares {
public:
    // The year's table is fixed when the object is created and the statement is prepared once;
    // Buscar only rebinds the code.
    Auxiliares(db::Database& empresa, const SesionRegistro& s)
        : st_(empresa, "SELECT Nombre, RUC, Tipo_Documento FROM " + tablaValida("Au" + s.tcAnoPro) + " WHERE Auxiliar = ?1") {}
    // nullptr when the auxiliaries do not hold the code.
    const Tercero* Buscar(const std::string& auxiliar) {
        // try_emplace stores an empty entry before the query, so a code that does not exist is
        // remembered too and is not asked for again.
        auto [it, nuevo] = memo_.try_emplace(auxiliar);
        if (nuevo) {
            st_.reset();
            st_.bind(1, Value(auxiliar));
            if (st_.step()) {
                // "001" gives "01"; two characters or fewer stay as they are.
                const std::string td = texto(st_.column(2));
                it->second = Tercero{Value(texto(st_.column(0))), Value(texto(st_.column(1))),
                                     Value(td.size() > 2 ? td.substr(td.size() - 2) : td)};
            }
        }
        // The pointer aims at a value inside the map. An unordered_map does not move its elements
        // when it grows, so the pointer lasts as long as this object.
        return it->second ? &*it->second : nullptr;
    }

private:
    // Reused for each new code, so two lookups cannot be in progress at once.
    db::Statement st_;
    std::unordered_map<std::string, std::optional<Tercero>> memo_;
};
// Puts a document in the column order of SentenciaFila. The currency comes as an argument and not
// from `d`, because a receipt shows the one of the document it cites. Slot 20 must hold the total
// before the call.
std::vector<Value> ValoresFila(const std::string& codigo, int grupo, const Documento& d, const std::string& numeroGuardado,
                               const Tercero& t, const std::string& moneda, const std::string& signo, bool invertir) {
    const auto& c = d.sumas.sumas;
    // Changes the sign of the ten columns and the total together, so the row still adds up.
    const auto conSigno = [&](Currency x) { return invertir ? -x : x; };
    const Value sinFecha(db::Date::empty());
    // A missing due date is written as date serial 0, whereas the other dates use the empty date.
    // Numero drops the three characters of the voucher type: "600000123" becomes "000123", and a
    // voucher of three characters or fewer gives an empty text.
    std::vector<Value> v{Value(codigo), Value(grupo), Value(d.auxiliar), t.nombre, t.ruc, t.id,
                         d.fechaDocumento.isNull() ? sinFecha : d.fechaDocumento,
                         Value(d.vencimiento ? *d.vencimiento : db::Date::fromSerial(0)), Value(d.tipoDocumento),
                         Value(d.serie), Value(numeroGuardado), Value(d.tipoNumero),
                         Value(d.tipoNumero.size() > 3 ? d.tipoNumero.substr(3) : std::string())};
    // Only the first ten slots have a column in these rows; amounts in slots 10 to 19 reach the
    // row through the total alone.
    for (std::size_t i = 0; i < 10; ++i) v.emplace_back(conSigno(c[i]));
    v.emplace_back(conSigno(c[20]));
    v.emplace_back(moneda);
    v.emplace_back(d.tipoCambio);
    v.emplace_back(signo);
    v.emplace_back(d.serieRef);
    v.emplace_back(d.numeroRef);
    // A cited date without a cited number says nothing, so it is written as empty.
    v.push_back(d.fechaRef && !d.numeroRef.empty() ? Value(*d.fechaRef) : sinFecha);
    v.emplace_back(d.codigoRef);
    return v;
}

// The order is that of the values PreparaRegistroComprasVentas gathers for each row. Nro_Retencion
// and F_Retencion receive the detraction's number and date there.
constexpr const char* kCamposFila =
    "Codigo, Grupo, Auxiliar, Nombre, Ruc, Id, Fecha_Documento, Vencimiento, Tipo_Documento, Nro_Inicial, Nro_Final, "
    "Serie, Destino, Numero_Documento, TipoNumero, Numero, Columna1, Columna2, Columna3, Columna4, Columna5, "
    "Columna6, Columna7, Columna8, Columna9, Columna10, Columna11, Columna12, Total, Moneda, Tipo_de_Cambio, Signo, "
    "Nro_Retencion, F_Retencion, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Fecha_Referencia";
// Must equal the number of names in kCamposFila and of values in a row, because the placeholders
// ?1 to ?38 are generated from it.
constexpr int kNumeroCamposFila = 38;

} // namespace

// The type condition stands twice in each entry, as text and as limits with an excluded type, and
// the two must change together; the builders here use the limits. Types compare as text, which
// works because they have three digits. Kinds may share a range, as 02, 04 and 10 do with 700 to
// 799: what separates them is the configuration and titles stored under their code.
const std::array<TipoRegistro, 10> kTiposRegistro{{
    {"01", "Compras", "Registro de Compras Anterior Al 01/11/2005",
     "Tipo >=  '600' And Tipo <=  '699' And Tipo <>  '670'", {{{"600", "699"}, {nullptr, nullptr}}}, "670"},
    {"02", "Ventas", "Registro de Ventas Anterior Al 01/11/2005", "Tipo >=  '700' And Tipo <=  '799'",
     {{{"700", "799"}, {nullptr, nullptr}}}, ""},
    {"03", "Honorarios Profesionales", "Registro de Honorarios Profesionales",
     "(Tipo >=  '040' And Tipo <=  '050') Or Tipo =  '006'", {{{"040", "050"}, {"006", "006"}}}, ""},
    {"04", "Ingresos", "Registro de Ingresos", "Tipo >=  '700' And Tipo <=  '799'", {{{"700", "799"}, {nullptr, nullptr}}}, ""},
    {"05", "Compras Extranjeras", "Registro de Compras Extranjeras", "Tipo >=  '670' And Tipo <=  '670'",
     {{{"670", "670"}, {nullptr, nullptr}}}, ""},
    {"06", "Compras", "Registro de Compras", "Tipo >=  '600' And Tipo <=  '699' And Tipo <>  '670'",
     {{{"600", "699"}, {nullptr, nullptr}}}, "670"},
    {"07", "Retenciones de IGV", "Registro de Retenciones de IGV", "Tipo >=  '010' And Tipo <=  '039'",
     {{{"010", "039"}, {nullptr, nullptr}}}, ""},
    {"08", "Comprobantes de Percepción", "Registro de Comprobantes de Percepción", "Tipo =  '026'",
     {{{"026", "026"}, {nullptr, nullptr}}}, ""},
    {"09", "Comprobantes de Detracción", "Registro de Comprobantes de Detracción", "Tipo >=  '010' And Tipo <=  '039'",
     {{{"010", "039"}, {nullptr, nullptr}}}, ""},
    {"10", "Ventas", "Registro de Ventas", "Tipo >=  '700' And Tipo <=  '799'", {{{"700", "799"}, {nullptr, nullptr}}}, ""},
}};

// The match is exact, so "6" does not find "06". The pointer refers to the static table and nobody
// has to free it.
const TipoRegistro* BuscarTipoRegistro(std::string_view codigo) {
    for (const auto& t : kTiposRegistro)
        if (codigo == t.codigo) return &t;
    return nullptr;
}

// Keeps the last 11 characters, which drops a label in front: "RUC: 12345678901" gives
// "12345678901". A shorter text returns whole.
std::string SesionRegistro::RucSolo() const { return tcRUC.size() > 11 ? tcRUC.substr(tcRUC.size() - 11) : tcRUC; }

namespace {

// Walks the lines of one document type of a period table, in `orden`, document by document: a
// document is a run of lines of one voucher, series and number (trimmed) and, when both are
// filled, one auxiliary (and with `porReferencia` one cited number). Each line's amount, in the
// report's currency by its own rate, is classified; `alCerrar` receives every document.
void RecorrerDocumentos(db::Database& empresa, const std::string& tabla, const std::string& condicion,
                        const std::vector<Value>& valoresTipo, const std::string& documento, const char* orden,
                        bool porReferencia, bool retenciones, bool positivo, const reg::ConfiguracionRegistro& config,
                        const OpcionesRegistro& o,
                        const std::function<void(Documento&, const std::string& numeroGuardado)>& alCerrar) {
    // The document type takes the placeholder after those of the condition: with three type values
    // it is ?4. `tabla`, `condicion` and `orden` are joined as SQL, so they must come from this
    // code and not from user input. `orden` has to place the lines of a document together, because
    // the first line that does not belong closes it.
    db::Statement lineas(empresa,
                         "SELECT Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, "
                         "Debe, Haber, Tipo_de_Cambio, Moneda, Detalle, TipoNumero, Codigo_Referencia, Serie_Referencia, "
                         "Numero_Referencia, Fecha_Referencia, Vencimiento FROM " +
                             tabla + " WHERE " + condicion + " AND Tipo_Documento = ?" +
                             std::to_string(valoresTipo.size() + 1) + " ORDER BY " + orden);
    std::vector<Value> valores = valoresTipo;
    valores.emplace_back(documento);
    lineas.bindAll(valores);
    // The positions follow the SELECT list above; a field added to one must be added at the same
    // place in the other.
    enum { cCuenta, cAux, cTipoDoc, cSerie, cNumDoc, cFecha, cDebe, cHaber, cCambio, cMoneda, cDetalle, cTipoNumero, cCodRef,
           cSerRef, cNumRef, cFecRef, cVenc };
    // The cursor stays one line ahead: when a document closes, it already stands on the first line
    // of the next one, so the outer loop does not step.
    bool hay = lineas.step();
    while (hay) {
        Documento d;
        d.tipoDocumento = texto(lineas.column(cTipoDoc));
        d.serie = texto(lineas.column(cSerie));
        // The number as stored goes to the row, while the trimmed one serves to compare lines.
        const std::string numeroGuardado = texto(lineas.column(cNumDoc));
        d.numero = db::text::trim(numeroGuardado);
        d.tipoNumero = texto(lineas.column(cTipoNumero));
        d.detalle = texto(lineas.column(cDetalle));
        d.moneda = texto(lineas.column(cMoneda));
        d.auxiliar = texto(lineas.column(cAux));
        const std::string serieClave = db::text::trim(d.serie);
        // Compares the current line with what the document has gathered so far. A blank auxiliary
        // on either side is no difference: lines with "", "A1", "A1", "B2" give one document of
        // three lines and a second that starts at "B2".
        const auto pertenece = [&] {
            if (texto(lineas.column(cTipoNumero)) != d.tipoNumero || recortado(lineas.column(cSerie)) != serieClave ||
                recortado(lineas.column(cNumDoc)) != d.numero)
                return false;
            const std::string a = texto(lineas.column(cAux));
            if (!blanco(a) && !blanco(d.auxiliar) && a != d.auxiliar) return false;
            const std::string n = recortado(lineas.column(cNumRef));
            // The cited number follows the same rule and counts only with `porReferencia`: one
            // receipt that cites two documents then gives two rows.
            return !porReferencia || n.empty() || d.numeroRef.empty() || n == d.numeroRef;
        };
        // The body runs before the test, because the line that opens a document belongs to it by
        // definition.
        do {
            if (const auto a = texto(lineas.column(cAux)); !blanco(a)) d.auxiliar = a;
            if (const auto v = recortado(lineas.column(cSerRef)); !v.empty()) d.serieRef = v;
            if (const auto v = recortado(lineas.column(cNumRef)); !v.empty()) d.numeroRef = v;
            if (const auto v = recortado(lineas.column(cCodRef)); !v.empty()) d.codigoRef = v;
            if (const auto f = fecha(lineas.column(cFecRef))) d.fechaRef = f;
            if (const auto f = fecha(lineas.column(cVenc))) d.vencimiento = f;
            // Unlike the fields above, the date and the rate are replaced by every line, even when
            // they come empty, so the last line decides.
            d.fechaDocumento = lineas.column(cFecha);
            d.tipoCambio = importe(lineas.column(cCambio));
            const std::string cuenta = texto(lineas.column(cCuenta));
            const bool debe = importe(lineas.column(cDebe)) > Currency();
            // A line counts as a debit when Debe is above zero, and otherwise Haber is taken. A
            // debit of 118.00 enters as -118.00, or as 118.00 with `positivo`, which the
            // perception register uses; a credit of 118.00 enters as 118.00 in both.
            const Currency monto =
                EnMonedaReporte(debe ? (positivo ? importe(lineas.column(cDebe)) : -importe(lineas.column(cDebe)))
                                     : importe(lineas.column(cHaber)),
                                texto(lineas.column(cMoneda)), TasaDe(lineas.column(cCambio)), o.nacional, d.tipoNumero, cuenta);
            // Both classifiers add the amount to `d.sumas` and tell whether the account had a
            // column. One hit is enough for the document to get its row.
            if (retenciones ? reg::AcumularColumnasRetenciones(config, cuenta, monto, d.sumas)
                            : reg::AcumularColumnasRegistro(config, cuenta, monto, d.sumas))
                d.fila = true;
            // The step comes before the test, and the test checks `hay` first, so no column is
            // read after the last line.
            hay = lineas.step();
        } while (hay && pertenece());
        // The cursor has left the document by now, so the callback works from `d`, which it may
        // still complete or correct.
        alCerrar(d, numeroGuardado);
    }
}

// Name, RUC and identity type of a document's auxiliary ("99999": from the line's text).
Tercero TerceroDe(Auxiliares& auxiliares, const Documento& d) {
    // The three fields start as empty text and stay so when the year's auxiliaries do not hold the
    // code. For "99999" only the name and RUC are filled, from the detail of the document's first
    // line.
    Tercero t{Value(std::string{}), Value(std::string{}), Value(std::string{})};
    if (db::text::trim(d.auxiliar) == "99999") {
        const auto [nombre, ruc] = reg::NombreVarios(d.detalle);
        t.nombre = Value(nombre);
        t.ruc = Value(ruc);
    } else {
        if (const Tercero* a = auxiliares.Buscar(d.auxiliar)) t = *a;
    }
    return t;
}

// Adds slots 0 to 19. Slot 20 is left out because it is where the callers store this sum.
Currency TotalColumnas(const reg::SumasDocumento& s) {
    return common::clsCadenas::SumaArreglo(std::span<const Currency>(s.sumas.data(), 20), 0, 19);
}

} // namespace

// Writes a row for each document that has a configured line. With `declaracion` it passes only two
// parameters, sets no sort and ignores the DAOT option, so it reads just the processing period.
ResultadoRegistro PreparaRegistroHonorarios(const TablasRegistro& t, const SesionRegistro& s, const OpcionesRegistro& o,
                                            bool declaracion) {
    const TipoRegistro* tipo = &TipoDeLaConstruccion(t, o);
    db::Database& empresa = *t.empresa;
    db::Database& w = *t.trabajo;
    const std::string registro = tablaValida(t.registro);
    const std::string& k = o.codigo;
    // Decides both the sort and the span of tables: the processing period, or every period up to
    // it.
    const bool daot = o.daot && !declaracion;

    ResultadoRegistro r;
    if (declaracion) {
        r.parametros.push_back({"CIA", Value(s.tcCia), 4, 0});
        r.parametros.push_back({"MESANO", Value(s.tcAnoPro), 4, 1});
    } else if (o.daot && o.sunat) {
        r.parametros.push_back({"ANO", Value(s.tcAnoPro), 4, 0});
        r.parametros.push_back({"RUC", Value(s.tcRUC), 4, 1});
        r.parametros.push_back({"VALOR", Value(o.valorTope.toPlain(2)), 0, 2});
    } else if (o.daot) {
        Encabezado(r.parametros, empresa, s, o, "RESUMEN DE " + db::text::upper(o.sTipo) + " HASTA " + TituloPeriodo(s));
        // Encabezado numbers 7 parameters and then 10 per title row, so 77 is the next free
        // position after seven title rows.
        r.parametros.push_back({"ISDETALLE", Value(o.analisis), 2, 77});
    } else {
        Encabezado(r.parametros, empresa, s, o, TituloPeriodo(s));
    }
    // Indexes of 4 and above become -1, for which OrdenRegistro returns nothing and the viewer
    // keeps its own sort. A declaration leaves `orden` unset.
    if (!declaracion) r.orden = daot ? std::optional<std::string>(kOrdenDaot) : OrdenRegistro(o.orden < 4 ? o.orden : -1, true);

    const reg::ConfiguracionRegistro config = Configuracion(empresa, k, -1);
    const std::vector<Grupo> grupos = LeerGrupos(empresa, k);
    const std::vector<std::string> tablasMes = TablasPeriodo(empresa, s, daot);
    std::vector<Value> valoresTipo;
    const std::string condicion = condicionTipos(*tipo, valoresTipo);

    // The rows of the previous build go and the new ones enter under the same transaction. An
    // error on the way, such as a line without a rate, leaves the function before the commit.
    auto tx = w.transaction();
    w.execute("DELETE FROM " + registro);
    Auxiliares auxiliares(empresa, s);
    db::Statement fila = SentenciaFila(w, registro);
    int grupo = 0;
    for (const Grupo& g : grupos) {
        // Counted before the walk, so a type without documents still uses up its number and the
        // others keep theirs from month to month.
        ++grupo;
        // In a DAOT the periods of one type are walked one after the other under the same group
        // number.
        for (const std::string& tr : tablasMes)
            RecorrerDocumentos(empresa, tr, condicion, valoresTipo, g.documento, "Mes, TipoNumero, Numero_Documento, Orden",
                               false, false, false, config, o, [&](Documento& d, const std::string& numeroGuardado) {
                                   // The total goes in before the row is bound, because
                                   // ValoresFila reads it from slot 20.
                                   d.sumas.sumas[20] = TotalColumnas(d.sumas);
                                   if (!d.fila) return;
                                   fila.reset();
                                   fila.bindAll(ValoresFila(k, grupo, d, numeroGuardado, TerceroDe(auxiliares, d), d.moneda,
                                                            g.signo, false));
                                   fila.run();
                               });
    }
    // Runs after all types and periods are in, since the threshold looks at an auxiliary's sum
    // over the whole table.
    AplicarTope(w, registro, o.valorTope, "Columna1 + Columna2");
    r.filas = w.scalar("SELECT COUNT(*) FROM " + registro)->toInt();
    tx.commit();
    return r;
}

// Writes the receipts of the processing period, adding to column 1 the amount of the document each
// one cites, which may lie in an earlier period. PlanificarReporte sends here kinds 07 and 09, and
// kind 08 when it is not for purchases.
ResultadoRegistro PreparaRegistroRetenciones(const TablasRegistro& t, const SesionRegistro& s, const OpcionesRegistro& o) {
    const TipoRegistro* tipo = &TipoDeLaConstruccion(t, o);
    db::Database& empresa = *t.empresa;
    db::Database& w = *t.trabajo;
    const std::string registro = tablaValida(t.registro);
    const std::string& k = o.codigo;
    // Kind 07 looks for the cited document under the receipt's own auxiliary. The other kinds
    // search among voucher types 700 to 799 without it and take the auxiliary from the document
    // found.
    const bool conAuxiliar = k == "07";

    ResultadoRegistro r;
    if (!o.sunat)
        Encabezado(r.parametros, empresa, s, o, "REGISTRO DE " + db::text::upper(o.sTipo) + " A " + TituloPeriodo(s), 1);
    r.orden = OrdenRegistro(o.orden < 4 ? o.orden : -1, true);

    const reg::ConfiguracionRegistro config = Configuracion(empresa, k, -1);
    // Cited documents are sought under the first account of the configuration.
    const std::string cuentaReferencia = config.cuentas.empty() ? std::string() : config.cuentas[0][0];
    const std::vector<Grupo> grupos = LeerGrupos(empresa, k);
    // The cited documents: the lines of every period up to the processing one.
    std::vector<db::Statement> referencias;
    // One statement per existing period table, in period order, prepared once and rebound for each
    // receipt. Each returns at most the first line by Registro.
    for (const std::string& tr : TablasPeriodo(empresa, s, true))
        referencias.emplace_back(empresa, "SELECT Moneda, Debe, Haber, Auxiliar FROM " + tr +
                                              " WHERE Cuenta = ?1 AND Tipo_Documento = ?2 AND Serie_Documento = ?3 AND "
                                              "Numero_Documento = ?4" +
                                              (conAuxiliar ? " AND Auxiliar = ?5" : " AND Tipo >= '700' AND Tipo <= '799'") +
                                              " ORDER BY Registro LIMIT 1");
    std::vector<Value> valoresTipo;
    const std::string condicion = condicionTipos(*tipo, valoresTipo);
    const std::string tablaMes = tablaValida("Tr" + s.tcMesPro + s.tcAnoPro);

    auto tx = w.transaction();
    w.execute("DELETE FROM " + registro);
    Auxiliares auxiliares(empresa, s);
    db::Statement fila = SentenciaFila(w, registro);
    int grupo = 0;
    for (const Grupo& g : grupos) {
        ++grupo;
        RecorrerDocumentos(
            empresa, tablaMes, condicion, valoresTipo, g.documento, "Mes, TipoNumero, Serie_Documento, Numero_Documento, Orden",
            true, true, false, config, o, [&](Documento& d, const std::string& numeroGuardado) {
                // The cited document's amount, positive, by the receipt's rate.
                auto& c = d.sumas.sumas;
                std::string moneda = d.moneda;
                // The search ends at the first period that holds the document, so the earliest one
                // supplies the amount. If none does, column 1 and the currency stay as the receipt
                // left them.
                for (db::Statement& ref : referencias) {
                    ref.reset();
                    std::vector<Value> claves{Value(cuentaReferencia), Value(d.codigoRef), Value(d.serieRef),
                                              Value(d.numeroRef)};
                    // The fifth value exists only in the kind 07 query, so it must be added under
                    // the same condition as its placeholder.
                    if (conAuxiliar) claves.emplace_back(d.auxiliar);
                    ref.bindAll(claves);
                    if (!ref.step()) continue;
                    // Changed before the row is written, so the name and RUC looked up later are
                    // those of the cited document's auxiliary.
                    if (!conAuxiliar && !recortado(ref.column(3)).empty()) d.auxiliar = texto(ref.column(3));
                    moneda = texto(ref.column(0));
                    const Currency debe = importe(ref.column(1));
                    // A cited 1,000.00 in foreign currency, with a receipt rate of 3.20, adds
                    // 3,200.00 to a national register. It joins whatever the receipt's own lines
                    // already put in column 1.
                    c[0] += EnMonedaReporte(debe > Currency() ? debe : importe(ref.column(2)), moneda,
                                            db::Rate::fromDouble(d.tipoCambio.toDouble()), o.nacional, d.tipoNumero,
                                            cuentaReferencia);
                    break;
                }
                // Taken after the cited amount is added, so the total includes it.
                c[20] = TotalColumnas(d.sumas);
                // A receipt whose own lines reached no column gives no row, even if its cited
                // document was found.
                if (!d.fila) return;
                // A receipt citing a credit note counts against the register.
                fila.reset();
                // The "07" compared here is the type of the cited document, not the register kind.
                // When it matches, 3,200.00 is written as -3,200.00 in the columns and in the
                // total.
                fila.bindAll(ValoresFila(k, grupo, d, numeroGuardado, TerceroDe(auxiliares, d), moneda, g.signo,
                                         d.codigoRef == "07"));
                fila.run();
            });
    }
    r.filas = w.scalar("SELECT COUNT(*) FROM " + registro)->toInt();
    tx.commit();
    return r;
}

// Builds in two steps: the rows go first to `registro2` and are then copied to `registro`, because
// for the PDT column 1 is a sum over several rows and can be worked out only when all are in.
ResultadoRegistro PreparaRegistroPercepcion(const TablasRegistro& t, const SesionRegistro& s, const OpcionesRegistro& o) {
    const TipoRegistro* tipo = &TipoDeLaConstruccion(t, o);
    db::Database& empresa = *t.empresa;
    db::Database& w = *t.trabajo;
    const std::string registro = tablaValida(t.registro), registro2 = tablaValida(t.registro2);
    const std::string& k = o.codigo;

    ResultadoRegistro r;
    if (!o.sunat)
        Encabezado(r.parametros, empresa, s, o, "REGISTRO DE " + db::text::upper(o.sTipo) + " A " + TituloPeriodo(s), 1);
    r.orden = OrdenRegistro(o.orden < 4 ? o.orden : -1, true);

    const reg::ConfiguracionRegistro config = Configuracion(empresa, k, -1);
    const std::vector<Grupo> grupos = LeerGrupos(empresa, k);
    // The receivable documents of the year up to the period: their first line's currency and
    // the sum of their credits.
    constexpr const char* kDocumento =
        " WHERE Auxiliar = ?1 AND Tipo_Documento = ?2 AND Serie_Documento = ?3 AND Numero_Documento = ?4 AND "
        "Tipo_Documento IN ('01', '03', '07', '08') AND Cuenta LIKE '12%'";
    // The two statements of one period table: the first line's currency and the sum of credits.
    // The sum reads HaberMN or HaberME according to the report's currency, so no rate is applied
    // to it.
    struct Cobrable {
        db::Statement primera, abonos;
    };
    std::vector<Cobrable> cobrables;
    // The order of the periods matters, since the currency comes from the first table that holds
    // the document.
    for (const std::string& tr : TablasPeriodo(empresa, s, true))
        cobrables.push_back({db::Statement(empresa, "SELECT Moneda FROM " + tr + kDocumento + " ORDER BY Registro LIMIT 1"),
                             db::Statement(empresa, std::string("SELECT SUM(") + (o.nacional ? "HaberMN" : "HaberME") +
                                                        ") FROM " + tr + kDocumento)});
    std::vector<Value> valoresTipo;
    const std::string condicion = condicionTipos(*tipo, valoresTipo);
    const std::string tablaMes = tablaValida("Tr" + s.tcMesPro + s.tcAnoPro);

    auto tx = w.transaction();
    w.execute("DELETE FROM " + registro);
    w.execute("DELETE FROM " + registro2);
    Auxiliares auxiliares(empresa, s);
    db::Statement fila = SentenciaFila(w, registro2);
    int grupo = 0;
    for (const Grupo& g : grupos) {
        ++grupo;
        RecorrerDocumentos(
            empresa, tablaMes, condicion, valoresTipo, g.documento, "Mes, TipoNumero, Serie_Documento, Numero_Documento, Orden",
            true, true, true, config, o, [&](Documento& d, const std::string& numeroGuardado) {
                auto& c = d.sumas.sumas;
                std::string moneda = d.moneda;
                const std::vector<Value> claves{Value(d.auxiliar), Value(d.codigoRef), Value(d.serieRef), Value(d.numeroRef)};
                bool hallado = false;
                Currency abonos;
                // Goes through all the periods without stopping, unlike the retention search:
                // credits of 500.00 in period 03 and 300.00 in period 04 give 800.00.
                for (Cobrable& cb : cobrables) {
                    if (!hallado) {
                        cb.primera.reset();
                        cb.primera.bindAll(claves);
                        if (cb.primera.step()) {
                            hallado = true;
                            moneda = texto(cb.primera.column(0));
                        }
                    }
                    cb.abonos.reset();
                    cb.abonos.bindAll(claves);
                    // SUM gives null when the table has no line of the document. Otherwise it
                    // returns Currency's raw integer, hence fromRaw and not a conversion from a
                    // decimal amount.
                    if (cb.abonos.step() && !cb.abonos.column(0).isNull()) abonos += Currency::fromRaw(cb.abonos.column(0).toInt());
                }
                // The credits replace what the receipt's lines put in column 1; they are not added
                // to it. A document that is not found leaves the receipt's amount.
                if (hallado) c[0] = abonos;
                // Only the first two columns make the total here, and it is taken after column 1
                // has been replaced.
                c[20] = c[0] + c[1];
                if (!d.fila) return;
                d.serie = db::text::trim(d.serie);
                fila.reset();
                fila.bindAll(ValoresFila(k, grupo, d, numeroGuardado, TerceroDe(auxiliares, d), moneda, g.signo,
                                         d.codigoRef == "07"));
                fila.run();
            });
    }
    // The register: for the PDT, column 1 is the sum of columns 1 and 2 over the document's rows.
    const std::string columna1 =
        o.sunat ? "(SELECT SUM(b.Columna1 + b.Columna2) FROM " + registro2 +
                      " b WHERE b.Auxiliar = a.Auxiliar AND b.Tipo_Documento = a.Tipo_Documento AND b.Serie = a.Serie AND "
                      "b.Numero_Documento = a.Numero_Documento)"
                : std::string("a.Columna1");
    // The name list and the SELECT list must stay in step. For the PDT, two rows of one document
    // with columns (100.00, 2.00) and (50.00, 1.00) both receive 153.00 in column 1, while each
    // keeps its own Columna2 and Total.
    w.execute("INSERT INTO " + registro +
              " (Codigo, Grupo, Auxiliar, Nombre, Id, Ruc, Fecha_Documento, Tipo_Documento, Numero_Documento, Numero, "
              "Columna1, Columna2, Total, Moneda, Tipo_de_Cambio, Signo, TipoNumero, Vencimiento, Nro_Retencion, F_Retencion, "
              "Monto_Total, Monto_Retencion, Detalle, Codigo_Referencia, Serie_Referencia, Numero_Referencia, "
              "Fecha_Referencia, Serie) SELECT a.Codigo, a.Grupo, a.Auxiliar, a.Nombre, a.Id, a.Ruc, a.Fecha_Documento, "
              "a.Tipo_Documento, a.Numero_Documento, a.Numero, " +
              columna1 +
              ", a.Columna2, a.Total, a.Moneda, a.Tipo_de_Cambio, a.Signo, a.TipoNumero, a.Vencimiento, a.Nro_Retencion, "
              "a.F_Retencion, a.Monto_Total, a.Monto_Retencion, a.Detalle, a.Codigo_Referencia, a.Serie_Referencia, "
              "a.Numero_Referencia, a.Fecha_Referencia, a.Serie FROM " + registro2 + " AS a");
    // The intermediate table is emptied once copied, inside the same transaction.
    w.execute("DELETE FROM " + registro2);
    r.filas = w.scalar("SELECT COUNT(*) FROM " + registro)->toInt();
    tx.commit();
    return r;
}

std::string TituloPeriodo(const SesionRegistro& s) { return mesMayusculas(s) + " " + s.tcAnoPro; }

bool EsTasa19(Currency base, Currency igv) {
    return base.times(db::Rate::fromMillionths(190000), 2, db::Rounding::HalfAwayFromZero) == igv;
}

// Only complete and ordered ranges filter. One with a missing end, or with its start after its
// end, is ignored and does not empty the register. The placeholders carry no numbers, so `valores`
// must be filled in the order the conditions are written.
Seleccion ArmarSeleccion(const OpcionesRegistro& o) {
    Seleccion s;
    // Joins conditions with AND, leaving out the AND before the first.
    const auto y = [&](const std::string& c) {
        if (!s.condicion.empty()) s.condicion += " AND ";
        s.condicion += c;
    };
    // The codes compare as text, here and in the query, so the range follows character order and
    // includes both ends.
    if (!blanco(o.auxiliarInicial) && !blanco(o.auxiliarFinal) && o.auxiliarInicial <= o.auxiliarFinal) {
        y("Auxiliar BETWEEN ? AND ?");
        s.valores.emplace_back(o.auxiliarInicial);
        s.valores.emplace_back(o.auxiliarFinal);
    }
    if (o.fechaInicial && o.fechaFinal && o.fechaInicial->serial() <= o.fechaFinal->serial()) {
        // date() leaves the time of day out of the comparison, so the last day counts in full.
        y("date(Fecha_Documento) BETWEEN date(?) AND date(?)");
        s.valores.emplace_back(*o.fechaInicial);
        s.valores.emplace_back(*o.fechaFinal);
    }
    if (!blanco(o.serie)) {
        y("Serie = ?");
        s.valores.emplace_back(db::text::trim(o.serie));
    }
    return s;
}

// Only the first title row by Orden is counted. The result lies between 4 and 10: three filled
// titles give 4, nine give 9. Blank titles between filled ones are not counted.
int ContarTitulosReporte(db::Database& empresa, std::string_view codigo) {
    db::Statement q(empresa, "SELECT Titulo1, Titulo2, Titulo3, Titulo4, Titulo5, Titulo6, Titulo7, Titulo8, Titulo9, "
                             "Titulo10 FROM TitReporte WHERE Codigo = ?1 ORDER BY Orden");
    q.bind(1, Value(std::string(codigo)));
    // A register without titles has no layout to choose, so it stops here with a message that
    // tells the user where to define them.
    if (!q.step())
        throw ErrorRegistro("El registro " + std::string(codigo) +
                            " no tiene títulos de columnas configurados. Use \"Con figurar Reporte\" para definirlos.");
    int n = 0;
    for (int i = 0; i < 10; ++i)
        if (!recortado(q.column(i)).empty()) ++n;
    return n < 4 ? 4 : n;
}

// Decides everything from the options and the column count without touching a database. Kinds not
// named in the tests below keep the builder PlanReporte starts with, and a combination without a
// definition leaves `archivo` as it was.
PlanReporte PlanificarReporte(const OpcionesRegistro& o, int nroColumnas, const SesionRegistro& s) {
    PlanReporte p;
    const std::string& k = o.codigo;
    const auto es = [&](std::initializer_list<const char*> kinds) {
        for (const char* c : kinds)
            if (k == c) return true;
        return false;
    };
    // The builder of the DAOT summary and register modes.
    if (es({"07", "09"})) p.constructor = Constructor::Retenciones;
    else if (k == "08") p.constructor = o.percepcionCompras ? Constructor::Percepcion : Constructor::Retenciones;
    else if (k == "03") p.constructor = Constructor::Honorarios;
    const std::string n = std::to_string(nroColumnas);

    if (o.daot) {
        if (o.sunat) {
            p.modo = Modo::ExportaDaot;
            p.portapapeles = k == "06" ? "Costos" : "Ingresos";
            // Only kind 06 takes the purchases definition; the other kinds share the sales one.
            p.archivo = k == "06" ? "PDTDAOTCOMPRAS.rpt" : "PDTDAOTVENTAS.rpt";
            p.ordenFinal = "xCtb.RUC";
        } else {
            p.modo = Modo::ResumenDaot;
            // The column count is part of the file name: 6 columns ask for
            // "ResumendeRegistro6.rpt". Kinds 07 to 09 have no summary definition.
            if (es({"01", "02", "03", "04", "05", "06", "10"})) p.archivo = "ResumendeRegistro" + n + ".rpt";
            if (o.orden == 4) p.ordenFinal = "xCtb.Numero";
        }
    } else if (o.sunat) {
        p.modo = Modo::Declaracion;
        // The month declared is the period less one: period "04" of 2009 writes "2009" and "03".
        // The RUC goes without its label because it becomes part of the name.
        const std::string mm = dosDigitos(periodo(s) - 1), ruc = s.RucSolo(), yyyy = s.tcAnoPro;
        if (k == "03") {
            // The fee declaration puts year and month before the RUC and adds an extension, while
            // the names for 07 and 08 put the RUC first.
            p.portapapeles = "0601" + yyyy + mm + ruc + ".4ta";
            p.archivo = "PDT601.rpt";
            p.constructor = Constructor::Honorarios;
            p.declaracion = true;
        } else if (k == "07") {
            p.portapapeles = "0626" + ruc + yyyy + mm;
            p.archivo = "PDT626.rpt";
            p.constructor = Constructor::Retenciones;
        } else if (k == "08" && o.percepcionCompras) {
            p.portapapeles = "0697" + ruc + yyyy + mm;
            p.archivo = "PDT0697VC.rpt";
            p.constructor = Constructor::Percepcion;
        } else if (k == "08") {
            p.portapapeles = "0697" + ruc + yyyy + mm + "VC";
            p.archivo = "PDT0697.rpt";
            p.constructor = Constructor::Retenciones;
        } else {
            p.portapapeles = std::string();
        }
    } else {
        p.modo = Modo::Registro;
        // The format letter closes the file name. Kind 06 with 9 columns, sort 4 and format 1
        // gives "FORMATO8_1AC.rpt"; with 10 columns it is "FORMATO8_1DAC.rpt".
        const std::string sufijo = o.formato == 1 ? "C" : o.formato == 2 ? "I" : o.formato == 3 ? "S" : "";
        const bool vertical = o.hojasContinuas || o.formato == 1 || o.formato == 2;
        if (es({"01", "06"})) {
            // With 8 columns or fewer the orientation is left at its initial value; only the wider
            // layouts choose between 0 and 1.
            if (nroColumnas <= 7) {
                p.archivo = "RegistrodeRCyV" + n + ".rpt";
            } else if (nroColumnas == 8) {
                p.archivo = "FORMATO8_1" + sufijo + ".rpt";
            } else {
                p.orientacion = vertical ? 0 : 1;
                const bool soloVoucher = o.orden == 4;
                p.archivo = std::string(nroColumnas == 9 ? "FORMATO8_1" : "FORMATO8_1D") + (soloVoucher ? "A" : "") +
                            sufijo + ".rpt";
            }
        } else if (es({"02", "03", "04", "05", "10"})) {
            // The layout follows the column count: one for 4, one for 5, a shared one for 6 to 8,
            // one for 9 and another for more. Seven columns with format 2 give "FORMATO14_1I.rpt".
            p.orientacion = vertical ? 0 : 1;
            if (nroColumnas == 4) p.archivo = std::string("FORMATO4_1") + (o.formato == 1 ? "C" : "") + ".rpt";
            else if (nroColumnas == 5) p.archivo = "RegistrodeRC5.rpt";
            else if (nroColumnas <= 8) p.archivo = "FORMATO14_1" + sufijo + ".rpt";
            else if (nroColumnas == 9) p.archivo = "FORMATO14_1D" + sufijo + ".rpt";
            else p.archivo = "RegistrodeRC10.rpt";
        } else if (k == "07") {
            p.archivo = "RegistroRetencion.rpt";
        } else if (k == "08") {
            p.archivo = "RegistroPercepcion.rpt";
        } else if (k == "09") {
            p.archivo = "RegistroDetraccion.rpt";
        }
    }
    // Continuous paper always prints portrait.
    if (o.hojasContinuas) p.orientacion = 0;
    return p;
}

// Reads the amounts already stored in both currencies, so it does not convert by rate, and it can
// limit the register to a sub-journal. `nroColumnas` decides whether the line's column letter
// takes part in the classification, and `sel` removes rows at the end.
ResultadoRegistro PreparaRegistroComprasVentas(const TablasRegistro& t, const SesionRegistro& s,
                                               const OpcionesRegistro& o, int nroColumnas, const Seleccion& sel) {
    const TipoRegistro* tipo = &TipoDeLaConstruccion(t, o);
    db::Database& empresa = *t.empresa;
    db::Database& w = *t.trabajo;
    const std::string registro = tablaValida(t.registro);
    const bool daot = o.daot;
    const bool exporta = o.daot && o.sunat;
    const std::string& k = o.codigo;

    ResultadoRegistro r;
    // Parameters, in the order the definitions take them.
    if (exporta) {
        r.parametros.push_back({"ANO", Value(s.tcAnoPro), 4, 0});
        r.parametros.push_back({"RUC", Value(s.tcRUC), 4, 1});
        r.parametros.push_back({"VALOR", Value(o.valorTope.toPlain(2)), 0, 2});
    } else if (daot) {
        Encabezado(r.parametros, empresa, s, o, "RESUMEN HASTA " + TituloPeriodo(s));
        r.parametros.push_back({"ISDETALLE", Value(o.analisis), 2, 77});
    } else {
        // Format 3 takes the period as digits: period "04" of 2009 gives "20090300".
        const std::string mesano = o.formato == 3 ? s.tcAnoPro + dosDigitos(periodo(s) - 1) + "00" : TituloPeriodo(s);
        Encabezado(r.parametros, empresa, s, o, mesano);
    }
    r.orden = daot ? std::optional<std::string>(kOrdenDaot) : OrdenRegistro(o.orden, k == "01" || k == "05" || k == "06");

    // Configuration: purchases count a configured "-" positive.
    const int signoBase = (k == "01" || k == "03" || k == "05" || k == "06") ? -1 : 1;
    const reg::ConfiguracionRegistro config = Configuracion(empresa, k, signoBase);
    const std::vector<Grupo> grupos = LeerGrupos(empresa, k);
    const std::vector<std::string> tablasMes = TablasPeriodo(empresa, s, daot);
    std::vector<Value> valoresTipo;
    const std::string condicion = condicionTipos(*tipo, valoresTipo);
    // The placeholder after those of the type condition: ?4 for kind 06, which has three values,
    // and ?3 for kind 10.
    const int marcaDocumento = static_cast<int>(valoresTipo.size()) + 1;

    auto tx = w.transaction();
    w.execute("DELETE FROM " + registro);
    Auxiliares auxiliares(empresa, s);
    std::string marcas;
    for (int i = 1; i <= kNumeroCamposFila; ++i) marcas += (i > 1 ? ", ?" : "?") + std::to_string(i);
    db::Statement fila(w, "INSERT INTO " + registro + " (" + kCamposFila + ") VALUES (" + marcas + ")");

    // The sub-journal filters only when both its name and its code are filled.
    const bool conSubDiario = !blanco(o.subDiarioNombre) && !blanco(o.subDiarioCodigo);
    int grupo = 0;
    for (const Grupo& g : grupos) {
        const std::string& signoGrupo = g.signo;
        ++grupo;
        for (const std::string& tr : tablasMes) {
            db::Statement lineas(
                empresa,
                "SELECT Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, "
                "DebeMN, HaberMN, DebeME, HaberME, Tipo_de_Cambio, Moneda, Detalle, TipoNumero, Codigo_Referencia, "
                "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Vencimiento, Columna, FDetraccion, "
                "NDetraccion, Nro_Al, SubDiario FROM " + tr + " WHERE " + condicion + " AND Tipo_Documento = ?" +
                    std::to_string(marcaDocumento) +
                    " ORDER BY Mes, TipoNumero, TRIM(Serie_Documento), TRIM(Numero_Documento), Orden");
            std::vector<Value> valoresLinea = valoresTipo;
            valoresLinea.emplace_back(g.documento);
            lineas.bindAll(valoresLinea);
            // Same order as the SELECT list above, all 25 fields of it.
            enum { cCuenta, cAux, cTipoDoc, cSerie, cNumDoc, cFecha, cDebe, cDebeMN, cHaberMN, cDebeME, cHaberME, cCambio,
                   cMoneda, cDetalle, cTipoNumero, cCodRef, cSerRef, cNumRef, cFecRef, cVenc, cColumna, cFDet, cNDet,
                   cNroAl, cSubDiario };
            // Each field of a line read once, the texts where the engine holds them; the
            // journal's text columns hold text or nothing.
            const auto vista = [&lineas](int campo) { return lineas.columnView(campo); };
            // Like `vista`, returns a view of the statement's current line, which the next step
            // replaces. What must outlive the line is copied into the strings of `d`.
            const auto recorte = [&lineas](int campo) { return db::text::trimmed(lineas.columnView(campo)); };
            const std::string subDiario = db::text::trim(o.subDiarioCodigo);
            reg::ImporteRepetido cambio;
            bool hay = lineas.step();
            while (hay) {
                // While no document is open, lines of other sub-journals are passed over.
                if (conSubDiario && recorte(cSubDiario) != subDiario) {
                    hay = lineas.step();
                    continue;
                }
                Documento d;
                d.tipoDocumento = vista(cTipoDoc);
                d.serie = vista(cSerie);
                // Here the trimmed number is both the comparison key and the value written,
                // whereas the other builders write it as stored.
                d.numero = recorte(cNumDoc);
                d.tipoNumero = vista(cTipoNumero);
                d.detalle = vista(cDetalle);
                d.moneda = vista(cMoneda);
                d.nroAl = vista(cNroAl);
                const std::string serieClave = db::text::trim(d.serie);
                do {
                    if (const std::string_view a = vista(cAux); !db::text::trimmed(a).empty()) d.auxiliar = a;
                    // A cited series of "0" counts as blank and does not replace one found
                    // earlier.
                    if (const std::string_view v2 = recorte(cSerRef); !v2.empty() && v2 != "0") d.serieRef = v2;
                    if (const std::string_view v2 = recorte(cNumRef); !v2.empty()) d.numeroRef = v2;
                    if (const auto f = fecha(lineas.column(cFecRef))) d.fechaRef = f;
                    if (const std::string_view v2 = recorte(cCodRef); !v2.empty()) d.codigoRef = v2;
                    if (const auto f = fecha(lineas.column(cVenc))) d.vencimiento = f;
                    if (const std::string_view v2 = recorte(cNDet); !v2.empty()) d.nroDetraccion = v2;
                    if (const auto f = fecha(lineas.column(cFDet))) d.fDetraccion = f;
                    d.fechaDocumento = lineas.column(cFecha);
                    d.tipoCambio = cambio(lineas.column(cCambio));

                    const Currency debeMN = lineas.columnCurrency(cDebeMN), haberMN = lineas.columnCurrency(cHaberMN);
                    // The side is decided by Debe, and the amount then comes from the columns of
                    // the report's currency, debits with a negative sign.
                    const bool debe = lineas.columnCurrency(cDebe) > Currency();
                    const Currency monto =
                        o.nacional ? (debe ? -debeMN : haberMN)
                                   : (debe ? -lineas.columnCurrency(cDebeME) : lineas.columnCurrency(cHaberME));
                    const std::string cuenta(vista(cCuenta));
                    const std::string_view letra = recorte(cColumna);
                    bool coincide = false;
                    try {
                        // Kind 06 with 10 columns and kind 10 with 8 also use the letter in the
                        // line's Columna field; the other combinations go by the account alone.
                        if (k == "06" && nroColumnas == 10)
                            coincide = reg::AcumularColumnasCompras(config, cuenta, monto, letra, d.sumas);
                        else if (k == "10" && nroColumnas == 8)
                            coincide = reg::AcumularColumnasVentas(config, cuenta, monto, letra, d.sumas);
                        else
                            coincide = reg::AcumularColumnasRegistro(config, cuenta, monto, d.sumas);
                    } catch (const reg::ErrorLetraColumna& e) {
                        // Adds the voucher to the message so the user can find the line with the
                        // letter.
                        throw ErrorRegistro(reg::MensajeLetraFueraDeTabla(e.letra(), d.tipoNumero));
                    }
                    // A national line without a rate has no foreign amount: the foreign
                    // register would print it as zero.
                    const bool conImporteNacional = !debeMN.isZero() || !haberMN.isZero();
                    // Checked only for lines that reach a column, and after the classification,
                    // which is what tells. A national line with zero on both sides passes, because
                    // it has nothing to convert.
                    if (coincide && !o.nacional && vista(cMoneda) != "E" && d.tipoCambio.isZero() && conImporteNacional)
                        throw ErrorRegistro("El voucher " + d.tipoNumero + " tiene una línea de la cuenta " + cuenta +
                                            " en moneda nacional sin tipo de cambio: no se puede expresar en moneda "
                                            "extranjera.");
                    if (coincide) d.fila = true;
                    // Ends the life of the views taken from this line, `letra` among them. The
                    // condition below already reads the next line.
                    hay = lineas.step();
                } while (hay && vista(cTipoNumero) == d.tipoNumero && recorte(cSerie) == serieClave &&
                         recorte(cNumDoc) == d.numero);

                // Column moves; an amount moved joins what the target column holds.
                auto& c = d.sumas.sumas;
                // Both arguments are slots counted from 0, target first: mover(0, 1) takes column
                // 2 into column 1. The source is left at zero, so the total does not change.
                const auto mover = [&](int a, int de) {
                    c[static_cast<std::size_t>(a)] += c[static_cast<std::size_t>(de)];
                    c[static_cast<std::size_t>(de)] = Currency();
                };
                // With tax and nothing in column 1, column 2 passes to column 1, unless the
                // configuration sets igvColumna2. Without tax the move goes the other way: 500.00
                // in column 1 ends in column 2.
                if (k == "01" || k == "02") {
                    if (d.sumas.impuesto && ceroADosDecimales(c[0]) && !config.igvColumna2) mover(0, 1);
                    else if (!d.sumas.impuesto) mover(1, 0);
                } else if (k == "10" && !d.sumas.columna) {
                    if (d.sumas.impuesto && ceroADosDecimales(c[1]) && !config.igvColumna2) mover(1, 3);
                    else if (!d.sumas.impuesto) mover(2, 1);
                } else if (k == "06" && !d.sumas.impuesto && !d.sumas.columna) {
                    // A purchase without tax and with `columna` unset shows its column 1 amount in
                    // column 7.
                    mover(6, 0);
                }
                c[20] = common::clsCadenas::SumaArreglo(std::span<const Currency>(c.data(), 20), 0, 19);
                // Skipping the document is enough to go on, as the cursor already stands on the
                // next one.
                if (!d.fila) continue;

                // Fields a row does not write keep the table's defaults.
                const Value sinTexto(std::string{}), sinFecha(db::Date::empty());
                Value vNombre = sinTexto, vRuc = sinTexto, vId = sinTexto;
                // These rows take the name from the first line's detail and leave the RUC and the
                // identity type empty, so a DAOT threshold above zero removes them.
                if (db::text::trim(d.auxiliar) == "99998" || d.tipoDocumento == "99") {
                    vNombre = Value(d.detalle);
                } else {
                    if (const Tercero* a = auxiliares.Buscar(d.auxiliar)) {
                        vNombre = a->nombre;
                        vRuc = a->ruc;
                        vId = a->id;
                    }
                }
                // For these three types the row also carries a first and a last number,
                // Numero_Documento and Nro_Al; the others leave both empty.
                const bool rango = d.tipoDocumento == "99" || d.tipoDocumento == "03" || d.tipoDocumento == "12";
                Currency col11 = c[10], col12;
                // The amount in column 6 is copied to column 11 when it is exactly 19 % of column
                // 2, and to column 12 when it is not: with 1,000.00 in column 2, 190.00 goes to 11
                // and 180.00 to 12. Column 6 keeps it too, and the total, already taken, does not
                // count it twice.
                if (k == "10" && !c[1].isZero() && !c[5].isZero()) {
                    if (EsTasa19(c[1], c[5])) col11 = c[5];
                    else col12 = c[5];
                }
                // The values follow kCamposFila one by one, 38 in all with those added below.
                // Destino holds the series for type "51" and "0" for the rest.
                std::vector<Value> v{Value(k), Value(grupo), Value(d.auxiliar), vNombre, vRuc, vId,
                                     d.fechaDocumento.isNull() ? sinFecha : d.fechaDocumento,
                                     Value(d.vencimiento ? *d.vencimiento : db::Date::fromSerial(0)),
                                     Value(d.tipoDocumento), rango ? Value(d.numero) : sinTexto, rango ? Value(d.nroAl) : sinTexto,
                                     Value(d.serie), Value(d.tipoDocumento == "51" ? d.serie : std::string("0")),
                                     Value(d.numero), Value(d.tipoNumero),
                                     Value(d.tipoNumero.size() > 3 ? d.tipoNumero.substr(3) : std::string())};
                for (std::size_t i = 0; i < 10; ++i) v.emplace_back(c[i]);
                v.emplace_back(col11);
                v.emplace_back(col12);
                v.emplace_back(c[20]);
                v.emplace_back(d.moneda);
                v.emplace_back(d.tipoCambio);
                v.emplace_back(signoGrupo);
                v.emplace_back(d.nroDetraccion);
                // The detraction date is written only with its number, as is done below with the
                // cited date and the cited number.
                v.push_back(d.fDetraccion && !d.nroDetraccion.empty() ? Value(*d.fDetraccion) : sinFecha);
                v.emplace_back(d.codigoRef);
                v.emplace_back(d.serieRef);
                v.emplace_back(d.numeroRef);
                v.push_back(d.fechaRef && !d.numeroRef.empty() ? Value(*d.fechaRef) : sinFecha);
                fila.reset();
                fila.bindAllInPlace(v);
                fila.run();
            }
        }
    }

    // Goes before the selection, so an auxiliary is measured by all its rows and not only by those
    // the user chose to see. Kind 06 adds the odd columns 1 to 7, the other kinds columns 1 to 4.
    AplicarTope(w, registro, o.valorTope,
                k == "06" ? "Columna1 + Columna3 + Columna5 + Columna7" : "Columna1 + Columna2 + Columna3 + Columna4");
    // The selection keeps what meets it by deleting the rest. A row for which the condition comes
    // out as NULL is not deleted, since NOT NULL is not true in SQL.
    if (!sel.vacia()) w.execute("DELETE FROM " + registro + " WHERE NOT (" + sel.condicion + ")", sel.valores);
    // Counted after both deletions, so it is the number of rows the report will find.
    r.filas = w.scalar("SELECT COUNT(*) FROM " + registro)->toInt();
    tx.commit();
    return r;
}

} // namespace vorlan::plugins::registros
