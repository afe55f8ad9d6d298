#include "database/ClavePortal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <sodium.h>

#include "session/Sesion.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefijo = "$sb1$";

void iniciarSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium no disponible");
}

// A file descriptor closed on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
private:
    int fd_;
};

bool leerTodo(int fd, unsigned char* buf, std::size_t n) {
    std::size_t hecho = 0;
    while (hecho < n) {
        ssize_t r = ::read(fd, buf + hecho, n - hecho);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        hecho += static_cast<std::size_t>(r);
    }
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;   // exactly n bytes
}

bool escribirTodo(int fd, const unsigned char* buf, std::size_t n) {
    std::size_t hecho = 0;
    while (hecho < n) {
        ssize_t r = ::write(fd, buf + hecho, n - hecho);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        hecho += static_cast<std::size_t>(r);
    }
    return true;
}

LlaveInstalacion leerLlave(const fs::path& archivo) {
    Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw std::runtime_error("No se puede leer la llave de la instalación");
    LlaveInstalacion llave{};
    if (!leerTodo(fd.get(), llave.data(), llave.size()))
        throw std::runtime_error("El archivo de llave de la instalación no es válido");
    return llave;
}

} // namespace

fs::path archivoLlave(const fs::path& carpetaInstalacion) { return carpetaInstalacion / "Vorlan.key"; }

LlaveInstalacion llaveInstalacion(const fs::path& carpetaInstalacion) {
    iniciarSodium();
    const fs::path archivo = archivoLlave(carpetaInstalacion);
    if (fs::exists(archivo)) return leerLlave(archivo);

    std::error_code ec;
    fs::create_directories(carpetaInstalacion, ec);
    // Written under a temporary name and linked into place: a reader never sees half a key, and
    // of two processes creating it at once the first link wins and the other reads that key.
    const fs::path temporal = archivo.string() + ".tmp" + std::to_string(::getpid());
    LlaveInstalacion llave{};
    crypto_secretbox_keygen(llave.data());
    {
        Descriptor fd(::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (fd.get() < 0) throw std::runtime_error("No se puede crear la llave de la instalación");
        if (!escribirTodo(fd.get(), llave.data(), llave.size()) || ::fsync(fd.get()) != 0) {
            fs::remove(temporal, ec);
            throw std::runtime_error("No se puede crear la llave de la instalación");
        }
    }
    const int enlace = ::link(temporal.c_str(), archivo.c_str());
    fs::remove(temporal, ec);
    sodium_memzero(llave.data(), llave.size());
    if (enlace != 0 && errno != EEXIST) throw std::runtime_error("No se puede crear la llave de la instalación");
    return leerLlave(archivo);
}

bool esClaveCifrada(std::string_view almacenado) { return almacenado.substr(0, kPrefijo.size()) == kPrefijo; }

std::string cifrarClavePortal(std::string_view clave, const LlaveInstalacion& llave) {
    if (clave.empty()) return {};
    iniciarSodium();
    std::vector<unsigned char> caja(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clave.size());
    unsigned char* nonce = caja.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clave.data()),
                          clave.size(), nonce, llave.data());
    const int variante = sodium_base64_VARIANT_ORIGINAL;
    std::string b64(sodium_base64_encoded_len(caja.size(), variante), '\0');
    sodium_bin2base64(b64.data(), b64.size(), caja.data(), caja.size(), variante);
    b64.resize(std::strlen(b64.c_str()));
    return std::string(kPrefijo) + b64;
}

std::string descifrarClavePortal(std::string_view almacenado, const LlaveInstalacion& llave) {
    if (!esClaveCifrada(almacenado)) return std::string(almacenado);
    iniciarSodium();
    const std::string_view b64 = almacenado.substr(kPrefijo.size());
    std::vector<unsigned char> caja(b64.size());
    std::size_t largo = 0;
    if (sodium_base642bin(caja.data(), caja.size(), b64.data(), b64.size(), nullptr, &largo, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        largo < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        throw std::runtime_error("La clave del portal almacenada no es válida");
    const unsigned char* nonce = caja.data();
    const std::size_t cifrado = largo - crypto_secretbox_NONCEBYTES;
    std::string clave(cifrado - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clave.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   cifrado, nonce, llave.data()) != 0)
        throw std::runtime_error("La clave del portal no se puede descifrar con la llave de esta instalación");
    return clave;
}

void guardarCredencialesPortal(db::Database& empresa, const std::string& codigo, const std::string& usuario,
                               std::string_view clave, const LlaveInstalacion& llave) {
    auto tr = empresa.transaction();
    empresa.execute("UPDATE xCtbEmp SET \"User\" = ?, \"Password\" = ? WHERE Codigo = ?",
                    {usuario, cifrarClavePortal(clave, llave), codigo});
    tr.commit();
}

int cifrarClavesPlanas(db::Database& base, const fs::path& carpetaInstalacion) {
    if (!base.hasTable("xCtbEmp") || !base.tableDef("xCtbEmp").field("Password")) return 0;
    std::vector<std::pair<std::int64_t, std::string>> planas;
    {
        auto st = base.prepare("SELECT rowid, \"Password\" FROM xCtbEmp WHERE \"Password\" IS NOT NULL AND \"Password\" <> ''");
        while (st.step()) {
            std::string almacenado = st.columnText(1);
            if (!esClaveCifrada(almacenado)) planas.emplace_back(st.columnInt(0), std::move(almacenado));
        }
    }
    if (planas.empty()) return 0;
    const LlaveInstalacion llave = llaveInstalacion(carpetaInstalacion);
    auto tr = base.transaction();
    for (auto& [fila, clave] : planas) {
        base.execute("UPDATE xCtbEmp SET \"Password\" = ? WHERE rowid = ?", {cifrarClavePortal(clave, llave), fila});
        sodium_memzero(clave.data(), clave.size());
    }
    tr.commit();
    return static_cast<int>(planas.size());
}

void leerCredencialesPortal(Sesion& s, db::Database& empresa) {
    s.UsuarioPortalEmpresa.clear();
    s.ClavePortalEmpresa.clear();
    // A company table of an earlier structure may lack the columns: no credentials then.
    const db::TableDef def = empresa.tableDef("xCtbEmp");
    if (!def.field("User") || !def.field("Password")) return;
    auto st = empresa.prepare("SELECT rowid, \"User\", \"Password\" FROM xCtbEmp ORDER BY rowid LIMIT 1");
    if (!st.step()) return;
    const std::int64_t fila = st.columnInt(0);
    s.UsuarioPortalEmpresa = st.isNull(1) ? std::string() : st.column(1).toText();
    const std::string almacenado = st.isNull(2) ? std::string() : st.column(2).toText();
    st = db::Statement();
    if (almacenado.empty()) return;
    const LlaveInstalacion llave = llaveInstalacion(s.CarpetaInstalacion);
    s.ClavePortalEmpresa = descifrarClavePortal(almacenado, llave);
    if (!esClaveCifrada(almacenado)) {
        // The plain value has been read; storing it encrypted is done when the database can be
        // written (a read-only or busy file keeps it plain until the next opening).
        try {
            auto tr = empresa.transaction();
            empresa.execute("UPDATE xCtbEmp SET \"Password\" = ? WHERE rowid = ?",
                            {cifrarClavePortal(s.ClavePortalEmpresa, llave), fila});
            tr.commit();
        } catch (const db::DbError&) {
        }
    }
}

} // namespace vorlan::shell
