// Every test program keeps its settings in a folder of its own, made before main and removed at
// exit, so that no test reads what another program left in the user's settings nor writes
// there. A program's tests still share that folder, as the program's windows share the user's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class ConfiguracionPropia {
public:
    ConfiguracionPropia() {
        std::error_code ec;
        std::string plantilla = (std::filesystem::temp_directory_path(ec) / "vorlan-config-XXXXXX").string();
        if (ec) plantilla = "/tmp/vorlan-config-XXXXXX";
        if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
        carpeta_ = plantilla;
        ::setenv("XDG_CONFIG_HOME", carpeta_.c_str(), 1);
        // Lock conflicts ask at the fourth, without the quiet wait of several seconds a program
        // keeps: a test that holds a lock asks for that wait itself.
        ::setenv("VORLAN_ESPERA_BLOQUEO_MS", "0", 0);
    }
    ~ConfiguracionPropia() {
        std::error_code ec;
        std::filesystem::remove_all(carpeta_, ec);
    }
    ConfiguracionPropia(const ConfiguracionPropia&) = delete;
    ConfiguracionPropia& operator=(const ConfiguracionPropia&) = delete;

private:
    std::filesystem::path carpeta_;
};

const ConfiguracionPropia configuracion;

} // namespace
