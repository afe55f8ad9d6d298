#pragma once
// The windows and dialogs of the program: every folder built on the shell adds its commands to the
// shell's list of registrations (shell::registrosComandos), which start-up gives the main window.
// The program calls it once before start-up; a test of the whole main window may too. A new window
// joins the program, and the keyboard walk of every window (tests/app/walk), by registering here.
namespace vorlan {

// Adds the registrations of every folder, in the order they are given their targets: a key
// registered twice keeps the later one.
void RegistrarComandosPrograma();

} // namespace vorlan
