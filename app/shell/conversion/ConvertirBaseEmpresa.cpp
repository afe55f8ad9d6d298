#include <system_error>

#include "Comun.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "common/clsCadenas.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "startup/Directorios.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;
using namespace detalle;

namespace {

// The earlier system databases, in the order in which they are looked for.
constexpr const char* VersionesAnteriores[] = {"29", "28", "27", "25"};

// Earlier system databases that can lie among the company files.
bool nuncaConvertir(const std::string& nombre) {
    std::string n = text::upper(nombre);
    return n == "VORLAN28.MDB" || n == "VORLAN24.MDB" || n == "VORLAN27.MDB" || n == "VORLAN25.MDB";
}

// The new company-year database of an earlier file: "D" in place of its letter, ".db".
fs::path nombreNuevo(const fs::path& destino, const std::string& nombreAnterior) {
    std::string nuevo = nombreAnterior.empty() ? std::string("D") : nombreAnterior;
    nuevo.front() = 'D';
    fs::path n(nuevo);
    n.replace_extension(".db");
    return destino / n;
}

int indiceCampo(const std::vector<std::string>& campos, const std::string& nombre) {
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (text::equalsNoCase(campos[i], nombre)) return static_cast<int>(i);
    return -1;
}

Value campo(const std::vector<Value>& fila, int indice) {
    return indice < 0 ? Value() : vorlan::common::clsCadenas::LeerCampo(fila[static_cast<std::size_t>(indice)]);
}

} // namespace

namespace detalle {

std::string letraArchivo(const fs::path& baseAnterior) {
    std::string n = text::upper(baseAnterior.filename().string());
    if (n == "VORLAN29.MDB") return "M";
    if (n == "VORLAN28.MDB" || n == "VORLAN27.MDB") return "C";
    return "";
}

Informe convertirBaseEmpresa(Sesion& s, const fs::path& baseAnterior, const fs::path& destino,
                             const AbridorOrigen& abrir, const Avance& avance) {
    Informe informe;
    const std::string letra = letraArchivo(baseAnterior);

    std::unique_ptr<BaseOrigen> anterior;
    try {
        anterior = abrir(baseAnterior);
    } catch (const std::exception&) {
        msgNoSeEncuentra(baseAnterior);
        return informe;
    }
    vorlan::plugins::Archivodb gestor;
    Database sistema;
    if (!gestor.RepairAndOpen(s.RutaBaseSistema, sistema, s.ClaveBase)) {
        msgNoSeEncuentra(s.RutaBaseSistema);
        return informe;
    }

    try {
        auto empresas = anterior->tabla("xCtbEmp");
        const auto& campos = empresas->campos();
        const int iPath = indiceCampo(campos, "Path");
        const int iCodigo = indiceCampo(campos, "Codigo");
        std::vector<int> iNiveles;
        for (int n = 1; n <= 7; ++n) iNiveles.push_back(indiceCampo(campos, "Nivel" + std::to_string(n)));
        Convertidor convertidor(gestor, sistema, Modo::Arranque, avance, informe, opcionesShell(s));

        while (empresas->siguiente()) {
            const auto fila = empresas->fila();
            const std::string path = text::trim(campo(fila, iPath).toText());
            const std::string codigo = text::trim(campo(fila, iCodigo).toText());
            std::vector<Value> niveles;
            for (int i : iNiveles) niveles.push_back(i < 0 ? Value() : fila[static_cast<std::size_t>(i)]);
            const fs::path carpeta = rutaLocal(s.UnidadPrograma, path);

            for (const auto& archivo : listarArchivos(carpeta, ".mdb")) {
                const std::string nombre = archivo.filename().string();
                // The company's files: the letter, the company code, the year.
                const std::string u = text::upper(nombre);
                bool delaEmpresa = letra.empty()
                                       ? (u[0] == 'C' || u[0] == 'M') && u.compare(1, codigo.size(), text::upper(codigo)) == 0
                                       : u.rfind(text::upper(letra + codigo), 0) == 0;
                if (!delaEmpresa) continue;
                if (avance.mensaje) avance.mensaje("Verificando " + nombre + "...");
                if (nuncaConvertir(nombre) || !archivoVisible(archivo)) continue;

                std::unique_ptr<BaseOrigen> origen;
                try {
                    origen = abrir(archivo);
                } catch (const DbError& e) {
                    if (e.code() != jet::Unrecognized) throw;
                    informe.noReconocidos.push_back(archivo);
                    continue;
                }
                if (!origen->tieneTabla("xCtbEmp")) continue;
                const fs::path nuevo = nombreNuevo(destino, nombre);
                std::error_code ec;
                if (fs::exists(nuevo, ec)) continue;   // an existing company-year database is never merged

                const int longCta = longitudCuenta(niveles);
                s.NivelesCuenta.LongitudCuenta = static_cast<std::int16_t>(longCta);
                try {
                    convertidor.convertirArchivo(*origen, nuevo, longCta);
                } catch (const DbError& e) {
                    if (e.code() != jet::Unrecognized) throw;
                    informe.noReconocidos.push_back(archivo);
                }
            }
        }
    } catch (const std::exception& e) {
        msgError(e.what());
    }
    if (std::string r = informe.resumen(); !r.empty())
        vorlan::ui::showMessage(r, "Informe", vorlan::ui::Icon::Warning);
    return informe;
}

} // namespace detalle

