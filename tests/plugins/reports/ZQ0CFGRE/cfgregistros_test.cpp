// The register column configurator on the posted company: the three grids loaded from the
// register code's rows, the cell rules, "&Aceptar" replacing the code's rows (and nothing
// else), "&Cancelar", the template copy into the system database, a failing save that keeps
// the old rows, every account checked before a save, no work table left behind, and the
// configurator opened by its registered name from the register query window.
#include "empresa_contable.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include "Plugins.h"
#include "db/text.h"
#include "ZQ0CFGRE/CfgRegistros.h"
#include "ZQ0CFGRE/frmConfiguracionRegistro.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"
#include "registers/ConsultaRegistro.h"
#include "session/ParametrosSesion.h"
#include "ui_ConsultaRegistro.h"
#include "ui_frmConfiguracionRegistro.h"
#include "vouchers/RegistroTransacciones.h"

namespace vorlan::test {
namespace {

using plugins::frmConfiguracionRegistro;
using Filas = std::vector<std::vector<std::string>>;

class Configurador : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // Code "06": two document types, two heading lines, two account rows; code "10" stays as
        // shipped and must never change.
        for (const char* t : {"OrdReporte", "TitReporte", "CueReporte"})
            s.BaseEmpresa.execute(std::string("DELETE FROM ") + t + " WHERE Codigo = '06'");
        s.BaseEmpresa.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES "
                              "('06', '01', 'Factura', 0, '+'), ('06', '07', 'Nota de crédito', 1, '-')");
        s.BaseEmpresa.execute("INSERT INTO TitReporte (Codigo, ORDEN, Titulo1, Titulo2) VALUES "
                              "('06', 0, 'Base', 'IGV'), ('06', 1, 'Imponible', '')");
        s.BaseEmpresa.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Signo1, Cuenta2) VALUES "
                              "('06', 0, '60', '+', '40111'), ('06', 1, '65', '-', '')");
        antes10 = Todo(s.BaseEmpresa, "10");
        sistema06 = Todo(s.BaseSistemaLocal, "06");
        tablasTrabajo = s.BaseTrabajo.tableNames().size();
    }

    common::ParametrosdeSesion Parametros(const std::string& codigo = "06", const std::string& tipo = "Compras") {
        common::ParametrosdeSesion p = shell::ParametrosSesion(s, nullptr);
        p.tsCodigo = codigo;
        p.tsTipo = tipo;
        return p;
    }

    // The rows of a code in the three tables, as text, in Orden order.
    static Filas Todo(db::Database& base, const std::string& codigo) {
        Filas r;
        const char* consultas[] = {
            "SELECT 'O', Orden, Documentos, Nombre, Signo FROM OrdReporte WHERE Codigo = ?1 ORDER BY Orden",
            "SELECT 'T', ORDEN, Titulo1, Titulo2, Titulo20 FROM TitReporte WHERE Codigo = ?1 ORDER BY ORDEN",
            "SELECT 'C', Orden, Cuenta1, Signo1, Cuenta2, Cuenta7, Cuenta11, Signo11 FROM CueReporte WHERE Codigo = ?1 "
            "ORDER BY Orden"};
        for (const char* sql : consultas) {
            auto st = base.prepare(sql);
            st.bind(1, db::Value(codigo));
            while (st.step()) {
                std::vector<std::string> f;
                for (int i = 0; i < st.columnCount(); ++i) f.push_back(st.column(i).isNull() ? "" : db::text::trim(st.column(i).toText()));
                r.push_back(f);
            }
        }
        return r;
    }

    static std::string celda(QTableWidget* t, int fila, int columna) { return t->item(fila, columna)->text().toStdString(); }
    // Types a text into a cell as the grid's editor leaves it, then lets a deferred message come.
    static void teclear(QTableWidget* t, int fila, int columna, const char* texto) {
        t->item(fila, columna)->setText(QString::fromUtf8(texto));
        QCoreApplication::processEvents();
    }

    Filas antes10, sistema06;
    std::size_t tablasTrabajo = 0;
};

