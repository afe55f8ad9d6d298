// The text journal importer's check and import on the posted company-year (period 05, April):
// malformed lines listed with their number and reason while nothing is written, whole imports of
// good files, texts stored verbatim, an injected failure and a destination cycle that change
// nothing, the balances against a recovery of the month, the foreign balance, the destination
// shares and the taxpayer file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ZQ0CONVE/ArchivoTextoAsientos.h"
#include "ZQ0IMHEC/Importacion.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "bloqueo_en_espera.h"
#include "common/Identidad.h"
#include "common/Mensajes.h"
#include "db/error.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "files/escritura.h"
#include "files/windows1252.h"
#include "recovery/Recuperacion.h"
#include "recuperacion_completa.h"
#include "shell/session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace conve = plugins::conve;
namespace imhec = plugins::imhec;

// For literals known to be well formed: the optional that parse returns is dereferenced without a
// check, so a mistyped amount has no error path of its own.
Currency cur(const char* t) { return *Currency::parse(t); }
constexpr double kVenta = 3.75;
constexpr const char* kTipoSistema = "800";   // the exchange difference's voucher type

// The columns of one line, A to S, with the values of a good national purchase line.
struct Campos {
    // Indexes the tests use: 0 voucher type, 1 voucher number, 2 account, 3 auxiliary, 4 document
    // type, 7 date, 8 debit, 9 credit, 10 currency (N or E), 11 detail, 13 to 16 the reference's
    // type, series, number and date, 17 the auxiliary's type. Changing a default here changes
    // nearly every file the suite builds.
    std::vector<std::string> c = {"006", "000010", "6591", "", "01", "F001", "123", "15/04/24", "100.00", "",
                                  "N", "Compra", "", "", "", "", "", "", ""};
    // Returns the line itself so calls can be chained. The index is not checked against the size,
    // so columns must be set before hasta() cuts them off, as in set(3, ...).hasta(17).
    Campos& set(int i, std::string v) {
        c[static_cast<std::size_t>(i)] = std::move(v);
        return *this;
    }
    // Keeps the first n columns: hasta(17) leaves indexes 0 to 16 and so drops the auxiliary's
    // type at 17, while hasta(3) ends the line right after the account.
    Campos& hasta(std::size_t n) {
        c.resize(n);
        return *this;
    }
    // Tabs go between columns, with none before the first, and empty columns keep their place. No
    // line end is added: archivo() or the caller supplies it, which lets a test choose the ending.
    std::string texto() const {
        std::string t;
        for (std::size_t i = 0; i < c.size(); ++i) t += (i ? "\t" : "") + c[i];
        return t;
    }
};
// The counter line of a purchase: the credit on the supplier's current account.
Campos haber(const std::string& numero = "000010", const std::string& importe = "100.00") {
    // Starts from the purchase line, so the debit it carries has to be blanked before the credit
    // is set; otherwise the line would hold both amounts and be refused. The auxiliary is filled
    // in because SetUp makes account 4212 ask for one.
    Campos k;
    k.set(1, numero).set(2, "4212").set(3, contable::kProveedor).set(8, "").set(9, importe);
    return k;
}
// Shares its default number and amount with haber(), so the pair debe(), haber() is a balanced
// voucher 006-000010 of 100.00.
Campos debe(const std::string& numero = "000010", const std::string& importe = "100.00") {
    Campos k;
    k.set(1, numero).set(8, importe);
    return k;
}
// The last line also gets its CR LF, so the results of several calls, or a raw line, can be joined
// without running two lines together.
std::string archivo(const std::vector<Campos>& lineas) {
    std::string t;
    for (const auto& l : lineas) t += l.texto() + "\r\n";
    return t;
}