fs::path BuscarBaseVersionAnterior(Sesion& s, const AbridorOrigen& abrir) {
    for (const char* v : VersionesAnteriores) {
        const std::string version = std::string("Vorlan") + v;
        fs::path ruta = rutaLocal(s.UnidadPrograma, "\\Vorlan\\" + version + "\\Database Files\\" + version + ".mdb");
        if (!archivoVisible(ruta)) continue;
        try {
            abrir(ruta);
        } catch (const std::exception&) {
            msgNoSeEncuentra(ruta);
        }
        return ruta;
    }
    return {};
}

namespace {

// Registers the companies of the converted folder in the install folder's system database.
// False after telling the user that the system database could not be opened.
bool registrarDestino(Sesion& s, const fs::path& destino) {
    vorlan::plugins::Archivodb gestor;
    Database sistema;
    if (!gestor.RepairAndOpen(s.RutaBaseSistema, sistema, s.ClaveBase)) {
        msgNoSeEncuentra(s.RutaBaseSistema);
        return false;
    }
    RegistrarEmpresas(s, destino, sistema);
    return true;
}

} // namespace

void ConvertirVersionAnterior(Sesion& s, const AbridorOrigen& abrir) {
    const fs::path anterior = BuscarBaseVersionAnterior(s, abrir);
    if (anterior.empty()) return;

    vorlan::shell::MostrarDirectorio(s);
    if (s.ResultadoDialogo.empty()) return;
    const fs::path destino(s.ResultadoDialogo);

    ConvertirBaseEmpresa(s, anterior, destino, abrir);

    if (!registrarDestino(s, destino)) return;
    vorlan::ui::showMessage("Proceso Completo. Archivos generados en la carpeta:\n" + s.ResultadoDialogo + "\n",
                            vorlan::ui::applicationTitle(), vorlan::ui::Icon::Information);
}

Informe ConvertirCarpeta(Sesion& s, const fs::path& origen, const fs::path& destino, Database& sistema,
                         const AbridorOrigen& abrir, const Avance& avance) {
    Informe informe;
    vorlan::plugins::Archivodb gestor;
    Convertidor convertidor(gestor, sistema, Modo::Carpeta, avance, informe, opcionesShell(s));
    const auto archivos = listarArchivos(origen, ".mdb");
    informe.conArchivos = !archivos.empty();
    for (const auto& archivo : archivos) {
        const std::string nombre = archivo.filename().string();
        // The earlier system database and files of other kinds are passed over.
        if (text::upper(nombre.substr(0, 6)) == "VORLAN" || (nombre[0] != 'C' && nombre[0] != 'M')) continue;
        if (!archivoVisible(archivo)) continue;
        try {
            auto fuente = abrir(archivo);
            if (!fuente->tieneTabla("xCtbEmp")) continue;
            const fs::path nuevo = nombreNuevo(destino, nombre);
            std::error_code ec;
            if (fs::exists(nuevo, ec)) continue;   // never overwritten or merged
            const int longCta = longitudCuentaOrigen(*fuente);
            if (avance.porcentaje) avance.porcentaje(0);
            if (avance.archivo) avance.archivo(archivo);
            convertidor.convertirArchivo(*fuente, nuevo, longCta);
        } catch (const DbError& e) {
            if (e.code() == jet::Unrecognized) {
                informe.noReconocidos.push_back(archivo);
                continue;
            }
            msgError(e.what());
        } catch (const std::exception& e) {
            msgError(e.what());
        }
    }
    if (std::string r = informe.resumen(); !r.empty())
        vorlan::ui::showMessage(r, "Informe", vorlan::ui::Icon::Warning);
    return informe;
}

namespace detalle {

void ejecutarConvertidor(Sesion& s, const fs::path& origen, const fs::path& destino, const AbridorOrigen& abrir,
                         const Avance& avance) {
    vorlan::plugins::Archivodb gestor;
    Informe informe;
    {
        Database sistema;
        if (!gestor.RepairAndOpen(s.RutaBaseSistema, sistema, s.ClaveBase)) {
            msgNoSeEncuentra(s.RutaBaseSistema);
            return;
        }
        std::error_code ec;
        if (!fs::is_directory(origen.parent_path(), ec)) {
            msgError("No existe la carpeta de origen: \n" + origen.parent_path().string());
            return;
        }
        informe = ConvertirCarpeta(s, origen.parent_path(), destino, sistema, abrir, avance);
    }
    // Success is reported only for databases actually written.
    if (informe.archivos.empty()) {
        std::string texto = "No se convirtió ninguna base de datos de la carpeta:\n" + origen.parent_path().string();
        if (!informe.conArchivos) texto += "\nLa carpeta no tiene archivos .mdb.";
        else if (informe.noReconocidos.empty())
            texto += "\nSus archivos no son bases de datos de empresa, o ya estaban convertidos en el destino.";
        vorlan::ui::showMessage(texto, "Informe", vorlan::ui::Icon::Warning);
        return;
    }
    if (!registrarDestino(s, destino)) return;
    vorlan::ui::showMessage("Proceso Completo. Bases de datos convertidas: " + std::to_string(informe.archivos.size()) +
                                ".\nHaga el Proceso de Recuperación de Saldos (Utilitarios, Recuperación de Saldos)\n"
                                "desde Apertura hasta Diciembre por cada año que tenga datos.",
                            "Informe", vorlan::ui::Icon::None);
}

} // namespace detalle

} // namespace vorlan::shell::conversion
