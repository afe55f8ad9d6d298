#pragma once
// The session row of SysUsers, the status bar and the end of a session.
#include <string>

#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::app { class Herramientas; class Anfitrion; }

namespace vorlan::shell {

struct Entorno;

// Restores the session values from the first row of SysUsers (nothing when empty).
void CargarPreferencias(Sesion& s, db::Database& db);

// Writes the status bar, panel 1 "Status" ... 6 "Usuario", by mode; panel 3 also shows the
// tool "Bloqueo" exactly when MesBloqueado is 1.
void MostrarEstado(Sesion& s, app::Herramientas& h, int panel, int modo, const std::string& texto = {});

// Closes BaseEmpresa, BaseSistemaLocal and BaseTrabajo; every error ignored.
void CerrarBases(Sesion& s);

// Ends the session after a failed login or a database that cannot be opened: closes the
// databases, blanks company, period and year of the session row, closes connections 1 and 3
// and ends the program (Entorno::finPrograma).
void TerminarSesion(Sesion& s, Entorno& e);

// The ordinary exit: closes the databases and connections and, when company, period and year
// are all set, writes them with the window rectangle and the options into the session row.
// True when the row was written.
bool GrabarSesion(Sesion& s, app::Anfitrion* ventana);

// The company, period and year in use written into the session row as soon as they are chosen,
// so that the next start-up opens them also after an exit that never reached GrabarSesion. Nothing
// is written while one of them is empty or the system database is closed; false then and on error.
bool GrabarEleccion(Sesion& s);

// Two-digit period "01".."14" for a numeric value; empty when out of range.
std::string PeriodoTexto(int periodo);
// Numeric value of a period text ("03" -> 3); 0 when it is not a number.
int ValorPeriodo(const std::string& mes);

} // namespace vorlan::shell
