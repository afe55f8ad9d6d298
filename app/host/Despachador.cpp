/*
 * Holds the table that says what a command key does, and the helpers that carry a command into a
 * window. Each row gives a key one pattern: open a window, show a dialog, run a plug-in, act on
 * the active window through a list of routes, or an action of its own. The table is built on first
 * use and then only read. The helpers reach their target through the ReceptorComandos interface or
 * through Qt's object names, properties and invokable members, and report a missing one with
 * false, a null pointer or 0.
 */
#include "host/Despachador.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>

namespace vorlan::app {
namespace {

using V = std::vector<std::string>;

// The windows that share the list-grid commands.
const V kListaA{"Auxiliares", "Plan", "Documentos", "Vouchers", "Bancos", "Cambios",
                "Egreso", "Transacciones", "ActivoFijo", "Agrupacion", "Ingreso"};
// The lists hold window names, not command keys: "Empresas" is the window of "prCreaEmp",
// "ConfiguraFlujo" that of "Formato_3_18" and "Usuarios" that of "utAccesos". A new window must be
// added to each list whose commands it supports. These vectors are filled during static
// initialisation, so a static initialiser in another source file must not ask for the table: it
// could run before they hold anything.
const V kListaP{"Auxiliares", "Plan", "Documentos", "Empresas", "Vouchers", "Bancos", "Cambios",
                "Egreso", "ConciliacionBancaria", "ConsultaEstadodeCuentaxAuxiliar",
                "ConsultaAnalisisdeAuxiliares", "Transacciones", "Agrupacion", "SumasporCuenta",
                "ActualizacionDocumentos", "ActivoFijo", "Grupos", "ConfiguraFlujo", "BusquedaPeriodo", "Ingreso"};
// "Transacciones" is absent because "edBuscar", the user of this list, gives that window a route
// of its own to its lines.
const V kListaB{"Auxiliares", "Plan", "Documentos", "Empresas", "Vouchers", "Bancos", "Cambios",
                "Egreso", "ActivoFijo", "Grupos", "Usuarios", "Ingreso", "Agrupacion"};
const V kListaG{"Auxiliares", "Documentos", "Empresas", "Bancos", "Cambios", "Egreso", "ActivoFijo", "Grupos",
                "ConsultaEstadodeCuentaxAuxiliar", "Agrupacion", "Ingreso", "Transacciones", "Plan",
                "Vouchers", "Usuarios"};
// These are the windows of kListaB plus "Transacciones" and "ConfiguraFlujo"; the new, modify and
// delete commands share them.
const V kListaE{"Auxiliares", "Plan", "Documentos", "Empresas", "Vouchers", "Bancos", "Cambios", "Egreso",
                "Transacciones", "ActivoFijo", "Grupos", "ConfiguraFlujo", "Usuarios", "Agrupacion", "Ingreso"};

// The helpers fill Comando by position, so a field added to it anywhere but at the end shifts the
// values in all of them.
Comando ventana(int no, std::string key, std::string nombre) {
    return {no, std::move(key), Patron::Ventana, std::move(nombre), {}, {}, false, false};
}
// `nuevo` picks the pattern: a fresh dialog for each run when true, a single instance otherwise.
Comando dialogo(int no, std::string key, std::string nombre, bool nuevo = false) {
    return {no, std::move(key), nuevo ? Patron::DialogoNuevo : Patron::DialogoUnico, std::move(nombre), {}, {}, false, false};
}
Comando plugin(int no, std::string key, std::string clase, SelectorComando sel = {}, bool nuevo = false) {
    return {no, std::move(key), nuevo ? Patron::PluginNuevo : Patron::Plugin, std::move(clase), std::move(sel), {}, false, false};
}
// Such a row carries nothing but its number and key; what it does comes from the action registered
// for the key with the host.
Comando propio(int no, std::string key) { return {no, std::move(key), Patron::Propio, {}, {}, {}, false, false}; }
// The two flags come in one order as parameters and in the other inside Comando, where `otra`
// precedes `requiereActiva`. Both are bool, so the compiler would not notice a swap.
Comando activa(int no, std::string key, std::vector<Ruta> rutas, bool requiereActiva = false, bool otra = false) {
    return {no, std::move(key), Patron::VentanaActiva, {}, {}, std::move(rutas), otra, requiereActiva};
}
// The three selector makers each fill their own part and leave the rest neutral: 0 for the report,
// an empty type and flag name, -1 for the row.
SelectorComando reporte(int r) { return {r, {}, -1, {}, false}; }
SelectorComando tipo(std::string t, int fila) { return {0, std::move(t), fila, {}, false}; }
SelectorComando bandera(std::string nombre, bool valor) { return {0, {}, -1, std::move(nombre), valor}; }

// The numbers run from 1 to 163 without gaps, in step with the position in the vector. The search
// goes by key and not by number, so a repeated key would leave its second row unreachable. Within
// one command no window is named by two routes, which keeps the order of the routes from
// mattering.
std::vector<Comando> construir() {
    std::vector<Comando> t;
    auto agregar = [&](Comando c) { t.push_back(std::move(c)); };
    // The main window's own actions and the windows, in the order of comparison.
    agregar(propio(1, "hpContenido"));
    agregar(propio(2, "hpBusqueda"));
    agregar(propio(3, "hpIndice"));
    agregar(propio(4, "hManual"));
    agregar(propio(5, "hWeb"));
    agregar(propio(6, "Consultas"));
    agregar(ventana(7, "Transacciones", "Transacciones"));
    agregar(ventana(8, "Agrupacion", "Agrupacion"));
    agregar(ventana(9, "ActualizacionDocumentos", "ActualizacionDocumentos"));
    agregar(ventana(10, "Plan", "Plan"));
    agregar(ventana(11, "ActivoFijo", "ActivoFijo"));
    agregar(dialogo(12, "ModificaPlan", "ModificaPlan", true));
    agregar(dialogo(13, "GeneracionAmarres", "GeneracionAmarres", true));
    agregar(ventana(14, "Vouchers", "Vouchers"));
    agregar(ventana(15, "Documentos", "Documentos"));
    agregar(ventana(16, "Auxiliares", "Auxiliares"));
    agregar(ventana(17, "Bancos", "Bancos"));
    agregar(ventana(18, "Ingreso", "Ingreso"));
    agregar(ventana(19, "Egreso", "Egreso"));
    agregar(ventana(20, "Cambios", "Cambios"));
    agregar(ventana(21, "Grupos", "Grupos"));
    // Key and window name differ here, so routes that concern this window must say
    // "ConfiguraFlujo".
    agregar(ventana(22, "Formato_3_18", "ConfiguraFlujo"));
    agregar(ventana(23, "BusquedaPeriodo", "BusquedaPeriodo"));
    agregar(dialogo(24, "utCierre", "Cierre"));
    agregar(dialogo(25, "Depreciacion", "AsientoActivoFijo"));
    agregar(ventana(26, "ConciliacionBancaria", "ConciliacionBancaria"));
    agregar(ventana(27, "ConsultaBancos", "MovimientosBancos"));
    // The route has an empty window list, as closing is not tied to particular windows.
    agregar(activa(28, "arClose", {{{}, Via::Cerrar, {}, -1, -1}}));
    agregar(propio(29, "arCloseAll"));
    agregar(dialogo(30, "prMes", "Meses"));
    agregar(dialogo(31, "prFecha", "FecSys"));
    agregar(dialogo(32, "prEmpresa", "Seleccion"));
    // The active window's commands.
    agregar(activa(33, "ChangeVoucher", {{{"Transacciones"}, Via::Miembro, "cmdChangeVoucher", -1, -1}}));
    agregar(activa(34, "ChangeTipo", {{{"Vouchers"}, Via::Miembro, "cmdChangeTipo", -1, -1}}));
    agregar(activa(35, "InsertarVoucher", {{{"Transacciones"}, Via::Miembro, "InsertRow", -1, -1}}));
    agregar(ventana(36, "prCreaEmp", "Empresas"));
    // The same member is called in both routes, but "Transacciones" receives it through its lines
    // instead of the GridManager used for the other windows.
    agregar(activa(37, "edSeleccionar",
                   {{{"Auxiliares", "Plan", "Documentos", "Vouchers", "Bancos", "Cambios", "Egreso", "ActivoFijo",
                      "Ingreso", "ConsultaAnalisisdeAuxiliares", "SumasporCuenta", "Agrupacion"},
                     Via::GridManager, "SeleccionarButton", -1, -1},
                    {{"Transacciones"}, Via::Lineas, "SeleccionarButton", -1, -1}}));
    agregar(activa(38, "CopyPlantilla", {{{"Plan", "Documentos", "Vouchers", "Cambios"}, Via::Miembro, "ArchivoPlantilla", -1, -1}}));
    agregar(activa(39, "edCopiar", {{kListaA, Via::GridManager, "CopiarButton", -1, -1}}));
    agregar(activa(40, "edReemplazar", {{kListaA, Via::GridManager, "ReemplazarButton", -1, -1}}));
    agregar(activa(41, "edCortar", {{kListaA, Via::GridManager, "CortarButton", -1, -1}}));
    // Of the commands on the active window, this one alone sets `otra`; the `false` before it is
    // `requiereActiva`.
    agregar(activa(42, "edPegar", {{kListaA, Via::GridManager, "PegarButton", -1, -1}}, false, true));
    // For the three consultation windows the route's text is not a member but another key of this
    // table, so printing runs that plug-in: from "ConsultaRegistrodeCompras" it is "Formato_8_1".
    // Renaming one of those keys means changing it here too. This command and "edBuscar" are the
    // two that set `requiereActiva`.
    agregar(activa(43, "prImprimir",
                   {{kListaP, Via::Miembro, "cmdImprimir", -1, -1},
                    {{"ConsultaRegistrodeCompras"}, Via::Comando, "Formato_8_1", -1, -1},
                    {{"ConsultaRegistrodeVentas"}, Via::Comando, "Formato_14_1", -1, -1},
                    {{"ConsultaAnalisisdeCuenta"}, Via::Comando, "reAnaCuentas", -1, -1}},
                   true));
    agregar(activa(44, "edBuscar",
                   {{kListaB, Via::GridManager, "SearchWithTable", -1, -1},
                    {{"Transacciones"}, Via::Lineas, "SearchWithTable", -1, -1},
                    {{"BusquedaPeriodo", "ConciliacionBancaria", "ConsultaAnalisisdeCuenta", "ConsultaRegistrodeCompras",
                      "ConsultaRegistrodeVentas", "ConsultaFondoFijo"},
                     Via::Miembro, "cmdBuscar", -1, -1}},
                   true));
    agregar(propio(45, "prSalir"));
    // The three windows of the second route are missing from kListaG because they offer "cmdGrid1"
    // of their own in place of the manager's "cmdGridDefault".
    agregar(activa(46, "edGrilla",
                   {{kListaG, Via::GridManager, "cmdGridDefault", -1, -1},
                    {{"ConciliacionBancaria", "BusquedaPeriodo", "ConfiguraFlujo"}, Via::Miembro, "cmdGrid1", -1, -1}}));
    // The index tells the three edit commands apart: 0 new, 1 modify, 2 delete. The voucher line
    // commands below use the same numbering.
    agregar(activa(47, "edNuevo", {{kListaE, Via::BotonEdicion, {}, 0, -1}}));
    agregar(activa(48, "edModificar", {{kListaE, Via::BotonEdicion, {}, 1, -1}}));
    agregar(activa(49, "edEliminar", {{kListaE, Via::BotonEdicion, {}, 2, -1}}));
    // "edNew" and "NuevoAsiento" share index 0 and differ only in the last value, 0 against 1;
    // modify and delete leave it at -1.
    agregar(activa(50, "edNew", {{{"Transacciones"}, Via::LineaVoucher, {}, 0, 0}}));
    agregar(activa(51, "NuevoAsiento", {{{"Transacciones"}, Via::LineaVoucher, {}, 0, 1}}));
    agregar(activa(52, "edEdit", {{{"Transacciones"}, Via::LineaVoucher, {}, 1, -1}}));
    agregar(activa(53, "edDelete", {{{"Transacciones"}, Via::LineaVoucher, {}, 2, -1}}));
    agregar(activa(54, "AgregarLinea", {{{"Plan", "Vouchers"}, Via::Miembro, "AgregarLinea", -1, -1}}));
    agregar(activa(55, "Eliminartodaslaslineas", {{{"Plan", "Vouchers"}, Via::Miembro, "Eliminartodaslaslineas", -1, -1}}));
    agregar(activa(56, "EliminarLinea", {{{"Plan", "Vouchers", "EstadosFinancieros"}, Via::Miembro, "EliminarLinea", -1, -1}}));
    agregar(propio(57, "edArrastre"));
    agregar(propio(58, "edAutoCompletar"));
    agregar(activa(59, "Sumatoria", {{{"SumasporCuenta", "ConsultaAnalisisdeAuxiliares"}, Via::BotonStandard, {}, 0, -1}}));
    // One key serves three windows, and the active one decides which member is called.
    agregar(activa(60, "PegarTipodeCambio",
                   {{{"Cambios"}, Via::Miembro, "PonerTipodeCambio", -1, -1},
                    {{"Plan"}, Via::Miembro, "PonerPlandeCuentas", -1, -1},
                    {{"Vouchers"}, Via::Miembro, "PonerTipodeVoucher", -1, -1}}));
    // No window is named, so the table sets no limit on where this applies; the call itself fails
    // on a window without the member.
    agregar(activa(61, "InsertarLinea", {{{}, Via::Miembro, "cmdInsertOneRegister", -1, -1}}));
    agregar(ventana(62, "SumasporCuenta", "SumasporCuenta"));
    agregar(ventana(63, "ConsultaAnalisisdeAuxiliares", "ConsultaAnalisisdeAuxiliares"));
    agregar(ventana(64, "ConsultaEstadodeCuentaxAuxiliar", "ConsultaEstadodeCuentaxAuxiliar"));
    // The window name lacks the final "s" of the key. Code that looks the window up needs the
    // name, while code that runs the command needs the key.
    agregar(ventana(65, "ConsultaEstadodeCuentaxCuentas", "ConsultaEstadodeCuentaxCuenta"));
    agregar(ventana(66, "ResumendeCtaCte", "ConsultaResumendeCtaCte"));
    agregar(ventana(67, "ConsultaBalance", "fSheet"));
    // This key is separate from "edEliminar": it takes an entry out of a group in "ConfiguraFlujo"
    // through a member, not through an edit button.
    agregar(activa(68, "Eliminar", {{{"ConfiguraFlujo"}, Via::Miembro, "EliminardeGrupo", -1, -1}}));
    agregar(ventana(69, "ConsultaAnalisis", "ConsultaAnalisisdeCuenta"));
    agregar(ventana(70, "ConsultaRegCompras", "ConsultaRegistrodeCompras"));
    agregar(ventana(71, "ConsultaRegVentas", "ConsultaRegistrodeVentas"));
    agregar(ventana(72, "ConsultaFF", "ConsultaFondoFijo"));
    agregar(ventana(73, "PLECFG81", "CfgyConsultaRegCompras81"));
    agregar(ventana(74, "PLECFG82", "CfgyConsultaRegCompras82"));
    agregar(ventana(75, "PLECFG83", "CfgyConsultaRegCompras83"));
    agregar(ventana(76, "PLECFG141", "CfgyConsultaRegVentas141"));
    agregar(ventana(77, "PLECFG142", "CfgyConsultaRegVentas142"));
    agregar(ventana(78, "PLECFG51", "CfgyConsultaDiario51"));
    agregar(ventana(79, "EstadosFinancieros", "EstadosFinancieros"));
    // Plug-ins.
    agregar(plugin(80, "AporAgrupacion", "ZQ0RGROU.RAgrupacion", {}, true));
    agregar(plugin(81, "SAgrupacion", "ZQ0RGRPA.RAgrupacionxCta", {}, true));
    agregar(plugin(82, "ComparativodeAgrupacion", "ZQ0RCMGR.RComparativodeAgrupacion", {}, true));
    agregar(plugin(83, "Formato_5_2", "RFormato52", reporte(5052)));
    agregar(plugin(84, "Formato_5_1", "ZQ0RANRE.RAnalisisResumen", reporte(5051)));
    agregar(plugin(85, "Formato_6_1", "ZQ0RANRE.RAnalisisResumen", reporte(6061)));
    agregar(plugin(86, "Formato_3_1", "ZQ0RBGEN.RBGeneral"));
    // These rows run one class and differ only in the report number. It has to be listed, as it
    // does not follow from the key: "Formato_3_16" has 30316, but "FORMATO_13" has 30331.
    struct Bimonetario {
        int no;
        const char* key;
        int reporte;
    };
    constexpr Bimonetario kBimonetario[] = {
        {87, "Formato_1_1", 1011},   {88, "Formato_1_2", 1012},        {89, "Formato_3_2", 3032},
        {90, "Formato_3_3", 3033},   {91, "Formato_3_4", 3034},        {92, "Formato_3_5", 3035},
        {93, "Formato_3_6", 3036},   {94, "Formato_3_8", 3038},        {95, "Formato_3_16", 30316},
        {96, "Formato_3_9", 3039},   {97, "Formato_3_10", 30310},      {98, "Formato_3_11", 30311},
        {99, "Formato_3_12", 30312}, {100, "Formato_3_13", 30313},     {101, "Formato_3_14", 30314},
        {102, "Formato_3_15", 30315}, {103, "Formato_3_19", 30319},    {104, "AnalisisdeGasto", 62},
        {105, "reEjecucionPres", 57}, {106, "EPresupuestalIngreso", 90}, {107, "PMensualIngreso", 91},
        {108, "PMensualEgreso", 92}, {109, "ResumendeInventarios", 3030}, {110, "Formato_7_1", 7010},
        {111, "FORMATO_13", 30331},  {112, "FORMATO_18", 30333},       {113, "FORMATO_44", 30332},
        {114, "FORMATO_45", 30334},  {115, "FORMATO_43", 30335},
    };
    for (const auto& b : kBimonetario) agregar(plugin(b.no, b.key, "ZQ0RBIMO.RBimonetario", reporte(b.reporte)));
    agregar(plugin(116, "DocumentosdeBancos", "RDocumentosdeBancos", reporte(1013), true));
    agregar(plugin(117, "IngyEgr", "ZQ0RINEG.RIngresosEgresos", tipo({}, 55)));
    agregar(plugin(118, "Formato_3_17", "ZQ0RBCMP.RBComprobacion"));
    agregar(plugin(119, "Formato_3_20", "ZQ0RGAPE.RGanyPerdidas", tipo("001", 54)));
    agregar(plugin(120, "reNaturaleza", "ZQ0RGAPE.RGanyPerdidas", tipo("002", 54)));
    agregar(plugin(121, "Standard", "RStandard"));
    agregar(plugin(122, "reAnaCuentas", "ZQ0RACTA.RAnalisisdeCuenta"));
    agregar(plugin(123, "PDetalledeIngresos", "ZQ0RDTIN.RDetalledeIngresos"));
    agregar(plugin(124, "PDetallledeEgresos", "ZQ0RDTOU.RDetalledeEgresos"));
    agregar(plugin(125, "reAnaAuxiliar", "ZQ0RRAUX.RRAuxiliar", reporte(67)));
    agregar(plugin(126, "reSalAuxiliares", "ZQ0RRAUX.RRAuxiliar", reporte(66)));
    agregar(plugin(127, "reCentrosdeC", "ZQ0RRCTA.RRCuenta", reporte(56)));
    agregar(plugin(128, "reAnalisisCC", "ZQ0RRCTA.RRCuenta", reporte(55)));
    // One class serves several registers, and the type code selects among them: "06" for
    // "Formato_8_1", "10" for "Formato_14_1".
    agregar(plugin(129, "Formato_8_1", "ZQ0RREGI.RRegistros", tipo("06", 48)));
    agregar(plugin(130, "Formato_14_1", "ZQ0RREGI.RRegistros", tipo("10", 49)));
    agregar(plugin(131, "reRetenciones", "ZQ0RREGI.RRegistros"));
    agregar(plugin(132, "reIngresos", "ZQ0RREGI.RRegistros", tipo("04", 50)));
    agregar(plugin(133, "CRetenciones", "ZQ0RREGI.RRegistros", tipo("07", 50)));
    agregar(plugin(134, "CPercepcion", "ZQ0RREGI.RRegistros", tipo("08", 50)));
    agregar(plugin(135, "Formato_4_1", "ZQ0RREGI.RRegistros", tipo("03", 50)));
    agregar(plugin(136, "reResultados", "ZQ0RRESU.REstResultados"));
    agregar(plugin(137, "IndicesFinancieros", "ZQ0RRATI.RRatios"));
    agregar(plugin(138, "FlujodeCaja", "ZQ0RCAJA.RFlujodeCaja"));
    agregar(plugin(139, "GenerarPLE", "ZQ0LELEC.LibrosElectronicos", bandera("IsSimplificado", false)));
    agregar(plugin(140, "PDBExportador", "ZQ0PDBEX.PDBExportador"));
    agregar(plugin(141, "PDBImportador", "ZQ0PDBIM.PDBImportador"));
    agregar(plugin(142, "PDBFormadePago", "ZQ0PDBFP.PDBFormadePago"));
    agregar(plugin(143, "PDBAnexo", "ZQ0PDBAN.PDBAnexo"));
    agregar(plugin(144, "PDBTiposdeCambio", "ZQ0PDBTC.PDBTC"));
    agregar(plugin(145, "utIndex", "ZQ0INDEX.Indexado"));
    // The administrator gets the users window, every other user the password change.
    agregar(ventana(146, "utAccesos", "Usuarios"));
    agregar(plugin(147, "UtDifdeCambio", "ZQ0UDME.ActualizacionME", bandera("tiCerrado", false)));
    agregar(propio(148, "Calculadora"));
    // Backup and restore are the same class, told apart only by this flag: true for backup, false
    // for restore. Exchanging the values would exchange the two commands.
    agregar(plugin(149, "Backup", "ZQ0BKRST.BackupRestore", bandera("boBackupRestore", true)));
    agregar(plugin(150, "Restore", "ZQ0BKRST.BackupRestore", bandera("boBackupRestore", false)));
    agregar(plugin(151, "CopiarDB", "ZQ0IMEX.PasarDatos"));
    agregar(plugin(152, "ImportarHojaExcel", "ZQ0IMHEC.ImportarHojaExcel"));
    agregar(plugin(153, "ImportarDatosExcel", "ZQ0CONVE.Convertidor"));
    // The key contains an "ñ" and the dialog name a plain "n". Keys are compared as bytes, so this
    // file and the rights table must be saved in the same encoding for the key to match row 87.
    agregar(dialogo(154, "CambiodeAño", "CambiodeAno", true));
    agregar(ventana(155, "Consistencia", "Consistencia"));
    agregar(plugin(156, "AsientodeCierre", "ZQ0CIERE.CierredelEjercicio"));
    agregar(propio(157, "Web"));
    agregar(dialogo(158, "Convertidor", "Convertir2020", true));
    agregar(propio(159, "Disenno"));
    agregar(propio(160, "veCascada"));
    agregar(propio(161, "veMosaicoH"));
    agregar(propio(162, "veMosaicoV"));
    agregar(plugin(163, "hpAcerca", "clsAcercaDe"));
    return t;
}

} // namespace

// The first call builds the table, and later calls return the same vector. As it is constant,
// references and pointers into it stay valid until the program ends.
const std::vector<Comando>& TablaComandos() {
    static const std::vector<Comando> t = construir();
    return t;
}

// A null result means the key is outside the table, which the host allows for commands of its own,
// so callers must test it. Case matters: "FORMATO_13" and "Formato_13" are different keys.
const Comando* BuscarComando(std::string_view key) {
    const auto& t = TablaComandos();
    auto it = std::find_if(t.begin(), t.end(), [&](const Comando& c) { return c.key == key; });
    return it == t.end() ? nullptr : &*it;
}

} // namespace vorlan::app

