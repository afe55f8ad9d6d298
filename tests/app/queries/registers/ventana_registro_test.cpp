// The register query windows inside the main window on the posted company: opened by their
// commands, the grid sorted with its subtotals per document type and totals, the builds that
// fail or find nothing, the jump to a row's voucher, the find command, the export read back,
// the refusal of an empty month and the column configurator.
#include "comun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Plugins.h"
#include "common/BuscarenVista.h"
#include "common/MarcoConsulta.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "plantilla.h"
#include "registers/ConsultaRegistro.h"
#include "registers/Clasificador.h"
#include "report/salida.h"
#include "hoja_leida.h"
#include "ui_ConsultaRegistro.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using app::ConsultaRegistro;
using app::TipoFila;

// A stand-in of the register configurator: keeps the members it was handed.
struct ConfiguradorEspia : common::ComandoPlugin {
    static inline std::vector<common::ParametrosdeSesion> llamadas;
    void Execute() override { llamadas.push_back(Parametros()); }
};

class VentanaRegistro : public RegistroBase {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        Grupos("10", {{"01", "+"}, {"07", "-"}});
        Configurar("10", 0, {{2, "70121"}, {3, "704"}, {6, "40111"}});
        Grupos("06", {{"01", "+"}});
        Configurar("06", 0, {{1, "60"}, {2, "40111"}, {7, "63"}});
        Configurar("06", 1, {{1, "65"}});
        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        app::RegistrarVentanasRegistro(*principal, s, &ventanas);
        principal->show();
    }
    void TearDown() override {
        report::FijarAbridor({});
        CerrarPrincipal(principal);
    }
    ConsultaRegistro* abrir(const char* comando, const char* ventana) {
        principal->ActiveBar31_ToolClick(comando);
        return dynamic_cast<ConsultaRegistro*>(principal->ventanaAbierta(ventana));
    }
    static std::string celda(ConsultaRegistro& w, int fila, int columna) {
        return w.Grilla().Texto(fila, columna).toStdString();
    }
    static QColor fondo(ConsultaRegistro& w, int fila, int columna) { return w.Grilla().Fondo(fila, columna); }

    std::unique_ptr<app::Principal> principal;
    shell::TablaVentanas ventanas{};
};

class VentanaVentas : public VentanaRegistro {
protected:
    std::string mes() const override { return "03"; }
};

class VentanaCompras : public VentanaRegistro {
protected:
    std::string mes() const override { return "02"; }
};

const QColor kAzul(176, 196, 222), kVerde(200, 255, 200), kGris(128, 128, 128), kOscuro(64, 64, 64);

