#pragma once
// The fixed-asset register on the main window: the command "ActivoFijo" opens its window, and
// every journal line editor opens the new-asset entry from its new-asset button.
namespace vorlan::assets {

// Adds the registration of the asset window and the line editor's asset entry to the program's
// start-up.
void RegistrarActivoFijo();

} // namespace vorlan::assets
