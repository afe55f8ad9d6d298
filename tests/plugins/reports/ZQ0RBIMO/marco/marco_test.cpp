// The frame of the legal books on the posted year, opened in period 04 (March): the selector
// table against the command rows, the options window (options per code, level list, currency,
// balance check), the dispatch (a builder that fails, a code without a report), the bank
// reconciliation's entry, the cash and bank books and the budget reports laid out, and the
// balance calculator the builders read balances with.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Controles.h"
#include "db/text.h"
#include "ZQ0RBIMO/RBimonetario.h"
#include "ZQ0RBIMO/frmRBimonetario.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "clsCalculoSaldos.h"
#include "plugins/estados_prueba.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "ui_frmRBimonetario.h"

using namespace vorlan;
using plugins::frmRBimonetario;
using namespace plugins::libros;
using db::Currency;

namespace {

// The command rows of the plug-in and their selector codes.
struct Fila {
    // Row name looked up through parametros and again when the row is run from the dispatcher.
    const char* key;
    // The tiReporte the row must yield, and also the code under which BuscarSelector must find a
    // row.
    int codigo;
};
// 29 rows with distinct codes. A new command row needs an entry here and one in the expected table
// of the selector test, since both tests compare sizes with TablaSelector.
const Fila kFilas[] = {
    {"Formato_1_1", 1011},  {"Formato_1_2", 1012},   {"Formato_3_2", 3032},          {"Formato_3_3", 3033},
    {"Formato_3_4", 3034},  {"Formato_3_5", 3035},   {"Formato_3_6", 3036},          {"Formato_3_8", 3038},
    {"Formato_3_16", 30316}, {"Formato_3_9", 3039},  {"Formato_3_10", 30310},        {"Formato_3_11", 30311},
    {"Formato_3_12", 30312}, {"Formato_3_13", 30313}, {"Formato_3_14", 30314},       {"Formato_3_15", 30315},
    {"Formato_3_19", 30319}, {"AnalisisdeGasto", 62}, {"reEjecucionPres", 57},       {"EPresupuestalIngreso", 90},
    {"PMensualIngreso", 91}, {"PMensualEgreso", 92}, {"ResumendeInventarios", 3030}, {"Formato_7_1", 7010},
    {"FORMATO_13", 30331},  {"FORMATO_18", 30333},   {"FORMATO_44", 30332},          {"FORMATO_45", 30334},
    {"FORMATO_43", 30335},
};

// Compares whole strokes after trimming the drawn text, so "1041" is not found inside a longer
// text such as "1041 Banco". The text searched for is not trimmed, so pass it without outer
// blanks.
bool Contiene(const report::Documento& doc, const std::string& t) {
    for (const auto& p : doc.paginas)
        for (const auto& x : p.trazos)
            if (db::text::trim(x.texto) == t) return true;
    return false;
}

// An index past the end gives "?" instead of reading out of bounds, so a parameter list that is
// too short fails as a text mismatch and the test goes on.
std::string Texto(const Preparacion& p, std::size_t i) { return i < p.parametros.size() ? p.parametros[i].valor.toText() : "?"; }

class Marco : public test::EstadosPrueba {
protected:
    // The sums of earlier periods below run over 01 to 03, and table names such as Tr042024 carry
    // this value. Changing it invalidates those expectations as well as the MARZO headings.
    std::string mes() const override { return "04"; }

    // Borrows the session of an ordinary command row and overwrites the code and the account. That
    // way codes with no row in kFilas (610, 620, 3037) can be opened too. The account is replaced
    // even when it is left out, so it is then empty.
    common::ParametrosdeSesion sesion(int codigo, const std::string& cuenta = {}) {
        auto p = parametros("Formato_1_1");
        p.tiReporte = codigo;
        p.tcCuenta = cuenta;
        return p;
    }

    // A built report handed to the window's viewer and laid out as the preview lays it out.
    static std::shared_ptr<const report::Documento> Maquetar(frmRBimonetario& d, const Preparacion& p, const char* datos) {
        // The order matters: the viewer is reset first, then gets its data prefix and LoadPrint,
        // and only then the report. A reset after EntregarAlVisor would act on the report just
        // handed over.
        auto& v = d.VisorReporte();
        v.ResetViewReport();
        v.sFilePrefix(datos);
        v.LoadPrint();
        d.EntregarAlVisor(p);
        auto* w = v.Ventana();
        // The window pointer is tested before LoadParameters is called on it. Either failure ends
        // in a null document, which callers must assert before searching it.
        const bool cargado = w && w->LoadParameters();
        common::EnableControls(&d, true);
        return cargado ? w->Documento() : nullptr;
    }

    // Streamed into failed assertions so that the message the window gave shows up in the test
    // log. The empty check is needed because back() on an empty list is undefined.
    std::string ultimoMensaje() const { return msgs.boxes().empty() ? "" : msgs.boxes().back().text; }

