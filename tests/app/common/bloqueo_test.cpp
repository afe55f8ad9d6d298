// The lock-conflict rule against a second connection that really holds the file's write lock.
#include <gtest/gtest.h>

#include "common/ControlErrores.h"
#include "db/database.h"
#include "db/error.h"
#include "testutil.h"
#include "ui/messages.h"

using namespace vorlan;
using ui::Answer;

namespace {

class Bloqueo : public ::testing::Test {
protected:
    void SetUp() override {
        {
            auto d = db::Database::create(dir / "D.db");
            d.execute("CREATE TABLE Saldos (Cuenta TEXT, Debe INTEGER)");
            d.execute("INSERT INTO Saldos VALUES ('1041', 100)");
        }
        db::Database::Options o;
        o.busyTimeoutMs = 5;
        nuestra = db::Database::open(dir / "D.db", o);
        otra = db::Database::open(dir / "D.db", o);
        anterior = app::ReintentoPorBloqueo::ceder;
    }
    void TearDown() override { app::ReintentoPorBloqueo::ceder = anterior; }
    // The other workstation begins writing and keeps the lock.
    void bloquear() {
        otra.execute("BEGIN IMMEDIATE");
        otra.execute("UPDATE Saldos SET Debe = Debe + 1");
    }
    std::int64_t debe() {
        db::Database::Options o;
        auto d = db::Database::open(dir / "D.db", o);
        return d.scalar("SELECT Debe FROM Saldos")->toInt();
    }

    test::TempDir dir;
    db::Database nuestra, otra;
    std::function<void()> anterior;
    ui::ScriptedMessages guion;
};

} // namespace

TEST_F(Bloqueo, UnConflictoQueSeLiberaSeReintentaSinPreguntar) {
    bloquear();
    long vueltas = 0;
    app::ReintentoPorBloqueo::ceder = [&] {
        if (++vueltas == 10) otra.execute("COMMIT");   // the other workstation finishes during the wait
    };
    app::ReintentoPorBloqueo regla;
    regla.ejecutar([&] { return nuestra.execute("UPDATE Saldos SET Debe = Debe + 10"); });
    EXPECT_EQ(regla.intentos(), 1);
    EXPECT_GE(vueltas, 1000);   // at least the shortest wait
    EXPECT_LE(vueltas, 4000);
    EXPECT_TRUE(guion.boxes().empty());
    EXPECT_EQ(debe(), 111);   // both writes count
}

TEST_F(Bloqueo, ElCuartoConflictoPreguntaYNoDejaLaBaseComoEstaba) {
    bloquear();
    long vueltas = 0;
    app::ReintentoPorBloqueo::ceder = [&] { ++vueltas; };
    guion.answer(Answer::No);
    app::ReintentoPorBloqueo regla;
    EXPECT_THROW(regla.ejecutar([&] { return nuestra.execute("UPDATE Saldos SET Debe = Debe + 10"); }), db::DbError);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Pregunta");
    EXPECT_EQ(guion.boxes()[0].defaultButton, Answer::No);
    EXPECT_NE(guion.boxes()[0].text.find(" ¿Desea reintentar?"), std::string::npos);
    // Three silent waits of 1, 4 and 9 times the base, each after one yield of its own.
    EXPECT_GE(vueltas, 3 + 1000 * 14);
    EXPECT_LE(vueltas, 3 + 3999 * 14);
    otra.execute("ROLLBACK");
    EXPECT_EQ(debe(), 100);   // the failing statement was not applied
}

TEST_F(Bloqueo, SiTrasLaPreguntaVuelveAEmpezarLaCuenta) {
    bloquear();
    int preguntas = 0;
    long vueltas = 0;
    guion.onShow = [&](const ui::MessageBox&) {
        if (++preguntas == 1) vueltas = 0;
    };
    guion.answer(Answer::Yes);
    guion.answer(Answer::No);
    app::ReintentoPorBloqueo::ceder = [&] { ++vueltas; };
    app::ReintentoPorBloqueo regla;
    EXPECT_THROW(regla.ejecutar([&] { return nuestra.execute("UPDATE Saldos SET Debe = 0"); }), db::DbError);
    // Yes: the counter goes back to 1; the next two conflicts are silent and the third asks.
    EXPECT_EQ(guion.boxes().size(), 2u);
    otra.execute("ROLLBACK");
    EXPECT_EQ(debe(), 100);
}

TEST_F(Bloqueo, DosSentenciasDeUnaCorridaCuentanJuntasYOtrosErroresNoSeReintentan) {
    app::ReintentoPorBloqueo::ceder = [] {};
    app::ReintentoPorBloqueo regla;
    EXPECT_EQ(regla(db::jet::Locked, "bloqueado"), app::ReintentoPorBloqueo::Decision::Reintentar);
    EXPECT_EQ(regla(db::jet::WriteConflict, "cambiado"), app::ReintentoPorBloqueo::Decision::Reintentar);
    EXPECT_EQ(regla.intentos(), 2);
    EXPECT_EQ(regla(db::jet::DuplicateKey, "duplicado"), app::ReintentoPorBloqueo::Decision::Abandonar);
    EXPECT_EQ(regla.intentos(), 2);
    EXPECT_TRUE(guion.boxes().empty());
    EXPECT_EQ(app::CuentaEspera(0.999999, 3), 35991);
    EXPECT_EQ(app::CuentaEspera(0.0, 1), 1000);
}
