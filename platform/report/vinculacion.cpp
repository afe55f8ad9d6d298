/*
 * Turns the run values held in an EstadoReporte into changes on a Reporte: where its tables live,
 * what its parameters hold and how its rows are sorted. BaseReporte builds the database path, and
 * VincularTablas assigns it to every table together with a table name. LlenarParametros and
 * ReemplazarOrden work on the same Reporte independently of that binding. Bad names, tables or
 * sort keys are thrown as ErrorReporte, which the message functions near the end can show to the
 * user. Nothing is kept in memory between calls; only the viewer settings persist, in an INI file.
 */
#include "report/vinculacion.h"

#include <QCoreApplication>
#include <QSettings>
#include <QWidget>
#include <cstdlib>

#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::report {

namespace {

// QSettings cannot be copied; returning the temporary directly builds it in the caller's variable.
QSettings ajustes() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vorlan"), QStringLiteral("Vorlan II"));
}

// "2024" gives "24"; a text of fewer than two characters comes back unchanged.
std::string anoDosDigitos(const std::string& ano) { return ano.size() >= 2 ? ano.substr(ano.size() - 2) : ano; }

} // namespace

// With duplicate aliases the first wins. An empty result can also mean a binding whose File is
// empty, and VincularTablas treats both alike.
std::string ArchivoDeAlias(const std::vector<ArchivoAlias>& lista, const std::string& alias) {
    for (const auto& a : lista)
        if (db::text::lower(a.Alias) == db::text::lower(alias)) return a.File;
    return {};
}

int PosicionEnArreglo(const std::vector<std::string>& arreglo, const std::string& valor, int cuenta, int inicio) {
    // Both ends are clamped, so a count larger than the array or a negative start cannot index
    // outside it.
    const int hasta = std::min(cuenta, static_cast<int>(arreglo.size()));
    for (int i = std::max(0, inicio); i < hasta; ++i)
        if (arreglo[static_cast<std::size_t>(i)] == valor) return i;
    return -1;
}

std::string QuitarCaracter(const std::string& texto, char caracter) {
    std::string r;
    for (char c : texto)
        if (c != caracter) r += c;
    return r;
}

std::string LeerConfiguracionVisor(const std::string& clave, const std::string& defecto) {
    QSettings s = ajustes();
    const QString k = QStringLiteral("ApVorlanII/") + QString::fromStdString(clave);
    // Testing for the key, not for an empty value, lets a setting stored as empty text win over
    // the default.
    if (!s.contains(k)) return defecto;
    return s.value(k).toString().toStdString();
}

void GrabarConfiguracionVisor(const std::string& clave, const std::string& valor) {
    QSettings s = ajustes();
    s.setValue(QStringLiteral("ApVorlanII/") + QString::fromStdString(clave), QString::fromStdString(valor));
}

std::filesystem::path UnidadDePrograma(const std::filesystem::path& LocalizacionExe) {
    std::filesystem::path p = LocalizacionExe;
    // Without this step "/x/Vorlan/VORLAN20/" would lose only its empty last part on the first
    // parent_path() and give "/x/Vorlan" instead of "/x".
    if (!p.has_filename()) p = p.parent_path();   // a trailing separator
    return p.parent_path().parent_path();
}

std::filesystem::path BaseReporte(const EstadoReporte& e) {
    // Prefix "D", code "001" and year "2024" give "D00124.db".
    const std::string nombre = e.PrefijoBase + e.tcEmpPro + anoDosDigitos(e.tcAnoPro) + ".db";
    // The parts come from the caller, and a separator or ".." among them would make the path point
    // to another folder.
    if (nombre.find('/') != std::string::npos || nombre.find('\\') != std::string::npos || nombre.find("..") != std::string::npos)
        throw ErrorReporte(errores::Tabla, "Nombre de base de datos no válido: " + nombre);
    if (e.PrefijoBase == "D") return e.LocalizacionData / nombre;
    return UnidadDePrograma(e.LocalizacionExe) / "Temp" / nombre;
}

