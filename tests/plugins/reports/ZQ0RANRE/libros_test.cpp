// The journal (book 5.1) and the general ledger (book 6.1) on the posted company-year: the
// cost-centre and transfer lines, the summary of purchases and sales, the period's texts and
// dates, the ledger's auxiliaries, a failure in the middle of a build, and both books run from
// their commands up to the preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <set>
#include <tuple>

#include "CentrosCosto.h"
#include "LibrosDatos.h"
#include "RAnalisisResumen.h"
#include "frmRAnalisisResumen.h"
#include "plugins/bloques_libro.h"
#include "reportes_prueba.h"
#include "db/text.h"
#include "ui_frmRAnalisisResumen.h"

namespace vorlan::test {
namespace {

using db::Currency;
using plugins::libros::DatosLibro;

Currency U(long long unidades) { return Currency::fromUnits(unidades); }

class Libros : public ReporteContable {
protected:
    std::string mes() const override { return "03"; }
    void SetUp() override {
        ReporteContable::SetUp();
        if (HasFatalFailure()) return;
        p = parametros("Formato_5_1");
        // A voucher of the period with cost centres on both sides and one without amounts.
        struct L { const char* cuenta; const char* centro; long long debe, haber, debeME, haberME; };
        for (const L& l : {L{"6011", "9411", 100, 0, 27, 0}, L{"4211", "", 0, 100, 0, 27}, L{"1011", "", 50, 0, 0, 0},
                           L{"7011", "9412", 0, 50, 0, 0}, L{"6012", "9413", 0, 0, 0, 0}})
            s.BaseEmpresa.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Centro_de_Costo, Debe, Haber, "
                                  "DebeMN, HaberMN, DebeME, HaberME) VALUES ('005', '000099', '005000099', '03', ?1, ?2, ?3, ?4, ?3, ?4, ?5, ?6)",
                                  {db::Value(l.cuenta), db::Value(l.centro), db::Value(U(l.debe)), db::Value(U(l.haber)),
                                   db::Value(U(l.debeME)), db::Value(U(l.haberME))});
        d.empresa = &s.BaseEmpresa;
        d.trabajo = &s.BaseTrabajo;
        d.ano = "2024";
        d.mes = "03";
        d.longCta = p.tiLongCta;
        d.niveles = p.tcNiveles;
        d.cia = p.tcCia;
        d.ruc = p.tcRUC;
        d.usuario = p.tpsUserName;
        d.lineas = "Z90001";
        d.plan = "Z90002";
        d.auxiliares = "Z90003";
        d.vouchers = "Z90004";
        d.saldos = "Z90005";
        plugins::libros::CopiarMaestros(d);
    }

    std::pair<Currency, Currency> totales() {
        auto st = s.BaseTrabajo.prepare("SELECT SUM(DebeMN), SUM(HaberMN) FROM Z90001");
        EXPECT_TRUE(st.step());
        return {st.columnCurrency(0), st.columnCurrency(1)};
    }

    common::ParametrosdeSesion p;
    DatosLibro d;
};

using Fila = std::tuple<std::string, Currency, Currency, Currency, Currency, long long, std::string>;

TEST_F(Libros, LineasDeCentroDeCostoYDeTransferencia) {
    ASSERT_EQ(p.tiLongCta, 7);
    plugins::libros::GenerarLibroDiario(d, {});
    std::vector<Fila> agregadas;
    auto st = s.BaseTrabajo.prepare("SELECT TRIM(Cuenta), DebeMN, HaberMN, DebeME, HaberME, Orden, MesPro FROM Z90001 "
                                    "WHERE TipoNumero = '005000099' AND Orden IN (3, 4) ORDER BY Cuenta, Orden");
    while (st.step())
        agregadas.emplace_back(st.columnText(0), st.columnCurrency(1), st.columnCurrency(2), st.columnCurrency(3),
                               st.columnCurrency(4), st.columnInt(5), st.columnText(6));
    const std::vector<Fila> esperadas = {
        {"7911101", U(50), U(0), U(0), U(0), 3, "XX"},    // after a credit: a debit, Orden 3, MesPro 'XX'
        {"7911101", U(0), U(100), U(0), U(27), 4, ""},    // after a debit: a credit, Orden 4
        {"9411", U(100), U(0), U(27), U(0), 4, ""},       // the line on its cost centre, same side
        {"9412", U(0), U(50), U(0), U(0), 4, ""},
        {"9413", U(0), U(0), U(0), U(0), 4, ""},          // no amount: the counter line keeps the cost centre
        {"9413", U(0), U(0), U(0), U(0), 4, ""},
    };
    EXPECT_EQ(agregadas, esperadas);
    // The cost-centre lines carry no cost centre of their own.
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001 WHERE TipoNumero = '005000099' AND Orden IN (3, 4) "
                                   "AND Centro_de_Costo <> '       '")->toInt(), 0);
    const auto [debe, haber] = totales();
    EXPECT_EQ(debe, haber);
    EXPECT_GT(debe, U(0));
}

