/*
 * Builds a sales or purchase register in work tables, one row per document, from the journal lines
 * of the company database. Construir copies the lines of one configured document type at a time,
 * walks them in document order, adds their amounts into columns and inserts a row for each
 * document; the optional ranges then select from the finished rows into a second table. Filas
 * reads back whichever table the last build left as its result, in the field order of Columnas, so
 * it yields nothing until Construir has succeeded once. The three work tables belong to the
 * object: the constructor creates them and the destructor drops them.
 */
#include "RegistroConsulta.h"

#include <algorithm>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/currency.h"
#include "db/text.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

using db::Currency;
using db::Value;
namespace reg = common::registros;

// The company database is attached to the work database under this name, so one statement can copy
// from one to the other.
constexpr const char* kAlias = "empresa_registro";

// The journal fields copied for each document type, in the work table's names.
constexpr const char* kCamposDetalle =
    "Cuenta, Auxiliar, Tipo, Numero, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, "
    "Haber, DebeMN, HaberMN, DebeME, HaberME, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, "
    "Codigo_Referencia, Serie_Referencia, Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, "
    "SubDiario, FDetraccion, NDetraccion, Nro_Al";

// The fields of a document row, in the order they are bound: those both registers write, then
// each register's own.
const std::vector<std::string>& CamposFila(ClaseRegistro clase) {
    // The first 32 names are common to both registers and the last four belong to sales. Construir
    // binds its values by position, so a field added here needs its value at the same place there.
    static const std::vector<std::string> ventas{
        "Codigo", "Grupo", "Cuenta", "Auxiliar", "Nombre", "Ruc", "Id", "Fecha_Documento", "Vencimiento",
        "Tipo_Documento", "Serie", "Numero_Documento", "TipoNumero", "Numero", "Columna1", "Columna2", "Columna3",
        "Columna4", "Columna5", "Columna6", "Columna7", "Columna8", "Columna9", "Columna10", "Total", "Moneda",
        "Tipo_de_Cambio", "Signo", "Codigo_Referencia", "Serie_Referencia", "Numero_Referencia", "Fecha_Referencia",
        "Nro_Inicial", "Nro_Final", "Nro_Retencion", "F_Retencion"};
    // Takes the common fields from the sales list and replaces its last four, so a field added at
    // the end of the sales list would shift this cut.
    static const std::vector<std::string> compras = [] {
        std::vector<std::string> c(ventas.begin(), ventas.end() - 4);
        for (const char* n : {"Columna11", "AnoDUA", "NroDetraccion", "Fecha_Detraccion"}) c.emplace_back(n);
        return c;
    }();
    return clase == ClaseRegistro::Ventas ? ventas : compras;
}

// The fields the work tables add to their model.
db::FieldDef Campo(const char* nombre, db::FieldType tipo, int tam = 0) {
    db::FieldDef f;
    f.name = nombre;
    f.type = tipo;
    f.size = tam;
    return f;
}

using reg::blanco;
using reg::ceroADosDecimales;
using reg::fecha;
using reg::importe;
using reg::recortado;
using reg::texto;
// A text shorter than the prefix does not match, as substr stops at the end of the text.
bool empiezaCon(std::string_view t, std::string_view p) { return t.substr(0, p.size()) == p; }

// Creates a work table under a new temporary name with the structure of a model, and returns that
// name. An extra field is added only if the model lacks it, compared without regard to case
// because SQL column names ignore it.
std::string crearTabla(shell::Sesion& s, const char* modelo, const std::vector<db::FieldDef>& extra) {
    const std::string nombre = s.GestorBases->FileTemp(s.BaseTrabajo);
    db::TableDef def = s.GestorBases->EstructuraCTB(s.BaseSistemaLocal, modelo, nombre, s.NivelesCuenta.LongitudCuenta);
    for (const auto& f : extra) {
        const bool tiene = std::any_of(def.fields.begin(), def.fields.end(), [&](const db::FieldDef& g) {
            return db::text::upper(g.name) == db::text::upper(f.name);
        });
        if (!tiene) def.fields.push_back(f);
    }
    s.BaseTrabajo.createTable(def);
    return nombre;
}

