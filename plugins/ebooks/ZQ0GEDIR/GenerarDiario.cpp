#include "GenerarDiario.h"

#include "db/copias.h"

#include <QApplication>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/CentrosCosto.h"
#include "common/Controles.h"
#include "db/adjunta.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/text.h"
#include "files/escritura.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"
#include "ple/TextoPLE.h"
#include "registers/Clasificador.h"

namespace vorlan::plugins {

namespace {

using common::ple::CampoPLE;
using common::ple::FormatoPLE;
using common::ple::LibroPLE;
using db::quoteName;

// The fields of the journal layout that the writer fills beyond plain copies.
constexpr int kCampos = 21;
constexpr int kCampoCuenta = 4;
constexpr int kCampoTipoIdentidad = 8;
constexpr int kCampoIdentidad = 9;
constexpr int kCampoTipoDocumento = 10;
constexpr int kCamposCentroCosto = 4;   // 22 to 25, the layout's free fields

// The purchase registers a purchase line's field 20 names, and the register configurations
// (OrdReporte codes) whose document types each one holds.
constexpr const char* kLibroCompras = "080100";
constexpr const char* kLibroNoDomiciliados = "080200";
constexpr const char* kConfiguracionCompras = "11";
constexpr const char* kConfiguracionNoDomiciliados = "12";

// The work table's columns that the book writer and the journal window read.
constexpr const char* kColumnasLibros[] = {
    "Chain",          "Tipo",            "Numero",          "ORDEN",           "Fecha_Operacion",  "DebeMN",
    "HaberMN",        "TipoNumero",      "Cuenta",          "Centro_de_Costo", "Moneda",           "Destino",
    "Numero_Referencia", "Tipo_Documento", "Serie_Documento", "Numero_Documento", "Fecha_Documento", "Vencimiento",
    "Detalle",        "NDetraccion",     "Contrato",        "Nro_Al",          "Mes"};

// The four cost-centre fields, checked as the free fields of the layout are: text of up to 200.
constexpr CampoPLE kCamposLibres[kCamposCentroCosto] = {
    {22, FormatoPLE::Texto, 0, 0, 200, 0, 0, false, false},
    {23, FormatoPLE::Texto, 0, 0, 200, 0, 0, false, false},
    {24, FormatoPLE::Texto, 0, 0, 200, 0, 0, false, false},
    {25, FormatoPLE::Texto, 0, 0, 200, 0, 0, false, false},
};

const LibroPLE& LibroDiario(const std::string& codigo) {
    if (codigo != GenerarDiario::kLibroDiario51 && codigo != GenerarDiario::kLibroDiario52 &&
        codigo != GenerarDiario::kLibroMayor61)
        throw std::invalid_argument("El libro " + codigo + " no tiene el formato del libro diario.");
    const LibroPLE* libro = common::ple::BuscarLibroPLE(codigo);
    if (!libro || libro->CantidadCampos() != kCampos)
        throw std::invalid_argument("Libro electrónico sin estructura: " + codigo);
    return *libro;
}


void Exigir(const db::Database* base, std::string_view cual) {
    if (!base || !base->isOpen()) throw std::logic_error("Base de datos de " + std::string(cual) + " no asignada.");
}

// n with at least `digitos` digits, zeros in front (a negative n with its minus before them),
// added to t.
void AgregarCeros(std::string& t, std::int64_t n, int digitos) {
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, n).ptr;
    std::string_view v(cifras, static_cast<std::size_t>(fin - cifras));
    if (n < 0) {
        t += '-';
        v.remove_prefix(1);
    }
    if (static_cast<int>(v.size()) < digitos) t.append(static_cast<std::size_t>(digitos) - v.size(), '0');
    t += v;
}

std::string Ceros(std::int64_t n, int digitos) {
    std::string t;
    AgregarCeros(t, n, digitos);
    return t;
}

// The period informed in field 1 and the holders: year and calendar month of the session's book.
std::string PeriodoLibro(const std::string& ano, const std::string& mes) {
    return ano + Ceros(common::ple::MesDelLibro(mes), 2);
}

// An amount of ten-thousandths rounded to whole cents, a half going to the even cent.
std::string Centimos(const std::string& x) {
    const std::string v = "COALESCE(" + x + ", 0)";
    const std::string resto = "(" + v + " % 100)";
    return "(CASE WHEN " + resto + " = 0 THEN " + v + " ELSE " + v + " - " + resto + " + CASE WHEN ABS(" + resto +
           ") > 50 OR (ABS(" + resto + ") = 50 AND ABS((" + v + " / 100) % 2) = 1) THEN (CASE WHEN " + v +
           " < 0 THEN -100 ELSE 100 END) ELSE 0 END END)";
}

// The document type, series and number as the book takes them. A type whose leading number is
// not a code the tax authority's table can hold (0 to 37, 40 to 56, 87 to 89, 91, 96 to 98), and
// an empty one, is "00" (others); a type 55 without a series is "00" with the series "-"; the
// series of type 22 is "0820" and of type 10 "1683"; the number loses its "-", and a type "00"
// without a number has the number "0".
struct Documento {
    std::string tipo, serie, numero;
};
// The first step, of the type alone (`tipo` the stored type): its accepted code or "00".
std::string TipoLibro(const std::string& tipo) {
    const std::string t0 = "COALESCE(" + tipo + ", '')";
    const std::string v = "CAST(TRIM(" + t0 + ") AS INTEGER)";
    const std::string aceptado = "(" + v + " BETWEEN 0 AND 37 OR " + v + " BETWEEN 40 AND 56 OR " + v +
                                 " BETWEEN 87 AND 89 OR " + v + " = 91 OR " + v + " BETWEEN 96 AND 98)";
    return "(CASE WHEN TRIM(" + t0 + ") = '' OR NOT " + aceptado + " THEN '00' ELSE " + t0 + " END)";
}
// The whole rule over a line's columns, `t1` the type's first step.
Documento DocumentoLibro(const std::string& t1) {
    const std::string sinSerie = "(TRIM(COALESCE(Serie_Documento, '')) = '')";
    const std::string t2 = "(CASE WHEN " + t1 + " = '55' AND " + sinSerie + " THEN '00' ELSE " + t1 + " END)";
    const std::string numero = "REPLACE(COALESCE(Numero_Documento, ''), '-', '')";
    return {t2,
            "(CASE WHEN " + t1 + " = '22' THEN '0820' WHEN " + t1 + " = '10' THEN '1683' WHEN " + t1 + " = '55' AND " +
                sinSerie + " THEN '-' ELSE Serie_Documento END)",
            "(CASE WHEN " + t2 + " = '00' AND TRIM(" + numero + ") = '' THEN '0' ELSE " + numero + " END)"};
}

// Two definitions of a field that check its value alike.
bool MismaRegla(const CampoPLE& a, const CampoPLE& b) {
    const std::string_view ra = a.reglas ? a.reglas : "", rb = b.reglas ? b.reglas : "";
    return a.numero == b.numero && a.formato == b.formato && a.fijo == b.fijo && a.minimo == b.minimo &&
           a.maximo == b.maximo && a.enteros == b.enteros && a.decimales == b.decimales &&
           a.decimalesExactos == b.decimalesExactos && a.obligatorio == b.obligatorio && ra == rb;
}

// The runs of fields whose rule differs between two layouts of as many fields, each run as a layout
// of its own (none when they check alike); nothing when one differs in the period or in a date,
// whose checks read the layout beyond their own rule.
std::optional<std::vector<std::span<const CampoPLE>>> TramosDistintos(std::span<const CampoPLE> libro,
                                                                      std::span<const CampoPLE> otro) {
    if (libro.size() != otro.size()) return std::nullopt;
    std::vector<std::span<const CampoPLE>> tramos;
    std::size_t desde = 0;
    for (std::size_t i = 0; i <= libro.size(); ++i) {
        if (i < libro.size() && !MismaRegla(libro[i], otro[i])) {
            const CampoPLE& a = libro[i];
            const CampoPLE& b = otro[i];
            if (a.numero != b.numero || a.numero == 1 || a.formato == FormatoPLE::Fecha || b.formato == FormatoPLE::Fecha)
                return std::nullopt;
            continue;
        }
        if (i > desde) tramos.push_back(libro.subspan(desde, i - desde));
        desde = i + 1;
    }
    return tramos;
}

// Whether a field lies in one of the runs.
bool EnTramos(const std::vector<std::span<const CampoPLE>>& tramos, int campo) {
    return std::any_of(tramos.begin(), tramos.end(), [&](std::span<const CampoPLE> t) {
        return campo >= t.front().numero && campo <= t.back().numero;
    });
}

// The state of the work database, by which a book knows the work table as the last book read it:
// the connection, and its counts of commits by other connections, of schema changes and of rows
// it changed itself (every change of the table moves one of them).
struct EstadoTrabajo {
    const db::Database* base = nullptr;
    const void* conexion = nullptr;
    std::int64_t datos = -1, esquema = -1, cambios = -1;
    bool operator==(const EstadoTrabajo&) const = default;
};

EstadoTrabajo Estado(db::Database& w) {
    return {&w, w.handle(), w.scalar("PRAGMA data_version")->toInt(), w.scalar("PRAGMA schema_version")->toInt(),
            w.scalar("SELECT total_changes()")->toInt()};
}

// A record's fields 1 to `campos` as one number (FNV-1a over each field and its end): two records
// of the same number hold the same texts.
std::uint64_t HuellaRegistro(const std::vector<std::string>& fila, int campos) {
    std::uint64_t h = 14695981039346656037ull;
    for (int i = 1; i <= campos; ++i) {
        for (const char ch : fila[static_cast<std::size_t>(i)]) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        h = (h ^ 0x1Fu) * 1099511628211ull;
    }
    return h;
}

} // namespace

