#pragma once
// The function the voucher window answers for its formula evaluator: IF(condition, when true,
// when false). A call that cannot be answered is refused, so the evaluation fails with the
// evaluator's error status instead of keeping a value from before.
#include <string>

#include "expr/vsAwk.h"

namespace vorlan::vouchers {

// True when sExpr is an IF call with at least three arguments that all evaluate; dValue then
// holds the second argument's value when the first is not zero, else the third's. Otherwise
// false and dValue unchanged.
bool EvaluateUserDefinedFunction(expr::vsAwk& evaluador, const std::string& sExpr, double& dValue);

// Installs the window's answer on the evaluator's name callback.
void ConectarEvaluador(expr::vsAwk& evaluador);

} // namespace vorlan::vouchers
