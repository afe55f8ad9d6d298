/*
 * Turns the journal of one period into a declaration text file, or refuses with the list of values
 * that break its rules. SesionPDB checks the session and names the tables; ArchivoDeclaracion then
 * creates the work tables and runs the caller's two steps, one to prepare the tables and one to
 * hand over the rows. SeleccionarDocumentos condenses journal lines into one summary row per
 * document. RegistrosDeclaracion checks each row and holds back the failing ones, and the file is
 * written only when no row failed. Earlier files of the same month are deleted last.
 */
#include "DeclaracionPDB.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "Identidad.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::pdb {

using db::Currency;
using db::Value;
namespace reg = common::registros;
using reg::importe;
using reg::recortado;
using reg::texto;

namespace {

// An empty text is not a number here, so callers need no separate test for it.
bool digitos(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Collects the session values and refuses bad ones with std::invalid_argument before a table name
// is built from them. The work and system databases are required only with conTrabajo; the company
// database is required in both cases.
SesionPDB SesionPDB::De(const common::ParametrosdeSesion& p, bool conTrabajo) {
    SesionPDB s;
    s.sistema = p.tdb;
    s.empresa = p.tdbEmpresa;
    // The work area is preferred; the general work database stands in when there is none.
    s.trabajo = p.tdbWorkArea ? p.tdbWorkArea : p.tdbWork;
    s.longitudCuenta = p.tiLongCta;
    s.ruc = p.RUC;
    s.ano = p.tcAnoPro;
    s.periodo = p.tcMesPro;
    s.carpetaDatos = p.tcPath.empty() ? p.LocalizacionData : p.tcPath;
    if (!s.empresa || !s.empresa->isOpen()) throw std::invalid_argument("No hay una empresa abierta.");
    if (conTrabajo && (!s.trabajo || !s.trabajo->isOpen() || !s.sistema || !s.sistema->isOpen()))
        throw std::invalid_argument("No están abiertas la base de trabajo y la base del sistema.");
    if (s.ano.size() != 4 || !digitos(s.ano)) throw std::invalid_argument("Año de proceso no válido: " + s.ano);
    // Text that is not all digits becomes 0 and fails the range test below instead of reaching
    // stoll. "7" fails by its length and "15" by its range.
    const long long mes = digitos(s.periodo) ? std::stoll(s.periodo) : 0;
    if (s.periodo.size() != 2 || mes < 1 || mes > 14)
        throw std::invalid_argument("Periodo de proceso no válido: " + s.periodo);
    return s;
}

// For year "2024" and period "03", prefix "Tr" gives Tr032024 with the period and Tr2024 without
// it. The result is already quoted for SQL.
std::string SesionPDB::Tabla(std::string_view prefijo, bool conPeriodo) const {
    const std::string nombre = std::string(prefijo) + (conPeriodo ? periodo : std::string()) + ano;
    return TablaExistente(*empresa, nombre);
}

// Lists the journal tables that make up the book's month. The session's own period must have its
// table, or TablaExistente throws.
std::vector<std::string> SesionPDB::TablasDelMes() const {
    std::vector<std::string> r;
    for (const std::string& p : common::ple::PeriodosDelLibro(periodo)) {
        const std::string nombre = "Tr" + p + ano;
        // The companion period of the month (the opening or the closing) may have no table.
        if (p != periodo && !empresa->hasTable(nombre)) continue;
        r.push_back(TablaExistente(*empresa, nombre));
    }
    return r;
}

// Gives the name ready to be joined into SQL: quoted, and with its schema in front unless that is
// "main". Testing first turns a missing table into a readable message rather than an SQL error.
std::string TablaExistente(db::Database& base, const std::string& nombre, std::string_view schema) {
    if (!base.hasTable(nombre, schema))
        throw std::runtime_error("No existe la tabla " + nombre + " en la base de datos.");
    return (schema == "main" ? std::string() : db::quoteName(std::string(schema)) + ".") + db::quoteName(nombre);
}

// The bare text "RUC:" counts as no number, like a blank one.
bool TieneRUC(std::string_view ruc) {
    const std::string r = db::text::trim(ruc);
    return !r.empty() && r != "RUC:" && common::IsValidRUC(r);
}

// The file carries the book's month, not the process period, always in two digits: month 3 gives
// "03".
std::string MesArchivo(std::string_view periodo) {
    const int mes = common::ple::MesDelLibro(periodo);
    return db::text::padLeft(std::to_string(mes), 2, '0');
}

fs::path ArchivoTXT(const fs::path& carpeta, char letra, const SesionPDB& s) {
    return carpeta / (std::string(1, letra) + s.ruc + s.ano + MesArchivo(s.periodo) + ".TXT");
}

// Deletes the month's other files of the same letter and returns the names it could not delete. It
// expects the new file to exist already, since that file is recognised on disk and spared.
std::vector<std::string> BorrarAnteriores(const fs::path& nuevo, char letra, const SesionPDB& s) {
    std::vector<std::string> fallidos;
    const std::string prefijo = db::text::upper(std::string(1, letra) + s.ruc + s.ano + MesArchivo(s.periodo));
    std::error_code ec;
    const fs::path carpeta = nuevo.parent_path();
    std::vector<fs::path> borrar;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string nombre = db::text::upper(it->path().filename().string());
        // Anything between the prefix and ".TXT" is accepted, so a name with an added suffix is
        // deleted too. The four extra characters keep prefix and extension from overlapping in a
        // short name.
        if (nombre.size() < prefijo.size() + 4 || !nombre.starts_with(prefijo) || !nombre.ends_with(".TXT")) continue;
        // Compares the files themselves, not their names, so the new file is spared even when its
        // path is spelled differently.
        if (fs::equivalent(it->path(), nuevo, ec)) continue;
        borrar.push_back(it->path());
    }
    // Deleting waits until the listing is over, because removing entries during a directory walk
    // may disturb the iteration.
    for (const auto& p : borrar) {
        std::error_code e;
        if (!fs::remove(p, e) || e) fallidos.push_back(p.filename().string());
    }
    return fallidos;
}

// The suffix follows the number directly, so it must bring its own leading blank.
std::string TextoResumen(std::int64_t lineas, std::string_view sufijo, const fs::path& archivo,
                         std::int64_t sinEquivalente, const std::vector<std::string>& avisos) {
    std::string t = " " + std::to_string(lineas) + std::string(sufijo) + "\nArchivo Generado: " + archivo.string();
    if (sinEquivalente > 0)
        t += "\nCaracteres sin equivalente escritos como \"?\": " + std::to_string(sinEquivalente);
    for (const auto& a : avisos) t += "\n" + a;
    return t;
}

std::string Importe(Currency c) { return c.format("########0.00"); }

// Zeros are stripped before padding, so longer series shrink to four digits: "00012" gives "0012"
// and "000" gives "0000". A series with a letter, such as "F001", is returned as it is.
std::string Serie0000(std::string_view serie) {
    if (!digitos(serie)) return std::string(serie);
    std::string_view s = serie;
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return db::text::padLeft(s, 4, '0');
}

std::string FechaDMY(const Value& v) {
    const auto f = reg::fecha(v);
    return f ? f->display() : std::string();
}

// Reads a sign and the leading digits and ignores the rest: "12A" gives 12, "-5" gives -5 and
// blank text gives 0.
long long ValorNumerico(std::string_view texto) {
    std::string t = db::text::trim(texto);
    std::size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    long long n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // Stops taking digits before the product could overflow; digits beyond that point are
        // dropped.
        if (n > 100'000'000'000'000LL) break;
        n = n * 10 + (t[i] - '0');
    }
    return negativo ? -n : n;
}

