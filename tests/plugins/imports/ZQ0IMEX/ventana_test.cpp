// The voucher-copy window, offscreen with scripted boxes: opened by the command "CopiarDB", the
// file choice and its list, ticking, the detail tab, and the copy from "&Aceptar".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "Plugins.h"
#include "ZQ0IMEX/PasarDatos.h"
#include "ZQ0IMEX/frmPasarDatos.h"
#include "asientos/LineaDiario.h"
#include "empresa_contable.h"
#include "host/Despachador.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmPasarDatos.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using ui::Answer;
constexpr const char* kClaveNueva = "006000099";

class VentanaCopia : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(tmp.path() / "otra");
        archivo = tmp.path() / "otra" / (std::string("M") + kEmpresa + "24.db");
        fs::copy_file(s.BaseEmpresa.path(), archivo);
        db::Database o = db::Database::open(archivo, "qzk");
        o.setPassword("qzk");   // the company files' password, which the session keeps
        asientos::LineaDiario l;
        l.Tipo = "006";
        l.Numero = "000099";
        l.TipoNumero = kClaveNueva;
        l.Mes = "05";
        l.Cuenta = "1041";
        l.Debe = l.DebeMN = db::Currency::fromUnits(7);
        asientos::InsertarLinea(o, "Tr052024", l);
        l.Debe = l.DebeMN = db::Currency();
        l.Haber = l.HaberMN = db::Currency::fromUnits(7);
        asientos::InsertarLinea(o, "Tr052024", l);
        anterior = ui::modalDialogs();
    }
    void TearDown() override { ui::modalDialogs() = anterior; }
    // The session values the program hands the plug-in for "CopiarDB", the opener counting the
    // files it opens.
    common::ParametrosdeSesion Parametros() {
        const app::Comando* c = app::BuscarComando("CopiarDB");
        EXPECT_NE(c, nullptr);
        auto p = shell::ParametrosPlugin(s, *c, nullptr);
        auto abrir = p.AbrirBaseDatos;
        p.AbrirBaseDatos = [this, abrir](const fs::path& f) {
            abiertos.push_back(f);
            return abrir(f);
        };
        return p;
    }
    int fila(const plugins::frmPasarDatos& v, const std::string& clave) {
        for (std::size_t i = 0; i < v.Vouchers().size(); ++i)
            if (v.Vouchers()[i].TipoNumero == clave) return static_cast<int>(i);
        return -1;
    }
    long long lineas() {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr052024 WHERE TipoNumero = ?1", {db::Value(kClaveNueva)})
            ->toInt();
    }

    fs::path archivo;
    std::vector<fs::path> abiertos;
    std::function<void(QDialog&)> anterior;
};

TEST_F(VentanaCopia, TheCommandOpensTheWindowThatCopiesTheTickedVoucher) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0IMEX(registro);
    bool abierta = false;
    ui::modalDialogs() = [&](QDialog& d) {
        auto* v = dynamic_cast<plugins::frmPasarDatos*>(&d);
        ASSERT_NE(v, nullptr);
        abierta = true;
        EXPECT_EQ(v->windowTitle(), "Importar datos desde Base de Datos Vorlan");
        EXPECT_TRUE(v->ui->lblTitulo->text().endsWith(" M2010000000124.db"));
        EXPECT_FALSE(v->ui->cmdStandard_0->isEnabled());
        EXPECT_FALSE(v->ui->VSIndexTab->isEnabled());
        EXPECT_FALSE(v->ui->chkTodo->isEnabled());
        msgs.choice(archivo);
        v->cmdExaminar();
        ASSERT_EQ(msgs.asked().size(), 1u);
        EXPECT_EQ(msgs.asked()[0].title, "El lugar desde donde se recuperarán las Transacciones");
        EXPECT_TRUE(v->ui->VSIndexTab->isEnabled());
        EXPECT_TRUE(v->ui->chkTodo->isEnabled());
        EXPECT_EQ(v->ui->lblNota->text().toStdString(),
                  "Seleccione con doble click el o los Vouchers que desea insertar en la Contabilidad.");
        const int n = fila(*v, kClaveNueva);
        ASSERT_GE(n, 0);
        msgs.answer(Answer::Yes);
        v->TicarVoucher(n);
        EXPECT_EQ(v->VouchersMarcados(), 1);
        EXPECT_TRUE(v->ui->cmdStandard_0->isEnabled());
        v->cmdAceptar();
    };
    const app::Comando* c = app::BuscarComando("CopiarDB");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(lineas(), 2);
    ASSERT_FALSE(msgs.boxes().empty());
    EXPECT_EQ(msgs.boxes().back().title, "Mensaje");
    EXPECT_EQ(msgs.boxes().back().text.rfind("Cantidad de Registros Importados 2", 0), 0u) << msgs.boxes().back().text;
}