// Fixes the rate and the account flags that the expected messages and amounts rest on, and gives
// the tests their two main tools: importar() to run an import in memory and foto() to prove that a
// refused one left the company's data as it was.
class Convertidor : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so this one has to stop by
        // itself before it touches a database that may not have been prepared.
        if (HasFatalFailure()) return;
        // Removing the date's row first leaves exactly one rate for 15/04/2024, whatever the
        // posted year brought with it.
        db().execute("DELETE FROM Ca WHERE Fecha = ?1", {Value(*db::Date::make(2024, 4, 15))});
        db().execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES (?1, 3.74, ?2)",
                     {Value(*db::Date::make(2024, 4, 15)), Value(kVenta)});
        // The cases with a blank or unknown auxiliary need account 4212 to ask for one. With the
        // flag off, those lines would have no reason to be refused.
        db().execute("UPDATE Pl2024 SET Auxiliar = 1 WHERE Cuenta = '4212'");
        db().execute("UPDATE Pl2024 SET Costo = 0 WHERE Cuenta = '6591'");
    }

    // The tests read, prepare data and open transactions through this same session database, which
    // is why a rollback in a test can undo an import that succeeded.
    db::Database& db() { return s.BaseEmpresa; }

    // Built anew from the session on each call. The fixed user lets the tests recognise who signed
    // the imported lines and the auxiliaries added with them.
    imhec::Contexto ctx() {
        imhec::Contexto c = imhec::ContextoDe(shell::ParametrosSesion(s, nullptr));
        c.usuario = "ANA";
        return c;
    }

    // Passes the text straight to the import, skipping file reading and decoding, and with no
    // taxpayer file behind it. A code that is not in the auxiliary table can then be accepted just
    // through the options.
    conve::ResultadoImportacion importar(const std::string& texto, conve::Opciones o = {}) {
        conve::Contribuyentes ninguno(nullptr);
        return conve::Importar(ctx(), o, texto, ninguno);
    }

    // The result is dereferenced unchecked, so the query must yield a value, as COUNT(*) does even
    // when no row matches.
    long long contar(const std::string& sql, std::initializer_list<Value> p = {}) { return db().scalar(sql, p)->toInt(); }

    // What a refused import must leave alone: the number of April lines, the number of
    // auxiliaries, and each balance cell by its key.
    struct Foto {
        long long lineas = 0, auxiliares = 0;
        std::map<std::string, Currency> saldos;
        bool operator==(const Foto&) const = default;
    };
    // The values follow the declaration order of Foto: lines, auxiliaries, balances. The two
    // counts have the same type, so swapping them would still compile.
    Foto foto() { return {contar("SELECT COUNT(*) FROM Tr052024"), contar("SELECT COUNT(*) FROM Au2024"), CeldasSaldos()}; }

    // The debit of the automatic line on `cuenta` of voucher 006-`numero`.
    std::vector<std::pair<std::string, Currency>> automaticas(const char* numero) {
        // Gives one pair per generated line, in the order written: the account with " D" or " H"
        // for its side, and the amount on that side. Chain <> 0 leaves out the lines that came
        // from the file, whose Chain is 0.
        std::vector<std::pair<std::string, Currency>> out;
        auto st = db().prepare("SELECT Cuenta, Debe, Haber FROM Tr052024 WHERE Tipo = '006' AND Numero = ?1 AND "
                               "Chain <> 0 ORDER BY Registro");
        st.bind(1, Value(numero));
        // Accounts are stored padded with blanks, hence the trim. A zero debit means the amount is
        // on the credit side, so a line on 951 with 50.00 in Debe becomes {"951 D", 50.00}.
        while (st.step())
            out.emplace_back(db::text::trim(st.columnText(0)) + (st.columnCurrency(1).isZero() ? " H" : " D"),
                             st.columnCurrency(1).isZero() ? st.columnCurrency(2) : st.columnCurrency(1));
        return out;
    }
};

// Joins the listed errors, one per line, for the assertion messages, so a failed import shows why
// the check refused it.
std::string todos(const conve::ResultadoVerificacion& v) {
    std::string t;
    for (const auto& e : v.errores) t += e + "\n";
    return t;
}

// ------------------------------------------------------------------------ reading without the database

TEST(TextoAsientos, LinesAreSplitBoundedAndCounted) {
    // 2,097,152 characters with no tab or line end, well past what a line may hold.
    const std::string largo(2u << 20, 'x');
    // Five lines in one text: two fields ended by CR LF, an empty one, the oversized one, one
    // ended by a bare LF, and a last one with no line end at all.
    const auto l = conve::PartirTexto("a\tb\r\n\r\n" + largo + "\nc\n" + std::string(25, '\t') + "z");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].campos, (std::vector<std::string>{"a", "b"}));
    // A blank line stays in the result as an entry of its own, so the numbers of the lines after
    // it still match the file.
    EXPECT_TRUE(l[1].vacia);
    EXPECT_NE(l[2].falla.find("Línea demasiado larga"), std::string::npos);
    // The oversized line keeps its place and its reason but none of its content.
    EXPECT_TRUE(l[2].campos.empty());
    EXPECT_EQ(l[3].campos, std::vector<std::string>{"c"});
    // 25 tabs and a "z" make 26 fields, of which the 19 from A to S remain.
    EXPECT_EQ(l[4].campos.size(), 19u);   // fields after S dropped
    EXPECT_EQ(l[4].numero, 5);
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and the control character would never reach the parser.
    const std::string nul("x\t\0y\n", 5);
    EXPECT_NE(conve::PartirTexto(nul)[0].falla.find("Carácter de control"), std::string::npos);
}

