// The voucher copy without its window: the voucher list, the copy of chosen vouchers with the
// master rows they need, and the copy of every table, from a second file of the posted year.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ZQ0IMEX/CopiaVouchers.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Transaccion.h"
#include "recovery/Recuperacion.h"
#include "recuperacion_completa.h"
#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"
#include "db/text.h"
#include "empresa_contable.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using db::Value;
namespace imex = plugins::imex;

constexpr const char* kTr = "Tr052024";
// The SQL texts below repeat this account and the auxiliary as literals, so a change here must be
// made there too.
constexpr const char* kCuentaNueva = "4698";
constexpr const char* kAuxiliarNuevo = "20999999991";
// The Tipo "006" followed by the Numero "000099", the values `VoucherNuevo` gives its lines.
constexpr const char* kClaveNueva = "006000099";

// The posted year and a second file of it, "M" + code + "24.db", copied from it: the copy's
// source.
class Copia : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(tmp.path() / "otra");
        archivo = tmp.path() / "otra" / (std::string("M") + kEmpresa + "24.db");
        // Copied before a test adds its rows, so both files start equal and whatever a copy brings
        // over comes from what the test put in the source.
        fs::copy_file(s.BaseEmpresa.path(), archivo);
        origen = db::Database::open(archivo, "qzk");
        // The tests take a count of 1 as proof that the row was copied; that holds only if the
        // company starts without the account and the auxiliary.
        ASSERT_EQ(contar(s.BaseEmpresa, "Pl2024", "Cuenta = '4698'"), 0);
        ASSERT_EQ(contar(s.BaseEmpresa, "Au2024", "Auxiliar = '20999999991'"), 0);
    }
    // The context points at the fixture's own databases and owns none of them. It is built anew
    // for each call, so a test cannot leave a changed one behind.
    imex::Contexto ctx() {
        imex::Contexto c;
        c.origen = &origen;
        c.destino = &s.BaseEmpresa;
        c.modelos = &s.BaseSistemaLocal;
        c.ano = "2024";
        c.mes = "05";
        c.LongitudCuenta = 7;
        return c;
    }
    static long long contar(db::Database& d, const std::string& tabla, const std::string& donde = "") {
        // The table name is quoted, but the condition is added as it is; an empty one counts the
        // whole table.
        return d.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + (donde.empty() ? "" : " WHERE " + donde))
            ->toInt();
    }
    // Every table of the company with its number of rows.
    std::map<std::string, long long> Conteos() {
        // Comparing two of these maps shows rows added or removed in any table, and tables created
        // or dropped, but not a changed value in a row that stays.
        std::map<std::string, long long> r;
        for (const auto& t : s.BaseEmpresa.tableNames()) r[t] = contar(s.BaseEmpresa, t);
        return r;
    }
    // A voucher of the source's month on a new account and a new auxiliary: a debit line and
    // two credit lines whose Chain names the debit line. A line added and deleted first moves
    // the source's numbering past the company's, so that a Chain kept as it was would be wrong.
    void VoucherNuevo(const std::string& grupo = "") {
        origen.execute("INSERT INTO Pl2024 (Cuenta, Nombre) VALUES ('4698', 'Cuenta nueva')");
        origen.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20999999991', 'Auxiliar nuevo')");
        asientos::LineaDiario l;
        l.Tipo = "006";
        l.Numero = "000099";
        l.TipoNumero = kClaveNueva;
        l.Mes = "05";
        l.Grupo = grupo;
        // If the next Registro were 500 in both files, the deleted line would take it in the
        // source and the debit line would get 501, while its copy in the company gets 500. A Chain
        // copied as 501 would then miss the debit line.
        const std::int32_t suelta = asientos::InsertarLinea(origen, kTr, l);
        asientos::BorrarLinea(origen, kTr, suelta);
        l.Cuenta = kCuentaNueva;
        l.Auxiliar = kAuxiliarNuevo;
        l.Debe = l.DebeMN = db::Currency::fromUnits(100);
        // The debit line has to be inserted first, since its Registro is what the credit lines
        // carry in Chain.
        cabeza = asientos::InsertarLinea(origen, kTr, l);
        l.Cuenta = "1041";
        l.Auxiliar.clear();
        // The same record is used again for the credit lines, so the debit must be cleared. Two
        // credits of 50 against the debit of 100 leave the voucher with no difference.
        l.Debe = l.DebeMN = db::Currency();
        l.Haber = l.HaberMN = db::Currency::fromUnits(50);
        l.Chain = cabeza;
        asientos::InsertarLinea(origen, kTr, l);
        asientos::InsertarLinea(origen, kTr, l);   // two equal lines: both come
    }
    void ExpectVoucherCopiado() {
        // Ordering by Registro puts the debit line first, as it was inserted first in the source;
        // the indexes below depend on the copy keeping that order.
        const auto lineas = asientos::LeerLineas(s.BaseEmpresa, kTr, " WHERE TipoNumero = ?1 ORDER BY Registro",
                                                 {Value(kClaveNueva)});
        ASSERT_EQ(lineas.size(), 3u);
        // Without this the Chain checks would prove little: with equal numbers in both files, a
        // Chain copied unchanged would pass as well.
        EXPECT_NE(lineas[0].Registro, cabeza);
        EXPECT_EQ(lineas[0].Chain, 0);
        EXPECT_EQ(lineas[1].Chain, lineas[0].Registro);
        EXPECT_EQ(lineas[2].Chain, lineas[0].Registro);
        EXPECT_EQ(contar(s.BaseEmpresa, "Pl2024", "Cuenta = '4698'"), 1);
        EXPECT_EQ(contar(s.BaseEmpresa, "Au2024", "Auxiliar = '20999999991'"), 1);
    }

    fs::path archivo;
    db::Database origen;
    // Registro of the debit line in the source, set by `VoucherNuevo`; 0 until it is called.
    std::int32_t cabeza = 0;
};

