#include <QApplication>
#include <QStringList>
#include <memory>

#include "Registro.h"
#include "common/Ventanas.h"
#include "mainwindow/Principal.h"
#include "shell/startup/Inicio.h"

namespace {

using vorlan::shell::Entorno;

// What the main window takes from the program's surroundings: the maker's web page, the
// program folder that holds the manual, and the PDF reader (the program named in the settings,
// else the desktop's opener).
void PrepararVentana(vorlan::app::Principal& principal, Entorno& e) {
    principal.setDireccionWeb(
        e.settings->value(QStringLiteral("ApVorlanII/PaginaWeb"), QStringLiteral("https://www.vorlan.com")).toString());
    principal.setCarpetaPrograma(QString::fromStdString(e.carpetaPrograma.string()));
    principal.RutaLectorPDF = [&e]() -> QStringList {
        const auto lector = vorlan::app::RutaLectorPDF(*e.settings);
        return lector ? QStringList{lector->programa} + lector->argumentos : QStringList{};
    };
}

} // namespace

int main(int argc, char** argv) {
    vorlan::app::FijarLocaleDelPrograma();
    QApplication aplicacionQt(argc, argv);
    vorlan::app::LocaleNumerosC();
    vorlan::app::TraduccionesDeQt();
    vorlan::shell::Programa programa(argc, argv);
    vorlan::RegistrarComandosPrograma();
    // The shell's start-up is the main window's controller; it is made first so that the
    // window, which calls it until it is gone, goes first. The window is built once the user
    // is accepted, behind the splash: the login dialog does not wait for its menus and tools.
    vorlan::shell::Aplicacion aplicacion(programa.sesion(), programa.entorno());
    std::unique_ptr<vorlan::app::Principal> principal;
    aplicacion.setCreadorAnfitrion([&]() -> vorlan::app::Anfitrion& {
        principal = std::make_unique<vorlan::app::Principal>();
        PrepararVentana(*principal, programa.entorno());
        principal->setControlador(&aplicacion);
        return *principal;
    });
    return programa.Ejecutar(aplicacion);
}
