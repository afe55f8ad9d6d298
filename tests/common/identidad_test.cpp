#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Identidad.h"
#include "Redondeo.h"

using namespace vorlan::common;

TEST(Identidad, IsValidRUC) {
    struct Caso { const char* ruc; bool valido; };
    const Caso casos[] = {
        {"20000000028", true},    // s = 14, c = 8
        {"20000000010", true},    // c = 10 becomes 0
        {"20000000061", true},    // c = 11 becomes 1
        {"10123456781", true},
        {"20100070970", true},    // a real company's number
        {"20000000020", false},
        {"00000000000", false},   // s = 0 gives 1
        {"2000000002A", false},   // a letter is never a digit worth 0
        {"20A00000028", false},
        {"2000000002 ", false},
        {" 20000000028", false},
        {"2000000002", false},    // ten digits
        {"200000000280", false},  // twelve digits
        {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(IsValidRUC(c.ruc), c.valido) << c.ruc;
}

TEST(Identidad, RUCdesdeDNIyValidarDNI) {
    struct Caso { const char* dni; const char* ruc; bool dniValido; };
    const Caso casos[] = {
        {"12345678", "10123456781", true},   // s = 143, c = 11 becomes 1
        {"  12345678 ", "10123456781", false},   // trimmed for the RUC; the DNI check takes it as typed
        {"00000000", "10000000006", true},   // s = 5, c = 6
        {"1234567", "", false},
        {"123456789", "", false},
        {"1234567A", "", false},             // a letter gives no RUC at all
        {"1234 678", "", false},
        {"", "", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RUCdesdeDNI(c.dni), c.ruc) << c.dni;
        EXPECT_EQ(ValidarDNI(c.dni), c.dniValido) << c.dni;
        if (*c.ruc) {
            EXPECT_TRUE(IsValidRUC(c.ruc)) << c.ruc;
        }
    }
}

TEST(Redondeo, MitadesLejosDeCero) {
    struct Caso { std::optional<double> importe; int decimales; double esperado; };
    const Caso casos[] = {
        {1.005, 2, 1.01},      // held as 1.00499999999999989...
        {-2.344, 2, -2.34},
        {0.125, 2, 0.13},
        {-0.005, 2, -0.01},
        {std::nullopt, 2, 0.0},
        {0.0, 2, 0.0},
        {2.675, 2, 2.68},      // held below the half
        {1234567.895, 2, 1234567.9},
        {-1234567.894, 2, -1234567.89},
        {0.5, 0, 1.0},
        {-1.5, 0, -2.0},
        {1.23456, 4, 1.2346},
        {99999999999.995, 2, 100000000000.0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Redondear(c.importe, c.decimales), c.esperado)
            << (c.importe ? std::to_string(*c.importe) : "null") << " " << c.decimales;
}
