// The bank reconciliation print, the expense analysis by cost centre, format 3.16 with the
// share-capital data, the inventory summary and the share-capital window, on the posted company
// (banks 1041 in national and 1042 in foreign currency, a cost-centre expense on 63111) plus a
// reconciliation table and cost-centre lines of this suite.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <set>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/CapitalDatos.h"
#include "ZQ0RBIMO/ConfiguraCapital.h"
#include "ZQ0RBIMO/Constructores.h"
#include "NombresTablas.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "report/vinculacion.h"
#include "shell/session/ParametrosSesion.h"
#include "ui_ConfiguraCapital.h"

using namespace vorlan;
namespace lb = vorlan::plugins::libros;

namespace {

constexpr const char* kConciliacion = "ZConcilia";

// One line of the reconciliation table, told apart by its document number.
struct LineaConciliada {
    const char* numero;
    const char* tipo;      // voucher type
    int cobrado;
    const char* mesPro;
    std::int64_t debe, haber;
    bool visible;          // shown at period 05
};
const LineaConciliada kLineas[] = {
    {"PEND0001", "011", 0, "", 0, 300, true},       // not cleared
    {"COBR0007", "011", 1, "07", 500, 0, true},     // cleared after the period
    {"COBR0004", "011", 1, "04", 0, 70, false},     // cleared before it
    {"COBR0005", "011", 1, "05", 0, 90, false},     // cleared in it
    {"TIPO0800", "800", 0, "", 40, 0, false},       // an exchange difference is never shown
};

class LibrosConciliacion : public test::EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        p = shell::ParametrosSesion(s, nullptr);
        tablas = lb::InitLegalBookTableNames(p);
    }

    lb::ContextoLibro contexto() {
        lb::ContextoLibro c{p, gestor, tablas};
        for (std::size_t i = 0; i < c.trabajo.size(); ++i) c.trabajo[i] = "ZLibro" + std::to_string(i + 1);
        return c;
    }

    // The reconciliation table of account 1041 as the bank window leaves it in the work database.
    void TablaConciliacion() {
        db::TableDef diario = s.BaseEmpresa.tableDef("Tr052024");
        db::TableDef def;
        def.name = kConciliacion;
        for (const char* f : {"Cuenta", "Auxiliar", "Fecha_Documento", "Vencimiento", "Abreviatura", "Serie_Documento",
                              "Numero_Documento", "Mes", "Debe", "Haber", "Cobrado", "MesPro", "Registro", "Tipo", "Numero",
                              "Detalle", "Tipo_de_Cambio", "Moneda", "DebeMN", "HaberMN", "DebeME", "HaberME"}) {
            db::FieldDef campo = *diario.field(f);
            campo.counter = false;
            campo.required = false;
            def.fields.push_back(campo);
        }
        s.BaseTrabajo.createTable(def);
        for (const auto& l : kLineas)
            s.BaseTrabajo.execute("INSERT INTO ZConcilia (Cuenta, Fecha_Documento, Abreviatura, Numero_Documento, Mes, Debe, "
                                  "Haber, Cobrado, MesPro, Tipo, Numero, Detalle, Moneda) VALUES ('1041', ?1, 'CH', ?2, "
                                  "'04', ?3, ?4, ?5, ?6, ?7, '000001', 'Cheque', 'N')",
                                  {db::Value(*db::Date::make(2024, 3, 8)), db::Value(std::string(l.numero)),
                                   db::Value(db::Currency::fromUnits(l.debe)), db::Value(db::Currency::fromUnits(l.haber)),
                                   db::Value(std::int64_t{l.cobrado}), db::Value(std::string(l.mesPro)),
                                   db::Value(std::string(l.tipo))});
    }

    // The hand-over laid out as the viewer does it: the definition of "Report Files", each alias
    // on its bound table of `base`, the values by position, the selection and the orientation.
    report::Documento Imprimir(const lb::Preparacion& prep, const std::filesystem::path& base,
                               const char* carpeta = "Report Files") {
        auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta /
                                        prep.archivo);
        for (int i = 0; i < r->CantidadTablas(); ++i) {
            std::string tabla;
            for (const auto& [alias, t] : prep.tablas)
                if (db::text::equalsNoCase(alias, r->NombreTabla(i))) tabla = t;
            if (tabla.empty()) tabla = common::TablaDeReporte(r->NombreTabla(i), s.MesProceso, s.AnoProceso);
            r->FijarUbicacion(i, base, tabla);
        }
        for (std::size_t k = 0; k < prep.parametros.size(); ++k)
            if (auto v = report::ValorPorTipo({prep.parametros[k].valor, prep.parametros[k].tipo}))
                r->AgregarValorParametro(static_cast<int>(k) + 1, *v);
        r->FormulaSeleccion(prep.seleccion);
        r->Orientacion(prep.orientacion == 1 ? 2 : 1);
        report::Documento d = r->Ejecutar();
        // The first page, to look at, when a capture is asked for.
        if (const char* captura = std::getenv("VORLAN_CAPTURA"); captura && !d.paginas.empty())
            report::ImagenPagina(d, 0, 110).save(QString::fromUtf8(captura) + "." + QString::fromStdString(prep.archivo) + ".png");
        return d;
    }

    // Debit minus credit of the journal lines of periods 01 to 05 meeting `condicion` (t the
    // line, p its account in the chart).
    db::Currency Diario(const std::string& condicion) {
        std::int64_t diezmilesimos = 0;   // a sum of an amount column is read in ten-thousandths
        for (int m = 1; m <= 5; ++m)
            diezmilesimos += s.BaseEmpresa.scalar("SELECT COALESCE(SUM(t.DebeMN) - SUM(t.HaberMN), 0) FROM Tr0" + std::to_string(m) +
                                                  "2024 t INNER JOIN Pl2024 p ON p.Cuenta = t.Cuenta WHERE " + condicion)
                                 ->toInt();
        return db::Currency::fromRaw(diezmilesimos);
    }

    static std::vector<std::string> Nombres(const lb::Preparacion& prep) {
        std::vector<std::string> r;
        for (const auto& v : prep.parametros) r.push_back(v.nombre);
        return r;
    }
    // Every printed row as one text, cells joined by "|".
    static std::vector<std::string> Filas(const report::Documento& d) {
        std::vector<std::string> r;
        for (const auto& f : d.filas) {
            std::string t;
            for (const auto& c : f) t += c.texto + "|";
            r.push_back(t);
        }
        return r;
    }
    static bool Contiene(const std::vector<std::string>& filas, const std::string& texto) {
        return std::any_of(filas.begin(), filas.end(), [&](const auto& f) { return f.find(texto) != std::string::npos; });
    }

    common::ParametrosdeSesion p;
    plugins::Archivodb gestor;
    lb::TablasLibro tablas;
};