struct GenerarDiario::RevisionLibro {
    std::string tabla;
    int libres = 0;
    db::Date finPeriodo;
    std::span<const CampoPLE> campos;   // the layout's fields, of the shipped table
    std::vector<std::uint64_t> huellas;   // each record's HuellaRegistro, in the book's order
    std::unordered_map<std::size_t, std::vector<common::ple::FallaCampo>> fallas;   // the records that fail

    // A book of the same session values and work table, unchanged since this book read it, of a
    // layout whose fields of other rules the writer fills with the same texts (a journal layout
    // of `otros`), has this book's records: it takes their failures in the fields of equal rule,
    // those of its own fields as checked here, and the book's bytes (the file written, while it
    // holds them; none when this book was refused).
    struct Otro {
        std::string_view codigo;
        std::vector<std::span<const CampoPLE>> tramos;   // its fields of another rule
        bool igual = true;   // every record written with the same texts
        std::unordered_map<std::size_t, std::vector<common::ple::FallaCampo>> fallas;   // in its tramos
    };
    std::vector<Otro> otros;
    std::string mes, ano;
    EstadoTrabajo estado;
    std::unordered_map<std::size_t, std::string> documentos;   // the record's name in a refusal
    bool conArchivo = false;
    std::filesystem::path archivo;
    std::uint64_t huellaArchivo = 0, bytesArchivo = 0;
    Resultado escrito;
};

void GenerarDiario::tiLongCta(const std::string& longitud) {
    const std::string t = db::text::trim(longitud);
    const bool digitos = !t.empty() && t.size() <= 4 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitos) throw std::invalid_argument("Longitud de cuenta no válida: '" + longitud + "'.");
    tiLongCta_ = std::stoi(t);
}

std::int64_t GenerarDiario::PrepararAnalisisResumen(const std::string& cfFile) { return Preparar(cfFile, false); }

std::int64_t GenerarDiario::PrepararLibros(const std::string& cfFile) { return Preparar(cfFile, true); }

// The book's periods (the opening or closing period beside its month, when it has its table):
// each one's journal rows in a temporary table ("DiarioTr" + period, the rows in their order),
// its definition as the company holds it, and the identity of each auxiliary code the rows
// carry and the book type of each document type (DiarioAuxiliares, DiarioTipos). All read in
// one read transaction of the company file; the tables go with the object.
struct GenerarDiario::MesesDelLibro {
    static constexpr const char* kAuxiliares = "DiarioAuxiliares";
    static constexpr const char* kTipos = "DiarioTipos";
    static constexpr const char* kLineas = "DiarioLineas";   // made by the build
    static constexpr const char* kOrden = "DiarioOrden";

    // soloLibros: only the columns the books' table and the build read are copied.
    MesesDelLibro(db::Database& e, const std::string& ano, const std::string& mes, bool soloLibros)
        : e_(e), copias_(e) {
        for (const char* t : {kAuxiliares, kTipos, kLineas, kOrden}) copias_.Anotar(t);
        copiar(ano, mes, soloLibros);
    }
    MesesDelLibro(const MesesDelLibro&) = delete;
    MesesDelLibro& operator=(const MesesDelLibro&) = delete;

    // Drops the copies and the build's tables; throws db::DbError when one cannot be dropped.
    void Quitar() { copias_.Quitar(); }

    // The copy of a period's journal, as a table name with its schema.
    static std::string Copia(const std::string& periodo) { return "temp." + quoteName("DiarioTr" + periodo); }

    std::vector<std::string> periodos;
    std::vector<db::TableDef> definiciones;   // by period, as the company's tables have them

private:
    // The columns the build reads of a line beside those of the books' table.
    static constexpr const char* kLeidas[] = {"ORDENId", "Debe", "Haber", "DebeME", "HaberME", "MesPro", "Auxiliar"};