// Opening: the code's rows in their order in the three grids with an empty line below each,
// the captions as the users know them, three work tables while the window lives and none after.
TEST_F(Configurador, CargaLasTresGrillasDeLaConfiguracion) {
    {
        frmConfiguracionRegistro f(Parametros("08", "Comprobantes de Percepción"));
        EXPECT_EQ(f.windowTitle().toStdString(), "Configuracion - Reporte de Registro de Comprobantes de Percepción");
    }
    frmConfiguracionRegistro f(Parametros());
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(f.windowTitle().toStdString(), "Configuracion - Reporte de Registro de Compras");
    EXPECT_EQ(f.sCodigo, "06");
    QTableWidget* d = f.ui->TDBGrid1;
    QTableWidget* t = f.ui->TDBGrid2;
    QTableWidget* c = f.ui->TDBGrid3;
    ASSERT_EQ(d->rowCount(), 3);
    EXPECT_EQ(celda(d, 0, 0), "01");
    EXPECT_EQ(celda(d, 1, 0), "07");
    EXPECT_EQ(celda(d, 1, 1), "Nota de crédito");
    EXPECT_EQ(celda(d, 1, 2), "-");
    EXPECT_EQ(celda(d, 2, 0), "");
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(celda(t, 0, 1), "IGV");
    EXPECT_EQ(celda(t, 1, 0), "Imponible");
    ASSERT_EQ(c->rowCount(), 3);
    ASSERT_EQ(c->columnCount(), 40);
    EXPECT_EQ(celda(c, 0, 0), "60");
    EXPECT_EQ(celda(c, 0, 2), "40111");
    EXPECT_EQ(celda(c, 1, 1), "-");
    EXPECT_EQ(d->horizontalHeaderItem(0)->text(), "Código");
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), "1º Columna");
    EXPECT_EQ(t->horizontalHeaderItem(6)->text(), "7ª Columna");
    EXPECT_EQ(t->horizontalHeaderItem(9)->text(), "10 ª Columna");
    EXPECT_EQ(c->horizontalHeaderItem(2)->text(), "2:Cta ");
    EXPECT_EQ(c->horizontalHeaderItem(20)->text(), "11.Cta");
    EXPECT_EQ(c->horizontalHeaderItem(21)->text(), "11:Sigono");
    EXPECT_EQ(c->horizontalHeaderItem(39)->text(), "20:Signo");
    EXPECT_EQ(s.BaseTrabajo.tableNames().size(), tablasTrabajo + 3);
    f.ui->cmdStandard_1->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(Configurador, NoDejaTablasDeTrabajo) {
    { frmConfiguracionRegistro f(Parametros()); }
    EXPECT_EQ(s.BaseTrabajo.tableNames().size(), tablasTrabajo);
}

// The document code cell: padded and named, or refused with its message and the cell kept.
TEST_F(Configurador, CodigoDeDocumento) {
    struct Caso {
        const char* tecleado;
        const char* codigo;    // the cell afterwards
        const char* nombre;    // "*": the type's name from the company's table
        const char* mensaje;   // "": none
    };
    const auto nombre07 = s.BaseEmpresa.scalar("SELECT Nombre FROM Do2024 WHERE Codigo = '07'");
    ASSERT_TRUE(nombre07);
    const Caso casos[] = {
        {"7", "07", "*", ""},
        {"ZZ", "01", "", "Información no ha sido Encontrada"},
        {"  ", "01", "Factura", "Es indispensable completar información"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tecleado);
        msgs.clear();
        frmConfiguracionRegistro f(Parametros());
        teclear(f.ui->TDBGrid1, 0, 0, k.tecleado);
        EXPECT_EQ(celda(f.ui->TDBGrid1, 0, 0), k.codigo);
        const std::string esperado = std::string(k.nombre) == "*" ? nombre07->toText() : k.nombre;
        EXPECT_EQ(celda(f.ui->TDBGrid1, 0, 1), esperado);
        EXPECT_EQ(f.Configuracion().Documentos().Texto(0, "Nombre"), esperado);
        if (*k.mensaje) {
            ASSERT_EQ(msgs.texts().size(), 1u);
            EXPECT_EQ(msgs.texts()[0], k.mensaje);
        } else {
            EXPECT_TRUE(msgs.texts().empty());
        }
    }
}