// What a document keeps from its lines while it is walked.
struct Documento {
    reg::SumasDocumento sumas;
    // Blank values on later lines do not erase these: each keeps the last filled one. The account
    // is the last one that matched the configuration and does not start with 40.
    std::string cuenta, auxiliar, nroRetencion, codigoRef, serieRef, numeroRef;
    std::optional<db::Date> vencimiento, fRetencion, fechaRef;
    // Taken from every line without a test, so the last line decides, even when its value is
    // empty.
    Value fechaDocumento, tipoCambio;
    // From the first line.
    std::string tipoDocumento, serie, numero, numeroGuardado, tipoNumero, detalle, moneda, nroAl;
};

} // namespace

// The order is a contract with the grid, which addresses columns by number: the name at place n is
// shown in grid column n. Total is 20th in sales and 24th in purchases, the last amount column of
// each. TipoVoucher is no stored field; Filas computes it.
const std::vector<const char*>& RegistroConsulta::Columnas() const {
    static const std::vector<const char*> ventas{
        "Tipo_Documento", "Serie", "Nro_Inicial", "Nro_Final", "TipoVoucher", "Numero", "Fecha_Documento",
        "Vencimiento", "Id", "Auxiliar", "Nombre", "Columna1", "Columna2", "Columna3", "Columna4", "Columna5",
        "Columna6", "Columna7", "Columna8", "Total", "Tipo_de_Cambio", "Fecha_Referencia", "Codigo_Referencia",
        "Serie_Referencia", "Numero_Referencia", "Cuenta"};
    static const std::vector<const char*> compras{
        "Tipo_Documento", "Numero", "TipoVoucher", "Serie", "Numero_Documento", "Fecha_Documento", "Vencimiento",
        "AnoDUA", "Nro_Inicial", "Id", "Auxiliar", "Nombre", "Columna1", "Columna2", "Columna3", "Columna4",
        "Columna5", "Columna6", "Columna7", "Columna8", "Columna9", "Columna10", "Columna11", "Total",
        "CmpNoDomiciliado", "NroDetraccion", "Fecha_Detraccion", "Tipo_de_Cambio", "Fecha_Referencia",
        "Codigo_Referencia", "Serie_Referencia", "Numero_Referencia", "Cuenta"};
    return clase_ == ClaseRegistro::Ventas ? ventas : compras;
}

// Selects the register's configuration and its list of document types, and is also stored in each
// row.
const char* RegistroConsulta::Codigo() const { return clase_ == ClaseRegistro::Ventas ? "10" : "06"; }

RegistroConsulta::RegistroConsulta(shell::Sesion& s, ClaseRegistro clase) : s_(s), clase_(clase) {
    // Checked before crearTabla, which uses the pointer without a test.
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    using T = db::FieldType;
    const std::vector<db::FieldDef> extra{Campo("Cuenta", T::Text, 20), Campo("AnoDUA", T::Long),
                                          Campo("NroDetraccion", T::Text, 20), Campo("Fecha_Detraccion", T::Date),
                                          Campo("CmpNoDomiciliado", T::Text, 20)};
    detalle_ = crearTabla(s_, "xCtbResumen", {});
    // This table and the next share one structure, because the filtered rows are copied across
    // with a single field list.
    registro_ = crearTabla(s_, "xCtbCompras", extra);
    filtrada_ = crearTabla(s_, "xCtbCompras", extra);
}

RegistroConsulta::~RegistroConsulta() {
    for (const auto& t : {detalle_, registro_, filtrada_}) {
        // The try sits inside the loop so that a failure on one table does not stop the others
        // from being dropped, and so that no exception leaves the destructor.
        try {
            if (!t.empty() && s_.BaseTrabajo.isOpen() && s_.BaseTrabajo.hasTable(t)) s_.BaseTrabajo.dropTable(t);
        } catch (...) {
            // A work table left behind has a name no other window is given.
        }
    }
}

