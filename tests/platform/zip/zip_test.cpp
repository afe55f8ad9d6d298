#include "zip/zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>

#include "testutil.h"

namespace vorlan::zip {
namespace {

namespace fs = std::filesystem;

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void escribir(const fs::path& p, const std::string& datos) {
    std::ofstream f(p, std::ios::binary);
    f << datos;
}

std::set<std::string> contenido(const fs::path& carpeta) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(carpeta)) s.insert(e.path().filename().string());
    return s;
}

// A member of a hand-made archive: stored name, data, and optionally Unix file mode.
struct Crudo {
    std::string nombre;
    std::string datos;
    unsigned modo = 0;
};

void armar(const fs::path& archivo, const std::vector<Crudo>& miembros) {
    int err = 0;
    zip_t* z = zip_open(archivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& m : miembros) {
        zip_source_t* s = zip_source_buffer(z, m.datos.data(), m.datos.size(), 0);
        const zip_int64_t i = zip_file_add(z, m.nombre.c_str(), s, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << m.nombre;
        if (m.datos.size() > 100'000)   // the fastest deflate for the large members
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);
        if (m.modo)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(m.modo) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Rewrites the uncompressed size of every member of the archive in both of its headers.
void declararTamano(const fs::path& archivo, std::uint32_t tamano) {
    std::string b = leer(archivo);
    auto poner = [&](std::size_t en) {
        for (int k = 0; k < 4; ++k) b[en + static_cast<std::size_t>(k)] = static_cast<char>((tamano >> (8 * k)) & 0xff);
    };
    int vistos = 0;
    for (const auto& [firma, desplazamiento] : {std::pair{std::string("PK\x03\x04", 4), 22}, {std::string("PK\x01\x02", 4), 24}})
        for (auto en = b.find(firma); en != std::string::npos; en = b.find(firma, en + 4)) {
            poner(en + static_cast<std::size_t>(desplazamiento));
            ++vistos;
        }
    ASSERT_GE(vistos, 2);
    escribir(archivo, b);
}

// Each hostile archive is refused by name: nothing lands outside the folder, no partial
// file stays, and the sound members beside it are written.
TEST(Zip, ExtraccionRechazaMiembrosHostiles) {
    const std::string diezMB(10u << 20, '\0');
    struct Caso {
        const char* que;
        std::vector<Crudo> miembros;
        std::string rechazado;
        Limites limites = {};
        std::uint32_t declarar = 0;
    };
    const std::vector<Caso> casos = {
        {"absoluto", {{"/tmp/x.db", "a"}, {"bien.db", "b"}}, "/tmp/x.db"},
        {"sube un nivel", {{"../x.db", "a"}, {"bien.db", "b"}}, "../x.db"},
        {"sube dentro", {{"a/../../x.db", "a"}, {"bien.db", "b"}}, "a/../../x.db"},
        {"unidad", {{"C:x.db", "a"}, {"bien.db", "b"}}, "C:x.db"},
        {"barra invertida", {{"..\\x.db", "a"}, {"bien.db", "b"}}, "..\\x.db"},
        {"enlace", {{"enlace.db", "/etc/passwd", S_IFLNK | 0777}, {"bien.db", "b"}}, "enlace.db"},
        {"dispositivo", {{"fifo.db", "", S_IFIFO | 0644}, {"bien.db", "b"}}, "fifo.db"},
        {"repetido", {{"bien.db", "b"}, {"otra/bien.db", "c"}}, "otra/bien.db"},
        {"razón alta", {{"ceros.db", diezMB}, {"bien.db", "b"}}, "ceros.db", Limites{.razon = 100}},
        {"declara 1 KB e infla 10 MB", {{"bomba.db", diezMB}}, "bomba.db", {}, 1024},
        {"miembro grande", {{"grande.db", std::string(4096, 'x')}, {"bien.db", "b"}}, "grande.db",
         Limites{.tamanoMiembro = 1000}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        test::TempDir t;
        const fs::path archivo = t / "a.zip";
        const fs::path carpeta = t / "destino";
        fs::create_directories(carpeta);
        armar(archivo, c.miembros);
        if (c.declarar) declararTamano(archivo, c.declarar);
        auto r = Extraer(archivo, carpeta, "*.*", c.limites);
        EXPECT_TRUE(r.error.empty()) << r.error;
        ASSERT_EQ(r.rechazados.size(), 1u);
        EXPECT_EQ(r.rechazados[0].nombre, c.rechazado);
        EXPECT_FALSE(r.rechazados[0].motivo.empty());
        EXPECT_EQ(contenido(t.path()), (std::set<std::string>{"a.zip", "destino"}));
        std::set<std::string> esperado(r.escritos.begin(), r.escritos.end());
        EXPECT_EQ(contenido(carpeta), esperado);
        if (c.miembros.size() > 1 || c.que == std::string("repetido")) EXPECT_EQ(r.escritos, std::vector<std::string>{"bien.db"});
        else EXPECT_TRUE(r.escritos.empty());
    }
}

TEST(Zip, ArchivoPasadoDeLimitesNoEscribeNada) {
    test::TempDir t;
    fs::create_directories(t / "d");
    armar(t / "a.zip", {{"1.db", "1"}, {"2.db", "2"}, {"3.db", "3"}, {"4.db", "4"}});
    auto r = Extraer(t / "a.zip", t / "d", "*.*", Limites{.miembros = 3});
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.escritos.empty());
    r = Extraer(t / "a.zip", t / "d", "*.*", Limites{.tamanoTotal = 3});
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(contenido(t / "d").empty());
}

// A Unix mode of permission bits alone, as common writers store it, is a regular file.
TEST(Zip, ModoSinTipoEsArchivoComun) {
    for (unsigned modo : {0600u, 0644u, 0755u, unsigned(S_IFREG | 0600)}) {
        SCOPED_TRACE(modo);
        test::TempDir t;
        fs::create_directories(t / "d");
        armar(t / "a.zip", {{"D0124.db", "datos", modo}});
        auto r = Extraer(t / "a.zip", t / "d");
        EXPECT_TRUE(r.ok()) << r.error << (r.rechazados.empty() ? "" : r.rechazados[0].motivo);
        EXPECT_EQ(leer(t / "d" / "D0124.db"), "datos");
    }
}

// The default bounds fit a company backup: an archive declaring 10.5 GB is refused whole and
// nothing is written; a caller that asks for more gets past that bound.
TEST(Zip, LimitesPorDefectoDeUnaCopiaDeEmpresa) {
    test::TempDir t;
    fs::create_directories(t / "d");
    armar(t / "a.zip", {{"1.db", "1"}, {"2.db", "2"}, {"3.db", "3"}});
    declararTamano(t / "a.zip", 3'500'000'000u);
    auto r = Extraer(t / "a.zip", t / "d");
    EXPECT_NE(r.error.find("excede el tamaño total"), std::string::npos) << r.error;
    EXPECT_TRUE(r.escritos.empty());
    r = Extraer(t / "a.zip", t / "d", "*.*", Limites{.tamanoTotal = 16ULL << 30});
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.rechazados.size(), 3u);   // each member inflates to less than it declares
    EXPECT_TRUE(contenido(t / "d").empty());
}

// Stored folders are dropped and the pattern picks members by base name, letter case ignored.
TEST(Zip, CarpetasGuardadasYPatron) {
    test::TempDir t;
    fs::create_directories(t / "d");
    armar(t / "a.zip", {{"sub/", ""}, {"sub/D1024.DB", "x"}, {"leeme.txt", "y"}});
    auto r = Extraer(t / "a.zip", t / "d", "*.db");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.escritos, std::vector<std::string>{"D1024.DB"});
    EXPECT_EQ(leer(t / "d" / "D1024.DB"), "x");
    EXPECT_TRUE(Coincide("D1024.db", "D????.*"));
    EXPECT_FALSE(Coincide("D1024.db", "*.mdb"));
    EXPECT_TRUE(Coincide("sin", "*.*"));
}

// A company database zipped and extracted is the original byte for byte; an existing file of
// the name is replaced.
TEST(Zip, BaseDeDatosIdaYVuelta) {
    test::TempDir t;
    const fs::path original = t / "D1024.db";
    fs::copy_file(VORLAN_SYSTEM_DB, original);
    ASSERT_EQ(Escribir(t / "BK.Zip", {original}, 2), "");
    fs::create_directories(t / "d");
    escribir(t / "d" / "D1024.db", "antiguo");
    auto r = Extraer(t / "BK.Zip", t / "d");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.escritos, std::vector<std::string>{"D1024.db"});
    EXPECT_TRUE(leer(t / "d" / "D1024.db") == leer(original));
    EXPECT_EQ(contenido(t / "d"), (std::set<std::string>{"D1024.db"}));
}

// The writer adds to an archive, replaces a member of the same name, and on a failure leaves
// the former archive as it was, with no temporary file beside it.
TEST(Zip, EscrituraAgregaYNoDejaMedioArchivo) {
    test::TempDir t;
    escribir(t / "a.db", "uno");
    escribir(t / "b.db", "dos");
    ASSERT_EQ(Escribir(t / "z.zip", {t / "a.db"}, 9), "");
    escribir(t / "a.db", "uno bis");
    ASSERT_EQ(Escribir(t / "z.zip", {t / "a.db", t / "b.db"}, 2, Modo::Agregar), "");
    Lectura l(t / "z.zip");
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l.Nombres(), (std::vector<std::string>{"a.db", "b.db"}));
    std::string d;
    ASSERT_TRUE(l.Leer("a.db", 100, d));
    EXPECT_EQ(d, "uno bis");
    EXPECT_FALSE(l.Leer("b.db", 2, d));   // past the bound
    EXPECT_FALSE(l.Leer("c.db", 100, d));

    const std::string antes = leer(t / "z.zip");
    EXPECT_NE(Escribir(t / "z.zip", {t / "a.db", t / "falta.db"}, 2, Modo::Agregar), "");
    EXPECT_NE(Escribir(t / "z.zip", {t / "a.db", t / "a.db"}, 2, Modo::Nuevo), "");
    EXPECT_EQ(leer(t / "z.zip"), antes);
    EXPECT_EQ(contenido(t.path()), (std::set<std::string>{"a.db", "b.db", "z.zip"}));
    // A folder that does not exist: nothing written anywhere.
    EXPECT_NE(Escribir(t / "no" / "z.zip", {t / "a.db"}, 2), "");
}

