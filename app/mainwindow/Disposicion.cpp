/*
 * Turns one built-in text table into the list of menus, toolbars, context menus and task band that
 * the program's commands are laid out in. A line parser cuts the text into fields, and a builder
 * reads it from top to bottom, opening a band at a header line and adding the lines below it to
 * that band, so the order of the text is the order of the result. Submenus are linked by name: an
 * entry's third field holds the name of another band. The parsed list is built at the first
 * request and then shared by later callers; a second short list holds commands given by key and
 * caption alone.
 */
#include "mainwindow/Disposicion.h"

#include <sstream>

namespace vorlan::app {
namespace {

// One band per block: "@name|caption|kind" then one entry per line: "key|caption|opens",
// "-" for a separator, "-|caption" for a separator with a caption.
constexpr const char* kDisposicion = R"(
@Principal||barra
V2|V2|
Archivo|Arc&hivo|Archivo
-
Edicion|&Edición|Edicion
-
Actualizacion|Actuali&zación|Actualizacion
-
Contabilidad|C&ontabilidad|Contabilidad
-
CtasCtes|C&uentas Corrientes|CtasCtes
-
CC|Ce&ntros de Costo|CC
-
Utilitarios|Utilitario&s|Utilitarios
Ventanas|&Ventanas|Ventanas
Ayuda|&?|Ayuda
@Archivo|Arc&hivo|menu
prCreaEmp|&Nueva Empresa|
prEmpresa|&Seleccionar una Empresa|
-
arClose|&Cerrar Archivo|
arCloseAll|C&errar Todo|
-
prMes|&Mes de Proceso|
prFecha|&Fecha de Proceso|
-
prImprimir|&Imprimir|
-
prSalir|Sa&lir|
@Edicion|&Edición|menu
edNuevo|&Nuevo Registro|
edModificar|&Modificar Registro|
edEliminar|&Eliminar Registro|
-
edCortar|C&ortar|
edCopiar|&Copiar|
edPegar|&Pegar|
-
edSeleccionar|&Seleccionar todas las Lineas|
edReemplazar|&Reemplazar registro|
-
edBuscar|&Buscar|
-
edGrilla|&Grilla por Defecto|
@Actualizacion|Actuali&zación|menu
Transacciones|Asientos &Contables|
ActualizacionDocumentos|Documentos Pendientes|
-
Plan|&Plan de Cuentas|
Auxiliares|&Auxiliares|
Agrupacion|Códigos de Agrupación|
ActivoFijo|Activos &Fijos|
-
Documentos|Tipos de &Documentos|
Vouchers|&Tipos de Voucher|
-
Ingreso|Ingresos del P&resupuesto|
Egreso|Egresos del Presupuesto|
-
Bancos|Ba&ncos|
ConciliacionBancaria|Conciliación &Bancaria|
-
Cambios|Tipos de Ca&mbio|
Grupos|&Grupos|
-|Asientos del Sistema Mensuales
UtDifdeCambio|Actualización de Moneda E&xtranjera|
Depreciacion|Asient&o por Depreciación de Activos|
@Contabilidad|C&ontabilidad|menu
Analizando|Análisis de Cuentas y Registros|AnalisisT
-
Formato_5_1|&Diario (Formato 5.1)|
Formato_5_2|Diario Formato &Simplificado (Formato 5.2)|
Formato_6_1|M&ayor (Formato 6.1)|
-
reRegistros1|&Registros de |Registros
-
Inventarios|Inventarios y Balances|Inventarios
-
Formato_1|Caja &Y Bancos|Caja
FlujodeCaja|Flu&jo de Ca&ja|
-|Informes Financieros
ResumendeCtaCte|Balance de Sit&uación|
ConsultaBancos|Mo&vimientos de Bancos|
IndicesFinancieros|Indices &Financieros|
-|Gestión de Negocios
IngyEgr|Ingresos y Egr&esos|
reResultados|Estado de Resul&tados|
-
LibrosElectronicos|Libros Electrónicos. Consultas y Generación|PLEMenu
-
rePDB1|Declaraciones PDB|PDB
@CtasCtes|C&uentas Corrientes|menu
ConsultaEstadodeCuentaxCuentas|E&stado de Cuenta por Cuentas|
ConsultaEstadodeCuentaxAuxiliar|&Estado de Cuenta por Auxiliar|
-
ConsultaAnalisisdeAuxiliares|A&nálisis de Auxiliares|
-
reAnaAuxiliar|Resumen de Cuen&tas por Auxiliar|
reSalAuxiliares|Saldos de A&uxiliares por Tipo de Auxiliar|
@CC|Centros de Costo|menu
SAgrupacion|Ag&rupaciones en Cuenta|
AporAgrupacion|Cuentas en A&grupación|
ComparativodeAgrupacion|Comparativo de Agrupación|
-
reAnalisisCC|A&nálisis  por Centros de Costo|
reCentrosdeC|Saldos por C&entros de Costo|
-
AnalisisdeGasto|Anális&is de Gastos|
-
Presupuesto|Pre&supuesto|Presupuesto
@Utilitarios|Utilitario&s|menu
BusquedaPeriodo|Búsqueda en el Periodo|
-
utIndex|Ordenamiento de &Base de Datos|
utCierre|&Recuperación de Saldos|
-
utAccesos|&Cambio de Password|
-
Calculadora|C&alculadora|
-
Backup|Bac&kup de Archivos|
Restore|R&estore de Archivos|
-
Consistencia|Co&nsistencia|
-
ImportarHojaExcel|Importar &Hoja Excel|
ImportarDatosExcel|Impor&tar Asientos en Archivo|
-
CopiarDB|Copiar Datos desde DB Vorlan|
-
CopyPlantilla|Co&piar como Archivo Plantilla|
-
CambiodeAño|Cambio de Añ&o|
AsientodeCierre|Asiento de C&ierre|
-
Disenno|&Diseño de Reportes|
Convertidor|Convertidor base de datos versiones anteriores|
@Ventanas|&Ventanas|menu
veCascada|Ventanas en &Cascada|
veMosaicoV|Ventanas en Mosaico &Vertical|
veMosaicoH|Ventanas en Mosaico &Horizontal|
@Ayuda|&?|menu
hpContenido|&Contenido|
hpIndice|Indic&e|
hpBusqueda|Búsqueda|
-
hpAcerca|Acerca de Vorlan II...|
-
hWeb|Vorlan en la Web|
@AnalisisT|A&nalsis|menu
ConsultaAnalisis|Consulta &Análisis de Cuenta|
reAnaCuentas|Reporte de Análi&sis de Cuentas|
-
SumasporCuenta|Sumas por C&uenta|
-
ConsultaRegCompras|Consulta Registro de &Compras|
ConsultaRegVentas|Consulta Registro de &Ventas|
-
ConsultaBalance|Consulta del Balance &General|
ConsultaFF|Consulta de F&ondo Fijo|
@Registros|Registros|menu
Formato_8_1|&Compras (Formato 8.1) Voucher (600-699)|
-
Formato_14_1|&Ventas e Ingresos (Formato 14.1)  Voucher (700 - 799)|
-
Formato_4_1|&Libro de Retenciones (Formatos 4.1) Voucher (006) / (040-049)|
Formato_7_1|&Activo Fijo (Formato 7.1)|
-
CRetenciones|Compro&bantes de Retención Voucher (024)|
CPercepcion|Comprobantes de P&ercepción Voucher (026)|
@Inventarios|Inventarios y Balances|menu
Formato_3_1|Balance &General (Formato 3.1)|
-
Formato_3_2|&10 Caja y Bancos (Formato 3.2)|
Formato_3_3|1&2 C&lientes (Formato 3.3)|
FORMATO_13|13 Cuentas por Cobrar Comerciales Relacionadas|
Formato_3_4|1&4 Cuentas por Cobrar Accionistas (Formato 3.4)|
Formato_3_5|1&6 Cuentas por Cobrar Diversas (Formato 3.5)|
FORMATO_18|18 Servicios y Otros Contratados por anticipado|
Formato_3_6|1&9 Provision para Cuentas de Cobranza Dudosa (Formato 3.6)|
-
Formato_3_8|&30 Inversiones Mobiliarias (Formato 3.8)|
Formato_3_9|34 I&ntangibles (Formato 3.9)|
-
Formato_3_10|40 &Tributos por Pagar (Formato 3.10)|
Formato_3_11|41 Re&muneraciones por Pagar (Formato 3.11)|
Formato_3_12|42 Pro&veedores (Formato 3.12)|
FORMATO_43|43 Cuentas por Pagar Comerciales Relacionadas|
FORMATO_44|44 Cuentas por Pagar a los Accionistas, Directores y Gerentes |
FORMATO_45|45 Obligaciones Financieras|
Formato_3_13|46 Cuentas por Pagar &Diversas (Formato 3.13)|
Formato_3_14|47 Cuentas por Pagar Diversas &Relacionadas (Formato 3.14)|
Formato_3_15|37 y 49 Activos y &Pasivos Diferidos (Formato 3.15)|
-
Formato_3_16|&50 Capital (Formato 3.16)|
-
Formato_3_17|Balance de &Comprobación (Formato 3.17)|
Formato_3_18|&Estado de Flujo de Efectivo (Formato 3.18)|
Formato_3_19|Estado de Cambios en el Patrimonio Net&o (Formato 3.19)|
-
reEstGanyPer|Estados de Ganancias y Pérdida&s|Estados
-
ResumendeInventarios|Resumen de Inventarios|
@Estados|Estados|menu
Standard|St&andard|
-
Formato_3_20|&Función (Formato 3.20)|
reNaturaleza|&Naturaleza|
@Caja|Caja Y Bancos|menu
Formato_1_1|Detalle de los &Movimientos del Efectivo (Formato 1.1)|
Formato_1_2|Mo&vimiento de la Cuenta Corriente (Formato 1.2)|
-
DocumentosdeBancos|Documen&tos de Bancos|
@PLEMenu|PLEMenu|menu
GenerarPLE|Generar los Libros &Electrónicos|
-|Consultas de los Libros
PLECFG81|Compras Formato 8.1|
PLECFG82|Compras No Domiciliados Formato 8.2|
PLECFG83|Compras Simplificado Formato 8.3|
-
PLECFG141|Ventas Formato 14.1|
PLECFG142|Ventas Simplificado Formato 14.2|
-
PLECFG51|Diario Formato 5.1|
-
EstadosFinancieros|Estados Financieros...|
@PDB|PDB|menu
PDBImportador|PDB Importador|
PDBExportador|PDB Exportador|
PDBFormadePago|PDB Forma de Pago|
PDBAnexo|PDB Anexo de Hospedaje|
PDBTiposdeCambio|PDB Tipos de Ca&mbio|
@Presupuesto|Presupuesto|menu
EPresupuestalIngreso|E. Presupuestal In&gresos|
reEjecucionPres|E. Presupuesta&l Egresos|
-
PMensualIngreso|Presupuesto Mensual Ingreso|
PMensualEgreso|Presupuesto Mensual Egreso|
-
PDetalledeIngresos|Detalle de Ingresos|
PDetallledeEgresos|Detalle de Egresos|
@Consultas|C&onsultas|menu
ConsultaFF|F&ondo Fijo|
-|Estados Financieros
ConsultaAnalisis|&Análisis de Cuenta|
ConsultaBalance|Balance &General|
EstadosFinancieros|Estados Financieros...|
-|Consultas Compras y Ventas
ConsultaRegCompras|Registro de &Compras|
ConsultaRegVentas|Registro de &Ventas|
-|Consultas Compras y Ventas (PLE)
PLECFG81|Compras Formato 8.1|
PLECFG82|Compras Formato 8.2|
PLECFG141|Ventas Formato 14.1|
@aStandard|Estándar|barra
prEmpresa||
-
prMes||
prFecha||
-
prImprimir||
@dActualizacion|Periodo|barra
barAno|Año de Proceso|
barMes|Mes|
Transacciones||
-
ActualizacionDocumentos||
-
Plan||
ActivoFijo||
-
Auxiliares||
Documentos||
Vouchers||
Grupos||
Cambios||
-
ConciliacionBancaria||
-
GenerarPLE||
@bEdicion|Edición|barra
edCopiar||
edPegar||
-
edBuscar||
-
edGrilla||
@Utiles|Utiles|barra
-
BusquedaPeriodo||
-
utIndex||
Consistencia||
utCierre||
-
Calculadora||
-
Backup||
@Reportes|Reportes|barra
Formato_5_1||
Formato_6_1||
Formato_3_1||
-
Formato_3_17||
Formato_3_18||
-
Formato_8_1||
-
Formato_14_1||
-
Formato_3_20||
reNaturaleza||
Formato_3_2||
Formato_3_3||
Formato_3_12||
-
ConsultaEstadodeCuentaxCuentas||
ConsultaEstadodeCuentaxAuxiliar||
-
ConsultaAnalisisdeAuxiliares||
SAgrupacion||
AporAgrupacion||
@Analisis|Análisis|barra
reAnaCuentas|Análi&sis de Cuentas|
SumasporCuenta||
Consultas|C&onsultas|Consultas
@EditarLineas|Editar Linea|contexto
AgregarLinea|Nueva Linea|
InsertarLinea|Insertar Linea|
-
EliminarLinea|Eliminar Linea|
-
Eliminartodaslaslineas|Eliminar todas las Lineas|
@Asientos|Asientos|contexto
NuevoAsiento|&Nueva Linea en Asiento Contable|
edEdit|&Modificación de Cuenta|
edDelete|&Eliminar Cuenta en Asiento Contable|
-
edArrastre|&Arrastre (Conservar datos en Memoria)|
edAutoCompletar|Auto Completar (Completar Datos del Detalle)|
-
prImprimir||
-
edSeleccionar||
-
edNew|Nuevo Asien&to Contable|
@EdicionParcial|EdicionParcial|contexto
-
edNuevo||
edModificar||
edEliminar||
-
prImprimir||
-
edCortar||
edCopiar||
edPegar||
-
edBuscar||
-
ChangeVoucher|Cambio de Número de Voucher|
-
ChangeTipo|Cambio de Código de Voucher|
-
ModificaPlan|Modificación de Cuentas G&rupales|
-
InsertarVoucher|Insertar Vouc&her|
-
PegarTipodeCambio|Copiar este archivo de Otra Empre&sa|
-
GeneracionAmarres|Generación Grupal de Amarres|
@Eliminar|Eliminar|contexto
Eliminar|Retirar del Grupo|
@Sumas|Sumas|contexto
Sumatoria|Sumatoria|
@barTaskbar|Tareas|tareas
miTaskbarWindowList||
)";

// Splits a line at its bars and keeps empty fields, so a field's position carries its meaning. The
// result has at least three fields, which lets construir() read p[0] to p[2] without checking the
// size: "-" gives {"-", "", ""} and "prSalir|Sa&lir|" gives {"prSalir", "Sa&lir", ""}. Nothing is
// trimmed, so spaces around a caption stay in it, and a bar can't be part of a caption because
// there is no escape for it.
std::vector<std::string> partir(const std::string& linea) {
    std::vector<std::string> r;
    std::string actual;
    for (char c : linea) {
        // Comparing single bytes is enough for accented captions in UTF-8, since the bytes of a
        // multi-byte character never equal the ASCII bar.
        if (c == '|') { r.push_back(actual); actual.clear(); }
        else actual += c;
    }
    // The last field has no bar after it, so it is stored once the loop ends. After a closing bar
    // it is empty, which is how "edCopiar||" comes to exactly three fields before any padding.
    r.push_back(actual);
    while (r.size() < 3) r.emplace_back();
    return r;
}

// Reads the table in one pass, with the last band of the vector as the current one. Names and keys
// are stored as found: a key may stand in several bands, as edNuevo does in Edicion and
// EdicionParcial, and the band named by a third field is not looked up here. A misspelt name there
// therefore passes through this function unnoticed.
std::vector<Banda> construir() {
    std::vector<Banda> bandas;
    std::istringstream in(kDisposicion);
    std::string linea;
    while (std::getline(in, linea)) {
        // The raw string begins with a line break, so the first line read is empty. Blank lines
        // elsewhere in the table are skipped too and don't end a band.
        if (linea.empty()) continue;
        if (linea[0] == '@') {
            // The marker is cut off before splitting, so the name is stored without it:
            // "@Archivo|Arc&hivo|menu" gives the name "Archivo", the caption "Arc&hivo" and the
            // kind Menu.
            auto p = partir(linea.substr(1));
            Banda b;
            b.nombre = p[0];
            b.caption = p[1];
            // The kind word decides first, the name last. "Principal" and "aStandard" both carry
            // the word "barra", and the name alone makes the first a MenuBar and the second a
            // ToolBar. A kind word that matches none of the three tested here, a misspelt one
            // included, also ends as a ToolBar, so a new kind needs its own test before the name
            // is compared.
            b.tipo = p[2] == "menu" ? Banda::Tipo::Menu
                   : p[2] == "contexto" ? Banda::Tipo::Contexto
                   : p[2] == "tareas"   ? Banda::Tipo::Tareas
                   : b.nombre == "Principal" ? Banda::Tipo::MenuBar : Banda::Tipo::ToolBar;
            // The band is stored before its entries are read, because the lines that follow are
            // added through bandas.back(). After the move b must not be read again.
            bandas.push_back(std::move(b));
            continue;
        }
        // Entries ahead of the first header are dropped, since calling back() on an empty vector
        // is undefined.
        if (bandas.empty()) continue;
        // The first character alone decides, so a command key must not begin with a hyphen or its
        // line would become a separator.
        if (linea[0] == '-') {
            auto p = partir(linea);
            // A separator is stored with an empty key, which sets it apart from a command. Its
            // caption is kept: "-|Informes Financieros" becomes {"", "Informes Financieros", ""},
            // while a plain "-" leaves all three fields empty.
            bandas.back().entradas.push_back({"", p[1], ""});
            continue;
        }
        auto p = partir(linea);
        // An empty caption is stored empty, even where another band gives one for the same key:
        // prEmpresa has its caption in Archivo and none in aStandard. The third field is empty for
        // an entry that opens no other band.
        bandas.back().entradas.push_back({p[0], p[1], p[2]});
    }
    return bandas;
}

} // namespace

// Bands come in table order, with the main menu bar first. The reference stays valid until the
// program's static objects are destroyed, so callers can keep pointers into the list instead of
// copying it.
const std::vector<Banda>& Bandas() {
    // A local static is initialised at the first call, and the language guarantees that this
    // happens once even if threads arrive together. Later calls don't parse the text again.
    static const std::vector<Banda> b = construir();
    return b;
}

// Key and caption pairs with no band, separator or submenu data. As with Bandas(), the list is
// made at the first call and shared by reference.
const std::vector<ComandoSuelto>& ComandosSueltos() {
    // Defined in the tool set without a band: the manual, and the year change reached from the
    // rights binding and the dispatcher.
    static const std::vector<ComandoSuelto> c{{"hManual", "Manual del Usuario"}, {"CambiodeAño", "Cambio de Año"}};
    return c;
}

} // namespace vorlan::app
