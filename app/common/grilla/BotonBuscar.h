#pragma once
// The main program's side of the find dialog (common/grilla): the dialog under its name here,
// the journal line a find over journal lines leaves for its opener, and the hook through which
// the program's modal dialogs are shown.
#include <QDialog>
#include <functional>
#include <string>

#include "common/grilla/DialogoBuscar.h"
#include "grilla/Grilla.h"

namespace vorlan::app {

using common::BotonBuscar;

// The line order a find over journal lines leaves for its opener.
extern std::string RetornoDialogoAux;

// How the program's modal dialogs are shown (the one hook of ui::modalDialogs); tests replace it.
std::function<void(QDialog&)>& MostrarDialogoModal();

} // namespace vorlan::app
