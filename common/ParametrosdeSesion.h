#pragma once
// ParametrosdeSesion: the session values that a caller sets on a command plug-in before it
// runs the plug-in's action. The main program owns every database and connection named here;
// a plug-in only uses them and closes only what it opened itself. No password is among them:
// a plug-in that opens a database file itself does so through AbrirBaseDatos, which the main
// program runs with the password it keeps.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "db/database.h"

class QWidget;

namespace vorlan::common {

class ConexionADO;

// The selector of the plug-ins that serve several reports or registers.
struct SelectorPlugin {
    int tiReporte = 0;
    std::string tcTipo;
    std::string tsCodigo;
    std::string tsTipo;
    int tiAcceso = 0;               // the access level of the user's option row
    bool IsSimplificado = false;    // simplified-regime books
    bool boBackupRestore = false;   // True backup, False restore
    int tiCerrado = 0;              // the processing period is closed
    std::string tcCuenta;           // account filter
};

struct ParametrosdeSesion {
    vorlan::db::Database* tdb = nullptr;           // the system database
    vorlan::db::Database* tdbEmpresa = nullptr;    // the company-year database
    vorlan::db::Database* tdbWorkArea = nullptr;   // the work database (plug-ins name it tdbWorkArea
    vorlan::db::Database* tdbWork = nullptr;       //   or tdbWork: both point to it)
    ConexionADO* tadoCn1 = nullptr;                // connection on the company-year database
    ConexionADO* tadoCnWrk = nullptr;              // connection on the work database

    std::filesystem::path tcPath;                  // the company data folder (also LocalizacionData)
    std::filesystem::path LocalizacionData;
    std::filesystem::path LocalizacionExe;         // the program folder

    std::string tpsUserName;                       // the user code
    // Opens a database file of the plug-in's own (the taxpayer lookup database, a copy, a
    // restore) with the password the main program keeps. Empty for a plug-in that opens no
    // file itself. Throws as db::Database::open does.
    std::function<vorlan::db::Database(const std::filesystem::path& archivo)> AbrirBaseDatos;

    std::string tcCia;       // company name
    std::string tcRUC;       // company RUC
    std::string tcEmpPro;    // company code
    std::string tcMesPro;    // processing period "01".."14"
    std::string tcAnoPro;    // processing year "YYYY"
    std::string tcFechSys;   // session date "DD-MM-YYYY"
    int tiLongCta = 0;       // account length, the sum of the level digits
    std::string tcNiveles;   // account level string, e.g. "21112"
    std::string tcNivelesIngresos, tcNivelesEgresos;   // level strings of the budget items
    int tiLongIngresos = 0, tiLongEgresos = 0;         // lengths of a full budget item code
    std::string RUC;         // the bare RUC: the last 11 characters of tcRUC

    QWidget* NewHDC = nullptr;   // the owner of the plug-in's modal window

    // Selector members.
    int tiReporte = 0;
    std::string tcTipo;
    std::string tsCodigo;
    std::string tsTipo;
    int tiAcceso = 0;
    bool IsSimplificado = false;
    bool boBackupRestore = false;
    int tiCerrado = 0;
    std::string tcCuenta;

    // Sets the work database under both of its names.
    void setWorkDatabase(vorlan::db::Database* db) { tdbWorkArea = db; tdbWork = db; }
    // Sets the company data folder under both of its names.
    void setDataFolder(const std::filesystem::path& folder) { tcPath = folder; LocalizacionData = folder; }
    void setSelector(const SelectorPlugin& s) {
        tiReporte = s.tiReporte;
        tcTipo = s.tcTipo;
        tsCodigo = s.tsCodigo;
        tsTipo = s.tsTipo;
        tiAcceso = s.tiAcceso;
        IsSimplificado = s.IsSimplificado;
        boBackupRestore = s.boBackupRestore;
        tiCerrado = s.tiCerrado;
        tcCuenta = s.tcCuenta;
    }
};

// The session's period as a plug-in's context takes it: the company-year database, the year and
// the period, the account and budget-item levels and lengths, and the user. `C` names them
// empresa, ano, mes, longCta, niveles, nivelesIngresos, nivelesEgresos, longIngresos, longEgresos
// and usuario; the plug-in adds what else it takes.
template <class C>
C ContextoDelPeriodo(const ParametrosdeSesion& p) {
    C c;
    c.empresa = p.tdbEmpresa;
    c.ano = p.tcAnoPro;
    c.mes = p.tcMesPro;
    c.longCta = p.tiLongCta;
    c.niveles = p.tcNiveles;
    c.nivelesIngresos = p.tcNivelesIngresos;
    c.nivelesEgresos = p.tcNivelesEgresos;
    c.longIngresos = p.tiLongIngresos;
    c.longEgresos = p.tiLongEgresos;
    c.usuario = p.tpsUserName;
    return c;
}

} // namespace vorlan::common
