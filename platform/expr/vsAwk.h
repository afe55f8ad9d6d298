#pragma once
// The expression evaluator of the template formulas. Setting the expression evaluates it; the
// value and the status of the last evaluation are kept. Grammar, blanks ignored:
//   expr    := sum [ ("=" | "<>" | "<" | ">" | "<=" | ">=") sum ]     comparison gives 1 or 0
//   sum     := product { ("+" | "-") product }
//   product := unary { ("*" | "/") unary }
//   unary   := ("-" | "+") unary | number | name | name "(" args ")" | "(" expr ")"
// Numbers are written with digits and a decimal point. Every name (letters, digits and "_",
// beginning with a letter) and every function call goes to the name callback: a name as a whole
// token, a call as its whole text ("IF(A, B, C)"); the handler sets the value or refuses. A call's
// arguments are checked for syntax but not evaluated. The callback may set a new expression on the
// same evaluator: each evaluation keeps its own state, and the outer one's result is what stays.
#include <functional>
#include <string>
#include <vector>

namespace vorlan::expr {

inline constexpr int kEstadoCorrecto = 0;
inline constexpr int kEstadoSintaxis = 6;
inline constexpr int kEstadoVariable = 7;
inline constexpr int kEstadoParentesis = 8;
inline constexpr int kEstadoDivisionCero = 9;

// The message text of a status: "Sintaxis errada", "Error en la Variable", "Falta un parentesis",
// "Division entre cero"; empty for 0 and for any other code.
std::string MensajeEstado(int estado);

class vsAwk {
public:
    // nombre: the name or the whole call; valor: starts at 0, the handler may set it;
    // aceptar: starts true, the handler clears it to refuse the name.
    using Callback = std::function<void(std::string& nombre, double& valor, bool& aceptar)>;

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Evaluates the text; the expression, value and status then describe this evaluation.
    void setExpression(const std::string& texto);
    const std::string& Expression() const { return expresion_; }
    double Value() const { return valor_; }
    int Status() const { return estado_; }

private:
    friend class Analizador;
    friend bool ResolverIF(vsAwk&, const std::string&, double&);
    Callback callback_;
    std::string expresion_;
    double valor_ = 0;
    int estado_ = 0;
};

// A call "NAME(arg1, arg2, ...)" split into its name (trimmed) and its arguments, split at the
// commas outside parentheses. A text without "(" gives its trimmed self and no arguments.
struct Llamada {
    std::string nombre;
    std::vector<std::string> argumentos;
};
Llamada PartirLlamada(const std::string& texto);

// Resolves an IF call with the evaluator itself: each argument is evaluated; with three or more the
// value is the second when the first is not zero, else the third. False when an argument fails or
// there are fewer than three. The evaluator's own expression, value and status are kept.
bool ResolverIF(vsAwk& evaluador, const std::string& llamada, double& valor);

} // namespace vorlan::expr