// The English of libzip and of the system never reaches a message: an archive that is no zip,
// one whose two members share a name, a folder that does not exist, each read or written
// through every entry of the layer, says in Spanish what is wrong.
TEST(Zip, LosErroresDeLaBibliotecaSeDicenEnEspanol) {
    auto ingles = [](int codigo) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        std::string t = zip_error_strerror(&e);
        zip_error_fini(&e);
        return t;
    };
    test::TempDir t;
    escribir(t / "no.zip", std::string(200, 'x'));
    // Two members of one name: "b.db" renamed "a.db" in both of its headers.
    armar(t / "doble.zip", {{"a.db", "uno"}, {"b.db", "dos"}});
    {
        std::string b = leer(t / "doble.zip");
        for (auto en = b.find("b.db"); en != std::string::npos; en = b.find("b.db", en)) b.replace(en, 4, "a.db");
        escribir(t / "doble.zip", b);
    }
    escribir(t / "a.db", "uno");
    fs::create_directories(t / "destino");
    struct Caso {
        const char* que;
        std::string mensaje;
        std::string esperado;   // the Spanish words
        int codigoIngles;       // the libzip error whose English must not show
    };
    const Caso casos[] = {
        {"extraer lo que no es zip", Extraer(t / "no.zip", t / "destino").error, "no es un archivo zip", ZIP_ER_NOZIP},
        {"leer lo que no es zip", Lectura(t / "no.zip").error(), "no es un archivo zip", ZIP_ER_NOZIP},
        {"agregar a lo que no es zip", Escribir(t / "no.zip", {t / "a.db"}, 2, Modo::Agregar), "no es un archivo zip",
         ZIP_ER_NOZIP},
        {"extraer un nombre repetido", Extraer(t / "doble.zip", t / "destino").error, "el archivo ya existe",
         ZIP_ER_EXISTS},
        {"leer un nombre repetido", Lectura(t / "doble.zip").error(), "el archivo ya existe", ZIP_ER_EXISTS},
        {"escribir en una carpeta que no existe", Escribir(t / "no" / "z.zip", {t / "a.db"}, 2),
         "no se pudo crear el archivo temporal (el archivo o la carpeta no existe)", ZIP_ER_TMPOPEN},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_NE(c.mensaje.find(c.esperado), std::string::npos) << c.mensaje;
        EXPECT_EQ(c.mensaje.find(ingles(c.codigoIngles)), std::string::npos) << c.mensaje;
    }
    EXPECT_TRUE(contenido(t / "destino").empty());
    // Every code of the library, and a system error beside one, has its Spanish text.
    for (int codigo = ZIP_ER_OK; codigo <= ZIP_ER_CANCELLED; ++codigo) {
        SCOPED_TRACE(codigo);
        const std::string es = TextoErrorZip(codigo, 0);
        EXPECT_FALSE(es.empty());
        EXPECT_NE(es, ingles(codigo));
        EXPECT_EQ(es.find("error de la biblioteca zip número"), std::string::npos) << es;
    }
    EXPECT_EQ(TextoErrorZip(ZIP_ER_READ, ENOENT), "error de lectura (el archivo o la carpeta no existe)");
    EXPECT_EQ(TextoErrorSistema(ENOSPC), "el disco está lleno");
}

} // namespace
} // namespace vorlan::zip
