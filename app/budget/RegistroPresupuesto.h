#pragma once
// The budget element windows on the main window: the commands "Ingreso" and "Egreso" open them as
// child windows, or bring the open one to the front.

namespace vorlan::budget {

// Adds the registration of the two windows to the program's start-up.
void RegistrarComandosPresupuesto();

} // namespace vorlan::budget