TEST_F(VentanaCopia, NoPasswordReachesThePlugInTheOpenerOpensTheSourceTwice) {
    // The source carries the company files' password: without the opener it does not open.
    EXPECT_THROW(db::Database::open(archivo), db::DbError);
    plugins::frmPasarDatos v(Parametros());
    msgs.choice(archivo);
    v.cmdExaminar();
    v.ui->chkTodo->setChecked(true);
    EXPECT_TRUE(v.ui->cmdStandard_0->isEnabled());
    EXPECT_EQ(v.ui->lblNota->text().toStdString(),
              "Se insertan todos los datos del Plan de Cuentas, Tipos Voucher, Tipos de Cambio, Auxiliares, Grupos, "
              "Agrupaciones de los Asientos Contables.");
    v.cmdAceptar();
    EXPECT_EQ(lineas(), 2);
    // One connection lists, a second one copies.
    EXPECT_EQ(abiertos, (std::vector<fs::path>{archivo, archivo}));
    EXPECT_EQ(msgs.boxes().back().title, "Auditor Vorlan II");
    // The rows of the company's tables the source holds too, and the locked month, are left out,
    // and said first.
    const std::string& t = msgs.boxes().back().text;
    EXPECT_EQ(t.rfind("No se copiaron ", 0), 0u) << t;
    const std::string bloqueado = " registros: ya existen en la empresa.\nTr022024: no copiada. Mes ya Bloqueado por el Supervisor.\n";
    EXPECT_NE(t.find(bloqueado + "2 Registros Importados\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Ejecute la opción Recuperación de Saldos"), std::string::npos) << t;
    // The same copy again writes nothing: it says why, and asks for no recovery.
    v.cmdAceptar();
    EXPECT_EQ(lineas(), 2);
    const std::string& otra = msgs.boxes().back().text;
    EXPECT_EQ(otra.rfind("No se copiaron ", 0), 0u) << otra;
    EXPECT_NE(otra.find(bloqueado + "0 Registros Importados"), std::string::npos) << otra;
    EXPECT_EQ(otra.find("Recuperación de Saldos"), std::string::npos) << otra;
}

TEST_F(VentanaCopia, TickingAsksOnceRefusesExistingVouchersAndUntickingDisablesAccept) {
    plugins::frmPasarDatos v(Parametros());
    msgs.choice(archivo);
    v.cmdExaminar();
    const int nueva = fila(v, kClaveNueva);
    ASSERT_GE(nueva, 0);
    int existente = -1;
    for (std::size_t i = 0; i < v.Vouchers().size(); ++i)
        if (v.Vouchers()[i].Existe) existente = static_cast<int>(i);
    ASSERT_GE(existente, 0);
    msgs.clear();

    v.TicarVoucher(existente);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{
                                "Voucher con el mismo número y tipo ya existe en la base de datos de la empresa."});
    EXPECT_EQ(v.VouchersMarcados(), 0);

    msgs.clear();
    msgs.answer(Answer::No);
    v.TicarVoucher(nueva);
    EXPECT_EQ(v.VouchersMarcados(), 0);
    // The list is the work table of the work database, the tick written into it.
    ASSERT_FALSE(v.TablaListado().empty());
    auto importar = [&] {
        return s.BaseTrabajo
            .scalar("SELECT Importar FROM " + db::quoteName(v.TablaListado()) + " WHERE TipoNumero = ?1",
                    {db::Value(kClaveNueva)})
            ->toInt();
    };
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(v.TablaListado()))->toInt(),
              static_cast<long long>(v.Vouchers().size()));
    EXPECT_EQ(importar(), 0);
    msgs.answer(Answer::Yes);
    v.TicarVoucher(nueva);
    EXPECT_EQ(importar(), 1);
    EXPECT_TRUE(v.ui->cmdStandard_0->isEnabled());
    v.TicarVoucher(nueva);   // no second question: unticked
    EXPECT_EQ(importar(), 0);
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{" Desea insertar el Asiento ?", " Desea insertar el Asiento ?"}));
    EXPECT_EQ(v.VouchersMarcados(), 0);
    EXPECT_FALSE(v.ui->cmdStandard_0->isEnabled());

    // The detail tab shows the current voucher's lines and hides "&Aceptar".
    v.ui->TDBGrid1->setCurrentIndex(v.ui->TDBGrid1->model()->index(nueva, 0));
    v.ui->VSIndexTab->setCurrentIndex(1);
    EXPECT_EQ(v.ui->txtTipo->text(), "006");
    EXPECT_EQ(v.ui->txtNumero->text(), "000099");
    EXPECT_EQ(v.ui->TDBGrid2->model()->rowCount(), 2);
    EXPECT_TRUE(v.ui->cmdStandard_0->isHidden());
    v.ui->VSIndexTab->setCurrentIndex(0);
    EXPECT_FALSE(v.ui->cmdStandard_0->isHidden());
}