TEST_F(Copia, TheListShowsTheMonthsVouchersWithTotalsAndMarksThoseTheCompanyHas) {
    VoucherNuevo();
    const auto lista = imex::ListarVouchers(ctx());
    ASSERT_FALSE(lista.empty());
    EXPECT_TRUE(std::is_sorted(lista.begin(), lista.end(),
                               [](const auto& a, const auto& b) { return a.TipoNumero < b.TipoNumero; }));
    int nuevos = 0;
    for (const auto& v : lista) {
        if (v.TipoNumero != kClaveNueva) {
            // The source began as a copy of the company, so each voucher other than the new one
            // must be marked as existing.
            EXPECT_TRUE(v.Existe) << v.TipoNumero;
            continue;
        }
        ++nuevos;
        EXPECT_FALSE(v.Existe);
        EXPECT_EQ(v.DebeMN, db::Currency::fromUnits(100));
        EXPECT_EQ(v.HaberMN, db::Currency::fromUnits(100));
        EXPECT_TRUE(v.DiferenciaMN.isZero());
        EXPECT_FALSE(v.Nombre.empty());   // the type's name from the source
    }
    // The sort check lets equal keys through, so this count is what shows that the three lines
    // give one entry in the list.
    EXPECT_EQ(nuevos, 1);
}

TEST_F(Copia, AVoucherBringsItsNewAccountAndAuxiliaryOnceAndItsChainsOnTheCopies) {
    VoucherNuevo();
    const auto antes = Conteos();
    const auto r = imex::ImportarVouchers(ctx(), {kClaveNueva});
    ExpectVoucherCopiado();
    EXPECT_EQ(r.lineas, 3);
    // The total includes the master rows: 3 lines, 1 account and 1 auxiliary.
    EXPECT_EQ(r.total, 5);
    auto despues = Conteos();
    // The expected additions are taken off and the whole map compared, so an extra row in any
    // other table fails the test.
    despues[kTr] -= 3;
    despues["Pl2024"] -= 1;
    despues["Au2024"] -= 1;
    EXPECT_EQ(despues, antes);   // no header, no balance, no other master row
    const std::string m = imex::MensajeVouchers(r);
    EXPECT_EQ(m.rfind("Cantidad de Registros Importados 3\n", 0), 0u) << m;
    EXPECT_NE(m.find("Tr052024: 3 registros"), std::string::npos) << m;
    EXPECT_NE(m.find("Pl2024: 1 registros"), std::string::npos) << m;
    EXPECT_NE(m.find("Au2024: 1 registros"), std::string::npos) << m;
    EXPECT_NE(m.find("Recuperación de Saldos"), std::string::npos) << m;
}

