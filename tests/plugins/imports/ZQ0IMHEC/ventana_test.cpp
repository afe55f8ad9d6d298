// The import window: its opening from the command table, what disables "Imp&ortar", the layout
// file there and back, a pasted sheet, a damaged workbook, and one road from a workbook to the
// journal.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Plugins.h"
#include "ZQ0IMHEC/ImportarHojaExcel.h"
#include "ZQ0IMHEC/frmImportarHojaExcel.h"
#include "empresa_contable.h"
#include "files/escritura.h"
#include "frmErrores.h"
#include "host/Despachador.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmImportarHojaExcel.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
namespace imhec = plugins::imhec;
using plugins::frmImportarHojaExcel;
using G = imhec::clsGrid60Detalle;

void escribir(const fs::path& p, const std::string& datos) {
    std::ofstream f(p, std::ios::binary);
    f << datos;
}

// A sheet of two vouchers of type 006: heading row, then detail, amount and voucher number.
const char* const kCsv =
    "Detalle,Importe,Numero\r\n"
    "Pago de luz,150.00,1\r\n"
    "Pago de agua,80.50,2\r\n";

class VentanaImportacion : public EmpresaContable {
protected:
    std::unique_ptr<frmImportarHojaExcel> abrir() {
        auto p = shell::ParametrosSesion(s, nullptr);
        p.setDataFolder(tmp.path());
        return std::make_unique<frmImportarHojaExcel>(p);
    }
    // The window with kCsv read from a file.
    std::unique_ptr<frmImportarHojaExcel> conHoja(const std::string& csv = kCsv) {
        auto v = abrir();
        escribir(tmp.path() / "hoja.csv", csv);
        msgs.choice(tmp.path() / "hoja.csv");
        v->cmdLoadSheet_Click();
        EXPECT_EQ(v->TotalFilas(), 4);
        return v;
    }
    static bool soltar(frmImportarHojaExcel& v, int campo, int columna) {
        v.swArrastre = true;
        return v.SoltarEnCampo(campo, columna);
    }
    // Two account rows: the debit and the credit of the amount column B.
    static void cuentas(frmImportarHojaExcel& v, const char* debe, const char* haber) {
        auto& g = v.GridManagerDetails();
        g.AgregarLinea();
        ASSERT_TRUE(g.EditarCelda(0, G::kCtaDebe, debe));
        ASSERT_TRUE(g.EditarCelda(0, G::kColDebe, "b"));
        g.AgregarLinea();
        ASSERT_TRUE(g.EditarCelda(1, G::kCtaHaber, haber));
        ASSERT_TRUE(g.EditarCelda(1, G::kColHaber, "B"));
    }
    long long lineas(const char* tabla, const std::string& donde = "1 = 1") {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + std::string(tabla) + " WHERE " + donde)->toInt();
    }
};

