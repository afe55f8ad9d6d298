#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "clsCadenas.h"

using vorlan::common::clsCadenas;
using vorlan::db::Currency;
using vorlan::db::Date;
using vorlan::db::Value;
namespace filtro = vorlan::common::filtro;

TEST(Cadenas, NombreMesAndColumnaSaldo) {
    const std::vector<std::pair<int, const char*>> meses = {
        {0, "Apertura"}, {1, "Enero"}, {8, "Agosto"}, {9, "Setiembre"}, {12, "Diciembre"}, {13, "Cierre"}};
    for (const auto& [i, nombre] : meses) EXPECT_EQ(clsCadenas::NombreMes(i), nombre) << i;
    EXPECT_THROW(clsCadenas::NombreMes(-1), std::out_of_range);
    EXPECT_THROW(clsCadenas::NombreMes(14), std::out_of_range);

    const std::vector<std::pair<int, const char*>> columnas = {
        {0, "Apertura_Debe"}, {1, "Apertura_Haber"}, {2, "Enero_Debe"}, {19, "Setiembre_Haber"},
        {26, "Cierre_Debe"}, {27, "Cierre_Haber"}};
    for (const auto& [i, nombre] : columnas) EXPECT_EQ(clsCadenas::ColumnaSaldo(i), nombre) << i;
    // The closing period's pair 14 (indexes 28 and 29) does not exist.
    EXPECT_THROW(clsCadenas::ColumnaSaldo(28), std::out_of_range);
    EXPECT_THROW(clsCadenas::ColumnaSaldo(-1), std::out_of_range);
}