// The work tables are copied by SQL from the company's tables: every value keeps its type and
// digits (dates, amounts, flags, NULLs), in the order of the posted lines.
TEST_F(Libros, LasCopiasGuardanCadaValorConSuTipo) {
    const auto filas = [](db::Database& base, const std::string& tabla, const std::vector<std::string>& columnas,
                          const std::string& donde) {
        std::string sel;
        for (const auto& c : columnas) sel += (sel.empty() ? "" : " || '|' || ") + std::string("quote(") + db::quoteName(c) + ")";
        std::vector<std::string> r;
        auto st = base.prepare("SELECT " + sel + " FROM " + db::quoteName(tabla) + donde + " ORDER BY rowid");
        while (st.step()) r.push_back(st.columnText(0));
        return r;
    };
    s.BaseEmpresa.execute("UPDATE Tr032024 SET Fecha_Documento = NULL, Detalle = NULL WHERE Cuenta = '1011'");
    plugins::libros::CopiarMaestros(d);
    const std::vector<std::string> plan{"Cuenta", "Nombre", "CtaCte", "Auxiliar", "Analisis"};
    EXPECT_EQ(filas(s.BaseTrabajo, "Z90002", plan, ""), filas(s.BaseEmpresa, "Pl2024", plan, ""));
    plugins::libros::GenerarLibroDiario(d, {});
    std::vector<std::string> columnas;
    for (const auto& f : s.BaseEmpresa.tableDef("Tr032024").fields)
        if (!db::text::equalsNoCase(f.name, "OrdenId")) columnas.push_back(f.name);
    const auto empresa = filas(s.BaseEmpresa, "Tr032024", columnas, "");
    ASSERT_GT(empresa.size(), 5u);
    EXPECT_EQ(filas(s.BaseTrabajo, "Z90001", columnas, " WHERE rowid <= " + std::to_string(empresa.size())), empresa);
}

TEST(CuentaTransferencia, SeCortaALaLongitudDeCuenta) {
    const std::pair<int, const char*> casos[] = {{5, "79111"}, {7, "7911101"}, {10, "7911101   "}, {12, "7911101     "},
                                                 {15, "7911101     "}};
    for (const auto& [largo, cuenta] : casos) EXPECT_EQ(common::CuentaTransferencia(largo), cuenta) << largo;
}

TEST_F(Libros, ResumenDeComprasYVentasPorTipoYCuenta) {
    plugins::libros::GenerarLibroDiario(d, {});
    using Clave = std::pair<std::string, std::string>;
    std::map<Clave, std::pair<Currency, Currency>> esperado;
    {
        auto st = s.BaseTrabajo.prepare("SELECT Tipo, Cuenta, SUM(DebeMN), SUM(HaberMN) FROM Z90001 "
                                        "WHERE Tipo BETWEEN '600' AND '799' GROUP BY Tipo, Cuenta");
        while (st.step()) esperado[{st.columnText(0), st.columnText(1)}] = {st.columnCurrency(2), st.columnCurrency(3)};
    }
    ASSERT_FALSE(esperado.empty());
    plugins::libros::OpcionesDiario o;
    o.resumen = true;
    plugins::libros::GenerarLibroDiario(d, o);
    std::map<Clave, std::pair<Currency, Currency>> resumen;
    auto st = s.BaseTrabajo.prepare("SELECT Tipo, Cuenta, DebeMN, HaberMN, Numero, Auxiliar, Fecha_Documento, Detalle, Orden "
                                    "FROM Z90001 WHERE Tipo BETWEEN '600' AND '799'");
    while (st.step()) {
        const std::string tipo = st.columnText(0);
        EXPECT_EQ(st.columnText(4), "000000");
        EXPECT_EQ(st.columnText(5), "     ");
        EXPECT_EQ(st.column(6).toText(), db::Value(*db::Date::make(2024, 2, 29)).toText());
        EXPECT_EQ(st.columnText(7), tipo[0] == '6' ? "POR LAS COMPRAS DEL MES" : "POR LAS VENTAS DEL MES");
        EXPECT_EQ(st.columnInt(8), 2);
        EXPECT_TRUE(resumen.emplace(Clave{tipo, st.columnText(1)}, std::pair{st.columnCurrency(2), st.columnCurrency(3)}).second);
    }
    EXPECT_EQ(resumen, esperado);
    const auto [debe, haber] = totales();
    EXPECT_EQ(debe, haber);
}

