// The depreciation window: what it shows at load, the checks of its entries, the later-month
// question, and a run from its button.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "common/Ayuda.h"
#include "depreciacion/AsientoActivoFijo.h"
#include "fixture.h"
#include "ui_AsientoActivoFijo.h"

namespace vorlan::test {
namespace {

// Drives the real depreciation window through its handlers and checks its boxes, the voucher lines
// it writes and the way it ends. Each test gets its own temporary INI file, so the remembered type
// passes from one window to the next just within a test. Button 0 accepts and runs the
// depreciation; button 1 closes. Message boxes are collected in msgs, and the status text reaches
// estado through a callback. A voucher is looked up by type plus day, month and year: type 300 on
// 31/07/2024 gives 300310724.
class VentanaDepreciacion : public DepreciacionBase {
protected:
    void SetUp() override {
        DepreciacionBase::SetUp();
        // A fatal assertion in the base SetUp just returns from that function, so it has to be
        // asked for here before going on with a half-built session.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(carpeta.isValid());
        settings = std::make_unique<QSettings>(carpeta.filePath("config.ini"), QSettings::IniFormat);
    }
    // The window gets a plain pointer to the settings and a callback that captures the fixture, so
    // it must be destroyed before both; the tests keep it in a local variable.
    std::unique_ptr<assets::AsientoActivoFijo> abrir() {
        return std::make_unique<assets::AsientoActivoFijo>(s, settings.get(),
                                                           [this](const std::string& t) { estado = t; });
    }
    std::string estado;   // the main window's status text
    // Declared before settings, so it is destroyed after it: QSettings may still write its file on
    // destruction and needs the folder to exist.
    QTemporaryDir carpeta;
    std::unique_ptr<QSettings> settings;
};

// With no setting stored, the window proposes type 300 and the end of the process month. Two
// windows are then opened in turn on one settings object, so the second can know "011" just from
// what the first stored.
TEST_F(VentanaDepreciacion, LoadShowsTheRememberedTypeAndTheLastDayOfTheMonth) {
    {
        auto v = abrir();
        EXPECT_EQ(v->windowTitle(), "Asiento de Generación de Activos Fijos");
        EXPECT_EQ(v->ui->txtTipo->text(), "300");
        EXPECT_EQ(v->ui->cmbTipo->currentText(), "Depreciación de Activo Fijo");
        EXPECT_EQ(v->ui->txtFEmision->text(), "31/07/2024");
        const QImage imagen = v->grab().toImage();
        imagen.save(QString::fromStdString((tmp.path() / "AsientoActivoFijo.png").string()));
        v->ui->txtTipo->setText("011");
        v->cmdStandard_Click(1);   // closing remembers the type
    }
    EXPECT_EQ(settings->value("ApVorlan28/TipoActivo").toString(), "011");
    {
        auto v = abrir();
        EXPECT_EQ(v->ui->txtTipo->text(), "011");
        EXPECT_EQ(v->ui->cmbTipo->currentText(), "Bancos Moneda Nacional");
        v->ui->txtTipo->clear();
        v->cmdStandard_Click(1);   // an empty box keeps the earlier setting
    }
    EXPECT_EQ(settings->value("ApVorlan28/TipoActivo").toString(), "011");
}

// The window's help context is the depreciation page of the shipped help, which the help window
// finds through the shipped map.
TEST_F(VentanaDepreciacion, ItsHelpIsTheDepreciationPage) {
    const std::filesystem::path programa = tmp.path() / "programa";
    std::filesystem::create_directories(programa / "Help Files");
    // copy_file throws on anything that is not a regular file, so the help folder must stay flat,
    // without subfolders.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "help"))
        std::filesystem::copy_file(e.path(), programa / "Help Files" / e.path().filename());
    shell::cHtmlHelp ayuda;
    ayuda.LocalizacionExe(programa);
    ayuda.Init_Help();
    auto v = abrir();
    const std::filesystem::path pagina = ayuda.paginaDeContexto(v->property("HelpContextID").toInt());
    // The name alone would also match a map entry whose page was not shipped; the next check asks
    // for the file itself.
    EXPECT_EQ(pagina.filename(), "depreciacion.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(pagina)) << pagina;
}

TEST_F(VentanaDepreciacion, EntriesAreCheckedWithTheirMessages) {
    auto v = abrir();
    struct Caso {
        QWidget* control;
        QString texto;
        bool valido;
        std::string mensaje;   // empty: no box
        QString queda;         // the box's text afterwards
    };
    // The rows share one window, and each sets its own text first. Codes are padded to three
    // digits even when they are then refused ("3" stays as "003"), and an emptied date becomes
    // "//". 31/02/2024 appears twice because one row can look for just one fragment of the
    // message. Another month and the same month of another year are both refused, while a day
    // inside July 2024 passes.
    const std::vector<Caso> casos = {
        {v->ui->txtTipo, "", false, "Es indispensable completar información", ""},
        {v->ui->txtTipo, "3", false, "Información no ha sido Encontrada", "003"},
        {v->ui->txtTipo, "11", true, "", "011"},
        {v->ui->txtFEmision, "", false, "Es indispensable completar información", "//"},
        {v->ui->txtFEmision, "31/02/2024", false, "Fecha no válida", "31/02/2024"},
        {v->ui->txtFEmision, "31/02/2024", false, "dd-mm-yyyy: Fecha", "31/02/2024"},
        {v->ui->txtFEmision, "15/07/2024", true, "", "15/07/2024"},
        {v->ui->txtFEmision, "31/12/2024", false, "debe pertenecer al mes de proceso", "31/12/2024"},
        {v->ui->txtFEmision, "31/07/2023", false, "debe pertenecer al mes de proceso", "31/07/2023"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        msgs.clear();
        // The cast holds because the table lists line edits only; a row with another kind of
        // widget would make it undefined behaviour.
        static_cast<QLineEdit*>(c.control)->setText(c.texto);
        EXPECT_EQ(v->ValidarEntrada(c.control), c.valido);
        if (c.mensaje.empty()) {
            EXPECT_TRUE(msgs.texts().empty());
        } else {
            ASSERT_EQ(msgs.texts().size(), 1u);
            EXPECT_NE(msgs.texts().front().find(c.mensaje), std::string::npos) << msgs.texts().front();
        }
        EXPECT_EQ(static_cast<QLineEdit*>(c.control)->text(), c.queda);
    }
}

TEST_F(VentanaDepreciacion, AcceptWritesTheVoucherWithItsProgressAndCloses) {
    auto v = abrir();
    v->cmdStandard_Click(0);
    // The streamed front() is evaluated only when the check fails, that is, when there is a text
    // to show.
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(v->ui->Flood->value(), 100);
    EXPECT_FALSE(lineas("300310724").empty());
    EXPECT_EQ(estado, "Voucher 300310724: 2 activo(s) depreciado(s), 0 sin depreciación.");
}

TEST_F(VentanaDepreciacion, LaterMonthsOfTheEnteredTypeAskFirstAndNoWritesNothing) {
    contable::LineaSuelta l;
    // Month codes run one ahead of the calendar, so "10" is September, later than the July being
    // depreciated.
    l.mes = "10";   // September
    l.tipo = "011";
    l.numero = "000001";
    l.cuenta = "1041";
    l.debe = 5;
    contable::AgregarLinea(s.BaseEmpresa, l);
    {
        // Type 300 has no later lines: no question.
        auto v = abrir();
        v->cmdStandard_Click(0);
        EXPECT_TRUE(msgs.texts().empty());
        EXPECT_EQ(v->result(), QDialog::Accepted);
    }
    // Taken after the run of type 300, so the comparison at the end covers just the refused run of
    // type 011.
    const auto antes = lineas("011310724");
    {
        auto v = abrir();
        v->ui->txtTipo->setText("011");
        // The answer is queued before the click because the question is asked and answered inside
        // it.
        msgs.answer(ui::Answer::No);
        v->cmdStandard_Click(0);
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_NE(msgs.texts().front().find("Setiembre."), std::string::npos) << msgs.texts().front();
        EXPECT_EQ(v->result(), QDialog::Rejected);
    }
    EXPECT_EQ(lineas("011310724"), antes);
}

TEST_F(VentanaDepreciacion, AFailedRunKeepsTheWindowAndItsEntries) {
    // Removes the row for the very date the window proposes, so the run starts and then fails.
    sql("DELETE FROM " + t(shell::tabla::Ca) + " WHERE Fecha = '2024-07-31'");
    auto v = abrir();
    // Shown first, because a window that was never shown would report itself as not visible
    // whatever the run did.
    v->show();
    v->cmdStandard_Click(0);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts().front(), "No existe T/C para esta Fecha.");
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->ui->cmdStandard_0->isEnabled());
    EXPECT_EQ(v->ui->txtFEmision->text(), "31/07/2024");
    EXPECT_TRUE(lineas("300310724").empty());
}

TEST_F(VentanaDepreciacion, ALockedMonthClosesTheWindowWithItsMessage) {
    // The year's row is replaced rather than updated, so there is one row for 2024 with July
    // closed whatever the fixture had stored.
    sql("DELETE FROM xCtbCierres WHERE " + db::quoteName("Año") + " = '2024'");
    sql("INSERT INTO xCtbCierres (" + db::quoteName("Año") + ", Julio) VALUES ('2024', 1)");
    auto v = abrir();
    v->cmdStandard_Click(0);
    // The box count covers opening and accepting together: the lock is reported once. Unlike the
    // failed run above, this one does not leave the window accepted or any line written.
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts().front().find("Mes Bloqueado"), std::string::npos);
    EXPECT_EQ(v->result(), QDialog::Rejected);
    EXPECT_TRUE(lineas("300310724").empty());
}

} // namespace
} // namespace vorlan::test