// At period 05 the lines not cleared and those cleared after it are shown, those cleared up to
// it and the exchange differences are not; the bank balance is the book balance less the
// outstanding debits plus the outstanding credits; every bank is copied beside the lines.
TEST_F(LibrosConciliacion, ConciliacionMuestraLoPendienteAlPeriodo) {
    TablaConciliacion();
    auto c = contexto();
    c.cuenta = "1041";
    c.conciliacion = kConciliacion;
    c.saldo = db::Currency::fromUnits(10000);
    const auto prep = lb::PrepararConciliacionBancaria(c);

    EXPECT_EQ(prep.archivo, "ConciliacionBancaria.rpt");
    EXPECT_EQ(Nombres(prep), (std::vector<std::string>{"CIA", "MESANO", "MESPRO", "FECSYS", "USER", "MONEDA", "SALDO",
                                                        "RUC", "CUENTA", "NOMBRE"}));
    EXPECT_EQ(prep.parametros[1].valor.toText(), "CONCILIACION BANCARIA A ABRIL 2024");
    EXPECT_EQ(prep.parametros[2].valor.toInt(), 5);
    EXPECT_EQ(prep.parametros[5].valor.toText(), "M.Nacional");
    EXPECT_EQ(prep.parametros[8].valor.toText(), "1041");
    EXPECT_EQ(prep.parametros[9].valor.toText(), "191-0000001 Banco Moneda Nacional");
    EXPECT_EQ(prep.orientacion, 0);
    EXPECT_EQ(prep.tablas, (std::vector<std::pair<std::string, std::string>>{{"Ba", "ZLibro1"}, {"Tr", kConciliacion}}));
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZLibro1")->toInt(), 2);

    const auto filas = Filas(Imprimir(prep, s.BaseTrabajo.path()));
    std::int64_t debe = 0, haber = 0;
    for (const auto& l : kLineas) {
        EXPECT_EQ(Contiene(filas, l.numero), l.visible) << l.numero;
        if (l.visible) debe += l.debe, haber += l.haber;
    }
    EXPECT_TRUE(Contiene(filas, "191-0000001 Banco Moneda Nacional"));
    EXPECT_TRUE(Contiene(filas, db::Currency::fromUnits(10000 - debe + haber).format("###,###,##0.00")));
}

