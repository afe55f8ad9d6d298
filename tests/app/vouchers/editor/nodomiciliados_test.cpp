// The non-domiciled data dialog of the line editor: the beneficiary check, the load of a
// voucher's stored values, and the load for every line command, so a new voucher starts empty.
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <map>

#include "Identidad.h"
#include "NoDomiciliados.h"
#include "editor/editor_fixture.h"
#include "listgrid/Aperturas.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::DatosNoDomiciliados;
using vouchers::ModoLineaNueva;

namespace {

std::string T(const QLineEdit* c) { return c->text().toStdString(); }

// An 11-digit taxpayer number with a good check digit, and the same with a wrong one.
std::pair<std::string, std::string> RucBuenoYMalo(const std::string& base) {
    std::string bueno, malo;
    for (char d = '0'; d <= '9'; ++d) {
        const std::string r = base + d;
        (common::IsValidRUC(r) ? bueno : malo) = r;
    }
    return {bueno, malo};
}

class NoDomiciliadosPrueba : public EditorPrueba {
protected:
    void SetUp() override {
        EditorPrueba::SetUp();
        std::tie(ruc, rucMalo) = RucBuenoYMalo("2060001234");
        auto& d = s.BaseEmpresa;
        d.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES (?, 'Proveedor Exterior'), (?, 'Digito Errado SA'), "
                  "('12345678', 'Persona Natural')",
                  {db::Value(ruc), db::Value(rucMalo)});
        d.execute("DELETE FROM Gr WHERE Prefijo IN ('VN', 'CD', 'EX', 'TR', 'MD')");
        d.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES "
                  "('VN', '000001', 'VN000001', 'Matriz'), ('CD', '000002', 'CD000002', 'Chile'), "
                  "('EX', '000001', 'EX000001', 'Exoneración uno'), ('TR', '000003', 'TR000003', 'Regalías'), "
                  "('MD', '000001', 'MD000001', 'Servicio prestado íntegramente en el Perú')");
    }
    // Stores the header row of voucher 011-<numero>.
    void guardar(const std::string& numero, const std::string& beneficiario) {
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivoMTrMes +
                                  " (TipoNumero, NroFiscalBeneficiario, VinculoContribuyente, RentaBruta, Deduccion, "
                                  "RentaNeta, Tasa, ImpuestoRetenido, Convenio, TablaExoneracion, TipoRenta, "
                                  "ModalidaddeServicio, AplicacionParrafo) "
                                  "VALUES (?, ?, '000001', ?, ?, ?, 30, ?, '000002', '000099', '000003', '000001', 1)",
                              {db::Value("011" + numero), db::Value(beneficiario), db::Value(M("1000.50")),
                               db::Value(M("200")), db::Value(M("800.50")), db::Value(M("240.15"))});
    }
    DatosNoDomiciliados guardados() const {
        DatosNoDomiciliados d;
        d.NroFiscalBeneficiario = ruc;
        d.VinculoContribuyente = "000001";
        d.RentaBruta = M("1000.50");
        d.Deduccion = M("200");
        d.RentaNeta = M("800.50");
        d.Tasa = 30;
        d.ImpuestoRetenido = M("240.15");
        d.Convenio = "000002";
        d.TablaExoneracion = "000099";
        d.TipoRenta = "000003";
        d.ModalidaddeServicio = "000001";
        d.AplicacionParrafo = 1;
        return d;
    }
    vouchers::NoDomiciliados& dialogo() {
        auto& e = editor();
        EXPECT_NE(e.frmNoDomiciliados, nullptr);
        return *e.frmNoDomiciliados;
    }
    std::string ruc, rucMalo;
};

} // namespace