TEST(TextoAsientos, DatesAreRealAndTwoDigitYearsAre20yy) {
    EXPECT_EQ(conve::LeerFechaTexto("15/04/24"), db::Date::make(2024, 4, 15));
    EXPECT_EQ(conve::LeerFechaTexto(" 15/04/2024 "), db::Date::make(2024, 4, 15));
    // No sliding century: 99 is read as 2099, not 1999.
    EXPECT_EQ(conve::LeerFechaTexto("01/01/99"), db::Date::make(2099, 1, 1));
    // One case per rule: a day the month lacks, one-digit parts, letters, years just outside the
    // accepted range, another separator, nothing at all, and a thirteenth month.
    for (const char* mala : {"31/02/21", "5/1/21", "xx/yy/zz", "15/04/1899", "15/04/2101", "15.04.24", "", "15/13/24"})
        EXPECT_FALSE(conve::LeerFechaTexto(mala)) << mala;
}

TEST(TextoAsientos, AnOversizeFileIsRefusedNamingTheLimit) {
    // The process number keeps test processes running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("conve_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto grande = dir / "grande.txt";
    {
        // Seeking to the limit and writing one byte gives a file of kBytesMaximo + 1 bytes, the
        // smallest that must be refused, without writing its whole content. The enclosing block
        // closes the stream, so the byte is on disk before the file is read.
        std::ofstream f(grande, std::ios::binary);
        f.seekp(static_cast<std::streamoff>(conve::kBytesMaximo));
        f.put('x');
    }
    // Reaching the line after the call means the file was accepted. An exception of another type
    // is not caught here and fails the test as well.
    try {
        conve::LeerArchivoTexto(grande);
        ADD_FAILURE() << "read";
    } catch (const files::ErrorArchivo& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(conve::kBytesMaximo) + " bytes"), std::string::npos);
    }
    const auto ene = dir / "ene.txt";
    // The byte D1 followed by "o" is not a valid UTF-8 sequence, so these bytes can be read as
    // Windows-1252 alone.
    files::EscribirArchivo(ene, "A\xd1o\n");   // Windows-1252 "Ñ"
    EXPECT_EQ(conve::LeerArchivoTexto(ene), "AÑo\n");
    std::filesystem::remove_all(dir);
}

// A file saved as UTF-8, with or without its mark, keeps its names; one in Windows-1252 too.
TEST_F(Convertidor, AUtf8FileIsReadAsUtf8WithOrWithoutItsMark) {
    const std::string texto = archivo({debe().set(11, "Compañía Ñandú"), haber().set(11, "Compañía Ñandú")});
    struct Caso {
        const char* nombre;
        std::string bytes;
    };
    const Caso casos[] = {
        {"UTF-8", texto},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + texto},
        {"Windows-1252", files::CodificarWindows1252(texto).bytes},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("conve_utf8_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto f = dir / "asientos.txt";
        files::EscribirArchivo(f, c.bytes);
        conve::Contribuyentes ninguno(nullptr);
        // Each case imports the same voucher 006-000010, and a number already in the month is
        // refused. Rolling back after each case frees the number for the next.
        auto tx = db().transaction();
        const auto r = conve::ImportarArchivo(ctx(), {}, f, ninguno);
        EXPECT_TRUE(r.completo) << r.error << todos(r.verificacion);
        // Chain = 0 counts just the two typed lines; destination lines generated for the same
        // voucher are left out.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '006' AND Numero = '000010' AND Chain = 0 AND "
                         "Detalle = ?1", {Value("Compañía Ñandú")}),
                  2);
        tx.rollback();
    }
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------------------ refused lines