TEST(DefinicionesDeLosLibros, SeAbrenConSusParametrosEnOrden) {
    namespace fs = std::filesystem;
    struct Caso { const char* archivo; std::vector<std::string> parametros; };
    const std::vector<std::string> sunat = {"CIA", "MESANO", "USER", "RUC", "MONEDA"};
    const std::vector<std::string> mayor = {"MESPRO", "CIA", "MESANO", "MONEDA", "MESANOTITULO", "USER", "RUC", "ISDETALLE"};
    const std::vector<std::string> analisis = {"CIA", "LONGCTA", "MESANO", "CTAINICIAL", "CTAFINAL", "FECSYS", "USER", "MONEDA", "RUC"};
    const Caso casos[] = {{"FORMATO5_1.rpt", sunat},     {"FORMATO5_1S.rpt", sunat},        {"FORMATO6_1.rpt", mayor},
                          {"FORMATO6_1_A.rpt", mayor},   {"FORMATO6_1S.rpt", sunat},        {"FORMATO6_1_AS.rpt", sunat},
                          {"AnalisisdeCuentas.rpt", analisis}, {"AnalisisdeCuentasEspecial.rpt", analisis},
                          {"AnalisisdeCuentasCliente.rpt", {"CIA"}}};
    for (const char* carpeta : {"Report Files", "Text Files"})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(carpeta) + "/" + c.archivo);
            const auto r = report::Reporte::Abrir(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta / c.archivo);
            ASSERT_TRUE(r);
            std::vector<std::string> nombres;
            for (int i = 1; i <= r->CantidadParametros(); ++i) nombres.push_back(r->Parametro(i).nombre);
            EXPECT_EQ(nombres, c.parametros);
        }
}

TEST(PeriodoDeLosLibros, TextoDelPeriodoYFechaDelResumen) {
    struct Caso { const char* mes; const char* mesAno; int mesFecha, diaFecha; };
    const Caso casos[] = {{"01", "20240000", 1, 1}, {"03", "20240200", 2, 29}, {"04", "20240300", 3, 31}, {"14", "20241300", 12, 31}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        EXPECT_EQ(plugins::libros::MesAnoSunat("2024", c.mes), c.mesAno);
        EXPECT_EQ(plugins::libros::FechaResumen("2024", c.mes), *db::Date::make(2024, c.mesFecha, c.diaFecha));
    }
}

TEST_F(Libros, ParametrosYSeleccionDelDiario) {
    plugins::libros::OpcionesDiario o;
    o.sunat = true;
    auto r = plugins::libros::GenerarLibroDiario(d, o);
    EXPECT_EQ(r.archivo, "FORMATO5_1S.rpt");
    std::vector<std::string> valores;
    for (const auto& v : r.parametros) valores.push_back(v.valor.toText());
    EXPECT_EQ(valores, (std::vector<std::string>{p.tcCia, "20240200", p.tpsUserName, p.tcRUC, "M.Nacional"}));
    EXPECT_TRUE(r.seleccion.empty());

    o = {};
    o.nacional = false;
    o.tipo = "0'5";
    o.nombreTipo = " Ventas ";
    r = plugins::libros::GenerarLibroDiario(d, o);
    EXPECT_EQ(r.archivo, "FORMATO5_1.rpt");
    EXPECT_EQ(r.parametros[1].valor.toText(), "SUBDIARIO DE VENTAS A FEBRERO 2024");
    EXPECT_EQ(r.parametros[4].valor.toText(), "M.Extranjera");
    // A quote in the code stays inside the formula's text.
    EXPECT_EQ(r.seleccion, "{Tr.Tipo} = '0''5'");
}