// An account that is not a bank (or none) is refused with its message before anything is built;
// so is a reconciliation table the work database does not hold.
TEST_F(LibrosConciliacion, ConciliacionRechazaCuentaQueNoEsBanco) {
    TablaConciliacion();
    struct Caso {
        const char* cuenta;
        const char* tabla;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"1011", kConciliacion, "La cuenta 1011 no tiene banco en el archivo de Bancos."},
        {"1041' OR '1'='1", kConciliacion, "La cuenta 1041' OR '1'='1 no tiene banco en el archivo de Bancos."},
        {"", kConciliacion, "La cuenta  no tiene banco en el archivo de Bancos."},
        {"1041", "ZNoExiste", "No existe la tabla de conciliación \"ZNoExiste\" en la base de trabajo."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cuenta);
        auto c = contexto();
        c.cuenta = caso.cuenta;
        c.conciliacion = caso.tabla;
        try {
            lb::PrepararConciliacionBancaria(c);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), caso.mensaje);
        }
        EXPECT_FALSE(s.BaseTrabajo.hasTable("ZLibro1"));
    }
}

// The expense analysis: one row per cost-centre balance row of the chosen length, its balance
// up to the period equal to the journal's lines on that account and cost centre.
TEST_F(LibrosConciliacion, AnalisisDeGastoPorCentroDeCosto) {
    // The journal's sums per cost centre and account, periods 01 to 05.
    std::map<std::pair<std::string, std::string>, db::Currency> diario;
    for (int m = 1; m <= 5; ++m) {
        auto st = s.BaseEmpresa.prepare("SELECT Centro_de_Costo, Cuenta, SUM(DebeMN) - SUM(HaberMN) FROM Tr0" +
                                        std::to_string(m) + "2024 WHERE Centro_de_Costo <> '' GROUP BY 1, 2");
        while (st.step()) diario[{st.columnText(0), st.columnText(1)}] += st.columnCurrency(2);
    }
    ASSERT_FALSE(diario.empty());

    auto c = contexto();
    c.nivel = s.NivelesCuenta.LongitudCuenta;
    const auto prep = lb::PrepararAnalisisdeGasto(c);
    EXPECT_EQ(prep.archivo, "AnalisisdeGasto.rpt");
    EXPECT_EQ(Nombres(prep), (std::vector<std::string>{"CIA", "MESANO", "FECSYS", "USER", "MONEDA", "RUC"}));
    EXPECT_EQ(prep.parametros[1].valor.toText(), "ANALISIS DE GASTO A ABRIL 2024");
    EXPECT_EQ(prep.orientacion, 1);
    EXPECT_EQ(prep.tablas, (std::vector<std::pair<std::string, std::string>>{{"xCtb", "ZLibro1"}}));

    std::map<std::pair<std::string, std::string>, db::Currency> tabla;
    auto st = s.BaseTrabajo.prepare("SELECT Cuenta, CC, Saldo1, Nombre, Grupo, SubGrupo FROM ZLibro1");
    while (st.step()) {
        tabla[{st.columnText(0), st.columnText(1)}] = st.columnCurrency(2);
        EXPECT_FALSE(st.columnText(3).empty());
        EXPECT_EQ(st.columnInt(4), 1);
        EXPECT_EQ(st.columnInt(5), 1);
    }
    std::map<std::pair<std::string, std::string>, db::Currency> esperado;
    for (const auto& [k, v] : diario)
        if (static_cast<int>(k.second.size()) == c.nivel) esperado[k] = v;
    EXPECT_EQ(tabla, esperado);
    EXPECT_EQ(prep.registros, static_cast<std::int32_t>(esperado.size()));

    const auto filas = Filas(Imprimir(prep, s.BaseTrabajo.path()));
    db::Currency total;
    for (const auto& [k, v] : esperado) total += v;
    EXPECT_TRUE(Contiene(filas, "TOTAL GENERAL|" + total.format("###,###,##0.00")));

    // A shorter level takes the cost-centre rows of the shorter accounts only.
    c.nivel = 2;
    EXPECT_GT(lb::PrepararAnalisisdeGasto(c).registros, 0);
    auto cortas = s.BaseTrabajo.prepare("SELECT CC FROM ZLibro1");
    while (cortas.step()) EXPECT_EQ(db::text::trim(cortas.columnText(0)).size(), 2u);
}