// Rebuilds the register from scratch on each call. The table named in the result belongs to this
// object and is emptied by the next call.
ResultadoRegistro RegistroConsulta::Construir(const FiltroRegistro& f) {
    db::Database& w = s_.BaseTrabajo;
    const std::string tr = s_.ArchivoTrMes, au = s_.ArchivosEmpresa[shell::tabla::Au];
    // These names go into the SQL text, since a table name cannot be bound as a parameter. They
    // are checked before any table is touched.
    if (!db::isValidName(tr) || !db::isValidName(au))
        throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tr + " " + au);
    const std::string det = db::quoteName(detalle_), regi = db::quoteName(registro_), fil = db::quoteName(filtrada_);

    // The ranges, as a condition over the document row with its values bound.
    std::string filtro;
    std::vector<Value> valores;
    // Marker numbers follow the values already stored. With only the date and document ranges
    // given, the text becomes Fecha_Documento BETWEEN ?1 AND ?2 AND Tipo_Documento BETWEEN ?3 AND
    // ?4. Both ends are included.
    const auto agregar = [&](const std::string& condicion, Value a, Value b) {
        if (!filtro.empty()) filtro += " AND ";
        const std::string n = std::to_string(valores.size() + 1), m = std::to_string(valores.size() + 2);
        filtro += condicion + " BETWEEN ?" + n + " AND ?" + m;
        valores.push_back(std::move(a));
        valores.push_back(std::move(b));
    };
    // A range with one end missing, or with its ends reversed, is ignored instead of giving an
    // empty register. The same holds for the two ranges below.
    if (!blanco(f.auxiliarInicial) && !blanco(f.auxiliarFinal) && f.auxiliarInicial <= f.auxiliarFinal)
        agregar("Auxiliar", Value(f.auxiliarInicial), Value(f.auxiliarFinal));
    if (f.fechaInicial && f.fechaFinal && f.fechaInicial->serial() <= f.fechaFinal->serial())
        agregar("Fecha_Documento", Value(*f.fechaInicial), Value(*f.fechaFinal));
    if (!blanco(f.documentoInicial) && !blanco(f.documentoFinal) && f.documentoInicial <= f.documentoFinal)
        agregar("Tipo_Documento", Value(f.documentoInicial), Value(f.documentoFinal));

    // Declared before tx and the statements, so it is destroyed after them and the attachment
    // outlasts everything that uses it.
    db::Adjunta empresa(w, s_.BaseEmpresa.path(), kAlias, s_.ClaveBase);
    // Covers all the writes below. An exception on the way, such as a column letter out of range,
    // leaves before the commit.
    auto tx = w.transaction();
    w.execute("DELETE FROM " + regi);
    w.execute("DELETE FROM " + fil);

    const bool ventas = clase_ == ClaseRegistro::Ventas;
    // Purchases: a configured "-" counts positive, so that debit amounts come out positive.
    const reg::ConfiguracionRegistro config = reg::LeerConfiguracion(s_.BaseEmpresa, Codigo(), ventas ? 1 : -1);
    struct Grupo {
        std::string documento, signo;
    };
    std::vector<Grupo> grupos;
    {
        // The order matters: it numbers the groups and decides which rows form a run with a common
        // sign.
        db::Statement q(s_.BaseEmpresa, "SELECT Documentos, Signo FROM OrdReporte WHERE Codigo = ?1 ORDER BY Orden");
        q.bind(1, Value(Codigo()));
        while (q.step()) grupos.push_back({texto(q.column(0)), texto(q.column(1))});
    }

    // Voucher types are compared as text. Sales take 700 to 799, purchases 600 to 699 without 670.
    std::string copia = "INSERT INTO " + det + " (" + kCamposDetalle + ") SELECT " + kCamposDetalle + " FROM " +
                        std::string(kAlias) + "." + db::quoteName(tr) +
                        (ventas ? " WHERE Tipo >= '700' AND Tipo <= '799'" : " WHERE Tipo >= '600' AND Tipo <= '699' AND Tipo <> '670'") +
                        " AND Tipo_Documento = ?1";
    const bool conSubDiario = !blanco(f.subDiario);
    // The second marker exists only with this filter, so the execute calls below must pass one
    // value or two to match.
    if (conSubDiario) copia += " AND SubDiario = ?2";
    copia += " ORDER BY TipoNumero, Numero_Documento, Orden";

    db::Statement buscaAux(w, "SELECT Nombre, RUC, Tipo_Documento FROM " + std::string(kAlias) + "." +
                                  db::quoteName(au) + " WHERE Auxiliar = ?1");
    const auto& camposFila = CamposFila(clase_);
    // Names and markers come from the same list, which keeps them equal in number. The field list
    // is used again to copy the filtered rows.
    std::string campos, marcas;
    for (std::size_t i = 0; i < camposFila.size(); ++i) {
        campos += (i ? ", " : "") + camposFila[i];
        marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    db::Statement fila(w, "INSERT INTO " + regi + " (" + campos + ") VALUES (" + marcas + ")");

    ResultadoRegistro r;
    int grupo = 0;
    std::string signoGrupo, documentoAnterior;
    // Needed for a first group whose document type is empty: it would equal the initial
    // documentoAnterior and never take its sign.
    bool hayAnterior = false;
    for (const Grupo& g : grupos) {
        // A run of rows of one document type carries the sign of its first row.
        if (!hayAnterior || g.documento != documentoAnterior) signoGrupo = g.signo;
        documentoAnterior = g.documento;
        hayAnterior = true;
        ++grupo;

        // The detail table holds the lines of one group at a time; without this the previous
        // type's lines would be walked again.
        w.execute("DELETE FROM " + det);
        if (conSubDiario)
            w.execute(copia, {Value(g.documento), Value(f.subDiario)});
        else
            w.execute(copia, {Value(g.documento)});

        // The sort brings the lines of a document together, which the inner loop relies on to find
        // its end. Series and number are trimmed here as they are in that test, so stray spaces do
        // not split a document. Orden comes last and settles which line is the last one.
        db::Statement lineas(w, "SELECT Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                "Fecha_Documento, Debe, DebeMN, HaberMN, DebeME, HaberME, Tipo_de_Cambio, Moneda, "
                                "Detalle, TipoNumero, Codigo_Referencia, Serie_Referencia, Numero_Referencia, "
                                "Fecha_Referencia, Vencimiento, Columna, FDetraccion, NDetraccion, Nro_Al FROM " +
                                    det + " ORDER BY Mes, TipoNumero, TRIM(Serie_Documento), TRIM(Numero_Documento), Orden");
        // Positions of the fields in the SELECT above; the two lists must change together.
        enum { cCuenta, cAux, cTipoDoc, cSerie, cNumDoc, cFecha, cDebe, cDebeMN, cHaberMN, cDebeME, cHaberME, cCambio,
               cMoneda, cDetalle, cTipoNumero, cCodRef, cSerRef, cNumRef, cFecRef, cVenc, cColumna, cFDet, cNDet,
               cNroAl };
        // The cursor stands on the next unread line. The inner loop stops on the first line of the
        // following document, so the outer loop does not step again.
        bool hay = lineas.step();
        while (hay) {
            Documento d;
            d.tipoDocumento = texto(lineas.column(cTipoDoc));
            d.serie = texto(lineas.column(cSerie));
            // Both forms are kept: the trimmed number serves the comparison and the sales row, the
            // stored one goes into the purchase row.
            d.numeroGuardado = texto(lineas.column(cNumDoc));
            d.numero = db::text::trim(d.numeroGuardado);
            d.tipoNumero = texto(lineas.column(cTipoNumero));
            d.detalle = texto(lineas.column(cDetalle));
            d.moneda = texto(lineas.column(cMoneda));
            d.nroAl = texto(lineas.column(cNroAl));
            do {
                if (const auto a = texto(lineas.column(cAux)); !blanco(a)) d.auxiliar = a;
                if (const auto v = texto(lineas.column(cCodRef)); !blanco(v)) d.codigoRef = v;
                // A series of 0 counts as none and does not replace an earlier one.
                if (const auto v = texto(lineas.column(cSerRef)); !blanco(v) && db::text::trim(v) != "0")
                    d.serieRef = v;
                if (const auto v = texto(lineas.column(cNumRef)); !blanco(v)) d.numeroRef = v;
                if (const auto v = fecha(lineas.column(cVenc))) d.vencimiento = v;
                if (const auto v = texto(lineas.column(cNDet)); !blanco(v)) d.nroRetencion = v;
                if (const auto v = fecha(lineas.column(cFDet))) d.fRetencion = v;
                if (const auto v = fecha(lineas.column(cFecRef))) d.fechaRef = v;
                d.fechaDocumento = lineas.column(cFecha);
                d.tipoCambio = lineas.column(cCambio);

                // Debe alone decides the side, whichever currency is asked for. Debits become
                // negative and credits positive: a credit of 100 gives 100, a debit of 30 gives
                // -30.
                const bool debe = importe(lineas.column(cDebe)) > Currency();
                const Currency monto = f.extranjera ? (debe ? -importe(lineas.column(cDebeME))
                                                            : importe(lineas.column(cHaberME)))
                                                    : (debe ? -importe(lineas.column(cDebeMN))
                                                            : importe(lineas.column(cHaberMN)));
                const std::string cuenta = texto(lineas.column(cCuenta)), letra = texto(lineas.column(cColumna));
                bool coincide = false;
                try {
                    // Adds the amount to d.sumas and tells whether the account belongs to the
                    // register.
                    coincide = ventas ? reg::ClasificarCuenta(config, cuenta, monto, letra, d.sumas)
                                      : reg::ClasificarCuentaCompras(config, cuenta, monto, letra, d.sumas);
                } catch (const reg::ErrorLetraColumna& e) {
                    // Reported again with the voucher number, which is known here. It ends the
                    // whole build, not just this document.
                    throw std::runtime_error(reg::MensajeLetraFueraDeTabla(e.letra(), d.tipoNumero));
                }
                // A matched account starting with 40 does not become the row's account.
                if (coincide && !empiezaCon(cuenta, "40")) d.cuenta = cuenta;
                // hay is tested first because after the last line there is no row to read.
                hay = lineas.step();
            } while (hay && texto(lineas.column(cTipoNumero)) == d.tipoNumero &&
                     recortado(lineas.column(cSerie)) == db::text::trim(d.serie) &&
                     recortado(lineas.column(cNumDoc)) == d.numero);

            auto& t = d.sumas.sumas;
            if (!ventas) {
                // A purchase with neither a tax line nor a letter is a non-taxed purchase: its
                // base joins what the non-taxed column already holds.
                if (!d.sumas.columna && !d.sumas.impuesto) {
                    // With 500 in the base and 20 already in the non-taxed column, the result is
                    // 520 there and 0 in the base. Element i of t is stored as field Columna(i +
                    // 1), so t[6] is Columna7.
                    t[6] += t[0];
                    t[0] = Currency();
                }
            } else if (!d.sumas.columna) {
                // A taxed document without a letter whose taxable base is zero to two decimals
                // takes its base from t[3]. With t[1] = 0 and t[3] = 200 the 200 moves to t[1]. If
                // igvColumna2 is set, or a base is already there, nothing moves.
                if (d.sumas.impuesto && !config.igvColumna2 && ceroADosDecimales(t[1])) {
                    t[1] = t[3];
                    t[3] = Currency();
                } else if (!d.sumas.impuesto) {
                    // An untaxed document's base joins the exempt column; what the exempt column
                    // already holds stays (a matched amount is never dropped).
                    t[2] += t[1];
                    t[1] = Currency();
                }
            }
            Currency total;
            for (int i = 0; i < reg::kColumnasRegistro; ++i) total += t[static_cast<std::size_t>(i)];
            // Element 20 carries the document total to the Total field.
            t[20] = total;
            // No matching account outside those starting with 40 was found, so the document gets
            // no row and is only counted. The cursor is already on the next document, so continue
            // loses no line.
            if (d.cuenta.empty()) {
                ++r.sinFila;
                continue;
            }

            std::string nombre, ruc, id;
            const std::string auxRecortado = db::text::trim(d.auxiliar);
            // In these two cases the name comes from the first line's detail, and the RUC and Id
            // stay empty. They also stay empty, along with the name, when the lookup finds
            // nothing.
            if (auxRecortado == "99998" || d.tipoDocumento == "99") {
                nombre = d.detalle;
            } else {
                // The statement is prepared once and reused, so the previous lookup has to be
                // reset before a new value is bound.
                buscaAux.reset();
                buscaAux.bind(1, Value(d.auxiliar));
                if (buscaAux.step()) {
                    nombre = texto(buscaAux.column(0));
                    ruc = texto(buscaAux.column(1));
                    const std::string tipo = texto(buscaAux.column(2));
                    // Keeps the last two characters: 006 becomes 06, and a shorter code stays as
                    // it is.
                    id = tipo.size() > 2 ? tipo.substr(tipo.size() - 2) : tipo;
                }
            }
            const Value nulo = Value::null();
            // The values follow CamposFila one by one. A missing due date is stored as date zero,
            // which the grid shows as blank. Numero is what follows the first three characters of
            // TipoNumero: 701000123 gives 000123, and Filas takes the 701 as the voucher type.
            std::vector<Value> v{Value(Codigo()), Value(grupo), Value(d.cuenta), Value(d.auxiliar), Value(nombre),
                                 Value(ruc), Value(id), d.fechaDocumento,
                                 Value(d.vencimiento ? *d.vencimiento : db::Date::fromSerial(0)),
                                 Value(d.tipoDocumento), Value(d.serie), Value(ventas ? d.numero : d.numeroGuardado),
                                 Value(d.tipoNumero),
                                 Value(d.tipoNumero.size() > 3 ? d.tipoNumero.substr(3) : std::string())};
            for (std::size_t i = 0; i < 10; ++i) v.emplace_back(t[i]);
            v.emplace_back(t[20]);
            v.emplace_back(d.moneda);
            // The rate is kept only for documents in currency E; others get zero.
            v.push_back(d.moneda == "E" ? Value(importe(d.tipoCambio)) : Value(Currency()));
            v.emplace_back(signoGrupo);
            v.emplace_back(d.codigoRef);
            v.emplace_back(d.serieRef);
            v.emplace_back(d.numeroRef);
            // A reference date without a reference number is dropped and stored as null. The
            // detraction date below follows the same rule with its own number.
            v.push_back(d.fechaRef && !blanco(d.numeroRef) ? Value(*d.fechaRef) : nulo);
            const Value detraccion = d.fRetencion && !blanco(d.nroRetencion) ? Value(*d.fRetencion) : nulo;
            if (ventas) {
                v.emplace_back(d.numero);
                v.emplace_back(d.nroAl);
                v.emplace_back(d.nroRetencion);
                v.push_back(detraccion);
            } else {
                // Other taxes (element 10) have their own field; a customs declaration carries
                // its year.
                v.emplace_back(t[10]);
                const auto fd = fecha(d.fechaDocumento);
                // Only document type 50 with a date gets a year; every other purchase stores 0.
                v.emplace_back(d.tipoDocumento == "50" && fd ? fd->year() : 0);
                v.emplace_back(d.nroRetencion);
                v.push_back(detraccion);
            }
            fila.reset();
            fila.bindAll(v);
            fila.run();
        }
    }
    // Inside the transaction as well, so a finished build leaves no copied lines behind.
    w.execute("DELETE FROM " + det);

    r.filtrado = !filtro.empty();
    if (r.filtrado) {
        // The ranges act on finished documents, not on journal lines. Tested line by line, an
        // Auxiliar range could drop part of a document and change its total.
        w.execute("INSERT INTO " + fil + " (" + campos + ") SELECT " + campos + " FROM " + regi + " WHERE " + filtro,
                  valores);
    }
    r.tabla = r.filtrado ? filtrada_ : registro_;
    const auto n = w.scalar("SELECT COUNT(*) FROM " + db::quoteName(r.tabla));
    r.filas = n ? n->toInt() : 0;
    tx.commit();
    // Set only after the commit, so Filas does not read from a build that failed halfway.
    ultimo_ = r;
    return r;
}

