// The tax authority's document check against a local test server.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "ClienteSUNAT.h"
#include "editor_fixture.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

// Answers every POST with the queued JSON body; keeps the requests whole.
class ServidorSUNAT : public QObject {
public:
    ServidorSUNAT() {
        servidor_.listen(QHostAddress::LocalHost);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* c = servidor_.nextPendingConnection()) {
                auto* leido = new QByteArray;
                QObject::connect(c, &QObject::destroyed, [leido] { delete leido; });
                QObject::connect(c, &QTcpSocket::readyRead, c, [this, c, leido] {
                    leido->append(c->readAll());
                    const auto fin = leido->indexOf("\r\n\r\n");
                    if (fin < 0) return;
                    const auto i = leido->toLower().indexOf("content-length:");
                    const int largo = i < 0 ? 0 : leido->mid(i + 15, leido->indexOf("\r\n", i) - i - 15).trimmed().toInt();
                    if (leido->size() < fin + 4 + largo) return;
                    pedidos.push_back(*leido);
                    const QByteArray cuerpo = respuesta;
                    c->write("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo);
                    c->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/consulta").arg(servidor_.serverPort()); }
    QByteArray respuesta;
    std::vector<QByteArray> pedidos;

private:
    QTcpServer servidor_;
};

} // namespace

TEST(ClienteSUNAT, ConsultaConCredencialesYSoloPorConexionSegura) {
    qapp();
    ServidorSUNAT srv;
    srv.respuesta = R"({"codigo":"0001","mensaje":"El comprobante existe y está aceptado."})";
    vouchers::ClienteSUNAT c;
    c.Usuario = "MODDATOS";
    c.Clave = "s3creta";
    c.RUCEmpresa = "20100000001";
    c.Direccion = srv.base();
    EXPECT_EQ(c.ConsultarComprobante("20100066603", "01", "F001", "00000123"), "0001El comprobante existe y está aceptado.");
    ASSERT_EQ(srv.pedidos.size(), 1u);
    const QByteArray& p = srv.pedidos[0];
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
    e.WSEnviosSUNAT->Direccion = srv.base();
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    e.ui.txtSerie->setText(QStringLiteral("F001"));
    e.ui.txtHaber->setText(QStringLiteral("118.00"));
    e.ui.txtNDocumento->setText(QStringLiteral("123"));
    // Confirmed: accepted without a question.
    srv.respuesta = R"({"codigo":"0001","mensaje":"Aceptado"})";
    EXPECT_TRUE(e.ValidateField(e.ui.txtNDocumento));
    EXPECT_TRUE(textos().empty());
    // Not confirmed: the reply is shown without the provider tag, and No refuses.
    srv.respuesta = R"({"codigo":"0002","mensaje":"[VorlanWS]El comprobante no existe"})";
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
