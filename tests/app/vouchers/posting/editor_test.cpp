// The editor's host on the posting side: an accepted line read from the real line editor's
// controls and written as one command.
#include "con_editor.h"

using namespace vorlan;
using namespace vorlan::test;
using vorlan::db::Value;
using vouchers::Transacciones1;

namespace {

class EditorPosteo : public PostingConEditor {
protected:
    std::string texto(const std::string& sql) {
        auto v = s.BaseEmpresa.scalar(sql);
        return v && !v->isNull() ? v->toText() : std::string("<none>");
    }
};

} // namespace

TEST_F(EditorPosteo, AcceptedNewLineIsWrittenWithItsChainAndContract) {
    editor->PrepararForm(vouchers::ModoLineaNueva);
    llenar("6311", "100.01", "0");
    host->GrabarLineaAceptada({"JV-9", {}, {}, {}});
    const auto ls = lineas(" ORDER BY ORDEN");
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[0].Cuenta, "6311");
    EXPECT_EQ(ls[0].Debe, pesos("100.01"));
    EXPECT_EQ(ls[0].Numero_Documento, "77");
    EXPECT_EQ(ls[0].Fecha_Documento, *db::Date::make(2024, 2, 10));
    EXPECT_EQ(ls[0].Detalle, "Flete");
    EXPECT_EQ(ls[2].Debe, pesos("50.01"));
    for (const auto& l : ls) EXPECT_EQ(l.Contrato, "JV-9");
    // The editor shows the codes as written; the buffer proposes them for the next line.
    EXPECT_EQ(editor->ui.txtAuxiliar->text().toStdString(), std::string(11, ' '));
    EXPECT_EQ(host->Buffer().mCuenta, "6311");
    EXPECT_EQ(grilla.filas.size(), 3u);
    EXPECT_EQ(estampa().substr(2, 1), "0");
}

TEST_F(EditorPosteo, FailedWriteThrowsAndKeepsEverything) {
    editor->PrepararForm(vouchers::ModoLineaNueva);
    llenar("6311", "10.00", "0");
    auto otra = db::Database::open(s.BaseEmpresa.path(), s.ClaveBase);
    otra.executeScript("BEGIN IMMEDIATE");
    EXPECT_THROW(host->GrabarLineaAceptada({}), std::exception);
    otra.executeScript("ROLLBACK");
    EXPECT_TRUE(lineas().empty());
    EXPECT_TRUE(grilla.filas.empty());
    EXPECT_EQ(editor->ui.txtDebe->text().toStdString().substr(0, 2), "10");
    EXPECT_EQ(editor->ui.txtAuxiliar->text().toStdString(), "123");
}

// Accepting a line while a second station holds the write lock, the retry declined once: the
// question is the only box, and the editor stays open with the line as typed.
TEST_F(EditorPosteo, ALockRetryDeclinedShowsOneBox) {
    s.BaseEmpresa.execute("INSERT INTO " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Ca]) +
                              " (Fecha, Compra, Venta) VALUES (?1, 3.5, 3.5)",
                          {Value(*db::Date::make(2024, 2, 10))});
    editor->AbrirAgregarTC = nullptr;
    editor->PrepararForm(vouchers::ModoLineaNueva);
    llenar("1041", "10.00", "0");
    auto otra = db::Database::open(s.BaseEmpresa.path(), s.ClaveBase);
    otra.executeScript("BEGIN IMMEDIATE");
    msgs.answer(ui::Answer::No);
    editor->cmdStandard_Click(0);
    otra.executeScript("ROLLBACK");
    ASSERT_EQ(msgs.boxes().size(), 1u) << msgs.boxes().back().text;
    EXPECT_NE(msgs.boxes()[0].text.find("¿Desea reintentar?"), std::string::npos) << msgs.boxes()[0].text;
    EXPECT_TRUE(lineas().empty());
    EXPECT_NE(s.ResultadoDialogo, "Ok");
    EXPECT_EQ(editor->ui.txtDebe->text().toStdString().substr(0, 2), "10");
}

TEST_F(EditorPosteo, GroupEditChangesTheSelectedLines) {
    auto a = linea("4212", "10.00", "0");
    auto b = linea("1041", "0", "10.00");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, a));
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, b));
    const auto ls = lineas();
    host->modo = vouchers::ModoLineaModificar;
    host->seleccion = {ls[0].Registro, ls[1].Registro};
    int preguntas = 0;
    host->confirmarGrupo = [&] { return ++preguntas > 0; };
    editor->PrepararForm(vouchers::ModoLineaModificar);
    editor->ui.txtAuxiliar->setText(QStringLiteral("999"));
    editor->ui.txtDetalle->setEditText(QStringLiteral("Nuevo detalle"));
    host->GrabarLineaAceptada({});
    EXPECT_EQ(preguntas, 1);
    const auto despues = lineas();
    EXPECT_EQ(despues[0].Auxiliar, "999        ");
    EXPECT_EQ(despues[1].Auxiliar, std::string(11, ' '));
    EXPECT_EQ(despues[0].Detalle, "Nuevo detalle");
    EXPECT_EQ(despues[1].Detalle, "Nuevo detalle");
    EXPECT_EQ(despues[0].Debe, pesos("10.00"));
    EXPECT_EQ(saldos(), repostear());
}