// The sales window from its command: its defaults, the grid sorted with a subtotal after each
// document type and the grand total, the colours, the merged document types, the scroll tip and
// the find command reaching its grid.
TEST_F(VentanaVentas, GrillaConSubtotalesYTotales) {
    // Both commands have their windows: the menus show them.
    principal->OcultarComandosSinAccion();
    EXPECT_TRUE(principal->herramientas().isVisible("ConsultaRegVentas"));
    EXPECT_TRUE(principal->herramientas().isVisible("ConsultaRegCompras"));
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas"), w);   // one at a time
    EXPECT_EQ(w->windowTitle(), "Consulta Registro de Ventas");
    EXPECT_TRUE(w->ui->Check1->isChecked());
    EXPECT_FALSE(w->ui->Check2->isChecked());
    EXPECT_TRUE(w->ui->opMoneda_0->isChecked());
    EXPECT_EQ(w->ui->txtFInicial->displayText(), "__/__/____");
    EXPECT_EQ(w->ui->cmbSubDiario->currentIndex(), -1);
    EXPECT_FALSE(w->ui->cmdExcel->isEnabled());
    EXPECT_FALSE(principal->herramientas().isEnabled("edBuscar"));
    EXPECT_TRUE(w->ui->VSGrid1->isColumnHidden(0));

    ASSERT_TRUE(w->cmdStandard_Click()) << ::testing::PrintToString(msgs.texts());
    struct Fila {
        TipoFila tipo;
        const char* tipoDoc;
        const char* serie;
        const char* base;    // column 13: Columna2
        const char* igv;     // column 17: Columna6
        const char* total;   // column 20
    };
    const Fila esperadas[] = {{TipoFila::Documento, "01", "F001", "2,000.00", "360.00", "2,360.00"},
                              {TipoFila::Documento, "01", "F002", "1,000.00", "180.00", "1,180.00"},
                              {TipoFila::Subtotal, "Total 01", "", "3,000.00", "540.00", "3,540.00"},
                              {TipoFila::Documento, "07", "F001", "-200.00", "-36.00", "-236.00"},
                              {TipoFila::Subtotal, "Total 07", "", "-200.00", "-36.00", "-236.00"},
                              {TipoFila::Total, "Total General", "", "2,800.00", "504.00", "3,304.00"}};
    ASSERT_EQ(w->Grilla().Filas(), 6);
    ASSERT_EQ(w->ui->VSGrid1->model()->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const Fila& e = esperadas[r];
        EXPECT_EQ(w->Grilla().Tipo(r), e.tipo);
        EXPECT_EQ(celda(*w, r, 1), e.tipoDoc);
        EXPECT_EQ(celda(*w, r, 2), e.serie);
        EXPECT_EQ(celda(*w, r, 13), e.base);
        EXPECT_EQ(celda(*w, r, 17), e.igv);
        EXPECT_EQ(celda(*w, r, 20), e.total);
        EXPECT_EQ(w->ui->VSGrid1->model()->index(r, 20).data().toString().toStdString(), e.total);
        if (e.tipo == TipoFila::Documento) {
            EXPECT_EQ(fondo(*w, r, 2), kAzul);
            EXPECT_EQ(fondo(*w, r, 3), kAzul);
            EXPECT_EQ(fondo(*w, r, 20), kVerde);
            EXPECT_EQ(fondo(*w, r, 5), QColor(Qt::white));
            EXPECT_EQ(celda(*w, r, 5), "700");
        } else {
            EXPECT_EQ(fondo(*w, r, 2), e.tipo == TipoFila::Subtotal ? kGris : kOscuro);
            EXPECT_EQ(celda(*w, r, 3), "");
        }
    }
    EXPECT_EQ(celda(*w, 0, 11), "Cliente del Sur S.A.C.");
    EXPECT_EQ(w->Grilla().TipFila(0).toStdString(), " Tipo Doc.:01 Número: F001-00000001");
    // "A&grupar celdas": the two invoices show their type once.
    EXPECT_EQ(w->ui->VSGrid1->rowSpan(0, 1), 2);
    w->ui->Check1->setChecked(false);
    EXPECT_EQ(w->ui->VSGrid1->rowSpan(0, 1), 1);
    // "Ordenar &Datos": a header click sorts the documents of each type, the subtotals stay.
    w->ui->VSGrid1->HeadClick(2);
    EXPECT_EQ(celda(*w, 0, 2), "F001");
    w->ui->Check2->setChecked(true);
    w->ui->VSGrid1->HeadClick(2);
    w->ui->VSGrid1->HeadClick(2);
    EXPECT_EQ(celda(*w, 0, 2), "F002");
    EXPECT_EQ(celda(*w, 2, 1), "Total 01");

    EXPECT_TRUE(w->ui->cmdExcel->isEnabled());
    EXPECT_TRUE(principal->herramientas().isEnabled("edBuscar"));
    principal->ActiveBar31_ToolClick("edBuscar");
    ASSERT_NE(app::DialogoBuscarenVista(), nullptr);
    EXPECT_EQ(app::DialogoBuscarenVista()->Formato(), w);
    EXPECT_TRUE(msgs.texts().empty()) << ::testing::PrintToString(msgs.texts());

    // Closing the window closes its find dialog and turns the find off.
    CerrarHijas(*principal);
    EXPECT_EQ(principal->ventanaAbierta("ConsultaRegistrodeVentas"), nullptr);
    EXPECT_EQ(app::DialogoBuscarenVista(), nullptr);
    EXPECT_FALSE(principal->herramientas().isEnabled("edBuscar"));
}

