// The find dialog without the main program: it searches the database it is handed, lays its
// grid out from the layout file it is handed, and hands the chosen key (and a second column of
// the row when asked) back by value; leaving it hands back nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/mainwindow/qapp.h"
#include "common/grilla/DialogoBuscar.h"
#include "ui/messages.h"

namespace vorlan::test {
namespace {

class BuscarTest : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        base = db::Database::memory();
        base.executeScript("CREATE TABLE Montos (Orden INTEGER, Cuenta TEXT, Debe CURRENCY, Haber CURRENCY);"
                           "INSERT INTO Montos VALUES (1, 'A', 1180000, 0), (2, 'O''Neil', 11800, 0), (3, 'Banco', 0, 5);");
    }
    std::unique_ptr<common::BotonBuscar> dialogo() {
        auto b = std::make_unique<common::BotonBuscar>(base);
        b->sSqlString = "SELECT Orden, Cuenta, Debe, Haber FROM Montos";
        b->sKey = "Cuenta";
        b->sKeyAux = "Orden";
        b->sOrderBy = "Orden";
        b->sFileLayout = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "layouts" / "Busquedas.grx";
        b->sLayout = "Lineas";
        b->LoaderFieldsSearch();
        return b;
    }
    db::Database base;
    ui::ScriptedMessages msgs;
};

TEST_F(BuscarTest, EntregaLaClaveElegidaPorValor) {
    struct Caso {
        const char* texto;
        int fila;            // the row chosen among those found; -1: leaves with "S&alir"
        const char* clave;
        const char* aux;
    };
    const Caso casos[] = {{"%", 2, "Banco", "3"}, {"O'N", 0, "O'Neil", "2"}, {"%", -1, "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        auto b = dialogo();
        common::ResultadoBusqueda r{"x", "y"};
        ui::modalDialogs() = [&](QDialog&) {
            b->txtTexto->setText(QString::fromUtf8(c.texto));
            b->cmdStandard[0]->click();
            if (c.fila < 0) {
                b->cmdStandard[1]->click();
                return;
            }
            b->TDBGrid1()->setBookmark(c.fila);
            b->cmdStandard[2]->click();
        };
        r = common::MostrarBusqueda(*b);
        EXPECT_EQ(r.clave, c.clave);
        EXPECT_EQ(r.aux, c.aux);
        EXPECT_EQ(b->result(), c.fila < 0 ? QDialog::Rejected : QDialog::Accepted);
    }
    ui::modalDialogs() = [](QDialog& d) { d.exec(); };
    EXPECT_TRUE(msgs.texts().empty());
}

// A search that finds nothing tells the caller's own message when one is given.
TEST_F(BuscarTest, SinFilasDiceElMensajeDelLlamador) {
    auto b = dialogo();
    b->txtTexto->setText(QStringLiteral("zzz"));
    b->cmdStandard[0]->click();
    auto c = dialogo();
    c->sMensajeSinFilas = "Auxiliar no Encontrado.";
    c->txtTexto->setText(QStringLiteral("zzz"));
    c->cmdStandard[0]->click();
    ASSERT_EQ(msgs.boxes().size(), 2u);
    EXPECT_EQ(msgs.texts()[0], "Información no ha sido Encontrada");
    EXPECT_EQ(msgs.texts()[1], "Auxiliar no Encontrado.");
    EXPECT_EQ(msgs.boxes()[1].title, "Error");
    EXPECT_TRUE(c->Resultado().clave.empty());
}

} // namespace
} // namespace vorlan::test
