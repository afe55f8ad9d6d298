/*
 * Checks the numbered message catalogue, the error reporter, a bounded value stack and the retry
 * rule for locked records. The message tests create a ScriptedMessages before the call under test
 * and never pass it in: it records the boxes shown and supplies the answers queued beforehand. The
 * retry rule is an object whose count carries over from call to call, so the order of the calls in
 * its test matters.
 */
#include <gtest/gtest.h>

#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "common/clsStack.h"
#include "ui/messages.h"

using namespace vorlan;
using ui::Answer;

TEST(Catalogo, NumerosSinFilaNoMuestranNada) {
    ui::ScriptedMessages guion;
    for (int n : {0, -1, 28, 31}) EXPECT_FALSE(app::ShowStandardMessage(n)) << n;
    EXPECT_TRUE(guion.boxes().empty());
}

TEST(Catalogo, CadaTipoConSuCajaYRespuesta) {
    struct Caso {
        int numero;
        std::optional<Answer> respuesta;
        bool esperado;
        std::string titulo;
        Answer defecto;
    };
    // The result follows the message, not just the button: 14 and 1 both default to Ok, yet give
    // true and false. Message 5 keeps No as its default even when the scripted answer is Yes.
    const Caso casos[] = {
        {14, std::nullopt, true, "Información", Answer::Ok},
        {1, std::nullopt, false, "Error", Answer::Ok},
        {5, Answer::No, false, "Pregunta", Answer::No},
        {5, Answer::Yes, true, "Pregunta", Answer::No},
        {23, std::nullopt, false, "Precaución", Answer::No},
    };
    for (const auto& c : casos) {
        ui::ScriptedMessages guion;
        if (c.respuesta) guion.answer(*c.respuesta);
        EXPECT_EQ(app::ShowStandardMessage(c.numero), c.esperado) << c.numero;
        ASSERT_EQ(guion.boxes().size(), 1u);
        EXPECT_EQ(guion.boxes()[0].title, c.titulo);
        EXPECT_EQ(guion.boxes()[0].defaultButton, c.defecto);
    }
}

TEST(Catalogo, TextosExactos) {
    EXPECT_EQ(app::TextoMensajeEstandar(7),
              "Mes Bloqueado. No se puede actualizar.\nDesbloquee en Mes de Proceso, para Actualizar.");
    EXPECT_EQ(app::TextoMensajeEstandar(13), "Importe al Debe o al Haber ? ");
    ui::ScriptedMessages guion;
    app::MsgRuntimeError("");
    EXPECT_EQ(guion.texts().at(0), "Error:");
}

TEST(Catalogo, ReportaErrorCallaSinNumeroODescripcion) {
    ui::ScriptedMessages guion;
    // Either a zero number or a blank description is enough to keep it silent; three spaces count
    // as blank.
    app::ReportaError(0, "algo", "Principal.frmCambios", "cmdTipodeCambio_Click");
    app::ReportaError(5, "   ", "Principal.frmCambios", "cmdTipodeCambio_Click");
    EXPECT_TRUE(guion.boxes().empty());
    app::ReportaError(5, "fallo", "Principal.frmCambios", "cmdTipodeCambio_Click");
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Principal.frmCambios.cmdTipodeCambio_Click");
}

TEST(Pila, EmpujaYSacaEnOrdenInverso) {
    shell::clsStack p;
    EXPECT_EQ(p.Push(1), 1);
    EXPECT_EQ(p.Push("A"), 2);
    EXPECT_EQ(p.Push(3), 3);
    EXPECT_EQ(p.Pop(), db::Value(3));
    EXPECT_EQ(p.Pop(), db::Value("A"));
    EXPECT_EQ(p.Pop(), db::Value(1));
    // An empty stack answers -1 instead of failing, so a stored -1 would look the same to the
    // caller.
    EXPECT_EQ(p.Pop(), db::Value(-1));
}

TEST(Pila, LlenaConservaElTope) {
    shell::clsStack p;
    for (int i = 1; i <= 250; ++i) p.Push(i);
    // At 250 entries a push is dropped: the returned count stays 250 and the next Pop gives 250,
    // not 999.
    EXPECT_EQ(p.Push(999), 250);
    EXPECT_EQ(p.Pop(), db::Value(250));
    p.Push(7);
    p.InitStack();
    EXPECT_EQ(p.StackCount(), 0);
    EXPECT_EQ(p.Pop(), db::Value(-1));
    EXPECT_FALSE(p.StackScan(7));
}

TEST(Bloqueos, TresReintentosEnSilencioYLaPreguntaAlCuarto) {
    ui::ScriptedMessages guion;
    int cesiones = 0;
    auto anterior = app::ReintentoPorBloqueo::ceder;
    app::ReintentoPorBloqueo::ceder = [&] { ++cesiones; };
    app::ReintentoPorBloqueo regla;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(regla(db::jet::Locked, "bloqueado"), app::ReintentoPorBloqueo::Decision::Reintentar);
    EXPECT_TRUE(guion.boxes().empty());
    guion.answer(Answer::No);
    // WriteConflict continues the count begun by the three Locked errors, so this fourth call
    // asks, and No abandons.
    EXPECT_EQ(regla(db::jet::WriteConflict, "bloqueado"), app::ReintentoPorBloqueo::Decision::Abandonar);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "bloqueado ¿Desea reintentar?");
    EXPECT_EQ(regla(db::jet::DuplicateKey, "repetido"), app::ReintentoPorBloqueo::Decision::Abandonar);
    // Three silent retries must yield at least 1000 times each on average.
    EXPECT_GE(cesiones, 3 * 1000);
    EXPECT_EQ(app::CuentaEspera(0.9999999, 3), 35991);
    app::ReintentoPorBloqueo::ceder = anterior;
}