// A build that finds nothing clears the grid and turns the export and the find off; a build
// stopped by a configuration past ordinal 99 tells it and keeps the grid it had.
TEST_F(VentanaVentas, ConstruccionVaciaYFallida) {
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdStandard_Click());
    ASSERT_EQ(w->Grilla().Filas(), 6);

    // The range of a customer without documents.
    w->ui->txtAuxiliarInicial->setText(QString::fromLatin1(contable::kProveedor));
    w->ui->txtAuxiliarFinal->setText(QString::fromLatin1(contable::kProveedor));
    ASSERT_TRUE(w->cmdStandard_Click());
    EXPECT_EQ(w->Grilla().Filas(), 0);
    EXPECT_EQ(w->ui->VSGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(w->ui->cmdExcel->isEnabled());
    EXPECT_FALSE(principal->herramientas().isEnabled("edBuscar"));
    EXPECT_EQ(w->TablaMostrada(), w->Registro().TablaFiltrada());

    w->ui->txtAuxiliarInicial->clear();
    w->ui->txtAuxiliarFinal->clear();
    ASSERT_TRUE(w->cmdStandard_Click());
    ASSERT_EQ(w->Grilla().Filas(), 6);
    Configurar("10", 100, {{2, "70"}});
    msgs.clear();
    EXPECT_FALSE(w->cmdStandard_Click());
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], common::registros::kMensajeLimiteCuentas);
    EXPECT_EQ(w->Grilla().Filas(), 6);
    EXPECT_EQ(celda(*w, 5, 20), "3,304.00");
    EXPECT_TRUE(w->ui->cmdExcel->isEnabled());
    EXPECT_TRUE(principal->herramientas().isEnabled("edBuscar"));
    EXPECT_EQ(w->TablaMostrada(), w->Registro().TablaRegistro());
}

// A date box holding no real date is refused by its name before any build: the grid keeps the
// last build, the date tab comes up with the box focused.
TEST_F(VentanaVentas, FechaNoValidaRechazada) {
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdStandard_Click());
    ASSERT_EQ(w->Grilla().Filas(), 6);
    struct Caso {
        const char* fInicial;
        const char* fFinal;
        const char* campo;
    };
    for (const Caso& c : {Caso{"31/02/2024", "20/02/2024", "Fecha Inicial"},
                          Caso{"06/02/2024", "12/__/2024", "Fecha Final"},
                          Caso{"", "99/99/2024", "Fecha Final"}}) {
        SCOPED_TRACE(c.fInicial + std::string(" - ") + c.fFinal);
        w->ui->vsIndexTab1->setCurrentIndex(0);
        w->ui->txtFInicial->setText(QString::fromLatin1(c.fInicial));
        w->ui->txtFFinal->setText(QString::fromLatin1(c.fFinal));
        msgs.clear();
        EXPECT_FALSE(w->cmdStandard_Click());
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_NE(msgs.texts()[0].find(c.campo), std::string::npos) << msgs.texts()[0];
        EXPECT_EQ(w->ui->vsIndexTab1->currentWidget(), w->ui->tabFecha);
        EXPECT_EQ(w->Grilla().Filas(), 6);
        EXPECT_EQ(w->TablaMostrada(), w->Registro().TablaRegistro());
    }
}

