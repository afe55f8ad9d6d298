/*
 * Creates the objects the session owns and fills in values derived from others: account lengths
 * from level strings, installation paths from one root folder, database keys from the settings.
 * The path functions build on one another, from the root down to the system database file. Reading
 * the keys can also write to the settings.
 */
#include "session/Sesion.h"

#include <QSettings>
#include <QString>

#include <sodium.h>

#include "common/ConexionADO.h"
#include "common/clsCadenas.h"
#include "common/clsConexionADO.h"
#include "ZQ0ARCDB/Archivodb.h"

namespace vorlan::shell {

NivelesEmpresa NivelesEmpresa::Desde(std::string niveles, std::string iniveles, std::string eniveles) {
    NivelesEmpresa n;
    // The lengths are taken before the strings are moved into the result, while the parameters
    // still hold their text.
    n.LongitudCuenta = static_cast<std::int16_t>(common::clsCadenas::LongitudNiveles(niveles));
    n.LongitudIngresos = static_cast<std::int16_t>(common::clsCadenas::LongitudNiveles(iniveles));
    n.LongitudEgresos = static_cast<std::int16_t>(common::clsCadenas::LongitudNiveles(eniveles));
    n.Niveles = std::move(niveles);
    n.INiveles = std::move(iniveles);
    n.ENiveles = std::move(eniveles);
    return n;
}

namespace fs = std::filesystem;

Sesion::Sesion()
    : GestorBases(std::make_unique<plugins::Archivodb>()), Utilitario(std::make_unique<common::clsCadenas>()) {
    for (std::size_t i = 0; i < ConexionesADO.size(); ++i) {
        ConexionesADO[i] = std::make_unique<common::ConexionADO>();
        // Each helper is built on the connection at the same index, so that connection must exist
        // first.
        AyudantesADO[i] = std::make_unique<common::clsConexionADO>(*ConexionesADO[i]);
    }
}
Sesion::~Sesion() = default;

std::string Sesion::anoCorto() const {
    return AnoProceso.size() >= 2 ? AnoProceso.substr(AnoProceso.size() - 2) : AnoProceso;
}

fs::path carpetaInstalacion(const fs::path& raiz) { return raiz / "Vorlan" / "VORLAN20"; }
fs::path carpetaBaseSistema(const fs::path& raiz) { return carpetaInstalacion(raiz) / "Database Files"; }
fs::path rutaBaseSistema(const fs::path& raiz) { return carpetaBaseSistema(raiz) / "VORLAN20.db"; }

void fijarUnidadPrograma(Sesion& s, const fs::path& raiz) {
    s.UnidadPrograma = raiz;
    s.CarpetaInstalacion = carpetaInstalacion(raiz);
    s.RutaBaseSistema = rutaBaseSistema(raiz);
    // Spells out the folder and file names again without the root, so a change in the path
    // functions above must be repeated here.
    s.RutaSistemaSinUnidad = fs::path("Vorlan") / "VORLAN20" / "Database Files" / "VORLAN20.db";
    s.UnidadDatos = carpetaBaseSistema(raiz);
}

namespace {
std::string claveAleatoria(std::size_t largo) {
    static constexpr char letras[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // A second call returns 1, not 0, so only a negative result counts as failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium no disponible");
    std::string clave;
    // sizeof also counts the literal's closing null; taking 1 off keeps it out of the key.
    for (std::size_t i = 0; i < largo; ++i)
        clave += letras[randombytes_uniform(sizeof(letras) - 1)];
    return clave;
}
} // namespace

void leerClaves(Sesion& s, QSettings& settings) {
    settings.beginGroup(QStringLiteral("Seguridad"));
    s.ClaveBase = settings.value(QStringLiteral("ClaveBase"), QStringLiteral("qzk")).toString().toStdString();
    QString nueva = settings.value(QStringLiteral("ClaveBaseNueva")).toString();
    // A key is generated only when none is stored, and saved at once so that later runs read the
    // same one.
    if (nueva.isEmpty()) {
        nueva = QString::fromStdString(claveAleatoria(8));
        settings.setValue(QStringLiteral("ClaveBaseNueva"), nueva);
    }
    s.ClaveBaseNueva = nueva.toStdString();
    settings.endGroup();
}

} // namespace vorlan::shell
