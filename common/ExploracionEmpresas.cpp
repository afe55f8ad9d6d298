/*
 * Reads the header row of the company-year databases in a folder into the list xCtbEmp of the
 * system database, and words the failures as a report. LoadFilesVorlan collects and sorts the
 * files, then for each one builds parallel lists of column names and values, settles whether a
 * registered row may be overwritten, and updates or inserts. An outer transaction spans the scan
 * and an inner one each row, so a failing file loses just its own row. The answers are shared
 * between files by upper-case code, which makes one answer serve all years of a company.
 */
#include "ExploracionEmpresas.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "db/text.h"

namespace vorlan::common {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::Value;
namespace text = vorlan::db::text;

namespace {

constexpr const char* kTabla = "xCtbEmp";

Value leer(const vorlan::db::Statement& fila, const std::string& campo) {
    // A column the file lacks gives "missing", kept apart from null so that the scan can leave the
    // registry's value untouched.
    const int i = fila.columnIndex(campo);
    return i < 0 ? Value::missing() : fila.column(i);
}

bool tieneValor(const Value& v) { return !(v.isNull() || v.isEmpty() || v.isMissing()); }

// A null or empty header value stored as the column's empty value.
Value valorVacio(const vorlan::db::FieldDef& f) {
    using vorlan::db::FieldType;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: return Value(std::string());
    case FieldType::Boolean: return Value(false);
    case FieldType::Date: return Value(vorlan::db::Date::empty());
    default: return Value(0);
    }
}

} // namespace

std::vector<std::string> CamposCabeceraEmpresa() {
    std::vector<std::string> c{"Nombre", "RUC", "Niveles", "INiveles", "ENiveles"};
    // Adds Nivel1 to Nivel7, then the same seven for INivel and ENivel.
    for (const char* p : {"Nivel", "INivel", "ENivel"})
        for (int n = 1; n <= 7; ++n) c.push_back(p + std::to_string(n));
    for (const char* x : {"Tipo_Plan", "Version", "EnRER"}) c.emplace_back(x);
    return c;
}

bool EsBaseEmpresa(const std::string& nombre) {
    if (nombre.size() < 5 || (nombre[0] != 'D' && nombre[0] != 'd')) return false;
    if (!text::equalsNoCase(nombre.substr(nombre.size() - 3), ".db")) return false;
    const std::size_t raiz = nombre.size() - 3;
    // raiz counts the "D" but not ".db": "DABC24.db" has 6 and passes, "D20240131.db" has 9 and
    // does not.
    return raiz <= 14 && raiz != 9;
}