// An asset entered through the detail form while the line was open takes the line's purchase
// data in the line's own command: supplier, price in national currency, currency, document.
TEST_F(EditorPosteo, PendingAssetTakesThePurchaseDataOfItsLine) {
    const std::string ac = s.ArchivosEmpresa[shell::tabla::Ac];
    for (const char* fila : {"('00001', '000001', '001')", "('00001', '000002', '001')", "('00002', '000001', '001')"})
        s.BaseEmpresa.execute("INSERT INTO " + ac + " (Codigo, Tipo, Numero) VALUES " + fila);
    struct Caso {
        const char* debe;
        const char* haber;
        const char* moneda;
        const char* auxiliar;
        vouchers::AceptacionLinea activo;
        int idReg;              // the row that takes the data; 0: none
        const char* precio;
        const char* proveedor;
    };
    // Without a saved line the line's own auxiliary is the supplier; after that the greatest
    // auxiliary of the voucher's saved lines.
    const Caso casos[] = {
        {"100.00", "0", "N", "123", {"", "00002", "", ""}, 3, "100.00", "123"},
        {"1000.00", "0", "E", "456", {"", "00001", "000002", "001"}, 2, "3500.00", "123        "},
        {"0", "40.00", "N", "789", {"", "00001", "", ""}, 1, "0", "456        "},
        {"10.00", "0", "N", "456", {"", "00009", "", ""}, 0, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.activo.CodigoActivo + c.activo.TipoActivo);
        // The other rows (all of them when no row takes the data) keep what they held.
        const auto otras = [&] {
            return texto("SELECT group_concat(IdReg || Precio || Moneda || Auxiliar, '|') FROM " + ac +
                         " WHERE IdReg <> " + std::to_string(c.idReg));
        };
        const auto antes = otras();
        editor->PrepararForm(vouchers::ModoLineaNueva);
        llenar("4212", c.debe, c.haber);
        editor->ui.txtAuxiliar->setText(QString::fromUtf8(c.auxiliar));
        editor->ui.txtMoneda->setText(QString::fromUtf8(c.moneda));
        host->GrabarLineaAceptada(c.activo);
        EXPECT_EQ(otras(), antes);
        if (c.idReg == 0) continue;
        auto st = s.BaseEmpresa.prepare("SELECT Precio, Moneda, Auxiliar, Tipo_Documento, Serie_Documento, "
                                        "Numero_Documento, Fecha_de_Adquisicion FROM " + ac + " WHERE IdReg = ?");
        st.bind(1, Value(c.idReg));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.column(0).toCurrency(), pesos(c.precio));
        EXPECT_EQ(st.columnText(1), c.moneda);
        EXPECT_EQ(st.columnText(2), c.proveedor);
        EXPECT_EQ(st.columnText(3) + st.columnText(4) + st.columnText(5), "01F00177");
        EXPECT_EQ(st.column(6).toDate(), *db::Date::make(2024, 2, 10));
    }
}

// A line that cannot be written leaves the asset as it was.
TEST_F(EditorPosteo, PendingAssetIsNotWrittenWithoutItsLine) {
    const std::string ac = s.ArchivosEmpresa[shell::tabla::Ac];
    s.BaseEmpresa.execute("INSERT INTO " + ac + " (Codigo, Tipo, Numero) VALUES ('00001', '000001', '001')");
    editor->PrepararForm(vouchers::ModoLineaNueva);
    llenar("6011", "10.00", "0");
    auto otra = db::Database::open(s.BaseEmpresa.path(), s.ClaveBase);
    otra.executeScript("BEGIN IMMEDIATE");
    EXPECT_THROW(host->GrabarLineaAceptada({"", "00001", "", ""}), std::exception);
    otra.executeScript("ROLLBACK");
    s.MesBloqueado = 1;
    EXPECT_THROW(host->GrabarLineaAceptada({"", "00001", "", ""}), std::exception);
    EXPECT_TRUE(lineas().empty());
    EXPECT_EQ(texto("SELECT Moneda || '|' || Auxiliar || '|' || Numero_Documento FROM " + ac), "||");
}

// Non-domiciled data entered for one voucher reach its header row only; the next voucher's lines
// never carry them.
TEST_F(EditorPosteo, NonDomiciledDataStayWithTheirVoucher) {
    vouchers::DatosNoDomiciliados d;
    d.NroFiscalBeneficiario = "X1";
    d.RentaBruta = pesos("10.50");
    editor->PrepararForm(vouchers::ModoLineaNueva);
    host->FijarNoDomiciliados(d);   // as the editor's dialog hands them on when it closes
    llenar("1041", "10.00", "0");
    host->GrabarLineaAceptada({});
    p->cabecera.Numero = "000002";
    grilla.filas.clear();
    editor->PrepararForm(vouchers::ModoLineaNueva);
    llenar("1041", "20.00", "0");
    host->GrabarLineaAceptada({});
    EXPECT_EQ(texto("SELECT group_concat(TipoNumero || ':' || NroFiscalBeneficiario, ' ') FROM "
                    "(SELECT * FROM MTr032024 ORDER BY TipoNumero)"),
              "011000001:X1 011000002:");
}