// Format 3.16: the six heading values, then the five capital values in order; without a capital
// row the report is refused with its message and nothing is handed over.
TEST_F(LibrosConciliacion, Formato316ValoresEnOrden) {
    s.BaseEmpresa.execute("DELETE FROM xCtbCapital");
    lb::GrabarCapital(s.BaseEmpresa, {*db::Currency::parse("120000.00"), *db::Currency::parse("10.00"), 12000, 11500, 3});
    auto c = contexto();
    const auto prep = lb::PrepararFormato3_16(c);
    EXPECT_EQ(prep.archivo, "Formato3_16.rpt");
    EXPECT_EQ(Nombres(prep), (std::vector<std::string>{"CIA", "MESPRO", "MESANO", "USER", "MONEDA", "RUC", "CAPITAL", "VALOR",
                                                        "SUSCRITAS", "PAGADAS", "ACCIONISTAS"}));
    EXPECT_EQ(prep.parametros[6].valor.toCurrency(), *db::Currency::parse("120000.00"));
    EXPECT_EQ(prep.parametros[6].tipo, 1);
    EXPECT_EQ(prep.parametros[7].valor.toCurrency(), *db::Currency::parse("10.00"));
    EXPECT_EQ(prep.parametros[8].valor.toInt(), 12000);
    EXPECT_EQ(prep.parametros[9].valor.toInt(), 11500);
    EXPECT_EQ(prep.parametros[10].valor.toInt(), 3);
    const int L = s.NivelesCuenta.LongitudCuenta;
    EXPECT_EQ(prep.seleccion, std::string(lb::kTiposDos) + lb::RangoCuentas("50", "50", L));
    EXPECT_EQ(prep.tablas, (std::vector<std::pair<std::string, std::string>>{
                               {"Sa", "Sa2024"}, {"Pl", "Pl2024"}, {"Au", "Au2024"}, {"SN", "SN2024"}}));

    // The class row "50" up to the period is the journal's capital.
    const db::Currency capital = -Diario("t.Cuenta LIKE '50%'");
    const auto filas = Filas(Imprimir(prep, s.BaseEmpresa.path()));
    EXPECT_TRUE(Contiene(filas, "TOTAL CAPITAL|" + capital.format("###,###,##0.00")));
    EXPECT_TRUE(Contiene(filas, "120,000.00"));
    EXPECT_TRUE(Contiene(filas, "11,500"));

    c.sunat = true;
    c.extranjera = true;
    const auto sunat = lb::PrepararFormato3_16(c);
    EXPECT_EQ(sunat.archivo, "Formato3_16S.rpt");
    EXPECT_EQ(sunat.tablas.front().second, "Ex2024");
    EXPECT_EQ(sunat.parametros[4].valor.toText(), "M.Extranjera");
    EXPECT_NO_THROW(Imprimir(sunat, s.BaseEmpresa.path()));

    s.BaseEmpresa.execute("DELETE FROM xCtbCapital");
    try {
        lb::PrepararFormato3_16(c);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No existe configuración del Reporte...");
    }
}

