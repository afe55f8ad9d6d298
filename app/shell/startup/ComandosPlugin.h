#pragma once
// The shell's side of the plug-in commands: the session values a command plug-in receives,
// and its run with the database steps that the backup, restore and re-indexing need.
#include "Plugins.h"
#include "host/Despachador.h"
#include "session/Sesion.h"

class QWidget;

namespace vorlan::shell {

// The session values of a plug-in row: the databases, connections, folders and company values
// of the session, with the exceptions of the classes that take other values.
common::ParametrosdeSesion ParametrosPlugin(Sesion& s, const app::Comando& c, QWidget* principal);
// The selector of the row; access levels come from the user's rights.
common::SelectorPlugin SelectorDePlugin(const Sesion& s, const app::Comando& c);

// Runs the plug-in of a command row. The backup, restore and re-indexing close the company
// database around the run and open it again on the session's company and year.
common::ResultadoPlugin EjecutarComandoPlugin(Sesion& s, const app::Comando& c, QWidget* principal,
                                              const common::VerificacionAcceso& acceso = {},
                                              common::RegistroPlugins& registro = common::RegistroPlugins::Instancia());

} // namespace vorlan::shell