    // Debit and credit of an account's journal lines of a period.
    std::pair<Currency, Currency> lineas(const std::string& periodo, const std::string& cuenta) {
        // The year is fixed at 2024, so periodo is just the two-digit period: "04" reads Tr042024.
        // Without GROUP BY the sums come back as a single row even when the account has no lines,
        // so a successful step does not prove that lines exist.
        auto q = s.BaseEmpresa.prepare("SELECT SUM(DebeMN), SUM(HaberMN) FROM " + db::quoteName("Tr" + periodo + "2024") +
                                       " WHERE Cuenta = ?1");
        // Parameters count from 1, while the result columns read below count from 0.
        q.bind(1, db::Value(cuenta));
        EXPECT_TRUE(q.step());
        return {q.columnCurrency(0), q.columnCurrency(1)};
    }
};

TEST_F(Marco, EveryCommandRowHasItsSelectorRowAndOnlyThose) {
    const auto tabla = TablaSelector();
    // 29 rows plus 2 make 31. As the listed codes differ and each is looked up below, an equal
    // size also rules out a selector row that nobody listed.
    EXPECT_EQ(tabla.size(), std::size(kFilas) + 2);   // the rows and the reconciliation's 610 and 620
    for (const auto& f : kFilas) {
        SCOPED_TRACE(f.key);
        EXPECT_EQ(parametros(f.key).tiReporte, f.codigo);
        EXPECT_NE(BuscarSelector(f.codigo), nullptr);
    }
    for (int codigo : {610, 620}) EXPECT_NE(BuscarSelector(codigo), nullptr);
    // The format the command table sends without a report, and the codes of other classes.
    for (int codigo : {3037, 1013, 121, 0}) EXPECT_EQ(BuscarSelector(codigo), nullptr) << codigo;
}

TEST_F(Marco, TheSelectorTableSaysTitleOptionsDataOrientationAndHeadings) {
    struct Caso {
        int codigo;
        std::string titulo;
        unsigned opciones;
        ListaNiveles niveles;
        std::string datos;
        bool vertical;
        Cabecera cabecera;
        bool extranjera;
        std::string definicion, definicionS;   // without and with "Según SUNAT"
    };
    // One-letter names keep the table below to one line per code. Each row reads in the order of
    // the fields of Caso.
    const auto C = Cabecera::Constructor, L = Cabecera::Libro, F = Cabecera::Formato;
    const auto N = ListaNiveles::Ninguna;
    // Two patterns hold through the table and are worth keeping when a row is added: a level list
    // other than Ninguna goes with ConNiveles, and the second definition differs from the first,
    // by an S before ".rpt", just where ConSunat is set.
    const Caso casos[] = {
        {57, "Ejecución Presupuestal Egresos", ConNiveles, ListaNiveles::Egresos, "D", true, C, false, "EjecucionPresupuestal.rpt", "EjecucionPresupuestal.rpt"},
        {62, "Análisis de Gasto", ConNiveles, ListaNiveles::Cuentas, "Dmm", false, C, false, "AnalisisdeGasto.rpt", "AnalisisdeGasto.rpt"},
        {90, "Ejecución Presupuestal Ingresos", ConNiveles, ListaNiveles::Ingresos, "D", true, C, false, "EjecucionPresupuestal.rpt", "EjecucionPresupuestal.rpt"},
        {91, "Presupuesto Mensual Ingresos", ConNiveles, ListaNiveles::Ingresos, "D", true, C, false, "ResumendePresupuesto.rpt", "ResumendePresupuesto.rpt"},
        {92, "Presupuesto Mensual Egresos", ConNiveles, ListaNiveles::Egresos, "D", true, C, false, "ResumendePresupuesto.rpt", "ResumendePresupuesto.rpt"},
        {610, "Conciliación Bancaria", ConLibro, N, "Dmm", true, C, false, "ConciliacionBancaria.rpt", "ConciliacionBancaria.rpt"},
        {620, "Conciliación Bancaria", ConLibro, N, "Dmm", true, C, true, "ConciliacionBancaria.rpt", "ConciliacionBancaria.rpt"},
        {1011, "Detalle de los Movimientos del Efectivo Formato 1.1", SinOpciones, N, "D", true, F, false, "Formato1_1.rpt", "Formato1_1.rpt"},
        {1012, "Movimiento de la Cuenta Corriente Bancos Formato 1.2", SinOpciones, N, "D", true, F, false, "Formato1_2.rpt", "Formato1_2.rpt"},
        {3030, "Resumen de Inventarios", SinOpciones, N, "D", true, C, true, "InventariosyBalances.rpt", "InventariosyBalances.rpt"},
        {3032, "Caja y Bancos Formato 3.2", ConSunat, N, "D", true, L, false, "Formato3_2.rpt", "Formato3_2S.rpt"},
        {3033, "Clientes Formato 3.3", ConSunat, N, "D", true, F, false, "Formato3_3.rpt", "Formato3_3S.rpt"},
        {3034, "Cuentas por Cobrar Accionistas Formato 3.4", SinOpciones, N, "D", true, F, false, "Formato3_4.rpt", "Formato3_4.rpt"},
        {3035, "Cuentas por Cobrar Diversas Formato 3.5", ConSunat, N, "D", true, F, false, "Formato3_5.rpt", "Formato3_5S.rpt"},
        {3036, "Provisión de Cuentas de Cobranza Dudosa Formato 3.6", SinOpciones, N, "D", true, F, false, "Formato3_6.rpt", "Formato3_6.rpt"},
        {3038, "Valores Formato 3.8", ConConfigurar, N, "Dmm", false, C, false, "Formato3_8.rpt", "Formato3_8.rpt"},
        {3039, "Intangibles Formato 3.9", ConSunat | ConConfigurar, N, "Dmm", true, C, false, "Formato3_9.rpt", "Formato3_9S.rpt"},
        {7010, "Registro de Activos Fijos Formato 7.1", SinOpciones, N, "Dmm", false, C, false, "FORMATO7_1.rpt", "FORMATO7_1.rpt"},
        {30310, "Tributos por Pagar Formato 3.10", SinOpciones, N, "D", true, F, false, "Formato3_10.rpt", "Formato3_10.rpt"},
        {30311, "Remuneraciones por Pagar Formato 3.11", ConSunat, N, "D", true, F, false, "Formato3_11.rpt", "Formato3_11S.rpt"},
        {30312, "Proveedores Formato 3.12", ConSunat, N, "D", true, F, false, "Formato3_12.rpt", "Formato3_12S.rpt"},
        {30313, "Cuentas por Pagar Diversas Formato 3.13", ConSunat, N, "D", true, F, false, "Formato3_13.rpt", "Formato3_13S.rpt"},
        {30314, "Cuentas por Pagar Diversas Relacionadas Formato 3.14", SinOpciones, N, "D", true, F, false, "Formato3_14.rpt", "Formato3_14.rpt"},
        {30315, "Ganancias Diferidas Formato 3.15", SinOpciones, N, "D", true, F, false, "Formato3_15.rpt", "Formato3_15.rpt"},
        {30316, "Capital Formato 3.16", ConSunat | ConConfigurar, N, "D", true, C, false, "Formato3_16.rpt", "Formato3_16S.rpt"},
        {30319, "Estado de Cambios en el Patrimonio Neto Formato 3.19", ConConfigurar, N, "Dmm", false, C, false, "Formato3_19.rpt", "Formato3_19.rpt"},
        {30331, "Cuentas por Cobrar Comerciales Relacionadas", SinOpciones, N, "D", true, F, true, "Formato13.rpt", "Formato13.rpt"},
        {30332, "Cuentas por Pagar a los Accionistas (Socios), Directores y Gerentes", SinOpciones, N, "D", true, F, true, "Formato44.rpt", "Formato44.rpt"},
        {30333, "Servicios y otros Contratados por Adelantado", SinOpciones, N, "D", true, F, true, "Formato18.rpt", "Formato18.rpt"},
        {30334, "Obligaciones Financieras", SinOpciones, N, "D", true, F, true, "Formato45.rpt", "Formato45.rpt"},
        {30335, "Cuentas por Pagar Comerciales Relacionadas", SinOpciones, N, "D", true, F, true, "Formato43.rpt", "Formato43.rpt"},
    };
    // Stops here if the sizes differ: the loop only visits the codes listed above, so an
    // additional row in the selector would otherwise pass unnoticed.
    ASSERT_EQ(std::size(casos), TablaSelector().size());
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        const FilaSelector* f = BuscarSelector(k.codigo);
        // Must be an ASSERT, since the pointer is dereferenced in the checks that follow.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->titulo, k.titulo);
        // The options are bit flags compared as a whole, so a flag too many fails as well as one
        // missing. Code 3039 expects both ConSunat and ConConfigurar.
        EXPECT_EQ(f->opciones, k.opciones);
        EXPECT_EQ(f->niveles, k.niveles);
        // The second argument says whether the bank book was chosen. With false, 610 gives "Dmm";
        // with true, as checked at the end of this test, it gives "D".
        EXPECT_EQ(DatosReporte(*f, false), k.datos);
        EXPECT_EQ(f->vertical, k.vertical);
        EXPECT_EQ(f->cabecera, k.cabecera);
        EXPECT_EQ(f->extranjera, k.extranjera);
        EXPECT_EQ(DefinicionReporte(*f, false, false), k.definicion);
        // The SUNAT flag is passed for codes without that option too, and must then change
        // nothing: 1011 stays at Formato1_1.rpt while 3032 moves to Formato3_2S.rpt.
        EXPECT_EQ(DefinicionReporte(*f, true, false), k.definicionS);
        EXPECT_NE(f->construir, nullptr);
    }
    // The bank book of 610 and 620 reads the company-year database.
    for (int codigo : {610, 620}) {
        EXPECT_EQ(DatosReporte(*BuscarSelector(codigo), true), "D");
        EXPECT_EQ(DefinicionReporte(*BuscarSelector(codigo), false, true), "CajayBancos.rpt");
    }
}