void VincularTablas(Reporte& r, const EstadoReporte& e, bool aliasExacto, const TablaPorDefecto& porDefecto) {
    // Computed once before the loop, so an invalid database name throws before any table is
    // changed.
    const std::filesystem::path base = BaseReporte(e);
    for (int i = 0; i < r.CantidadTablas(); ++i) {
        const std::string alias = r.NombreTabla(i);
        std::string archivo;
        if (aliasExacto) {
            for (const auto& a : e.ListaArchivos)
                if (a.Alias == alias) {
                    archivo = a.File;
                    break;
                }
        } else if (!e.ListaArchivos.empty()) {
            archivo = ArchivoDeAlias(e.ListaArchivos, alias);
        }
        // An empty archivo means "not decided yet": a binding with an empty File falls through to
        // the default here, and an empty default falls through to the stored name below.
        if (archivo.empty() && porDefecto) {
            try {
                archivo = porDefecto(alias);
            } catch (const std::invalid_argument& x) {
                throw ErrorReporte(errores::Tabla, x.what());
            }
        }
        if (archivo.empty()) archivo = r.UbicacionTabla(i);
        r.FijarUbicacion(i, base, archivo);
    }
}

std::optional<db::Value> ValorPorTipo(const ValorParametro& p) {
    const int tipo = p.tipo.value_or(0);
    if (tipo == 0 || tipo == 1 || tipo == 3) {
        const std::string t = p.valor.toText();
        const char* inicio = t.c_str();
        char* fin = nullptr;
        // strtod also accepts hexadecimal, "inf" and "nan". An x or n inside the part it consumed
        // reveals those, and they become 0: "0x10" gives 0, while "12 nov" gives 12 because its n
        // lies after the number.
        double d = std::strtod(inicio, &fin);
        // Only the leading number of the text, with "." as the decimal point.
        if (fin == inicio || t.find_first_of("xXnN") < static_cast<std::size_t>(fin - inicio)) d = 0;
        return db::Value(d);
    }
    if (tipo == 2 || tipo == 4) return p.valor;
    return std::nullopt;
}

void LlenarParametros(Reporte& r, const EstadoReporte& e) {
    for (std::size_t i = 0; i < e.ListaParametros.size(); ++i) {
        // Parameter fields count from 1, so list element 0 fills field 1. A skipped type code
        // still uses up its position.
        const int n = static_cast<int>(i) + 1;
        r.Parametro(n);   // a field beyond the last is an error even for a value it would not take
        if (auto v = ValorPorTipo(e.ListaParametros[i])) r.AgregarValorParametro(n, *v);
    }
}

bool OrdenReemplazableVisor(const std::string& a) {
    // rfind(x, 0) == 0 tests for a prefix, with case respected: "FORMATO8.rpt" matches and
    // "formato8.rpt" does not.
    return a.rfind("FORMATO8", 0) == 0 || a.rfind("FORMATO14", 0) == 0 || a.rfind("RelaciondeCheques", 0) == 0;
}

bool OrdenReemplazableVentana(const std::string& a) {
    // "MovimientoBancos.rpt" must match whole, unlike the two prefixes around it.
    return a.rfind("MovimientodeCtaCte", 0) == 0 || a == "MovimientoBancos.rpt" || a.rfind("DocumentosPendientes", 0) == 0;
}

