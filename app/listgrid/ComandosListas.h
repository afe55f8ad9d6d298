#pragma once
// The main window's commands that act on the active list window's grid manager: find, layout,
// select-all, copy, cut, paste, replace and the copy of rates or chart from another company.
namespace vorlan::app {

class Anfitrion;

void RegistrarComandosListas(Anfitrion& p);

} // namespace vorlan::app
