// The find dialog over a query window's grid "VSGrid1": where each search starts, what it matches,
// the one dialog of the program, and its closing with the window it searches.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/mainwindow/qapp.h"
#include "common/BuscarenVista.h"
#include "ui/messages.h"

namespace vorlan::test {
namespace {

// A query window with a grid of one header row: the names in column 1, the codes in column 2.
std::unique_ptr<QWidget> ventanaConGrilla(const std::vector<std::pair<const char*, const char*>>& filas) {
    auto w = std::make_unique<QWidget>();
    auto* g = new QTableWidget(static_cast<int>(filas.size()), 3, w.get());
    g->setObjectName(QStringLiteral("VSGrid1"));
    g->setHorizontalHeaderLabels({QStringLiteral("Fila"), QStringLiteral("Nombre Auxiliar"), QStringLiteral("Código")});
    for (int r = 0; r < static_cast<int>(filas.size()); ++r) {
        g->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        g->setItem(r, 1, new QTableWidgetItem(QString::fromUtf8(filas[static_cast<std::size_t>(r)].first)));
        g->setItem(r, 2, new QTableWidgetItem(QString::fromUtf8(filas[static_cast<std::size_t>(r)].second)));
    }
    (new QVBoxLayout(w.get()))->addWidget(g);
    return w;
}

QTableWidget* grilla(QWidget& w) { return w.findChild<QTableWidget*>(QStringLiteral("VSGrid1")); }

class Buscar : public ::testing::Test {
protected:
    void SetUp() override { principal.show(); }
    void TearDown() override {
        if (auto* d = app::DialogoBuscarenVista()) d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The application exists before the first widget member is made.
    QApplication& aplicacion = qapp();
    QWidget principal;
    ui::ScriptedMessages msgs;
};

TEST_F(Buscar, CadaBusquedaEmpiezaDondeCorrespondeYNoDaLaVuelta) {
    auto w = ventanaConGrilla({{"Ana Torres", "A1"}, {"Bruno Díaz", "B2"}, {"ana maría", "A3"}, {"Carlos", "C4"},
                               {"Mariana", "M5"}});
    auto* g = grilla(*w);
    g->setCurrentCell(1, 1);   // grid row 2
    app::BuscarenVista* d = app::cmdBuscar(w.get(), &principal);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "BuscarenVista");
    EXPECT_EQ(d->windowTitle(), "Búsqueda en la Columna Nombre Auxiliar");
    EXPECT_EQ(d->FilaSiguiente(), 0);

    struct Paso {
        const char* accion;   // "escribir:<text>", "siguiente", "columna:<n>"
        int filaEsperada;      // the grid's current row after the step (1 = first data row)
        std::size_t mensajes;  // "Dato no encontrado." shown so far
    };
    const Paso pasos[] = {
        // No text typed: the search starts at the current row, which is itself a hit.
        {"siguiente", 2, 0},
        // After a change of the text, from row 1 on; case ignored, part of the cell.
        {"escribir:ANA", 2, 0},
        {"siguiente", 1, 0},
        {"siguiente", 3, 0},
        {"siguiente", 5, 0},
        // Nothing below: told, and told again; the position stays.
        {"siguiente", 5, 1},
        {"siguiente", 5, 2},
        // Another column made current: the next search runs in it.
        {"escribir:c4", 5, 2},
        {"columna:2", 5, 2},
        {"siguiente", 4, 2},
    };
    for (const Paso& p : pasos) {
        const std::string a = p.accion;
        SCOPED_TRACE(a);
        if (a.rfind("escribir:", 0) == 0) d->txtBuscar->setText(QString::fromStdString(a.substr(9)));
        else if (a.rfind("columna:", 0) == 0) g->setCurrentCell(g->currentRow(), std::stoi(a.substr(8)));
        else d->cmdSiguiente->click();
        EXPECT_EQ(g->currentRow() + 1, p.filaEsperada);
        EXPECT_EQ(msgs.texts().size(), p.mensajes);
    }
    EXPECT_EQ(msgs.texts().back(), "Dato no encontrado.");
    d->Activar();
    EXPECT_EQ(d->windowTitle(), "Búsqueda en la Columna Código");
}

// One dialog in the program: a second window's find leaves it on the first window's grid; it
// closes with the window it searches.
TEST_F(Buscar, UnSoloDialogoQueSeCierraConSuVentana) {
    auto primera = ventanaConGrilla({{"Uno", "1"}, {"Dos", "2"}});
    auto segunda = ventanaConGrilla({{"Dos", "2"}});
    app::BuscarenVista* d = app::cmdBuscar(primera.get(), &principal);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(app::cmdBuscar(segunda.get(), &principal), d);
    EXPECT_EQ(d->Formato(), primera.get());
    EXPECT_EQ(d->parentWidget(), &principal);
    d->txtBuscar->setText(QStringLiteral("dos"));
    d->cmdSiguiente->click();
    EXPECT_EQ(grilla(*primera)->currentRow(), 1);
    EXPECT_EQ(grilla(*segunda)->currentRow(), -1);

    primera.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app::DialogoBuscarenVista(), nullptr);
    // The next find opens a new dialog on the window that asks.
    d = app::cmdBuscar(segunda.get(), &principal);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Formato(), segunda.get());
    d->cmdCancelar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app::DialogoBuscarenVista(), nullptr);
}

} // namespace
} // namespace vorlan::test
