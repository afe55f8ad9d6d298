#include "files/escritura.h"

#include <QFile>
#include <QSaveFile>

namespace vorlan::files {

namespace {

QString nombre(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

[[noreturn]] void falla(const std::filesystem::path& archivo, const QString& por) {
    throw ErrorArchivo("No se puede escribir el archivo " + archivo.string() +
                       (por.isEmpty() ? std::string() : ": " + por.toStdString()));
}

} // namespace

void EscribirArchivo(const std::filesystem::path& archivo, std::string_view bytes) {
    QSaveFile f(nombre(archivo));
    // Replace the file by renaming the complete temporary over it, never by writing in place.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) falla(archivo, f.errorString());
    const auto largo = static_cast<qint64>(bytes.size());
    if (f.write(bytes.data(), largo) != largo) {
        const QString por = f.errorString();
        f.cancelWriting();
        f.commit();   // removes the temporary
        falla(archivo, por);
    }
    if (!f.commit()) falla(archivo, f.errorString());
}

std::string LeerArchivo(const std::filesystem::path& archivo) {
    QFile f(nombre(archivo));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo("No se puede leer el archivo " + archivo.string() + ": " + f.errorString().toStdString());
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErrorArchivo("No se puede leer el archivo " + archivo.string() + ": " + f.errorString().toStdString());
    return b.toStdString();
}

} // namespace vorlan::files