TEST_F(Libros, ElMayorLlevaLosCentrosDeCostoYBlanqueaAuxiliares) {
    // The customer's account as a current account in the chart copy the ledger reads.
    s.BaseTrabajo.execute("UPDATE Z90002 SET CtaCte = 1 WHERE Cuenta = '1212'");
    plugins::libros::OpcionesMayor o;
    auto r = plugins::libros::GenerarLibroMayor(d, o);
    EXPECT_EQ(r.archivo, "FORMATO6_1_A.rpt");
    ASSERT_EQ(r.parametros.size(), 8u);
    EXPECT_EQ(r.parametros[0].valor.toInt(), 3);
    EXPECT_EQ(r.parametros[2].valor.toText(), "LIBRO MAYOR ANALITICO");
    EXPECT_EQ(r.seleccion, "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02')");
    // The cost-centre line under the cost-centre account, same side, with its counter lines on the
    // transfer account (the detailed ledger lists both, so its totals balance).
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT DebeMN FROM Z90001 WHERE Cuenta = '9411' AND TipoNumero = '005000099'")->toText(),
              db::Value(U(100)).toText());
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001 WHERE Cuenta = '7911101' AND TipoNumero = '005000099'")->toInt(), 2);
    // Auxiliaries: kept on current accounts, eleven blanks elsewhere.
    const auto auxiliares = [&](const char* condicion) {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001 AS T INNER JOIN Z90002 AS P ON T.Cuenta = P.Cuenta WHERE " +
                                    std::string(condicion))->toInt();
    };
    EXPECT_GT(auxiliares("P.CtaCte > 0 AND TRIM(T.Auxiliar) <> ''"), 0);
    EXPECT_EQ(auxiliares("P.CtaCte <= 0 AND T.Auxiliar <> '           '"), 0);
    // The detailed ledger's blocks: the account rows of posting accounts that are no current accounts.
    const auto filasSaldo = [&](const char* condicion) {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90005 WHERE " + std::string(condicion))->toInt();
    };
    EXPECT_EQ(filasSaldo("TRIM(Cuenta) = '6011'"), 1);
    EXPECT_EQ(filasSaldo("TRIM(Cuenta) = '1212' AND Tipo = '01'"), 0);
    EXPECT_GT(filasSaldo("TRIM(Cuenta) = '1212' AND Tipo = '02'"), 0);
    EXPECT_EQ(filasSaldo("TRIM(Cuenta) IN ('60', '601')"), 0);
    // The summary goes with the detailed layout only.
    o.resumen = true;
    o.detallado = false;
    EXPECT_EQ(plugins::libros::GenerarLibroMayor(d, o).archivo, "FORMATO6_1.rpt");
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001 WHERE Numero = '000000'")->toInt(), 0);
    o.detallado = true;
    plugins::libros::GenerarLibroMayor(d, o);
    EXPECT_GT(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001 WHERE Numero = '000000'")->toInt(), 0);

    o.soloRango = true;
    o.cuenta1 = "10";
    o.sunat = true;
    r = plugins::libros::GenerarLibroMayor(d, o);   // one box empty: the whole book
    EXPECT_EQ(r.seleccion, "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02')");
    o.cuenta2 = "12";
    o.soloRango = true;
    r = plugins::libros::GenerarLibroMayor(d, o);
    EXPECT_EQ(r.seleccion, "{Sa.Cuenta} >= '10' And {Sa.Cuenta} <= '12' And ({Sa.Tipo} = '01' Or {Sa.Tipo} = '02')");
    o.soloRango = false;
    EXPECT_TRUE(plugins::libros::GenerarLibroMayor(d, o).seleccion.empty());   // tax layout, whole book
}

TEST_F(Libros, UnaFallaAMitadDeLaConstruccionNoCambiaNada) {
    plugins::libros::GenerarLibroDiario(d, {});
    const auto antes = s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001")->toInt();
    // The chart copy is gone: the ledger fails after it copied balances and lines.
    s.BaseTrabajo.dropTable("Z90002");
    EXPECT_ANY_THROW(plugins::libros::GenerarLibroMayor(d, {}));
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001")->toInt(), antes);
    EXPECT_FALSE(s.BaseTrabajo.hasTable("Z90005"));
}

// The detailed ledger of February as printed, in both currencies: the posted cost-centre line
// stands under its cost centre and its counter line under the transfer account; summary accounts
// and the account rows of current accounts are no blocks; every block adds up and the totals
// balance.
class MayorDeFebrero : public ReporteContable {
protected:
    std::string mes() const override { return "02"; }
};