// "E&xaminar" asks for the folder that holds the file of the fixed name: a folder without it is
// said and leaves the window as it was; a folder with it (whatever the letter case of its name)
// lists its vouchers.
TEST_F(VentanaCopia, TheFolderChosenMustHoldTheFile) {
    const fs::path vacia = tmp.path() / "vacia";
    fs::create_directories(vacia);
    { std::ofstream(vacia / "M2010000000123.db") << "otro año"; }
    const fs::path minusculas = tmp.path() / "minusculas";
    fs::create_directories(minusculas);
    fs::copy_file(archivo, minusculas / "m2010000000124.DB");
    plugins::frmPasarDatos v(Parametros());
    msgs.choice(vacia);
    v.cmdExaminar();
    ASSERT_EQ(msgs.asked().size(), 1u);
    EXPECT_TRUE(msgs.asked()[0].folder);
    EXPECT_EQ(msgs.asked()[0].title, "El lugar desde donde se recuperarán las Transacciones");
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "La carpeta " + vacia.string() + " no tiene el archivo M2010000000124.db.");
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_TRUE(v.ui->txtDirectorio->text().isEmpty());
    EXPECT_TRUE(v.Vouchers().empty());
    EXPECT_TRUE(abiertos.empty());
    for (const fs::path& carpeta : {archivo.parent_path(), minusculas}) {
        SCOPED_TRACE(carpeta.string());
        msgs.clear();
        msgs.choice(carpeta);
        v.cmdExaminar();
        EXPECT_TRUE(msgs.boxes().empty());
        EXPECT_GE(fila(v, kClaveNueva), 0);
        EXPECT_TRUE(v.ui->VSIndexTab->isEnabled());
        EXPECT_EQ(fs::path(v.ui->txtDirectorio->text().toStdString()).parent_path(), carpeta);
    }
}

TEST_F(VentanaCopia, AFileThatIsNotADatabaseLeavesNoList) {
    const fs::path malo = tmp.path() / "otra" / "M2010000000124x.db";
    { std::ofstream(malo) << "no es una base"; }
    plugins::frmPasarDatos v(Parametros());
    msgs.choice(malo);
    v.cmdExaminar();
    EXPECT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_TRUE(v.Vouchers().empty());
    EXPECT_FALSE(v.ui->VSIndexTab->isEnabled());
    EXPECT_FALSE(v.ui->chkTodo->isEnabled());
    EXPECT_FALSE(v.ui->cmdStandard_0->isEnabled());
}

// No column heading of the two lists is cut.
TEST_F(VentanaCopia, EveryColumnIsAsWideAsItsHeading) {
    plugins::frmPasarDatos v(Parametros());
    for (QTableView* g : {v.ui->TDBGrid1, v.ui->TDBGrid2}) {
        const QFontMetrics fm(g->horizontalHeader()->font());
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString titulo = g->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(g->horizontalHeader()->sectionSize(c), fm.horizontalAdvance(titulo)) << titulo.toStdString();
        }
    }
}

} // namespace
} // namespace vorlan::test