TEST_F(NoDomiciliadosPrueba, ElBeneficiarioDebeSerUnAuxiliarConRucValido) {
    auto& d = dialogo();
    struct Caso {
        std::string codigo;
        bool valido;
        std::string mensaje;   // "" none
        std::string nombre;
    };
    const std::vector<Caso> casos{
        {"  ", false, "Es indispensable completar información", "Persona Natural"},
        {"20999", false, "Información no ha sido Encontrada", ""},
        {rucMalo, false, "Ingreso de RUC Errado.", "Digito Errado SA"},
        {"12345678", true, "", "Persona Natural"},   // eight characters: no check digit
        {ruc, true, "", "Proveedor Exterior"},
    };
    d.ui.txtNombre->setText(QStringLiteral("Persona Natural"));
    for (const auto& c : casos) {
        const auto antes = textos().size();
        d.ui.txtAuxiliar->setText(QString::fromStdString(c.codigo));
        EXPECT_EQ(d.ValidateField(d.ui.txtAuxiliar), c.valido) << c.codigo;
        const auto t = textos();
        if (c.mensaje.empty()) EXPECT_EQ(t.size(), antes) << c.codigo;
        else {
            ASSERT_EQ(t.size(), antes + 1) << c.codigo;
            EXPECT_EQ(t.back(), c.mensaje) << c.codigo;
        }
        EXPECT_EQ(T(d.ui.txtNombre), c.nombre) << c.codigo;
    }
    EXPECT_EQ(T(d.ui.txtAuxiliar), ruc);
    d.ui.txtAuxiliar->setText(QStringLiteral("12345678"));
    d.ValidateField(d.ui.txtAuxiliar);
    EXPECT_EQ(T(d.ui.txtAuxiliar), "12345678   ");   // padded to the stored width
    // Other controls are not checked.
    d.ui.txtVinculo->setText(QStringLiteral("zz"));
    EXPECT_TRUE(d.ValidateField(d.ui.txtVinculo));
}

TEST_F(NoDomiciliadosPrueba, CargaLoGuardadoDelVoucherOLoLimpia) {
    guardar("000001", ruc);
    auto& d = dialogo();
    d.DataToForm();
    EXPECT_EQ(T(d.ui.txtAuxiliar), ruc);
    EXPECT_EQ(T(d.ui.txtNombre), "Proveedor Exterior");
    EXPECT_EQ(T(d.ui.txtVinculo), "000001");
    EXPECT_EQ(d.ui.cmbVinculo->currentText().toStdString(), "Matriz");
    EXPECT_EQ(T(d.ui.txtRentaBruta), "1,000.50");
    EXPECT_EQ(T(d.ui.txtRentaNeta), "800.50");
    EXPECT_EQ(T(d.ui.txtTasa), "30.000");
    EXPECT_EQ(d.ui.cmbConvenio->currentText().toStdString(), "Chile");
    // A code the table does not hold is shown, its name is empty.
    EXPECT_EQ(T(d.ui.txtExoneracion), "000099");
    EXPECT_TRUE(d.ui.cmbExoneracion->currentText().isEmpty());
    EXPECT_EQ(d.ui.cmbModalidad->currentText().toStdString(), "Servicio prestado íntegramente en el Perú");
    EXPECT_TRUE(d.ui.chkAplica->isChecked());
    EXPECT_EQ(d.Datos(), guardados());
    if (const char* captura = std::getenv("VORLAN_CAPTURA")) d.grab().save(QString::fromLocal8Bit(captura));
    ASSERT_TRUE(host.noDomiciliados);
    EXPECT_EQ(*host.noDomiciliados, guardados());
    EXPECT_TRUE(textos().empty());

    // A voucher without a header row: every box empty or zero, the box unchecked.
    host.numero = "000002";
    d.DataToForm();
    EXPECT_EQ(d.Datos(), DatosNoDomiciliados{});
    EXPECT_TRUE(d.ui.txtNombre->text().isEmpty());
    EXPECT_TRUE(d.ui.cmbVinculo->currentText().isEmpty());
    EXPECT_EQ(T(d.ui.txtRentaBruta), "0.00");
    EXPECT_EQ(*host.noDomiciliados, DatosNoDomiciliados{});

    // A stored beneficiary that is no longer an auxiliary loads silently: no message box each
    // time a line is opened, the code shown and its name empty. The check stays for what the
    // user types: leaving the box gives message 3.
    guardar("000003", "20999999999");
    host.numero = "000003";
    d.DataToForm();
    d.DataToForm();
    EXPECT_TRUE(textos().empty());
    EXPECT_TRUE(d.ui.txtNombre->text().isEmpty());
    EXPECT_EQ(T(d.ui.txtAuxiliar), "20999999999");
    EXPECT_EQ(host.noDomiciliados->NroFiscalBeneficiario, "20999999999");
    EXPECT_FALSE(d.ValidateField(d.ui.txtAuxiliar));
    EXPECT_EQ(textos(), std::vector<std::string>{"Información no ha sido Encontrada"});
}