TEST_F(Convertidor, MalformedLinesAreListedWithLineAndReasonAndNothingIsWritten) {
    // Ten digits plus their computed check digit: a number that passes the RUC check yet is not in
    // the auxiliary table, so the cases using it get past that check to the one they are about.
    const std::string nuevoRuc = "2055555555" + std::to_string(common::DigitoVerificadorRUC("2055555555"));
    struct Caso {
        std::string linea;
        std::string razon;
        bool agregar = false;
        bool sinRuc = false;   // "No Validar el RUC"
    };
    // Each line breaks one rule. 20100000008 appears twice on purpose: its check digit is wrong,
    // so it is refused as a RUC, but with that validation turned off it gets as far as the table
    // lookup and fails there. The text with a NUL is given its length for the same reason as in
    // the parser's test.
    const std::vector<Caso> casos = {
        {std::string(2u << 20, 'x'), "Línea demasiado larga"},
        {std::string("006\t000010\t6591\t\t01\tF001\t1\0 23\t15/04/24\t1.00\t\tN", 40), "Carácter de control"},
        {debe().set(8, "12,50").texto(), "Mal Importe Debe: 12,50"},
        {debe().set(7, "31/02/21").texto(), "Mal Fecha(ver formato): 31/02/21"},
        {debe().set(7, "5/1/21").texto(), "Mal Fecha(ver formato): 5/1/21"},
        {debe().set(10, "n").texto(), "Mal Moneda: n"},
        {haber().set(3, "20100000008").texto(), "Mal Código RUC: 20100000008"},
        {haber().set(3, nuevoRuc).hasta(17).texto(), "Mal Código Tipo de Auxiliar EN BLANCO", true},
        {haber().set(3, nuevoRuc).texto(), "Auxiliar no en Tabla: " + nuevoRuc},
        {haber().set(3, "20100000008").texto(), "Auxiliar no en Tabla: 20100000008", false, true},
        {haber().set(3, "C-77").texto(), "Auxiliar no en Tabla: [C-77]"},
        {haber().set(3, "   ").texto(), "Auxiliar Vacio: [   ]"},
        {debe("000001").texto(), "Número de Voucher ya se encuentra registrado: 006-000001"},
        {debe().set(8, "-5.00").texto(), "Importe negativo en el Debe: -5.00"},
        {debe().set(8, "5.00").set(9, "1.00").texto(), "Importe en el Debe y en el Haber"},
        {debe().set(0, "999").texto(), "Mal Código Voucher: 999"},
        {debe().set(2, "9999999").texto(), "Mal Cuenta: 9999999"},
        {debe().hasta(3).texto(), "Faltan columnas"},
        {debe().set(10, "E").set(7, "16/04/24").texto(), "Sin Tipo de Cambio para moneda extranjera: 16/04/2024"},
        // A system voucher type takes no national adjustment from a file: its amount is foreign.
        {debe().set(0, kTipoSistema).set(10, "E").set(7, "16/04/24").texto(),
         "Sin Tipo de Cambio para moneda extranjera: 16/04/2024"},
        // Beyond the range of an amount once converted at the line's rate.
        {debe().set(10, "E").set(8, "922337203685477.58").texto(),
         "Importe fuera de rango en el Debe: 922337203685477.58"},
    };
    // The foreign lines dated 16/04/24 must find no rate, whatever the posted year holds for that
    // day. The row goes before the snapshot is taken.
    db().execute("DELETE FROM Ca WHERE Fecha = ?1", {Value(*db::Date::make(2024, 4, 16))});
    // One snapshot serves all the cases, since none of them may write.
    const auto antes = foto();
    for (const auto& c : casos) {
        conve::Opciones o;
        o.chkAuxiliares = c.agregar;
        o.chkNRuc = c.sinRuc;
        const auto r =
            importar(archivo({debe(), haber()}) + c.linea + "\n" + archivo({debe("000011"), haber("000011")}), o);
        SCOPED_TRACE(c.razon);
        EXPECT_FALSE(r.completo);
        // A refusal by the check goes to the list of errors; this text is for an import stopped
        // for another reason, such as a locked month or a database failure.
        EXPECT_EQ(r.error, "");
        // Exactly one: the bad line must not also bring a second complaint that its voucher is out
        // of balance.
        ASSERT_EQ(r.verificacion.errores.size(), 1u) << todos(r.verificacion);
        // rfind with position 0 tests for a prefix, here the line number. The output is cut to 200
        // characters because one case feeds a line of two megabytes.
        EXPECT_EQ(r.verificacion.errores[0].rfind(" 3 ", 0), 0u) << r.verificacion.errores[0].substr(0, 200);
        EXPECT_NE(r.verificacion.errores[0].find(c.razon), std::string::npos) << r.verificacion.errores[0].substr(0, 200);
        // The refused line is counted too.
        EXPECT_EQ(r.verificacion.lineas, 5);
        EXPECT_EQ(foto(), antes);
    }
}

