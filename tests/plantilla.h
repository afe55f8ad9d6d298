#pragma once
// Folders built once per test program and copied for each test, and a bounded wait on a condition.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "testutil.h"

namespace vorlan::test {

namespace detalle {

// An exclusive lock on a file, held while the object lives; shared() lets other readers in.
class Cerrojo {
public:
    explicit Cerrojo(const std::filesystem::path& archivo) : fd_(::open(archivo.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + archivo.string());
    }
    ~Cerrojo() { ::close(fd_); }
    Cerrojo(const Cerrojo&) = delete;
    Cerrojo& operator=(const Cerrojo&) = delete;
    void compartido() { ::flock(fd_, LOCK_SH); }

private:
    int fd_;
};

inline std::string sello(const std::filesystem::path& archivo) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(archivo, ec).time_since_epoch().count();
    const auto n = std::filesystem::file_size(archivo, ec);
    return archivo.string() + " " + std::to_string(t) + " " + std::to_string(n) + "\n";
}

} // namespace detalle

// Copies into `destino` the folder that `construir` fills, building it only when this test
// program (this build of it) has not built it yet: an expensive set-up (a company-year database
// made from the models, a posted year) runs once and each test, in its own process or not,
// changes a copy of its own. The built folder is kept beside the program, stamped with the
// program's and the system database's time and size, and built under a file lock so that tests
// running in parallel wait for one build. A build during which the test failed is not kept.
// The files in it must be closed when `construir` returns.
inline void CopiaDePlantilla(const std::string& clave, const std::filesystem::path& destino,
                             const std::function<void(const std::filesystem::path&)>& construir) {
    namespace fs = std::filesystem;
    const fs::path programa = fs::read_symlink("/proc/self/exe");
    const fs::path raiz = programa.parent_path() / (programa.filename().string() + ".plantillas");
    fs::create_directories(raiz);
    std::string nombre;
    for (char c : clave) nombre += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    const fs::path carpeta = raiz / nombre;
    const std::string esperado = detalle::sello(programa) + detalle::sello(VORLAN_SYSTEM_DB);

    detalle::Cerrojo cerrojo(raiz / (nombre + ".lock"));
    std::string actual;
    {
        std::ifstream in(carpeta / ".sello");
        std::stringstream ss;
        ss << in.rdbuf();
        actual = ss.str();
    }
    if (actual != esperado) {
        std::error_code ec;
        fs::remove_all(carpeta, ec);
        const fs::path obra = raiz / (nombre + ".obra");
        fs::remove_all(obra, ec);
        fs::create_directories(obra);
        construir(obra);
        if (::testing::Test::HasFailure()) {
            fs::remove_all(obra, ec);
            return;
        }
        std::ofstream(obra / ".sello") << esperado;
        fs::rename(obra, carpeta);
    }
    cerrojo.compartido();
    fs::create_directories(destino);
    fs::copy(carpeta, destino, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(destino / ".sello");
}

// Waits until `condicion` holds, doing `paso` (e.g. processing the event queue) between checks,
// for at most `limite`. Answers whether the condition came true.
inline bool EsperarHasta(const std::function<bool()>& condicion, const std::function<void()>& paso = {},
                         std::chrono::milliseconds limite = std::chrono::seconds(5)) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    while (!condicion()) {
        if (std::chrono::steady_clock::now() >= fin) return false;
        if (paso) paso();
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace vorlan::test
