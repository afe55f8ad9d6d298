// The formula language: every operator, literals, references and the faults the parser reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>

#include "db/currency.h"
#include "db/date.h"
#include "report/formula.h"

using namespace vorlan;
using report::Formula;

namespace {

report::ContextoFormula contexto() {
    report::ContextoFormula c;
    c.campo = [](std::string_view a, std::string_view f) -> db::Value {
        if (a != "T") throw report::ErrorReporte(report::errores::Tabla, "alias");
        if (f == "A") return db::Value(db::Currency::fromRaw(105000));   // 10.50
        if (f == "B") return db::Value(3);
        if (f == "N") return db::Value("Ñandú");
        if (f == "F") return db::Value(*db::Date::make(2018, 3, 15));
        if (f == "Z") return db::Value::null();
        throw report::ErrorReporte(report::errores::Tabla, "campo");
    };
    c.parametro = [](std::string_view n) { return n == "P" ? db::Value("abc") : db::Value::null(); };
    c.formula = [](std::string_view n) { return n == "Doble" ? db::Value(6) : db::Value::null(); };
    return c;
}

std::string evalua(const std::string& f) { return Formula(f).evaluar(contexto()).toText(); }

} // namespace

TEST(Formula, EachOperatorGivesTheValueAnAccountantExpects) {
    struct Caso { const char* formula; const char* esperado; };
    const Caso casos[] = {
        {"{T.A} + {T.B}", "13.5"},
        {"{T.A} - 0.25", "10.25"},
        {"{T.A} * {T.B}", "31.5"},
        {"{T.A} / 2", "5.25"},
        {"-{T.A} + 1", "-9.5"},
        {"0.1 + 0.2 = 0.3", "True"},                      // exact decimals, not binary doubles
        {"{T.B} * 2 + 1", "7"},
        {"({T.B} + 1) * 2", "8"},
        {"'x' & {T.B} & \"y\"", "x3y"},
        {"'It''s'", "It's"},
        {"{T.B} = 3", "True"},
        {"{T.B} <> 3", "False"},
        {"{T.B} < 4", "True"},
        {"{T.B} > 4", "False"},
        {"{T.B} <= 3", "True"},
        {"{T.B} >= 3.01", "False"},
        {"{T.A} > {T.B}", "True"},
        {"{T.F} = CDATE('15/03/2018')", "True"},
        {"{T.F} < CDATE('1/4/2018')", "True"},
        {"{T.F} IN CDATE('01/03/2018') TO CDATE('31/03/2018')", "True"},
        {"{T.F} + 17", "01/04/2018"},
        {"'b' in 'a' to 'c'", "True"},
        {"'d' IN 'a' TO 'c'", "False"},
        {"Not ({T.B} = 3)", "False"},
        {"{T.B} = 1 Or {T.B} = 3 And {T.B} > 2", "True"},      // And binds tighter than Or
        {"Not {T.B} = 3 Or {T.B} = 3", "True"},
        {"{T.B} = 3 And Not ({T.B} = 4)", "True"},
        {"IIf({T.B} > 2, 'alto', 'bajo')", "alto"},
        {"IIf({T.B} > 5, 'alto', 'bajo')", "bajo"},
        {"'<' & Trim('  10   ') & '>'", "<10>"},
        {"Right('000099', 2)", "99"},
        {"Right('ÑANDÚ', 3)", "NDÚ"},                        // characters, not bytes
        {"Right('ab', 5)", "ab"},
        {"{?P} = 'ABC  '", "True"},                         // text ignores case and trailing blanks
        {"{T.N} = 'ÑANDÚ'", "True"},
        {"{@Doble} * {T.B}", "18"},
        {"{T.Z} + {T.A}", "10.5"},                          // an empty amount counts as 0
        {"True And False", "False"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(evalua(c.formula), c.esperado);
    }
}

TEST(Formula, FaultsAreReportedWithTheirPlace) {
    const char* malas[] = {
        "{T.A} +", "'sin cerrar", "IIf(1, 2)", "Right('a')", "Trim()", "CDATE('31/02/2018')", "{T.A} $ 1", "Foo(1)", "{T.A} IN 1", "(1 + 2",
        "{SinPunto}", "1 2",
    };
    for (const char* m : malas) {
        SCOPED_TRACE(m);
        try {
            Formula f(m);
            FAIL() << "parsed";
        } catch (const report::ErrorReporte& e) {
            EXPECT_EQ(e.numero(), report::errores::Formula);
        }
    }
    const char* alEvaluar[] = {"{T.A} / 0", "'a' * 2", "{T.N} - 1"};
    for (const char* m : alEvaluar) {
        SCOPED_TRACE(m);
        EXPECT_THROW(evalua(m), report::ErrorReporte);
    }
}

TEST(Formula, QuotedCallerValuesStayLiterals) {
    struct Caso { db::Value valor; const char* igualA; };
    const Caso casos[] = {
        {db::Value("x' Or 'a' = 'a"), "'x'' Or ''a'' = ''a'"},
        {db::Value("O'Brien"), "'O''Brien'"},
        {db::Value(db::Currency::fromRaw(-12500)), "(-1.25)"},
        {db::Value(7), "7"},
        {db::Value(*db::Date::make(2018, 3, 5)), "CDATE('05/03/2018')"},
        {db::Value(true), "True"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.igualA);
        const std::string citado = report::CitarEnFormula(c.valor);
        EXPECT_EQ(citado, c.igualA);
        // The literal reads back as the caller's value, never as more formula.
        EXPECT_TRUE(report::EsVerdadero(Formula(citado + " = " + citado).evaluar(contexto())));
        EXPECT_EQ(Formula(citado).evaluar(contexto()).toText(), c.valor.toText());
    }
    // A hostile value compared with a field selects nothing.
    EXPECT_EQ(evalua("{T.N} = " + report::CitarEnFormula(db::Value("x' Or 'a' = 'a"))), "False");
}

// A formula fixed for a report run gives the values of the formula itself, and fails where it
// fails; the parts that read only parameters are worked out once, so the fixed copy reads no
// parameter but one that cannot be read.
TEST(Formula, AFormulaFixedForARunGivesItsValuesWithoutReadingItsParametersAgain) {
    report::ContextoFormula c = contexto();
    c.parametro = [](std::string_view n) -> db::Value {
        if (n == "MESPRO") return db::Value(13);
        if (n == "P") return db::Value("abc");
        if (n == "NADA") return db::Value::null();
        throw report::ErrorReporte(report::errores::Parametro, "parámetro");
    };
    report::ContextoFormula sinParametros = c;
    sinParametros.parametro = [](std::string_view) -> db::Value {
        throw report::ErrorReporte(report::errores::Parametro, "parámetro leído otra vez");
    };
    const char* casos[] = {
        "IIf(1 <= {?MESPRO}, {T.A}, 0) + IIf(13 <= {?MESPRO}, {T.B}, 0) + IIf(14 <= {?MESPRO}, {T.A}, 0)",
        "0 - (IIf({?MESPRO} >= 13, {T.A} - {T.B}, {T.A}))",
        "IIf({?P} = 'ABC ', {T.B}, 1 / 0)",   // the branch not taken is never worked out
        "IIf({?P} = 'x', 1 / 0, {T.N})",
        "IIf({T.B} = 3, {?MESPRO} * 2, 1 / 0)",
        "IIf({T.B} = 4, 1 / 0, {?MESPRO})",
        "{?NADA} & Trim(' ' & {?P} & ' ') & Right({?P}, 2) & {T.B}",
        "{@Doble} * IIf({?MESPRO} > 12, 2, 3)",
        "IIf({T.Z} = 0, 1, 2) + {?MESPRO} / 4",
        "{T.F} + {?MESPRO}",
        "1 / 0 + {T.B}",                      // fails, as the formula fails
        "IIf({T.B} = 3, {?OTRO}, 1)",         // a parameter that fails fails where it is read
        "IIf({T.B} = 4, {?OTRO}, 1)",
    };
    for (const char* formula : casos) {
        SCOPED_TRACE(formula);
        const Formula f(formula);
        const Formula fija = f.fijada(c);
        EXPECT_EQ(fija.texto(), f.texto());
        std::optional<db::Value> esperado;
        try {
            esperado = f.evaluar(c);
        } catch (const report::ErrorReporte&) {
        }
        if (!esperado) {
            EXPECT_THROW(fija.evaluar(c), report::ErrorReporte);
            continue;
        }
        const db::Value v = fija.evaluar(c);
        EXPECT_EQ(v.kind(), esperado->kind());
        EXPECT_EQ(v.toText(), esperado->toText());
        if (std::string_view(formula).find("OTRO") == std::string_view::npos) {
            EXPECT_EQ(fija.evaluar(sinParametros).toText(), esperado->toText());
        }
    }
}

// A formula fixed where the fields have their places in a row reads them from the row it is
// pointed at, as the field reader reads them; a field without a place is read by the reader.
TEST(Formula, AFormulaFixedWithTheRowsPlacesReadsItsFieldsFromTheRow) {
    const db::Value filas[2][2] = {{db::Value(db::Currency::fromRaw(105000)), db::Value(3)},
                                   {db::Value(db::Currency::fromRaw(-20000)), db::Value::null()}};
    const db::Value* actual = nullptr;
    report::ContextoFormula c = contexto();
    c.campo = [&](std::string_view a, std::string_view f) -> db::Value {
        if (a == "T" && f == "N") return db::Value("Ñandú");
        if (a != "T" || (f != "A" && f != "B")) throw report::ErrorReporte(report::errores::Tabla, "campo");
        return actual ? actual[f == "A" ? 0 : 1] : db::Value::null();
    };
    report::ContextoFormula conLugares = c;
    conLugares.columna = [](std::string_view a, std::string_view f) { return a == "T" ? (f == "A" ? 0 : f == "B" ? 1 : -1) : -1; };
    conLugares.fila = &actual;
    report::ContextoFormula sinLector = conLugares;
    sinLector.campo = [](std::string_view, std::string_view) -> db::Value {
        throw report::ErrorReporte(report::errores::Tabla, "campo leído por el lector");
    };
    for (const char* formula : {"{T.A} + {T.B}", "IIf({T.B} = 3, {T.A} * 2, {T.A} - 1)", "{T.A} & '/' & {T.B}"}) {
        SCOPED_TRACE(formula);
        const Formula f(formula);
        const Formula fija = f.fijada(conLugares);
        ASSERT_EQ(fija.campos(), f.campos());
        for (const db::Value* fila : {&filas[0][0], &filas[1][0], static_cast<const db::Value*>(nullptr)}) {
            actual = fila;
            EXPECT_EQ(fija.evaluar(sinLector).toText(), f.evaluar(c).toText());
        }
    }
    actual = &filas[0][0];
    EXPECT_EQ(Formula("{T.N} & {T.B}").fijada(conLugares).evaluar(conLugares).toText(), "Ñandú3");
    EXPECT_THROW(Formula("{T.N} & {T.B}").fijada(conLugares).evaluar(sinLector), report::ErrorReporte);
}

// A fixed formula adds a run of terms one after another as the formula's own operators add
// them, whatever the terms hold: amounts, whole numbers, nulls, doubles, texts (a number in a
// text, or words), booleans, dates and an amount at the edge of the range. Each row gives the
// kind and text of the formula read field by field, or fails where it fails.
TEST(Formula, AFixedRunOfAdditionsGivesTheFormulasValuesOnEveryKindOfTerm) {
    const db::Value valores[] = {db::Value(db::Currency::fromRaw(105000)),  db::Value(db::Currency::fromRaw(-1)),
                                 db::Value(3),                              db::Value::null(),
                                 db::Value(2.5),                            db::Value("7"),
                                 db::Value("ab"),                           db::Value(true),
                                 db::Value(*db::Date::make(2018, 3, 15)),   db::Value(db::Currency::fromRaw(INT64_MAX - 5))};
    constexpr std::size_t n = std::size(valores);
    const db::Value* actual = nullptr;
    report::ContextoFormula c = contexto();
    c.campo = [&](std::string_view, std::string_view f) -> db::Value { return actual[f[0] - 'A']; };
    report::ContextoFormula conLugares = c;
    conLugares.columna = [](std::string_view, std::string_view f) { return f[0] - 'A'; };
    conLugares.fila = &actual;
    const char* formulas[] = {
        "{T.A} + {T.B} + {T.C} + {T.D}",
        "{T.A} - {T.B} - {T.C} + {T.D} + 0",
        "({T.A} - {T.B}) + ({T.C} - {T.D}) - {T.A}",
        "{T.A} + {T.B} & {T.C} - {T.D} - 1",
        "IIf(1 <= {?MESPRO}, {T.A}, 0) + IIf(2 <= {?MESPRO}, {T.B}, 0) + IIf(14 <= {?MESPRO}, {T.C}, 0) + {T.D}",
    };
    c.parametro = conLugares.parametro = [](std::string_view) { return db::Value(13); };
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        const Formula f(formula);
        const Formula fija = f.fijada(conLugares);
        db::Value fila[4];
        for (std::size_t i = 0; i < n * n * n * n; ++i) {
            for (std::size_t k = 0, resto = i; k < 4; ++k, resto /= n) fila[k] = valores[resto % n];
            actual = fila;
            std::optional<db::Value> esperado;
            try {
                esperado = f.evaluar(c);
            } catch (const std::exception&) {
            }
            if (!esperado) {
                EXPECT_ANY_THROW(fija.evaluar(conLugares)) << "fila " << i;
                continue;
            }
            const db::Value v = fija.evaluar(conLugares);
            ASSERT_EQ(v.kind(), esperado->kind()) << "fila " << i;
            ASSERT_EQ(v.toText(), esperado->toText()) << "fila " << i;
        }
    }
}