std::vector<std::vector<Value>> RegistroConsulta::Filas() const {
    std::vector<std::vector<Value>> filas;
    if (ultimo_.tabla.empty()) return filas;
    std::string campos;
    for (const char* c : Columnas()) {
        if (!campos.empty()) campos += ", ";
        // The voucher type is cut from TipoNumero at this point, under the name that Columnas
        // gives it.
        campos += std::string_view(c) == "TipoVoucher" ? std::string("SUBSTR(TipoNumero, 1, 3) AS TipoVoucher") : c;
    }
    // Purchases are ordered by voucher number before series and document number; sales have no
    // voucher number in the order.
    db::Statement q(s_.BaseTrabajo, "SELECT " + campos + " FROM " + db::quoteName(ultimo_.tabla) +
                                        (clase_ == ClaseRegistro::Ventas ? " ORDER BY Tipo_Documento, Serie, Numero_Documento"
                                                                         : " ORDER BY Tipo_Documento, Numero, Serie, Numero_Documento"));
    while (q.step()) {
        std::vector<Value> f;
        // Values keep the order of Columnas, which is the order GrillaRegistro::Cargar expects.
        for (int i = 0; i < q.columnCount(); ++i) f.push_back(q.column(i));
        filas.push_back(std::move(f));
    }
    return filas;
}

} // namespace vorlan::app