// A voucher posted in the source, in both currencies at a rate of its own, copied: a full
// recovery of the company then leaves every balance cell as the source's posting left it.
TEST_F(Copia, ACopiedVoucherRecoveredPostsAsTheSourcePostedIt) {
    auto celdas = [](db::Database& b) {
        std::map<std::string, db::Currency> out;
        for (const char* t : {"Sa2024", "Ex2024", "SN2024", "SE2024"}) {
            // The second letter tells the tables apart: 'N' in SN2024 and 'E' in SE2024 use
            // BusquedaDoc, while 'a' in Sa2024 and 'x' in Ex2024 use Busqueda.
            const bool doc = t[1] == 'N' || t[1] == 'E';
            for (int k = 1; k <= 14; ++k)
                for (int lado : {0, 1}) {
                    const std::string col = plugins::columnaPeriodo(k, lado);
                    auto st = b.prepare("SELECT " + std::string(doc ? "BusquedaDoc" : "Busqueda") + ", " +
                                        db::quoteName(col) + " FROM " + t + " WHERE " + db::quoteName(col) + " <> 0");
                    while (st.step()) out[std::string(t) + "|" + db::text::trim(st.columnText(0)) + "|" + col] += st.columnCurrency(1);
                }
        }
        return out;
    };
    plugins::UDSaldosCTB motor;
    const auto& n = s.NivelesCuenta;
    // The engine is tied to the source, so the postings below change its balances and not the
    // company's. The company receives just the lines and must reach the same balances through its
    // recovery.
    asientos::ConfigurarMotor(motor, {&origen, n.Niveles, n.INiveles, n.ENiveles, n.LongitudCuenta, n.LongitudIngresos,
                                      n.LongitudEgresos, "05", "2024", "Pl2024", "Sa2024", "Ex2024", "SN2024", "SE2024",
                                      "AN2024", "AE2024", "El2024", "Pr2024"});
    struct Lado {
        const char* cuenta;
        const char* auxiliar;
        const char* debe;
        const char* haber;
        const char* moneda;
    };
    std::int32_t orden = 0;
    // 100.01 at 3.7777 is 377.807777, which rounds to 377.81, the credit of the second line. An
    // amount and a rate that do not come out even make a difference in rounding visible.
    for (const Lado& x : {Lado{"4212", contable::kProveedor, "100.01", "0", "E"}, Lado{"1041", "", "0", "377.81", "N"}}) {
        asientos::DatosTransaccion d;
        d.Tipo = "006";
        d.Numero = "000099";
        d.Cuenta = x.cuenta;
        d.Auxiliar = db::text::padRight(x.auxiliar, 11);
        d.Centro_de_Costo = std::string(7, ' ');
        // The test is on the first character: an empty auxiliary gives document type "00" with no
        // series or number, as on the 1041 line.
        d.Tipo_Documento = *x.auxiliar ? "01" : "00";
        d.Serie_Documento = *x.auxiliar ? "F009" : "";
        d.Numero_Documento = *x.auxiliar ? "00000099" : "";
        d.Fecha_Documento = d.Vencimiento = "15/04/2024";
        d.Debe = *db::Currency::parse(x.debe);
        d.Haber = *db::Currency::parse(x.haber);
        d.Moneda = x.moneda;
        d.Tipo_de_Cambio = 3.7777;
        d.Cambio = "E";
        d.Detalle = "Copia posteada";
        asientos::LineaDiario l;
        asientos::GrabarTransaccion(l, d, "05");
        l.ORDEN = l.ORDENId = ++orden;
        // The line is stored and its Registro filled in before the postings are made from it, so
        // they are built from the complete row.
        l.Registro = asientos::InsertarLinea(origen, kTr, l);
        // A new vector for each line: one kept across the loop would still hold the first line's
        // postings when the second is posted.
        std::vector<plugins::LineaSaldos> p;
        asientos::PostingsDe(l, {}, 1, p);
        asientos::Postear(motor, p);
    }
    const auto r = imex::ImportarVouchers(ctx(), {kClaveNueva});
    EXPECT_EQ(r.lineas, 2);
    // The copy leaves balances alone, so the recovery has to run before the cells of the two files
    // can be compared.
    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(celdas(s.BaseEmpresa), celdas(origen));
    // Every column of every balance row as the source posted it, and a second recovery changes none.
    EXPECT_EQ(MostrarFilas(DiferenciaFilas(SaldosCompletos(origen, "2024"), SaldosCompletos(s))), "");
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

TEST_F(Copia, TwoVouchersNamingOneNewAccountBringItOnce) {
    VoucherNuevo();
    asientos::LineaDiario l;
    l.Tipo = "006";
    l.Numero = "000098";
    l.TipoNumero = "006000098";
    l.Mes = "05";
    l.Cuenta = kCuentaNueva;
    // One line on the same new account, with no auxiliary: with the three of the other voucher it
    // makes the 4 lines expected below.
    l.Debe = l.DebeMN = db::Currency::fromUnits(1);
    asientos::InsertarLinea(origen, kTr, l);
    const auto r = imex::ImportarVouchers(ctx(), {"006000098", kClaveNueva});
    EXPECT_EQ(r.lineas, 4);
    EXPECT_EQ(contar(s.BaseEmpresa, "Pl2024", "Cuenta = '4698'"), 1);
    const auto pl = std::find_if(r.porTabla.begin(), r.porTabla.end(), [](const auto& e) { return e.first == "Pl2024"; });
    ASSERT_NE(pl, r.porTabla.end());
    EXPECT_EQ(pl->second, 1);
    // The lines of both vouchers are added into one entry for the table, not one entry per
    // voucher.
    EXPECT_EQ(std::count_if(r.porTabla.begin(), r.porTabla.end(), [](const auto& e) { return e.first == kTr; }), 1);
}

TEST_F(Copia, ARefusedVoucherCopyWritesNothing) {
    VoucherNuevo();
    // Any key the company already has will do; the first line's is taken, so the test does not
    // depend on a fixed number.
    const std::string existente =
        s.BaseEmpresa.scalar("SELECT TipoNumero FROM Tr052024 ORDER BY Registro LIMIT 1")->toText();
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::vector<std::string> claves;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"locked month",
         [this] {
             s.BaseEmpresa.execute("UPDATE xCtbCierres SET " + db::quoteName(asientos::ColumnaBloqueo("05")) +
                                     " = 1 WHERE Año = '2024'");
         },
         {kClaveNueva},
         imex::kMesBloqueado},
        // A key the company holds (added meanwhile by another workstation): checked inside.
        {"existing key", [] {}, {kClaveNueva, existente}, imex::kVoucherExiste},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case runs in a transaction that is undone at its end, so the month locked by the
        // first case is open again for the second.
        auto tx = s.BaseEmpresa.transaction();
        caso.preparar();
        // Counted after the preparation, so that what the case itself changes is not taken for
        // something the copy wrote.
        const auto antes = Conteos();
        try {
            imex::ImportarVouchers(ctx(), caso.claves);
            ADD_FAILURE() << "copied";
        } catch (const std::runtime_error& e) {
            // Just the start of the message is compared, so it may go on with details of its own.
            EXPECT_EQ(std::string(e.what()).rfind(caso.mensaje, 0), 0u) << e.what();
        }
        // Checked before the rollback below, which would hide rows left by the copy. In the second
        // case the new key comes ahead of the existing one, and it must leave nothing either.
        EXPECT_EQ(Conteos(), antes);
        tx.rollback();
    }
}

