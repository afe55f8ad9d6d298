#include <system_error>

#include "Comun.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "common/clsCadenas.h"
#include "database/ClavePortal.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::FieldType;
using vorlan::db::Value;
namespace text = vorlan::db::text;

namespace {

// The columns copied from a company-year database's own company row, in this order.
std::vector<std::string> columnasCopiadas() {
    std::vector<std::string> c{"Nombre", "RUC", "Path", "Niveles", "INiveles", "ENiveles"};
    for (const char* p : {"Nivel", "INivel", "ENivel"})
        for (int n = 1; n <= 7; ++n) c.push_back(p + std::to_string(n));
    for (const char* x : {"Tipo_Plan", "Version", "EnRER", "User", "Password"}) c.emplace_back(x);
    return c;
}

// "D" + up to thirteen characters + ".db", except "D" + eight characters (".mdb" files of
// thirteen characters were passed over in the same way).
bool esBaseEmpresa(const fs::path& archivo) {
    std::string nombre = archivo.filename().string();
    if (nombre.size() < 4 || !text::equalsNoCase(nombre.substr(nombre.size() - 3), ".db")) return false;
    std::string raiz = nombre.substr(0, nombre.size() - 3);
    if (raiz.empty() || (raiz[0] != 'D' && raiz[0] != 'd')) return false;
    return raiz.size() <= 14 && raiz.size() != 9;
}

// A null or missing source value stored as the column's empty value.
Value valorVacio(const vorlan::db::FieldDef& f) {
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: return Value(std::string());
    case FieldType::Boolean: return Value(false);
    case FieldType::Date: return Value(vorlan::db::Date::empty());
    default: return Value(0);
    }
}

} // namespace

void RegistrarEmpresas(Sesion& s, const fs::path& carpeta, Database& sistema) {
    if (s.enlaces.CursorOcupado) s.enlaces.CursorOcupado(true);
    struct Cursor {
        Sesion& s;
        ~Cursor() {
            if (s.enlaces.CursorOcupado) s.enlaces.CursorOcupado(false);
        }
    } cursor{s};

    std::vector<fs::path> archivos;
    for (const auto& a : detalle::listarArchivos(carpeta, ".db"))
        if (esBaseEmpresa(a) && detalle::archivoVisible(a)) archivos.push_back(a);
    if (archivos.empty()) return;

    vorlan::plugins::Archivodb gestor;
    std::vector<std::string> rechazadas;
    try {
        const vorlan::db::TableDef lista = sistema.tableDef("xCtbEmp");
        auto tx = sistema.transaction();
        for (const auto& archivo : archivos) {
            Database base;
            if (!gestor.RepairAndOpen(archivo, base, s.ClaveBase)) break;   // the open has reported it
            if (!gestor.IsTableName(base, "xCtbEmp")) continue;
            auto fila = base.prepare("SELECT * FROM xCtbEmp ORDER BY rowid LIMIT 1");
            if (!fila.step()) continue;
            const Value codigo = vorlan::common::clsCadenas::LeerCampo(fila, "Codigo");

            // The columns that both the source row and the list have.
            std::vector<std::string> columnas;
            std::vector<Value> valores;
            for (const auto& c : columnasCopiadas()) {
                const vorlan::db::FieldDef* f = lista.field(c);
                if (!f) continue;
                Value v;
                if (c == "Path") {
                    v = Value(carpeta.string());
                } else {
                    if (fila.columnIndex(c) < 0) continue;
                    v = vorlan::common::clsCadenas::LeerCampo(fila, c);
                    if (v.isEmpty() || v.isNull()) v = valorVacio(*f);
                }
                columnas.push_back(f->name);
                valores.push_back(v);
            }
            auto sp = sistema.transaction();
            try {
                bool existe = sistema.scalar("SELECT 1 FROM xCtbEmp WHERE Codigo = ?1", {codigo}).has_value();
                if (existe) {
                    std::string sets;
                    for (std::size_t i = 0; i < columnas.size(); ++i)
                        sets += (i ? ", " : "") + vorlan::db::quoteName(columnas[i]) + " = ?" + std::to_string(i + 1);
                    if (!sets.empty()) {
                        valores.push_back(codigo);
                        sistema.execute("UPDATE xCtbEmp SET " + sets + " WHERE Codigo = ?" +
                                            std::to_string(valores.size()),
                                        valores);
                    }
                } else {
                    std::string cols = "Codigo", marcas = "?1";
                    for (std::size_t i = 0; i < columnas.size(); ++i) {
                        cols += ", " + vorlan::db::quoteName(columnas[i]);
                        marcas += ", ?" + std::to_string(i + 2);
                    }
                    valores.insert(valores.begin(), codigo);
                    sistema.execute("INSERT INTO xCtbEmp (" + cols + ") VALUES (" + marcas + ")", valores);
                }
                sp.commit();
            } catch (const DbError& e) {
                // A row the list refuses is left out and reported; other faults end the scan.
                if ((e.engineCode() & 0xff) != 19) throw;   // SQLITE_CONSTRAINT
                rechazadas.push_back(archivo.filename().string() + ": " + e.what());
            }
        }
        // A portal password copied in the clear (a database of an earlier version) is stored
        // encrypted, as are plain values left in the list by earlier runs.
        cifrarClavesPlanas(sistema, s.CarpetaInstalacion);
        tx.commit();
    } catch (const std::exception& e) {
        detalle::msgError(e.what());
        return;
    }
    if (!rechazadas.empty()) {
        std::string texto = "Empresas no registradas:";
        for (const auto& r : rechazadas) texto += "\n  " + r;
        vorlan::ui::showMessage(texto, "Informe", vorlan::ui::Icon::Warning);
    }
}

} // namespace vorlan::shell::conversion