// The inventory summary: its eight values in order and the balance-sheet classes' totals from
// the rows of full account length.
TEST_F(LibrosConciliacion, InventariosyBalancesPorClase) {
    auto c = contexto();
    const auto prep = lb::PrepararInventariosyBalances(c);
    EXPECT_EQ(prep.archivo, "InventariosyBalances.rpt");
    EXPECT_EQ(Nombres(prep), (std::vector<std::string>{"CIA", "MESPRO", "MESANO", "LONGCTA", "FECSYS", "USER", "MONEDA", "RUC"}));
    EXPECT_EQ(prep.parametros[2].valor.toText(), "LIBRO INVENTARIOS Y BALANCES A ABRIL 2024");
    EXPECT_EQ(prep.parametros[3].valor.toInt(), s.NivelesCuenta.LongitudCuenta);
    EXPECT_EQ(prep.seleccion, "({Sa.Tipo} = '01' OR {Sa.Tipo} = '02') AND {xCtb.Id} <= 5");
    EXPECT_EQ(prep.tablas.back(), (std::pair<std::string, std::string>{"xCtb", "xCtbBalance"}));

    // Class 50 (Patrimonio, Id 5) from the journal, debit minus credit.
    const db::Currency patrimonio = Diario("p.Tipo = 5");
    const auto filas = Filas(Imprimir(prep, s.BaseEmpresa.path()));
    EXPECT_TRUE(Contiene(filas, "Total Patrimonio|" + patrimonio.format("###,###,##0.00")));
    EXPECT_FALSE(Contiene(filas, "Total Gastos"));
    EXPECT_NO_THROW(Imprimir(prep, s.BaseEmpresa.path(), "Text Files"));
    // Every definition of this group opens in both folders.
    for (const char* carpeta : {"Report Files", "Text Files"})
        for (const char* nombre : {"ConciliacionBancaria.rpt", "AnalisisdeGasto.rpt", "Formato3_16.rpt", "Formato3_16S.rpt",
                                   "InventariosyBalances.rpt"})
            EXPECT_NO_THROW(report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                                   carpeta / nombre))
                << carpeta << "/" << nombre;
}

// The capital window: it shows the first row; "G&rabar y Salir" writes it (or adds the row) and
// closes; "&Salir" writes nothing; a failed save is shown and the window stays with its input.
class VentanaCapital : public LibrosConciliacion {
protected:
    std::vector<std::pair<std::string, std::int64_t>> filas() {
        std::vector<std::pair<std::string, std::int64_t>> r;
        auto st = s.BaseEmpresa.prepare("SELECT Capital, Valor, Suscritas, Pagadas, Accionistas FROM xCtbCapital ORDER BY IdReg");
        while (st.step())
            r.emplace_back(st.columnCurrency(0).toPlain() + " " + st.columnCurrency(1).toPlain(),
                           st.columnInt(2) * 1000000 + st.columnInt(3) * 100 + st.columnInt(4));
        return r;
    }
    static void Escribir(lb::ConfiguraCapital& v, const char* capital, const char* valor, const char* suscritas,
                         const char* pagadas, const char* accionistas) {
        v.ui->txtCapital->setText(capital);
        v.ui->txtValor->setText(valor);
        v.ui->txtSuscritas->setText(suscritas);
        v.ui->txtPagadas->setText(pagadas);
        v.ui->txtAccionistas->setText(accionistas);
    }
};

