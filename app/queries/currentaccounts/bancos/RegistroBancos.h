#pragma once
// The cash and bank queries' commands in the main window: "ConsultaBancos" opens the cash and
// bank movements, "ResumendeCtaCte" the current-account summary (called by the program at
// start-up).
namespace vorlan::queries {

void RegistrarComandosBancos();

} // namespace vorlan::queries
