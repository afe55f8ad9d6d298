// Linked into a test program that mounts small file systems (a disk that fills where the test
// wants it): run by an ordinary user, the program starts in a mount namespace of its own, inside
// a user namespace that maps that user to itself, keeping of its capabilities there only the one
// to mount. Files keep their owner and their rights (no permission is overridden), and every
// mount is the program's own, gone when it ends. The super-user needs none of it. Done before
// main, while the process has one thread (a user namespace takes a single-threaded process);
// where the system refuses, nothing changes and the tests that mount say so.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool escribirMapaDelEspacio(const char* archivo, const std::string& texto) {
    const int fd = ::open(archivo, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
    return ::close(fd) == 0 && ok;
}

bool soloCapacidadDeMontar() {
    __user_cap_header_struct cabeza{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[_LINUX_CAPABILITY_U32S_3] = {};
    datos[CAP_SYS_ADMIN / 32].effective = datos[CAP_SYS_ADMIN / 32].permitted = 1u << (CAP_SYS_ADMIN % 32);
    return ::syscall(SYS_capset, &cabeza, datos) == 0;
}

[[maybe_unused]] const bool kEspacioPropio = [] {
    if (::geteuid() == 0) return false;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const bool ok = escribirMapaDelEspacio("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") &&
                    escribirMapaDelEspacio("/proc/self/setgroups", "deny") &&
                    escribirMapaDelEspacio("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n") &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && soloCapacidadDeMontar();
    if (!ok) std::fprintf(stderr, "no se pudo preparar un espacio de montaje propio: %s\n", std::strerror(errno));
    return ok;
}();

} // namespace
