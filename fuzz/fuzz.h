#pragma once
// What every fuzz target shares: the libFuzzer entry point, the seeds the mutation loop starts
// from, and a scratch folder for readers that take a path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano);

namespace vorlan::fuzz {

// The target's seeds: small valid inputs the loop mutates (a libFuzzer run starts from its own
// corpus folder instead).
std::vector<std::string> Semillas();

// A folder of its own under the system's temporary folder, emptied for every input and removed
// at exit.
class Carpeta {
public:
    Carpeta() : ruta_(std::filesystem::temp_directory_path() / ("vorlan-fuzz-" + std::to_string(::getpid()))) {}
    ~Carpeta() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    // The folder emptied.
    const std::filesystem::path& vacia() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
        std::filesystem::create_directories(ruta_);
        return ruta_;
    }
    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

inline void Escribir(const std::filesystem::path& archivo, std::string_view bytes) {
    std::ofstream f(archivo, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view Vista(const std::uint8_t* datos, std::size_t tamano) {
    return {reinterpret_cast<const char*>(datos), tamano};
}

} // namespace vorlan::fuzz
