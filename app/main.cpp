#include <QApplication>
#include <QDialog>
#include <QStringList>

#include "RegistroMaestros.h"
#include "accounts/DialogosPlan.h"
#include "assets/registro/RegistroActivos.h"
#include "assets/depreciacion/AsientoActivoFijo.h"
#include "budget/RegistroPresupuesto.h"
#include "busqueda/BusquedaPeriodo.h"
#include "common/Ventanas.h"
#include "companies/Comandos.h"
#include "listgrid/ComandosListas.h"
#include "mainwindow/Principal.h"
#include "queries/currentaccounts/documentos/ActualizacionDocumentos.h"
#include "queries/currentaccounts/conciliacion/ConciliacionBancaria.h"
#include "queries/currentaccounts/estado/ConsultaEstadodeCuenta.h"
#include "queries/fondo/ConsultaFondoFijo.h"
#include "queries/hoja/fSheet.h"
#include "queries/registers/ConsultaRegistro.h"
#include "queries/currentaccounts/bancos/RegistroBancos.h"
#include "queries/saldos/RegistroSaldos.h"
#include "recovery/Cierre.h"
#include "statements/flujo/ConfiguraFlujo.h"
#include "shell/startup/Inicio.h"
#include "statements/estados/RegistroEstados.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/posting/LineaComando.h"
#include "vouchertypes/RegistroVouchers.h"
#include "yearchange/cambio/CambiodeAno.h"
#include "yearchange/consistencia/Consistencia.h"
#include "yearchange/traspaso/TraspasoAnio.h"

namespace {

using vorlan::app::Anfitrion;
using vorlan::shell::Entorno;
using vorlan::shell::Sesion;

// The commands of every folder built on the shell, in the order they are given their targets:
// a key registered twice keeps the later one.
void RegistrarComandos() {
    auto& registros = vorlan::shell::registrosComandos();
    registros.push_back([](Anfitrion& p, Sesion&, Entorno&) { vorlan::app::RegistrarComandosListas(p); });
    registros.push_back([](Anfitrion& p, Sesion& s, Entorno& e) {
        p.registrarComando("BusquedaPeriodo", [&p, &s, &e] { vorlan::app::AbrirBusquedaPeriodo(s, p, &e.tablaVentanas); });
    });
    vorlan::app::RegistrarComandosEmpresas();
    vorlan::masters::RegistrarComandosMaestros();
    vorlan::budget::RegistrarComandosPresupuesto();
    vorlan::vouchers::RegistrarComandosTransacciones();
    vorlan::vouchers::RegistrarLineas();
    vorlan::recovery::RegistrarComandoCierre();
    vorlan::assets::RegistrarComandoDepreciacion();
    vorlan::app::RegistrarComandosSaldos();
    vorlan::vouchertypes::RegistrarComandosVouchers();
    vorlan::queries::RegistrarConsultaFondoFijo();
    vorlan::queries::RegistrarComandosBancos();
    vorlan::queries::RegistrarComandoHojaBalance();
    vorlan::assets::RegistrarActivoFijo();
    vorlan::app::RegistrarConsultasRegistro();
    vorlan::queries::RegistrarComandoDocumentos();
    vorlan::queries::RegistrarConciliacionBancaria();
    vorlan::statements::RegistrarComandoEstados();
    vorlan::queries::RegistrarComandosEstadoCuenta();
    vorlan::flujo::RegistrarComandoFlujo();
    vorlan::consistencia::RegistrarComandoConsistencia();
    vorlan::yearchange::RegistrarCambiodeAno(vorlan::yearchange::TraspasarAnio);
    registros.push_back([](Anfitrion& p, Sesion& s, Entorno&) {
        vorlan::accounts::RegistrarComandosPlan(s, p, [&p](QDialog& d) { p.mostrarDialogo(d); });
    });
}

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
    QApplication aplicacionQt(argc, argv);
    vorlan::shell::Programa programa(argc, argv);
    RegistrarComandos();
    // The shell's start-up is the main window's controller; it is made first so that the
    // window, which calls it until it is gone, goes first.
    vorlan::shell::Aplicacion aplicacion(programa.sesion(), programa.entorno());
    vorlan::app::Principal principal;
    PrepararVentana(principal, programa.entorno());
    principal.setControlador(&aplicacion);
    aplicacion.setAnfitrion(principal);
    return programa.Ejecutar(aplicacion);
}
