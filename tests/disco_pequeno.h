#pragma once
// A folder on a file system of `bytes` of its own: a disk that fills up where the test wants it.
// A tmpfs the test mounts, which takes the super-user, or a program linked with
// espacio_de_montaje.cpp (a mount namespace of its own for an ordinary user).
#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "testutil.h"

namespace vorlan::test {

class DiscoPequeno {
public:
    explicit DiscoPequeno(std::uint64_t bytes) {
        montado_ = ::mount("tmpfs", carpeta_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                           ("size=" + std::to_string(bytes)).c_str()) == 0;
    }
    ~DiscoPequeno() {
        if (montado_) ::umount2(carpeta_.path().c_str(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;
    bool montado() const { return montado_; }
    const std::filesystem::path& path() const { return carpeta_.path(); }
    std::filesystem::path operator/(const std::string& nombre) const { return carpeta_ / nombre; }

private:
    TempDir carpeta_;
    bool montado_ = false;
};

} // namespace vorlan::test