// "&Aceptar": a row added in the empty line (sign "+"), a row removed, an account typed in a
// column without drop-down, a heading changed; the code's rows replaced, renumbered from 0,
// every row with the code; the other codes and the system database untouched.
TEST_F(Configurador, AceptarReemplazaLasFilasDelCodigo) {
    frmConfiguracionRegistro f(Parametros());
    teclear(f.ui->TDBGrid1, 2, 0, "8");
    EXPECT_EQ(celda(f.ui->TDBGrid1, 2, 2), "+");
    EXPECT_EQ(f.ui->TDBGrid1->rowCount(), 4);
    // The first row, selected by its header, goes with the Delete key.
    f.ui->TDBGrid1->selectRow(0);
    QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(f.ui->TDBGrid1, &suprimir);
    EXPECT_EQ(f.ui->TDBGrid1->rowCount(), 3);
    teclear(f.ui->TDBGrid2, 1, 19, "Total");
    teclear(f.ui->TDBGrid3, 1, 20, "70");   // Cuenta11
    teclear(f.ui->TDBGrid3, 2, 12, "63");   // a new account row: Cuenta7
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    f.ui->cmdStandard_0->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const auto nombre08 = s.BaseEmpresa.scalar("SELECT Nombre FROM Do2024 WHERE Codigo = '08'")->toText();
    const Filas esperadas = {
        {"O", "0", "07", "Nota de crédito", "-"},
        {"O", "1", "08", nombre08, "+"},
        {"T", "0", "Base", "IGV", ""},
        {"T", "1", "Imponible", "", "Total"},
        {"C", "0", "60", "+", "40111", "", "", ""},
        {"C", "1", "65", "-", "", "", "70", ""},
        {"C", "2", "", "", "", "63", "", ""},
    };
    EXPECT_EQ(Todo(s.BaseEmpresa, "06"), esperadas);
    EXPECT_EQ(Todo(s.BaseEmpresa, "10"), antes10);
    EXPECT_EQ(Todo(s.BaseSistemaLocal, "06"), sistema06);
}

// "&Cancelar" after edits leaves the company's rows as they were.
TEST_F(Configurador, CancelarNoGraba) {
    const Filas antes = Todo(s.BaseEmpresa, "06");
    frmConfiguracionRegistro f(Parametros());
    teclear(f.ui->TDBGrid2, 0, 0, "Otra");
    f.EliminarFila(2, 0);
    f.ui->cmdStandard_1->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(Todo(s.BaseEmpresa, "06"), antes);
}

// The template copy after its question: No writes nothing; Yes replaces the code's rows of the
// system database alone, and the window stays open.
TEST_F(Configurador, CopiaComoPlantilla) {
    const Filas empresa = Todo(s.BaseEmpresa, "06");
    const Filas sistema10 = Todo(s.BaseSistemaLocal, "10");
    frmConfiguracionRegistro f(Parametros());
    teclear(f.ui->TDBGrid2, 0, 0, "Valor de compra");
    msgs.answer(ui::Answer::No);
    f.ui->cmdPlantilla->click();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "¿ Desea guardar éste Archivo como Plantilla ?");
    EXPECT_EQ(Todo(s.BaseSistemaLocal, "06"), sistema06);
    msgs.answer(ui::Answer::Yes);
    f.ui->cmdPlantilla->click();
    EXPECT_EQ(msgs.texts().size(), 2u);
    Filas esperadas = empresa;
    esperadas[2][2] = "Valor de compra";
    EXPECT_EQ(Todo(s.BaseSistemaLocal, "06"), esperadas);
    EXPECT_EQ(Todo(s.BaseSistemaLocal, "10"), sistema10);
    EXPECT_EQ(Todo(s.BaseEmpresa, "06"), empresa);
    EXPECT_EQ(f.result(), 0);
}

// An insert that fails after the deletions: the failure is shown, the window stays open with
// the user's rows, and all three tables keep their old rows.
TEST_F(Configurador, InsercionFallidaConservaLasFilas) {
    const Filas antes = Todo(s.BaseEmpresa, "06");
    s.BaseEmpresa.execute("CREATE TRIGGER NoCuentas BEFORE INSERT ON CueReporte BEGIN "
                          "SELECT RAISE(ABORT, 'disco lleno'); END");
    frmConfiguracionRegistro f(Parametros());
    teclear(f.ui->TDBGrid2, 0, 0, "Otra");
    f.ui->cmdStandard_0->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_NE(msgs.texts().back().find("disco lleno"), std::string::npos) << msgs.texts().back();
    EXPECT_EQ(Todo(s.BaseEmpresa, "06"), antes);
    EXPECT_EQ(celda(f.ui->TDBGrid2, 0, 0), "Otra");
}

