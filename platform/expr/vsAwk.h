#pragma once
// The expression evaluator of the template and statement formulas. Setting the expression
// evaluates it; the value and the status of the last evaluation are kept. Grammar, blanks ignored:
//   expr    := sum [ ("=" | "<>" | "<" | ">" | "<=" | ">=") sum ]     comparison gives 1 or 0
//   sum     := product { ("+" | "-") product }
//   product := unary { ("*" | "/") unary }
//   unary   := ("-" | "+") unary | power
//   power   := operand { "^" signed }          left to right: 2^3^2 = 64; -2^2 = -4
//   signed  := ("-" | "+") signed | operand    a sign after "^" belongs to the exponent
//   operand := number | name | name "(" args ")" | "[" account | "(" expr ")"
// Numbers are written with digits and a decimal point. Every name (letters, digits and "_",
// beginning with a letter; a non-ASCII UTF-8 character counts as a letter), every account operand ("[" up to the next operator, "[1011]") and
// every function call goes to the name callback: a name or an account operand as a whole token,
// a call as its whole text ("IF(A, B, C)"); the handler sets the value or refuses. A call's
// arguments are checked for syntax but not evaluated. The callback may set a new expression on the
// same evaluator: each evaluation keeps its own state, and the outer one's result is what stays.
//
// A formula that cannot be evaluated has a status other than 0 and the value 0: a caller reads
// Status() before it uses the value, and reports the status (MensajeEstado) instead of a 0.
//
// Splitting: FS holds separator characters; setting F(0) splits a text at every one of them into
// the fields F(1) to F(NF), each exactly the characters between two separators (untrimmed, an
// empty field kept): with FS "()/*-+^", "10--5" gives "10", "" and "5".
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
    double Val() const { return valor_; }
    int Status() const { return estado_; }

    // The separator characters of the split.
    void FS(std::string separadores) { fs_ = std::move(separadores); }
    const std::string& FS() const { return fs_; }
    // F(0) = text: splits it. Only field 0 is set; any other index throws std::out_of_range.
    void F(int indice, const std::string& texto);
    // Field i of the last split, 1 to NF; F(0) is the whole text. Throws std::out_of_range
    // outside 0 to NF.
    const std::string& F(int indice) const;
    // The number of fields of the last split; 0 for an empty text.
    int NF() const { return static_cast<int>(campos_.size()); }

private:
    friend class Analizador;
    friend bool ResolverIF(vsAwk&, const std::string&, double&);
    Callback callback_;
    std::string expresion_;
    double valor_ = 0;
    int estado_ = 0;
    std::string fs_;
    std::string texto_;
    std::vector<std::string> campos_;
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
