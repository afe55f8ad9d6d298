// The window "Documentos Pendientes" offscreen on the posted company: one account by double
// click, several marked accounts for the statement and then for the delinquency, the range
// dialog, and a failed build that keeps the report shown.
#include "empresa_contable.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QToolBox>
#include <QTreeWidget>

#include "comun.h"
#include "documentos/ActualizacionDocumentos.h"
#include "documentos/Rangos.h"
#include "report/visor.h"
#include "ui_ActualizacionDocumentos.h"
#include "ui_Rangos.h"

namespace vorlan::test {
namespace {

using namespace pendientes;
using queries::ActualizacionDocumentos;

class VentanaPendientes : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        copiarReportes(s);
        // A category (type of auxiliary) of the test's own on the two current accounts.
        s.BaseEmpresa.execute("UPDATE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]) +
                              " SET Categoria = '01' WHERE Cuenta IN ('1212', '4212')");
        v = std::make_unique<ActualizacionDocumentos>(s, nullptr, nullptr);
        v->resize(1100, 650);
        v->show();
    }
    void TearDown() override {
        if (v) v->close();
        v.reset();
    }
    std::string texto(const QString& q) const { return q.toStdString(); }
    QTreeWidgetItem* nodo(const std::string& cuenta) {
        QTreeWidgetItem* n = v->NodoCuenta(cuenta);
        EXPECT_NE(n, nullptr) << cuenta;
        return n;
    }
    void dobleClic(const std::string& cuenta) {
        v->cmdTipo_Click();
        v->ui->TreeTipo->setCurrentItem(nodo(cuenta));
        v->TreeTipo_DblClick();
    }
    std::set<std::string> cuentasDeLaTabla() {
        std::set<std::string> c;
        auto st = s.BaseTrabajo.prepare("SELECT DISTINCT Cuenta FROM " + db::quoteName(v->TablaPendientes()));
        while (st.step()) c.insert(db::text::trim(st.columnText(0)));
        return c;
    }
    std::unique_ptr<ActualizacionDocumentos> v;
};

// Opening: the accounts with documents in the tree; no account chosen and the list bar off until
// one is. A double click shows the account's statement of the kind chosen last.
TEST_F(VentanaPendientes, UnaCuentaPorDobleClic) {
    EXPECT_EQ(texto(v->windowTitle()), "Documentos Pendientes");
    EXPECT_EQ(texto(v->ui->cmdTipo->text()), "Ninguna Cuenta");
    EXPECT_FALSE(v->ui->lstbarDocumentos->isEnabled());
    EXPECT_TRUE(v->ui->vsTreeTipo->isHidden());
    ASSERT_NE(v->NodoCuenta("4212"), nullptr) << (msgs.texts().empty() ? std::to_string(v->ui->TreeTipo->topLevelItem(0)->childCount()) : msgs.texts().front());
    ASSERT_NE(v->NodoCuenta("1212"), nullptr);

    dobleClic("4212");
    EXPECT_TRUE(v->ui->vsTreeTipo->isHidden());
    EXPECT_TRUE(v->ui->lstbarDocumentos->isEnabled());
    EXPECT_EQ(texto(v->ui->cmdTipo->text()), "Cuenta");
    EXPECT_EQ(v->CuentaCabecera(), "4212");
    EXPECT_EQ(texto(v->ui->txtFecha->text()), "30/04/2024");
    EXPECT_EQ(cuentasDeLaTabla(), std::set<std::string>{"4212"});
    ASSERT_NE(v->ui->CrView1->ReportSource(), nullptr);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // The window as the user sees it, with the account pane open (VORLAN_CAPTURA: where to keep
    // the two pictures).
    QCoreApplication::processEvents();
    const QImage reporte = v->grab().toImage();
    v->cmdTipo_Click();
    QCoreApplication::processEvents();
    const QImage panel = v->grab().toImage();
    EXPECT_FALSE(reporte.isNull());
    if (const char* copia = std::getenv("VORLAN_CAPTURA")) {
        reporte.save(QString::fromLatin1(copia) + QStringLiteral("-reporte.png"));
        panel.save(QString::fromLatin1(copia) + QStringLiteral("-panel.png"));
    }
}