// Every access key of the dialog leads to one control only.
TEST_F(NoDomiciliadosPrueba, LasTeclasDeAccesoNoSeRepiten) {
    auto& d = dialogo();
    std::map<int, QString> teclas;
    const auto anotar = [&](const QString& texto) {
        const QKeySequence k = QKeySequence::mnemonic(texto);
        if (k.isEmpty()) return;
        const auto [it, nueva] = teclas.emplace(k[0].toCombined(), texto);
        EXPECT_TRUE(nueva) << it->second.toStdString() << " / " << texto.toStdString();
    };
    for (const QLabel* l : d.findChildren<QLabel*>()) anotar(l->text());
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>()) anotar(b->text());
    EXPECT_GE(teclas.size(), 13u);
}

TEST_F(NoDomiciliadosPrueba, CadaComandoDeLineaLosCargaYUnVoucherNuevoEmpiezaVacio) {
    guardar("000001", ruc);
    abrir(ModoLineaNueva);
    ASSERT_TRUE(host.noDomiciliados);
    EXPECT_EQ(*host.noDomiciliados, guardados());

    // What the user types and closes goes to the window.
    auto& d = dialogo();
    auto& e = editor();
    e.ui.txtDetalle->setEditText(QStringLiteral("Regalías del exterior"));
    bool abierto = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<vouchers::NoDomiciliados*>(QApplication::activeModalWidget());
        ASSERT_EQ(v, &d);
        abierto = true;
        v->ui.txtRentaBruta->setText(QStringLiteral("5000"));
        v->ui.chkAplica->setChecked(false);
        v->findChild<QPushButton*>(QStringLiteral("cmdStandard_0"))->click();
    });
    e.cmdLista_Click(2);
    EXPECT_TRUE(abierto);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(host.noDomiciliados->RentaBruta, M("5000"));
    EXPECT_EQ(host.noDomiciliados->AplicacionParrafo, 0);
    EXPECT_EQ(host.noDomiciliados->NroFiscalBeneficiario, ruc);

    // The next voucher has none stored: it starts empty, not with the previous voucher's data.
    e.hide();
    host.numero = "000002";
    abrir(ModoLineaNueva);
    ASSERT_TRUE(host.noDomiciliados);
    EXPECT_EQ(*host.noDomiciliados, DatosNoDomiciliados{});
    EXPECT_EQ(d.Datos(), DatosNoDomiciliados{});
    // Back on the first voucher, a modification loads its stored values again.
    e.hide();
    host.numero = "000001";
    host.registro = linea("6011", M("10"), M("0"));
    abrir(vouchers::ModoLineaModificar);
    EXPECT_EQ(*host.noDomiciliados, guardados());
}

TEST_F(NoDomiciliadosPrueba, LaBusquedaLlenaElBeneficiarioOLoVacia) {
    auto& d = dialogo();
    d.show();
    std::string respuesta = "12345678";
    std::vector<app::ParametrosBusqueda> pedidos;
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda& p, QWidget*) {
        pedidos.push_back(p);
        s.ResultadoDialogo = respuesta;   // the search dialog leaves its key there
        return app::ResultadoBusqueda{respuesta, {}};
    };
    struct Restaurar {
        ~Restaurar() { app::AbridorBusqueda() = {}; }
    } restaurar;
    s.ResultadoDialogo = "Ok";
    d.cmdSearch_Click();
    EXPECT_EQ(s.ResultadoDialogo, "Ok");   // the line editor's answer is not the search's
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caption, "Buscar en archivo de Auxiliares");
    EXPECT_EQ(pedidos[0].sFileLayout, "Busquedas.grx");
    EXPECT_EQ(pedidos[0].sLayout, "Proveedores");
    EXPECT_EQ(pedidos[0].sKey, "Auxiliar");
    EXPECT_EQ(T(d.ui.txtAuxiliar), "12345678   ");
    EXPECT_EQ(T(d.ui.txtNombre), "Persona Natural");
    // Closed without a choice: the code is emptied, the name stays.
    respuesta.clear();
    d.cmdSearch_Click();
    EXPECT_TRUE(d.ui.txtAuxiliar->text().isEmpty());
    EXPECT_EQ(T(d.ui.txtNombre), "Persona Natural");
    EXPECT_TRUE(textos().empty());
    // "+" (dropped) and Ctrl+B in the code box open the same search.
    respuesta = "12345678";
    QKeyEvent mas(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(d.ui.txtAuxiliar, &mas);
    EXPECT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(T(d.ui.txtAuxiliar), "12345678   ");
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    QApplication::sendEvent(d.ui.txtAuxiliar, &ctrlB);
    EXPECT_EQ(pedidos.size(), 4u);
}
