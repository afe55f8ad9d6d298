// The duplicate-document check over the journal-line tables of the posted company-year (its own
// documents are of other auxiliaries and numbers), processing period 06.
#include <gtest/gtest.h>

#include "common/Documentos.h"
#include "db/error.h"
#include "fixtures/empresa_contable.h"
#include "ui/messages.h"

using namespace vorlan;
using db::Currency;
using ui::Answer;

namespace {

class Duplicado : public test::EmpresaContable {
protected:
    std::string mes() const override { return "06"; }
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        for (const char* m : {"01", "02", "03", "04", "05", "06"}) test::contable::TablaLineas(s.BaseEmpresa, m, "2024");
        agregar({"05", "COM", "000012", "4212", "20100070970", "01", "F001", "123", 0, 118});
        agregar({"03", "COM", "000004", "4212", "20100070970", "01", "F001", "123", 0, 118});
        agregar({"11", "VEN", "000077", "1212", "10123456781", "03", "B001", "9", 50, 0}, "2023");
        agregar({"06", "VEN", "000078", "1212", "10123456781", "03", "B001", "8", 50, 0}, "2023");
    }
    void agregar(const test::contable::LineaSuelta& l, const std::string& ano = "2024") {
        test::contable::AgregarLinea(s.BaseEmpresa, l, ano);
    }
    bool comprobar(std::string cuenta, std::string auxiliar, const char* tipo, const char* serie, const char* numero,
                   long long debe, long long haber) {
        return app::DocumentoDuplicado(s, cuenta, auxiliar, tipo, serie, numero, Currency::fromUnits(debe),
                                       Currency::fromUnits(haber));
    }
    ui::ScriptedMessages& guion = msgs;
};

} // namespace

TEST_F(Duplicado, PreguntaPorCadaPeriodoDesdeElDeProceso) {
    struct Caso {
        std::vector<Answer> respuestas;
        bool resultado;
        std::vector<std::string> vouchers;   // in the order asked
    };
    const Caso casos[] = {
        {{Answer::Yes, Answer::No}, true, {"COM Nro.000012", "COM Nro.000004"}},
        {{Answer::No}, true, {"COM Nro.000012"}},
        {{Answer::Yes, Answer::Yes}, false, {"COM Nro.000012", "COM Nro.000004"}},
    };
    for (const auto& c : casos) {
        guion.clear();
        for (auto r : c.respuestas) guion.answer(r);
        EXPECT_EQ(comprobar(" 4212 ", "20100070970  ", "01", "F001", "123", 0, 118), c.resultado);
        ASSERT_EQ(guion.boxes().size(), c.vouchers.size());
        for (std::size_t i = 0; i < c.vouchers.size(); ++i) {
            EXPECT_NE(guion.boxes()[i].text.find(c.vouchers[i]), std::string::npos) << guion.boxes()[i].text;
            EXPECT_EQ(guion.boxes()[i].title, "Pregunta");
            EXPECT_EQ(guion.boxes()[i].defaultButton, Answer::No);
        }
    }
    EXPECT_EQ(guion.boxes()[0].text, "Documento ya se encuentra ingresado en el Voucher COM Nro.000012\n Mes de Abril "
                                     "Año 2024\n¿ Desea volverlo a registrar ?");
}

TEST_F(Duplicado, OtrosImportesOtrosDocumentosYElAnoAnterior) {
    struct Caso { const char* cuenta; const char* aux; const char* tipo; const char* serie; const char* numero;
                  long long debe, haber; std::size_t preguntas; const char* texto; };
    const Caso casos[] = {
        {"4212", "20100070970", "01", "F001", "123", 0, 119, 0, ""},                // another amount
        {"4212", "20100070970", "01", "F001", "124", 0, 118, 0, ""},                // another number
        {"1212", "10123456781", "03", "B001", "9", 50, 0, 1, "Mes de Octubre Año 2023"},   // period 11 of 2023
        {"1212", "10123456781", "03", "B001", "8", 50, 0, 0, ""},                   // period 06 of 2023: not looked at
        {"4212' OR '1'='1", "x", "01", "F001", "123", 0, 118, 0, ""},
    };
    for (const auto& c : casos) {
        guion.clear();
        guion.answer(Answer::Yes);   // booked again when asked
        EXPECT_FALSE(comprobar(c.cuenta, c.aux, c.tipo, c.serie, c.numero, c.debe, c.haber)) << c.numero;
        ASSERT_EQ(guion.boxes().size(), c.preguntas) << c.numero;
        if (c.preguntas) {
            EXPECT_NE(guion.boxes()[0].text.find(c.texto), std::string::npos) << guion.boxes()[0].text;
        }
    }
}

TEST_F(Duplicado, DevuelveCuentaYAuxiliarRecortados) {
    std::string cuenta = "  4212 ", auxiliar = " 20100070970 ";
    guion.answer(Answer::Yes);
    guion.answer(Answer::Yes);
    app::DocumentoDuplicado(s, cuenta, auxiliar, "01", "F001", "123", Currency::fromUnits(0), Currency::fromUnits(118));
    EXPECT_EQ(cuenta, "4212");
    EXPECT_EQ(auxiliar, "20100070970");
}

TEST_F(Duplicado, FaltaUnaTablaDelAnoDeProceso) {
    s.BaseEmpresa.dropTable("Tr042024");
    std::string cuenta = "9", auxiliar = "9";
    EXPECT_THROW(app::DocumentoDuplicado(s, cuenta, auxiliar, "01", "F", "1", Currency(), Currency()), db::DbError);
}