TEST_F(VentanaCapital, GrabaLaPrimeraFilaOLaAgrega) {
    s.BaseEmpresa.execute("DELETE FROM xCtbCapital");
    s.BaseEmpresa.execute("INSERT INTO xCtbCapital (Capital, Valor, Suscritas, Pagadas, Accionistas) VALUES (?1, ?2, 10, 9, 2)",
                          {db::Value(*db::Currency::parse("1000.5")), db::Value(*db::Currency::parse("1"))});
    s.BaseEmpresa.execute("INSERT INTO xCtbCapital (Capital, Valor, Suscritas, Pagadas, Accionistas) VALUES (7, 7, 7, 7, 7)");
    {
        lb::ConfiguraCapital v(s.BaseEmpresa);
        v.show();
        EXPECT_EQ(v.windowTitle(), "Configuración de Libros");
        EXPECT_EQ(v.ui->txtCapital->text(), "1,000.50");
        EXPECT_EQ(v.ui->txtSuscritas->text(), "10");
        if (const char* captura = std::getenv("VORLAN_CAPTURA")) v.grab().save(QString::fromUtf8(captura));
        Escribir(v, "150,000.25", "10.00", "15,000", "14000", "4");
        v.ui->cmdStandard_0->click();
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(v.result(), QDialog::Accepted);
    }
    const auto r = filas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::pair<std::string, std::int64_t>{"150000.25 10.00", 15000LL * 1000000 + 14000 * 100 + 4}));

    s.BaseEmpresa.execute("DELETE FROM xCtbCapital");
    {
        lb::ConfiguraCapital v(s.BaseEmpresa);
        v.show();
        EXPECT_EQ(v.ui->txtCapital->text(), "0.00");
        Escribir(v, "500", "5", "100", "100", "1");
        v.ui->cmdStandard_0->click();
    }
    EXPECT_EQ(filas(), (std::vector<std::pair<std::string, std::int64_t>>{{"500.00 5.00", 100LL * 1000000 + 100 * 100 + 1}}));
}

TEST_F(VentanaCapital, SalirNoGrabaYUnFalloDejaLaVentana) {
    const auto antes = filas();
    ui::ScriptedMessages mensajes;
    // Shown modally from the report window's button; "&Salir" writes nothing.
    bool mostrada = false;
    auto anterior = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto& v = dynamic_cast<lb::ConfiguraCapital&>(d);
        mostrada = true;
        v.show();
        Escribir(v, "999", "9", "9", "9", "9");
        v.ui->cmdStandard_1->click();
        EXPECT_FALSE(v.isVisible());
    };
    lb::MostrarConfiguraCapital(p, nullptr);
    ui::modalDialogs() = anterior;
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(filas(), antes);

    struct Caso {
        const char* capital;
        const char* suscritas;
        bool quitarTabla;
    };
    for (const Caso& caso : {Caso{"12x", "9", false}, Caso{"10", "9.5", false}, Caso{"10", "3000000000", false},
                             Caso{"10", "9", true}}) {
        SCOPED_TRACE(caso.capital + std::string(" ") + caso.suscritas);
        const std::size_t vistos = mensajes.texts().size();
        lb::ConfiguraCapital v(s.BaseEmpresa);
        v.show();
        Escribir(v, caso.capital, "9", caso.suscritas, "9", "9");
        if (caso.quitarTabla) s.BaseEmpresa.execute("ALTER TABLE xCtbCapital RENAME TO xCtbCapitalAparte");
        v.ui->cmdStandard_0->click();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(mensajes.texts().size(), vistos + 1);
        EXPECT_EQ(v.ui->txtCapital->text(), caso.capital);
        if (caso.quitarTabla) s.BaseEmpresa.execute("ALTER TABLE xCtbCapitalAparte RENAME TO xCtbCapital");
        v.ui->cmdStandard_1->click();
    }
    EXPECT_EQ(filas(), antes);
}

} // namespace
