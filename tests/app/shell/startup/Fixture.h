#pragma once
// A program folder with the shipped system database, a root folder, settings and a data-source
// file, all in a temporary folder; the login dialogs scripted.
#include <gtest/gtest.h>

#include <QSettings>
#include <deque>
#include <filesystem>
#include <memory>

#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "session/Sesion.h"
#include "shell/startup/Claves.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Login.h"
#include "testutil.h"
#include "ui/messages.h"

namespace fs = std::filesystem;

class ArranqueTest : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        QCoreApplication::setApplicationVersion("2.0.0");
        programa = tmp.path() / "programa";
        raiz = tmp.path() / "raiz";
        fs::create_directories(programa / "Database Files");
        fs::copy_file(VORLAN_SYSTEM_DB, programa / "Database Files" / "VORLAN20.db");
        // The shipped grid layouts go beside the program too.
        fs::create_directories(programa / "Layout Files");
        for (const auto& d : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "layouts"))
            fs::copy_file(d.path(), programa / "Layout Files" / d.path().filename());
        settings = std::make_unique<QSettings>(QString::fromStdString((tmp.path() / "vorlan.ini").string()),
                                               QSettings::IniFormat);
        settings->setValue("ApVorlan28/DriveVorlan", QString::fromStdString(raiz.string()));
        e.settings = settings.get();
        e.carpetaPrograma = programa;
        e.odbcIni = tmp.path() / "odbc.ini";
        e.finPrograma = [this](int) { ++fines; };
        e.costoClaves = vorlan::shell::CostoClave::Minimo;   // the hash's cost is libsodium's; these tests test its use
        logonPrevio = vorlan::shell::dialogoLogon();
        clavePrevia = vorlan::shell::dialogoClaveAdministrador();
        vorlan::shell::dialogoLogon() = [this](const std::vector<std::string>& usuarios, int indice)
            -> std::optional<vorlan::shell::RespuestaLogon> {
            usuariosVistos = usuarios;
            indicesVistos.push_back(indice);
            if (claves.empty()) return std::nullopt;
            auto r = claves.front();
            claves.pop_front();
            return r;
        };
        vorlan::shell::dialogoClaveAdministrador() = [this](const std::string&) { return claveAdmin; };
    }
    void TearDown() override {
        principal.reset();
        app.reset();
        vorlan::shell::dialogoLogon() = logonPrevio;
        vorlan::shell::dialogoClaveAdministrador() = clavePrevia;
    }
    // The program's own dialogs, given back after each test.
    vorlan::shell::DialogoLogon logonPrevio;
    vorlan::shell::DialogoClaveNueva clavePrevia;
    // The shipped system database placed below the root beforehand, to prepare its rows.
    fs::path sistemaPreparado() {
        fs::path d = raiz / "Vorlan" / "VORLAN20" / "Database Files";
        fs::create_directories(d);
        if (!fs::exists(d / "VORLAN20.db")) fs::copy_file(VORLAN_SYSTEM_DB, d / "VORLAN20.db");
        return d / "VORLAN20.db";
    }
    bool arrancar() {
        // The program's joining: the controller first, then the main window that calls it;
        // a start-up again ends the earlier pair in the reverse order.
        principal.reset();
        app.reset();
        app = std::make_unique<vorlan::shell::Aplicacion>(s, e);
        principal = std::make_unique<vorlan::app::Principal>();
        principal->setControlador(app.get());
        app->setAnfitrion(*principal);
        return app->Main();
    }
    vorlan::app::Herramientas& h() { return principal->herramientas(); }

    vorlan::test::TempDir tmp;
    fs::path programa, raiz;
    std::unique_ptr<QSettings> settings;
    vorlan::shell::Entorno e;
    vorlan::shell::Sesion s;
    std::unique_ptr<vorlan::shell::Aplicacion> app;
    std::unique_ptr<vorlan::app::Principal> principal;
    vorlan::ui::ScriptedMessages guion;
    std::deque<vorlan::shell::RespuestaLogon> claves;
    std::optional<std::string> claveAdmin = std::string("secreto");
    std::vector<std::string> usuariosVistos;
    std::vector<int> indicesVistos;
    int fines = 0;
};