TEST_F(VentanaImportacion, TheKeyOpensTheWindowAndItsWorkTableGoesWithIt) {
    if (!common::RegistroPlugins::Instancia().Registrado(plugins::kClaseImportarHojaExcel))
        plugins::registrarZQ0IMHEC(common::RegistroPlugins::Instancia());
    const app::Comando* k = app::BuscarComando("ImportarHojaExcel");
    ASSERT_TRUE(k);
    std::string tabla;
    const auto antes = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto* f = qobject_cast<frmImportarHojaExcel*>(&d);
        ASSERT_TRUE(f);
        tabla = f->ArchivoTrabajo();
        EXPECT_TRUE(s.BaseTrabajo.hasTable(tabla));
        EXPECT_EQ(f->windowTitle(),
                  "Importar Hoja Excel - Arrastre las columnas Excel con el Mouse a sus respectivos campos.");
        EXPECT_FALSE(f->ui->cmdStandard_0->isEnabled());
        EXPECT_FALSE(f->ui->cmdLoadCnfg->isEnabled());
        EXPECT_FALSE(f->ui->txtColumna->isVisibleTo(f));
        EXPECT_EQ(f->ui->txtFecha->displayText(), "__/__/____");
        EXPECT_EQ(f->ui->txtMoneda->text(), "N");
        f->ui->cmdStandard_1->click();
    };
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *k, nullptr, {}, common::RegistroPlugins::Instancia()),
              common::ResultadoPlugin::Ejecutado);
    ui::modalDialogs() = antes;
    ASSERT_FALSE(tabla.empty());
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// Each change of the sheet, the mapping, the boxes or the account rows disables "Imp&ortar",
// which only a clean check enables.
TEST_F(VentanaImportacion, AnyChangeDisablesImport) {
    auto v = conHoja();
    ASSERT_TRUE(soltar(*v, imhec::kDetalle, 1));
    cuentas(*v, "40171", "40172");
    struct Caso {
        const char* que;
        std::function<void()> cambio;
    };
    const std::vector<Caso> casos = {
        {"columna soltada", [&] { EXPECT_TRUE(soltar(*v, imhec::kNombre, 3)); }},
        {"columna quitada", [&] { v->QuitarColumna(imhec::kNombre); }},
        {"caja escrita", [&] { v->ui->txtSerie->setText("F001"); }},
        {"fecha escrita", [&] { v->ui->txtFecha->setText("20/05/2024"); }},
        {"líneas de título", [&] { v->ui->txtLinea->setValue(2); }},
        {"ingreso por asiento", [&] { v->ui->chkComoAsiento->toggle(); }},
        {"cuenta cambiada", [&] { EXPECT_TRUE(v->GridManagerDetails().EditarCelda(1, G::kColHaber, "C")); }},
        {"fila agregada", [&] { v->GridManagerDetails().AgregarLinea(); }},
        {"fila eliminada", [&] {
             v->ui->TDBGrid1->setBookmark(2);
             v->GridManagerDetails().EliminarLinea();
         }},
        {"hoja recargada", [&] { v->cmdRecargar_Click(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        v->ui->cmdStandard_0->setEnabled(true);
        c.cambio();
        EXPECT_FALSE(v->ui->cmdStandard_0->isEnabled());
    }
    // The reload kept the mapping and the account rows.
    EXPECT_EQ(v->ColumnasAsignadas[imhec::kDetalle], "1");
    EXPECT_EQ(v->GridManagerDetails().Cantidad(), 2);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// Drops: a column already placed is refused with the field that holds it; the letter of a
// removed column is free again.
// The account grid's sample amount reads its cell as the import does: "12,50" is no amount (the
// check refuses it), so the sample is 0, not 1,250.00; grouping commas still read.
TEST_F(VentanaImportacion, TheSampleAmountReadsItsCellAsTheImportDoes) {
    for (const auto& [celda, muestra] : std::vector<std::pair<std::string, std::string>>{
             {"\"12,50\"", "0"}, {"\"1,180.50\"", "1180.50"}, {"80.5", "80.50"}}) {
        SCOPED_TRACE(celda);
        auto v = conHoja("Cuenta,Importe\r\n40171," + celda + "\r\n40171,2\r\n");
        auto& g = v->GridManagerDetails();
        g.AgregarLinea();
        ASSERT_TRUE(g.EditarCelda(0, G::kCtaDebe, "a"));
        ASSERT_TRUE(g.EditarCelda(0, G::kColDebe, "b"));
        EXPECT_EQ(g.Filas()[0].Debe, db::Currency::parse(muestra).value());
    }
}

TEST_F(VentanaImportacion, DropsRefuseAColumnAlreadyPlaced) {
    auto v = conHoja();
    ASSERT_TRUE(soltar(*v, imhec::kDetalle, 3));
    EXPECT_EQ(v->Etiqueta(imhec::kDetalle)->text(), "C");
    EXPECT_EQ(v->CamposColocados[imhec::kDetalle], "Detalle");
    EXPECT_EQ(v->ui->txtDetalle->text(), "1");
    EXPECT_FALSE(soltar(*v, imhec::kNombre, 3));
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Columna ya se encuentra colocada en Detalle"});
    EXPECT_FALSE(v->swArrastre);
    EXPECT_TRUE(v->ColumnasAsignadas[imhec::kNombre].empty());
    v->SoltarEnCampo(imhec::kNombre, 1);   // no drag under way: nothing happens
    EXPECT_TRUE(v->ColumnasAsignadas[imhec::kNombre].empty());
    v->QuitarColumna(imhec::kDetalle);
    EXPECT_EQ(v->ui->txtDetalle->text(), "");
    EXPECT_TRUE(soltar(*v, imhec::kNombre, 3));
    // A type code beginning with 6 or 7 shows the register column box.
    v->ui->txtTipo->setText("601");
    EXPECT_TRUE(v->ui->txtColumna->isVisibleTo(v.get()));
    v->ui->txtTipo->setText("006");
    EXPECT_FALSE(v->ui->txtColumna->isVisibleTo(v.get()));
}

// The account grid: accounts checked against the chart (or read from the sheet's column when
// given as letters), one side a row, letters only for the amount columns, Items 1..n after an
// insertion, a deletion and a dropped column.
TEST_F(VentanaImportacion, AccountGrid) {
    auto v = conHoja("Cuenta,Importe\r\n40171,\"1,180.50\"\r\n40171,2\r\n");
    auto& g = v->GridManagerDetails();
    g.AgregarLinea();
    EXPECT_FALSE(g.EditarCelda(0, G::kCtaDebe, "999999"));
    EXPECT_FALSE(g.EditarCelda(0, G::kCtaDebe, "401"));
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Información no ha sido Encontrada", "Ingrese solo cuentas analíticas."}));
    EXPECT_FALSE(g.EditarCelda(0, G::kColDebe, "B1"));
    EXPECT_FALSE(g.EditarCelda(0, G::kColDebe, "ABC"));
    EXPECT_FALSE(g.EditarCelda(0, G::kDocumento, "X"));
    ASSERT_TRUE(g.EditarCelda(0, G::kCtaDebe, "a"));   // the account in column A of the first data row
    ASSERT_TRUE(g.EditarCelda(0, G::kColDebe, "b"));
    auto f = g.Filas();
    EXPECT_EQ(f[0].CtaDebe, "A");
    EXPECT_EQ(f[0].ColDebe, "B");
    EXPECT_FALSE(f[0].Nombre.empty());
    EXPECT_EQ(f[0].Debe, db::Currency::parse("1180.50").value());
    EXPECT_EQ(v->ui->txtDebe->text(), "1,180.50");
    ASSERT_TRUE(g.EditarCelda(0, G::kCtaHaber, "40172"));   // the credit side takes the row
    f = g.Filas();
    EXPECT_EQ(f[0].CtaDebe, "");
    EXPECT_EQ(f[0].ColDebe, "");
    EXPECT_EQ(f[0].CtaHaber, "40172");
    EXPECT_EQ(v->ui->txtDebe->text(), "0.00");

    // A column dropped below the rows adds a row; one dropped on a letter column changes nothing.
    EXPECT_TRUE(g.SoltarColumna(-1, G::kCtaDebe, "A"));
    EXPECT_FALSE(g.SoltarColumna(0, G::kColDebe, "A"));
    v->ui->TDBGrid1->setBookmark(1);
    g.cmdInsertOneRegister();
    f = g.Filas();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].CtaDebe, "");
    EXPECT_EQ(f[2].CtaDebe, "A");
    v->ui->TDBGrid1->setBookmark(0);
    g.EliminarLinea();
    f = g.Filas();
    ASSERT_EQ(f.size(), 2u);
    for (std::size_t k = 0; k < f.size(); ++k) EXPECT_EQ(f[k].Item, static_cast<int>(k + 1));
    EXPECT_EQ(f[1].CtaDebe, "A");

    // The check asks for the amount column of a row that has an account and none.
    msgs.clear();
    v->cmdConsistencia();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Digite la letra de la columna Excel asociada a la Cuenta."});
    EXPECT_EQ(v->ui->TDBGrid1->Bookmark(), 1);
    EXPECT_FALSE(v->ui->cmdStandard_0->isEnabled());
}

// The layout saved and loaded into a fresh window over the same sheet gives the same mapping
// and rows; loading it twice replaces the rows, whose Items stay 1..n.
TEST_F(VentanaImportacion, LayoutRoundTrip) {
    const fs::path archivo = tmp.path() / "plantilla.txt";
    {
        auto v = conHoja();
        v->ui->txtTipo->setText("006");
        ASSERT_TRUE(soltar(*v, imhec::kDetalle, 1));
        ASSERT_TRUE(soltar(*v, imhec::kNombre, 3));
        cuentas(*v, "40171", "40172");
        msgs.choice(archivo);
        v->cmdGrabarCnfg_Click();
        EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    }
    const std::string texto = files::LeerArchivo(archivo);
    EXPECT_EQ(texto.substr(0, texto.find('\n') + 1), "A\t1\t006\t\r\n");
    EXPECT_NE(texto.find("\r\nD\t 2\t\t\t40172\tB\t"), std::string::npos) << texto;

    auto v = conHoja();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        msgs.choice(archivo);
        v->cmdLoadCnfg_Click();
        EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        EXPECT_EQ(v->ui->txtTipo->text(), "006");
        EXPECT_EQ(v->ColumnasAsignadas[imhec::kDetalle], "1");
        EXPECT_EQ(v->ColumnasAsignadas[imhec::kNombre], "3");
        EXPECT_EQ(v->CamposColocados[imhec::kNombre], "Nombre");
        EXPECT_EQ(v->Etiqueta(imhec::kNombre)->text(), "C");
        EXPECT_EQ(v->ui->txtDetalle->text(), "Pago de luz");
        const auto filas = v->GridManagerDetails().Filas();
        ASSERT_EQ(filas.size(), 2u);
        EXPECT_EQ(filas[0].Item, 1);
        EXPECT_EQ(filas[1].Item, 2);
        EXPECT_EQ(filas[0].CtaDebe, "40171");
        EXPECT_EQ(filas[1].CtaHaber, "40172");
        EXPECT_EQ(filas[1].Haber, db::Currency::fromUnits(150));   // the sample, read from the sheet
        EXPECT_EQ(v->ui->txtDebe->text(), "150.00");
        EXPECT_EQ(v->ui->txtDiferencia->text(), "0.00");
    }
    // A damaged file is refused whole with its reason; the window keeps what it had.
    escribir(archivo, "A\t1\t006\t\r\nB\t1\t\r\n");
    msgs.choice(archivo);
    v->cmdLoadCnfg_Click();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Error en la línea 2 de la plantilla: faltan valores");
    EXPECT_EQ(v->GridManagerDetails().Cantidad(), 2);
    EXPECT_EQ(v->ColumnasAsignadas[imhec::kNombre], "3");
    fs::resize_file(archivo, 2U << 20);
    msgs.clear();
    msgs.choice(archivo);
    v->cmdLoadCnfg_Click();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("excede el tamaño de una plantilla"), std::string::npos) << msgs.texts()[0];
    EXPECT_EQ(v->GridManagerDetails().Cantidad(), 2);
}

