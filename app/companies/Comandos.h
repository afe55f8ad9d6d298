#pragma once
// The main window's commands of this folder: "prCreaEmp" opens the company registry, "utAccesos"
// opens the users window for the administrator and the password change for every other user.
namespace vorlan::app {

// Adds the commands to the shell's registrations; call once before start-up.
void RegistrarComandosEmpresas();

} // namespace vorlan::app