TEST_F(Marco, TheHeadingRoutinesHandTheSixValuesInTheirOrder) {
    frmRBimonetario d(sesion(3032));
    const auto c = d.Contexto();
    // Both start empty, so the lists compared below hold just what each heading routine added.
    Preparacion libro, formato;
    ParametrosCabeceraLibro(c, libro);
    ParametrosCabeceraFormato(c, formato);
    std::vector<std::string> nl, nf;
    for (const auto& p : libro.parametros) nl.push_back(p.nombre);
    for (const auto& p : formato.parametros) nf.push_back(p.nombre);
    // The two routines differ only in the last two places, where RUC and MONEDA change sides. The
    // comparison is by position, so a swap fails even though the same six names are present.
    EXPECT_EQ(nl, (std::vector<std::string>{"CIA", "MESPRO", "MESANO", "USER", "RUC", "MONEDA"}));
    EXPECT_EQ(nf, (std::vector<std::string>{"CIA", "MESPRO", "MESANO", "USER", "MONEDA", "RUC"}));
    EXPECT_EQ(Texto(libro, 2), "MARZO 2024");
    EXPECT_EQ(libro.parametros[1].tipo, 0);
    // The lower bound is filled with blanks and the upper one with nines up to the length 5.
    // Compared as text, "10412" lies between "104  " and "10999", so the longer accounts under
    // both limits fall inside the range.
    EXPECT_EQ(RangoCuentas("104", "109", 5), "{Sa.Cuenta} >= '104  ' And {Sa.Cuenta} <= '10999'");
}