// Every account cell is checked, not only the one being edited: an account the chart does not
// hold in column 7 of a stored row refuses the save with its message, the cursor on it. A
// typed unknown account is refused at once and the cell keeps its account.
TEST_F(Configurador, CuentaDesconocidaEnLaColumnaSieteRechazada) {
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta7 = '99999' WHERE Codigo = '06' AND Orden = 1");
    const Filas antes = Todo(s.BaseEmpresa, "06");
    frmConfiguracionRegistro f(Parametros());
    teclear(f.ui->TDBGrid3, 0, 0, "99998");
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Información no ha sido Encontrada");
    EXPECT_EQ(celda(f.ui->TDBGrid3, 0, 0), "60");
    f.ui->TDBGrid3->setCurrentCell(0, 2);
    f.ui->cmdStandard_0->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(msgs.texts().size(), 2u);
    EXPECT_EQ(msgs.texts()[1], "Información no ha sido Encontrada");
    EXPECT_EQ(f.ui->TDBGrid3->currentRow(), 1);
    EXPECT_EQ(f.ui->TDBGrid3->currentColumn(), 12);
    EXPECT_EQ(Todo(s.BaseEmpresa, "06"), antes);
    // Emptied, the row saves.
    teclear(f.ui->TDBGrid3, 1, 12, "");
    f.ui->cmdStandard_0->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Cuenta7 FROM CueReporte WHERE Codigo = '06' AND Orden = 1")->toText(), "");
}

// A table whose rows cannot be read is told at opening, and the window then writes nothing:
// an empty copy must never replace the stored rows.
TEST_F(Configurador, TablaIlegibleNoSeReemplaza) {
    s.BaseEmpresa.execute("ALTER TABLE TitReporte RENAME TO TitReporteAparte");
    frmConfiguracionRegistro f(Parametros());
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_NE(msgs.texts()[0].find("TitReporte"), std::string::npos) << msgs.texts()[0];
    EXPECT_EQ(f.ui->TDBGrid1->rowCount(), 3);
    EXPECT_FALSE(f.ui->cmdStandard_0->isEnabled());
    EXPECT_FALSE(f.ui->cmdPlantilla->isEnabled());
    EXPECT_FALSE(f.Configuracion().Reemplazar(s.BaseEmpresa, *std::make_unique<plugins::Archivodb>()));
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM OrdReporte WHERE Codigo = '06'")->toInt(), 2);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM CueReporte WHERE Codigo = '06'")->toInt(), 2);
}

// The sales register query window opens the configurator by its registered name, over the
// main window, on code "10" "Ventas"; accepting there replaces that code's rows.
class ConfiguradorDesdeConsulta : public Configurador {
protected:
    std::string mes() const override { return "03"; }
};

TEST_F(ConfiguradorDesdeConsulta, AbiertoDesdeLaConsultaDeRegistro) {
    auto& registro = common::RegistroPlugins::Instancia();
    if (!registro.Registrado(plugins::kClaseCfgRegistros)) plugins::registrarZQ0CFGRE(registro);
    auto principal = std::make_unique<app::Principal>();
    shell::TablaVentanas ventanas{};
    vouchers::RegistrarVentanaTransacciones(*principal, s);
    app::RegistrarVentanasRegistro(*principal, s, &ventanas);
    principal->show();
    principal->ActiveBar31_ToolClick("ConsultaRegVentas");
    auto* w = dynamic_cast<app::ConsultaRegistro*>(principal->ventanaAbierta("ConsultaRegistrodeVentas"));
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    ASSERT_TRUE(w->ui->cmdConfiguracion->isEnabled());
    int vistas = 0;
    const auto antes = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto* f = dynamic_cast<frmConfiguracionRegistro*>(&d);
        ASSERT_NE(f, nullptr);
        ++vistas;
        EXPECT_EQ(f->sCodigo, "10");
        EXPECT_EQ(f->windowTitle().toStdString(), "Configuracion - Reporte de Registro de Ventas");
        EXPECT_EQ(f->parentWidget(), static_cast<QWidget*>(principal->ventana()));
        f->EliminarFila(0, 0);
        f->ui->cmdStandard_0->click();
    };
    const std::size_t cuentas = Todo(s.BaseEmpresa, "10").size();
    w->ui->cmdConfiguracion->click();
    ui::modalDialogs() = antes;
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(Todo(s.BaseEmpresa, "10").size(), cuentas - 1);
    EXPECT_EQ(Todo(s.BaseEmpresa, "06").size(), 6u);
    CerrarPrincipal(principal);
}

} // namespace
} // namespace vorlan::test
