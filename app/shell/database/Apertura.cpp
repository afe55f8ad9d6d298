#include "database/Apertura.h"

#include <stdexcept>

#include "common/ControlErrores.h"
#include "common/clsCadenas.h"
#include "database/Copia.h"
#include "database/CreacionBase.h"
#include "database/Interno.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "ZQ0ARCDB/Archivodb.h"

namespace vorlan::shell {

namespace fs = std::filesystem;
using namespace interno;

namespace {

std::string textoCampo(const db::Statement& fila, std::string_view campo) {
    return common::clsCadenas::LeerCampo(fila, campo).toText();
}

// Releasing the splash closes it.
void cerrarPantallaInicio(Sesion& s) { s.PantallaInicio.reset(); }

} // namespace

void CargarEmpresa(Sesion& s, db::Database& sistema) {
    {
        CursorOcupado cursor(s);
        estado(s, 1, 2);
        menus(s, false);
        if (!db::isValidName(s.TablaEmpresas)) throw std::invalid_argument("Nombre de tabla no válido");
        auto fila = sistema.prepare("SELECT * FROM " + db::quoteName(s.TablaEmpresas) + " WHERE Codigo = ?1");
        fila.bind(1, s.CodigoEmpresa);
        if (!fila.step()) throw std::runtime_error("No existe la empresa " + s.CodigoEmpresa);
        if (fila.column("Niveles").isNull())
            throw std::runtime_error("La empresa " + s.CodigoEmpresa + " no tiene niveles de cuenta");
        s.CodigoEmpresa = fila.column("Codigo").toText();
        s.NombreEmpresa = db::text::trim(textoCampo(fila, "Nombre"));
        s.RucEmpresa = "RUC:" + textoCampo(fila, "RUC");
        s.CarpetaDatos = db::text::trim(textoCampo(fila, "Path"));
        s.TipoPlan = static_cast<std::int16_t>(common::clsCadenas::LeerCampo(fila, "Tipo_Plan").toInt());
        s.NivelesCuenta = NivelesEmpresa::Desde(db::text::trim(textoCampo(fila, "Niveles")),
                                                db::text::trim(textoCampo(fila, "INiveles")),
                                                db::text::trim(textoCampo(fila, "ENiveles")));
    }
    estado(s, 2, 2);
    estado(s, 3, 1);
    estado(s, 4, 1);
}

bool AbrirBaseEmpresa(Sesion& s, const fs::path& carpetaPedida, const std::string& codigo, const std::string& ano2,
                      bool terminarSiFalla) {
    const auto terminar = [&] {
        if (terminarSiFalla && s.enlaces.TerminarSesion) s.enlaces.TerminarSesion();
    };
    // A company without a data folder keeps its databases in the shared data folder, never in
    // whatever the current folder happens to be.
    fs::path carpeta = carpetaPedida;
    if (carpeta.empty()) {
        carpeta = s.UnidadDatos;
        if (s.CarpetaDatos.empty()) s.CarpetaDatos = carpeta;
    }
    std::error_code ec;
    if (!carpeta.empty() && !fs::exists(carpeta, ec)) fs::create_directories(carpeta, ec);

    if (db::text::trim(codigo).empty() || db::text::trim(ano2).empty()) {
        MsgError("No Empresa:" + s.CodigoEmpresa + "\n No Año :" + s.AnoProceso);
        terminar();
        return false;
    }

    fs::path archivo;
    try {
        archivo = carpeta / nombreBaseEmpresa(codigo, ano2);
    } catch (const std::invalid_argument& e) {
        MsgError(e.what());
        terminar();
        return false;
    }
    if (!fs::exists(archivo, ec)) {
        // A compacted copy left without its original by an interrupted compaction is the
        // company's data: it takes the file's place instead of a new empty database.
        const fs::path copia = carpeta / (archivo.stem().string() + "N.db");
        if (fs::exists(copia, ec)) fs::rename(copia, archivo, ec);
    }

    // The file is opened into BaseEmpresa only once it is open: until then the previous
    // company database stays in place for the windows that use it.
    if (!CrearBaseEmpresa(*s.GestorBases, archivo, s.ClaveBase, s.BaseEmpresa)) {
        cerrarPantallaInicio(s);
        terminar();
        return false;
    }
    const OrigenBaseEmpresa origen{*s.GestorBases, s.BaseSistemaLocal, s.BaseSistema, s.NivelesCuenta.LongitudCuenta};
    for (const std::string& error : CompletarBaseEmpresa(origen, s.BaseEmpresa, codigo)) MsgError(error);
    return true;
}

void QuedarSinEmpresa(Sesion& s) {
    if (s.BaseEmpresa.isOpen()) s.BaseEmpresa.close();
    s.CodigoEmpresa.clear();
    s.NombreEmpresa.clear();
    if (s.enlaces.ConfigurarMenus) s.enlaces.ConfigurarMenus(false);
    // The status bar as before a company is chosen: "Seleccione Empresa", no month, no code.
    if (s.enlaces.MostrarEstado)
        for (int panel : {2, 3, 4}) s.enlaces.MostrarEstado(panel, 1);
}

bool CrearBaseEmpresa(plugins::Archivodb& gestor, const fs::path& archivo, const std::string& clave,
                      db::Database& base) {
    std::error_code ec;
    if (!fs::exists(archivo, ec)) {
        try {
            db::Database::create(archivo).close();
        } catch (const std::exception&) {
            // the open below decides
        }
    }
    return gestor.RepairAndOpen(archivo, base, clave);
}

std::vector<std::string> CompletarBaseEmpresa(const OrigenBaseEmpresa& o, db::Database& base,
                                              const std::string& codigo) {
    std::vector<std::string> errores;
    // Another workstation holding the file is waited for under the lock rule; when the user
    // chooses not to wait, the rows come at a later opening.
    app::ReintentoPorBloqueo regla;
    auto copiar = [&](const char* tabla, const std::string& condicion, const std::vector<db::Value>& valores) {
        try {
            regla.ejecutar([&] {
                plugins::Archivodb::BloqueosAlLlamador esperados(o.gestor);
                o.gestor.CopyStructCTB(o.modelos, base, tabla, tabla, true, o.largoCuenta);
                return copiarFilas(o.sistema, tabla, base, tabla, condicion, valores, true);
            });
        } catch (const app::BloqueoAbandonado&) {
        } catch (const std::exception& e) {
            errores.emplace_back(e.what());
        }
    };
    copiar("xCtbEmp", "Codigo = ?1", {db::Value(codigo)});
    copiar("xCtbPas", {}, {});
    copiar("xCtbPa1", {}, {});
    return errores;
}

bool AbrirBaseSistema(Sesion& s, const fs::path& raiz) {
    const fs::path carpeta = carpetaBaseSistema(raiz);
    const fs::path archivo = carpeta / "VORLAN20.db";
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (!fs::exists(archivo, ec)) {
        try {
            db::Database::create(archivo, s.ClaveBaseNueva).close();
        } catch (const std::exception&) {
            // the open below decides
        }
    }

    // A handle of its own: the company database of the session stays open meanwhile.
    db::Database sistema;
    if (!s.GestorBases->RepairAndOpen(archivo, sistema, s.ClaveBaseNueva)) {
        cerrarPantallaInicio(s);
        MsgError("No se logra conectar la Base de Datos VORLAN20.db\n"
                 "Use Microsoft Access 97 para reparar la base de Datos; luego, reintente ingresar.\n"
                 "Se recomienda hacer una Copia de la Base de Datos por el explorador Windows antes de usar Access.");
        return false;
    }

    auto& gestor = *s.GestorBases;
    try {
        auto tr = sistema.transaction();
        for (const char* tabla : {"xCtbEmp", "SysUsers", "xCtbPas", "xCtbPa1"}) {
            if (gestor.CopyStructCTB(s.BaseSistemaLocal, sistema, tabla, tabla, true, 0) != -1)
                throw std::runtime_error(std::string("No se pudo crear la tabla ") + tabla);
            copiarFilas(s.BaseSistemaLocal, tabla, sistema, tabla, {}, {}, true);
        }
        if (gestor.CopyStructCTB(s.BaseSistemaLocal, sistema, "xCtbTrap", "xCtbTrap", true, 0) != -1)
            throw std::runtime_error("No se pudo crear la tabla xCtbTrap");
        tr.commit();
    } catch (const std::exception& e) {
        MsgError(e.what());
        return false;
    }
    sistema.close();
    return true;
}

} // namespace vorlan::shell