TEST_F(Marco, TheWindowShowsTheOptionsOfItsCode) {
    struct Caso {
        int codigo;
        bool niveles, sunat, libro, configurar;
    };
    // 3037 has no selector row: the window still opens, offers none of the four options and keeps
    // the general title.
    const Caso casos[] = {
        {57, true, false, false, false},    {62, true, false, false, false},   {610, false, false, true, false},
        {1011, false, false, false, false}, {3032, false, true, false, false}, {3038, false, false, false, true},
        {3039, false, true, false, true},   {30316, false, true, false, true}, {30319, false, false, false, true},
        {7010, false, false, false, false}, {3037, false, false, false, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        frmRBimonetario d(sesion(k.codigo));
        d.MostrarOpciones();
        // The window is not shown in this test, so isVisible would be false for each child.
        // isHidden tells whether the control itself was hidden, which is what MostrarOpciones
        // decides.
        EXPECT_EQ(!d.ui().frmNiveles->isHidden(), k.niveles);
        EXPECT_EQ(!d.ui().chkSunat->isHidden(), k.sunat);
        EXPECT_EQ(!d.ui().chkLibro->isHidden(), k.libro);
        EXPECT_EQ(!d.ui().cmdConfigurar->isHidden(), k.configurar);
        const FilaSelector* f = BuscarSelector(k.codigo);
        EXPECT_EQ(d.windowTitle().toStdString(), f ? f->titulo : "Reportes Bimonetario");
        // Expected for 3037 too, so the nine work table names do not depend on the code having a
        // report.
        EXPECT_EQ(d.TablasTrabajo().size(), 9u);
    }
}

TEST_F(Marco, TheLevelListIsFilledAfreshAndTheChosenCurrencyStays) {
    frmRBimonetario d(sesion(92));
    auto& lista = *d.ui().cmbNiveles;
    // One character per level, each a digit count. It is a reference into the window's session, so
    // it must not outlive d.
    const std::string& niveles = d.Sesion().tcNivelesEgresos;
    // Guards niveles[0] and the index n - 1 used below.
    ASSERT_FALSE(niveles.empty());
    // Read before MostrarOpciones is called here, so the constructor must already have filled the
    // list.
    const int n = lista.count();
    EXPECT_EQ(n, static_cast<int>(niveles.size()));
    // A single digit is padded to two places: a level '2' would read " 2 Dígitos".
    EXPECT_EQ(lista.itemText(0).toStdString(), common::clsCadenas::PadLeft(std::string(1, niveles[0]), 2, " ") + " Dígitos");
    // The last entry is chosen because a refill that falls back to the first one would then show,
    // provided there is more than one level. Two further calls follow: a list that was appended to
    // instead of refilled would hold 3n entries.
    lista.setCurrentIndex(n - 1);
    d.MostrarOpciones();
    d.MostrarOpciones();
    EXPECT_EQ(lista.count(), n);
    EXPECT_EQ(lista.currentIndex(), n - 1);
    // The level handed to the builders is the data of the selected entry, not its position or its
    // text.
    EXPECT_EQ(d.Contexto().nivel, lista.currentData().toInt());

    // 620 and the related-party formats open in foreign currency; activation leaves the choice.
    for (int codigo : {620, 3030, 30331, 30335, 610, 3032}) {
        SCOPED_TRACE(codigo);
        frmRBimonetario w(sesion(codigo));
        const bool extranjera = BuscarSelector(codigo)->extranjera;
        EXPECT_EQ(w.ui().opMoneda_1->isChecked(), extranjera);
        w.MostrarOpciones();
        EXPECT_EQ(w.Contexto().extranjera, extranjera);
        // Picks the currency that is not the default of 620, 3030, 30331 and 30335. If
        // MostrarOpciones set the default again, the check after it would read true for those
        // four.
        w.ui().opMoneda_0->setChecked(true);
        w.MostrarOpciones();
        EXPECT_FALSE(w.Contexto().extranjera);
    }
}

TEST_F(Marco, FormatsOneOneAndOneTwoSkipTheBalanceCheck) {
    // Raises the debits of the accounts below class 6 and leaves the credits alone, so the month
    // no longer balances. It has to run before the windows are activated.
    s.BaseEmpresa.execute("UPDATE " + s.ArchivoTrMes + " SET DebeMN = DebeMN + 10000 WHERE substr(Cuenta, 1, 1) < '6'");
    for (int codigo : {1011, 1012, 3032, 57}) {
        SCOPED_TRACE(codigo);
        // Each window's boxes are counted on their own; messages of the previous code would spoil
        // the count of one.
        msgs.clear();
        frmRBimonetario d(sesion(codigo));
        d.show();
        const bool sinRevision = codigo == 1011 || codigo == 1012;
        // The two exempt formats activate normally and return true. The others report the
        // imbalance in one box and return false.
        EXPECT_EQ(d.Form_Activate(), sinRevision);
        if (sinRevision) {
            EXPECT_TRUE(msgs.boxes().empty()) << ultimoMensaje();
        } else {
            ASSERT_EQ(msgs.boxes().size(), 1u);
            // rfind with position 0 compares the beginning only, so the rest of the message may
            // vary.
            EXPECT_EQ(msgs.boxes()[0].text.rfind("El sistema requiere se haga una Recuperación de Saldos", 0), 0u);
        }
    }
}

TEST_F(Marco, ABuilderThatFailsPrintsNothingAndLeavesNoWorkTable) {
    // The real table with the securities format replaced by a builder that draws a work table
    // and then fails.
    std::vector<FilaSelector> tabla(TablaSelector().begin(), TablaSelector().end());
    for (auto& f : tabla)
        if (f.codigo == 3038)
            f.construir = [](const ContextoLibro& c, int) -> std::optional<Preparacion> {
                // Creates a real table under the first of the window's work table names, so there
                // is something to clear up when the exception leaves the builder.
                c.sesion.tdbWork->execute("CREATE TABLE " + db::quoteName(c.trabajo[0]) + " (Cuenta TEXT)");
                throw std::runtime_error("Falla de prueba.");
            };
    // Taken before the window exists, to be compared once it has been rejected and destroyed.
    const auto antes = TablasZ();
    {
        // The altered table goes in as the fourth argument and is declared outside this block, so
        // it outlives the window.
        frmRBimonetario d(sesion(3038), {}, {}, tabla);
        // The exception must not escape: PrepararReporte turns it into false plus one box carrying
        // the text of the exception.
        EXPECT_FALSE(d.PrepararReporte());
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].text, "Falla de prueba.");
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
        // The viewer must have received neither a definition nor any files, or a failed report
        // could still be printed.
        EXPECT_TRUE(d.VisorReporte().Estado().reporte.crArchivo.empty());
        EXPECT_TRUE(d.VisorReporte().Estado().reporte.ListaArchivos.empty());
        d.reject();
    }
    // The comparison stands after the closing brace, so both reject and the destructor have had
    // their chance to drop the table.
    EXPECT_EQ(TablasZ(), antes);

    // A code the plug-in has no report for.
    msgs.clear();
    frmRBimonetario d(sesion(3037));
    EXPECT_EQ(d.windowTitle().toStdString(), "Reportes Bimonetario");
    EXPECT_FALSE(d.PrepararReporte());
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "No existe configuración del Reporte...");
    EXPECT_TRUE(d.VisorReporte().Estado().reporte.crArchivo.empty());
}