// Marked accounts closed with "&Cerrar": the statement of both, the header naming the later one;
// the delinquency chosen afterwards covers the same accounts.
TEST_F(VentanaPendientes, VariasCuentasMarcadas) {
    v->cmdTipo_Click();
    EXPECT_FALSE(v->ui->lstbarDocumentos->isEnabled());
    for (const char* c : {"1212", "4212"}) {
        v->ui->TreeTipo->setCurrentItem(nodo(c));
        v->cmdStandard_Click(0);
        EXPECT_TRUE(v->Marcado(nodo(c)));
    }
    v->cmdStandard_Click(2);
    EXPECT_EQ(v->sWhereVariasCuentas, (std::vector<std::string>{"1212", "4212"}));
    EXPECT_EQ(texto(v->ui->cmdTipo->text()), "Varias Cuentas");
    EXPECT_EQ(texto(v->ui->PnlHeader->text()), texto(nodo("4212")->text(0)));
    EXPECT_EQ(cuentasDeLaTabla(), (std::set<std::string>{"1212", "4212"}));
    ASSERT_NE(v->ui->CrView1->ReportSource(), nullptr);

    v->ui->lstbarDocumentos->setCurrentIndex(1);
    v->lstbarDocumentos_ItemClick("Ambas");
    EXPECT_EQ(v->iRango, 3);
    EXPECT_EQ(cuentasDeLaTabla(), (std::set<std::string>{"1212", "4212"}));
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // "&Agregar" with the root chosen closes the pane without marking.
    v->cmdTipo_Click();
    v->ui->TreeTipo->setCurrentItem(v->ui->TreeTipo->topLevelItem(0));
    v->cmdStandard_Click(0);
    EXPECT_TRUE(v->ui->vsTreeTipo->isHidden());
    EXPECT_TRUE(v->ui->cmdTipo->isEnabled());
}

// The range dialog: the series of the header's account offered, the range kept for the later
// reports of either family until "&Cancelar"; its list-bar item tells whether a range holds.
TEST_F(VentanaPendientes, RangoDelDialogo) {
    Documento d{"4212", contable::kProveedor, "01", "F900", "777-0001"};
    d.mn = {{3, C("-40.00")}};
    d.me = std::map<int, db::Currency>{{3, C("-10.00")}};
    escribir(s, d);
    dobleClic("4212");
    QStringList series;
    v->MostrarRangos = [&](queries::Rangos& r) {
        r.show();
        for (int i = 0; i < r.ui->cmbSerie->count(); ++i) series << r.ui->cmbSerie->itemText(i);
        EXPECT_TRUE(r.ui->cmbSerie->isVisible());
        r.ui->cmbSerie->setEditText(QStringLiteral("777"));
        if (const char* copia = std::getenv("VORLAN_CAPTURA"))
            r.grab().save(QString::fromLatin1(copia) + QStringLiteral("-rangos.png"));
        r.ui->txtFInicial->setText(QStringLiteral("01/03/2024"));
        r.ui->txtFFinal->setText(QStringLiteral("31/03/2024"));
        r.cmdStandard_Click(0);
    };
    v->lstbarDocumentos_ItemClick("Rangos");
    EXPECT_TRUE(series.contains(QStringLiteral("777")));
    ASSERT_TRUE(v->sWhereRangos.serie.has_value());
    EXPECT_EQ(*v->sWhereRangos.serie, "777");
    ASSERT_TRUE(v->sWhereRangos.vencimientos.has_value());
    auto filas = leer(s, v->TablaPendientes());
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].numero, "777-0001");
    // "Diario" keeps the range.
    v->lstbarDocumentos_ItemClick("Diario");
    EXPECT_EQ(leer(s, v->TablaPendientes()).size(), 1u);

    v->MostrarRangos = [](queries::Rangos& r) { r.cmdStandard_Click(1); };
    v->lstbarDocumentos_ItemClick("Rangos");
    EXPECT_TRUE(v->sWhereRangos.vacio());
    EXPECT_GT(leer(s, v->TablaPendientes()).size(), 1u);
    EXPECT_TRUE(v->DialogoRangos().ui->txtFInicial->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    // A date that does not exist is refused by name and the dialog stays.
    v->MostrarRangos = [](queries::Rangos& r) {
        r.show();
        r.ui->txtFInicial->setText(QStringLiteral("31/02/2024"));
        r.ui->txtFFinal->setText(QStringLiteral("31/03/2024"));
        r.cmdStandard_Click(0);
        EXPECT_TRUE(r.isVisible());
        r.cmdStandard_Click(1);
    };
    v->lstbarDocumentos_ItemClick("Rangos1");
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts().front().find("Fecha Inicial"), std::string::npos);
}

// A build that fails is told; the report shown and the work table stay.
TEST_F(VentanaPendientes, BuildFallidoConservaElReporte) {
    dobleClic("4212");
    const auto reporte = v->ui->CrView1->ReportSource();
    ASSERT_NE(reporte, nullptr);
    const auto filas = leer(s, v->TablaPendientes()).size();
    s.BaseEmpresa.execute("ALTER TABLE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::SE]) + " RENAME TO SinExtranjera");
    v->lstbarDocumentos_ItemClick("Semanal");
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts().front().find("No se pudieron preparar los documentos pendientes"), std::string::npos);
    EXPECT_EQ(v->ui->CrView1->ReportSource(), reporte);
    EXPECT_EQ(leer(s, v->TablaPendientes()).size(), filas);
    EXPECT_TRUE(v->ui->lstbarDocumentos->isEnabled());
}

} // namespace
} // namespace vorlan::test
