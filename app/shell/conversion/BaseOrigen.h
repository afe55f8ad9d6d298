#pragma once
// The databases of earlier program versions as the conversions read them (common/anteriores).
#include "anteriores/OrigenAnterior.h"

namespace vorlan::shell::conversion {
using vorlan::conversion::AbridorOrigen;
using vorlan::conversion::abrirBaseJet;
using vorlan::conversion::BaseOrigen;
using vorlan::conversion::TablaOrigen;
} // namespace vorlan::shell::conversion