// The auxiliary boxes: a code not in the table is refused and kept padded; a known one is named.
TEST_F(VentanaVentas, ValidarAuxiliar) {
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr);
    w->ui->txtAuxiliarInicial->setText(QStringLiteral("999"));
    EXPECT_FALSE(w->ValidarAuxiliar(w->ui->txtAuxiliarInicial));
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Auxiliar no Encontrado.");
    EXPECT_EQ(w->ui->txtAuxiliarInicial->text(), "999        ");
    w->ui->txtAuxiliarFinal->setText(QString::fromLatin1(contable::kCliente));
    EXPECT_TRUE(w->ValidarAuxiliar(w->ui->txtAuxiliarFinal));
    EXPECT_EQ(w->ui->lblLabel_1->text(), "Cliente del Sur S.A.C.");
    w->ui->txtAuxiliarFinal->clear();
    EXPECT_TRUE(w->ValidarAuxiliar(w->ui->txtAuxiliarFinal));
    EXPECT_EQ(w->ui->lblLabel_1->text(), "");

    // "k" in a box opens the search instead of being typed; the code chosen is named.
    std::vector<std::string> busquedas;
    w->Marco().Buscador = [&](const std::string& caption, const std::string&) {
        busquedas.push_back(caption);
        return std::string(contable::kCliente);
    };
    w->ui->txtAuxiliarInicial->clear();
    QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QCoreApplication::sendEvent(w->ui->txtAuxiliarInicial, &k);
    ASSERT_EQ(busquedas.size(), 1u);
    EXPECT_EQ(busquedas[0], "Auxiliares");
    EXPECT_EQ(w->ui->txtAuxiliarInicial->text().toStdString(), contable::kCliente);
    EXPECT_EQ(w->ui->lblLabel_0->text(), "Cliente del Sur S.A.C.");
    EXPECT_EQ(msgs.texts().size(), 1u);
}

// The filter controls: the date boxes (an empty box leaves the range out), the document-type
// boxes and the sub-journal chosen by its name, whose code restricts the lines read.
TEST_F(VentanaVentas, FiltrosDeLosControles) {
    s.BaseEmpresa.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('SB', '000001', "
                          "'SB000001', 'Ventas al contado')");
    s.BaseEmpresa.execute("UPDATE Tr032024 SET SubDiario = '000001' WHERE TipoNumero = '700000002'");
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* nombre;
        const char* fInicial;
        const char* fFinal;
        const char* dInicial;
        const char* dFinal;
        bool subDiario;
        int documentos;   // document rows of the grid
        bool filtrada;
    };
    for (const Caso& c : {Caso{"sin rangos", "", "", "", "", false, 3, false},
                          Caso{"fechas", "06/02/2024", "20/02/2024", "", "", false, 2, true},
                          Caso{"fecha a medias", "06/02/2024", "", "", "", false, 3, false},
                          Caso{"documentos", "", "", "07", "07", false, 1, true},
                          Caso{"subdiario", "", "", "", "", true, 1, false}}) {
        SCOPED_TRACE(c.nombre);
        w->ui->txtFInicial->setText(QString::fromLatin1(c.fInicial));
        w->ui->txtFFinal->setText(QString::fromLatin1(c.fFinal));
        w->ui->txtDocumentoInicial->setText(QString::fromLatin1(c.dInicial));
        w->ui->txtDocumentoFinal->setText(QString::fromLatin1(c.dFinal));
        w->ui->cmbSubDiario->setCurrentIndex(c.subDiario ? w->ui->cmbSubDiario->findText(QStringLiteral("Ventas al contado")) : -1);
        ASSERT_TRUE(w->cmdStandard_Click()) << ::testing::PrintToString(msgs.texts());
        int documentos = 0;
        for (int r = 0; r < w->Grilla().Filas(); ++r) documentos += w->Grilla().Tipo(r) == TipoFila::Documento;
        EXPECT_EQ(documentos, c.documentos);
        EXPECT_EQ(w->TablaMostrada(), c.filtrada ? w->Registro().TablaFiltrada() : w->Registro().TablaRegistro());
    }
    EXPECT_EQ(w->Filtro().subDiario, "000001");
    EXPECT_EQ(celda(*w, 0, 2), "F002");
}

