// Closing the child windows, and starting the outside programs by path with a list of arguments.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <fstream>

#include "app/mainwindow/qapp.h"
#include "common/Ventanas.h"
#include "plantilla.h"
#include "testutil.h"

using namespace vorlan;

namespace {

// A child window with just what the closing code can act on: an object name, a button named
// cmdStandard_1 and a close that can be refused.
class Hija : public QWidget {
public:
    bool rechazar = false;
    int cancelados = 0;
    explicit Hija(const char* nombre) {
        setObjectName(nombre);
        auto* cancelar = new QPushButton("&Cancelar", this);
        cancelar->setObjectName("cmdStandard_1");
        QObject::connect(cancelar, &QPushButton::clicked, [this] { ++cancelados; });
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        // An ignored close event keeps the window open, as a form does when its user may not leave
        // it yet.
        if (rechazar) e->ignore();
        else e->accept();
    }
};

// Creation order does not depend on which window was last active, so the lists can be compared
// directly. The names come from the inner widgets, not from their frames.
QStringList abiertas(QMdiArea& a) {
    QStringList r;
    for (auto* w : a.subWindowList(QMdiArea::CreationOrder)) r << w->widget()->objectName();
    return r;
}

} // namespace

// Names are matched whole: a period run closes Transacciones but leaves Transacciones1. A full run
// closes everything except Transacciones1.
TEST(CerrarVentanas, SoloLasDelPeriodoOTodas) {
    qapp();
    const QStringList nombres{"ConsultaSaldos", "Plan", "Transacciones", "CfgyConsultaDiario51", "Transacciones1",
                              "Vouchers", "ConfiguraFlujo", "Auxiliares"};
    // `excepto`: the window that asked for the run, named by its widget or by its frame ("marco:").
    struct Caso { bool soloPeriodo; bool resultado; QStringList quedan; QString excepto; };
    // The result does not mean that everything closed. The first case leaves four windows open and
    // returns true; the last one spares Transacciones and returns false. In the period runs here
    // it is true just when Transacciones was closed.
    const Caso casos[] = {
        {true, true, {"Plan", "Transacciones1", "Vouchers", "Auxiliares"}, {}},
        {false, false, {"Transacciones1"}, {}},
        {true, true, {"ConsultaSaldos", "Plan", "Transacciones1", "Vouchers", "Auxiliares"}, "ConsultaSaldos"},
        {true, false, {"Plan", "Transacciones", "Transacciones1", "Vouchers", "Auxiliares"}, "marco:Transacciones"},
    };
    for (const auto& c : casos) {
        QMdiArea area;
        area.show();
        std::map<QString, Hija*> hijas;
        for (const auto& n : nombres) {
            hijas[n] = new Hija(n.toUtf8().constData());
            area.addSubWindow(hijas[n])->show();
        }
        // Counted outside the windows, because a window may be destroyed when it closes and a
        // counter inside it would go too.
        int cancelados = 0;
        QObject::connect(hijas["Plan"]->findChild<QPushButton*>("cmdStandard_1"), &QPushButton::clicked,
                         [&] { ++cancelados; });
        QObject::connect(hijas["Vouchers"]->findChild<QPushButton*>("cmdStandard_1"), &QPushButton::clicked,
                         [&] { ++cancelados; });
        const QWidget* excepto = nullptr;
        // addSubWindow wraps the widget in a frame, which is its parent widget. Either of the two
        // must spare the window. The prefix "marco:" has six characters, hence mid(6).
        if (c.excepto.startsWith(QStringLiteral("marco:"))) excepto = hijas[c.excepto.mid(6)]->parentWidget();
        else if (!c.excepto.isEmpty()) excepto = hijas[c.excepto];
        EXPECT_EQ(app::CerrarVentanas(&area, c.soloPeriodo, nullptr, excepto), c.resultado);
        // Lets the events posted by the closing run before the area is listed.
        QApplication::processEvents();
        EXPECT_EQ(abiertas(area), c.quedan) << c.soloPeriodo << c.excepto.toStdString();
        EXPECT_EQ(cancelados, c.soloPeriodo ? 0 : 2);   // the edit of Plan and Vouchers is cancelled first
    }
}

TEST(CerrarVentanas, UnaQueNoSeCierraNoDetieneALasDemas) {
    qapp();
    QMdiArea area;
    area.show();
    // The stubborn window is created first, so Cambios closes only if the run goes on after a
    // refusal. The refusal still shows in the false result.
    auto* terca = new Hija("Bancos");
    terca->rechazar = true;
    area.addSubWindow(terca)->show();
    area.addSubWindow(new Hija("Cambios"))->show();
    EXPECT_FALSE(app::CerrarVentanas(&area, false));
    QApplication::processEvents();
    EXPECT_EQ(abiertas(area), QStringList{"Bancos"});
    QMdiArea vacia;
    // With nothing to close, the result is false as well.
    EXPECT_FALSE(app::CerrarVentanas(&vacia, true));
}

TEST(ProgramasExternos, PorRutaYArgumentosSinShell) {
    qapp();
    test::TempDir dir;
    const auto guion = dir / "calc.sh";
    const auto salida = dir / "args.txt";
    {
        std::ofstream f(guion);
        // The script writes each argument it receives on a line of its own, so the file shows
        // exactly how the arguments were split.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << salida.string() << "\"\n";
    }
    // The script is started directly by its path, so it needs the execute permission.
    std::filesystem::permissions(guion, std::filesystem::perms::owner_all);
    QSettings settings(QString::fromStdString((dir / "v.ini").string()), QSettings::IniFormat);
    settings.setValue("ApVorlanII/Calculadora", QString::fromStdString(guion.string()));
    // The second argument has blanks and a semicolon. A shell would split it and create the file
    // X; passed as one argument it must arrive whole.
    settings.setValue("ApVorlanII/CalculadoraArgumentos", QStringList{"--modo", "a b; touch " +
                                                                                    QString::fromStdString((dir / "X").string())});
    auto p = app::ProgramaCalculadora(settings);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->programa.toStdString(), guion.string());
    app::AbrirCalculadora(settings);
    // The program runs on its own: its output is read once both lines are there (bounded).
    std::vector<std::string> lineas;
    test::EsperarHasta([&] {
        std::ifstream in(salida);
        // Each poll reads the file from the start, so the lines of the poll before are dropped.
        lineas.clear();
        // getline reaches the end of the file on a line without its newline, so a line the script
        // is still writing is not counted.
        for (std::string l; std::getline(in, l) && !in.eof();) lineas.push_back(l);   // whole lines only
        return lineas.size() >= 2;
    });
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[1], "a b; touch " + (dir / "X").string());   // one argument, never a command
    EXPECT_FALSE(std::filesystem::exists(dir / "X"));

    settings.setValue("ApVorlanII/LectorPDF", "/usr/bin/lector");
    settings.setValue("ApVorlanII/LectorPDFArgumentos", QStringList{"--sin-ventana"});
    auto lector = app::RutaLectorPDF(settings);
    ASSERT_TRUE(lector.has_value());
    EXPECT_EQ(lector->programa, "/usr/bin/lector");
    EXPECT_EQ(lector->argumentos, QStringList{"--sin-ventana"});
    // A program that does not exist starts nothing and says nothing.
    settings.setValue("ApVorlanII/Calculadora", "/no/existe/calc");
    app::AbrirCalculadora(settings);
    // An empty program name is reported with false.
    EXPECT_FALSE(app::IniciarPrograma({"", {}}));
}