TEST_F(MayorDeFebrero, CadaBloqueCuadraYLosTotalesTambien) {
    for (const bool nacional : {true, false}) {
        SCOPED_TRACE(nacional ? "nacional" : "extranjera");
        auto par = parametros("Formato_6_1");
        plugins::frmRAnalisisResumen form(par);
        form.Reporte(par.tiReporte);
        form.Controles().opMoneda_1->setChecked(!nacional);
        form.Controles().opMoneda_0->setChecked(nacional);
        const auto doc = vistaPrevia(form.Controles().cmdPreliminar);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(msgs.texts().empty()) << (msgs.texts().empty() ? "" : msgs.texts().front());
        const auto bloques = BloquesDelLibro(*doc, {135, 153, 171, "Total cuenta"});
        ASSERT_GT(bloques.size(), 5u);
        RevisarBloques(bloques);
        std::set<std::string> cuentas;
        for (const auto& b : bloques) {
            cuentas.insert(b.cuenta);
            // The current account's lines stand under their auxiliaries alone.
            if (b.cuenta == "4212") {
                EXPECT_NE(b.titulo.find(" / "), std::string::npos) << b.titulo;
            }
        }
        for (const char* fuera : {"63", "79", "01"}) EXPECT_FALSE(cuentas.count(fuera)) << fuera;
        for (const char* dentro : {"63111", "0101", "7911101", "791"}) EXPECT_TRUE(cuentas.count(dentro)) << dentro;
        const auto total = fila(*doc, "TOTALES");
        ASSERT_EQ(total.size(), 3u);
        EXPECT_EQ(total[1], total[2]);
        EXPECT_NE(total[1], "0.00");
    }
}

// The dialog from the command: its run previews, a failure shows and prints nothing, and it
// leaves no work table behind.
class LibrosDialogo : public Libros {};

TEST_F(LibrosDialogo, CadaLibroDesdeSuComandoHastaLaVistaPrevia) {
    const auto antes = tablasZ();
    struct Caso { const char* clave; int selector; const char* titulo; };
    for (const Caso& c : {Caso{"Formato_5_1", 5051, "Diario Formato 5.1"}, Caso{"Formato_6_1", 6061, "Reporte Libro Mayor"}}) {
        SCOPED_TRACE(c.clave);
        const app::Comando* cmd = app::BuscarComando(c.clave);
        ASSERT_TRUE(cmd);
        EXPECT_EQ(cmd->destino, "ZQ0RANRE.RAnalisisResumen");
        auto par = parametros(c.clave);
        EXPECT_EQ(par.tiReporte, c.selector);
        std::shared_ptr<const report::Documento> doc;
        {
            plugins::frmRAnalisisResumen form(par);
            form.Reporte(par.tiReporte);
            EXPECT_EQ(form.windowTitle().toStdString(), c.titulo);
            form.Controles().chkAnalisisResumen->setChecked(true);
            if (const char* captura = std::getenv("VORLAN_CAPTURA_DIALOGO")) form.grab().save(QString::fromUtf8(captura) + c.clave + ".png");
            doc = vistaPrevia(form.Controles().cmdPreliminar);
            EXPECT_TRUE(msgs.texts().empty()) << (msgs.texts().empty() ? "" : msgs.texts().front());
            EXPECT_TRUE(form.Controles().cmdAceptar->isEnabled());
            // The other layouts of the book render as well: the tax authority's, the summary ledger.
            auto& ctl = form.Controles();
            ctl.chkSunat->setChecked(true);
            EXPECT_TRUE(vistaPrevia(ctl.cmdPreliminar));
            if (c.selector == 6061) {
                ctl.opResumen_1->setChecked(true);
                EXPECT_TRUE(vistaPrevia(ctl.cmdPreliminar));
                ctl.chkSunat->setChecked(false);
                EXPECT_TRUE(vistaPrevia(ctl.cmdPreliminar));
            }
            EXPECT_TRUE(msgs.texts().empty()) << (msgs.texts().empty() ? "" : msgs.texts().front());
        }
        ASSERT_TRUE(doc);
        ASSERT_FALSE(doc->paginas.empty());
        if (c.selector == 5051) {
            EXPECT_FALSE(fila(*doc, "9411").empty());
            EXPECT_FALSE(fila(*doc, "7911101").empty());
        } else {
            // The summary line joins its account's balance row.
            bool resumen = false;
            for (const auto& f : filas(*doc))
                for (const auto& t : f) resumen = resumen || t == "POR LAS VENTAS DEL MES";
            EXPECT_TRUE(resumen);
        }
        const auto total = fila(*doc, "TOTAL DEL PERIODO");
        if (c.selector == 5051) {
            ASSERT_EQ(total.size(), 3u);
            EXPECT_EQ(total[1], total[2]);   // Σ Debe = Σ Haber
        }
        EXPECT_EQ(tablasZ(), antes);
    }
}