    void copiar(const std::string& ano, const std::string& mes, bool soloLibros) {
        const std::string trSesion = "Tr" + mes + ano;
        const auto lectura = e_.readTransaction();
        for (const std::string& p : common::ple::PeriodosDelLibro(mes)) {
            const std::string tr = "Tr" + p + ano;
            if (tr != trSesion && !e_.hasTable(tr)) continue;
            definiciones.push_back(e_.tableDef(tr));
            periodos.push_back(p);
            std::string columnas;
            for (const db::FieldDef& f : definiciones.back().fields) {
                const auto es = [&](const char* c) { return db::text::equalsNoCase(c, f.name); };
                if (soloLibros && std::none_of(std::begin(kColumnasLibros), std::end(kColumnasLibros), es) &&
                    std::none_of(std::begin(kLeidas), std::end(kLeidas), es))
                    continue;
                columnas += (columnas.empty() ? "" : ", ") + quoteName(f.name);
            }
            copias_.CopiarComo("DiarioTr" + p, columnas, tr);
        }
        // Each auxiliary code that the book's lines carry (as written: v) has its RUC and identity
        // type looked up once, from the first record of the code in the auxiliaries table (which
        // compares codes blind to case and trailing blanks); each document type (as written) has
        // its book type worked out once. The lines then join them by their exact text (a type not
        // found is worked out on the line). A document type also knows the purchase register that
        // holds its documents: the register of non-domiciled purchases (080200) when its
        // configuration lists the type and that of the purchases (080100) does not, else 080100;
        // the types compared as the registers select their lines.
        const std::string auxiliares = "temp." + quoteName(kAuxiliares);
        const std::string tipos = "temp." + quoteName(kTipos);
        e_.execute("DROP TABLE IF EXISTS " + auxiliares);
        e_.execute("DROP TABLE IF EXISTS " + tipos);
        e_.execute("CREATE TABLE " + auxiliares + " (Auxiliar TEXT COLLATE BINARY PRIMARY KEY, RUC TEXT, Tipo TEXT)");
        e_.execute("CREATE TABLE " + tipos + " (Tipo TEXT COLLATE BINARY PRIMARY KEY, Libro TEXT, Compras TEXT)");
        std::string codigos, tiposDocumento;
        for (const std::string& p : periodos) {
            codigos += (codigos.empty() ? "" : " UNION ") + ("SELECT DISTINCT Auxiliar COLLATE BINARY AS v FROM " +
                                                             Copia(p) + " WHERE TRIM(COALESCE(Auxiliar, '')) <> ''");
            tiposDocumento += (tiposDocumento.empty() ? "" : " UNION ") +
                              ("SELECT DISTINCT COALESCE(Tipo_Documento, '') COLLATE BINARY AS Tipo_Documento FROM " +
                               Copia(p));
        }
        const std::string au = "main." + quoteName("Au" + ano);
        e_.execute("INSERT INTO " + auxiliares + " SELECT v, COALESCE((SELECT TRIM(a.RUC) FROM " + au +
                   " a WHERE a.Auxiliar = v LIMIT 1), ''), COALESCE((SELECT SUBSTR(TRIM(a.Tipo_Documento), -1) FROM " +
                   au + " a WHERE a.Auxiliar = v LIMIT 1), '') FROM (" + codigos + ")");
        std::string compras = "'" + std::string(kLibroCompras) + "'";
        if (e_.hasTable("OrdReporte")) {
            const auto lista = [](const char* codigo) {
                return std::string("EXISTS (SELECT 1 FROM main.OrdReporte o WHERE o.Codigo = '") + codigo +
                       "' AND o.Documentos = Tipo_Documento COLLATE JET)";
            };
            compras = "CASE WHEN " + lista(kConfiguracionNoDomiciliados) + " AND NOT " + lista(kConfiguracionCompras) +
                      " THEN '" + kLibroNoDomiciliados + "' ELSE " + compras + " END";
        }
        e_.execute("INSERT INTO " + tipos + " SELECT Tipo_Documento, " + TipoLibro("Tipo_Documento") + ", " + compras +
                   " FROM (" + tiposDocumento + ")");
    }
    db::Database& e_;
    db::CopiasTemporales copias_;
};

std::int64_t GenerarDiario::Preparar(const std::string& cfFile, bool soloLibros) {
    Exigir(tdbEmpresa_, "la empresa");
    Exigir(tdbWorkArea_, "trabajo");
    (void)common::ple::FechasDelPeriodo(tcAnoPro_, tcMesPro_);   // a year and a period "01" to "14"
    if (tiLongCta_ < 1) throw std::logic_error("Longitud de cuenta no asignada.");
    if (!db::isValidName(cfFile)) throw std::invalid_argument("Nombre de tabla de trabajo no válido: '" + cfFile + "'.");
    db::Database& empresa = *tdbEmpresa_;
    for (const std::string& t : {"Au" + tcAnoPro_, "Tr" + tcMesPro_ + tcAnoPro_})
        if (!empresa.hasTable(t))
            throw db::DbError(db::jet::TableNotFound, "No se encuentra la tabla '" + t + "' en la base de datos de la empresa.");

    // The hourglass and the bar go again on every way out; the work database is attached to the
    // company's connection by its path, and the build is one transaction over both, rolled back
    // on error.
    std::optional<common::RelojDeArena> reloj;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) reloj.emplace();
    common::AvanceGenerador avance(Formato_);
    constexpr const char* kAlias = "trabajo_diario";
    // The company file is read once, as long as the copy takes; the build then writes only the
    // temporary tables and the work database, so it holds no lock of the company file that
    // another workstation's save would wait for. The copies come first: refused, they leave
    // nothing attached either.
    MesesDelLibro meses(empresa, tcAnoPro_, tcMesPro_, soloLibros);
    db::Adjunta adjunta(empresa, tdbWorkArea_->path(), kAlias, "");
    const std::int64_t n = PrepararTablaDiario51(cfFile, kAlias, soloLibros, avance, meses);
    meses.Quitar();
    return n;
}

