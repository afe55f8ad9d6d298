// The cases a program runs are the user's filter narrowed by the suites its CTest entry sets
// apart: the program runs itself again, as CTest would with the user's filter in the
// environment or on the command line, and lists what it would run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include "casos_aparte.h"
#include "datos_publicados.h"

namespace vorlan::test {
namespace {

// The cases to choose from, which the program lists as a child of the tests below and never runs
// on its own: a window manager's suite, and two others.
TEST(Gestor, DISABLED_Uno) {}
TEST(Teclado, DISABLED_Dos) {}
TEST(Teclado, DISABLED_Tres) {}
TEST(Otra, DISABLED_Cuatro) {}

// A check that cannot reach its state, as a window test whose platform gives no focus: it runs
// only as the child of the test below.
TEST(SinEstado, DISABLED_NoSeAlcanza) { VORLAN_SIN_ESTADO("the offscreen platform gave no focus"); }

struct Caso {
    const char* filtroEntorno;    // GTEST_FILTER; nullptr: not set
    const char* filtroOrden;      // --gtest_filter; nullptr: not given
    const char* aparte;           // VORLAN_SUITES_APARTE
    const char* solo;             // VORLAN_SOLO_SUITES
    std::vector<std::string> esperados;
};

// The cases the program would run, as it lists them ("Suite.Test").
std::vector<std::string> Elegidos(const Caso& c) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"GTEST_FILTER", "VORLAN_SUITES_APARTE", "VORLAN_SOLO_SUITES", "GTEST_TOTAL_SHARDS",
                          "GTEST_SHARD_INDEX"})
        entorno.remove(QString::fromLatin1(v));
    if (c.filtroEntorno) entorno.insert(QStringLiteral("GTEST_FILTER"), QString::fromUtf8(c.filtroEntorno));
    if (c.aparte) entorno.insert(QStringLiteral("VORLAN_SUITES_APARTE"), QString::fromUtf8(c.aparte));
    if (c.solo) entorno.insert(QStringLiteral("VORLAN_SOLO_SUITES"), QString::fromUtf8(c.solo));
    QStringList argumentos{QStringLiteral("--gtest_list_tests")};
    if (c.filtroOrden) argumentos << QStringLiteral("--gtest_filter=") + QString::fromUtf8(c.filtroOrden);
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()), argumentos);
    EXPECT_TRUE(hijo.waitForFinished(60000));
    EXPECT_EQ(hijo.exitCode(), 0);
    std::vector<std::string> out;
    std::string suite;
    for (const QString& linea : QString::fromUtf8(hijo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (linea.trimmed().isEmpty()) continue;
        if (!linea.startsWith(QLatin1Char(' '))) {
            suite = linea.trimmed().toStdString();
            continue;
        }
        const std::string nombre = suite + linea.trimmed().toStdString();
        if (!nombre.starts_with("CasosAparte.") && !nombre.starts_with("SinEstado.")) out.push_back(nombre);
    }
    return out;
}

TEST(CasosAparte, ElFiltroDelUsuarioSeEstrechaConLasSuitesApartadasSinReemplazarse) {
    const std::vector<Caso> casos = {
        // The user's one test, from the environment or the command line, in a shard that sets a suite apart.
        {"Teclado.DISABLED_Dos", nullptr, "Gestor", nullptr, {"Teclado.DISABLED_Dos"}},
        {nullptr, "Teclado.DISABLED_Dos", "Gestor", nullptr, {"Teclado.DISABLED_Dos"}},
        // ... in the window manager's entry, which runs only its suite: none of the others.
        {"Teclado.DISABLED_Dos", nullptr, nullptr, "Gestor", {}},
        {"Gestor.DISABLED_Uno", nullptr, nullptr, "Gestor", {"Gestor.DISABLED_Uno"}},
        {nullptr, "Gestor.*", nullptr, "Gestor", {"Gestor.DISABLED_Uno"}},
        // No filter: everything but the suites set apart, or only the suites named.
        {nullptr, nullptr, "Gestor", nullptr, {"Teclado.DISABLED_Dos", "Teclado.DISABLED_Tres", "Otra.DISABLED_Cuatro"}},
        {nullptr, nullptr, nullptr, "Gestor", {"Gestor.DISABLED_Uno"}},
        {nullptr, nullptr, "Gestor:Otra", nullptr, {"Teclado.DISABLED_Dos", "Teclado.DISABLED_Tres"}},
        // A filter with negative patterns of its own keeps them.
        {"*-Teclado.DISABLED_Tres", nullptr, "Gestor", nullptr, {"Teclado.DISABLED_Dos", "Otra.DISABLED_Cuatro"}},
        {"Teclado.*:Gestor.*-Teclado.DISABLED_Dos", nullptr, "Gestor", nullptr, {"Teclado.DISABLED_Tres"}},
        {"-Otra.*", nullptr, nullptr, nullptr, {"Gestor.DISABLED_Uno", "Teclado.DISABLED_Dos", "Teclado.DISABLED_Tres"}},
        // Nothing set apart: the filter as the user wrote it.
        {"Gestor.DISABLED_Uno:Otra.DISABLED_Cuatro", nullptr, nullptr, nullptr, {"Gestor.DISABLED_Uno", "Otra.DISABLED_Cuatro"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("entorno=") + (c.filtroEntorno ? c.filtroEntorno : "-") +
                     " orden=" + (c.filtroOrden ? c.filtroOrden : "-") + " aparte=" + (c.aparte ? c.aparte : "-") +
                     " solo=" + (c.solo ? c.solo : "-"));
        EXPECT_EQ(Elegidos(c), c.esperados);
    }
}

// Where the suite must pass (VORLAN_CI), a test that cannot reach its state fails; elsewhere it
// is reported skipped, never passed.
TEST(CasosAparte, UnaPruebaQueNoAlcanzaSuEstadoFallaConVorlanCi) {
    for (const char* ci : {"", "1"}) {
        SCOPED_TRACE(std::string("VORLAN_CI=") + ci);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("GTEST_FILTER"));
        entorno.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        entorno.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        entorno.insert(QStringLiteral("VORLAN_CI"), QString::fromLatin1(ci));
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                   {QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=SinEstado.DISABLED_NoSeAlcanza")});
        ASSERT_TRUE(hijo.waitForFinished(60000));
        const std::string salida = hijo.readAllStandardOutput().toStdString();
        if (*ci) {
            EXPECT_NE(hijo.exitCode(), 0) << salida;
            EXPECT_NE(salida.find("[  FAILED  ] SinEstado.DISABLED_NoSeAlcanza"), std::string::npos) << salida;
        } else {
            EXPECT_EQ(hijo.exitCode(), 0) << salida;
            EXPECT_NE(salida.find("[  SKIPPED ] SinEstado.DISABLED_NoSeAlcanza"), std::string::npos) << salida;
        }
    }
}

} // namespace
} // namespace vorlan::test