// The export binds the table the last build showed (here the filtered one): read back, its
// heading, its documents and the sums of its amount columns.
TEST_F(VentanaVentas, ExportacionLeidaDeVuelta) {
    fs::create_directories(s.CarpetaInstalacion);
    fs::create_directory_symlink(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
                                 s.CarpetaInstalacion / "Report Files");
    fs::create_directories(s.CarpetaDatos);
    fs::path abierto;
    report::FijarAbridor([&](const fs::path& p) { abierto = p; });
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr);
    w->ui->txtDocumentoInicial->setText(QStringLiteral("01"));
    w->ui->txtDocumentoFinal->setText(QStringLiteral("01"));
    ASSERT_TRUE(w->cmdStandard_Click());
    ASSERT_EQ(w->TablaMostrada(), w->Registro().TablaFiltrada());
    ASSERT_TRUE(w->Exportar()) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(abierto.parent_path(), s.CarpetaDatos);
    EXPECT_EQ(abierto.stem(), "RegistrodeVentas");
    const auto [textos, importes] = LeerHoja(abierto);
    ASSERT_FALSE(textos.empty());
    const auto tiene = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    const auto suma = [&](const char* t) { return std::count(importes.begin(), importes.end(), pesos(t)); };
    EXPECT_TRUE(tiene("Registro de Ventas Mes de : Febrero del 2024 en Moneda Nacional"));
    EXPECT_TRUE(tiene(s.NombreEmpresa));
    EXPECT_TRUE(tiene("Cliente del Sur S.A.C."));
    // The two invoices, and their sums twice: the type's subtotal and the register's total.
    EXPECT_EQ(suma("2360"), 1);
    EXPECT_EQ(suma("1180"), 1);
    EXPECT_EQ(suma("3540"), 2);
    EXPECT_EQ(suma("540"), 2);
    EXPECT_EQ(suma("-236"), 0);   // the credit note is outside the range
    w->ui->opMoneda_1->setChecked(true);
    EXPECT_EQ(w->TituloExportacion(), "Registro de Ventas Mes de : Febrero del 2024 en Moneda Extranjera");
}

// "Con&figurar Reporte" is off while no library registers the configurator; with one, it is
// handed the register's code and kind, the main window and the session's databases and folder.
TEST_F(VentanaVentas, ConfiguradorRecibeElRegistro) {
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->ui->cmdConfiguracion->isEnabled());
    ASSERT_TRUE(w->cmdStandard_Click());
    common::RegistroPlugins registro;
    registro.Registrar(app::kClaseCfgRegistros, [] { return std::make_unique<ConfiguradorEspia>(); });
    ConfiguradorEspia::llamadas.clear();
    w->RegistroConfigurador = &registro;
    w->EstadoConfigurador();
    ASSERT_TRUE(w->ui->cmdConfiguracion->isEnabled());
    w->ui->cmdConfiguracion->click();
    ASSERT_EQ(ConfiguradorEspia::llamadas.size(), 1u);
    const auto& p = ConfiguradorEspia::llamadas[0];
    EXPECT_EQ(p.tsCodigo, "10");
    EXPECT_EQ(p.tsTipo, "Ventas");
    EXPECT_EQ(p.NewHDC, principal->ventana());
    EXPECT_EQ(p.tcAnoPro, "2024");
    EXPECT_EQ(p.tcEmpPro, s.CodigoEmpresa);
    EXPECT_EQ(p.tcPath, s.CarpetaDatos);
    EXPECT_EQ(p.tdb, &s.BaseSistemaLocal);
    EXPECT_EQ(p.tdbEmpresa, &s.BaseEmpresa);
    EXPECT_EQ(p.tdbWork, &s.BaseTrabajo);
    // The grid waits for the next build.
    EXPECT_EQ(w->Grilla().Filas(), 6);
    EXPECT_TRUE(msgs.texts().empty()) << ::testing::PrintToString(msgs.texts());

    ConsultaRegistro* c = abrir("ConsultaRegCompras", "ConsultaRegistrodeCompras");
    ASSERT_NE(c, nullptr);
    c->RegistroConfigurador = &registro;
    c->cmdConfiguracion_Click();
    ASSERT_EQ(ConfiguradorEspia::llamadas.size(), 2u);
    EXPECT_EQ(ConfiguradorEspia::llamadas[1].tsCodigo, "06");
    EXPECT_EQ(ConfiguradorEspia::llamadas[1].tsTipo, "Compras");
}

