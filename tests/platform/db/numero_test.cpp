// What a user types into an amount, rate or quantity box: one table of texts and what each reads.
#include <gtest/gtest.h>

#include "db/numero.h"

using namespace vorlan::db;

namespace {

// The kind of box a row stands for. It selects both the ClaseNumero given to LeerNumero and which
// of the three typed readers is run on the same text.
enum class Tipo { Importe, Tasa, Cantidad };

struct Caso {
    const char* texto;
    Tipo tipo;
    // Decimals the column holds. The test also derives from it the factor between escalado and the
    // unit of the typed value.
    int decimales;
    // Expected value times 10^decimales, or the refusal.
    std::int64_t escalado;
    // With a refusal here, escalado is not compared, so the 0 in those rows is only a filler.
    FallaNumero falla;
};

constexpr auto OK = FallaNumero::Ninguna;

// Each row is read by its own kind and decimals, so one text may pass in one row and fail in
// another: "1,000" is 1000 as a quantity and a Coma refusal as a rate. The largest amount follows
// from the 64-bit store of ten-thousandths: 922337203685477.58 becomes 9223372036854775800, just
// under the limit of 9223372036854775807, while .59 would need 9223372036854775900.
const Caso kCasos[] = {
    // amounts, two decimals
    {"100.00", Tipo::Importe, 2, 10000, OK},
    {"1,234.56", Tipo::Importe, 2, 123456, OK},
    {"1,234,567.8", Tipo::Importe, 2, 123456780, OK},
    {"  -12.5 ", Tipo::Importe, 2, -1250, OK},
    {"+7", Tipo::Importe, 2, 700, OK},
    {".5", Tipo::Importe, 2, 50, OK},
    {"5.", Tipo::Importe, 2, 500, OK},
    {"118.000", Tipo::Importe, 2, 11800, OK},              // zeros beyond the column change nothing
    {"", Tipo::Importe, 2, 0, OK},                         // an empty box holds 0
    {"1O0.00", Tipo::Importe, 2, 0, FallaNumero::Caracter},  // a letter O, never 0.00
    {"100,5", Tipo::Importe, 2, 0, FallaNumero::Miles},      // never 1,005.00
    {"1,00", Tipo::Importe, 2, 0, FallaNumero::Miles},
    {"1234,567", Tipo::Importe, 2, 0, FallaNumero::Miles},
    {",123", Tipo::Importe, 2, 0, FallaNumero::Miles},
    {"1.234,56", Tipo::Importe, 2, 0, FallaNumero::Miles},
    {"12.345", Tipo::Importe, 2, 0, FallaNumero::Decimales},
    {"1 000", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {"--5", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {"5-", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {"-", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {".", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {"1.2.3", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {"1e3", Tipo::Importe, 2, 0, FallaNumero::Caracter},
    {"99999999999999999999", Tipo::Importe, 2, 0, FallaNumero::Desborde},
    {"1234567890123456", Tipo::Importe, 2, 0, FallaNumero::Desborde},        // read, but beyond Currency
    {"922337203685477.58", Tipo::Importe, 2, 92233720368547758, OK},          // the largest amount of two decimals
    {"922337203685477.59", Tipo::Importe, 2, 0, FallaNumero::Desborde},
    {"-922337203685477.58", Tipo::Importe, 2, -92233720368547758, OK},
    // rates: six decimals in a line, four in the rate table
    {"3.315", Tipo::Tasa, 6, 3315000, OK},
    {"3,315", Tipo::Tasa, 6, 0, FallaNumero::Coma},         // a rate has no thousands: never 3315
    {"3315", Tipo::Tasa, 6, 3315000000, OK},                // typed without a separator (the bound asks)
    {"1,000", Tipo::Tasa, 0, 0, FallaNumero::Coma},
    {"3.3155555", Tipo::Tasa, 6, 0, FallaNumero::Decimales}, // never stored whole
    {"3.3155555", Tipo::Tasa, 4, 0, FallaNumero::Decimales},
    {"3.3155", Tipo::Tasa, 4, 33155, OK},
    {"3,3", Tipo::Tasa, 4, 0, FallaNumero::Coma},
    {"9999999999999.5", Tipo::Tasa, 6, 0, FallaNumero::Desborde},
    {"0.000000", Tipo::Tasa, 6, 0, OK},
    // quantities and percentages
    {"2.5", Tipo::Cantidad, 4, 25000, OK},
    {"33.33", Tipo::Cantidad, 2, 3333, OK},
    {"33,5", Tipo::Cantidad, 2, 0, FallaNumero::Miles},
    {"1,000", Tipo::Cantidad, 0, 1000, OK},
    {"3.5", Tipo::Cantidad, 0, 0, FallaNumero::Decimales},
};

} // namespace

// Reads each text twice, through LeerNumero for the exact fault or scaled integer, and through the
// typed reader for the value callers get, so that the two paths cannot drift apart.
TEST(NumeroTecleado, TheTableOfTypedTexts) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(std::string("\"") + c.texto + "\" decimals " + std::to_string(c.decimales));
        const ClaseNumero clase = c.tipo == Tipo::Importe ? ClaseNumero::Importe
                                  : c.tipo == Tipo::Tasa  ? ClaseNumero::Tasa
                                                          : ClaseNumero::Cantidad;
        const NumeroTecleado n = LeerNumero(c.texto, clase, c.decimales);
        EXPECT_EQ(n.falla, c.falla);
        if (c.falla != OK) {
            // A refusal must come with a message to show, and the typed reader must return an
            // empty optional instead of a figure.
            EXPECT_FALSE(MensajeNumero("Debe", c.texto, n).empty());
            switch (c.tipo) {
            case Tipo::Importe: EXPECT_FALSE(LeerImporte(c.texto, c.decimales)); break;
            case Tipo::Tasa: EXPECT_FALSE(LeerTasa(c.texto, c.decimales)); break;
            case Tipo::Cantidad: EXPECT_FALSE(LeerCantidad(c.texto, c.decimales)); break;
            }
            // There is no value to compare after a refusal.
            continue;
        }
        EXPECT_EQ(n.escalado, c.escalado);
        EXPECT_TRUE(MensajeNumero("Debe", c.texto, n).empty());
        switch (c.tipo) {
        case Tipo::Importe: {
            const auto v = LeerImporte(c.texto, c.decimales);
            // The optional is dereferenced next, so an empty one has to end the test here; the
            // rows after it are then not run.
            ASSERT_TRUE(v);
            // raw() counts ten-thousandths: "1,234.56" gives escalado 123456 and raw 12345600. The
            // factor is right for two or four decimals only, so an accepted amount with another
            // count needs its own.
            EXPECT_EQ(v->raw(), c.escalado * (c.decimales == 2 ? 100 : 1));
            break;
        }
        case Tipo::Tasa: {
            const auto v = LeerTasa(c.texto, c.decimales);
            ASSERT_TRUE(v);
            // millionths() has six decimals: "3.3155" in a column of four gives 33155, times 100
            // is 3315500. Accepted rows with six decimals compare unchanged.
            EXPECT_EQ(v->millionths(), c.escalado * (c.decimales == 4 ? 100 : 1));
            break;
        }
        case Tipo::Cantidad: {
            const auto v = LeerCantidad(c.texto, c.decimales);
            ASSERT_TRUE(v);
            double d = static_cast<double>(c.escalado);
            // Brings the scaled integer back to a plain quantity, 25000 with four decimals
            // becoming 2.5. Repeated division may round, which the comparison below tolerates by a
            // few units in the last place.
            for (int i = 0; i < c.decimales; ++i) d /= 10;
            EXPECT_DOUBLE_EQ(*v, d);
            break;
        }
        }
    }
}

// MensajeNumero is called in two forms. The one with a decimal count is given no class, so the
// cases that depend on the class pass a reading already made by LeerNumero.
TEST(NumeroTecleado, TheMessageNamesTheFieldAndTheFault) {
    const std::string m = MensajeNumero("Debe", "1O0.00", 2);
    EXPECT_NE(m.find("Debe"), std::string::npos);
    EXPECT_NE(m.find("1O0.00"), std::string::npos);
    // Seven decimals are typed where six fit, and the message states the limit of the column.
    EXPECT_NE(MensajeNumero("Tipo de Cambio", "3.3155555", 6).find("6 decimales"), std::string::npos);
    EXPECT_NE(MensajeNumero("Haber", "100,5", 2).find("miles"), std::string::npos);
    // A rate typed with a comma is told to take the point for its decimals.
    const std::string coma = MensajeNumero("Compra", "3,315", LeerNumero("3,315", ClaseNumero::Tasa, 4));
    EXPECT_NE(coma.find("use el punto (.) para los decimales"), std::string::npos) << coma;
    // The digits alone fit 64 bits, even scaled to cents as 123456789012345600; it is the further
    // step to ten-thousandths that leaves the range.
    EXPECT_NE(MensajeNumero("Debe", "1234567890123456", LeerNumero("1234567890123456", ClaseNumero::Importe, 2))
                  .find("demasiado grande"),
              std::string::npos);
    // An empty box is 0, and says so.
    EXPECT_TRUE(LeerNumero("  ", 2).vacio);
    // Blanks alone still yield a value, unlike a refusal, so the result can be dereferenced.
    EXPECT_EQ(LeerImporte("   ")->raw(), 0);
}