TEST_F(LibrosDialogo, TipoDeVoucherYRangoDeCuentas) {
    // The test voucher's type 005, with lines in the period.
    if (!s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Vo2024 WHERE Codigo = '005'")->toInt())
        s.BaseEmpresa.execute("INSERT INTO Vo2024 (Codigo, Nombre) VALUES ('005', 'Diario de prueba')");
    plugins::frmRAnalisisResumen form(parametros("Formato_5_1"));
    form.Reporte(5051);
    auto& c = form.Controles();
    ASSERT_GT(c.cmbTipo->count(), 1);   // the types with lines in the period
    // A typed code is filled out with zeros and shows its type; one without lines is cleared.
    const QString codigo = QStringLiteral("005");
    c.txtTipo->setText(QStringLiteral("5"));
    emit c.txtTipo->editingFinished();
    EXPECT_EQ(c.txtTipo->text(), codigo);
    EXPECT_EQ(c.cmbTipo->currentData().toString(), codigo);
    EXPECT_EQ(form.OpcionesDiario().tipo, codigo.toStdString());
    EXPECT_FALSE(form.OpcionesDiario().nombreTipo.empty());
    c.txtTipo->setText(QStringLiteral("98"));
    emit c.txtTipo->editingFinished();
    EXPECT_TRUE(c.txtTipo->text().isEmpty());
    EXPECT_EQ(c.cmbTipo->currentIndex(), 0);

    // A first account chooses the range and lists the last accounts from it on; emptying it
    // goes back to the whole book.
    form.Reporte(6061);
    const int i10 = c.cmbPlan1->findData(QStringLiteral("12"));
    ASSERT_GT(i10, 0);
    c.cmbPlan1->setCurrentIndex(i10);
    EXPECT_TRUE(c.opRango_1->isChecked());
    ASSERT_GT(c.cmbPlan2->count(), 1);
    EXPECT_EQ(c.cmbPlan2->itemData(1).toString(), QStringLiteral("12"));
    EXPECT_EQ(c.cmbPlan2->findData(QStringLiteral("10")), -1);
    c.cmbPlan1->setCurrentIndex(0);
    EXPECT_TRUE(c.opRango_0->isChecked());
    EXPECT_EQ(c.cmbPlan2->currentIndex(), 0);
}

TEST_F(LibrosDialogo, LasClavesCorrenDesdeElDespachador) {
    const auto antes = tablasZ();
    for (const auto& [clave, titulo] : {std::pair{"Formato_5_1", "Diario Formato 5.1"}, std::pair{"Formato_6_1", "Reporte Libro Mayor"}}) {
        SCOPED_TRACE(clave);
        const auto [visto, doc] = ejecutar(clave, plugins::registrarZQ0RANRE);
        EXPECT_EQ(visto, titulo);
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->paginas.empty());
    }
    EXPECT_EQ(tablasZ(), antes);
}

TEST_F(LibrosDialogo, UnaFallaSeMuestraYNoSeImprimeNada) {
    const auto antes = tablasZ();
    {
        auto par = parametros("Formato_6_1");
        plugins::frmRAnalisisResumen form(par);
        form.Reporte(par.tiReporte);
        // The chart copy the ledger reads is gone: the build fails after it copied balances and lines.
        s.BaseTrabajo.dropTable(form.Datos().plan);
        const auto doc = vistaPrevia(form.Controles().cmdPreliminar);
        EXPECT_FALSE(doc);
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
        EXPECT_NE(msgs.boxes()[0].text.find(form.Datos().plan), std::string::npos);
        // Nothing of the failed build stays: the line and balance tables were never committed.
        EXPECT_FALSE(s.BaseTrabajo.hasTable(form.Datos().lineas));
        EXPECT_FALSE(s.BaseTrabajo.hasTable(form.Datos().saldos));
    }
    EXPECT_EQ(tablasZ(), antes);
}

} // namespace
} // namespace vorlan::test