TEST(Cadenas, PadAndReplicate) {
    struct Case { const char* texto; int ancho; const char* relleno; const char* izquierda; const char* derecha; };
    const Case cases[] = {
        {"5", 2, "0", "05", "50"},
        {"12", 2, "0", "12", "12"},
        {"", 3, "0", "000", "000"},
        {" 7", 3, " ", "  7", " 7 "},           // not trimmed
        {"1041101", 5, " ", "1041101", "1041101"},   // longer than the width: kept whole
        {"Ñu", 4, "*", "**Ñu", "Ñu**"},          // widths count characters
        {"10", 5, "9xyz", "99910", "10999"},     // only the first fill character counts
        {"ab", 4, "ñ", "ññab", "abññ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clsCadenas::PadLeft(c.texto, c.ancho, c.relleno), c.izquierda) << c.texto;
        EXPECT_EQ(clsCadenas::PadRight(c.texto, c.ancho, c.relleno), c.derecha) << c.texto;
    }
    EXPECT_THROW(clsCadenas::PadLeft("1", -1, "0"), std::invalid_argument);
    EXPECT_THROW(clsCadenas::PadRight("1", 3, ""), std::invalid_argument);

    EXPECT_EQ(clsCadenas::Replicate(3, "ab"), "aaa");
    EXPECT_EQ(clsCadenas::Replicate(0, "-"), "");
    EXPECT_THROW(clsCadenas::Replicate(-1, "-"), std::invalid_argument);
    EXPECT_THROW(clsCadenas::Replicate(2, ""), std::invalid_argument);
}

TEST(Cadenas, SplitAndReplace) {
    EXPECT_EQ(clsCadenas::SplitText("1,234,567.50", ","), "1234567.50");
    EXPECT_EQ(clsCadenas::SplitText("Fecha&", "&"), "Fecha");
    EXPECT_EQ(clsCadenas::SplitText("F001-0042", "-"), "F0010042");
    EXPECT_EQ(clsCadenas::SplitText("sin", ""), "sin");
    EXPECT_EQ(clsCadenas::SplitTextPiezas("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(clsCadenas::SplitTextPiezas("", ","), (std::vector<std::string>{""}));

    struct Case { const char* texto; const char* buscar; const char* valor; const char* text; const char* variable; };
    const Case cases[] = {
        // ReplaceText replaces wherever the text stands; ReplaceVariable only whole names.
        {"A+B*2", "A", "100.5", "100.5+B*2", "100.5+B*2"},
        {"SUMMN+SUMMNX", "SUMMN", "7", "7+7X", "7+SUMMNX"},
        {"TCC*A", "C", "9", "T99*A", "TCC*A"},
        {"Marca 1/2/3", "/", "-", "Marca 1-2-3", "Marca 1-2-3"},
        {"RUC:20123456789", "RUC:", "", "20123456789", "20123456789"},
        {"Codigo >= '010' AND Codigo <= '039'", "Codigo", "a.Tipo",
         "a.Tipo >= '010' AND a.Tipo <= '039'", "a.Tipo >= '010' AND a.Tipo <= '039'"},
        {"aaa", "aa", "b", "ba", "aaa"},
        {"x", "", "y", "x", "x"},
        {"Año+Añob", "Año", "1", "1+1b", "1+Añob"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clsCadenas::ReplaceText(c.texto, c.buscar, c.valor), c.text) << c.texto;
        EXPECT_EQ(clsCadenas::ReplaceVariable(c.texto, c.buscar, c.valor), c.variable) << c.texto;
    }
}

TEST(Cadenas, Fechas) {
    struct Fin { const char* texto; int y, m, d; };
    const Fin fines[] = {
        {"01/02/2024", 2024, 2, 29},   // leap year
        {"01/02/2023", 2023, 2, 28},
        {"01/02/2000", 2000, 2, 29},
        {"01/02/1900", 1900, 2, 28},
        {"01/12/2021", 2021, 12, 31},
        {"15/04/2021", 2021, 4, 30},
        {"1/9/2021", 2021, 9, 30},
    };
    for (const auto& f : fines) EXPECT_EQ(clsCadenas::FechaFinMes(f.texto), *Date::make(f.y, f.m, f.d)) << f.texto;
    EXPECT_THROW(clsCadenas::FechaFinMes("01/13/2021"), std::invalid_argument);
    EXPECT_THROW(clsCadenas::FechaFinMes(""), std::invalid_argument);

    struct Valida { const char* texto; bool ok; };
    const Valida validas[] = {
        {"29/02/2024", true}, {"29/02/2023", false}, {"31/04/2021", false}, {"1/1/2021", true},
        {" 15/06/2021 ", true}, {"15-06-2021", false}, {"2021-06-15", false}, {"15/06/21", false},
        {"00/06/2021", false}, {"15/6/2021x", false}, {"", false}, {"aa/bb/cccc", false},
        // the program's years: 1900 to 2100
        {"01/01/1900", true}, {"31/12/2100", true}, {"31/12/1899", false}, {"01/01/2101", false}, {"05/03/0024", false},
    };
    for (const auto& v : validas) EXPECT_EQ(clsCadenas::EsFecha(v.texto), v.ok) << v.texto;

    struct Meses { const char* desde; const char* hasta; int meses; };
    const Meses meses[] = {
        {"01/01/2021", "31/01/2021", 0},
        {"15/01/2021", "01/03/2021", 2},
        {"01/11/2020", "01/02/2021", 3},
        {"01/03/2021", "01/01/2021", -2},
        {"2021-01-01", "2021-12-31", 11},
    };
    for (const auto& m : meses) EXPECT_EQ(clsCadenas::MesesEntreFechas(m.desde, m.hasta), m.meses) << m.desde;
    EXPECT_THROW(clsCadenas::MesesEntreFechas("x", "01/01/2021"), std::invalid_argument);

    EXPECT_EQ(clsCadenas::FechaTexto(*Date::make(2021, 3, 15)), "Lunes, 15 de Marzo de 2021");
    EXPECT_EQ(clsCadenas::FechaTexto(*Date::make(2021, 9, 4)), "Sábado, 4 de Setiembre de 2021");
    EXPECT_EQ(clsCadenas::FechaTexto(*Date::make(1899, 12, 24)), "Domingo, 24 de Diciembre de 1899");
}

TEST(Cadenas, NivelesDeCuenta) {
    EXPECT_EQ(clsCadenas::LongitudNiveles("21112"), 7);
    EXPECT_EQ(clsCadenas::LongitudNiveles("2222"), 8);
    EXPECT_EQ(clsCadenas::LongitudNiveles(""), 0);
    EXPECT_THROW(clsCadenas::LongitudNiveles("21 12"), std::invalid_argument);

    struct Valida { const char* codigo; const char* niveles; bool ok; };
    const Valida validas[] = {
        {"10", "21112", true},      {"104", "21112", true},     {"1041101", "21112", true},
        {"10411", "21112", true},   {"104110", "21112", false}, {"1", "21112", false},
        {"104    ", "21112", true}, {"10 4", "21112", false},   {"", "21112", false},
        {"10411010", "21112", false}, {"1A", "21112", true},   {"10-", "21112", false},
        {"1234", "2222", true},     {"123", "2222", false},
    };
    for (const auto& v : validas)
        EXPECT_EQ(clsCadenas::CuentaValida(v.codigo, v.niveles), v.ok) << v.codigo << " / " << v.niveles;

    struct Formato { const char* codigo; const char* niveles; int longitud; const char* texto; };
    const Formato formatos[] = {
        {"1041101", "21112", 7, "10.4.1.1.01"},
        {"104", "21112", 7, "10.4"},
        {"10411  ", "21112", 7, "10.4.1.1"},
        {"12345678", "21112", 7, "12.3.4.5.678"},   // no character is lost
        {"123456789", "2222", 9, "12.34.56.789"},    // the last level takes the extra length
        {"1041101", "21112", 4, "10.4.1101"},        // levels beyond the length are cut
        {"ABC", "", 0, "ABC"},
        {"", "21112", 7, ""},
    };
    for (const auto& f : formatos)
        EXPECT_EQ(clsCadenas::FormatoCuenta(f.codigo, f.niveles, f.longitud), f.texto) << f.codigo;

    EXPECT_EQ(clsCadenas::MascaraCuenta("21112"), ">nnnnnnn");
    EXPECT_EQ(clsCadenas::MascaraCuenta("21112", true), ">nn.n.n.n.nn");
    EXPECT_EQ(clsCadenas::MascaraCuenta(""), "");
}

TEST(Cadenas, FiltroTecla) {
    struct Case { int tecla; std::vector<int> filtros; int resultado; bool siguiente; };
    const Case cases[] = {
        {'a', {filtro::Mayusculas}, 'A', false},
        {0xF1, {filtro::Mayusculas}, 0xD1, false},   // ñ -> Ñ
        {0xE1, {filtro::Codigo}, 0xC1, false},       // á -> Á
        {'5', {filtro::Mayusculas}, '5', false},
        {'a', {filtro::Texto}, 'a', false},
        {'|', {filtro::Texto}, '|', false},
        {'|', {filtro::Codigo}, 0, false},
        {'x', {filtro::Texto, filtro::Mayusculas}, 'X', false},
        {13, {filtro::Texto}, 0, true},
        {8, {filtro::Mayusculas}, 8, false},          // backspace passes
        {0xF7, {filtro::Mayusculas}, 0xF7, false},   // ÷ is not a letter
    };
    for (const auto& c : cases) {
        int tecla = c.tecla;
        EXPECT_EQ(clsCadenas::FiltroTecla(tecla, c.filtros), c.siguiente) << c.tecla;
        EXPECT_EQ(tecla, c.resultado) << c.tecla;
    }
    int tecla = 'a';
    EXPECT_THROW(clsCadenas::FiltroTecla(tecla, {3}), std::invalid_argument);
}

TEST(Cadenas, SumaArregloAndLeerCampo) {
    const std::vector<Currency> montos = {Currency::fromRaw(15000), Currency::fromRaw(-2500), Currency::fromRaw(1),
                                          Currency::fromRaw(100000)};
    EXPECT_EQ(clsCadenas::SumaArreglo(montos).raw(), 112501);
    EXPECT_EQ(clsCadenas::SumaArreglo(montos, 1, 2).raw(), -2499);
    EXPECT_EQ(clsCadenas::SumaArreglo(montos, 2, 1).raw(), 0);
    EXPECT_EQ(clsCadenas::SumaArreglo({}).raw(), 0);
    EXPECT_THROW(clsCadenas::SumaArreglo(montos, 0, 4), std::out_of_range);

    const Value nulo = clsCadenas::LeerCampo(Value::null());
    EXPECT_TRUE(nulo.isEmpty());
    EXPECT_EQ(nulo.toText(), "");
    EXPECT_EQ(nulo.toInt(), 0);
    EXPECT_EQ(clsCadenas::LeerCampo(Value("x")), Value("x"));
}
