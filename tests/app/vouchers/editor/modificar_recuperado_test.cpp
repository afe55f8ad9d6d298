// Modificar on a month after a recovery: the rebuild pads every line's account to the account
// length, and other writers store their codes padded or in another letter case. Each code box
// of the editor shows its code and its name as it does for the codes typed, and the line is
// accepted again as it stands.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "editor_fixture.h"
#include "recovery/Recuperacion.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaModificar;

namespace {

struct Silencio : recovery::Avance {};

class ModificarRecuperado : public EditorPrueba {
protected:
    void recuperar() {
        Silencio silencio;
        recovery::RecuperacionSaldos r(s, silencio);
        const auto res = r.Ejecutar({false, false});
        ASSERT_TRUE(res.completo) << res.error;
    }
    std::string guardado(std::int32_t registro, const char* columna) {
        auto st = s.BaseEmpresa.prepare(std::string("SELECT ") + columna + " FROM Tr052024 WHERE Registro = ?");
        st.bind(1, db::Value(registro));
        return st.step() ? st.columnText(0) : std::string("?");
    }
};

} // namespace

TEST_F(ModificarRecuperado, CadaCampoDeCodigoSeCargaYLaLineaSeAceptaOtraVez) {
    // The lines as typed, dated on a day with a rate (the recovery rewrites only those).
    const std::string fechas = ", Fecha_Documento, Vencimiento, Detalle";
    const db::Value dia(*db::Date::parse("2024-04-15"));
    const std::int32_t compra = linea("6311", M("1000.00"), {}, fechas + ", Centro_de_Costo, Tipo_Documento, Serie_Documento, "
                                                                     "Numero_Documento, Clasificacion",
                                      {dia, dia, db::Value("COMPRA"), db::Value("9101"), db::Value("01"),
                                       db::Value("F001"), db::Value("202"), db::Value("000001")});
    const std::int32_t factura = linea("4212", {}, M("1180.00"), fechas + ", Auxiliar, Tipo_Documento, Serie_Documento, "
                                                                        "Numero_Documento, Moneda, Cambio",
                                       {dia, dia, db::Value("COMPRA"), db::Value("20100066603"), db::Value("01"),
                                        db::Value("F001"), db::Value("202"), db::Value("N"), db::Value("V")});
    s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre, Grupo, Rubro) "
                          "VALUES ('FD', '00001', 'Cobranza de ventas', 1, '1')");
    const std::int32_t caja = linea("101", M("180.00"), {}, fechas + ", Tipo_Documento, Serie_Documento, Numero_Documento, "
                                                               "Medio_de_Pago, Flujo, Moneda, Cambio",
                                    {dia, dia, db::Value("COMPRA"), db::Value("01"), db::Value("F001"), db::Value("202"),
                                     db::Value("000009"), db::Value("00001"), db::Value("E"), db::Value("V")});
    ASSERT_NO_FATAL_FAILURE(recuperar());
    // The rebuild stored the accounts padded; the other codes are stored as other writers leave
    // them: padded, and in small letters.
    const std::string largo = guardado(factura, "Cuenta");
    ASSERT_GT(largo.size(), 4u) << "the recovery stored the account as typed: \"" << largo << "\"";
    s.BaseEmpresa.execute("UPDATE Tr052024 SET Centro_de_Costo = '9101  ', Tipo_Documento = '01 ', "
                          "Clasificacion = '000001 ' WHERE Registro = ?",
                          {db::Value(compra)});
    s.BaseEmpresa.execute("UPDATE Tr052024 SET Auxiliar = '20100066603    ', Tipo_Documento = '01 ', Moneda = 'n', "
                          "Cambio = 'v' WHERE Registro = ?",
                          {db::Value(factura)});
    s.BaseEmpresa.execute("UPDATE Tr052024 SET Tipo_Documento = '01 ', Medio_de_Pago = '000009 ', Flujo = '00001 ', "
                          "Moneda = 'e ', Cambio = 'v ' WHERE Registro = ?",
                          {db::Value(caja)});

    struct Caso {
        std::int32_t registro;
        const char* cuenta;
        const char* nombreCuenta;
        const char* centro;       // the cost centre's name label, "" when the line has none
        const char* auxiliar;     // the auxiliary's name, "" when none
        const char* documento;    // the document type's name, "" when none
        const char* moneda;       // the currency list
        const char* medio;        // the payment means' name, "" when none
        const char* flujo;        // the cash-flow item's name, "" when none
        const char* clasificacion;
    };
    for (const Caso& c :
         {Caso{compra, "6311", "Transporte", "Administración", "", "Documento 01", "Nacional", "", "", "Mercadería"},
          Caso{factura, "4212", "Facturas por pagar", "", "Proveedor SAC", "Documento 01", "Nacional", "", "", ""},
          Caso{caja, "101", "Caja", "", "", "Documento 01", "Extranjera", "Efectivo", "Cobranza de ventas", ""}}) {
        SCOPED_TRACE(c.cuenta);
        host.registro = c.registro;
        host.seleccionadas = 1;
        host.grabaciones = 0;
        msgs.clear();
        auto& e = abrir(ModoLineaModificar);
        EXPECT_EQ(textos(), std::vector<std::string>{});
        EXPECT_EQ(e.ui.cmbPlan->currentText().trimmed().toStdString(), c.cuenta);
        EXPECT_EQ(e.Label2[0]->text().toStdString(), c.nombreCuenta);
        if (*c.centro) {
            EXPECT_EQ(e.ui.cmbCentro->currentText().trimmed().toStdString(), "9101");
            EXPECT_EQ(e.Label2[1]->text().toStdString(), c.centro);
        }
        EXPECT_EQ(e.ui.txtNombre->text().toStdString(), c.auxiliar);
        EXPECT_EQ(e.ui.cmbDocumento1->currentText().toStdString(), c.documento);
        EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), c.moneda);
        EXPECT_TRUE(e.opCambio[1]->isChecked());
        EXPECT_EQ(e.ui.cmbMedio->currentText().toStdString(), c.medio);
        EXPECT_EQ(e.ui.cmbFlujo->currentText().toStdString(), c.flujo);
        EXPECT_EQ(e.ui.cmbClasificacion->currentText().toStdString(), c.clasificacion);
        // Accepted as it stands: no box is refused.
        e.cmdStandard_Click(0);
        EXPECT_EQ(textos(), std::vector<std::string>{});
        EXPECT_EQ(host.grabaciones, 1);
        e.hide();
    }
}
