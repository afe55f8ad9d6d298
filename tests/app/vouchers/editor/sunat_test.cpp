// The tax authority's document check against a local test server.
#include <QJsonDocument>
#include <QJsonObject>

#include "ClienteSUNAT.h"
#include "editor_fixture.h"
#include "app/masters/servidor_falso.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

// The tax authority's service: every request is answered with the JSON body given.
struct ServidorSUNAT : test::ServidorFalso {
    void responder(const QByteArray& cuerpo) { respuestas = {test::Respuesta{200, cuerpo, "application/json"}}; }
    QString direccion() const { return QString::fromStdString(base() + "/consulta"); }
};

} // namespace

TEST(ClienteSUNAT, ConsultaConCredencialesYSoloPorConexionSegura) {
    qapp();
    ServidorSUNAT srv;
    srv.responder(R"({"codigo":"0001","mensaje":"El comprobante existe y está aceptado."})");
    vouchers::ClienteSUNAT c;
    c.Usuario = "MODDATOS";
    c.Clave = "s3creta";
    c.RUCEmpresa = "20100000001";
    c.Direccion = srv.direccion();
    EXPECT_EQ(c.ConsultarComprobante("20100066603", "01", "F001", "00000123"), "0001El comprobante existe y está aceptado.");
    ASSERT_EQ(srv.pedidos.size(), 1u);
    const QByteArray& p = srv.completos[0];
    EXPECT_TRUE(p.startsWith("POST /consulta "));
    EXPECT_FALSE(p.contains("s3creta"));   // only inside the basic credential, never in the clear
    EXPECT_TRUE(p.contains("Authorization: Basic " + QByteArray("20100000001MODDATOS:s3creta").toBase64()));
    const auto cuerpo = QJsonDocument::fromJson(p.mid(p.indexOf("\r\n\r\n") + 4)).object();
    EXPECT_EQ(cuerpo.value("numeroSerie").toString().toStdString(), "F001");
    EXPECT_EQ(cuerpo.value("rucEmisor").toString().toStdString(), "20100066603");
    // Another host over plain http is never asked.
    c.Direccion = QStringLiteral("http://sunat.example.com/consulta");
    EXPECT_EQ(c.ConsultarComprobante("1", "01", "F001", "1").substr(0, 4), "9999");
    c.Direccion.clear();
    EXPECT_EQ(c.ConsultarComprobante("1", "01", "F001", "1"), "9999No se ha informado la url");
}

TEST_F(EditorPrueba, NumeroDeCompraConsultadoEnSUNAT) {
    ServidorSUNAT srv;
    s.UsuarioPortalEmpresa = "MODDATOS";
    s.ClavePortalEmpresa = "s3creta";
    host.tipo.Codigo = "601";
    auto& e = abrir(ModoLineaNueva);
    ASSERT_TRUE(e.WSEnviosSUNAT);
    EXPECT_EQ(e.WSEnviosSUNAT->RUCEmpresa, "20100000001");
    e.WSEnviosSUNAT->Direccion = srv.direccion();
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    e.ui.txtSerie->setText(QStringLiteral("F001"));
    e.ui.txtHaber->setText(QStringLiteral("118.00"));
    e.ui.txtNDocumento->setText(QStringLiteral("123"));
    // Confirmed: accepted without a question.
    srv.responder(R"({"codigo":"0001","mensaje":"Aceptado"})");
    EXPECT_TRUE(e.ValidateField(e.ui.txtNDocumento));
    EXPECT_TRUE(textos().empty());
    // Not confirmed: the reply is shown without the provider tag, and No refuses.
    srv.responder(R"({"codigo":"0002","mensaje":"[VorlanWS]El comprobante no existe"})");
    e.ui.txtNDocumento->setText(QStringLiteral("124"));
    msgs.answer(ui::Answer::No);
    EXPECT_FALSE(e.ValidateField(e.ui.txtNDocumento));
    EXPECT_EQ(textos().back(), "El portal de SUNAT envio el siguiente mensaje:\nEl comprobante no existe\n"
                               "¿ Desea grabar el documento de todas maneras ?");
    msgs.answer(ui::Answer::Yes);
    EXPECT_TRUE(e.ValidateField(e.ui.txtNDocumento));
    // A series that does not begin with F, and sales vouchers, are not asked.
    const auto pedidos = srv.pedidos.size();
    e.ui.txtSerie->setText(QStringLiteral("E001"));
    e.ui.txtNDocumento->setText(QStringLiteral("125"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtNDocumento));
    EXPECT_EQ(srv.pedidos.size(), pedidos);
    for (const auto& b : msgs.boxes()) EXPECT_EQ(b.text.find("s3creta"), std::string::npos);
}