namespace vorlan::app {

// Runs a member by name on the window, or on one of its managers when `gestor` is not empty. True
// says that the member was found and called, not that its work succeeded.
bool LlamarMiembro(QObject* ventana, std::string_view gestor, std::string_view miembro) {
    if (!ventana) return false;
    // A window that implements the interface is handled wholly here: when it refuses the member,
    // the meta-object way below is not tried. The cast goes from QObject to an unrelated base,
    // which needs dynamic_cast.
    if (auto* r = dynamic_cast<ReceptorComandos*>(ventana)) {
        // Any manager name other than "GridManager" ends at the details manager, so a misspelt
        // name is not rejected. Either manager may be null, which counts as a member not run.
        ReceptorComandos* destino = gestor.empty()               ? r
                                    : gestor == "GridManager"    ? r->GridManager()
                                                                 : r->GridManagerDetails();
        return destino && destino->EjecutarMiembro(miembro);
    }
    QObject* destino = ventana;
    if (!gestor.empty()) {
        const QString nombre = QString::fromUtf8(gestor.data(), static_cast<int>(gestor.size()));
        // For other windows the manager is a descendant object whose objectName equals `gestor`,
        // searched at any depth.
        destino = ventana->findChild<QObject*>(nombre);
        if (!destino) return false;
    }
    // A string_view need not end in a zero byte, and invokeMethod expects a C string, hence the
    // copy.
    const std::string m(miembro);
    // Qt finds only slots, signals and Q_INVOKABLE methods, here without arguments. In
    // VentanaLibroPLE, for instance, `cmdBuscar` is a slot and can be called this way, whereas the
    // plain method `cmdExcel_Click` cannot.
    return QMetaObject::invokeMethod(destino, m.c_str());
}

// Finds one button of a control array, whatever way the window names its elements. For array
// "cmdX" and index 2 it accepts "cmdX" with an "Index" property of 2, "cmdX2" or "cmdX_2". Hidden
// and disabled buttons are returned as well, so the caller has to look at the state if it matters.
QAbstractButton* BotonDeArreglo(QWidget* ventana, std::string_view arreglo, int indice) {
    if (!ventana) return nullptr;
    const QString nombre = QString::fromUtf8(arreglo.data(), static_cast<int>(arreglo.size()));
    for (auto* b : ventana->findChildren<QAbstractButton*>()) {
        const QString n = b->objectName();
        if (n == nombre) {
            const QVariant i = b->property("Index");
            // Without an "Index" property the bare name stands for element 0 only. A mismatch does
            // not end the search, since several buttons may share the name and differ in the
            // property.
            if (i.isValid() ? i.toInt() == indice : indice == 0) return b;
        } else if (n == nombre + QString::number(indice) || n == nombre + QLatin1Char('_') + QString::number(indice)) {
            return b;
        }
    }
    return nullptr;
}

// Gives the current page, counted from 0. A window without tabs also gives 0, so the result alone
// does not show that tabs exist.
int PestanaActual(QWidget* ventana) {
    if (!ventana) return 0;
    // A tab widget without pages reports -1, and that value is passed on.
    if (auto* t = ventana->findChild<QTabWidget*>(QStringLiteral("VSIndexTab"))) return t->currentIndex();
    // A window that keeps its page in another way can publish it as "CurrTab"; a property that is
    // not set converts to 0.
    return ventana->property("CurrTab").toInt();
}

} // namespace vorlan::app