// The layout reader: a kind it does not know (a lower-case letter too) is passed over; values
// that do not read as numbers leave their boxes alone; a short or empty line, or an Item that is
// no whole number, refuses the file naming the line.
TEST(Plantilla, ReadingRules) {
    const std::string b = "B\t3\t" + std::string(26, '\t') + "\r\n";
    const imhec::Plantilla p =
        imhec::LeerTextoPlantilla("A\tx\t0A1\t\r\n" + b + "a\tcualquier cosa\r\nD\t 7\t40171\tb\t\t\tN\t\t\r\nD\t 7\t\t\t40172\tB\tM\tR\t\r\n");
    EXPECT_FALSE(p.lineas);
    EXPECT_FALSE(p.tipo);
    EXPECT_EQ(p.ColumnasAsignadas[0], "3");
    ASSERT_EQ(p.cuentas.size(), 2u);
    EXPECT_EQ(p.cuentas[0].Item, 1);   // numbered in file order, never repeated
    EXPECT_EQ(p.cuentas[1].Item, 2);
    EXPECT_EQ(p.cuentas[0].ColDebe, "B");
    EXPECT_EQ(p.cuentas[0].Documento, "D");
    EXPECT_EQ(p.cuentas[1].Documento, "R");
    struct Caso {
        std::string texto, error;
    };
    const std::vector<Caso> malos = {
        {"A\t1\t006\t\r\n\r\n" + b, "en la línea 2 de la plantilla: la línea está vacía"},
        {"B\t1\t2\t\r\n", "en la línea 1 de la plantilla: faltan valores"},
        {"D\tuno\t40171\tB\t\t\tN\tD\t\r\n", "en la línea 1 de la plantilla: el Item \"uno\" no es un número entero"},
        {"D\t 1\t40171\tABC\t\t\tN\tD\t\r\n", "en la línea 1 de la plantilla: la fila de cuentas tiene un valor no válido"},
    };
    for (const auto& c : malos) {
        SCOPED_TRACE(c.texto);
        try {
            imhec::LeerTextoPlantilla(c.texto);
            ADD_FAILURE() << "leída";
        } catch (const imhec::ErrorPlantilla& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Text pasted from a spreadsheet: tabs between cells, CR LF between rows, the last line kept
// without its CR LF; the paste resets the mapping.
TEST_F(VentanaImportacion, PastedSheet) {
    auto v = conHoja();
    ASSERT_TRUE(soltar(*v, imhec::kDetalle, 1));
    QGuiApplication::clipboard()->setText(QStringLiteral("Cuenta\tImporte\r\n40171\t1,180.50\r\nÑandú; sur\t2"));
    v->cmdPegar_Click();
    EXPECT_EQ(v->TotalFilas(), 4);
    EXPECT_EQ(v->Celda(2, 2), "1,180.50");
    EXPECT_EQ(v->Celda(3, 1), "Ñandú; sur");
    EXPECT_EQ(v->Celda(3, 2), "2");
    EXPECT_TRUE(v->ColumnasAsignadas[imhec::kDetalle].empty());
    EXPECT_EQ(v->Etiqueta(imhec::kDetalle)->text(), "");
    EXPECT_TRUE(v->ui->cmdLoadCnfg->isEnabled());
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// A workbook cut short and an .xls file: the reader's own message reaches the user and the
// preview stays as it was.
TEST_F(VentanaImportacion, ReaderErrorsReachTheUser) {
    const fs::path libro = tmp.path() / "libro.xlsx";
    lxw_workbook* wb = workbook_new(libro.c_str());
    lxw_worksheet* h = workbook_add_worksheet(wb, "Hoja1");
    for (int r = 0; r < 200; ++r) worksheet_write_string(h, static_cast<lxw_row_t>(r), 0, "texto de relleno", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    fs::resize_file(libro, fs::file_size(libro) / 2);
    const fs::path xls = tmp.path() / "viejo.xls";
    escribir(xls, "no importa");
    auto v = conHoja();
    for (const fs::path& archivo : {libro, xls}) {
        SCOPED_TRACE(archivo.filename().string());
        std::string esperado;
        try {
            sheet::Leer(archivo);
        } catch (const sheet::ErrorHoja& e) {
            esperado = e.what();
        }
        ASSERT_FALSE(esperado.empty());
        msgs.clear();
        msgs.choice(archivo);
        v->cmdLoadSheet_Click();
        ASSERT_EQ(msgs.texts(), std::vector<std::string>{esperado});
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
        EXPECT_EQ(v->TotalFilas(), 4);
    }
}

// The window with a workbook of two vouchers of type 006 (numbers 501 and 502) read and mapped
// (detail and number from the sheet, dates in the boxes, a debit and a credit row on the amount
// column), then checked clean.
class Importacion : public VentanaImportacion {
protected:
    std::unique_ptr<frmImportarHojaExcel> chequeada() {
        const fs::path libro = tmp.path() / "asientos.xlsx";
        lxw_workbook* wb = workbook_new(libro.c_str());
        lxw_worksheet* h = workbook_add_worksheet(wb, "Hoja1");
        worksheet_write_string(h, 0, 0, "Detalle", nullptr);
        worksheet_write_string(h, 0, 1, "Importe", nullptr);
        worksheet_write_string(h, 0, 2, "Numero", nullptr);
        worksheet_write_string(h, 1, 0, "Pago de luz", nullptr);
        worksheet_write_number(h, 1, 1, 150, nullptr);
        worksheet_write_number(h, 1, 2, 501, nullptr);
        worksheet_write_string(h, 2, 0, "Pago de agua", nullptr);
        worksheet_write_number(h, 2, 1, 80.5, nullptr);
        worksheet_write_number(h, 2, 2, 502, nullptr);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);

        auto v = abrir();
        msgs.choice(libro);
        v->cmdLoadSheet_Click();
        EXPECT_EQ(v->TotalFilas(), 4);
        v->ui->txtTipo->setText("006");
        v->ui->txtFecha->setText("20/05/2024");
        v->ui->txtOperacion->setText("20/05/2024");
        EXPECT_TRUE(soltar(*v, imhec::kDetalle, 1));
        EXPECT_TRUE(soltar(*v, imhec::kNumero, 3));
        cuentas(*v, "40171", "40172");
        EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

        std::vector<std::string> listados;
        const auto modal = ui::modalDialogs();
        ui::modalDialogs() = [&](QDialog& d) {
            if (auto* e = qobject_cast<frmErrores*>(&d))
                for (int i = 0; i < e->List1()->count(); ++i) listados.push_back(e->List1()->item(i)->text().toStdString());
        };
        v->cmdConsistencia();
        ui::modalDialogs() = modal;
        EXPECT_TRUE(listados.empty()) << listados.front();
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Sin error..."});
        EXPECT_TRUE(v->ui->cmdStandard_0->isEnabled());
        msgs.clear();
        return v;
    }
    db::Currency suma(const std::string& sql) { return db::Currency::fromRaw(s.BaseEmpresa.scalar(sql)->toInt()); }
    // Sums of amounts come back as the stored ten-thousandths.
    db::Currency saldo() { return suma("SELECT COALESCE(SUM(Abril_Debe), 0) FROM Sa2024 WHERE Cuenta = '40171'"); }
    db::Currency importado() {
        return suma("SELECT COALESCE(SUM(Debe), 0) FROM Tr052024 WHERE Tipo = '006' AND Numero IN ('000501', '000502')");
    }
};

// One road: a workbook read, mapped, checked clean, imported; its lines are in the journal
// and in the balances, and the window closes after the count.
TEST_F(Importacion, FromAWorkbookToTheJournal) {
    const db::Currency antes = saldo();
    auto v = chequeada();
    ASSERT_FALSE(HasFailure());
    v->ui->cmdStandard_0->click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Información");
    EXPECT_NE(msgs.texts()[0].find('4'), std::string::npos) << msgs.texts()[0];   // four lines
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(lineas("Tr052024", "Tipo = '006' AND Numero IN ('000501', '000502') AND Cuenta = '40171'"), 2);
    EXPECT_EQ(lineas("Tr052024", "Tipo = '006' AND Numero = '000501' AND Detalle = 'Pago de luz'"), 2);
    EXPECT_EQ(importado(), db::Currency::parse("230.50").value());
    EXPECT_EQ(saldo() - antes, db::Currency::parse("230.50").value());
}

// A month locked between the check and the import: the refusal is shown, never a count; nothing
// is written, and the window stays with its mapping, "Imp&ortar" disabled until a new check.
TEST_F(Importacion, AFailedImportIsReportedAndTheWindowStays) {
    const db::Currency antes = saldo();
    auto v = chequeada();
    ASSERT_FALSE(HasFailure());
    s.BaseEmpresa.execute("UPDATE xCtbCierres SET Abril = 1 WHERE " + db::quoteName("Año") + " = '2024'");
    v->ui->cmdStandard_0->click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_NE(v->result(), QDialog::Accepted);
    EXPECT_FALSE(v->ui->cmdStandard_0->isEnabled());
    EXPECT_EQ(v->ColumnasAsignadas[imhec::kNumero], "3");
    EXPECT_EQ(v->GridManagerDetails().Cantidad(), 2);
    EXPECT_EQ(importado(), db::Currency());
    EXPECT_EQ(saldo(), antes);
}

// The voucher type box: a short code is filled to three characters and the next number of its
// sequence is proposed (every purchase type shares one); a type that does not exist clears it.
TEST_F(VentanaImportacion, TypeBoxProposesTheNextNumber) {
    auto v = abrir();
    const auto siguiente = [&](const std::string& donde) {
        const auto n = s.BaseEmpresa.scalar("SELECT MAX(Numero) FROM Tr052024 WHERE " + donde);
        char b[16];
        std::snprintf(b, sizeof b, "%06d", (n && !n->isNull() ? std::atoi(n->toText().c_str()) : 0) + 1);
        return std::string(b);
    };
    struct Caso {
        const char* tecleado;
        std::string tipo, numero;
    };
    const std::vector<Caso> casos = {
        {"6", "006", siguiente("Tipo = '006'")},
        {"601", "601", siguiente("Tipo LIKE '6%'")},
        {"999", "999", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        v->ui->txtNumero->setText("123456");
        v->ui->txtTipo->setText(c.tecleado);
        emit v->ui->txtTipo->editingFinished();
        EXPECT_EQ(v->ui->txtTipo->text().toStdString(), c.tipo);
        EXPECT_EQ(v->ui->txtNumero->text().toStdString(), c.numero);
    }
}

// Cells typed in the account grid as a user types them: Enter and Tab close each editor once
// (the check after the editor has closed), a refused account shows its message and keeps what
// was there, and Tab still opens the next cell.
TEST_F(VentanaImportacion, TypedCellsCloseTheirEditorOnce) {
    auto v = conHoja("Cuenta,Importe\r\n40171,\"1,180.50\"\r\n40171,2\r\n");
    v->show();
    auto& g = v->GridManagerDetails();
    g.AgregarLinea();
    grid::TDBGrid* grilla = v->ui->TDBGrid1;
    static std::vector<std::string> avisos;
    avisos.clear();
    const QtMessageHandler previo = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        avisos.push_back(m.toStdString());
    });
    const auto teclear = [&](int columna, const char* texto, Qt::Key fin) {
        const QModelIndex i = grilla->model()->index(0, columna);
        grilla->setCurrentIndex(i);
        grilla->edit(i);
        QApplication::processEvents();
        QWidget* editor = grilla->indexWidget(i);
        if (!editor) editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        if (auto* caja = qobject_cast<QLineEdit*>(editor)) caja->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(texto));
        QTest::keyClick(editor, fin);
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
    };
    teclear(G::kCtaDebe, "999999", Qt::Key_Return);   // not in the chart: refused
    teclear(G::kCtaDebe, "40171", Qt::Key_Tab);
    const bool siguienteAbierta = grilla->indexWidget(grilla->model()->index(0, G::kColDebe)) != nullptr;
    teclear(G::kColDebe, "b", Qt::Key_Return);
    qInstallMessageHandler(previo);
    for (const auto& a : avisos) EXPECT_EQ(a.find("closeEditor"), std::string::npos) << a;
    EXPECT_TRUE(siguienteAbierta);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Información no ha sido Encontrada"});
    const auto f = g.Filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].CtaDebe, "40171");
    EXPECT_FALSE(f[0].Nombre.empty());
    EXPECT_EQ(f[0].ColDebe, "B");
    EXPECT_EQ(f[0].Debe, db::Currency::parse("1180.50").value());
}

} // namespace
} // namespace vorlan::test
