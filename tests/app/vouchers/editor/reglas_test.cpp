/*
 * Checks the line rules as plain function calls, with no editor window or database behind them.
 * Tables of cases pair a document, voucher or series text with the expected answer, and single
 * checks cover the optional parts of an answer and its limits. Rules that may have no answer
 * return something that can be empty, which the tests check as a condition or dereference to read.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "ReglasLinea.h"

using namespace vorlan;
using namespace vorlan::vouchers;

namespace {
// Dereferences the parse result unchecked, so it takes only literals that parse as an amount.
db::Currency M(const char* t) { return *db::Currency::parse(t); }
}

TEST(ReglasLinea, FormatosPorTipoDeDocumento) {
    // Each number and the flag after it make one FormatoCaja: "01" expects {4, false} for the
    // series and {8, false} for the number.
    struct Caso {
        const char* tipo;
        int serie;
        bool serieLibre;
        int numero;
        bool numeroLibre;
    };
    for (const Caso& c : {Caso{"00", 20, true, 20, true}, Caso{"01", 4, false, 8, false}, Caso{"02", 4, false, 8, false},
                          Caso{"03", 4, false, 8, false}, Caso{"05", 1, false, 11, false}, Caso{"55", 1, false, 11, false},
                          Caso{"10", 4, false, 20, true}, Caso{"11", 20, true, 15, true}, Caso{"12", 20, true, 20, true},
                          Caso{"13", 20, true, 20, true}, Caso{"21", 20, true, 20, true}, Caso{"22", 4, false, 20, true},
                          Caso{"50", 3, false, 20, true}, Caso{"54", 3, false, 20, true}, Caso{"56", 4, false, 11, false},
                          Caso{"91", 20, true, 20, true}, Caso{"31", 4, false, 12, false}, Caso{"99", 4, false, 12, false}}) {
        const FormatoDocumento f = FormatoPorTipo(c.tipo);
        // The series format is optional and is dereferenced next, so an unset one must stop the
        // test here; the cases after it then do not run.
        ASSERT_TRUE(f.serie) << c.tipo;
        EXPECT_EQ(*f.serie, (FormatoCaja{c.serie, c.serieLibre})) << c.tipo;
        EXPECT_EQ(f.numero, (FormatoCaja{c.numero, c.numeroLibre})) << c.tipo;
    }
    EXPECT_EQ(FormatoPorTipo("50").captionSerie, "Aduana");
    EXPECT_EQ(FormatoPorTipo("51").captionSerie, "Aduana");
    EXPECT_EQ(FormatoPorTipo("54").captionSerie, "Serie");
    EXPECT_TRUE(FormatoPorTipo("02").fPago);
    EXPECT_FALSE(FormatoPorTipo("01").fPago);
    EXPECT_EQ(*FormatoPorTipo("10").textoSerie, "1683");
    // The nroAl format matches the type's own number format in the table above: {8, false} for
    // "03", {20, true} for "12".
    EXPECT_EQ(*FormatoPorTipo("03").nroAl, (FormatoCaja{8, false}));
    EXPECT_EQ(*FormatoPorTipo("12").nroAl, (FormatoCaja{20, true}));
    for (const char* t : {"00", "91", "97", "98"}) EXPECT_TRUE(FormatoPorTipo(t).noDomiciliado) << t;
    EXPECT_FALSE(FormatoPorTipo("01").noDomiciliado);
    // "81".."86" empty the series and keep its format.
    const FormatoDocumento f81 = FormatoPorTipo("81");
    // An unset format is a valid answer here, so these codes cannot join the table above, which
    // requires one.
    EXPECT_FALSE(f81.serie);
    EXPECT_EQ(*f81.textoSerie, "");
    EXPECT_EQ(f81.numero, (FormatoCaja{12, false}));
}

TEST(ReglasLinea, FormatosDeReferencia) {
    // The pair holds the series format first and the number format second.
    EXPECT_EQ(FormatoReferencia("01"), std::make_pair(FormatoCaja{4, false}, FormatoCaja{8, false}));
    EXPECT_EQ(FormatoReferencia("11"), std::make_pair(FormatoCaja{20, true}, FormatoCaja{15, true}));
    EXPECT_EQ(FormatoReferencia("50"), std::make_pair(FormatoCaja{3, false}, FormatoCaja{20, true}));
    EXPECT_EQ(FormatoReferencia("31"), std::make_pair(FormatoCaja{4, false}, FormatoCaja{12, false}));
    EXPECT_EQ(FormatoReferencia(""), std::make_pair(FormatoCaja{4, false}, FormatoCaja{12, false}));
    EXPECT_EQ(FormatoReferencia("05"), std::make_pair(FormatoCaja{1, false}, FormatoCaja{11, false}));
    EXPECT_EQ(FormatoReferencia("46"), std::make_pair(FormatoCaja{4, false}, FormatoCaja{20, true}));
    EXPECT_EQ(FormatoReferencia("97"), std::make_pair(FormatoCaja{20, true}, FormatoCaja{20, true}));
}

TEST(ReglasLinea, SeriesFijas) {
    struct Caso {
        const char* tipo;
        const char* entrada;
        const char* salida;
        ResultadoSerie r;
    };
    // A short series is put in capitals and its digits filled with zeros to four characters, the
    // letter staying in front: "f1" gives "F001", "12" gives "0012". Letters alone ("FE") and an
    // empty series pass unchanged. The first letter allowed depends on the type: "B001" is refused
    // for 02, while "b1" is taken for 03.
    for (const Caso& c : {Caso{"01", "f1", "F001", ResultadoSerie::Aceptada}, Caso{"01", "12", "0012", ResultadoSerie::Aceptada},
                          Caso{"01", "X001", "X001", ResultadoSerie::PrimerCaracter},
                          Caso{"01", "FE", "FE", ResultadoSerie::Aceptada},
                          Caso{"01", "F-01", "F-01", ResultadoSerie::Caracteres},
                          Caso{"02", "E001", "E001", ResultadoSerie::Aceptada},
                          Caso{"02", "B001", "B001", ResultadoSerie::PrimerCaracter},
                          Caso{"03", "b1", "B001", ResultadoSerie::Aceptada}, Caso{"99", "", "", ResultadoSerie::Aceptada}}) {
        std::string serie = c.entrada;
        // FormatoSerie rewrites its argument in place, so the text is compared after the call; the
        // refused inputs come back as they went in.
        EXPECT_EQ(FormatoSerie(serie, LetrasSerie(c.tipo)), c.r) << c.tipo << " " << c.entrada;
        EXPECT_EQ(serie, c.salida) << c.tipo << " " << c.entrada;
    }
    // A referenced series of type 01 may not begin with B; of type 03 it may.
    std::string b = "B001";
    // The same string goes into both calls, so the second check relies on the refusal leaving it
    // unchanged.
    EXPECT_EQ(FormatoSerie(b, LetrasSerieReferencia("01")), ResultadoSerie::PrimerCaracter);
    EXPECT_EQ(FormatoSerie(b, LetrasSerieReferencia("03")), ResultadoSerie::Aceptada);
}

TEST(ReglasLinea, UltimoDiaDelPeriodo) {
    // The period number runs one ahead of the month: "05" is April and "13" December. "01" and
    // "14" therefore match no month of the year and give no date.
    EXPECT_EQ(UltimoDiaPeriodo("05", "2024")->display(), "30/04/2024");
    EXPECT_EQ(UltimoDiaPeriodo("13", "2024")->display(), "31/12/2024");
    EXPECT_EQ(UltimoDiaPeriodo("04", "2024")->display(), "31/03/2024");
    EXPECT_FALSE(UltimoDiaPeriodo("01", "2024"));
    EXPECT_FALSE(UltimoDiaPeriodo("14", "2024"));
}

TEST(ReglasLinea, CuadreYTasaDeAjuste) {
    // Currency keeps four decimals, so 0.0004 and 0.0005 are neighbouring values and fix the limit
    // exactly.
    EXPECT_TRUE(Cuadrado(M("0.0004")));
    EXPECT_FALSE(Cuadrado(M("0.0005")));
    EXPECT_FALSE(Cuadrado(M("12.50")));
    // Debit total first, then credit total: the amount returned goes on the side that falls short,
    // here 1250 - 1000 = 250 to the debit.
    Cuadre c = ImporteCuadre(M("1000"), M("1250"), {}, {});
    EXPECT_EQ(c.debe, M("250"));
    EXPECT_TRUE(c.haber.isZero());
    c = ImporteCuadre(M("1080"), M("1000"), {}, {});
    EXPECT_EQ(c.haber, M("80"));
    EXPECT_TRUE(c.debe.isZero());
    // The line's own stored amounts leave the sums first.
    c = ImporteCuadre(M("1500"), M("1250"), M("500"), {});
    // 1500 - 500 leaves 1000 of debit against 1250, so 250 is missing; with the 500 still counted,
    // the credit side would be the short one.
    EXPECT_EQ(c.debe, M("250"));
    EXPECT_EQ(TextoTasa(*TasaAjuste(M("3700") - M("12.50"), M("1000"))), "3.687500");
    EXPECT_EQ(TextoTasa(*TasaAjuste(M("3700") + M("12.50"), M("1000"))), "3.712500");
    // 3712.3459 / 1000 is 3.7123459: the seventh decimal is cut, as rounding would give 3.712346.
    EXPECT_EQ(TextoTasa(*TasaAjuste(M("3712.3459"), M("1000"))), "3.712345");
    // A zero divisor gives no rate instead of a division.
    EXPECT_FALSE(TasaAjuste(M("100"), {}));
}

TEST(ReglasLinea, TiposQueControlanDocumentos) {
    // The codes sit on both sides of each limit: 010 and 019 are taken but 009 and 020 are not,
    // and likewise 040 and 050 against 039 and 051.
    for (const char* t : {"601", "705", "010", "019", "040", "050"}) EXPECT_TRUE(TipoControlaDocumento(t)) << t;
    for (const char* t : {"009", "020", "039", "051", "900"}) EXPECT_FALSE(TipoControlaDocumento(t)) << t;
}