TEST_F(Marco, EveryCommandRowOpensItsWindowFromTheDispatcher) {
    for (const auto& f : kFilas) {
        SCOPED_TRACE(f.key);
        // The checks run inside the callback, on the window the command itself opened, so they
        // cover the registration and the dispatch as well as the constructor.
        CorrerDesdeFila<frmRBimonetario>(f.key, plugins::registrarZQ0RBIMO, [&](frmRBimonetario& d) {
            EXPECT_EQ(d.iReporte(), f.codigo);
            EXPECT_EQ(d.windowTitle().toStdString(), BuscarSelector(f.codigo)->titulo);
            EXPECT_EQ(d.TablasTrabajo().size(), 9u);
            EXPECT_EQ(d.Tablas().Tr, "Tr042024");
        });
    }
}

TEST_F(Marco, TheReconciliationHandsItsTableBalanceAndAccount) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0RBIMO(registro);
    for (int codigo : {610, 620}) {
        SCOPED_TRACE(codigo);
        // The expectations on the window sit in a callback. Without this flag they would be
        // skipped in silence if no dialog were opened.
        bool visto = false;
        // The handler captures locals of this loop pass by reference, so it must be removed before
        // the pass ends.
        ui::modalDialogs() = [&](QDialog& dlg) {
            // A cast to a reference throws std::bad_cast for a dialog of another type, so a wrong
            // window cannot go unnoticed.
            auto& d = dynamic_cast<frmRBimonetario&>(dlg);
            visto = true;
            const auto c = d.Contexto();
            EXPECT_EQ(c.conciliacion, "Z123");
            EXPECT_EQ(c.saldo, *Currency::parse("1234.56"));
            EXPECT_EQ(c.cuenta, "1041");
            EXPECT_EQ(c.extranjera, codigo == 620);
            EXPECT_EQ(d.windowTitle().toStdString(), "Conciliación Bancaria");
            EXPECT_FALSE(d.ui().chkLibro->isHidden());
            d.reject();
        };
        common::SelectorPlugin selector;
        selector.tiReporte = codigo;
        selector.tcCuenta = "1041";
        bool preparado = false;
        // The session carries code 0, which has no selector row. The title and currency checked
        // above can therefore only come from the code in selector.
        const auto r = common::EjecutarPlugin(registro, "ZQ0RBIMO.RBimonetario", sesion(0), selector, {}, false,
                                              [&](common::ComandoPlugin& c) {
                                                  auto* rep = dynamic_cast<queries::ReporteConciliacion*>(&c);
                                                  // A failed ASSERT leaves this lambda only, not the
                                                  // test. preparado then stays false and the check
                                                  // after the run reports it.
                                                  ASSERT_NE(rep, nullptr);
                                                  rep->tcfWrk("Z123");
                                                  rep->tcurSaldo(*Currency::parse("1234.56"));
                                                  preparado = true;
                                              });
        // Takes the handler away while the variables it refers to are still alive.
        ui::modalDialogs() = {};
        EXPECT_EQ(r, common::ResultadoPlugin::Ejecutado);
        EXPECT_TRUE(preparado);
        EXPECT_TRUE(visto);
    }
}

