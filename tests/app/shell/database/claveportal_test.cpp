/*
 * Checks how a company's portal password is kept: a plain value in xCtbEmp is read into the
 * session and replaced by encrypted text, under a key stored in the installation folder. Three
 * cases start from Entorno, whose system row supplies the plain value; the key test needs only two
 * temporary folders. Reading must also cope with a database it cannot write and with a value
 * sealed under another folder's key.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "database/ClavePortal.h"
#include "database/VerificarEstructura.h"
#include "fixture.h"

using namespace vorlan;
using namespace vorlan::shell;
using vorlan::test::Entorno;

namespace fs = std::filesystem;

TEST(ClavePortal, PlainLegacyValueIsReadThenStoredEncrypted) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    VerificarEstructura(e.s, e.s.BaseSistemaLocal, e.s.BaseEmpresa);
    EXPECT_EQ(e.s.UsuarioPortalEmpresa, "ANDINA01");
    EXPECT_EQ(e.s.ClavePortalEmpresa, "clave plana");
    const std::string almacenado = e.s.BaseEmpresa.scalar("SELECT Password FROM xCtbEmp")->toText();
    EXPECT_TRUE(esClaveCifrada(almacenado));
    EXPECT_EQ(almacenado.find("clave plana"), std::string::npos);

    // The key file is readable only by its owner.
    struct stat st {};
    ASSERT_EQ(::stat(archivoLlave(e.s.CarpetaInstalacion).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Read again: the same password, the stored value unchanged.
    e.s.ClavePortalEmpresa.clear();
    // The session's copy was emptied just before, so the password can only come from decrypting
    // the stored text. That text must stay identical, since encrypting again would give a
    // different one.
    leerCredencialesPortal(e.s, e.s.BaseEmpresa);
    EXPECT_EQ(e.s.ClavePortalEmpresa, "clave plana");
    EXPECT_EQ(e.s.BaseEmpresa.scalar("SELECT Password FROM xCtbEmp")->toText(), almacenado);

    // A new password written by the program.
    const LlaveInstalacion llave = llaveInstalacion(e.s.CarpetaInstalacion);
    guardarCredencialesPortal(e.s.BaseEmpresa, e.s.CodigoEmpresa, "NUEVO", "ñandú 2024", llave);
    leerCredencialesPortal(e.s, e.s.BaseEmpresa);
    EXPECT_EQ(e.s.UsuarioPortalEmpresa, "NUEVO");
    EXPECT_EQ(e.s.ClavePortalEmpresa, "ñandú 2024");
}

// No verification runs first, so the copied row still holds plain text; the reader must fill the
// session even though it cannot write the encrypted form back.
TEST(ClavePortal, PlainValueOfAReadOnlyDatabaseIsReadAllTheSame) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    const fs::path archivo = e.s.BaseEmpresa.path();
    e.s.BaseEmpresa.close();
    db::Database::Options o;
    o.readOnly = true;
    db::Database soloLectura = db::Database::open(archivo, o);
    EXPECT_NO_THROW(leerCredencialesPortal(e.s, soloLectura));
    EXPECT_EQ(e.s.UsuarioPortalEmpresa, "ANDINA01");
    EXPECT_EQ(e.s.ClavePortalEmpresa, "clave plana");
    EXPECT_EQ(soloLectura.scalar("SELECT Password FROM xCtbEmp")->toText(), "clave plana");
}

TEST(ClavePortal, KeyIsKeptAndOtherKeysCannotRead) {
    vorlan::test::TempDir a, b;
    const LlaveInstalacion llave = llaveInstalacion(a.path());
    // The second call must return the stored key; a new one would make earlier values unreadable.
    EXPECT_EQ(llaveInstalacion(a.path()), llave);
    const std::string cifrada = cifrarClavePortal("secreto", llave);
    EXPECT_NE(cifrarClavePortal("secreto", llave), cifrada);   // a fresh nonce each time
    EXPECT_EQ(descifrarClavePortal(cifrada, llave), "secreto");
    // Asking for b's key gives a different one, and the mismatch must throw instead of returning
    // garbage.
    EXPECT_THROW(descifrarClavePortal(cifrada, llaveInstalacion(b.path())), std::runtime_error);
    EXPECT_THROW(descifrarClavePortal("$sb1$no-es-base64", llave), std::runtime_error);
    EXPECT_EQ(cifrarClavePortal("", llave), "");
    EXPECT_EQ(descifrarClavePortal("", llave), "");
}

TEST(ClavePortal, ValueOfAnotherInstallationDoesNotStopTheVerification) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    vorlan::test::TempDir otra;
    // Sealed with the key of otra's folder, so the verification meets a value it cannot decrypt:
    // one message, an empty session password, and the remaining steps still done.
    e.s.BaseEmpresa.execute("UPDATE xCtbEmp SET Password = ?1",
                            {db::Value(cifrarClavePortal("ajena", llaveInstalacion(otra.path())))});
    VerificarEstructura(e.s, e.s.BaseSistemaLocal, e.s.BaseEmpresa);
    ASSERT_EQ(e.msgs.boxes().size(), 1u);
    EXPECT_EQ(e.msgs.boxes()[0].text.find("ajena"), std::string::npos);
    EXPECT_TRUE(e.s.ClavePortalEmpresa.empty());
    EXPECT_TRUE(e.s.BaseEmpresa.hasTable("Pl2024"));
    EXPECT_TRUE(e.llamadasMenus.back());
}
