#pragma once
// The session values that the program hands a plug-in or report component: the open databases
// and connections, the folders and the company's values. The database password is not among
// them: a caller adds an opener (AbrirBaseDatos) for the plug-ins that open database files
// themselves.
#include "ParametrosdeSesion.h"

class QWidget;

namespace vorlan::shell {

struct Sesion;

// tadoCn1 is the first connection (the company-year database), tadoCnWrk the third (the work
// database); NewHDC is `principal`.
common::ParametrosdeSesion ParametrosSesion(Sesion& s, QWidget* principal);

} // namespace vorlan::shell
