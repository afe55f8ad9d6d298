#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/escritura.h"
#include "files/windows1252.h"
#include "datos_publicados.h"
#include "testutil.h"

using namespace vorlan::files;

namespace {

std::string leer(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::size_t archivosEn(const std::filesystem::path& carpeta) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta)) ++n;
    return n;
}

// While it lives, the calling thread does not override files' rights, as the super-user does
// (an ordinary user never does): it is refused what the owner of a file or folder is refused.
class SinPasarPorEncimaDePermisos {
public:
    SinPasarPorEncimaDePermisos() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &cabeza_, antes_) != 0) {
            ok_ = false;
            return;
        }
        __user_cap_data_struct sin[_LINUX_CAPABILITY_U32S_3];
        std::memcpy(sin, antes_, sizeof sin);
        for (const int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) sin[c / 32].effective &= ~(1u << (c % 32));
        ok_ = cambiado_ = ::syscall(SYS_capset, &cabeza_, sin) == 0;
    }
    ~SinPasarPorEncimaDePermisos() {
        if (cambiado_) (void)::syscall(SYS_capset, &cabeza_, antes_);
    }
    SinPasarPorEncimaDePermisos(const SinPasarPorEncimaDePermisos&) = delete;
    SinPasarPorEncimaDePermisos& operator=(const SinPasarPorEncimaDePermisos&) = delete;
    explicit operator bool() const { return ok_; }

private:
    __user_cap_header_struct cabeza_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct antes_[_LINUX_CAPABILITY_U32S_3] = {};
    bool ok_ = true, cambiado_ = false;
};

} // namespace

TEST(Windows1252, EncodesTransliteratesAndCountsWhatIsLeft) {
    struct Caso {
        const char* texto;
        std::string bytes;
        std::int64_t sin;
    } casos[] = {
        {"Ñandú", "\xD1" "and\xFA", 0},
        {"€", "\x80", 0},
        {"“cita”", "\x93" "cita\x94", 0},
        {"Erdős", "Erdos", 0},                  // decomposed, the mark dropped
        {"a\u2009b", "a b", 0},                 // thin space
        {"a\u2011b", "a-b", 0},                 // non-breaking hyphen
        {"a\u2212b", "a-b", 0},                 // minus sign
        {"‛x‟", "'x\"", 0},
        {"a≠b", "a?b", 1},
        {"ok 😀", "ok ?", 1},                    // one code point beyond the plane, one "?"
        {"Łódź", "?\xF3" "dz", 1},              // Ł has no decomposition; ó is in the code page
        {"\xC3", "?", 1},                       // a cut UTF-8 sequence
        // Overlong forms of "|", CR and LF are invalid, never the character they spell.
        {"a\xC1\xBC" "b", "a?b", 1},
        {"a\xC0\x8D" "b", "a?b", 1},
        {"a\xE0\x80\x8A" "b", "a?b", 1},
        {"\xED\xA0\x80", "?", 1},              // a surrogate
        {"\xF4\x90\x80\x80", "?", 1},          // past U+10FFFF
        // Composed before encoding: "N" + combining tilde is "Ñ", "e" + acute is "é".
        {"N\u0303" "andu\u0301", "\xD1" "and\xFA", 0},
    };
    for (const auto& c : casos) {
        const Codificado r = CodificarWindows1252(c.texto);
        EXPECT_EQ(r.bytes, c.bytes) << c.texto;
        EXPECT_EQ(r.sinEquivalente, c.sin) << c.texto;
    }
}

TEST(Windows1252, FieldTextBlanksSeparatorAndLineBreaks) {
    EXPECT_EQ(TextoDeCampo("a|b\r\nc"), "a b  c");
    EXPECT_EQ(TextoDeCampo(std::string("a\tb\0c\x01\x1F\x7F" "d", 9)), "a b c   d");
}