TEST_F(Marco, TheBankBookSelectsItsAccountAndShowsTheMonth) {
    struct Caso {
        const char* moneda;   // nullptr: no currency
        bool sin800;
    };
    // "000001" and an account without a currency keep the plain selection; "000002" and "N" add
    // the condition that leaves out the lines of Tipo 800.
    const Caso casos[] = {{"000001", false}, {nullptr, false}, {"000002", true}, {"N", true}};
    const std::string ba = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ba]);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.moneda ? k.moneda : "NULL");
        // A default db::Value is bound for the case without a currency. The update comes before
        // the window is built, so the builder works from the changed bank row.
        s.BaseEmpresa.execute("UPDATE " + ba + " SET Moneda = ?1 WHERE Cuenta = '1041'",
                              {k.moneda ? db::Value(std::string(k.moneda)) : db::Value()});
        frmRBimonetario d(sesion(610, "1041"));
        d.ui().chkLibro->setChecked(true);
        const auto p = ParametrosLibroBancos(d.Contexto());
        EXPECT_EQ(p.archivo, "CajayBancos.rpt");
        // The text is compared whole, blanks and order of conditions included. The table names
        // before the dots are the aliases bound in p.tablas.
        EXPECT_EQ(p.seleccion, std::string("{Sa.Tipo} = '01' And {Sa.Cuenta} = '1041'") + (k.sin800 ? " And {Tr.Tipo} <> '800'" : ""));
        EXPECT_EQ(p.tablas, (std::vector<std::pair<std::string, std::string>>{{"Sa", "Sa2024"}, {"Pl", "Pl2024"}, {"Tr", "Tr042024"}}));
        std::vector<std::string> nombres;
        for (const auto& x : p.parametros) nombres.push_back(x.nombre);
        EXPECT_EQ(nombres, (std::vector<std::string>{"MESPRO", "CIA", "LONGCTA", "MESANO", "FECSYS", "USER", "MONEDA", "RUC"}));
        EXPECT_EQ(Texto(p, 3), "LIBRO BANCOS A MARZO 2024");
        EXPECT_EQ(p.parametros[0].tipo, 0);
        EXPECT_EQ(p.parametros[2].valor.toInt(), d.Sesion().tiLongCta);
    }

    // Laid out through the window: the balance brought forward, the month's lines and the close.
    msgs.clear();
    // Bank 1041 still has Moneda "N" from the last case above, so this book is laid out with that
    // value. A case added at the end of the table changes the ground for the amounts below.
    frmRBimonetario d(sesion(610, "1041"));
    d.ui().chkLibro->setChecked(true);
    auto doc = Documento(d);
    ASSERT_TRUE(doc) << ultimoMensaje();
    EXPECT_EQ(d.VisorReporte().Estado().reporte.crArchivo, "CajayBancos.rpt");
    Currency anterior;
    // The balance brought forward is built from the movements of the periods before 04, starting
    // from zero.
    for (const char* m : {"01", "02", "03"}) anterior += Movimiento(m, "1041");
    const auto [debe, haber] = lineas("04", "1041");
    // A zero credit would prove little, since the closing balance would then be the same whether
    // or not the credit was subtracted.
    ASSERT_NE(haber, Currency());
    const char* F = "###,###,##0.00";
    EXPECT_TRUE(Contiene(*doc, "LIBRO BANCOS A MARZO 2024"));
    // The close is opening plus debit minus credit: 500.00 brought forward with 200.00 in and
    // 50.00 out must print 650.00. Only presence is checked, not the column in which an amount
    // stands.
    for (const Currency& v : {anterior, debe, haber, anterior + debe - haber}) EXPECT_TRUE(Contiene(*doc, v.format(F))) << v.format(F);
    EXPECT_TRUE(Contiene(*doc, "1041"));
    // 1042 is another account of the cash book, so its absence shows that the selection by account
    // took effect.
    EXPECT_FALSE(Contiene(*doc, "1042"));
    if (const char* carpeta = std::getenv("VORLAN_CAPTURA")) {
        d.grab().save(QString::fromStdString(std::string(carpeta) + "/frmRBimonetario610.png"));
        report::ImagenPagina(*doc, 0, 110).save(QString::fromStdString(std::string(carpeta) + "/CajayBancos.rpt.png"));
    }

    // An account that is no bank of the year: told, nothing handed over, for the bank book and
    // for the reconciliation alike.
    for (bool libro : {true, false}) {
        SCOPED_TRACE(libro);
        msgs.clear();
        frmRBimonetario x(sesion(610, "1212"));
        x.ui().chkLibro->setChecked(libro);
        x.VisorReporte().ResetViewReport();
        EXPECT_FALSE(x.PrepararReporte());
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].text, "La cuenta \"1212\" no está registrada en Bancos.");
        EXPECT_TRUE(x.VisorReporte().Estado().reporte.crArchivo.empty());
    }
}

