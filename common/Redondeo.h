#pragma once
// Rounding of an amount half away from zero through its decimal text, so that the binary noise
// of a double (1.005 held as 1.00499999...) does not turn a half into a loss.
#include <optional>

namespace vorlan::common {

// The amount rounded to `decimales` places, halves away from zero: 1.005 gives 1.01 and -0.005
// gives -0.01. No amount (null) gives 0. Callers keep amounts below 10^13 at 2 decimals.
double Redondear(std::optional<double> importe, int decimales);

} // namespace vorlan::common