bool Blanco(std::string_view t) { return reg::blanco(t); }

std::string Ultimos(std::string_view t, std::size_t n) { return db::text::right(t, n); }

// The match is exact: "50" gives "02", while "50 " with a trailing blank gives "01".
std::string CodigoOrigen(std::string_view t) {
    for (const char* k : {"50", "52", "53", "54", "91", "97", "98"})
        if (t == k) return "02";
    return "01";
}

// Returns series and number as the file wants them for the document type. With number "123", type
// "12" gives an empty series and "123", type "50" gives "1230" and an empty number, and type "91"
// gives "123" twice. Only the ordinary types are trimmed.
std::pair<std::string, std::string> SerieNumero(std::string_view tipo, std::string_view serie, std::string_view numero) {
    if (tipo == "10" || tipo == "12") return {std::string(), std::string(numero)};
    if (tipo == "50" || tipo == "52" || tipo == "53" || tipo == "54") return {std::string(numero) + "0", std::string()};
    if (tipo == "91" || tipo == "98") return {std::string(numero), std::string(numero)};
    return {db::text::trim(serie), db::text::trim(numero)};
}

// A known type decides before the number is looked at; the first digit of the RUC counts only for
// other types. "03" is the answer when neither helps.
std::string CodigoPersona(std::string_view tipo, std::string_view ruc) {
    if (tipo == "000006") return "02";
    if (tipo == "000000" || tipo == "000004" || tipo == "000007") return "03";
    if (tipo == "000001") return "01";
    if (ruc.starts_with("1")) return "01";
    if (ruc.starts_with("2")) return "02";
    return "03";
}

