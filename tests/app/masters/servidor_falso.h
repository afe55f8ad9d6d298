#pragma once
// A local HTTP server that stands for a web service in the tests: one HTTP/1.0 answer per
// request, from a queue; the last answer repeats. The request lines, and the whole requests with
// their bodies, are kept.
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <string>
#include <vector>

namespace vorlan::test {

struct Respuesta {
    int estado = 200;
    QByteArray cuerpo;
    QByteArray tipo = "text/html; charset=iso-8859-1";
    bool callar = false;   // accept the request and never answer
    QByteArray ubicacion;  // a "Location" header (a redirect), when not empty
};

// One HTTP/1.0 answer per request, from a queue; the last answer repeats.
class ServidorFalso : public QObject {
public:
    ServidorFalso() {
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
                    if (leido->size() < fin + 4 + largo) return;   // the body is still coming
                    pedidos.push_back(QString::fromLatin1(leido->left(leido->indexOf("\r\n"))).toStdString());
                    completos.push_back(*leido);
                    Respuesta r = respuestas.size() > 1 ? respuestas.front() : respuestas.back();
                    if (respuestas.size() > 1) respuestas.pop_front();
                    if (r.callar) return;
                    QByteArray m = "HTTP/1.0 " + QByteArray::number(r.estado) + " X\r\nContent-Type: " + r.tipo +
                                   "\r\nContent-Length: " + QByteArray::number(r.cuerpo.size()) +
                                   (r.ubicacion.isEmpty() ? QByteArray() : "\r\nLocation: " + r.ubicacion) +
                                   "\r\nConnection: close\r\n\r\n" + r.cuerpo;
                    c->write(m);
                    c->disconnectFromHost();
                });
            }
        });
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(servidor_.serverPort()); }
    std::deque<Respuesta> respuestas{Respuesta{}};
    std::vector<std::string> pedidos;
    std::vector<QByteArray> completos;   // each request whole: headers and body

private:
    QTcpServer servidor_;
};


} // namespace vorlan::test