// Works in stages: split the text at commas, split each key into table and field, turn tables into
// indexes, then swap the sort fields. An empty sSort, or a trailing comma, leaves an empty key and
// throws.
void ReemplazarOrden(Reporte& r, const std::string& sSort, bool porNombre) {
    const std::string limpio = QuitarCaracter(sSort, '`');
    std::vector<std::string> claves;
    std::size_t desde = 0;
    for (;;) {
        auto coma = limpio.find(',', desde);
        claves.push_back(db::text::trim(limpio.substr(desde, coma == std::string::npos ? std::string::npos : coma - desde)));
        if (coma == std::string::npos) break;
        desde = coma + 1;
    }
    struct Clave { std::string tabla, campo; };
    std::vector<Clave> partes;
    for (const auto& k : claves) {
        // The last dot separates the field, so "a.b.c" is field "c" of table "a.b".
        auto p = k.rfind('.');
        if (p == std::string::npos) throw ErrorReporte(errores::Orden, "Clave de orden sin tabla: \"" + k + "\"");
        partes.push_back({k.substr(0, p), k.substr(p + 1)});
    }
    std::vector<std::string> tablas;
    if (porNombre) {
        for (int i = 0; i < r.CantidadTablas(); ++i) tablas.push_back(r.NombreTabla(i));
    } else {
        // Without names, order of first appearance decides: "B.x, A.y, B.z" gives B index 0 and A
        // index 1, whatever the report calls its tables.
        for (const auto& p : partes)
            if (PosicionEnArreglo(tablas, p.tabla, static_cast<int>(tablas.size())) < 0) tablas.push_back(p.tabla);
    }
    // Every key is checked before the report's own sort fields are dropped.
    std::vector<std::pair<int, std::string>> nuevos;
    for (const auto& p : partes) {
        int t = PosicionEnArreglo(tablas, p.tabla, static_cast<int>(tablas.size()));
        if (t < 0 || t >= r.CantidadTablas()) throw ErrorReporte(errores::Orden, "El reporte no tiene la tabla " + p.tabla);
        nuevos.emplace_back(t, p.campo);
    }
    const int n = r.CantidadOrden();
    // Removal is always at position 1, and the count is read beforehand because it shrinks as
    // fields go.
    for (int i = 0; i < n; ++i) r.BorrarOrden(1);
    for (const auto& [t, campo] : nuevos) r.AgregarOrden(t, campo, false);
}

void MostrarError(const ErrorReporte& e) { ui::showMessage(e.texto(), "Error", ui::Icon::Critical); }

void MostrarExcepcionActual() {
    try {
        // Rethrows the exception being handled so the handlers below can sort it by type; with
        // none active, this ends the program through std::terminate.
        throw;
    } catch (const ErrorReporte& e) {
        MostrarError(e);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
    } catch (...) {
        ui::showMessage("Error inesperado al preparar el reporte.", "Error", ui::Icon::Critical);
    }
}

std::filesystem::path RutaDefinicion(const std::filesystem::path& LocalizacionExe, bool texto, const std::string& crArchivo) {
    if (crArchivo.empty() || crArchivo.find('/') != std::string::npos || crArchivo.find('\\') != std::string::npos || crArchivo == ".." )
        throw ErrorReporte(errores::Definicion, "Nombre de reporte no válido: \"" + crArchivo + "\"");
    const char* carpeta = texto ? "Text Files" : "Report Files";
    std::filesystem::path ruta = LocalizacionExe / carpeta / crArchivo;
    std::error_code ec;
    // The error_code overload makes a failed lookup count as "not there" instead of throwing.
    // Without an application object there is no program folder to try, so the first path is
    // returned.
    if (std::filesystem::exists(ruta, ec) || !QCoreApplication::instance()) return ruta;
    std::filesystem::path junto = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / carpeta / crArchivo;
    // When neither file exists the install folder's path is returned, so the caller must still
    // handle a missing file.
    return std::filesystem::exists(junto, ec) ? junto : ruta;
}

QWidget* BuscarControl(QWidget* formulario, const std::string& nombre) {
    if (!formulario) return nullptr;
    const QString n = QString::fromStdString(nombre);
    // The search covers children at every depth but not the form itself, and the first match wins.
    for (QWidget* w : formulario->findChildren<QWidget*>())
        if (w->objectName().compare(n, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

QWidget* BuscarControl(QWidget* formulario, const std::string& nombre, int indice) {
    // Name "txtDato" with index 2 looks for "txtDato_2".
    return BuscarControl(formulario, nombre + "_" + std::to_string(indice));
}

// A null form ends in the same error as a missing control, so the result is never null.
QWidget* ExigirControl(QWidget* formulario, const std::string& nombre, int indice) {
    QWidget* w = indice < 0 ? BuscarControl(formulario, nombre) : BuscarControl(formulario, nombre, indice);
    if (!w)
        throw ErrorReporte(errores::Definicion,
                           "El formulario no tiene el control " + nombre + (indice < 0 ? "" : "(" + std::to_string(indice) + ")"));
    return w;
}

} // namespace vorlan::report
