/*
 * Answers IF calls for the formula evaluator, refusing a name without a parenthesis or with
 * another function before any argument is evaluated.
 */
#include "Evaluador.h"

#include "db/text.h"

namespace vorlan::vouchers {

bool EvaluateUserDefinedFunction(expr::vsAwk& evaluador, const std::string& sExpr, double& dValue) {
    if (sExpr.find('(') == std::string::npos) return false;
    const expr::Llamada l = expr::PartirLlamada(sExpr);
    if (!db::text::equalsNoCase(l.nombre, "IF")) return false;
    return expr::ResolverIF(evaluador, sExpr, dValue);
}

void ConectarEvaluador(expr::vsAwk& evaluador) {
    // The callback keeps a reference to the evaluator it is installed on.
    evaluador.setCallback([&evaluador](std::string& nombre, double& valor, bool& aceptar) {
        aceptar = EvaluateUserDefinedFunction(evaluador, nombre, valor);
    });
}

} // namespace vorlan::vouchers
