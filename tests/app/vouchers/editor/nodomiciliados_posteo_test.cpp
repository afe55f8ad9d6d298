// The non-domiciled data from the line editor's dialog to the voucher's header row, through the
// posting side's host: what a line command stores comes back with the next line, and a new
// voucher starts empty.
#include "NoDomiciliados.h"
#include "posting/con_editor.h"

using namespace vorlan;
using namespace vorlan::test;
using vorlan::db::Value;
using vouchers::DatosNoDomiciliados;
using vouchers::Transacciones1;

namespace {

class NoDomiciliadosPosteo : public PostingConEditor {
protected:
    void SetUp() override {
        PostingConEditor::SetUp();
        s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('12345678', 'Beneficiario Exterior')");
    }
    // A new line prepared, filled and accepted through the host.
    void nuevaLinea(const std::function<void(vouchers::NoDomiciliados&)>& enDialogo = {}) {
        editor->PrepararForm(vouchers::ModoLineaNueva);
        if (enDialogo) {
            enDialogo(*editor->frmNoDomiciliados);
            editor->frmNoDomiciliados->cmdStandard_Click(0);
        }
        llenar("6011", "100", "0", "Servicio del exterior", "");
        host->GrabarLineaAceptada({});
    }
    // The stored header row of a voucher key: beneficiary (blind to the blanks that fill codes
    // out), gross income, rate, paragraph.
    std::optional<std::tuple<std::string, db::Currency, double, std::int64_t>> cabecera(const std::string& clave) {
        auto st = s.BaseEmpresa.prepare("SELECT NroFiscalBeneficiario, RentaBruta, Tasa, AplicacionParrafo FROM " +
                                        s.ArchivoMTrMes + " WHERE TipoNumero = ?");
        st.bind(1, Value(clave));
        if (!st.step()) return std::nullopt;
        return std::make_tuple(db::text::trim(st.columnText(0)), st.columnCurrency(1), st.columnDouble(2),
                               st.columnInt(3));
    }
};

} // namespace

TEST_F(NoDomiciliadosPosteo, LoGuardadoVuelveYUnVoucherNuevoEmpiezaVacio) {
    nuevaLinea([](vouchers::NoDomiciliados& d) {
        EXPECT_EQ(d.Datos(), DatosNoDomiciliados{});
        d.ui.txtAuxiliar->setText(QStringLiteral("12345678"));
        d.ui.txtRentaBruta->setText(QStringLiteral("1500.25"));
        d.ui.txtTasa->setText(QStringLiteral("30"));
        d.ui.chkAplica->setChecked(true);
    });
    const auto primero = cabecera("011000001");
    ASSERT_TRUE(primero);
    EXPECT_EQ(std::get<0>(*primero), "12345678");
    EXPECT_EQ(std::get<1>(*primero), pesos("1500.25"));
    EXPECT_EQ(std::get<2>(*primero), 30.0);
    EXPECT_EQ(std::get<3>(*primero), 1);

    // The next line of the voucher shows the stored values and stores them again unchanged.
    nuevaLinea([](vouchers::NoDomiciliados& d) {
        EXPECT_EQ(d.ui.txtAuxiliar->text().toStdString(), "12345678   ");
        EXPECT_EQ(d.ui.txtNombre->text().toStdString(), "Beneficiario Exterior");
        EXPECT_EQ(d.ui.txtRentaBruta->text().toStdString(), "1,500.25");
        EXPECT_TRUE(d.ui.chkAplica->isChecked());
    });
    EXPECT_EQ(cabecera("011000001"), primero);

    // A new voucher: nothing of the previous one is carried into its header row.
    p->cabecera.Numero = "000002";
    nuevaLinea();
    const auto segundo = cabecera("011000002");
    ASSERT_TRUE(segundo);
    EXPECT_EQ(std::get<0>(*segundo), "");
    EXPECT_EQ(std::get<1>(*segundo), db::Currency());
    EXPECT_EQ(std::get<3>(*segundo), 0);
    EXPECT_EQ(cabecera("011000001"), primero);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}
