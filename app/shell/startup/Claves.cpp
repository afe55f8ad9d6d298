/*
 * Turns passwords into Argon2id hashes and checks typed ones against either a hash or an older
 * plain value. Both paths compare upper-cased text, so HashClave and VerificarClave must keep the
 * same conversion or stored hashes stop matching. The working copies of the password go through
 * BorrarTexto once used.
 */
#include "shell/startup/Claves.h"

#include <sodium.h>
#include <stdexcept>

#include "db/text.h"

namespace vorlan::shell {
namespace {
constexpr std::string_view kMarca = "$argon2id$";

void iniciarSodium() {
    // sodium_init may be called repeatedly; only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium no disponible");
}
} // namespace

std::string HashClave(std::string_view clave, CostoClave costo) {
    const bool minimo = costo == CostoClave::Minimo;
    iniciarSodium();
    std::string mayus = db::text::upper(clave);
    char salida[crypto_pwhash_STRBYTES];
    int rc = crypto_pwhash_str(salida, mayus.data(), mayus.size(),
                               minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                               minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before the result is tested, so the copy is also gone when the hash fails.
    BorrarTexto(mayus);
    if (rc != 0) throw std::runtime_error("No se pudo calcular el resumen del password");
    return std::string(salida);
}

bool EsHashClave(std::string_view almacenada) { return almacenada.substr(0, kMarca.size()) == kMarca; }

ResultadoClave VerificarClave(std::string_view almacenada, std::string_view tecleada) {
    if (almacenada.empty()) return ResultadoClave::Rechazada;
    std::string mayus = db::text::upper(tecleada);
    ResultadoClave r = ResultadoClave::Rechazada;
    if (EsHashClave(almacenada)) {
        iniciarSodium();
        // The verify call needs a null-terminated string, which a string_view does not promise.
        std::string guardada(almacenada);
        if (crypto_pwhash_str_verify(guardada.c_str(), mayus.data(), mayus.size()) == 0) r = ResultadoClave::Aceptada;
    } else {
        // Trailing blanks of the stored value are dropped, those of the typed one are not: a
        // stored "abc  " accepts "ABC" but not "abc ".
        std::string antigua = db::text::upper(db::text::rtrim(almacenada));
        if (!mayus.empty() && antigua.size() == mayus.size() &&
            sodium_memcmp(antigua.data(), mayus.data(), mayus.size()) == 0)
            r = ResultadoClave::AceptadaAntigua;
        BorrarTexto(antigua);
    }
    BorrarTexto(mayus);
    return r;
}

void BorrarTexto(std::string& texto) {
    // clear() alone would leave the characters in the buffer.
    if (!texto.empty()) sodium_memzero(texto.data(), texto.size());
    texto.clear();
}

bool ClaveValida(std::string_view clave) {
    return clave.find_first_not_of(" \t") != std::string_view::npos;
}

} // namespace vorlan::shell
