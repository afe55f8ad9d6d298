#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Codigos.h"
#include "db/database.h"
#include "db/error.h"

using namespace vorlan::common;
using vorlan::db::Database;
using vorlan::db::Value;

TEST(ParametrosSQL, CadaMarcaEsUnParametro) {
    std::vector<Value> v{Value("O'Brien"), Value(Value::null()), Value(""), Value(""), Value(12), Value("3.5"),
                         Value(true)};
    auto r = ReemplazarParametrosSQL("UPDATE T SET a = '$', b = '$', c = '$', d = $, e = $, f = $, g = $", v);
    EXPECT_EQ(r.sql, "UPDATE T SET a = ?, b = ?, c = ?, d = ?, e = ?, f = ?, g = ?");
    ASSERT_EQ(r.parametros.size(), 7u);
    EXPECT_EQ(r.parametros[0], Value("O'Brien"));
    EXPECT_TRUE(r.parametros[1].isNull());
    EXPECT_EQ(r.parametros[2], Value(std::string()));
    EXPECT_EQ(r.parametros[3], Value(0));
    EXPECT_EQ(r.parametros[4], Value(12));
    EXPECT_DOUBLE_EQ(r.parametros[5].toDouble(), 3.5);
    EXPECT_EQ(r.parametros[6], Value(-1));
    // The caller's empty values are set to "" and "0".
    EXPECT_EQ(v[2], Value(std::string()));
    EXPECT_EQ(v[3], Value(std::string("0")));
}

TEST(ParametrosSQL, UnValorNoCambiaLaSentencia) {
    auto db = Database::memory();
    db.execute("CREATE TABLE Aux (Codigo TEXT, Nombre TEXT)");
    db.execute("INSERT INTO Aux VALUES ('1', 'A'), ('2', 'B')");
    std::vector<Value> v{Value("x' OR '1'='1"), Value("Z")};
    auto r = ReemplazarParametrosSQL("UPDATE Aux SET Nombre = '$' WHERE Codigo = '$'", v);
    std::swap(r.parametros[0], r.parametros[1]);
    EXPECT_EQ(db.execute(r.sql, r.parametros), 0);   // no row has that code: nothing changes
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Aux WHERE Nombre = 'Z'")->toInt(), 0);

    std::vector<Value> malos{Value("1 OR 1=1")};
    EXPECT_THROW(ReemplazarParametrosSQL("DELETE FROM Aux WHERE Codigo = $", malos), std::invalid_argument);
    std::vector<Value> pocos{Value("1")};
    EXPECT_THROW(ReemplazarParametrosSQL("SELECT '$', $", pocos), std::invalid_argument);
    std::vector<Value> inicio{Value(7)};
    EXPECT_EQ(ReemplazarParametrosSQL("$'", inicio).sql, "?'");   // opens the template: not quoted
}

class CodigosTabla : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::memory();
        db.execute("CREATE TABLE Grupos (IdReg INTEGER PRIMARY KEY, Prefijo TEXT COLLATE JET, Codigo TEXT COLLATE JET, "
                   "Nombre TEXT)");
    }
    void codigos(const std::string& prefijo, std::initializer_list<const char*> cs) {
        for (auto c : cs) db.execute("INSERT INTO Grupos (Prefijo, Codigo) VALUES (?, ?)", {Value(prefijo), Value(c)});
    }
    Database db;
};