ResultadoExploracion LoadFilesVorlan(const fs::path& carpeta, Database& sistema, const std::string& codigoMostrado,
                                     const AbridorBaseEmpresa& abrir, const PreguntaSobrescribir& preguntar,
                                     const OpcionesExploracion& opciones) {
    ResultadoExploracion r;
    const std::string mostrado = text::trim(codigoMostrado);
    const vorlan::db::TableDef registro = sistema.tableDef(kTabla);
    std::map<std::string, bool> respuestas;   // per code, upper case: overwrite the registered row

    std::vector<fs::path> archivos;
    {
        // With the error code, a folder that cannot be opened gives an empty list instead of an
        // exception.
        std::error_code ec;
        fs::directory_iterator it(carpeta, ec);
        if (!ec)
            for (const auto& e : it)
                if (e.is_regular_file(ec) && EsBaseEmpresa(e.path().filename().string())) archivos.push_back(e.path());
        // Directory order is unspecified. Sorted, "DABC23.db" comes before "DABC24.db", so the
        // later name's values are the ones that remain.
        std::sort(archivos.begin(), archivos.end());
    }

    std::vector<std::string> campos = CamposCabeceraEmpresa();
    // Unless asked for, these columns appear in neither the UPDATE nor the INSERT, so a registered
    // row keeps its own.
    if (opciones.conCredenciales) {
        campos.emplace_back("User");
        campos.emplace_back("Password");
    }
    auto todo = sistema.transaction();
    for (const auto& archivo : archivos) {
        const std::string nombre = archivo.filename().string();
        // The company's part of the name: without the "D", the year and ".db".
        const std::string parte = nombre.substr(1, nombre.size() - 4);
        // The last two characters are cut here: "DABC24.db" gives "ABC24", compared as "ABC".
        if (!mostrado.empty() && parte.size() > 2 && text::equalsNoCase(parte.substr(0, parte.size() - 2), mostrado))
            continue;
        try {
            Database base = abrir ? abrir(archivo) : Database::open(archivo);
            // A database without the table, or with no row in it, is passed over without an entry
            // in ilegibles; a row without a code does get one.
            if (!base.hasTable(kTabla)) continue;
            auto fila = base.prepare("SELECT * FROM xCtbEmp ORDER BY rowid LIMIT 1");
            if (!fila.step()) continue;
            const Value vCodigo = leer(fila, "Codigo");
            const std::string codigo = tieneValor(vCodigo) ? text::trim(vCodigo.toText()) : std::string();
            if (codigo.empty()) {
                r.ilegibles.push_back(nombre + ": sin código de empresa");
                continue;
            }
            std::vector<std::string> nombres;
            std::vector<Value> valores;
            for (const auto& campo : campos) {
                const vorlan::db::FieldDef* f = registro.field(campo);
                const Value v = leer(fila, campo);
                // Skips columns that the registry or the file does not have.
                if (!f || v.isMissing()) continue;
                if (tieneValor(v)) {
                    nombres.push_back(f->name);
                    valores.push_back(v);
                } else if (opciones.vaciosSobrescriben) {
                    nombres.push_back(f->name);
                    valores.push_back(valorVacio(*f));
                }
            }
            // Path is added unconditionally, so the SET list below cannot be empty.
            nombres.emplace_back("Path");
            valores.emplace_back(carpeta.string());

            // Also finds a company inserted earlier in this scan: its next file goes through the
            // question and the update, and its code can stand in both registradas and
            // actualizadas.
            const auto registrado = sistema.scalar("SELECT Nombre FROM xCtbEmp WHERE Codigo = ?", {codigo});
            const std::string clave = text::upper(codigo);
            if (registrado) {
                auto it = respuestas.find(clave);
                // Asked at the company's first file only; without a preguntar the answer is yes.
                if (it == respuestas.end())
                    it = respuestas.emplace(clave, !preguntar || preguntar(codigo, registrado->toText(), archivo)).first;
                if (!it->second) {
                    // Several files of one company give a single entry.
                    if (std::find(r.conservadas.begin(), r.conservadas.end(), codigo) == r.conservadas.end())
                        r.conservadas.push_back(codigo);
                    continue;
                }
            }
            auto tx = sistema.transaction();
            if (registrado) {
                std::string sets;
                for (const auto& n : nombres) sets += (sets.empty() ? "" : ", ") + vorlan::db::quoteName(n) + " = ?";
                // The code goes last because its mark is in the WHERE clause; the INSERT below
                // puts it first, as Codigo leads the columns.
                valores.emplace_back(codigo);
                sistema.execute("UPDATE xCtbEmp SET " + sets + " WHERE Codigo = ?", valores);
            } else {
                std::string cols = "Codigo", marcas = "?";
                for (const auto& n : nombres) {
                    cols += ", " + vorlan::db::quoteName(n);
                    marcas += ", ?";
                }
                valores.insert(valores.begin(), Value(codigo));
                sistema.execute("INSERT INTO xCtbEmp (" + cols + ") VALUES (" + marcas + ")", valores);
            }
            tx.commit();
            // Reached after the commit, so a row that was refused is not reported as stored.
            auto& lista = registrado ? r.actualizadas : r.registradas;
            if (std::find(lista.begin(), lista.end(), codigo) == lista.end()) lista.push_back(codigo);
        } catch (const std::exception& e) {
            // Takes failures of the opener, the question and the SQL alike; the inner transaction
            // is left uncommitted and the next file follows.
            r.ilegibles.push_back(nombre + ": " + e.what());
        }
    }
    // Outside the try, so a throw leaves the function before the outer commit.
    if (opciones.completar) opciones.completar(sistema);
    todo.commit();
    return r;
}

std::string InformeExploracion(const ResultadoExploracion& r) {
    // No failures give an empty text, which a caller can test to show nothing; otherwise each
    // entry gets an indented line of its own.
    if (r.ilegibles.empty()) return {};
    std::string t = "Archivos no registrados:";
    for (const auto& x : r.ilegibles) t += "\n  " + x;
    return t;
}

} // namespace vorlan::common
