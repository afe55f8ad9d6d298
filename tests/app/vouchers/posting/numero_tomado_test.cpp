// A new voucher whose proposed number another station took meanwhile: its first line command
// moves it to the next free number, and the non-domiciled data belong to the voucher under the
// number it ends with; the other station's voucher keeps its own.
#include "NoDomiciliados.h"
#include "con_editor.h"

using namespace vorlan;
using namespace vorlan::test;
using vorlan::db::Value;

namespace {

class NumeroTomado : public PostingConEditor {
protected:
    void SetUp() override {
        PostingConEditor::SetUp();
        s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('12345678', 'Beneficiario Exterior')");
        // The work table of marked documents the documents command reads.
        s.BaseEmpresa.execute("CREATE TABLE Elegidos (Auxiliar TEXT, Tipo_Documento TEXT, Serie TEXT, "
                              "Numero_Documento TEXT, Vencimiento DATETIME, Moneda TEXT, Signo TEXT, Columna2 CURRENCY, "
                              "Columna3 INTEGER)");
        s.BaseEmpresa.execute("INSERT INTO Elegidos VALUES ('555', '01', 'F1', '9', '2024-03-01', 'N', 'D', ?, 1)",
                              {Value(pesos("150.00"))});
    }

    // Another station writes voucher 011-000001 (one line) and, when asked, its header row.
    void otraEstacion(bool conCabecera) {
        db::Database::Options o;
        o.password = s.ClaveBase;
        auto otra = db::Database::open(s.BaseEmpresa.path(), o);
        auto t = otra.transaction();
        otra.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, Cuenta, Debe, DebeMN) "
                     "VALUES ('011', '000001', '011000001', '1041', ?, ?)",
                     {Value(pesos("5.00")), Value(pesos("5.00"))});
        if (conCabecera)
            otra.execute("INSERT INTO MTr032024 (TipoNumero, NroFiscalBeneficiario, RentaBruta, Tasa, AplicacionParrafo) "
                         "VALUES ('011000001', 'OTRO', ?, 15, 1)",
                         {Value(pesos("99.00"))});
        t.commit();
    }

    // The stored header row of a voucher key: beneficiary, gross income, rate, paragraph.
    std::optional<std::string> cabecera(const std::string& clave) {
        auto st = s.BaseEmpresa.prepare("SELECT NroFiscalBeneficiario, RentaBruta, Tasa, AplicacionParrafo FROM "
                                        "MTr032024 WHERE TipoNumero = ?");
        st.bind(1, Value(clave));
        if (!st.step()) return std::nullopt;
        return db::text::trim(st.isNull(0) ? std::string() : st.columnText(0)) + "|" + st.columnCurrency(1).toPlain() +
               "|" + std::to_string(static_cast<int>(st.columnDouble(2))) + "|" + std::to_string(st.columnInt(3));
    }
    std::int64_t lineasDe(const std::string& clave) {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr032024 WHERE TipoNumero = ?", {Value(clave)})->toInt();
    }
};

} // namespace

TEST_F(NumeroTomado, LosDatosNoDomiciliadosQuedanConElNumeroConfirmado) {
    struct Caso {
        const char* nombre;
        bool cabeceraAjena;   // the other station's voucher has non-domiciled data of its own
        bool datos;           // the user fills the dialog before the first line
        bool documentos;      // the first line comes from marked documents
        const char* esperado; // our header row under the confirmed number
    };
    const char* const kDados = "12345678|1500.25|0|0";
    const char* const kVacio = "|0.00|0|0";
    const Caso casos[] = {
        {"datos dados, numero tomado sin cabecera", false, true, false, kDados},
        {"datos dados, numero tomado con cabecera", true, true, false, kDados},
        {"sin datos, numero tomado con cabecera", true, false, false, kVacio},
        {"documentos, datos dados", true, true, true, kDados},
        {"documentos, sin datos", true, false, true, kVacio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"Tr032024", "MTr032024"}) s.BaseEmpresa.execute(std::string("DELETE FROM ") + t);
        grilla.filas.clear();
        p->cabecera.Numero = "000001";   // proposed when the window made the new voucher
        if (c.cabeceraAjena) otraEstacion(true);
        editor->PrepararForm(vouchers::ModoLineaNueva);
        if (!c.cabeceraAjena) otraEstacion(false);   // taken while the editor is open
        auto& d = *editor->frmNoDomiciliados;
        if (c.datos) {
            d.ui.txtAuxiliar->setText(QStringLiteral("12345678"));
            d.ui.txtRentaBruta->setText(QStringLiteral("1500.25"));
        }
        d.cmdStandard_Click(0);
        llenar(c.documentos ? "4212" : "6011", "100", "0", "Servicio del exterior", "");
        if (c.documentos) {
            auto e = vouchers::EntradaDesdeEditor(*editor);
            ASSERT_TRUE(vouchers::ComandoLineasDocumentos(*p, e, s.BaseEmpresa, "Elegidos", nullptr, host->NoDomiciliados()));
        } else {
            ASSERT_NO_THROW(host->GrabarLineaAceptada({}));
        }
        EXPECT_EQ(p->cabecera.Numero, "000002");
        EXPECT_GT(lineasDe("011000002"), 0);
        EXPECT_EQ(cabecera("011000002"), std::optional<std::string>(c.esperado));
        // The other station's voucher: its one line, and its own header row or none.
        EXPECT_EQ(lineasDe("011000001"), 1);
        EXPECT_EQ(cabecera("011000001"),
                  c.cabeceraAjena ? std::optional<std::string>("OTRO|99.00|15|1") : std::nullopt);

        // The next line of the voucher finds the data under the confirmed number and keeps them.
        editor->PrepararForm(vouchers::ModoLineaNueva);
        EXPECT_EQ(d.ui.txtAuxiliar->text().trimmed().toStdString(), c.datos ? "12345678" : "");
        d.cmdStandard_Click(0);
        llenar("6011", "50", "0", "Servicio del exterior", "");
        ASSERT_NO_THROW(host->GrabarLineaAceptada({}));
        EXPECT_EQ(cabecera("011000002"), std::optional<std::string>(c.esperado));
        EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    }
}
