#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "Comun.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "db/text.h"
#include "common/Mensajes.h"
#include "database/ClavePortal.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;

const std::array<TipoTabla, 21>& TiposTabla() {
    static const std::array<TipoTabla, 21> tipos{{
        {"Pl", "xCtbPla"},
        {"MPl", "xCtbMPla"},
        {"Do", "xCtbDoc"},
        {"Ca", "xCtbCam"},
        {"Au", "xCtbAux"},
        {"Vo", "xCtbVou"},
        {"Ba", "xCtbBan"},
        {"Ac", "xCtbAct"},
        {"Gr", "xCtbGroup"},
        {"MVo", "xCtbMVou"},
        {"Tr", "xCtbTra"},
        {"Ag", "xCtbAgrupacion"},
        {"CueReporte", "CueReporte"},
        {"OrdReporte", "OrdReporte"},
        {"Formatos", "Formatos"},
        {"xCtbEmp", "xCtbEmp"},
        {"MTr", "xCtbMTra"},
        {"xCtbVariables_EstFin", "xCtbVariables_EstFin"},
        {"xCtbMEstFin", "xCtbMEstFin"},
        {"xCtbCtas_Estados", "xCtbCtas_Estados"},
        {"xCtbCapital", "xCtbCapital"},
    }};
    return tipos;
}

std::string Informe::resumen() const {
    std::string r;
    if (!rechazos.empty()) {
        r += "Filas no copiadas (clave repetida o dato requerido): " + std::to_string(filasRechazadas);
        for (const auto& x : rechazos) r += "\n  " + x;
    }
    if (!tablasNoValidas.empty()) {
        if (!r.empty()) r += "\n";
        r += "Tablas no convertidas por su nombre:";
        for (const auto& x : tablasNoValidas) r += "\n  " + x;
    }
    if (!noReconocidos.empty()) {
        if (!r.empty()) r += "\n";
        r += "Archivos no reconocidos como bases de datos:";
        for (const auto& x : noReconocidos) r += "\n  " + x.string();
    }
    return r;
}

fs::path rutaLocal(const fs::path& raiz, const std::string& rutaWindows) {
    std::string r = text::trim(rutaWindows);
    const bool windows = r.find('\\') != std::string::npos || (r.size() >= 2 && r[1] == ':');
    if (!windows && !r.empty() && r[0] == '/') return fs::path(r);   // already a path of this system
    std::replace(r.begin(), r.end(), '\\', '/');
    if (r.size() >= 2 && std::isalpha(static_cast<unsigned char>(r[0])) && r[1] == ':') r = r.substr(2);
    const fs::path relativa = fs::path(r).relative_path();
    // Each part as it stands, or the entry of the folder that differs from it only in case.
    fs::path actual = raiz;
    for (const auto& parte : relativa) {
        if (parte.empty() || parte == ".") continue;
        fs::path exacta = actual / parte;
        std::error_code ec;
        if (!fs::exists(exacta, ec) && fs::is_directory(actual, ec)) {
            for (const auto& e : fs::directory_iterator(actual, ec)) {
                if (text::equalsNoCase(e.path().filename().string(), parte.string())) {
                    exacta = e.path();
                    break;
                }
            }
        }
        actual = exacta;
    }
    return actual;
}

namespace detalle {

bool empiezaCon(const std::string& nombre, const std::string& prefijo) {
    return text::upper(nombre).rfind(text::upper(prefijo), 0) == 0;
}

bool nombreTablaSeguro(const std::string& nombre) {
    return vorlan::db::isValidName(nombre) &&
           std::all_of(nombre.begin(), nombre.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
           });
}

void msgError(const std::string& texto) { app::MsgError(texto); }

void msgNoSeEncuentra(const fs::path& archivo) {
    // A file that is there but cannot be opened is not a missing file.
    std::error_code ec;
    if (fs::exists(archivo, ec)) msgError("No se puede abrir el archivo: \n" + archivo.string());
    else msgError("No se encuentra el archivo: \n" + archivo.string());
}

bool archivoVisible(const fs::path& archivo) {
    std::error_code ec;
    std::string nombre = archivo.filename().string();
    return !nombre.empty() && nombre[0] != '.' && fs::is_regular_file(archivo, ec);
}