std::int64_t GenerarDiario::PrepararTablaDiario51(const std::string& cfFile, const std::string& alias, bool soloLibros,
                                                 common::AvanceGenerador& avance, const MesesDelLibro& meses) {
    db::Database& e = *tdbEmpresa_;
    constexpr int kPasos = 4;
    constexpr const char* kLineas = "DiarioLineas";
    constexpr const char* kOrden = "DiarioOrden";
    const std::string tabla = quoteName(alias) + "." + quoteName(cfFile);
    const std::string lineas = "temp." + quoteName(kLineas);
    const std::string orden = "temp." + quoteName(kOrden);
    const std::string trSesion = "Tr" + tcMesPro_ + tcAnoPro_;

    // The work table has the columns of the period's journal, without counter or index (the
    // cost-centre lines repeat their source's values). The books' table has Chain, the line's
    // place in the book, as its row key: the writer reads its rows in that order without an index.
    const auto sesion = std::find(meses.periodos.begin(), meses.periodos.end(), tcMesPro_);
    if (sesion == meses.periodos.end())
        throw db::DbError(db::jet::TableNotFound, "No se encuentra la tabla '" + trSesion + "' en la base de datos de la empresa.");
    db::TableDef def = meses.definiciones[static_cast<std::size_t>(sesion - meses.periodos.begin())];
    def.indexes.clear();
    bool chainClave = false;
    for (db::FieldDef& f : def.fields)
        if (soloLibros && !chainClave && db::text::equalsNoCase(f.name, "Chain")) {
            f.counter = true;
            f.type = db::FieldType::Long;
            chainClave = true;
        } else if (f.counter) {
            f.counter = false;
            f.type = db::FieldType::Long;
        }

    // The lines are first gathered by their keys, sides and amounts alone, each with the row it
    // comes from (Origen): the book's periods (the opening or closing period beside its month),
    // each line marked with its period, OrdenId as posting stores it (a purchase line keeps its
    // own); then the cost-centre lines and their counter lines, as the printed journal adds them.
    const std::vector<std::string> claves = {"Mes",     "TipoNumero", "ORDENId", "ORDEN",   "Cuenta", "Centro_de_Costo",
                                             "Debe",    "Haber",      "DebeMN",  "HaberMN", "DebeME", "HaberME",
                                             "MesPro"};
    db::TableDef corto;
    corto.name = kLineas;
    corto.fields.push_back({"Origen", db::FieldType::Long});
    for (const std::string& c : claves) {
        const db::FieldDef* f = def.field(c);
        if (!f) throw db::DbError(db::jet::ItemNotFound, "La tabla " + trSesion + " no tiene el campo " + c + ".");
        corto.fields.push_back(*f);
    }
    {
        // The lines' table is made, and its definition read, before the build's transaction: a
        // definition's read takes the company file's read lock, which a transaction keeps to its end.
        auto creacion = e.transactionOnFirstWrite();
        for (const char* t : {kLineas, kOrden})
            if (e.hasTable(t, "temp")) e.dropTable(t, "temp");
        e.createTable(corto, "temp");
        (void)e.tableDef(kLineas, "temp");
        creacion.commit();
    }
    // One transaction over the temporary tables and the work database, rolled back on error; it
    // reads only the copies, so the company file stays free.
    auto tx = e.transactionOnFirstWrite();
    const std::vector<std::string>& periodos = meses.periodos;
    for (const std::string& p : periodos) {
        std::string columnas = "Origen", valores = "rowid";
        for (const std::string& c : claves) {
            columnas += ", " + quoteName(c);
            valores += ", " + (c == "Mes"       ? std::string("?1")
                               : c == "ORDENId" ? std::string("CASE WHEN COALESCE(ORDENId, 0) = 0 OR SUBSTR(Tipo, 1, 1) "
                                                              "<> '6' THEN ORDEN ELSE ORDENId END")
                                                : quoteName(c));
        }
        e.execute("INSERT INTO " + lineas + " (" + columnas + ") SELECT " + valores + " FROM " +
                      MesesDelLibro::Copia(p) + " ORDER BY rowid",
                  {db::Value(p)});
    }
    avance.Paso(1, kPasos);
    // The journal's own lines are the rows up to this one; the cost-centre rows come after.
    const std::int64_t ultimaPropia = e.scalar("SELECT COALESCE(MAX(rowid), 0) FROM " + lineas)->toInt();
    common::AgregarLineasCentroCosto(e, kLineas, tiLongCta_, true, "temp");
    avance.Paso(2, kPasos);

    // Each purchase or sales document of a voucher is one register record, which the register
    // numbers by the Orden of the line that marks the document: the last supplier line (42, 43,
    // 46, 16) on the credit side of a purchase, the last receivable line (12, 13, 16, 33) on the
    // debit side of a sale (the other side for a credit note), else the document's first line;
    // a document is the voucher's lines of one document type, series and number, the series and
    // number compared trimmed, as the register compares them.
    // The register of non-domiciled purchases marks no line: it numbers its record by the first
    // of the document's lines (by Orden) that its configuration classifies, 1 when none is.
    // A row's document is read here with its key and whether it marks the document; each row of
    // a document then knows the document's Orden (none when no row has one) and its record's
    // number in the non-domiciled register, by period and rowid. The keys are compared byte by
    // byte, as the trimmed texts are grouped.
    std::optional<common::registros::ConfiguracionRegistro> noDomiciliados;
    if (e.scalar("SELECT EXISTS (SELECT 1 FROM temp." + quoteName(MesesDelLibro::kTipos) + " WHERE Compras = ?1)",
                 {db::Value(kLibroNoDomiciliados)})
            ->toInt() != 0) {
        try {
            noDomiciliados = common::registros::LeerConfiguracion(e, kConfiguracionNoDomiciliados, -1,
                                                                  common::registros::kFilasRegistrosElectronicos);
        } catch (const common::registros::ErrorConfiguracion&) {
            // A configuration that cannot be read builds no register: its documents are numbered
            // by their first line.
        }
    }
    const auto clasificada = [&noDomiciliados](std::string_view cuenta) {
        common::registros::SumasDocumento sumas;
        return !noDomiciliados || common::registros::ClasificarCuenta82(*noDomiciliados, cuenta, db::Currency(), sumas);
    };
    std::vector<std::unordered_map<std::int64_t, std::int64_t>> ordenDocumento(periodos.size());
    std::vector<std::unordered_map<std::int64_t, std::int64_t>> registroNoDomiciliado(periodos.size());
    for (std::size_t ip = 0; ip < periodos.size(); ++ip) {
        struct Registro {
            // MAX over the marking rows, MIN over all, MIN over those the non-domiciled register classifies
            std::optional<std::int64_t> marcado, primero, clasificado;
        };
        std::unordered_map<std::string, std::size_t> claveDocumento;
        std::vector<Registro> registros;
        std::vector<std::pair<std::int64_t, std::size_t>> filas;   // (rowid, document)
        auto q = e.prepare(
            "SELECT rowid, TRIM(COALESCE(TipoNumero, '')), COALESCE(Tipo_Documento, ''), "
            "TRIM(COALESCE(Serie_Documento, '')), TRIM(COALESCE(Numero_Documento, '')), ORDEN, CASE WHEN "
            "(SUBSTR(Tipo, 1, 1) = '6' AND SUBSTR(Cuenta, 1, 2) IN ('42', '43', '46', '16') AND "
            "((COALESCE(Tipo_Documento, '') <> '07' AND Haber > 0) OR (Tipo_Documento = '07' AND Debe > 0))) OR "
            "(SUBSTR(Tipo, 1, 1) = '7' AND SUBSTR(Cuenta, 1, 2) IN ('12', '13', '16', '33') AND "
            "((COALESCE(Tipo_Documento, '') <> '07' AND Debe > 0) OR (Tipo_Documento = '07' AND Haber > 0))) "
            "THEN 1 ELSE 0 END, COALESCE(Cuenta, '') FROM " +
            MesesDelLibro::Copia(periodos[ip]) + " WHERE SUBSTR(Tipo, 1, 1) IN ('6', '7')");
        std::string clave;
        while (q.step()) {
            clave.clear();
            for (int i = 1; i <= 4; ++i) {
                // each part preceded by its length, so that no two keys run together
                const std::string_view parte = q.columnView(i);
                const auto largo = static_cast<std::uint32_t>(parte.size());
                clave.append(reinterpret_cast<const char*>(&largo), sizeof largo);
                clave += parte;
            }
            const auto [it, nuevo] = claveDocumento.try_emplace(clave, registros.size());
            if (nuevo) registros.emplace_back();
            Registro& r = registros[it->second];
            if (!q.isNull(5)) {
                const std::int64_t o = q.columnInt(5);
                if (!r.primero || o < *r.primero) r.primero = o;
                if (q.columnInt(6) != 0 && (!r.marcado || o > *r.marcado)) r.marcado = o;
                if ((!r.clasificado || o < *r.clasificado) && clasificada(q.columnView(7))) r.clasificado = o;
            }
            filas.emplace_back(q.columnInt(0), it->second);
        }
        auto& porFila = ordenDocumento[ip];
        auto& noDomiciliado = registroNoDomiciliado[ip];
        porFila.reserve(filas.size());
        for (const auto& [fila, documento] : filas) {
            const Registro& r = registros[documento];
            if (r.marcado) porFila.emplace(fila, *r.marcado);
            else if (r.primero) porFila.emplace(fila, *r.primero);
            if (r.clasificado) noDomiciliado.emplace(fila, *r.clasificado);
        }
    }

    // The book's order: by period, voucher, OrdenId and account, texts compared as the
    // database's collation compares them (blind to case and to trailing blanks). The order
    // table's row key is the line's Chain, k its Orden within the voucher, d the Orden of its
    // document (none outside a document), r its record's number in the non-domiciled register.
    e.execute("CREATE TABLE " + orden + " (c INTEGER PRIMARY KEY, id INTEGER, k INTEGER, d INTEGER, r INTEGER)");
    {
        struct Clave {
            std::string mes, tipoNumero;
            std::int64_t ordenId;
            std::string cuenta;
            std::int64_t id;
        };
        const auto texto = [](std::string_view t) { return db::text::upper(db::text::rtrim(t)); };
        std::vector<Clave> c;
        auto q = e.prepare("SELECT rowid, Mes, TipoNumero, ORDENId, Cuenta, ORDEN, Origen FROM " + lineas);
        std::vector<std::int64_t> ordenes;   // the posted Orden of each row, by rowid
        constexpr std::int64_t kSinDocumento = std::numeric_limits<std::int64_t>::min();
        std::vector<std::int64_t> deDocumento;   // the Orden of each row's document, by rowid
        std::vector<std::int64_t> deRegistro;    // its record's number in the non-domiciled register
        while (q.step()) {
            c.push_back({texto(q.columnView(1)), texto(q.columnView(2)), q.columnInt(3), texto(q.columnView(4)),
                         q.columnInt(0)});
            const auto id = static_cast<std::size_t>(q.columnInt(0));
            if (ordenes.size() <= id) {
                ordenes.resize(id + 1, 0);
                deDocumento.resize(id + 1, kSinDocumento);
                deRegistro.resize(id + 1, kSinDocumento);
            }
            ordenes[id] = q.isNull(5) ? 0 : q.columnInt(5);
            const auto p = std::find(periodos.begin(), periodos.end(), q.columnView(1));
            if (p == periodos.end()) continue;
            const auto& porFila = ordenDocumento[static_cast<std::size_t>(p - periodos.begin())];
            if (const auto d = porFila.find(q.columnInt(6)); d != porFila.end()) deDocumento[id] = d->second;
            const auto& noDomiciliado = registroNoDomiciliado[static_cast<std::size_t>(p - periodos.begin())];
            if (const auto r = noDomiciliado.find(q.columnInt(6)); r != noDomiciliado.end()) deRegistro[id] = r->second;
        }
        ordenDocumento.clear();
        registroNoDomiciliado.clear();
        std::sort(c.begin(), c.end(), [](const Clave& a, const Clave& b) {
            return std::tie(a.mes, a.tipoNumero, a.ordenId, a.cuenta, a.id) <
                   std::tie(b.mes, b.tipoNumero, b.ordenId, b.cuenta, b.id);
        });
        // A posted line keeps its own Orden as its correlative, the one the registers name it by;
        // the cost-centre rows, read beside their source line, are numbered after the voucher's
        // highest Orden.
        auto insertar = e.prepare("INSERT INTO " + orden + " (c, id, k, d, r) VALUES (?1, ?2, ?3, ?4, ?5)");
        std::size_t inicio = 0;
        while (inicio < c.size()) {
            std::size_t fin = inicio + 1;
            while (fin < c.size() && c[fin].mes == c[inicio].mes && c[fin].tipoNumero == c[inicio].tipoNumero) ++fin;
            std::int64_t mayor = 0;
            for (std::size_t i = inicio; i < fin; ++i)
                if (c[i].id <= ultimaPropia) mayor = std::max(mayor, ordenes[static_cast<std::size_t>(c[i].id)]);
            std::int64_t siguiente = mayor;
            for (std::size_t i = inicio; i < fin; ++i) {
                const std::int64_t k =
                    c[i].id <= ultimaPropia ? ordenes[static_cast<std::size_t>(c[i].id)] : ++siguiente;
                const std::int64_t d = deDocumento[static_cast<std::size_t>(c[i].id)];
                const std::int64_t r = deRegistro[static_cast<std::size_t>(c[i].id)];
                insertar.bindAll({db::Value(static_cast<std::int64_t>(i + 1)), db::Value(c[i].id), db::Value(k),
                                  d == kSinDocumento ? db::Value() : db::Value(d),
                                  r == kSinDocumento ? db::Value() : db::Value(r)});
                insertar.run();
                insertar.reset();
            }
            inicio = fin;
        }
    }

    // Each line written whole into the work table (o the order, n the gathered line, t the
    // journal row it comes from), with the holders of the book's fields (the register reference
    // of a sale's lines and of a purchase's lines on 42, 43, 46 and 16, the record of the register
    // that holds the document, with that register's keys; the issuer's identity from
    // the line's auxiliary, asked only of a line that has one), its document and its amounts as
    // the book takes them.
    const std::string periodo = PeriodoLibro(tcAnoPro_, tcMesPro_);
    const std::string venta = "SUBSTR(t.Tipo, 1, 1) = '7'";
    const std::string compra = "(SUBSTR(t.Tipo, 1, 1) = '6' AND SUBSTR(n.Cuenta, 1, 2) IN ('42', '43', '46', '16'))";
    // A document of the register of non-domiciled purchases, which numbers its record apart.
    const std::string noDomiciliado = "(" + compra + " AND y.Compras = '" + kLibroNoDomiciliados + "')";
    // The identities and book types looked up as the months were copied (x, y).
    const std::string auxiliares = "temp." + quoteName(MesesDelLibro::kAuxiliares);
    const std::string tipos = "temp." + quoteName(MesesDelLibro::kTipos);
    const std::string ruc = "COALESCE(x.RUC, '')";
    const std::string tipoIdentidad = "x.Tipo";
    const Documento doc = DocumentoLibro("COALESCE(y.Libro, " + TipoLibro("t.Tipo_Documento") + ")");
    std::map<std::string, std::string, std::less<>> cambios = {
        {"ORDEN", "o.k"},
        {"Chain", "o.c"},
        {"NDetraccion", "CASE WHEN " + venta + " THEN '140100&' || ?2 || '00&' WHEN " + compra + " THEN COALESCE(y.Compras, '" +
                            kLibroCompras + "') || '&' || ?2 || '00&' ELSE '' END"},
        {"Contrato", "CASE WHEN " + noDomiciliado + " THEN ?3 || printf('%05d', COALESCE(o.r, 1)) WHEN " + venta + " OR " + compra +
                         " THEN ?3 || printf('%05d', COALESCE(o.d, t.ORDEN, 0)) ELSE '' END"},
        {"Numero_Referencia", ruc},
        {"Destino", "CASE WHEN " + ruc + " <> '' THEN " + tipoIdentidad + " ELSE '' END"},
        {"Detalle", "REPLACE(COALESCE(t.Detalle, ''), '/', '-')"},
        {"Tipo_Documento", doc.tipo},
        {"Serie_Documento", doc.serie},
        {"Numero_Documento", doc.numero},
        {"DebeMN", Centimos("n.DebeMN")},
        {"HaberMN", Centimos("n.HaberMN")},
    };
    for (const std::string& c : claves)
        if (c != "ORDEN" && c != "DebeMN" && c != "HaberMN") cambios.emplace(c, "n." + quoteName(c));
    def.name = cfFile;
    if (soloLibros)
        std::erase_if(def.fields, [](const db::FieldDef& f) {
            return std::none_of(std::begin(kColumnasLibros), std::end(kColumnasLibros),
                                [&](const char* c) { return db::text::equalsNoCase(c, f.name); });
        });
    if (e.hasTable(cfFile, alias)) e.dropTable(cfFile, alias);
    e.createTable(def, alias);
    std::string columnas;
    for (const db::FieldDef& f : def.fields) columnas += (columnas.empty() ? "" : ", ") + quoteName(f.name);
    for (const std::string& p : periodos) {
        const db::TableDef& origen =
            meses.definiciones[static_cast<std::size_t>(std::find(periodos.begin(), periodos.end(), p) - periodos.begin())];
        std::string valores;
        for (const db::FieldDef& f : def.fields) {
            std::string v = origen.field(f.name) ? "t." + quoteName(f.name) : f.defaultValue.value_or("NULL");
            for (const auto& [campo, expresion] : cambios)
                if (db::text::equalsNoCase(campo, f.name)) v = expresion;
            valores += (valores.empty() ? "" : ", ") + v;
        }
        e.execute("INSERT INTO " + tabla + " (" + columnas + ") SELECT " + valores + " FROM " + orden + " AS o JOIN " +
                      lineas + " AS n ON n.rowid = o.id JOIN " + MesesDelLibro::Copia(p) + " AS t ON t.rowid = n.Origen" +
                      " LEFT JOIN " + auxiliares + " AS x ON x.Auxiliar = t.Auxiliar COLLATE BINARY LEFT JOIN " + tipos +
                      " AS y ON y.Tipo = COALESCE(t.Tipo_Documento, '') COLLATE BINARY WHERE n.Mes = ?1 ORDER BY o.c",
                  {db::Value(p), db::Value(periodo), db::Value(common::ple::LetraCorrelativo(p))});
    }
    for (const char* t : {kLineas, kOrden}) e.dropTable(t, "temp");
    // The writer and the window read the lines by Chain.
    if (!chainClave) e.createIndex(cfFile, db::IndexDef{"Chain", {{"Chain"}}, false, false}, alias);
    avance.Paso(3, kPasos);

    // A difference of at most 1.00 between the debits and credits goes into the last line.
    auto sumas = e.prepare("SELECT COUNT(*), SUM(DebeMN), SUM(HaberMN) FROM " + tabla);
    sumas.step();
    const std::int64_t n = sumas.columnInt(0);
    const db::Currency debe = sumas.columnCurrency(1), haber = sumas.columnCurrency(2);
    const db::Currency diferencia = debe - haber;
    const db::Currency uno = db::Currency::fromUnits(1);
    if (n > 1 && !diferencia.isZero() && diferencia <= uno && -diferencia <= uno) {
        auto ultimaFila = e.prepare("SELECT rowid, DebeMN, HaberMN FROM " + tabla + " WHERE Chain = ?1");
        ultimaFila.bind(1, db::Value(n));
        ultimaFila.step();
        const std::int64_t id = ultimaFila.columnInt(0);
        db::Currency d = ultimaFila.columnCurrency(1), h = ultimaFila.columnCurrency(2);
        if (debe > haber) {
            if (h > db::Currency()) h += diferencia;
            else d -= diferencia;
        } else {
            if (d > db::Currency()) d -= diferencia;
            else h += diferencia;
        }
        e.execute("UPDATE " + tabla + " SET DebeMN = ?1, HaberMN = ?2 WHERE rowid = ?3",
                  {db::Value(d), db::Value(h), db::Value(id)});
    }
    avance.Paso(kPasos, kPasos);
    tx.commit();
    return n;
}

