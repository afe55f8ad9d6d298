#pragma once
// What both report viewer plug-ins share: the database file of a report, the binding of its
// tables, the parameter values by position and type code, the sort override, the viewer
// setting and the helpers the dialogs use.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/value.h"
#include "report/reporte.h"

class QWidget;

namespace vorlan::report {

// A caller's binding of a report table alias to a database table.
struct ArchivoAlias {
    std::string Alias;
    std::string File;
};

// A parameter value and its type code (nullopt: no code, as Parameters appends).
struct ValorParametro {
    db::Value valor;
    std::optional<int> tipo;
};

// The run values a viewer holds for its caller.
struct EstadoReporte {
    std::string tcEmpPro, tcMesPro, tcAnoPro;
    std::string sSort, sWhere, sSql;
    std::filesystem::path tcPath, LocalizacionExe, LocalizacionData;
    std::string tpsUserName;
    std::string sFilePrefix, PrefijoBase;
    std::string crArchivo;
    std::vector<ValorParametro> ListaParametros;
    std::vector<ArchivoAlias> ListaArchivos;
};

// The caller's table for a report table alias that no binding names: a table name, or empty text
// to keep the table stored in the definition. A std::invalid_argument it throws is reported as
// an ErrorReporte of a table.
using TablaPorDefecto = std::function<std::string(const std::string& alias)>;
// The File of the first binding whose Alias equals the alias without regard to case; "" when none.
std::string ArchivoDeAlias(const std::vector<ArchivoAlias>& lista, const std::string& alias);
// Index of the first element from `inicio` to cuenta - 1 exactly equal to the value; -1 when none.
int PosicionEnArreglo(const std::vector<std::string>& arreglo, const std::string& valor, int cuenta, int inicio = 0);
// The text without any occurrence of the character.
std::string QuitarCaracter(const std::string& texto, char caracter);

// Setting `clave` of section "ApVorlanII" of the per-user settings, or the default.
std::string LeerConfiguracionVisor(const std::string& clave, const std::string& defecto);
void GrabarConfiguracionVisor(const std::string& clave, const std::string& valor);

// The database file of every table of a report: for the prefix "D" the company-year database
// LocalizacionData/"D" + code + yy + ".db"; for any other prefix the work database
// <drive>/Temp/prefix + code + yy + ".db", the drive being the root folder that holds the
// program's install folder <drive>/Vorlan/VORLAN20 (LocalizacionExe).
std::filesystem::path BaseReporte(const EstadoReporte& e);
// The root folder standing for the drive of the install folder.
std::filesystem::path UnidadDePrograma(const std::filesystem::path& LocalizacionExe);

// Points every table of the report at BaseReporte: a binding of ListaArchivos first (alias
// compared without regard to case, or exactly when `aliasExacto`), then the caller's default
// table, then the table's own stored name.
void VincularTablas(Reporte& r, const EstadoReporte& e, bool aliasExacto, const TablaPorDefecto& porDefecto);

// A parameter value by its type code: 0, 1, 3 or no code, the leading number of its text as a
// double (0 when none); 2 or 4, unchanged; any other code, nothing.
std::optional<db::Value> ValorPorTipo(const ValorParametro& p);
// Fills the report's parameter fields by position, in call order.
void LlenarParametros(Reporte& r, const EstadoReporte& e);

// The report families whose sort fields the caller's sSort replaces.
bool OrdenReemplazableVisor(const std::string& crArchivo);     // the report dialog's viewer
bool OrdenReemplazableVentana(const std::string& crArchivo);   // the window viewer
// Replaces the report's sort fields by the keys of sSort ("Tabla.Campo, ..."; grave accents
// dropped). `porNombre`: each key's table is found among the report's tables by its name;
// otherwise the n-th distinct table named is the report's n-th table.
void ReemplazarOrden(Reporte& r, const std::string& sSort, bool porNombre);

// The error box of the viewers: "n description", title "Error", the critical icon.
void MostrarError(const ErrorReporte& e);
// Called inside a catch block: shows the exception being handled in the same box (an
// ErrorReporte as above, any other error with its description).
void MostrarExcepcionActual();

// The report definition to open: LocalizacionExe/"Report Files" (or "Text Files") / name,
// or the one shipped beside the program when the folder does not hold it.
std::filesystem::path RutaDefinicion(const std::filesystem::path& LocalizacionExe, bool texto, const std::string& crArchivo);

// A child control of the form by its name, compared without regard to case; element i of a
// control array is named nombre + "_" + i. nullptr when there is none.
QWidget* BuscarControl(QWidget* formulario, const std::string& nombre);
QWidget* BuscarControl(QWidget* formulario, const std::string& nombre, int indice);
// The same, as an ErrorReporte naming the control when the form does not have it (indice < 0:
// a single control).
QWidget* ExigirControl(QWidget* formulario, const std::string& nombre, int indice = -1);

} // namespace vorlan::report