// A month without journal lines: the window tells it on activation and closes.
TEST_F(VentanaVentas, MesVacio) {
    s.BaseEmpresa.execute("DELETE FROM Tr032024");
    ConsultaRegistro* w = abrir("ConsultaRegVentas", "ConsultaRegistrodeVentas");
    if (w) {
        EXPECT_TRUE(w->MesVacio());
    }
    EXPECT_TRUE(EsperarHasta([&] { return principal->ventanaAbierta("ConsultaRegistrodeVentas") == nullptr; },
                             [] { QCoreApplication::processEvents(); }));
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_EQ(msgs.texts()[0], "Archivo de Transacciones vacio.");
}

// The purchase window: subtotals of its twelve amount columns, its colours, and the jump from a
// row to its voucher (found, not in the voucher list, a total row).
TEST_F(VentanaCompras, TotalesYSaltoAlVoucher) {
    ConsultaRegistro* w = abrir("ConsultaRegCompras", "ConsultaRegistrodeCompras");
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(w->windowTitle(), "Consulta Registro de Compras");
    EXPECT_FALSE(w->ui->VSGrid1->isColumnHidden(0));
    ASSERT_TRUE(w->cmdStandard_Click()) << ::testing::PrintToString(msgs.texts());
    const Currency mn = s.BaseEmpresa.scalar("SELECT DebeMN FROM Tr022024 WHERE TipoNumero = '601000004' AND "
                                             "Cuenta = '6011'")->toCurrency();
    const std::string noGravadas = (pesos("250") + mn).format("###,###,###,##0.00");
    const std::string total = (pesos("2020") + mn).format("###,###,###,##0.00");
    ASSERT_EQ(w->Grilla().Filas(), 6);
    // Voucher number, then voucher type: 600-000001, 600-000002, 600-000003, 601-000004.
    const char* vouchers[][2] = {{"000001", "600"}, {"000002", "600"}, {"000003", "600"}, {"000004", "601"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(celda(*w, r, 2), vouchers[r][0]) << r;
        EXPECT_EQ(celda(*w, r, 3), vouchers[r][1]) << r;
    }
    for (int r : {4, 5}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(celda(*w, r, 13), "1,500.00");
        EXPECT_EQ(celda(*w, r, 14), "270.00");
        EXPECT_EQ(celda(*w, r, 19), noGravadas);
        EXPECT_EQ(celda(*w, r, 23), "0.00");
        EXPECT_EQ(celda(*w, r, 24), total);
    }
    EXPECT_EQ(w->Grilla().Tipo(4), TipoFila::Subtotal);
    EXPECT_EQ(w->Grilla().Tipo(5), TipoFila::Total);
    EXPECT_EQ(fondo(*w, 0, 2), kAzul);
    EXPECT_EQ(fondo(*w, 0, 3), QColor(Qt::white));
    EXPECT_EQ(fondo(*w, 0, 24), kVerde);
    EXPECT_EQ(w->Grilla().TipFila(0).toStdString(), " Voucher:600 Número: 000001");

    // A total row opens nothing.
    w->AbrirVoucher(5);
    EXPECT_EQ(principal->ventanaAbierta("Transacciones"), nullptr);
    // A voucher no longer in the voucher list: told, nothing opened on it.
    s.BaseEmpresa.execute("DELETE FROM Tr022024 WHERE TipoNumero = '600000003'");
    w->AbrirVoucher(2);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Información no ha sido Encontrada");
    auto* v = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->PestanaActual(), 3);
    // A voucher in the list: the voucher window shows it.
    w->AbrirVoucher(1);
    EXPECT_EQ(v->txtTipo()->text().toStdString() + v->txtNumero()->text().toStdString(), "600000002");
    EXPECT_EQ(msgs.texts().size(), 1u);
}

} // namespace
} // namespace vorlan::test