TEST_F(Marco, TheCashBookShowsEveryCashAndBankAccount) {
    // No account is given: this book selects by range instead of by a single code.
    frmRBimonetario d(sesion(610));
    // Kept as a copy that can be changed, because the currency is switched on it further down
    // without touching the window.
    auto c = d.Contexto();
    const auto p = ParametrosLibroCajayBancos(c);
    // With equal limits the range covers the whole group: for a length of 5 it runs from '10   '
    // to '10999'.
    EXPECT_EQ(p.seleccion, "{Sa.Tipo} = '01' And " + RangoCuentas("10", "10", d.Sesion().tiLongCta));
    EXPECT_EQ(Texto(p, 3), "LIBRO CAJA Y BANCOS A MARZO 2024");
    // Lays out the prepared report directly, because the window set up here is not asked to choose
    // this book itself.
    auto doc = Maquetar(d, p, "D");
    ASSERT_TRUE(doc) << ultimoMensaje();
    const char* F = "###,###,##0.00";
    for (const char* cuenta : {"101", "1041", "1042"}) {
        SCOPED_TRACE(cuenta);
        Currency anterior;
        for (const char* m : {"01", "02", "03"}) anterior += Movimiento(m, cuenta);
        const auto [debe, haber] = lineas("04", cuenta);
        EXPECT_TRUE(Contiene(*doc, cuenta));
        EXPECT_TRUE(Contiene(*doc, (anterior + debe - haber).format(F))) << (anterior + debe - haber).format(F);
    }
    // In foreign currency the foreign balances are read.
    c.extranjera = true;
    const auto e = ParametrosLibroCajayBancos(c);
    // Only the table behind the alias changes. It is still called "Sa", so a selection written on
    // {Sa.Cuenta} holds for both currencies.
    EXPECT_EQ(e.tablas[0], (std::pair<std::string, std::string>{"Sa", "Ex2024"}));
    EXPECT_EQ(Texto(e, 6), "M.Extranjera");
}