std::vector<fs::path> listarArchivos(const fs::path& carpeta, const std::string& extension) {
    std::vector<fs::path> r;
    std::error_code ec;
    fs::directory_iterator it(carpeta.empty() ? fs::current_path(ec) : carpeta, ec);
    if (ec) return r;
    for (const auto& e : it) {
        std::string nombre = e.path().filename().string();
        if (nombre.size() > extension.size() &&
            text::equalsNoCase(nombre.substr(nombre.size() - extension.size()), extension))
            r.push_back(e.path());
    }
    std::sort(r.begin(), r.end());
    return r;
}

double valorNivel(const Value& v) {
    if (v.isNull() || v.isEmpty() || v.isMissing()) return 0;
    if (v.isNumeric()) return v.toDouble();
    // The original read "0" + text as a number: leading digits count, the rest is ignored.
    std::string t("0");
    t += text::trim(v.toText());
    return std::strtod(t.c_str(), nullptr);
}

int longitudCuenta(const std::vector<Value>& niveles) {
    double suma = 0;
    for (const auto& v : niveles) suma += valorNivel(v);
    return static_cast<int>(std::nearbyint(suma));
}

int longitudCuentaOrigen(BaseOrigen& origen) {
    auto t = origen.tabla("xCtbEmp");
    if (!t->siguiente()) return 0;
    std::vector<Value> niveles;
    for (int n = 1; n <= 7; ++n) {
        const auto& campos = t->campos();
        for (std::size_t i = 0; i < campos.size(); ++i)
            if (text::equalsNoCase(campos[i], "Nivel" + std::to_string(n))) niveles.push_back(t->fila()[i]);
    }
    return longitudCuenta(niveles);
}