GenerarDiario::Resultado GenerarDiario::ImprimirDiario51(const std::filesystem::path& gPrint_File,
                                                         grid::XArrayDB& aResultado, const std::string& cfDiario,
                                                         bool ConCC, const std::string& codigoLibro) {
    Exigir(tdbWorkArea_, "trabajo");
    const LibroPLE& libro = LibroDiario(codigoLibro);
    const common::ple::FechasPeriodo fechas = common::ple::FechasDelLibro(tcAnoPro_, tcMesPro_);
    db::Database& w = *tdbWorkArea_;
    if (!db::isValidName(cfDiario) || !w.hasTable(cfDiario))
        throw db::DbError(db::jet::TableNotFound, "No se encuentra la tabla de trabajo '" + cfDiario + "'.");
    const std::string tabla = quoteName(cfDiario);
    const int libres = ConCC ? kCamposCentroCosto : 0;
    const int campos = kCampos + libres;
    const bool alArchivo = !gPrint_File.empty();
    if (!alArchivo) {
        const std::int64_t filas = w.scalar("SELECT COUNT(*) FROM " + tabla)->toInt();
        if (filas > 0 && (aResultado.Count(1) < filas || aResultado.Count(2) < campos + 1))
            throw std::out_of_range("El arreglo del libro tiene " + std::to_string(aResultado.Count(1)) + " filas y " +
                                    std::to_string(aResultado.Count(2)) + " columnas; se necesitan " +
                                    std::to_string(filas) + " filas y " + std::to_string(campos + 1) + " columnas.");
    }

    // The check of each record: the book's rules (the identity number by its type), the free
    // fields as free text.
    const LibroPLE& revision = libro;
    const LibroPLE revisionLibres{libro.codigo, {kCamposLibres, static_cast<std::size_t>(libres)}, 0, 0};
    common::ple::ReglasLibro reglas;
    reglas.finPeriodo = fechas.final;
    reglas.fechasHastaPeriodo = {13, 15};
    reglas.tablaDocumentos = {kCampoTipoDocumento};
    reglas.tablaIdentidad = {kCampoTipoIdentidad};
    reglas.identidades = {{kCampoTipoIdentidad, kCampoIdentidad}};
    std::vector<common::ple::FallaRegistro> fallas;
    // The check of the last book of the same work table serves when the layouts differ only in
    // fields that are neither the period nor a date (whose checks read the layout beyond their own
    // rule): a record of the same text as the record of its place there keeps its failures in the
    // other fields (a check reads nothing but the record, its layout and the period), and the
    // differing fields are checked again, each run of them as a layout of its own.
    const RevisionLibro* previa = nullptr;
    std::vector<std::span<const CampoPLE>> tramos;
    if (alArchivo && revision_ && revision_->tabla == cfDiario && revision_->libres == libres &&
        revision_->finPeriodo == reglas.finPeriodo)
        if (auto t = TramosDistintos(libro.campos, revision_->campos)) {
            tramos = std::move(*t);
            previa = revision_.get();
        }
    const auto distinto = [&](int campo) { return EnTramos(tramos, campo); };

    // The book of the last writer of this work table, when nothing changed since it was read.
    if (alArchivo && previa && revision_->mes == tcMesPro_ && revision_->ano == tcAnoPro_ &&
        revision_->estado == Estado(w)) {
        const auto otro = std::find_if(revision_->otros.begin(), revision_->otros.end(), [&](const RevisionLibro::Otro& o) {
            return o.codigo == libro.codigo && o.igual;
        });
        if (otro != revision_->otros.end()) {
            std::vector<std::size_t> registros;
            for (const auto* m : {&revision_->fallas, &otro->fallas})
                for (const auto& [registro, f] : *m) registros.push_back(registro);
            std::sort(registros.begin(), registros.end());
            registros.erase(std::unique(registros.begin(), registros.end()), registros.end());
            for (const std::size_t registro : registros) {
                std::vector<common::ple::FallaCampo> faltas;
                if (const auto it = revision_->fallas.find(registro); it != revision_->fallas.end())
                    for (const auto& f : it->second)
                        if (!EnTramos(otro->tramos, f.campo)) faltas.push_back(f);
                if (const auto it = otro->fallas.find(registro); it != otro->fallas.end())
                    faltas.insert(faltas.end(), it->second.begin(), it->second.end());
                std::stable_sort(faltas.begin(), faltas.end(),
                                 [](const common::ple::FallaCampo& a, const common::ple::FallaCampo& b) { return a.campo < b.campo; });
                for (auto& f : faltas) fallas.push_back({revision_->documentos.at(registro), std::move(f)});
            }
            if (!fallas.empty()) throw common::ple::LibroNoValido(std::string(libro.codigo), std::move(fallas));
            if (revision_->conArchivo) {
                std::error_code ec;
                if (std::filesystem::file_size(revision_->archivo, ec) == revision_->bytesArchivo && !ec &&
                    common::ple::CopiarConHuella(revision_->archivo, gPrint_File, revision_->huellaArchivo))
                    return revision_->escrito;
            }
        }
    }
    auto actual = std::make_shared<RevisionLibro>();
    // The fields that another journal layout checks by another rule, as read before their
    // cleaning (which may differ by the rule).
    std::vector<int> otrosCampos;
    if (alArchivo) {
        actual->tabla = cfDiario;
        actual->libres = libres;
        actual->finPeriodo = reglas.finPeriodo;
        actual->campos = libro.campos;
        actual->mes = tcMesPro_;
        actual->ano = tcAnoPro_;
        for (const char* codigo : {kLibroDiario51, kLibroDiario52, kLibroMayor61}) {
            const LibroPLE& otro = LibroDiario(codigo);
            if (auto t = TramosDistintos(otro.campos, libro.campos)) {
                for (const auto& tramo : *t)
                    for (const CampoPLE& c : tramo) otrosCampos.push_back(c.numero);
                actual->otros.push_back({otro.codigo, std::move(*t), true, {}});
            }
        }
        std::sort(otrosCampos.begin(), otrosCampos.end());
        otrosCampos.erase(std::unique(otrosCampos.begin(), otrosCampos.end()), otrosCampos.end());
    }
    std::vector<std::string> crudos(otrosCampos.size());

    const std::string periodo = PeriodoLibro(tcAnoPro_, tcMesPro_) + "00";
    std::optional<common::ple::EscritorPLE> escritor(std::in_place, libro, libres);
    // The book goes to its file as it grows: its memory does not grow with its lines.
    if (alArchivo) escritor->VolcarA(gPrint_File);
    // The lines in the book's order, which the builder wrote as Chain: by period, voucher, OrdenId
    // and account.
    auto q = w.prepare("SELECT Chain, Tipo, Numero, ORDEN, Fecha_Operacion, DebeMN, HaberMN, TipoNumero, Cuenta, "
                       "Centro_de_Costo, Moneda, Destino, Numero_Referencia, Tipo_Documento, Serie_Documento, "
                       "Numero_Documento, Fecha_Documento, Vencimiento, Detalle, NDetraccion, Contrato, Nro_Al, Mes FROM " +
                       tabla + " ORDER BY Chain");
    // Dates stored as "YYYY-MM-DD..." and amounts in whole cents (as the builder leaves them) are
    // written directly; any other value through its type. Each field is written into the row's
    // own text, which keeps its room from record to record.
    const auto fecha = [&](int i, std::string& campo) {
        campo.clear();
        if (q.isNull(i)) return;
        const std::string_view t = q.columnView(i);
        const auto digitos = [&](std::size_t desde, std::size_t n) {
            return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(desde),
                               t.begin() + static_cast<std::ptrdiff_t>(desde + n), [](char ch) { return ch >= '0' && ch <= '9'; });
        };
        // The system's empty date (01/01/1980) is no date: the field is left empty.
        if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && digitos(0, 4) && digitos(5, 2) && digitos(8, 2) &&
            (t.size() == 10 || t[10] == ' ' || t[10] == 'T')) {
            if (t.substr(0, 10) == "1980-01-01" && (t.size() == 10 || t.substr(10).find_first_not_of(" T0:") == std::string_view::npos))
                return;
            campo.append(t.substr(8, 2)).append(1, '/').append(t.substr(5, 2)).append(1, '/').append(t.substr(0, 4));
            return;
        }
        const db::Date d = q.column(i).toDate();
        if (!d.isEmptyDate()) campo = d.display();
    };
    const auto monto = [&](int i, std::string& campo) {
        const db::Currency m = q.columnCurrency(i);
        if (m.raw() % 100 != 0) {
            campo = m.format("########0.00");
            return;
        }
        const std::int64_t centimos = m.raw() / 100;
        const std::int64_t absoluto = centimos < 0 ? -centimos : centimos;
        campo.clear();
        if (centimos < 0) campo += '-';
        AgregarCeros(campo, absoluto / 100, 1);
        campo += '.';
        AgregarCeros(campo, absoluto % 100, 2);
    };
    const auto texto = [&](int i, std::string& campo) { campo.assign(q.columnView(i)); };
    std::vector<std::string> fila(static_cast<std::size_t>(campos) + 1);
    // The correlative's letter of the line's period, worked out again only when the period changes.
    std::string mesLetra, letra;
    bool conLetra = false;
    std::int32_t r = 0;
    while (q.step()) {
        const std::string_view tipo = q.columnView(1);
        const std::string_view mes = q.columnView(22);
        if (!conLetra || mes != mesLetra) {
            try {
                letra = common::ple::LetraCorrelativo(db::text::trimmed(mes));
            } catch (const std::invalid_argument&) {
                letra = common::ple::LetraCorrelativo(tcMesPro_);
            }
            mesLetra.assign(mes);
            conLetra = true;
        }
        const std::string_view nDetraccion = q.columnView(19);
        // The voucher's operation code (CUO), as every book writes it.
        fila[2] = common::ple::CodigoOperacion(tcMesPro_, tipo, q.columnView(2));
        std::string& estructurado = fila[20];
        estructurado.clear();
        if (tipo.starts_with('6') || tipo.starts_with('7')) {
            estructurado.append(nDetraccion);
            if (!db::text::trimmed(nDetraccion).empty()) estructurado.append(fila[2]).append(1, '&');
            estructurado.append(q.columnView(20));
        }
        fila[0].clear();
        AgregarCeros(fila[0], q.columnInt(0), 6);
        fila[1] = periodo;
        fila[3] = letra;
        AgregarCeros(fila[3], q.columnInt(3), 5);
        std::string& cuenta = fila[kCampoCuenta];
        cuenta.assign(db::text::trimmed(q.columnView(8)));
        fila[5].clear();
        fila[6].assign(db::text::trimmed(q.columnView(9)));
        fila[7] = db::text::trimmed(q.columnView(10)) == "N" ? "PEN" : "USD";
        texto(12, fila[9]);
        // The issuer's identity type as table 2 codes it, from the auxiliary's stored type.
        if (q.isNull(11) || q.columnView(11).empty()) fila[8].clear();
        else fila[8] = common::ple::TipoIdentidadPLE(q.columnView(11), fila[9]);
        texto(13, fila[10]);
        texto(14, fila[11]);
        texto(15, fila[12]);
        fecha(16, fila[13]);
        fecha(17, fila[14]);
        fecha(4, fila[15]);
        texto(18, fila[16]);
        fila[17].clear();
        monto(5, fila[18]);
        monto(6, fila[19]);
        fila[21] = "1";
        if (ConCC) {
            if (cuenta.starts_with('6')) fila[22].assign(db::text::trimmed(q.columnView(21)));
            else fila[22].clear();
            fila[23].clear();
            fila[24].clear();
            fila[25].clear();
        }
        // The text the book holds: separators and control characters as blanks, then each field's
        // nearest valid value; the check sees exactly that, and so does the array.
        for (std::size_t i = 0; i < otrosCampos.size(); ++i) crudos[i] = fila[static_cast<std::size_t>(otrosCampos[i])];
        for (const CampoPLE& c : libro.campos) common::ple::TextoDelCampo(c, fila[static_cast<std::size_t>(c.numero)]);
        for (int k = 0; k < libres; ++k) common::ple::TextoDelCampo(kCamposLibres[k], fila[static_cast<std::size_t>(kCamposLibres[k].numero)]);
        if (alArchivo) {
            const std::size_t registro = static_cast<std::size_t>(r);
            const std::uint64_t huella = HuellaRegistro(fila, campos);
            std::vector<common::ple::FallaCampo> faltas;
            if (previa && registro < previa->huellas.size() && previa->huellas[registro] == huella) {
                if (const auto it = previa->fallas.find(registro); it != previa->fallas.end())
                    for (const auto& f : it->second)
                        if (!distinto(f.campo)) faltas.push_back(f);
                for (const auto& tramo : tramos)
                    for (auto& f : common::ple::RevisarRegistro(LibroPLE{libro.codigo, tramo, 0, 0}, reglas, fila))
                        faltas.push_back(std::move(f));
                std::stable_sort(faltas.begin(), faltas.end(),
                                 [](const common::ple::FallaCampo& a, const common::ple::FallaCampo& b) { return a.campo < b.campo; });
            } else {
                faltas = common::ple::RevisarRegistro(revision, reglas, fila);
                if (libres > 0)
                    for (auto& f : common::ple::RevisarRegistro(revisionLibres, reglas, fila)) faltas.push_back(std::move(f));
            }
            actual->huellas.push_back(huella);
            // The other journal layouts: their own fields checked on the same record, when
            // their cleaning leaves the texts as this book writes them.
            bool falla = !faltas.empty();
            for (auto& otro : actual->otros) {
                if (!otro.igual) continue;
                for (const auto& tramo : otro.tramos)
                    for (const CampoPLE& c : tramo) {
                        const auto i = static_cast<std::size_t>(
                            std::lower_bound(otrosCampos.begin(), otrosCampos.end(), c.numero) - otrosCampos.begin());
                        std::string v = crudos[i];
                        common::ple::TextoDelCampo(c, v);
                        if (v != fila[static_cast<std::size_t>(c.numero)]) otro.igual = false;
                    }
                if (!otro.igual) continue;
                std::vector<common::ple::FallaCampo> suyas;
                for (const auto& tramo : otro.tramos)
                    for (auto& f : common::ple::RevisarRegistro(LibroPLE{otro.codigo, tramo, 0, 0}, reglas, fila))
                        suyas.push_back(std::move(f));
                if (!suyas.empty()) {
                    otro.fallas.emplace(registro, std::move(suyas));
                    falla = true;
                }
            }
            if (!faltas.empty()) actual->fallas.emplace(registro, faltas);
            if (falla) {
                const std::string documento = "Voucher " + db::text::trim(q.columnText(7)) + " línea " + fila[3];
                for (auto& f : faltas) fallas.push_back({documento, std::move(f)});
                actual->documentos.emplace(registro, documento);
            }
            escritor->Registro(fila);
        } else {
            for (int c = 0; c <= campos; ++c) aResultado.SetValue(r, c, db::Value(fila[static_cast<std::size_t>(c)]));
        }
        ++r;
    }
    if (!alArchivo) return {};
    actual->estado = Estado(w);
    revision_ = actual;
    if (!fallas.empty()) throw common::ple::LibroNoValido(std::string(libro.codigo), std::move(fallas));
    const common::ple::ResultadoEscritura escrito = escritor->Escribir(gPrint_File);
    // The file as written, for the next book of the same records: its size and fingerprint.
    actual->archivo = gPrint_File;
    actual->bytesArchivo = escritor->Bytes();
    actual->huellaArchivo = escritor->Huella();
    escritor.reset();
    actual->escrito = {escrito.lineas, escrito.sinEquivalente};
    actual->conArchivo = true;
    return actual->escrito;
}

GenerarDiario::Resultado GenerarDiario::ImprimirDesdeArray(const std::filesystem::path& gPrint_File,
                                                           const grid::XArrayDB& aResultado, int Solo9,
                                                           const std::string& codigoLibro) {
    const auto r = common::ple::ImprimirDesdeArray(gPrint_File, aResultado, LibroDiario(codigoLibro), Solo9);
    return {r.lineas, r.sinEquivalente};
}

std::int64_t GenerarDiario::LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                                        const std::string& codigoLibro) {
    return common::ple::LoadFileTxt(cFileName, aResultado, LibroDiario(codigoLibro),
                                    common::ple::EtiquetaFila::UltimoCampo);
}

void registrarZQ0GEDIR(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0GEDIR.GenerarDiario", [] { return std::make_unique<GenerarDiario>(); });
}

} // namespace vorlan::plugins
