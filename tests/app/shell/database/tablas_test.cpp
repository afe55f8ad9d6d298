/*
 * Checks what the session derives from its year, period, company, root and settings: table names,
 * database file paths and the two base keys. InitTableNames writes into the session, while
 * nombresTablas returns the names for a given year and period without one. Malformed periods and
 * company codes must throw std::invalid_argument, because these texts become part of table and
 * file names.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include "database/TablasEmpresa.h"
#include "testutil.h"

using namespace vorlan::shell;

TEST(InitTableNames, Year2024Period03) {
    Sesion s;
    s.AnoProceso = "2024";
    s.MesProceso = "03";
    InitTableNames(s);
    // Position matters, since entries are also reached by index through the tabla constants.
    // xCtbMEstFin stands at both 7 and 14, and it, Ca, Di and Gr carry no year.
    const char* esperados[kArchivosEmpresa] = {
        "Pl2024", "MPl2024", "Pr2024", "El2024", "Do2024", "Ca", "Di", "xCtbMEstFin", "Au2024", "M2Au2024",
        "Vo2024", "Sa2024", "Ex2024", "Gr", "xCtbMEstFin", "Ba2024", "Ac2024", "MVo2024", "SN2024", "SE2024",
        "Ag2024", "AN2024", "AE2024"};
    for (int i = 0; i < kArchivosEmpresa; ++i) EXPECT_EQ(s.ArchivosEmpresa[static_cast<std::size_t>(i)], esperados[i]) << i;
    EXPECT_EQ(s.ArchivoTrMes, "Tr032024");
    EXPECT_EQ(s.ArchivoMTrMes, "MTr032024");
}

TEST(InitTableNames, PeriodsAndYears) {
    struct Caso { const char* ano; const char* mes; const char* tr; const char* mtr; const char* pl; };
    const Caso casos[] = {
        {"2024", "01", "Tr012024", "MTr012024", "Pl2024"},   // opening
        {"2024", "14", "Tr142024", "MTr142024", "Pl2024"},   // closing
        {"2025", "13", "Tr132025", "MTr132025", "Pl2025"},
    };
    for (const auto& c : casos) {
        const NombresTablas n = nombresTablas(c.ano, c.mes);
        EXPECT_EQ(n.trMes, c.tr);
        EXPECT_EQ(n.mTrMes, c.mtr);
        EXPECT_EQ(n.archivos[tabla::Pl], c.pl);
        // Exchange rates, groups and Di keep their names in every year.
        EXPECT_EQ(n.archivos[tabla::Ca], "Ca");
        EXPECT_EQ(n.archivos[tabla::Gr], "Gr");
        EXPECT_EQ(n.archivos[tabla::Di], "Di");
    }
}

TEST(InitTableNames, RefusesValuesThatAreNotAPeriod) {
    // Accepted are a four-digit year and a two-digit period from 01 to 14; the last pair breaks
    // both rules, the others one.
    const std::pair<const char*, const char*> malos[] = {
        {"2024", "00"}, {"2024", "15"}, {"2024", "3"}, {"24", "03"}, {"2024", "0'"}, {"2024x", "03"}, {"", ""}};
    for (const auto& [ano, mes] : malos) EXPECT_THROW(nombresTablas(ano, mes), std::invalid_argument) << ano << "/" << mes;
}

TEST(NombresArchivos, CompanyAndWorkFilesFollowTheirPatterns) {
    Sesion s;
    fijarUnidadPrograma(s, "/raiz");
    s.CodigoEmpresa = "12345678901";
    s.AnoProceso = "2024";
    s.CarpetaDatos = "/datos";
    // The name is D, the company code and the last two digits of the year: 12345678901 and 2024
    // give D1234567890124.db. The mm in the work file's name is literal, as no period is set here.
    EXPECT_EQ(rutaBaseEmpresa(s), std::filesystem::path("/datos/D1234567890124.db"));
    EXPECT_EQ(rutaBaseTrabajo(s), std::filesystem::path("/raiz/Temp/Dmm1234567890124.db"));
    EXPECT_EQ(s.RutaBaseSistema, std::filesystem::path("/raiz/Vorlan/VORLAN20/Database Files/VORLAN20.db"));
    for (const char* malo : {"../x", "a/b", "", "   ", ".oculto"}) {
        s.CodigoEmpresa = malo;
        EXPECT_THROW(rutaBaseEmpresa(s), std::invalid_argument) << malo;
    }
}

TEST(Claves, ReadFromSettingsWithDefaults) {
    vorlan::test::TempDir dir;
    const QString ini = QString::fromStdString((dir / "vorlan.ini").string());
    Sesion s;
    {
        // Leaving the block destroys settings, which writes pending values to the ini file before
        // it is opened again.
        QSettings settings(ini, QSettings::IniFormat);
        leerClaves(s, settings);
    }
    EXPECT_EQ(s.ClaveBase, "qzk");
    EXPECT_EQ(s.ClaveBaseNueva.size(), 8u);
    // The generated value is kept: a second reading gives the same.
    Sesion otra;
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue("Seguridad/ClaveBase", "otra");
    leerClaves(otra, settings);
    EXPECT_EQ(otra.ClaveBase, "otra");
    EXPECT_EQ(otra.ClaveBaseNueva, s.ClaveBaseNueva);
}
