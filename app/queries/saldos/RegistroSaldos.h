#pragma once
// The balance queries' commands in the main window: "SumasporCuenta", "ConsultaAnalisisdeAuxiliares"
// and "ConsultaAnalisis" open their windows (called by the program at start-up).
namespace vorlan::app {

void RegistrarComandosSaldos();

} // namespace vorlan::app