TEST(Windows1252, DecodeRoundTripsEveryDefinedByte) {
    std::string todos;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) todos += static_cast<char>(b);
    const std::string utf8 = DecodificarWindows1252(todos);
    const Codificado vuelta = CodificarWindows1252(utf8);
    EXPECT_EQ(vuelta.bytes, todos);
    EXPECT_EQ(vuelta.sinEquivalente, 0);
    EXPECT_EQ(DecodificarWindows1252("\x80\xD1"), "€Ñ");
    EXPECT_EQ(DecodificarWindows1252("\x81"), "\uFFFD");
}

// A text file that names no character set: UTF-8 by its mark or by well-formed multi-byte
// characters, Windows-1252 otherwise.
TEST(Windows1252, TextFilesAreReadAsUtf8WhenMarkedOrWellFormed) {
    struct Caso {
        std::string bytes, texto;
    };
    const Caso casos[] = {
        {"Compa\xC3\xB1\xC3\xAD" "a", "Compañía"},                         // UTF-8
        {"\xEF\xBB\xBF" "006\tCompa\xC3\xB1\xC3\xAD" "a", "006\tCompañía"},   // with its mark, which goes
        {"\xEF\xBB\xBF" "a\xF1" "b", "a\uFFFD" "b"},                         // marked, a byte that is no UTF-8
        {"Compa\xF1\xED" "a", "Compañía"},                                   // Windows-1252
        {"\xC0\xBC\xE9", "À¼é"},                                          // an overlong form is no UTF-8
        {"\xED\xA0\x80", "í\u00A0€"},                                     // nor a surrogate
        {"Caf\xC3\xA9 \xED\xA0\x80", "CafÃ© í\u00A0€"},                    // so all of it is Windows-1252
        {"\xE0\x80\xAF", "à€¯"},                                          // a three-byte overlong "/"
        {"\xC3", "Ã"},                                                     // nor a cut sequence
        {"sin acentos", "sin acentos"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(DecodificarTexto(c.bytes), c.texto) << c.texto;
    EXPECT_TRUE(EsUtf8("Compa\xC3\xB1\xC3\xAD" "a \xF0\x9F\x98\x80"));
    EXPECT_FALSE(EsUtf8("\xF4\x90\x80\x80"));   // past U+10FFFF
}

TEST(EscribirArchivo, WritesWholeFileAndReplacesAnOlderOne) {
    vorlan::test::TempDir d;
    const auto a = d / "LIBRO.TXT";
    EscribirArchivo(a, "viejo contenido largo\r\n");
    EscribirArchivo(a, "nuevo\r\n");
    EXPECT_EQ(leer(a), "nuevo\r\n");
    EXPECT_EQ(LeerArchivo(a), "nuevo\r\n");
    EXPECT_EQ(archivosEn(d.path()), 1u);
}

TEST(EscribirArchivo, ShortWriteFailsAndKeepsOlderFile) {
    // A file-size limit in a child process: the write runs out of room half way, both for a
    // content that fits the writer's buffers and for one that does not. The child answers 0 when
    // the call failed with the Spanish cause, 1 when it reported success, 2 for any other failure.
    for (const std::size_t largo : {std::size_t{8000}, std::size_t{100000}}) {
        vorlan::test::TempDir d;
        const auto a = d / "LIBRO.TXT";
        EscribirArchivo(a, "anterior");
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limite);
            int codigo = 1;
            try {
                EscribirArchivo(a, std::string(largo, 'x'));
            } catch (const ErrorArchivo& e) {
                codigo = std::string(e.what()).find("supera el tamaño máximo") != std::string::npos ? 0 : 2;
            } catch (...) {
                codigo = 2;
            }
            _exit(codigo);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado)) << largo;
        EXPECT_EQ(WEXITSTATUS(estado), 0) << largo;
        EXPECT_TRUE(leer(a) == "anterior") << largo;   // the older file, not a short one
        EXPECT_EQ(archivosEn(d.path()), 1u) << largo;
    }
}

