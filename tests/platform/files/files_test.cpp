#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "files/escritura.h"
#include "files/windows1252.h"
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
    };
    for (const auto& c : casos) {
        const Codificado r = CodificarWindows1252(c.texto);
        EXPECT_EQ(r.bytes, c.bytes) << c.texto;
        EXPECT_EQ(r.sinEquivalente, c.sin) << c.texto;
    }
}

TEST(Windows1252, FieldTextBlanksSeparatorAndLineBreaks) {
    EXPECT_EQ(TextoDeCampo("a|b\r\nc"), "a b  c");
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

TEST(EscribirArchivo, WritesWholeFileAndReplacesAnOlderOne) {
    vorlan::test::TempDir d;
    const auto a = d / "LIBRO.TXT";
    EscribirArchivo(a, "viejo contenido largo\r\n");
    EscribirArchivo(a, "nuevo\r\n");
    EXPECT_EQ(leer(a), "nuevo\r\n");
    EXPECT_EQ(LeerArchivo(a), "nuevo\r\n");
    EXPECT_EQ(archivosEn(d.path()), 1u);
}

TEST(EscribirArchivo, FailedWriteLeavesOlderFileAndNoTemporary) {
    vorlan::test::TempDir d;
    const auto a = d / "LIBRO.TXT";
    EscribirArchivo(a, "anterior");
    {
        // The write runs out of room half way: a file-size limit below the content's size.
        const auto previo = std::signal(SIGXFSZ, SIG_IGN);
        rlimit viejo{};
        getrlimit(RLIMIT_FSIZE, &viejo);
        rlimit limite = viejo;
        limite.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limite);
        EXPECT_THROW(EscribirArchivo(a, std::string(100000, 'x')), ErrorArchivo);
        setrlimit(RLIMIT_FSIZE, &viejo);
        std::signal(SIGXFSZ, previo);
    }
    EXPECT_EQ(leer(a), "anterior");
    EXPECT_EQ(archivosEn(d.path()), 1u);
}

TEST(EscribirArchivo, ReadOnlyFolderLeavesOlderFile) {
    if (geteuid() == 0) GTEST_SKIP() << "the super-user writes in a read-only folder";
    vorlan::test::TempDir d;
    const auto a = d / "LIBRO.TXT";
    EscribirArchivo(a, "anterior");
    std::filesystem::permissions(d.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(EscribirArchivo(a, "nuevo"), ErrorArchivo);
    std::filesystem::permissions(d.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(leer(a), "anterior");
    EXPECT_EQ(archivosEn(d.path()), 1u);
}

TEST(EscribirArchivo, MissingFolderIsAnError) {
    vorlan::test::TempDir d;
    EXPECT_THROW(EscribirArchivo(d / "no" / "A.TXT", "x"), ErrorArchivo);
    EXPECT_THROW(LeerArchivo(d / "no.txt"), ErrorArchivo);
}