// "A B C D E" gives "A ", "B ", "C " and "D E": the first three parts keep their blank and the
// fourth takes the rest. "A B C" leaves the third part empty and "C" in the fourth; with
// copiarCuarta the third then becomes "C" as well.
PartesNombre DividirNombre(std::string_view nombre, bool copiarCuarta) {
    // The text up to and including its first blank; empty when it has none.
    const auto parte = [](std::string_view& resto) {
        const auto k = resto.find(' ');
        if (k == std::string_view::npos) return std::string();
        std::string p(resto.substr(0, k + 1));
        resto.remove_prefix(k + 1);
        return p;
    };
    PartesNombre r;
    std::string_view resto = nombre;
    r.p1 = parte(resto);
    r.p2 = parte(resto);
    r.p3 = parte(resto);
    r.p4 = std::string(resto);
    // Two blanks in a row make a part of one blank, so the third part is tested for blank, not for
    // empty.
    if (copiarCuarta && Blanco(r.p3) && !r.p4.empty()) r.p3 = r.p4;
    return r;
}

// Loads the whole table once, so that finding a document's party needs no query. Codes are stored
// in upper case without trailing blanks, and of two that become equal the first row read stays.
Auxiliares::Auxiliares(db::Database& empresa, const std::string& tabla) {
    auto q = empresa.prepare("SELECT Auxiliar, Nombre, RUC, Tipo_Documento FROM " + tabla);
    while (q.step())
        a_.emplace(db::text::upper(db::text::rtrim(texto(q.column(0)))),
                   Auxiliar{texto(q.column(1)), texto(q.column(2)), texto(q.column(3))});
}

// Prepares the code as the constructor did, or keys would not meet. The pointer leads into this
// object and must not outlive it; null means the code is unknown.
const Auxiliar* Auxiliares::Buscar(std::string_view codigo) const {
    const auto it = a_.find(db::text::upper(db::text::rtrim(codigo)));
    return it == a_.end() ? nullptr : &it->second;
}

