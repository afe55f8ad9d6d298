/*
 * Builds the shell's list of command registrations, which is run later against the main window.
 * Two kinds of entry meet here: lambdas pushed straight onto the list, for commands that want the
 * host, the session or the environment handed to them, and calls to functions that other folders
 * provide for the same purpose. The lambdas receive those three objects by reference when they are
 * run, so the ones written here need no window or session while the list is being built.
 */
#include "Registro.h"

#include <QDialog>

#include "RegistroMaestros.h"
#include "accounts/DialogosPlan.h"
#include "assets/registro/RegistroActivos.h"
#include "assets/depreciacion/AsientoActivoFijo.h"
#include "budget/RegistroPresupuesto.h"
#include "busqueda/BusquedaPeriodo.h"
#include "common/Ventanas.h"
#include "companies/Comandos.h"
#include "ebooks/VentanaLibroPLE.h"
#include "listgrid/ComandosListas.h"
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

namespace vorlan {

using app::Anfitrion;
using shell::Entorno;
using shell::Sesion;

// Entries are appended and the list is not emptied first, so whatever it already held stays in
// front of these.
void RegistrarComandosPrograma() {
    auto& registros = vorlan::shell::registrosComandos();
    registros.push_back([](Anfitrion& p, Sesion&, Entorno&) { vorlan::app::RegistrarComandosListas(p); });
    registros.push_back([](Anfitrion& p, Sesion& s, Entorno& e) {
        // The inner lambda runs when the command is used, after the outer one has returned. It
        // holds p, s and e by reference, so those three objects must outlive the registered
        // command.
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
    vorlan::ebooks::RegistrarLibrosElectronicos();
    vorlan::queries::RegistrarComandoDocumentos();
    vorlan::queries::RegistrarConciliacionBancaria();
    vorlan::statements::RegistrarComandoEstados();
    vorlan::queries::RegistrarComandosEstadoCuenta();
    vorlan::flujo::RegistrarComandoFlujo();
    vorlan::consistencia::RegistrarComandoConsistencia();
    // The transfer function is passed in as an argument, so the year change is joined to it at
    // this call.
    vorlan::yearchange::RegistrarCambiodeAno(vorlan::yearchange::TraspasarAnio);
    registros.push_back([](Anfitrion& p, Sesion& s, Entorno&) {
        // Dialogs of the accounts folder are shown through the host; without this function
        // RegistrarComandosPlan would fall back to exec().
        vorlan::accounts::RegistrarComandosPlan(s, p, [&p](QDialog& d) { p.mostrarDialogo(d); });
    });
}

} // namespace vorlan