TEST_F(CodigosTabla, SiguienteCodigoLlenaElPrimerHueco) {
    EXPECT_EQ(SiguienteCodigo(db, "Grupos", "Codigo", 3), "001");
    codigos("DP", {"01", "02", "04"});
    EXPECT_EQ(SiguienteCodigo(db, "Grupos", "Codigo", 2), "03");
    codigos("DP", {"03"});
    EXPECT_EQ(SiguienteCodigo(db, "Grupos", "Codigo", 2), "05");
    codigos("PR", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    EXPECT_EQ(SiguienteCodigo(db, "grupos", "codigo", 1), "9");   // all taken: the largest
    EXPECT_EQ(SiguienteCodigoPrefijo(db, "Grupos", "Prefijo", "Codigo", 2, "DP"), "05");
    EXPECT_EQ(SiguienteCodigoPrefijo(db, "Grupos", "Prefijo", "Codigo", 2, "XX"), "01");
}

TEST_F(CodigosTabla, NombresDesconocidosNoLleganAlSQL) {
    EXPECT_THROW(SiguienteCodigo(db, "Grupos; DROP TABLE Grupos", "Codigo", 2), std::invalid_argument);
    EXPECT_THROW(SiguienteCodigo(db, "Otra", "Codigo", 2), std::invalid_argument);
    EXPECT_THROW(SiguienteCodigo(db, "Grupos", "Codigo) FROM Grupos --", 2), std::invalid_argument);
    EXPECT_THROW(SiguienteCodigo(db, "Grupos", "Codigo", 10), std::invalid_argument);
    EXPECT_TRUE(db.hasTable("Grupos"));
}

TEST_F(CodigosTabla, BuscaNumeroSiguienteAlMayor) {
    EXPECT_EQ(BuscaNumero(db, "SELECT MAX(Codigo) FROM Grupos", 6), "000001");
    codigos("AF", {"000045", "000123", "000099"});
    EXPECT_EQ(BuscaNumero(db, "SELECT MAX(Codigo) FROM Grupos", 6), "000124");
    EXPECT_EQ(BuscaNumero(db, "SELECT MAX(Codigo) FROM Grupos", 8), "00000124");
    EXPECT_EQ(BuscaNumero(db, "SELECT MAX(Codigo) FROM Grupos WHERE Prefijo = 'NO'", 5), "00001");
    EXPECT_THROW(BuscaNumero(db, "SELECT MAX(Codigo) FROM NoExiste", 5), vorlan::db::DbError);
}

TEST(Codigos, TextoYColumnas) {
    EXPECT_EQ(ColumnasSaldosMensuales(0), "[EApertura_Debe]");
    EXPECT_EQ(ColumnasSaldosMensuales(2), "[EEnero_Debe]");
    EXPECT_EQ(ColumnasSaldosMensuales(19), "[ESetiembre_Haber]");
    EXPECT_EQ(ColumnasSaldosMensuales(27), "[ECierre_Haber]");
    EXPECT_EQ(ColumnasSaldosMensuales(28), "");
    EXPECT_EQ(ColumnasSaldosMensuales(-1), "");

    struct Serie { const char* entrada; char relleno; int largo; const char* salida; const char* recortada; };
    const Serie series[] = {
        {"  E1 ", '0', 4, "E001", "E1"}, {"ABC", '0', 4, "ABC", "ABC"}, {"z9", '0', 4, "z009", "z9"},
        {"F001", '0', 4, "F001", "F001"}, {"F-12", '0', 5, "F012", "F-12"}, {"12", '0', 4, "0012", "12"}};
    for (const auto& s : series) {
        std::string serie = s.entrada;
        EXPECT_EQ(LetrasIniciales(serie, s.relleno, s.largo), s.salida) << s.entrada;
        EXPECT_EQ(serie, s.recortada);
    }
    for (int c : {'A', 'Z', 'a', 'z'}) EXPECT_TRUE(EsLetra(c)) << c;
    for (int c : {int('A') - 1, int('Z') + 1, int('a') - 1, int('z') + 1, int('5')}) EXPECT_FALSE(EsLetra(c)) << c;
    EXPECT_TRUE(EsDigito('0'));
    EXPECT_FALSE(EsDigito('/'));

    EXPECT_EQ(CopiaCampos(std::vector<std::string>{"IdReg", "Codigo", "Nombre", "Registro"}), "a.`Codigo`, a.`Nombre`");
    EXPECT_THROW(CopiaCampos(std::vector<std::string>{"IdReg"}), std::invalid_argument);
    const std::vector<std::string> campos{"IdReg", "Codigo", "Registro", "Nombre", "X", "Y", "Z"};
    std::vector<Value> destino(7, Value(0)), origen{Value(1), Value("C"), Value(9), Value("N"), Value(5), Value(6),
                                                    Value(7)};
    CopiaCamposRegistro(destino, origen, campos);
    EXPECT_EQ(destino, (std::vector<Value>{Value(0), Value("C"), Value(0), Value("N"), Value(0), Value(0), Value(0)}));

    EXPECT_EQ(CortarEnNulo(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(CadenaDesdePuntero(nullptr), "");
    EXPECT_EQ(ValorEntero(" 00123abc"), 123);
}

TEST(Codigos, TipoVoucherConMovimientos) {
    auto db = Database::memory();
    db.execute("CREATE TABLE Tr032024 (Tipo TEXT COLLATE JET)");
    db.execute("CREATE TABLE Tr142024 (Tipo TEXT COLLATE JET)");
    db.execute("INSERT INTO Tr142024 VALUES ('CIE')");
    db.execute("INSERT INTO Tr032024 VALUES ('VEN')");
    EXPECT_TRUE(TipoVoucherConMovimientos(db, "2024", "CIE", 14));   // used only in the closing period
    EXPECT_FALSE(TipoVoucherConMovimientos(db, "2024", "CIE", 13));
    EXPECT_TRUE(TipoVoucherConMovimientos(db, "2024", "ven", 14));
    EXPECT_FALSE(TipoVoucherConMovimientos(db, "2024", "O'B", 14));
    // A table that cannot be read is an error, never "no lines".
    db.execute("DROP TABLE Tr032024");
    db.execute("CREATE TABLE Tr032024 (Otro TEXT)");
    EXPECT_THROW(TipoVoucherConMovimientos(db, "2024", "CIE", 14), vorlan::db::DbError);
}
