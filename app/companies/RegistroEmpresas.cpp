#include "RegistroEmpresas.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "ZQ0ARCDB/Archivodb.h"
#include "db/text.h"

namespace vorlan::app::empresas {

namespace fs = std::filesystem;
using db::Database;
using db::DbError;
using db::Value;
namespace text = db::text;

namespace {

constexpr const char* kTabla = "xCtbEmp";

bool esNivelVacio(const std::string& t) {
    const std::string x = text::trim(t);
    return x.empty() || x == "0";
}

// The stored number of a level box: blank and "0" give 0.
int valorNivel(const std::string& t) {
    const std::string x = text::trim(t);
    if (x.empty() || !std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(x);
}

// The box text of a stored level: 0 and null show a blank box.
std::string textoNivel(const Value& v) {
    if (v.isNull() || v.isEmpty() || v.isMissing()) return {};
    const std::string t = text::trim(v.toText());
    return t == "0" ? std::string() : t;
}

std::string campoNivel(const char* prefijo, int n) { return prefijo + std::to_string(n); }

// "D" + code + two characters + ".db".
bool esBaseDeCodigo(const std::string& nombre, const std::string& codigo) {
    if (nombre.size() != codigo.size() + 6 || (nombre[0] != 'D' && nombre[0] != 'd')) return false;
    if (!text::equalsNoCase(nombre.substr(nombre.size() - 3), ".db")) return false;
    return text::upper(nombre.substr(1, codigo.size())) == text::upper(codigo);
}

std::vector<fs::path> archivosDe(const fs::path& carpeta, const std::function<bool(const std::string&)>& acepta) {
    std::vector<fs::path> r;
    std::error_code ec;
    fs::directory_iterator it(carpeta, ec);
    if (ec) return r;
    for (const auto& e : it) {
        const std::string nombre = e.path().filename().string();
        if (e.is_regular_file(ec) && acepta(nombre)) r.push_back(e.path());
    }
    std::sort(r.begin(), r.end());
    return r;
}

Value leer(const db::Statement& fila, const std::string& campo) {
    const int i = fila.columnIndex(campo);
    return i < 0 ? Value::missing() : fila.column(i);
}

bool tieneValor(const Value& v) { return !(v.isNull() || v.isEmpty() || v.isMissing()); }

void nivelesDesde(const db::Statement& fila, const char* prefijo, Niveles7& niveles) {
    for (int n = 1; n <= 7; ++n) {
        const Value v = leer(fila, campoNivel(prefijo, n));
        if (tieneValor(v)) niveles[static_cast<std::size_t>(n - 1)] = textoNivel(v);
    }
}

// The header columns that a save or a copy writes, with their values.
struct Columnas {
    std::vector<std::string> nombres;
    std::vector<Value> valores;
    void agregar(std::string n, Value v) {
        nombres.push_back(std::move(n));
        valores.push_back(std::move(v));
    }
};

} // namespace

std::string CadenaNiveles(const Niveles7& niveles) {
    std::string r;
    for (const auto& t : niveles)
        for (char c : t)
            if (c != ' ' && c != '0') r += c;
    return text::trim(r);
}

int LongitudNiveles(const Niveles7& niveles) {
    int suma = 0;
    for (char c : CadenaNiveles(niveles))
        if (c >= '0' && c <= '9') suma += c - '0';
    return suma;
}

ChequeoNiveles ChequearNiveles(const Niveles7& niveles) {
    if (CadenaNiveles(niveles).empty()) return ChequeoNiveles::Vacio;
    return LongitudNiveles(niveles) > kLongitudMaxima ? ChequeoNiveles::Largo : ChequeoNiveles::Valido;
}

Niveles7 NivelesCuentaGuardados(const Niveles7& niveles) {
    Niveles7 r;
    std::size_t k = 0;
    for (const auto& t : niveles)
        if (!esNivelVacio(t)) r[k++] = text::trim(t);
    // The unused levels follow, each as typed, a "0" as one blank.
    for (const auto& t : niveles)
        if (esNivelVacio(t)) r[k++] = text::trim(t) == "0" ? std::string(" ") : t;
    return r;
}

std::string TextoNiveles(const Niveles7& niveles) {
    std::string r;
    for (const auto& t : niveles) r += t;
    return r;
}

std::vector<fs::path> BasesDeEmpresa(const fs::path& carpeta, const std::string& codigo) {
    if (codigo.empty()) return {};
    return archivosDe(carpeta, [&](const std::string& n) { return esBaseDeCodigo(n, codigo); });
}

void GrabarRegistroEmpresa(Database& sistema, const DatosEmpresa& d, bool nueva, const Auditoria& a,
                           const shell::LlaveInstalacion& llave) {
    const Niveles7 cuenta = NivelesCuentaGuardados(d.nivel);
    Columnas c;
    c.agregar("Nombre", text::trim(d.nombre));
    c.agregar("RUC", text::trim(d.ruc));
    for (int n = 0; n < 7; ++n) c.agregar(campoNivel("Nivel", n + 1), valorNivel(cuenta[static_cast<std::size_t>(n)]));
    for (int n = 0; n < 7; ++n) c.agregar(campoNivel("INivel", n + 1), valorNivel(d.inivel[static_cast<std::size_t>(n)]));
    for (int n = 0; n < 7; ++n) c.agregar(campoNivel("ENivel", n + 1), valorNivel(d.enivel[static_cast<std::size_t>(n)]));
    c.agregar("Niveles", TextoNiveles(cuenta));
    c.agregar("INiveles", TextoNiveles(d.inivel));
    c.agregar("ENiveles", TextoNiveles(d.enivel));
    c.agregar("Path", text::trim(d.directorio));
    c.agregar("Tipo_Plan", d.enLinea ? 0 : 1);
    c.agregar("Version", a.version);
    c.agregar("EnRER", d.enRER ? 1 : 0);
    c.agregar("User", d.usuarioPortal);
    c.agregar("Password", shell::cifrarClavePortal(d.clavePortal, llave));
    c.agregar(nueva ? "Fecha" : "Actualizacion", Value(db::Date::today()));
    c.agregar(nueva ? "Usuario" : "Usuario_mod", a.usuario);

    auto tx = sistema.transaction();
    if (nueva) {
        std::string cols = "Codigo", marcas = "?";
        for (const auto& n : c.nombres) {
            cols += ", " + db::quoteName(n);
            marcas += ", ?";
        }
        c.valores.insert(c.valores.begin(), Value(text::trim(d.codigo)));
        sistema.execute("INSERT INTO xCtbEmp (" + cols + ") VALUES (" + marcas + ")", c.valores);
    } else {
        std::string sets;
        for (const auto& n : c.nombres) sets += (sets.empty() ? "" : ", ") + db::quoteName(n) + " = ?";
        c.valores.emplace_back(text::trim(d.codigo));
        if (sistema.execute("UPDATE xCtbEmp SET " + sets + " WHERE Codigo = ?", c.valores) == 0)
            throw DbError(db::jet::ItemNotFound, "La empresa " + d.codigo + " ya no está registrada.");
    }
    tx.commit();
}

std::int64_t EliminarRegistroEmpresas(Database& sistema, const std::vector<std::string>& codigos, bool todas) {
    auto tx = sistema.transaction();
    std::int64_t n = 0;
    if (todas) {
        n = sistema.execute("DELETE FROM xCtbEmp");
    } else {
        auto& st = sistema.cached("DELETE FROM xCtbEmp WHERE Codigo = ?");
        for (const auto& c : codigos) {
            st.reset();
            st.bind(1, c);
            n += st.run();
        }
    }
    tx.commit();
    return n;
}

bool LeerRegistroEmpresa(Database& sistema, const std::string& codigo, DatosEmpresa& d,
                         const shell::LlaveInstalacion& llave) {
    auto fila = sistema.prepare("SELECT * FROM xCtbEmp WHERE Codigo = ?");
    fila.bind(1, codigo);
    if (!fila.step()) return false;
    auto texto = [&](const char* campo) {
        const Value v = leer(fila, campo);
        return tieneValor(v) ? v.toText() : std::string();
    };
    d = DatosEmpresa{};
    d.codigo = texto("Codigo");
    d.nombre = texto("Nombre");
    d.ruc = texto("RUC");
    d.directorio = texto("Path");
    nivelesDesde(fila, "Nivel", d.nivel);
    nivelesDesde(fila, "INivel", d.inivel);
    nivelesDesde(fila, "ENivel", d.enivel);
    const Value plan = leer(fila, "Tipo_Plan");
    d.enLinea = !tieneValor(plan) || plan.toInt() == 0;
    const Value rer = leer(fila, "EnRER");
    d.enRER = tieneValor(rer) && rer.toInt() != 0;
    d.usuarioPortal = texto("User");
    d.clavePortal = shell::descifrarClavePortal(texto("Password"), llave);
    return true;
}

bool CargarCabeceraDesdeBase(const fs::path& carpeta, DatosEmpresa& d, plugins::Archivodb& gestor,
                             const std::string& claveBase, const shell::LlaveInstalacion& llave) {
    const auto bases = BasesDeEmpresa(carpeta, d.codigo);
    if (bases.empty()) return false;
    Database base;
    if (!gestor.RepairAndOpen(bases.front(), base, claveBase)) return false;
    try {
        if (!gestor.IsTableName(base, kTabla)) return false;
        auto fila = base.prepare("SELECT * FROM xCtbEmp ORDER BY rowid LIMIT 1");
        if (!fila.step()) return false;
        auto copiar = [&](const char* campo, std::string& destino) {
            const Value v = leer(fila, campo);
            if (tieneValor(v)) destino = v.toText();
        };
        copiar("Nombre", d.nombre);
        copiar("RUC", d.ruc);
        nivelesDesde(fila, "Nivel", d.nivel);
        nivelesDesde(fila, "INivel", d.inivel);
        nivelesDesde(fila, "ENivel", d.enivel);
        if (const Value rer = leer(fila, "EnRER"); tieneValor(rer)) d.enRER = rer.toInt() != 0;
        copiar("User", d.usuarioPortal);
        if (const Value clave = leer(fila, "Password"); tieneValor(clave)) {
            try {
                d.clavePortal = shell::descifrarClavePortal(clave.toText(), llave);
            } catch (const std::exception&) {
                // Encrypted with another installation's key: the box keeps its value.
            }
        }
    } catch (const DbError&) {
        // A header that cannot be read leaves the boxes as they were.
    }
    return true;
}

std::vector<std::string> ActualizarCabeceraEnBases(const DatosEmpresa& d, plugins::Archivodb& gestor,
                                                   const std::string& claveBase, const shell::LlaveInstalacion& llave) {
    std::vector<std::string> fallidas;
    const std::string clave = shell::cifrarClavePortal(d.clavePortal, llave);
    for (const auto& archivo : BasesDeEmpresa(text::trim(d.directorio), text::trim(d.codigo))) {
        Database base;
        if (!gestor.RepairAndOpen(archivo, base, claveBase)) {
            fallidas.push_back(archivo.filename().string());
            continue;
        }
        try {
            if (!gestor.IsTableName(base, kTabla)) continue;
            const db::TableDef def = base.tableDef(kTabla);
            Columnas c;
            // The name as typed: the databases keep the blanks the registry trims.
            const std::vector<std::pair<const char*, Value>> campos{
                {"Nombre", Value(d.nombre)}, {"RUC", Value(d.ruc)},          {"Tipo_Plan", Value(d.enLinea ? 0 : 1)},
                {"EnRER", Value(d.enRER ? 1 : 0)}, {"User", Value(d.usuarioPortal)}, {"Password", Value(clave)}};
            for (const auto& [campo, valor] : campos)
                if (const db::FieldDef* f = def.field(campo)) c.agregar(f->name, valor);
            if (c.nombres.empty()) continue;
            std::string sets;
            for (const auto& n : c.nombres) sets += (sets.empty() ? "" : ", ") + db::quoteName(n) + " = ?";
            auto tx = base.transaction();
            base.execute("UPDATE xCtbEmp SET " + sets + " WHERE rowid = (SELECT min(rowid) FROM xCtbEmp)", c.valores);
            tx.commit();
        } catch (const DbError& e) {
            fallidas.push_back(archivo.filename().string() + ": " + e.what());
        }
    }
    return fallidas;
}

ResultadoExploracion LoadFilesVorlan(const fs::path& carpeta, Database& sistema, const std::string& codigoMostrado,
                                     const std::string& claveBase, const PreguntaSobrescribir& preguntar) {
    auto abrir = [&claveBase](const fs::path& archivo) {
        Database::Options o;
        o.password = claveBase;
        o.readOnly = true;
        return Database::open(archivo, o);
    };
    return common::LoadFilesVorlan(carpeta, sistema, codigoMostrado, abrir, preguntar);
}

} // namespace vorlan::app::empresas