TEST_F(Copia, AnErrorOnTheLastTableChangesNothing) {
    // The voucher names a new grouping whose source table has a column the company's lacks: the
    // groupings, copied last, fail.
    VoucherNuevo("X99");
    // The copy of this table names a column the company does not have, so the insert fails after
    // the lines and the other master rows have been handled.
    origen.execute("ALTER TABLE Ag2024 ADD COLUMN Extra TEXT");
    origen.execute("INSERT INTO Ag2024 (Codigo, Nombre, Extra) VALUES ('X99', 'Nueva', 'x')");
    ASSERT_TRUE(s.BaseEmpresa.hasTable("Ag2024"));
    const auto antes = Conteos();
    EXPECT_THROW(imex::ImportarVouchers(ctx(), {kClaveNueva}), db::DbError);
    EXPECT_EQ(Conteos(), antes);
    // The full copy meets the same table and must also undo what it had done; the counts are
    // compared with those taken before the first attempt.
    EXPECT_THROW(imex::CopiarTodo(ctx()), db::DbError);
    EXPECT_EQ(Conteos(), antes);
}

TEST_F(Copia, CopyAllTwiceAddsNothingTheSecondTime) {
    VoucherNuevo();
    // A line of the locked period 02 is not written.
    origen.execute("INSERT INTO Tr022024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Debe, DebeMN) "
                   "VALUES ('006', '000077', '006000077', '02', '1041', 10000, 10000)");
    const auto antes = Conteos();
    const auto r = imex::CopiarTodo(ctx());
    ExpectVoucherCopiado();
    // The same 5 rows as the copy by voucher: 3 lines, 1 account and 1 auxiliary. The line added
    // to Tr022024 is not among them.
    EXPECT_EQ(r.total, 5);
    EXPECT_EQ(r.mesesBloqueados, std::vector<std::string>{"Tr022024"});
    EXPECT_EQ(contar(s.BaseEmpresa, "Tr022024"), antes.at("Tr022024"));
    // What was left out comes first, each part with its count or its table and its reason.
    const std::string m = imex::MensajeCopiarTodo(r);
    const std::string existentes = "No se copiaron " + std::to_string(r.existentes) + " registros: ya existen en la empresa.\n";
    EXPECT_GT(r.existentes, 0);
    EXPECT_EQ(m.rfind(existentes + "Tr022024: no copiada. Mes ya Bloqueado por el Supervisor.\n5 Registros Importados\n", 0), 0u)
        << m;
    const std::string recuperacion = "Ejecute la opción Recuperación de Saldos\ndel Menu de Utilitarios para actualizar los Saldos.";
    EXPECT_NE(m.find(recuperacion), std::string::npos) << m;

    // Again: every row is there already. Nothing was written, and no recovery is asked for.
    const auto despues = Conteos();
    const auto otra = imex::CopiarTodo(ctx());
    EXPECT_EQ(otra.total, 0);
    // What the first run wrote is found as existing by the second: if the first left out 100 and
    // wrote 5, the second leaves out 105. The locked table enters neither count.
    EXPECT_EQ(otra.existentes, r.existentes + r.total);
    EXPECT_EQ(Conteos(), despues);
    const std::string m2 = imex::MensajeCopiarTodo(otra);
    // The whole text is compared, which also proves that the request for a recovery is absent when
    // the total is 0.
    EXPECT_EQ(m2, "No se copiaron " + std::to_string(otra.existentes) +
                      " registros: ya existen en la empresa.\nTr022024: no copiada. Mes ya Bloqueado por el Supervisor.\n"
                      "0 Registros Importados");
}