// A voucher of the file whose debits and credits differ in national currency is refused whole,
// listed at its last line with both sums; nothing of the file is written.
TEST_F(Convertidor, AVoucherThatDoesNotBalanceIsRefusedWithBothSums) {
    struct Caso {
        const char* nombre;
        std::vector<Campos> lineas;   // after a balanced voucher 000010
        std::string error;            // empty: the file imports
    };
    const std::vector<Caso> casos = {
        {"a single credit line", {haber("000042", "150.00")},
         " 3 Existe Diferencia entre Debe y Haber del Asiento 006-000042 en moneda nacional: Debe 0.00, Haber 150.00"},
        {"a cent off", {debe("000042", "150.00"), haber("000042", "149.99")},
         " 4 Existe Diferencia entre Debe y Haber del Asiento 006-000042 en moneda nacional: Debe 150.00, Haber 149.99"},
        {"equal in foreign units, not in national currency",
         {debe("000042", "40.00").set(10, "E"), haber("000042", "40.00")},
         " 4 Existe Diferencia entre Debe y Haber del Asiento 006-000042 en moneda nacional: Debe 150.00, Haber 40.00"},
        {"balanced once converted", {debe("000042", "40.00").set(10, "E"), haber("000042", "150.00")}, ""},
        {"sums beyond the range of an amount",
         {debe("000042", "500000000000000.00"), debe("000042", "500000000000000.00"), haber("000042", "1.00")},
         " 5 Importe fuera de rango en las sumas del Asiento 006-000042"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case that imports would leave voucher 000010 in the month and make the next case
        // fail for a repeated number, so each one is rolled back.
        auto tx = db().transaction();
        const auto antes = foto();
        std::vector<Campos> lineas = {debe(), haber()};
        lineas.insert(lineas.end(), c.lineas.begin(), c.lineas.end());
        const auto r = importar(archivo(lineas));
        if (c.error.empty()) {
            EXPECT_TRUE(r.completo) << r.error << todos(r.verificacion);
        } else {
            EXPECT_FALSE(r.completo);
            EXPECT_EQ(r.error, "");
            // Compares the whole list, so the balanced voucher in the same file must not be
            // reported.
            EXPECT_EQ(r.verificacion.errores, std::vector<std::string>{c.error});
            EXPECT_EQ(foto(), antes);
        }
        tx.rollback();
    }
}

// An amount at the top of the range: refused in Spanish by its line and column, never the
// whole import failing on an English word; a balance it would carry past the range names the line.
TEST_F(Convertidor, AnAmountAtTheTopOfTheRangeIsRefusedByItsLine) {
    const std::string tope = "922337203685477.58";
    const auto antes = foto();
    // The amount sits on both sides of voucher 000011, so the voucher balances. The refusal is
    // expected in the import's own error, starting with "Línea 3:", and not in the check's list.
    const auto r = importar(archivo({debe(), haber(), debe("000011", tope), haber("000011", tope)}));
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error.find("overflow"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.rfind("Línea 3: importe fuera de rango en el Debe: " + tope + ".", 0), 0u) << r.error;
    EXPECT_EQ(foto(), antes);
}

TEST_F(Convertidor, TheCheckStopsAt201LinesInError) {
    // 300 copies of one bad line, more than the check lists before it stops.
    std::vector<Campos> l(300, debe().set(10, "X"));
    const auto r = importar(archivo(l));
    EXPECT_EQ(r.verificacion.errores.size(), conve::kErroresMaximos);
    EXPECT_TRUE(r.verificacion.detenida);
    EXPECT_EQ(r.verificacion.errores[6], " 7 Mal Moneda: X");
}

// ------------------------------------------------------------------------ imports

TEST_F(Convertidor, AnImportPostsLikeARecoveryOfTheMonthAndMovesTheForeignBalance) {
    // Kept to show that the foreign cell examined further down did not exist before the import.
    const auto antes = CeldasSaldos();
    const auto r = importar(archivo({debe(), haber(), debe("000011", "40.00").set(10, "E"),
                                     haber("000011", "40.00").set(10, "E")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    // Counts the lines of the file; the destination lines generated from them are counted apart in
    // destinos.
    EXPECT_EQ(r.lineas, 4);
    EXPECT_GT(r.destinos, 0);
    EXPECT_EQ(conve::MensajeImportacion(r).rfind(" 4 Registros Importados", 0), 0u);

    auto st = db().prepare("SELECT ORDEN, Usuario, Cuenta, Auxiliar, Fecha_Documento, Cambio, Chain, Numero, ORDENId "
                           "FROM Tr052024 WHERE Tipo = '006' AND Numero IN ('000010', '000011') ORDER BY Registro");
    int tipeadas = 0;
    // The numbering check restarts when the voucher number changes. It relies on Registro order
    // keeping each voucher's lines together.
    std::string voucher;
    int orden = 0;
    while (st.step()) {
        EXPECT_EQ(st.columnText(1), "ANA");
        EXPECT_EQ(st.columnText(4), "2024-04-15");
        // Each voucher's lines numbered in their order, destination lines among them.
        if (st.columnText(7) != voucher) {
            voucher = st.columnText(7);
            orden = 0;
        }
        // ORDEN and ORDENId must both run 1, 2, 3... without gaps, so a destination line takes up
        // a number just as a typed one does.
        EXPECT_EQ(st.columnInt(0), ++orden);
        EXPECT_EQ(st.columnInt(8), orden);
        if (st.columnInt(6) == 0) {
            ++tipeadas;
            EXPECT_EQ(st.columnText(5), "V");
        }
    }
    EXPECT_EQ(tipeadas, 4);
    // The account is stored padded to seven characters, hence the blanks in the literal.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Cuenta = '4212   ' AND Auxiliar = ?1 AND Tipo = '006' "
                     "AND Numero = '000010'", {Value(contable::kProveedor)}), 1);
    // Debe > 0 picks the debit of the two typed lines of voucher 000011. Its amount is kept in
    // foreign units, and the national column holds 40.00 x 3.75 = 150.00.
    auto me = db().prepare("SELECT DebeME, DebeMN FROM Tr052024 WHERE Numero = '000011' AND Moneda = 'E' AND "
                           "Chain = 0 AND Debe > 0");
    ASSERT_TRUE(me.step());
    EXPECT_EQ(me.columnCurrency(0), cur("40.00"));
    EXPECT_EQ(me.columnCurrency(1), cur("150.00"));
    const auto despues = CeldasSaldos();
    // Keys of the balance map are table, account and period column; this one is the foreign
    // balance of 6591 in period 05.
    const std::string ex = "Ex2024|6591|" + plugins::columnaPeriodo(5, 0);
    EXPECT_FALSE(antes.count(ex));
    // Both debits move the foreign balance: the national 100.00 counts as 100.00 / 3.75 = 26.67,
    // and the foreign line adds its own 40.00, giving 66.67.
    EXPECT_EQ(despues.count(ex) ? despues.at(ex) : Currency(), cur("26.67") + cur("40.00"));

    recovery::Avance silencio;
    // The recovery works the balances out again. Equal cells afterwards mean that the import's
    // running update and the recovery agree to the cent.
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({false, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(CeldasSaldos(), despues);
}

// An imported file, in both currencies with its destination lines, followed by a full recovery
// of the year (after one that brings the year to the rates of the test): no column of any balance
// row changes.
TEST_F(Convertidor, AFullRecoveryAfterAnImportChangesNoBalanceCell) {
    recovery::Avance silencio;
    ASSERT_TRUE(recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false}).completo);
    // 40.01 x 3.75 is 150.0375, which has no exact value in cents, so any difference in rounding
    // between the import and the recovery would show up in a cell.
    const auto r = importar(archivo({debe(), haber(), debe("000011", "40.01").set(10, "E"),
                                     haber("000011", "40.01").set(10, "E")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    // An empty text means that no cell changed; otherwise the text shows what did.
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

TEST_F(Convertidor, ReferencesAccountsAndBlankLinesAreWrittenAsChecked) {
    // Makes document type 07 ask for a reference, while type 01, used by the default line, keeps
    // none. The test needs one of each.
    db().execute("UPDATE Do2024 SET Referencia = 1 WHERE Codigo = '07'");
    // Takes the line by value, so the caller's line is not altered. The short codes "7" and "1"
    // and the blanks around F001 are deliberate: they must be stored as 07, 01 and F001.
    const auto refiere = [](Campos k) {
        return k.set(4, "7").set(13, "1").set(14, " F001 ").set(15, "55").set(16, "10/04/2024");
    };
    // A bad reference date is refused when the document type asks for a reference.
    auto mala = importar(archivo({refiere(debe()).set(16, "31/02/24"), refiere(haber())}));
    ASSERT_EQ(mala.verificacion.errores.size(), 1u) << todos(mala.verificacion);
    EXPECT_EQ(mala.verificacion.errores[0], " 1 Mal Fecha Referencia(ver formato): 31/02/24");

    // The third line of this file holds just two blanks, which counts as a blank line. In voucher
    // 000011 the reference type 99 and the date "basura" would be errors if they were checked, but
    // its document type asks for no reference.
    const auto r = importar(archivo({refiere(debe()).set(2, " 6591 "), refiere(haber())}) + "  \r\n" +
                            archivo({debe("000011").set(13, "99").set(16, "basura"), haber("000011")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(r.lineas, 4);
    EXPECT_EQ(r.verificacion.vacias, 1);
    EXPECT_NE(conve::MensajeImportacion(r).find(" 1 Líneas en blanco omitidas"), std::string::npos);
    auto st = db().prepare("SELECT Cuenta, Tipo_Documento, Codigo_Referencia, Serie_Referencia, Numero_Referencia, "
                           "Fecha_Referencia, ORDEN FROM Tr052024 WHERE Tipo = '006' AND Chain = 0 AND Numero = ?1 "
                           "ORDER BY Registro");
    st.bind(1, Value("000010"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "6591   ");   // the account as checked
    EXPECT_EQ(st.columnText(1), "07");
    EXPECT_EQ(st.columnText(2), "01");
    EXPECT_EQ(st.columnText(3), "F001");
    EXPECT_EQ(st.columnText(4), "55");
    EXPECT_EQ(st.columnText(5), "2024-04-10");
    // The same statement runs again for the second voucher, so it is reset before the new number
    // is bound.
    st.reset();
    // A document type that asks for no reference keeps none, whatever the columns hold; the
    // blank line before the voucher takes no number: it is the voucher's first line.
    st.bind(1, Value("000011"));
    ASSERT_TRUE(st.step());
    // An absent reference type is stored as two blanks, the width of the code, while the reference
    // number is stored empty.
    EXPECT_EQ(st.columnText(2), "  ");
    EXPECT_EQ(st.columnText(4), "");
    EXPECT_EQ(st.columnInt(6), 1);
}

TEST_F(Convertidor, FortyThousandGoodLinesImportWhole) {
    // Without destinations for 6591 the import adds no generated lines, so the rows gained must
    // equal the 40,000 lines of the file.
    db().execute("DELETE FROM MPl2024 WHERE Cuenta_Generadora = '6591'");
    std::string t;
    // Numbers run from 100000 to 119999: six digits each, one balanced pair per voucher.
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(100000 + i);
        t += debe(n, "1.00").texto() + "\n" + haber(n, "1.00").texto() + "\n";
    }
    const auto antes = contar("SELECT COUNT(*) FROM Tr052024");
    const auto r = importar(t);
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion).substr(0, 500);
    EXPECT_EQ(r.lineas, 40000);
    EXPECT_EQ(r.verificacion.vouchers, 20000);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024") - antes, 40000);
    // A second import of the same file finds its voucher keys in the month.
    EXPECT_FALSE(importar(t).completo);
}

TEST_F(Convertidor, PipesAndQuotesInADetailAreStoredVerbatim) {
    // Quotes, a semicolon, a double dash and a pipe would all do damage if the text were pasted
    // into SQL or split on a separator. The search binds the same string, so one altered character
    // gives a count of 0.
    const std::string detalle = "Pago \"urgente\" | 'ref' ; -- x";
    const auto r = importar(archivo({debe().set(11, detalle), haber()}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Detalle = ?1 AND Chain = 0", {Value(detalle)}), 1);
}

TEST_F(Convertidor, AFailureAtLine500Of1000ChangesNothing) {
    const std::string nuevoRuc = "2055555555" + std::to_string(common::DigitoVerificadorRUC("2055555555"));
    std::vector<Campos> l;
    for (int i = 0; i < 500; ++i) {
        const std::string n = std::to_string(100000 + i);
        l.push_back(debe(n, "1.00"));
        l.push_back(haber(n, "1.00").set(3, i == 3 ? nuevoRuc : contable::kProveedor).set(17, "6"));
    }
    conve::Opciones o;
    o.chkAuxiliares = true;
    const auto antes = foto();
    // The hook is called with the number of the line about to be handled. Throwing at 500 stops
    // the import in the middle of the file, and the exception's text must come back in error
    // instead of leaving Importar.
    imhec::antesDeLinea = [](int n) {
        if (n == 500) throw db::DbError(db::jet::General, "falla inyectada");
    };
    const auto r = importar(archivo(l), o);
    // The hook is shared by later imports: left in place, it would also stop the second import
    // below and those of other tests.
    imhec::antesDeLinea = {};
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, "falla inyectada");
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(foto(), antes);
    // The same file now goes in whole, which shows that the injected failure was the sole obstacle
    // and that no voucher number was left behind by the first attempt.
    const auto bien = importar(archivo(l), o);
    ASSERT_TRUE(bien.completo) << bien.error << todos(bien.verificacion);
    EXPECT_EQ(bien.lineas, 1000);
    EXPECT_EQ(bien.auxiliares, 1);
    // The new auxiliary has its number both as code and as RUC, and its document type 000006 comes
    // from the "6" in column R.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Au2024 WHERE Auxiliar = ?1 AND RUC = ?1 AND Usuario = 'ANA' AND "
                     "Tipo_Documento = '000006'", {Value(nuevoRuc)}), 1);
}

TEST_F(Convertidor, ALockedMonthIsRefused) {
    // Period 05 is April, so this is the flag that closes the month the import writes to. The
    // column name goes through quoteName because of its "ñ".
    db().execute("UPDATE xCtbCierres SET Abril = 1 WHERE " + db::quoteName("Año") + " = '2024'");
    const auto antes = foto();
    const auto r = importar(archivo({debe(), haber()}));
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, app::TextoMensajeEstandar(7));
    EXPECT_EQ(foto(), antes);
}

// Another workstation locks April while the import waits for its write lock: the lock is read
// under the import's own write lock, and nothing is written.
TEST_F(Convertidor, AMonthLockedWhileTheImportWaitsIsRefused) {
    const auto antes = foto();
    // The import runs as a callback so that the helper can lock period 05 of 2024 from elsewhere
    // while the import is still waiting to write.
    const auto r = ConBloqueoMientrasEspera(s.BaseEmpresa, s.ClaveBase, "2024", "05", [&] {
        return importar(archivo({debe(), haber(), debe("000011"), haber("000011")}));
    });
    EXPECT_FALSE(r.completo) << conve::MensajeImportacion(r);
    EXPECT_EQ(r.error, asientos::kMesBloqueadoSupervisor);
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(foto(), antes);
}

// ------------------------------------------------------------------------ destination lines

TEST_F(Convertidor, DestinationSharesAreInCentsWithTheRemainder) {
    // The posted year's own destinations for both accounts are removed, so the lines found come
    // from the three rows inserted next.
    db().execute("DELETE FROM MPl2024 WHERE Cuenta_Generadora IN ('6591', '951')");
    db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
                 "('6591', '951', 50, 0), ('6591', '971', 50, 0), ('6591', '791', 0, 100)");
    auto r = importar(archivo({debe("000010", "100.01"), haber("000010", "100.01")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    using V = std::vector<std::pair<std::string, Currency>>;
    // Half of 100.01 is 50.005: 951 gets 50.00 and 971, the last debit share, takes the remaining
    // 50.01, so the two add up to the 100.01 credited to 791.
    EXPECT_EQ(automaticas("000010"), (V{{"951 D", cur("50.00")}, {"971 D", cur("50.01")}, {"791 H", cur("100.01")}}));

    // A chain A -> B -> C at 50 %: C in cents.
    db().execute("DELETE FROM MPl2024 WHERE Cuenta_Generadora IN ('6591', '951')");
    // 951 takes all of the 100.01 and passes half on to 971. The second share is worked out from
    // the destination line: 50 % of 100.01 is 50.005, kept as 50.00.
    db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('6591', '951', 100, 0), "
                 "('951', '971', 50, 0)");
    r = importar(archivo({debe("000011", "100.01"), haber("000011", "100.01")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(automaticas("000011"), (V{{"951 D", cur("100.01")}, {"971 D", cur("50.00")}}));
}

TEST_F(Convertidor, ADestinationCycleGivesItsMessageAndWritesNothing) {
    // Closes a ring by sending 971 back to 6591; it relies on the posted year's destinations
    // already leading from 6591 to 971.
    db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('971', '6591', 100, 0)");
    const auto antes = foto();
    const auto r = importar(archivo({debe(), haber()}));
    EXPECT_FALSE(r.completo);
    EXPECT_NE(r.error.find("Las cuentas de destino forman un ciclo"), std::string::npos) << r.error;
    EXPECT_EQ(foto(), antes);
}

// ------------------------------------------------------------------------ the taxpayer file

TEST_F(Convertidor, AMissingAuxiliaryIsNamedFromTheTaxpayerFileWhichIsOnlyRead) {
    // The check digit is computed so that the number passes as a real RUC and its absence from the
    // auxiliary table is all that remains to be solved.
    const std::string ruc = "2066666666" + std::to_string(common::DigitoVerificadorRUC("2066666666"));
    const auto ruta = tmp.path() / "Contribuyentes.db";
    {
        // The block closes the connection that creates the file before it is opened again below,
        // the way the import finds it.
        auto t = db::Database::create(ruta);
        t.execute("CREATE TABLE ruc0 (Ruc TEXT, Nombre TEXT)");
        t.execute("CREATE INDEX Ruc11 ON ruc0 (Ruc)");
        t.execute("INSERT INTO ruc0 VALUES (?1, 'Contribuyente Uno S.A.')", {Value(ruc)});
    }
    auto t = db::Database::open(ruta, std::string());
    conve::Contribuyentes k(&t);
    EXPECT_EQ(k.Nombre(ruc), std::optional<std::string>("Contribuyente Uno S.A."));
    // A number the file does not hold gives no name, not an empty one.
    EXPECT_FALSE(k.Nombre("20100000009"));
    // Default options: adding missing auxiliaries is not requested, yet this one is added because
    // the taxpayer file supplies its name.
    const auto r = conve::Importar(ctx(), {}, archivo({debe(), haber().set(3, ruc)}), k);
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(r.auxiliares, 1);
    // Column R is blank on this line, so the document type 000006 does not come from the imported
    // text.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Au2024 WHERE Auxiliar = ?1 AND Nombre = 'Contribuyente Uno S.A.' AND "
                     "Tipo_Documento = '000006'", {Value(ruc)}), 1);
    // Without it the code is not in the table.
    conve::Contribuyentes ninguno(nullptr);
    // A second unused number and a new voucher are needed because the first import has already
    // stored its own.
    const std::string otro = "2077777777" + std::to_string(common::DigitoVerificadorRUC("2077777777"));
    const auto sin = conve::Importar(ctx(), {}, archivo({debe("000012"), haber("000012").set(3, otro)}), ninguno);
    ASSERT_EQ(sin.verificacion.errores.size(), 1u);
    EXPECT_EQ(sin.verificacion.errores[0], " 2 Auxiliar no en Tabla: " + otro);
}

} // namespace
} // namespace vorlan::test