TEST_F(Marco, TheBudgetReportsNameTheirKindAndReadTheirTable) {
    struct Caso {
        int codigo;
        std::string archivo, titulo, tabla;
        bool ingresos;
    };
    const Caso casos[] = {
        {57, "EjecucionPresupuestal.rpt", "EJECUCION PRESUPUESTAL DE EGRESOS", "Pr2024", false},
        {90, "EjecucionPresupuestal.rpt", "EJECUCION PRESUPUESTAL DE INGRESOS", "El2024", true},
        {91, "ResumendePresupuesto.rpt", "PRESUPUESTO MENSUAL DE INGRESOS", "El2024", true},
        {92, "ResumendePresupuesto.rpt", "PRESUPUESTO MENSUAL DE EGRESOS", "Pr2024", false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        msgs.clear();
        frmRBimonetario d(sesion(k.codigo));
        const auto c = d.Contexto();
        const auto p = ParametrosPresupuesto(c, k.codigo);
        EXPECT_EQ(p.archivo, k.archivo);
        std::vector<std::string> nombres;
        for (const auto& x : p.parametros) nombres.push_back(x.nombre);
        EXPECT_EQ(nombres, (std::vector<std::string>{"CIA", "MESANO", "FECSYS", "MONEDA", "USER", "MESPRO", "LONGCTA", "RUC", "SUBTITULO"}));
        EXPECT_EQ(Texto(p, 1), k.titulo);
        EXPECT_EQ(Texto(p, 8), "PERIODO MARZO 2024");
        const std::string& niveles = k.ingresos ? d.Sesion().tcNivelesIngresos : d.Sesion().tcNivelesEgresos;
        // LONGCTA holds the first level's digit here, where the bank book passes the account
        // length. A list beginning with '2' gives 2, and an empty list gives 0.
        EXPECT_EQ(p.parametros[6].valor.toInt(), niveles.empty() ? 0 : niveles[0] - '0');
        EXPECT_EQ(p.seleccion, "{Pr.Longitud} <= " + std::to_string(c.nivel));
        // The alias is "Pr" for income as well, although the table is then El2024. This lets one
        // definition and one selection on {Pr.Longitud} serve both kinds.
        EXPECT_EQ(p.tablas, (std::vector<std::pair<std::string, std::string>>{{"Pr", k.tabla}}));

        auto doc = Documento(d);
        ASSERT_TRUE(doc) << ultimoMensaje();
        EXPECT_TRUE(Contiene(*doc, k.titulo));
        EXPECT_TRUE(Contiene(*doc, "PERIODO MARZO 2024"));
        EXPECT_TRUE(Contiene(*doc, "1,500.50"));
        if (k.codigo == 57) {
            // March's 40.00 on supplies, executed against the budget of 1,500.50.
            EXPECT_TRUE(Contiene(*doc, "40.00"));
            // What is left of the budget: 1,500.50 - 40.00 = 1,460.50.
            EXPECT_TRUE(Contiene(*doc, "1,460.50"));
        }
        // VORLAN_CAPTURA=<folder>: the window and the first page as images.
        if (const char* carpeta = std::getenv("VORLAN_CAPTURA"); carpeta && k.codigo == 57) {
            d.grab().save(QString::fromStdString(std::string(carpeta) + "/frmRBimonetario.png"));
            report::ImagenPagina(*doc, 0, 110).save(QString::fromStdString(std::string(carpeta) + "/" + k.archivo + ".png"));
        }
    }
}

// What the builders rely on of the balance calculator: the debit minus the credit of a row over
// a range of periods, an account code given as stored or padded to the account length, and a
// document's side amounts.
TEST_F(Marco, TheBalanceCalculatorAnswersWhatTheBuildersAskOfIt) {
    const int L = parametros("Formato_1_1").tiLongCta;
    common::clsCalculoSaldos calc(s.BaseEmpresa, L);
    // Sets the processing period, which is the upper limit when SaldoCuenta gets no range.
    calc.tcMesPro("04");
    const std::string sa = s.ArchivosEmpresa[shell::tabla::Sa];
    // Blank auxiliary and cost fields of fixed width, 11 and L characters, passed with each
    // account balance asked for below.
    const std::string aux(11, ' '), cc(static_cast<std::size_t>(L), ' ');
    Currency hasta;
    for (int p = 1; p <= 4; ++p) {
        const std::string m = (p < 10 ? "0" : "") + std::to_string(p);
        const Currency mes = Movimiento(m, "1041");
        hasta += mes;
        // With equal limits the answer is the movement of that one period; the next check starts
        // at 1 and must give the running total.
        EXPECT_EQ(calc.SaldoCuenta("1041", aux, cc, sa, p, p), mes) << p;
        EXPECT_EQ(calc.SaldoCuenta("1041", aux, cc, sa, 1, p), hasta) << p;
    }
    EXPECT_EQ(calc.SaldoCuenta("1041", aux, cc, sa), hasta);   // up to the processing period
    // The short code and the one lengthened by CuentaDesde must find the same rows, as builders
    // pass either form.
    EXPECT_EQ(calc.SaldoCuenta("5011", aux, cc, sa, 1, 4), calc.SaldoCuenta(CuentaDesde("5011", L), aux, cc, sa, 1, 4));
    // Keeps the comparison above from passing merely because both calls found nothing and returned
    // zero.
    EXPECT_NE(calc.SaldoCuenta("5011", aux, cc, sa, 1, 4), Currency());

    // The supplier's invoice F001-00000101: credited in January, paid in March.
    const std::string sn = s.ArchivosEmpresa[shell::tabla::SN];
    Currency debe, haber;
    // The last argument picks the side: 0 returns the debit and 1 the credit, both as positive
    // amounts.
    debe = calc.SaldoDocumento("01", "F001", "00000101", "4212", test::contable::kProveedor, sn, 1, 4, 0);
    haber = calc.SaldoDocumento("01", "F001", "00000101", "4212", test::contable::kProveedor, sn, 1, 4, 1);
    EXPECT_EQ(debe, *Currency::parse("1180.00"));
    EXPECT_EQ(haber, *Currency::parse("1180.00"));
    // Without a side the answer is debit minus credit. Up to period 3 only the invoice counts, so
    // it is 0 - 1180.00 = -1180.00; the payment falls in period 4.
    EXPECT_EQ(calc.SaldoDocumento("01", "F001", "00000101", "4212", test::contable::kProveedor, sn, 1, 3), -haber);
    // Periods start at 1. A lower limit of 0 is refused with an exception, not read as an empty
    // range.
    EXPECT_THROW(calc.SaldoCuenta("1041", aux, cc, sa, 0, 4), std::invalid_argument);
}

} // namespace