std::optional<Value> ajustarTipo(const Value& v, vorlan::db::FieldType tipo) {
    using vorlan::db::FieldType;
    using K = Value::Kind;
    if (v.isNull() || v.isEmpty() || v.isMissing()) return Value::null();
    try {
        switch (tipo) {
        case FieldType::Currency: return v.kind() == K::Currency ? v : Value(v.toCurrency());
        case FieldType::Date: return v.kind() == K::Date ? v : Value(v.toDate());
        case FieldType::Boolean: return v.kind() == K::Boolean ? v : Value(v.toBool());
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: return v.kind() == K::Integer ? v : Value(static_cast<long long>(v.toInt()));
        case FieldType::Single:
        case FieldType::Double:
        case FieldType::Numeric: return v.kind() == K::Double ? v : Value(v.toDouble());
        case FieldType::Text:
        case FieldType::Memo: return v.kind() == K::Text ? v : Value(v.toText());
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return v;
}

Convertidor::Convertidor(Sesion& s, vorlan::plugins::Archivodb& gestor, Database& sistema, Modo modo,
                         const Avance& avance, Informe& informe)
    : s_(s), gestor_(gestor), sistema_(sistema), modo_(modo), avance_(avance), informe_(informe) {}

namespace {

// Removes a file when the scope is left without release (a conversion that did not complete).
class ArchivoParcial {
public:
    explicit ArchivoParcial(fs::path p) : p_(std::move(p)) {}
    ~ArchivoParcial() {
        if (p_.empty()) return;
        std::error_code ec;
        fs::remove(p_, ec);
        fs::remove(fs::path(p_.string() + "-journal"), ec);
    }
    ArchivoParcial(const ArchivoParcial&) = delete;
    ArchivoParcial& operator=(const ArchivoParcial&) = delete;
    void liberar() { p_.clear(); }

private:
    fs::path p_;
};

std::string listaCampos(const std::vector<std::string>& campos) {
    std::string r;
    for (const auto& c : campos) {
        if (!r.empty()) r += ", ";
        r += vorlan::db::quoteName(c);
    }
    return r;
}

constexpr const char* AliasSistema = "sistema_modelo";

} // namespace

void Convertidor::convertirArchivo(BaseOrigen& origen, const fs::path& destino, int longCta) {
    // A file that is not written leaves nothing in the report either.
    const Informe antes = informe_;
    try {
        escribirArchivo(origen, destino, longCta);
    } catch (...) {
        informe_ = antes;
        throw;
    }
}

void Convertidor::escribirArchivo(BaseOrigen& origen, const fs::path& destino, int longCta) {
    fs::path temporal = destino;
    temporal += ".tmp";
    std::error_code ec;
    fs::remove(temporal, ec);
    ArchivoParcial parcial(temporal);   // declared before the database: removed after it is closed
    Database nueva = Database::create(temporal);
    nueva.attach(sistema_.path(), AliasSistema, s_.ClaveBase);
    const std::string archivo = destino.filename().string();

    std::vector<std::string> tablas = origen.tablas();
    {
        auto tx = nueva.transaction();
        std::size_t contador = 0;
        for (const auto& tabla : tablas) {
            ++contador;
            if (avance_.mensaje) avance_.mensaje("Convirtiendo " + tabla + "...");
            for (const auto& tipo : TiposTabla()) {
                if (!empiezaCon(tabla, tipo.prefijo)) continue;
                if (modo_ == Modo::Arranque) {
                    convertirTabla(origen, nueva, tabla, tipo, longCta, archivo);
                    continue;
                }
                try {
                    convertirTabla(origen, nueva, tabla, tipo, longCta, archivo);
                } catch (const DbError& e) {
                    if (e.code() == jet::Unrecognized) throw;
                    msgError(e.what());
                } catch (const std::exception& e) {
                    msgError(e.what());
                }
            }
            if (avance_.porcentaje) avance_.porcentaje(static_cast<int>(contador * 100 / tablas.size()));
            if (avance_.eventos) avance_.eventos();
        }
        // The portal password of an earlier version's company row is never kept in the clear.
        vorlan::shell::cifrarClavesPlanas(nueva, s_.CarpetaInstalacion);
        tx.commit();
    }
    nueva.detach(AliasSistema);
    nueva.close();
    if (fs::exists(destino, ec))
        throw DbError(jet::ExistingDatabase, "El archivo " + destino.string() + " ya existe.");
    fs::rename(temporal, destino);
    parcial.liberar();
    informe_.archivos.push_back(destino);
}

void Convertidor::convertirTabla(BaseOrigen& origen, Database& nueva, const std::string& tabla,
                                 const TipoTabla& tipo, int longCta, const std::string& archivo) {
    if (!nombreTablaSeguro(tabla)) {
        informe_.tablasNoValidas.push_back(archivo + ", " + tabla);
        return;
    }
    auto fuente = origen.tabla(tabla);
    if (!fuente->siguiente()) return;   // an empty table is not created
    const vorlan::db::TableDef modelo = sistema_.tableDef(tipo.modelo);
    const std::vector<std::string>& campos = fuente->campos();

    // The fields of the earlier table that the model has under exactly the same name, in the
    // earlier table's order; "Registro" is numbered anew by the target.
    std::vector<std::size_t> indices;
    std::vector<std::string> lista;
    std::vector<vorlan::db::FieldType> tipos;
    int indiceRegistro = -1;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (campos[i] == "Registro") {
            indiceRegistro = static_cast<int>(i);
            continue;
        }
        auto f = std::find_if(modelo.fields.begin(), modelo.fields.end(),
                              [&](const vorlan::db::FieldDef& m) { return m.name == campos[i]; });
        if (f != modelo.fields.end() && vorlan::db::isValidName(campos[i])) {
            indices.push_back(i);
            lista.push_back(campos[i]);
            tipos.push_back(f->type);
        }
    }
    const bool ordenarPorRegistro = text::upper(tipo.prefijo) == "TR";

    auto sp = nueva.transaction();
    if (gestor_.CopyStructCTB(sistema_, nueva, tipo.modelo, tabla, true, longCta) == 0)
        vorlan::ui::showMessage("Al copiar estructura " + tabla, "Error", vorlan::ui::Icon::Critical);
    if (text::upper(tabla) == "PLANACTUALIZADO") {   // its rows come from the system database
        sp.commit();
        return;
    }
    if (lista.empty())
        throw DbError(jet::FieldNotFound, "La tabla " + tabla + " de " + archivo +
                                              " no tiene campos en común con su modelo " + tipo.modelo + ".");

    // The rows are staged in a temporary table and copied by one statement, in the order of
    // the earlier record numbers for the journal lines and in the file's order otherwise.
    const std::string columnas = listaCampos(lista);
    nueva.execute("DROP TABLE IF EXISTS temp.conversion_filas");
    nueva.execute("CREATE TEMP TABLE conversion_filas (orden_origen, " + columnas + ")");
    std::string marcas = "?1";
    for (std::size_t k = 0; k < lista.size(); ++k) marcas += ", ?" + std::to_string(k + 2);
    std::int64_t leidas = 0;
    {
        auto ins = nueva.prepare("INSERT INTO temp.conversion_filas VALUES (" + marcas + ")");
        do {
            const auto& fila = fuente->fila();
            ++leidas;
            bool aceptada = true;
            for (std::size_t k = 0; k < indices.size() && aceptada; ++k) {
                auto v = ajustarTipo(fila[indices[k]], tipos[k]);
                if (v) ins.bind(static_cast<int>(k + 2), *v);
                aceptada = v.has_value();
            }
            if (!aceptada) continue;   // counted below with the rows the table refuses
            ins.bind(1, ordenarPorRegistro && indiceRegistro >= 0 ? fila[static_cast<std::size_t>(indiceRegistro)]
                                                                   : Value(static_cast<long long>(leidas)));
            ins.run();
        } while (fuente->siguiente());
    }
    std::int64_t copiadas =
        nueva.execute("INSERT OR IGNORE INTO main." + vorlan::db::quoteName(tabla) + " (" + columnas + ") SELECT " +
                      columnas + " FROM temp.conversion_filas ORDER BY orden_origen, rowid");
    nueva.execute("DROP TABLE temp.conversion_filas");
    const std::size_t rechazosAntes = informe_.rechazos.size();
    const std::int64_t rechazadasAntes = informe_.filasRechazadas;
    try {
        if (text::upper(tipo.prefijo) == "GR") reglaGrupos(nueva, tabla, longCta, archivo);
    } catch (...) {
        informe_.rechazos.resize(rechazosAntes);
        informe_.filasRechazadas = rechazadasAntes;
        throw;
    }
    sp.commit();
    if (copiadas < leidas) {
        informe_.filasRechazadas += leidas - copiadas;
        informe_.rechazos.push_back(archivo + ", " + tabla + ": " + std::to_string(leidas - copiadas));
    }
    ++informe_.tablas;
    informe_.filas += copiadas;
}

void Convertidor::reglaGrupos(Database& nueva, const std::string& tabla, int longCta, const std::string& archivo) {
    // The code groups of the system replace those of the earlier company. A group that the
    // system's code table does not hold keeps the earlier company's rows: deleting them would
    // leave the converted company without them.
    const std::vector<Value> grupos{Value("01"), Value("GR"), Value("UM"), Value("CL"), Value("CM")};
    const std::string t = vorlan::db::quoteName(tabla);
    const std::string sis = vorlan::db::quoteName(AliasSistema);
    for (const auto& g : grupos) {
        const std::int64_t ofrecidas =
            nueva.scalar("SELECT count(*) FROM " + sis + ".xCtbGroup WHERE Prefijo = ?1", {g})->toInt();
        if (ofrecidas == 0) continue;
        nueva.execute("DELETE FROM main." + t + " WHERE Prefijo = ?1", {g});
        const std::int64_t copiadas = nueva.execute("INSERT OR IGNORE INTO main." + t +
                                                        " (Prefijo, Codigo, Nombre, Abreviatura) SELECT Prefijo, "
                                                        "Codigo, Nombre, Abreviatura FROM " + sis +
                                                        ".xCtbGroup WHERE Prefijo = ?1",
                                                    {g});
        if (copiadas < ofrecidas) {
            informe_.filasRechazadas += ofrecidas - copiadas;
            informe_.rechazos.push_back(archivo + ", " + tabla + " (grupos del sistema): " +
                                        std::to_string(ofrecidas - copiadas));
        }
    }

    // The system's chart mapping, whole, replaces any table of that name.
    if (nueva.hasTable("PLANACTUALIZADO")) nueva.dropTable("PLANACTUALIZADO");
    if (gestor_.CopyStructCTB(sistema_, nueva, "PLANACTUALIZADO", "PLANACTUALIZADO", true, longCta) == 0)
        throw DbError(jet::TableNotFound, "Al copiar estructura PLANACTUALIZADO");
    std::vector<std::string> campos;
    for (const auto& f : sistema_.tableDef("PLANACTUALIZADO").fields) {
        if (!vorlan::db::isValidName(f.name))
            throw DbError(jet::General, "Nombre de campo no válido en PLANACTUALIZADO: " + f.name);
        campos.push_back(f.name);
    }
    const std::string columnas = listaCampos(campos);
    nueva.execute("INSERT INTO main.PLANACTUALIZADO (" + columnas + ") SELECT " + columnas + " FROM " + sis +
                  ".PLANACTUALIZADO");
}

} // namespace detalle
} // namespace vorlan::shell::conversion
