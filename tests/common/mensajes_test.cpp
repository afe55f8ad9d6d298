// The report plug-ins' numbered messages: each number through the box of its kind, its exact
// text and the answer it hands back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Mensajes.h"
#include "ui/messages.h"

using namespace vorlan;
using ui::Answer;
using ui::Icon;

TEST(ShowMsg, EachNumberThroughItsBoxWithItsTextAndAnswer) {
    struct Caso {
        int numero;
        std::optional<Answer> respuesta;   // nullopt: the box's default button
        bool esperado;
        const char* titulo;                // nullptr: no box at all
        Icon icono;
        const char* texto;
    };
    // 0, -1 and 25 lie just outside the range 1 to 24 and give false without a box. The answer
    // depends on the number as well as on the button: 14 gives true and 7 false with no scripted
    // reply. Number 5 appears twice, since Yes gives true and the default button false.
    const Caso casos[] = {
        {0, std::nullopt, false, nullptr, Icon::None, ""},
        {-1, std::nullopt, false, nullptr, Icon::None, ""},
        {25, std::nullopt, false, nullptr, Icon::None, ""},
        {7, std::nullopt, false, "Error", Icon::Critical,
         "Mes Bloqueado. No se puede actualizar.\nDesbloquee en Mes de Proceso, para Actualizar."},
        {13, std::nullopt, false, "Error", Icon::Critical, "Importe al Debe o al Haber ? "},
        {2, std::nullopt, false, "Error", Icon::Critical, "Información ya se encuetra registrada"},
        {17, std::nullopt, false, "Error", Icon::Critical, "Ingrese proporciones que sumadas den 100%."},
        {14, std::nullopt, true, "Información", Icon::Information, "Proceso completo."},
        {24, Answer::Yes, true, "Pregunta", Icon::Question, "¿ Desea guardar éste Archivo como Plantilla ?"},
        {24, Answer::No, false, "Pregunta", Icon::Question, "¿ Desea guardar éste Archivo como Plantilla ?"},
        {5, Answer::Yes, true, "Precaución", Icon::Warning, "Confirma eliminación de información"},
        {5, std::nullopt, false, "Precaución", Icon::Warning, "Confirma eliminación de información"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // ShowMsg receives only the number, so guion must exist before the call to catch its box.
        // A new one per case starts with no boxes and no leftover answers.
        ui::ScriptedMessages guion;
        if (c.respuesta) guion.answer(*c.respuesta);
        EXPECT_EQ(app::ShowMsg(c.numero), c.esperado);
        if (!c.titulo) {
            EXPECT_TRUE(guion.boxes().empty());
            // With no box recorded, boxes()[0] below would read past the end.
            continue;
        }
        ASSERT_EQ(guion.boxes().size(), 1u);
        const auto& b = guion.boxes()[0];
        EXPECT_EQ(b.title, c.titulo);
        EXPECT_EQ(b.icon, c.icono);
        EXPECT_EQ(b.text, c.texto);
        // Questions default to No.
        if (b.buttons == ui::Buttons::YesNo) {
            // This is why case 5 without a scripted answer expects false.
            EXPECT_EQ(b.defaultButton, Answer::No);
        }
    }
}

TEST(ShowMsg, EveryNumberFromOneToTwentyFourHasItsBox) {
    // One recorder serves the whole loop, so the boxes add up to 24. No answers are scripted, so
    // questions take their default button.
    ui::ScriptedMessages guion;
    for (int n = 1; n <= 24; ++n) (void)app::ShowMsg(n);
    ASSERT_EQ(guion.boxes().size(), 24u);
    for (const auto& b : guion.boxes()) EXPECT_FALSE(b.text.empty());
}