TEST_F(Copia, CopyAllTakesALineThatNoSingleCompanyLineEquals) {
    // Each of its ten values occurs in some company line of the month, but no line holds them
    // all: it is a new line.
    const auto lineas = asientos::LeerLineas(s.BaseEmpresa, kTr, " ORDER BY Registro");
    ASSERT_GE(lineas.size(), 2u);
    // The new line is built from two company lines: all of the first but the account, which comes
    // from a line with another one. Both are trimmed, so padding alone does not make them differ.
    const auto otra = std::find_if(lineas.begin(), lineas.end(),
                                   [&](const auto& l) { return db::text::trim(l.Cuenta) != db::text::trim(lineas[0].Cuenta); });
    ASSERT_NE(otra, lineas.end());
    asientos::LineaDiario l = lineas[0];
    l.Cuenta = otra->Cuenta;
    l.Chain = 0;
    // Makes sure the premise holds in the posted data: if a company line already had these values
    // together, the copy would rightly leave the line out and the test would prove nothing.
    ASSERT_EQ(contar(s.BaseEmpresa, kTr, "Cuenta = '" + db::text::trim(l.Cuenta) + "' AND TipoNumero = '" +
                                             l.TipoNumero + "' AND Debe = " + std::to_string(l.Debe.raw()) +
                                             " AND Haber = " + std::to_string(l.Haber.raw()) + " AND Auxiliar = '" +
                                             db::text::trim(l.Auxiliar) + "'"),
              0);
    asientos::InsertarLinea(origen, kTr, l);
    const auto antes = contar(s.BaseEmpresa, kTr);
    const auto r = imex::CopiarTodo(ctx());
    // The account was taken from a company line and the other tables are equal in both files, so
    // the line is the one row to write.
    EXPECT_EQ(r.total, 1);
    EXPECT_EQ(contar(s.BaseEmpresa, kTr), antes + 1);
}

