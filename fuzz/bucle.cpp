// The seeded mutation loop that stands in for libFuzzer when the compiler has none: it runs the
// target's entry point on its seeds, on files given, and then on random mutations of them.
//
//   fuzz_x [-runs=N] [-seed=S] [-max_len=B] [file or folder ...]
//
// An input that makes the target fail is written as "fallo-<seed>-<run>" in the current folder
// before the program stops (a sanitizer report or an uncaught exception).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <iterator>
#include <random>

#include <sanitizer/common_interface_defs.h>

#include "fuzz.h"

namespace {

// What the death callback reads is never destroyed: a sanitizer's report at the program's exit
// (the leak check runs after static destruction) still finds it whole.
std::string& actual = *new std::string;
char nombreFallo[96];   // empty when no input is running

void guardarFallo() {
    if (nombreFallo[0] == '\0') {
        std::fprintf(stderr, "el fallo no es de una entrada: ocurrió después de la última\n");
        return;
    }
    if (std::FILE* f = std::fopen(nombreFallo, "wb")) {
        std::fwrite(actual.data(), 1, actual.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "entrada que falla: %s (%zu bytes)\n", nombreFallo, actual.size());
    }
}

const char* const kPiezas[] = {"<", ">", "</", "/>", "\"", "=", "|", ",", ";", "\r\n", "\n", "\t", "E400", "E-400",
                               "99999999999999999999", "-1", "0", "XFD1048576", "<c r=\"A1\">", "<v>", "</v>", "t=\"s\"",
                               "s=\"1\"", "text(", ")", "table ", "PK\x03\x04", "PK\x01\x02", "\xff\xff\xff\xff", "\0"};

// One random change: a bit, a byte, a span removed, doubled or moved, a piece of syntax put in.
void mutar(std::string& s, std::mt19937_64& azar, std::size_t maximo) {
    auto pos = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(azar() % (n + 1)); };
    switch (azar() % 7) {
    case 0:
        if (!s.empty()) s[pos(s.size() - 1)] ^= static_cast<char>(1u << (azar() % 8));
        break;
    case 1:
        if (!s.empty()) s[pos(s.size() - 1)] = static_cast<char>(azar());
        break;
    case 2:
        s.insert(pos(s.size()), 1, static_cast<char>(azar()));
        break;
    case 3:
        if (!s.empty()) {
            const std::size_t a = pos(s.size() - 1);
            s.erase(a, 1 + azar() % std::min<std::size_t>(64, s.size() - a));
        }
        break;
    case 4:
        if (!s.empty()) {
            const std::size_t a = pos(s.size() - 1);
            const std::string trozo = s.substr(a, 1 + azar() % std::min<std::size_t>(256, s.size() - a));
            for (auto n = 1 + azar() % 8; n > 0; --n) s.insert(pos(s.size()), trozo);
        }
        break;
    case 5: {
        const std::string_view p = kPiezas[azar() % std::size(kPiezas)];
        s.insert(pos(s.size()), p.empty() ? std::string_view("\0", 1) : p);
        break;
    }
    default:
        if (s.size() > 1) {
            const std::size_t a = pos(s.size() - 1), b = pos(s.size() - 1);
            std::swap(s[a], s[b]);
        }
    }
    if (s.size() > maximo) s.resize(maximo);
}

void agregarArchivos(const std::filesystem::path& p, std::vector<std::string>& entradas) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
        for (const auto& e : std::filesystem::directory_iterator(p, ec))
            if (e.is_regular_file()) agregarArchivos(e.path(), entradas);
        return;
    }
    std::ifstream f(p, std::ios::binary);
    entradas.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    long long corridas = 100'000;
    unsigned long long semilla = std::random_device{}();
    std::size_t maximo = 1 << 20;
    std::vector<std::string> entradas = vorlan::fuzz::Semillas();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.starts_with("-runs=")) corridas = std::atoll(a.c_str() + 6);
        else if (a.starts_with("-seed=")) semilla = std::strtoull(a.c_str() + 6, nullptr, 10);
        else if (a.starts_with("-max_len=")) maximo = std::strtoull(a.c_str() + 9, nullptr, 10);
        else agregarArchivos(a, entradas);
    }
    if (entradas.empty()) entradas.emplace_back();
    __sanitizer_set_death_callback(guardarFallo);
    std::set_terminate([] {
        guardarFallo();
        std::abort();
    });
    std::mt19937_64 azar(semilla);
    std::fprintf(stderr, "semilla %llu, %lld corridas, %zu entradas iniciales\n", semilla, corridas, entradas.size());
    auto correr = [&](long long n) {
        std::snprintf(nombreFallo, sizeof nombreFallo, "fallo-%llu-%lld", semilla, n);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(actual.data()), actual.size());
        nombreFallo[0] = '\0';
    };
    long long n = 0;
    for (const auto& e : entradas) {
        actual = e;
        correr(n++);
    }
    for (; n < corridas; ++n) {
        actual = entradas[azar() % entradas.size()];
        for (auto k = 1 + azar() % 4; k > 0; --k) mutar(actual, azar, maximo);
        correr(n);
        if (n % 10'000 == 0) std::fprintf(stderr, "%lld corridas\n", n);
    }
    std::fprintf(stderr, "%lld corridas sin fallo\n", n);
    return 0;
}