// Creates one work table per model, in the order given, each under a temporary name.
TablasTrabajo::TablasTrabajo(const SesionPDB& s, const std::vector<std::string>& modelos) : trabajo_(*s.trabajo) {
    Archivodb archivo;
    try {
        for (const auto& modelo : modelos) {
            const std::string nombre = archivo.FileTemp(trabajo_);
            if (!archivo.CopyStruct(*s.sistema, trabajo_, modelo, nombre, false, s.longitudCuenta) ||
                !trabajo_.hasTable(nombre))
                throw std::runtime_error("No se pudo crear la tabla de trabajo " + nombre + " (" + modelo + ").");
            nombres_.push_back(nombre);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the tables already
        // made are dropped here. A failing drop is swallowed to let the first error reach the
        // caller.
        for (const auto& n : nombres_) {
            try {
                trabajo_.dropTable(n);
            } catch (...) {
            }
        }
        throw;
    }
}

// An exception must not leave a destructor, least of all while another one is unwinding. A table
// that is already gone is skipped.
TablasTrabajo::~TablasTrabajo() {
    for (const auto& n : nombres_) {
        try {
            if (trabajo_.hasTable(n)) trabajo_.dropTable(n);
        } catch (...) {
            // A table that cannot be dropped is passed over; its name is never used again.
        }
    }
}

// Adds the columns that SeleccionarDocumentos writes and the summary's model may lack, so it must
// run before that method on such a table. Columns already present are left alone, and a second
// call adds nothing.
void CompletarResumen(db::Database& trabajo, const std::string& tabla) {
    using db::FieldType;
    const db::FieldDef extras[] = {
        {"Tasa", FieldType::Text, 10, false, false, true, "''"},
        {"Sujeto_Detraccion", FieldType::Integer, 0, false, false, true, "0"},
        {"Sujeto_Retencion", FieldType::Integer, 0, false, false, true, "0"},
        {"NDestino", FieldType::Text, 20, false, false, true, "''"},
        {"IGV", FieldType::Currency, 0, false, false, true, "0"},
        {"BaseReferencia", FieldType::Currency, 0, false, false, true, "0"},
    };
    const db::TableDef def = trabajo.tableDef(tabla);
    for (const auto& f : extras) {
        const bool hay = std::any_of(def.fields.begin(), def.fields.end(),
                                     [&](const db::FieldDef& d) { return db::text::equalsNoCase(d.name, f.name); });
        if (!hay) trabajo.addColumn(tabla, f);
    }
}

namespace {

// What a document collects from its lines.
struct Documento {
    // These six come from the document's first line. The fields further down collect from all its
    // lines, and a later filled value replaces an earlier one.
    std::string tipoDocumento, serie, numero, tipoNumero, moneda, detalle;
    // Trimmed series and number, which decide whether the next line still belongs to the document.
    std::string serieClave, numeroClave;
    Value fechaDocumento = Value::null();
    std::string auxiliar;
    std::string serieRef, numeroRef, tipoRef;
    std::optional<db::Date> fechaRef;
    long long detraccion = 0, retencion = 0;
    std::string tasa, nDetraccion, destino, nDestino;
    Currency base, igv;
    // Set once any line has found a column; a document where it stays false is not written.
    bool clasificado = false;
    reg::SumasDocumento sumas;
};

// The types that keep their reference to another document in the purchases summary.
bool esNota(std::string_view t) {
    for (const char* k : {"07", "08", "87", "88", "97", "98", "91"})
        if (t == k) return true;
    return false;
}

// Serves both as the INSERT list and, with an alias put before each name, as the SELECT list, so
// the positions agree. It is split at commas and may hold plain column names only.
constexpr const char* kColumnasLineas =
    "Cuenta, Auxiliar, Tipo, Numero, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, "
    "Haber, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, Codigo_Referencia, Serie_Referencia, "
    "Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, SubDiario, Sujeto_Detraccion, Tasa, "
    "NDetraccion, FDetraccion, Destino, NDestino, Sujeto_Retencion, Base, IGV";

} // namespace

// Fills the summary table with one row per document. For each document type, the marked lines are
// copied into the work table, read back in document order, folded into a Documento and inserted.
// Party codes not found are reported in the result, and their documents are still written.
ResultadoSeleccion SeleccionarDocumentos(const SesionPDB& s, const std::string& resumenNombre,
                                         const std::string& lineasNombre, Declaracion tipo) {
    const bool compras = tipo == Declaracion::Compras;
    const std::string codigo = compras ? "06" : "10";
    db::Database& empresa = *s.empresa;
    const std::vector<std::string> periodos = s.TablasDelMes();
    const std::string vo = s.Tabla("Vo");
    const Auxiliares auxiliares(empresa, s.Tabla("Au"));
    // A row past ordinal 100 stops the selection with its message; row 100 is searched.
    const reg::ConfiguracionRegistro config =
        reg::LeerConfiguracion(empresa, codigo, compras ? -1 : 1, reg::kFilasRegistrosElectronicos);
    const reg::ReglaClasificacion& regla = compras ? reg::kReglaDeclaracionCompra : reg::kReglaDeclaracionVenta;
    const reg::ReglaFinDocumento& fin = compras ? reg::kFinDeclaracionCompra : reg::kFinDeclaracionVenta;

    // The document types of the register, each once, in the order of the configuration.
    std::vector<std::string> tipos;
    {
        auto q = empresa.prepare("SELECT Documentos FROM OrdReporte WHERE Codigo = ?1 ORDER BY Orden");
        q.bind(1, Value(codigo));
        while (q.step()) {
            const std::string t = texto(q.column(0));
            // A type may stand in several rows of the configuration; taking it twice would write
            // its documents twice.
            if (std::find(tipos.begin(), tipos.end(), t) == tipos.end()) tipos.push_back(t);
        }
    }

    constexpr const char* kAlias = "pdb_trabajo";
    // Attaching the work database lets one statement copy from the journal into it. The object is
    // declared before the transaction and the statements, so it is destroyed after them.
    db::Adjunta adjunta(empresa, s.trabajo->path(), kAlias, "");
    const std::string resumen = TablaExistente(empresa, resumenNombre, kAlias);
    const std::string lineas = TablaExistente(empresa, lineasNombre, kAlias);

    ResultadoSeleccion r;
    auto tx = empresa.transaction();
    // The summary is emptied first, so a repeated run does not add to the rows of the one before.
    empresa.execute("DELETE FROM " + resumen);
    auto insertar = empresa.prepare(
        "INSERT INTO " + resumen +
        " (Auxiliar, Nombre, Ruc, Fecha_Documento, Tipo_Documento, Serie, Numero_Documento, Columna1, Columna2, "
        "Columna3, Columna4, Columna5, Columna6, Columna7, Columna8, Columna9, Moneda, Nro_Retencion, Tasa, "
        "Sujeto_Detraccion, Destino, NDestino, Sujeto_Retencion, Codigo_Referencia, Serie_Referencia, "
        "Numero_Referencia, Fecha_Referencia, BaseReferencia, IGV) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
        "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29)");
    const std::string rango = compras ? "Tr.Tipo >= '600' AND Tr.Tipo <= '699'" : "Tr.Tipo >= '700' AND Tr.Tipo <= '799'";
    std::vector<std::string> selecciones;
    for (const std::string& tr : periodos) {
        // Puts the alias before each column, because the join with the voucher table could make a
        // bare name ambiguous: "Cuenta, Auxiliar" becomes "Tr.Cuenta, Tr.Auxiliar".
        std::string cols = kColumnasLineas, conAlias;
        std::size_t a = 0;
        while (a < cols.size()) {
            const auto k = cols.find(',', a);
            const std::string c = db::text::trim(cols.substr(a, k == std::string::npos ? std::string::npos : k - a));
            conAlias += (conAlias.empty() ? "Tr." : ", Tr.") + c;
            if (k == std::string::npos) break;
            a = k + 1;
        }
        // One statement per journal table of the month. The join keeps only lines whose voucher
        // type is marked PDB, and the document type is bound on each execution.
        selecciones.push_back("INSERT INTO " + lineas + " (" + kColumnasLineas + ") SELECT " + conAlias + " FROM " + tr +
                              " Tr INNER JOIN " + vo + " Vou ON Tr.Tipo = Vou.Codigo WHERE " + rango +
                              " AND Vou.PDB = 1 AND Tr.Tipo_Documento = ?1");
    }

    for (const std::string& tipoDoc : tipos) {
        // The work table holds one document type at a time, gathered from all the month's
        // journals.
        empresa.execute("DELETE FROM " + lineas);
        for (const std::string& seleccion : selecciones) empresa.execute(seleccion, {Value(tipoDoc)});
        // The grouping below needs a document's lines next to each other, which this order
        // provides. Orden comes last so that, within a document, later lines are the ones that
        // replace earlier values.
        auto q = empresa.prepare("SELECT Cuenta, Debe, Haber, Columna, Tipo_Documento, Serie_Documento, "
                                 "Numero_Documento, TipoNumero, Moneda, Detalle, Fecha_Documento, Auxiliar, "
                                 "Serie_Referencia, Numero_Referencia, Codigo_Referencia, Fecha_Referencia, "
                                 "Sujeto_Detraccion, Sujeto_Retencion, Tasa, NDetraccion, Destino, NDestino, Base, IGV, "
                                 "Mes FROM " + lineas + " ORDER BY Mes, TipoNumero, Serie_Documento, Numero_Documento, Orden");
        // Reading runs one line ahead: hay tells whether the query stands on a line not yet taken.
        // The inner loop takes at least one line and stops on the first line of the next document.
        bool hay = q.step();
        while (hay) {
            Documento d;
            d.tipoDocumento = texto(q.column(4));
            d.serie = texto(q.column(5));
            d.numero = texto(q.column(6));
            d.tipoNumero = texto(q.column(7));
            d.moneda = texto(q.column(8));
            d.detalle = texto(q.column(9));
            // A voucher of the opening period and one of January may share type and number.
            const std::string mes = texto(q.column(24));
            d.serieClave = db::text::trim(d.serie);
            d.numeroClave = db::text::trim(d.numero);
            do {
                if (!q.isNull(10)) d.fechaDocumento = q.column(10);
                if (const std::string a = texto(q.column(11)); !Blanco(a)) d.auxiliar = a;
                if (const std::string v = texto(q.column(12)); !Blanco(v)) d.serieRef = v;
                if (const std::string v = texto(q.column(13)); !Blanco(v)) d.numeroRef = v;
                if (const std::string v = texto(q.column(14)); !Blanco(v)) d.tipoRef = v;
                if (const auto f = reg::fecha(q.column(15))) d.fechaRef = f;
                if (const long long v = q.column(16).isNull() ? 0 : q.column(16).toInt(); v != 0) d.detraccion = v;
                if (const long long v = q.column(17).isNull() ? 0 : q.column(17).toInt(); v != 0) d.retencion = v;
                // From here texts are tested for empty, not for blank, so a value of blanks does
                // replace an earlier one.
                if (const std::string v = texto(q.column(18)); !v.empty()) d.tasa = v;
                if (const std::string v = texto(q.column(19)); !v.empty()) d.nDetraccion = v;
                if (const std::string v = texto(q.column(20)); !v.empty()) d.destino = v;
                if (const std::string v = texto(q.column(21)); !v.empty()) d.nDestino = v;
                // A zero does not wipe out an amount found on an earlier line.
                if (const Currency v = importe(q.column(22)); !v.isZero()) d.base = v;
                if (const Currency v = importe(q.column(23)); !v.isZero()) d.igv = v;
                const Currency debe = importe(q.column(1));
                // Debits count as negative and credits as positive: a debit of 118.00 gives
                // -118.00. Without a debit above zero the credit is taken.
                const Currency monto = debe > Currency() ? -debe : importe(q.column(2));
                if (reg::Clasificar(regla, config, texto(q.column(0)), monto, texto(q.column(3)), d.sumas))
                    d.clasificado = true;
                hay = q.step();
            } while (hay && texto(q.column(24)) == mes && texto(q.column(7)) == d.tipoNumero &&
                     recortado(q.column(5)) == d.serieClave &&
                     recortado(q.column(6)) == d.numeroClave);

            // Must come before the signs are removed below, since the closing rule receives the
            // signed sums.
            reg::CerrarDocumento(fin, config, d.sumas);
            if (!d.clasificado) continue;
            // The summary holds amounts without sign: a total of -118.00 is written as 118.00.
            for (auto& c : d.sumas.sumas) c = c.abs();

            Value nombre(std::string{}), ruc(std::string{});
            const std::string aux = db::text::trim(d.auxiliar);
            // For this code or document type the party is not looked up: the name is the first
            // line's detail, and in purchases the auxiliary code itself serves as RUC.
            if (aux == "99998" || d.tipoDocumento == "99") {
                nombre = Value(d.detalle);
                if (compras) ruc = Value(d.auxiliar);
            } else if (compras && aux == "99999") {
                // The name stays empty for this code; only the fixed number is written.
                ruc = Value(std::string("000000"));
            } else if (const Auxiliar* a = auxiliares.Buscar(d.auxiliar)) {
                nombre = Value(a->nombre);
                ruc = Value(a->ruc);
            } else {
                // Name and RUC stay empty, and the message carries the voucher so that the user
                // can find the line.
                r.sinAuxiliar.push_back("Auxiliar no encontrado: \"" + d.auxiliar + "\" en el documento " +
                                        d.tipoDocumento + " " + d.serieClave + "-" + d.numeroClave + " del voucher " +
                                        d.tipoNumero);
            }
            // Sales rows keep their reference data whatever the type; purchase rows only for
            // notes. A purchase of type "01" is written with empty references and a zero base and
            // tax.
            const bool referencia = !compras || esNota(d.tipoDocumento);
            std::string nDestino = d.nDestino;
            if (compras) {
                const long long dest = ValorNumerico(d.destino);
                // In purchases a destination from 1 to 4 overrides the line's own NDestino with
                // "1"; for 5 the line's value stays.
                if (dest >= 1 && dest <= 4) nDestino = "1";
            }
            const auto& c = d.sumas.sumas;
            // The values follow the column list of the INSERT one by one, so a change to either
            // needs the same change in the other. A missing document date is stored as the empty
            // date, while a reference date without a reference number is stored as null.
            insertar.bindAll({Value(d.auxiliar), nombre, ruc,
                              d.fechaDocumento.isNull() ? Value(db::Date::empty()) : d.fechaDocumento,
                              Value(d.tipoDocumento), Value(compras && d.tipoDocumento == "10" ? std::string("1683") : d.serie),
                              Value(d.numero), Value(c[0]), Value(c[1]), Value(c[2]), Value(c[3]), Value(c[4]),
                              Value(c[5]), Value(c[6]), Value(c[7]), Value(c[8]), Value(d.moneda), Value(d.nDetraccion),
                              Value(d.tasa), Value(static_cast<long long>(d.detraccion)), Value(d.destino),
                              Value(nDestino), Value(static_cast<long long>(d.retencion)),
                              Value(referencia ? d.tipoRef : std::string()), Value(referencia ? d.serieRef : std::string()),
                              Value(referencia ? d.numeroRef : std::string()),
                              referencia && d.fechaRef && !d.numeroRef.empty() ? Value(*d.fechaRef) : Value::null(),
                              Value(referencia ? d.base : Currency()), Value(referencia ? d.igv : Currency())});
            insertar.run();
            // Readies the statement for the next document's values.
            insertar.reset();
        }
    }
    // Documents without an amount in any column written are left out.
    std::string sinImporte;
    // Builds "Columna1 = 0 AND Columna2 = 0" and so on up to Columna9.
    for (int k = 1; k <= 9; ++k) sinImporte += (k == 1 ? "" : " AND ") + std::string("Columna") + std::to_string(k) + " = 0";
    empresa.execute("DELETE FROM " + resumen + " WHERE " + sinImporte);
    // Counted after the deletion, so the result gives the documents that remain.
    r.documentos = empresa.scalar("SELECT COUNT(*) FROM " + resumen).value_or(Value(0LL)).toInt();
    tx.commit();
    return r;
}

namespace {

using common::ple::CampoPLE;
using common::ple::FormatoPLE;

// The small builders below take the field's position in the row first; the last value says whether
// the field is obligatory, which a RUC always is.
constexpr CampoPLE tipoDocumento(std::int16_t n, bool obligatorio) {
    return {n, FormatoPLE::Alfanumerico, 2, 0, 0, 0, 0, false, obligatorio};
}
constexpr CampoPLE ruc(std::int16_t n) { return {n, FormatoPLE::Texto, 0, 0, 0, 0, 0, false, true}; }
constexpr CampoPLE monto(std::int16_t n, bool obligatorio) {
    return {n, FormatoPLE::Numerico, 0, 0, 0, 12, 2, false, obligatorio};
}

// The purchases file: type, RUC, the four amounts, the referenced type, base and tax.
constexpr CampoPLE kCamposCompras[] = {tipoDocumento(2, true), ruc(8),         monto(17, true),  monto(18, true),
                                       monto(19, true),        monto(20, true), tipoDocumento(25, false),
                                       monto(29, false),       monto(30, false)};
// The sales file writes the amounts of zero as empty fields; its RUC goes by the identity mark.
constexpr CampoPLE kCamposVentas[] = {tipoDocumento(2, true), monto(17, true),  monto(18, false),
                                      monto(19, false),       monto(20, false), tipoDocumento(25, false),
                                      monto(29, false),       monto(30, false)};
// The payment-method file: the invoice's type, the supplier's RUC, the amount paid.
constexpr CampoPLE kCamposPagos[] = {tipoDocumento(2, true), ruc(7), monto(12, true)};

// A row shorter than expected reads as blank fields instead of going out of range. The static text
// is needed because a reference is returned.
const std::string& campo(const std::vector<std::string>& fila, std::size_t n) {
    static const std::string vacio;
    return n < fila.size() ? fila[n] : vacio;
}

} // namespace

// Applies the shared field rules to the list of the given letter, then the checks on the party's
// number that the list cannot express. An empty result means the row may be written; an unknown
// letter throws.
std::vector<common::ple::FallaCampo> RevisarDeclaracion(char letra, const std::vector<std::string>& fila) {
    common::ple::LibroPLE libro{"", {}, 0, 0};
    common::ple::ReglasLibro reglas;
    switch (letra) {
    case 'C':
        libro.campos = kCamposCompras;
        reglas.tablaDocumentos = {2, 25};
        break;
    case 'V':
        libro.campos = kCamposVentas;
        reglas.tablaDocumentos = {2, 25};
        break;
    case 'F':
        libro.campos = kCamposPagos;
        reglas.tablaDocumentos = {2};
        break;
    default: throw std::invalid_argument(std::string("No hay un archivo de declaración \"") + letra + "\".");
    }
    auto fallas = common::ple::RevisarRegistro(libro, reglas, fila);
    // A sales party with an identity mark has a number; "-" marks a party without one.
    const bool faltaCliente = letra == 'V' && campo(fila, 7) != "-" && Blanco(campo(fila, 8));
    if (faltaCliente) fallas.push_back({8, campo(fila, 8), "falta el RUC o documento de identidad del cliente"});
    // A purchase's supplier: a RUC (type 6, or a number of eleven digits) carries its check
    // digit, as every book asks.
    const std::string& numero = campo(fila, 8);
    // Eleven digits are checked as a RUC even when the type is not 6, and type 6 is checked
    // whatever the length, so "12345678" with type 6 fails.
    const bool onceDigitos = numero.size() == 11 && numero.find_first_not_of("0123456789") == std::string::npos;
    const bool rucErrado = letra == 'C' && !Blanco(numero) && (campo(fila, 7) == "6" || onceDigitos) &&
                           !common::IsValidRUC(numero);
    if (rucErrado) fallas.push_back({8, numero, "un RUC (tipo 6) tiene 11 dígitos con su dígito verificador"});
    if (faltaCliente || rucErrado)
        std::stable_sort(fallas.begin(), fallas.end(),
                         [](const common::ple::FallaCampo& a, const common::ple::FallaCampo& b) { return a.campo < b.campo; });
    return fallas;
}

// Names the document in messages. Payment rows hold series, number and date in fields 3, 4 and 11;
// the other files hold them in 4, 5 and 3.
std::string DocumentoDeclaracion(char letra, const std::vector<std::string>& fila) {
    if (letra == 'F')
        return "Pago del documento " + campo(fila, 2) + " " + campo(fila, 3) + "-" + campo(fila, 4) + " del " +
               campo(fila, 11);
    return "Documento " + campo(fila, 2) + " " + campo(fila, 4) + "-" + campo(fila, 5) + " del " + campo(fila, 3);
}

// A row with a failure does not reach the writer, but the run goes on, so the user gets the
// failures of all rows at once. Each failure carries the document's text and, when given, its
// origin.
void RegistrosDeclaracion::Registro(const std::vector<std::string>& fila, const std::string& origen) {
    auto fallas = RevisarDeclaracion(letra_, fila);
    if (fallas.empty()) {
        escritor_.Registro(fila);
        return;
    }
    std::string documento = DocumentoDeclaracion(letra_, fila);
    if (!origen.empty()) documento += " (" + origen + ")";
    for (auto& f : fallas) fallas_.push_back({documento, std::move(f)});
}

namespace {

std::string entrada(const common::ple::FallaRegistro& f) {
    return f.documento + ": campo " + std::to_string(f.falla.campo) + " \"" + f.falla.valor + "\": " + f.falla.motivo;
}

// The count is of failing values, not of documents: one row with three bad fields counts three.
// Ten are listed, and "..." shows that there are more.
std::string mensajeNoValido(const fs::path& archivo, const std::vector<common::ple::FallaRegistro>& fallas) {
    std::string m = "El archivo " + archivo.filename().string() + " no se generó: " + std::to_string(fallas.size()) +
                    (fallas.size() == 1 ? " valor no cumple" : " valores no cumplen") +
                    " las reglas del archivo de declaración.";
    constexpr std::size_t kPrimeros = 10;
    for (std::size_t i = 0; i < fallas.size() && i < kPrimeros; ++i) m += "\n" + entrada(fallas[i]);
    if (fallas.size() > kPrimeros) m += "\n...";
    return m;
}

} // namespace

// The base class is initialised before the member, so the message is built from the list before it
// is moved away.
ArchivoNoValido::ArchivoNoValido(const fs::path& archivo, std::vector<common::ple::FallaRegistro> fallas)
    : std::runtime_error(mensajeNoValido(archivo, fallas)), fallas_(std::move(fallas)) {}

// The complete list, one text per failure, where the exception's own message stops at ten.
std::vector<std::string> ArchivoNoValido::Entradas() const {
    std::vector<std::string> r;
    r.reserve(fallas_.size());
    for (const auto& f : fallas_) r.push_back(entrada(f));
    return r;
}

void VerificarCarpeta(const fs::path& carpeta) {
    // With the error code, a folder that cannot be examined gives the same message as one that
    // does not exist.
    std::error_code ec;
    if (carpeta.empty() || !fs::is_directory(carpeta, ec))
        throw std::runtime_error("La carpeta \"" + carpeta.string() + "\" no existe.");
}

// Runs one file from start to end. The caller's preparar fills the work tables and its escribir
// turns them into rows; both may add notices, which are returned with the result.
ResultadoArchivo ArchivoDeclaracion(const SesionPDB& s, const fs::path& carpeta, char letra, int campos,
                                    const std::vector<std::string>& modelos, const PasoPreparar& preparar,
                                    const PasoEscribir& escribir) {
    // Comes first, so a wrong folder is reported before a work table is created.
    VerificarCarpeta(carpeta);
    ResultadoArchivo r;
    r.archivo = ArchivoTXT(carpeta, letra, s);
    {
        // The block ends the life of the work tables as soon as the file is written; leaving it by
        // an exception drops them too.
        TablasTrabajo tablas(s, modelos);
        preparar(tablas, r.avisos);
        RegistrosDeclaracion registros(letra, campos);
        escribir(tablas, registros, r.avisos);
        // Thrown before the writer touches the disk, so invalid rows leave no new file and the
        // earlier ones stay in place.
        if (!registros.Fallas().empty()) throw ArchivoNoValido(r.archivo, registros.Fallas());
        const auto e = registros.Escritor().Escribir(r.archivo);
        r.lineas = e.lineas;
        r.sinEquivalente = e.sinEquivalente;
    }
    // Only now, with the new file written, are the others deleted. One that cannot be deleted
    // becomes a notice and does not make the run fail.
    for (const auto& f : BorrarAnteriores(r.archivo, letra, s))
        r.avisos.push_back("No se pudo borrar el archivo anterior " + f);
    return r;
}

} // namespace vorlan::plugins::pdb