TEST_F(Copia, AGroupRowComesWhenItsPrefixAndCodePairIsNew) {
    // A prefix of one group row and the code of another: each is known, the pair is not.
    auto st = s.BaseEmpresa.prepare(
        "SELECT a.Prefijo, b.Codigo FROM Gr a, Gr b WHERE a.Prefijo <> b.Prefijo AND NOT EXISTS "
        "(SELECT 1 FROM Gr c WHERE c.Prefijo = a.Prefijo AND c.Codigo = b.Codigo) LIMIT 1");
    ASSERT_TRUE(st.step());
    const std::string prefijo = st.columnText(0), codigo = st.columnText(1);
    // Both parameters are used twice, so PrefijoCodigo is the two joined and agrees with the
    // separate columns.
    origen.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES (?1, ?2, ?1 || ?2, 'Nuevo')",
                   {Value(prefijo), Value(codigo)});
    VoucherNuevo();
    const std::string par = "Prefijo = '" + prefijo + "' AND Codigo = '" + codigo + "'";
    for (bool todo : {false, true}) {
        SCOPED_TRACE(todo ? "Pasar Todo" : "per voucher");
        // Undone after each pass: otherwise the pair brought by the copy per voucher would already
        // be there for the full copy, which would then add nothing.
        auto tx = s.BaseEmpresa.transaction();
        const auto r = todo ? imex::CopiarTodo(ctx()) : imex::ImportarVouchers(ctx(), {kClaveNueva});
        EXPECT_EQ(contar(s.BaseEmpresa, "Gr", par), 1);
        const auto gr = std::find_if(r.porTabla.begin(), r.porTabla.end(), [](const auto& e) { return e.first == "Gr"; });
        ASSERT_NE(gr, r.porTabla.end());
        EXPECT_EQ(gr->second, 1);
        tx.rollback();
    }
}

TEST_F(Copia, CopyAllIgnoresTablesThatAreNoKindsTable) {
    // Names made to change the statement, another year's table, a header table: none is read.
    origen.execute(R"(CREATE TABLE "Pl2024""; DROP TABLE Pl2024; --" (Cuenta TEXT, Nombre TEXT))");
    // Within a quoted SQL name a doubled quote stands for one, so all of this is a single table
    // name that begins with Pl2024. Put unquoted into a statement, it would end it and start
    // another.
    origen.execute(R"(INSERT INTO "Pl2024""; DROP TABLE Pl2024; --" VALUES ('4698', 'x'))");
    origen.execute(R"(CREATE TABLE "Tr052024 WHERE 1" (Cuenta TEXT))");
    origen.execute(R"(INSERT INTO "Tr052024 WHERE 1" VALUES ('4698'))");
    origen.execute("CREATE TABLE Pl2023 (Cuenta TEXT, Nombre TEXT)");
    origen.execute("INSERT INTO Pl2023 VALUES ('4698', 'x')");
    const auto antes = Conteos();
    const auto r = imex::CopiarTodo(ctx());
    // These tables are the one difference between the two files, so a total of 0 means that none
    // of their rows was taken.
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(Conteos(), antes);
    for (const auto& [t, n] : r.porTabla) EXPECT_EQ(imex::ClaseDeTabla(t, "2024") >= 0, true) << t;
}

TEST(ClaseDeTabla, OnlyTheKindsNamesOfTheYear) {
    struct Caso {
        const char* nombre;
        int clase;
    };
    // Letter case does not matter, but the whole name must match: Pl2024x is refused. Tr takes
    // periods 01 to 14, so Tr152024 gives -1, the value for no kind. Ca and Gr carry no year,
    // which is why Gr2024 is refused.
    const Caso casos[] = {{"Pl2024", imex::Pl},   {"PL2024", imex::Pl},      {"MPl2024", imex::MPl},
                          {"MVo2024", imex::MVo}, {"Ca", imex::Ca},          {"Gr", imex::Gr},
                          {"Tr012024", imex::Tr}, {"Tr142024", imex::Tr},    {"Ag2024", imex::Ag},
                          {"MTr052024", -1},      {"Tr152024", -1},          {"Tr052023", -1},
                          {"Pl2023", -1},         {"Pl2024x", -1},           {"Cambios", -1},
                          {"Gr2024", -1},         {"Tr05202", -1},           {"Pl2024; DROP TABLE Pl2024", -1}};
    for (const auto& c : casos) EXPECT_EQ(imex::ClaseDeTabla(c.nombre, "2024"), c.clase) << c.nombre;
}

TEST(ListaCampos, LeavesOutTheCountersAndRefusesABadName) {
    db::TableDef def;
    def.name = "Pl2024";
    // The lower-case "registro" shows that the counters are recognised whatever their case; the
    // remaining fields keep their order.
    for (const char* n : {"IdReg", "Cuenta", "Nombre", "registro"}) def.fields.push_back({n});
    EXPECT_EQ(imex::ListaCampos(def), "a.\"Cuenta\", a.\"Nombre\"");
    // A name with a quote in it is refused with an exception, not escaped, and one such field is
    // enough to refuse the whole list.
    def.fields.push_back({"x\" FROM y; --"});
    EXPECT_THROW(imex::ListaCampos(def), std::invalid_argument);
}

} // namespace
} // namespace vorlan::test