TEST(EscribirArchivo, ReadOnlyFolderLeavesOlderFile) {
    vorlan::test::TempDir d;
    const auto a = d / "LIBRO.TXT";
    EscribirArchivo(a, "anterior");
    std::filesystem::permissions(d.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    try {
        // The super-user writes in any folder: here it writes as the folder's owner does.
        SinPasarPorEncimaDePermisos comoElDueno;
        if (!comoElDueno) VORLAN_SIN_ESTADO("the super-user cannot give up overriding the folder's rights");
        EscribirArchivo(a, "nuevo");
        ADD_FAILURE() << "a read-only folder took the file";
    } catch (const ErrorArchivo& e) {
        EXPECT_NE(std::string(e.what()).find("no tiene permiso"), std::string::npos) << e.what();
    }
    std::filesystem::permissions(d.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(leer(a), "anterior");
    EXPECT_EQ(archivosEn(d.path()), 1u);
}

// A read-only file keeps its bytes and its name, also for the super-user; no temporary is left.
TEST(EscribirArchivo, ReadOnlyFileIsNotReplaced) {
    vorlan::test::TempDir d;
    const auto a = d / "LIBRO.TXT";
    EscribirArchivo(a, "anterior");
    std::filesystem::permissions(a, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    try {
        EscribirArchivo(a, "nuevo");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const ErrorArchivo& e) {
        EXPECT_NE(std::string(e.what()).find("el archivo es de solo lectura"), std::string::npos) << e.what();
    }
    EXPECT_EQ(leer(a), "anterior");
    EXPECT_EQ(archivosEn(d.path()), 1u);
    EXPECT_EQ(std::filesystem::status(a).permissions() & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST(EscribirArchivo, MissingFolderIsAnError) {
    vorlan::test::TempDir d;
    try {
        EscribirArchivo(d / "no" / "A.TXT", "x");
        ADD_FAILURE() << "a missing folder took the file";
    } catch (const ErrorArchivo& e) {
        EXPECT_NE(std::string(e.what()).find("la carpeta no existe"), std::string::npos) << e.what();
    }
    EXPECT_THROW(LeerArchivo(d / "no.txt"), ErrorArchivo);
}

namespace {

std::vector<std::string> nombresEn(const std::filesystem::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// A temporary of `destino` made by a process that is then killed half way, on this computer or,
// with `otraEstacion`, under another host name (a workstation sharing the folder). Returns
// false when the system gives no namespace to change the host name in.
bool temporalDeUnaExportacionMatada(const std::filesystem::path& destino, const char* otraEstacion = nullptr) {
    int canal[2];
    if (::pipe(canal) != 0) return false;
    const pid_t hijo = fork();
    if (hijo < 0) return false;
    if (hijo == 0) {
        ::close(canal[0]);
        if (otraEstacion != nullptr) {
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) _exit(2);
            const auto escribir = [](const char* archivo, const std::string& texto) {
                std::ofstream f(archivo);
                f << texto;
                return static_cast<bool>(f.flush());
            };
            if (!escribir("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
                !escribir("/proc/self/setgroups", "deny") ||
                !escribir("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n") ||
                ::sethostname(otraEstacion, std::strlen(otraEstacion)) != 0)
                _exit(2);
        }
        ArchivoTemporal t(destino);
        t.Agregar("a medias");
        const char listo = 'x';
        (void)!::write(canal[1], &listo, 1);
        ::kill(::getpid(), SIGKILL);
        _exit(1);
    }
    ::close(canal[1]);
    char listo = 0;
    const bool escrito = ::read(canal[0], &listo, 1) == 1;
    ::close(canal[0]);
    int estado = 0;
    return waitpid(hijo, &estado, 0) == hijo && escrito && WIFSIGNALED(estado);
}

} // namespace

// A temporary this program left when an export was killed (nobody holds its lock any more) is
// removed by the next temporary of the same file; the temporary of a writer still at work, a
// temporary of another file and every file the program did not make stay, whoever holds them.
TEST(ArchivoTemporal, TheNextTemporaryRemovesOnlyTheLeftoversOfAKilledOne) {
    vorlan::test::TempDir d;
    const auto a = d / "diario.xlsx";
    ASSERT_TRUE(temporalDeUnaExportacionMatada(a));
    ASSERT_EQ(archivosEn(d.path()), 1u);   // the killed writer's temporary
    const std::string matado = nombresEn(d.path()).front();
    ASSERT_TRUE(temporalDeUnaExportacionMatada(d / "otro.xlsx"));
    const std::string deOtroArchivo = nombresEn(d.path()).back() == matado ? nombresEn(d.path()).front() : nombresEn(d.path()).back();

    // Files of the user's and of other programs beside the target: one of the user's own, one
    // another process holds open without a lock, one held with a lock, and look-alikes of the
    // program's own name whose mark is not right.
    std::vector<std::string> ajenos{".diario.xlsx.cuenta", ".diario.xlsx.Ab12Cd", ".diario.xlsx.Zz99Yy",
                                    ".diario.xlsx.1234567", matado.substr(0, matado.size() - 1) + (matado.back() == '0' ? '1' : '0'),
                                    ".diario.xlsx.~vorlan~otra~Ab12Cd~00000000"};
    for (const auto& n : ajenos) std::ofstream(d / n, std::ios::binary) << "del usuario";
    const int abierto = ::open((d / ".diario.xlsx.Ab12Cd").c_str(), O_RDONLY | O_CLOEXEC);
    const int bloqueado = ::open((d / ".diario.xlsx.Zz99Yy").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(abierto, 0);
    ASSERT_EQ(::flock(bloqueado, LOCK_EX | LOCK_NB), 0);

    ArchivoTemporal enCurso(a);
    {
        ArchivoTemporal siguiente(a);
        std::vector<std::string> esperados = ajenos;
        esperados.insert(esperados.end(), {deOtroArchivo, enCurso.Ruta().filename().string(), siguiente.Ruta().filename().string()});
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(nombresEn(d.path()), esperados);
        siguiente.Escribir("nuevo");
        siguiente.Confirmar();
    }
    EXPECT_EQ(leer(a), "nuevo");
    EXPECT_TRUE(std::filesystem::exists(enCurso.Ruta()));
    for (const auto& n : ajenos) EXPECT_EQ(leer(d / n), "del usuario") << n;
    ::close(abierto);
    ::close(bloqueado);
}

// Another workstation's temporary in a shared folder: its lock may not be seen from here, so it
// stays while it may still be written, and goes once it has not been for an hour.
TEST(ArchivoTemporal, AnotherWorkstationsTemporaryGoesOnlyWhenOld) {
    vorlan::test::TempDir d;
    const auto a = d / "diario.xlsx";
    if (!temporalDeUnaExportacionMatada(a, "otra-estacion")) VORLAN_SIN_ESTADO("no user namespace to give the writer another host name");
    ASSERT_EQ(archivosEn(d.path()), 1u);
    const auto suyo = d / nombresEn(d.path()).front();
    EXPECT_NE(suyo.filename().string().find("otra-estacion"), std::string::npos) << suyo;
    { ArchivoTemporal t(a); }
    EXPECT_TRUE(std::filesystem::exists(suyo)) << "a temporary another workstation may still be writing was removed";

    const auto haceUnRato = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(50);
    std::filesystem::last_write_time(suyo, haceUnRato);
    { ArchivoTemporal t(a); }
    EXPECT_TRUE(std::filesystem::exists(suyo)) << "written 50 minutes ago";

    std::filesystem::last_write_time(suyo, haceUnRato - std::chrono::minutes(11));
    { ArchivoTemporal t(a); }
    EXPECT_FALSE(std::filesystem::exists(suyo)) << "a leftover an hour old stays";
}
