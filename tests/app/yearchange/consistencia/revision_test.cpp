// The consistency check's engine on the posted year: the line checks as one table of planted
// lines, the voucher and class sums, a planted period with exactly its rows, the interruption,
// the master-data checks, the balance test's stamp and the options.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "consistencia/RevisionConsistencia.h"
#include "empresa_contable.h"

namespace vorlan::consistencia {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of FilaError. It leaves out the record id that the ACTIVOS rows carry as a fifth value, so two
// rows that differ in nothing else print alike.
inline void PrintTo(const FilaError& f, std::ostream* os) {
    *os << "{" << f.Tipo << "|" << f.Numero << "|" << f.Linea << "|" << f.Descripcion << "}";
}
} // namespace vorlan::consistencia

namespace vorlan::test {
namespace {

using consistencia::FilaError;
using consistencia::RevisionConsistencia;

// A journal line as the check reads it; the defaults make a line without faults in period 05.
struct L {
    std::string tipo = "011", numero = "000001", cuenta = "1041";
    // Amounts are text that agregar hands to db::Currency::parse, so a third decimal as in
    // "100.006" reaches the table without passing through a double.
    const char* debe = "100.00";
    const char* haber = "0";
    std::string moneda = "N", tipoDoc = "01", serie = "F001", numDoc = "00000001";
    std::string fechaDoc = "2024-04-10", detalle = "Prueba";
    double cambio = 3.7;
    // Comes back as Linea in the reported row, which is how a test tells which line of a voucher a
    // row points at.
    int orden = 1;
    std::string auxiliar, cc, grupo, activo, tipoActivo, numeroActivo;
    // 1980-01-01 plays the part of "no date": a credit note left with this default is reported as
    // having a blank reference date, [01/01/1980]. An empty string is something else, since
    // agregar stores it as NULL.
    std::string codRef, serieRef, numRef, fechaRef = "1980-01-01";
    std::string medio, flujo, fechaOp = "1980-01-01";
};

// The accounts the planted lines use: of analysis, asking for nothing unless a case says so.
const std::vector<std::string> kCuentas = {"1041", "1051", "1212", "4212", "6011", "2011", "6111", "6311",
                                           "9411", "7911", "33411", "656"};

// Fixture whose month table starts empty, so that a run sees just the lines a test plants with
// agregar. The helpers are public because the preparar functions of Caso call them from outside
// the class.
class Consistencia : public EmpresaContable {
public:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the code below would go on with a company that was not set up.
        if (HasFatalFailure()) return;
        for (const auto& c : kCuentas) cuenta(c);
        // The base fixture brings posted lines, and any of them left here would add rows to the
        // exact lists the tests compare.
        base().execute("DELETE FROM " + db::quoteName(s.ArchivoTrMes));
    }
    db::Database& base() { return s.BaseEmpresa; }
    // The name comes back already quoted, ready to be joined into SQL text.
    std::string tabla(int i) { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); }

    // Makes `codigo` an account of the chart with the given flags (column = value, SQL literals).
    void cuenta(const std::string& codigo, const std::string& columnas = "") {
        // Deleting first makes each call a full reset: flags given by an earlier call disappear
        // with the old row, and no second row for the code is left.
        base().execute("DELETE FROM " + tabla(shell::tabla::Pl) + " WHERE Cuenta = ?1", {db::Value(codigo)});
        base().execute("INSERT INTO " + tabla(shell::tabla::Pl) + " (Cuenta, Nombre, Analisis, Longitud) VALUES (?1, 'C', 1, ?2)",
                       {db::Value(codigo), db::Value(static_cast<int>(codigo.size()))});
        // The text is pasted into the statement as it stands and runs after the insert, so it can
        // also override the defaults, as "Analisis = 0" does for account 10411.
        if (!columnas.empty())
            base().execute("UPDATE " + tabla(shell::tabla::Pl) + " SET " + columnas + " WHERE Cuenta = ?1", {db::Value(codigo)});
    }

    // Moves the fixture to another month. MesProceso has to be set before InitTableNames, because
    // the delete below and every later agregar use the table name for that month. Call it before
    // planting lines, since it empties the table.
    void periodo(const std::string& mes) {
        s.MesProceso = mes;
        shell::InitTableNames(s);
        contable::TablaLineas(base(), mes, "2024");
        base().execute("DELETE FROM " + db::quoteName(s.ArchivoTrMes));
    }

    void agregar(const L& l) {
        // The parse results are dereferenced unchecked here and for the dates, so a case must give
        // text that parses, even when the value is meant to be a fault for the check.
        const auto debe = *db::Currency::parse(l.debe);
        const auto haber = *db::Currency::parse(l.haber);
        // Everything except "E" counts as national currency, including the faulty codes "n" and
        // "X". A line of 100.00 with currency "X" therefore stores DebeMN = 100.00 and DebeME = 0,
        // and it still weighs in the national balance of its voucher.
        const bool nacional = l.moneda != "E";
        const auto fecha = [](const std::string& f) { return f.empty() ? db::Value::null() : db::Value(*db::Date::parse(f)); };
        // TipoNumero is the two keys joined: "011" and "000001" give "011000001", the form shown
        // in the operation date message. Debe and Haber hold the amount in either currency, while
        // just one of the MN and ME pairs receives it and the other gets zero.
        base().execute(
            "INSERT INTO " + db::quoteName(s.ArchivoTrMes) +
                " (Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Grupo, Centro_de_Costo, Tipo_Documento, Serie_Documento,"
                " Numero_Documento, Fecha_Documento, Detalle, Moneda, Codigo_Referencia, Serie_Referencia,"
                " Numero_Referencia, Fecha_Referencia, Tipo_de_Cambio, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME,"
                " ORDEN, Medio_de_Pago, Flujo, Activo, Tipo_Activo, Numero_Activo, Fecha_Operacion, Mes)"
                " VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,"
                "?26,?27,?28,?29,?30,?31,?32)",
            {db::Value(l.tipo), db::Value(l.numero), db::Value(l.tipo + l.numero), db::Value(l.cuenta),
             db::Value(l.auxiliar), db::Value(l.grupo), db::Value(l.cc), db::Value(l.tipoDoc), db::Value(l.serie),
             db::Value(l.numDoc), fecha(l.fechaDoc), db::Value(l.detalle), db::Value(l.moneda), db::Value(l.codRef),
             db::Value(l.serieRef), db::Value(l.numRef), fecha(l.fechaRef), db::Value(l.cambio), db::Value(debe),
             db::Value(haber), db::Value(nacional ? debe : db::Currency()), db::Value(nacional ? haber : db::Currency()),
             db::Value(nacional ? db::Currency() : debe), db::Value(nacional ? db::Currency() : haber),
             db::Value(l.orden), db::Value(l.medio), db::Value(l.flujo), db::Value(l.activo),
             db::Value(l.tipoActivo), db::Value(l.numeroActivo), fecha(l.fechaOp), db::Value(s.MesProceso)});
    }

    // Reads all the options, changes one and writes them back, so the others keep their values.
    // The change is stored in the company's database and lasts for later runs in the same test
    // until it is written again.
    void opcion(const char* campo, int valor) {
        auto o = consistencia::LeerOpciones(base());
        o.poner(campo, valor);
        consistencia::GrabarOpciones(base(), o);
    }

    // The run with the balances taken as verified.
    std::vector<FilaError> correr(bool anexos = false, std::function<bool()> escape = {}) {
        RevisionConsistencia r(s);
        // Zero for every period keeps the request to recover balances out of the rows.
        // BalanceTestNamesThePeriodToRecover shows what another value does.
        r.VerificarSaldos = [](int) -> std::int16_t { return 0; };
        r.Escape = std::move(escape);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the rows gathered so far are still returned.
        EXPECT_TRUE(r.BringReport(anexos)) << r.error();
        return r.filas();
    }
    // Keeps the order of the rows but drops type, number and line, so tests that compare through
    // it do not notice a row attached to the wrong line. PlantedPeriodGivesExactlyItsRows compares
    // whole rows.
    static std::vector<std::string> descripciones(const std::vector<FilaError>& filas) {
        std::vector<std::string> d;
        for (const auto& f : filas) d.push_back(f.Descripcion);
        return d;
    }
};

// One entry of the line check table. The month comes last and has a default, so that a case names
// it only when it needs another period.
struct Caso {
    const char* nombre;
    std::function<void(Consistencia&)> preparar;   // chart, masters or options; may be empty
    std::vector<L> lineas;
    std::vector<std::string> esperado;             // the rows' descriptions, in order
    std::string mes = "05";
};

// Starts from the faultless default line and applies the changes, so a case spells out only what
// differs from it.
L con(std::function<void(L&)> f) {
    L l;
    f(l);
    return l;
}

TEST_F(Consistencia, EachLineCheckGivesItsText) {
    opcion("swMN", 0);   // single lines: the voucher balance is tested elsewhere
    opcion("swME", 0);
    const std::string sin = consistencia::kSinErrores;
    // The faults of one line are joined into one row, and a line without faults gives none;
    // kSinErrores appears when the whole run finds nothing. In the payment method case four lines
    // give two rows: 3500.00 in "N" and 1000.00 in "E" are reported, while 3499.99 and the 3500.00
    // with method "001" pass.
    const std::vector<Caso> casos = {
        {"clean line", {}, {L{}}, {sin}},
        {"length 6 under levels 21112", [](Consistencia& t) { t.cuenta("101112"); },
         {con([](L& l) { l.cuenta = "101112"; })},
         {" Cuenta no tiene el número de dígitos: [2, 3, 4, 5, 7, digitos [101112]. Corregir antes de Recuperar los "
          "Saldos."}},
        {"length 4 with trailing blanks", {}, {con([](L& l) { l.cuenta = "1041  "; })}, {sin}},
        {"missing account, not of analysis", [](Consistencia& t) { t.cuenta("10411", "Analisis = 0"); },
         {con([](L& l) { l.cuenta = "8888"; }), con([](L& l) { l.cuenta = "10411", l.orden = 2; })},
         {" Cuenta: 8888 no en el Plan de Ctas.", " Cuenta no es de análisis: 10411"}},
        {"cost centre missing names the cost centre",
         [](Consistencia& t) { t.cuenta("1041", "Costo = 1"); },
         {con([](L& l) { l.cc = "0199"; }), con([](L& l) { l.orden = 2; })},
         {" Cuenta: 0199 no en el Plan de Ctas.,  C.Costo: 0199",
          " Cuenta: 1041 Falta el C.C.,  C.Costo: , [1041] Centro de Costo no debe estar en blanco, 1041"}},
        {"budget elements",
         [](Consistencia& t) { t.cuenta("1041", "Ingreso_Presupuesto = '0101', Egreso_Presupuesto = '0199'"); },
         {L{}}, {" Egreso: 0199"}},
        {"voucher type and number", {}, {con([](L& l) { l.tipo = "0A9", l.numero = "  "; })},
         {" Código Voucher: 0A9,  Mal Nº Voucher:[  ]"}},
        {"credit and debit notes with and without reference", {},
         {con([](L& l) { l.tipo = "700", l.cuenta = "1212", l.tipoDoc = "07"; }),
          con([](L& l) {
              // This note has its reference complete and dated before the period, so it adds no
              // row. The single expected row belongs to the first note, which has no reference at
              // all.
              l.tipo = "700", l.cuenta = "1212", l.tipoDoc = "08", l.numero = "000002", l.codRef = "01",
              l.serieRef = "F001", l.numRef = "00000001", l.fechaRef = "2024-03-05";
          })},
         {"(PLE) Falta Documento de Referencia, (PLE) Fecha de Referencia esta en blanco:[01/01/1980],  Se requiere "
          "Documento de Referencia:[00000001],  Se requiere la Serie del Documento de Referencia:[00000001],  Se "
          "requiere el Número del Documento de Referencia:[00000001],  Se requiere la Fecha del Documento de "
          "Referencia:[00000001]"}},
        {"reference dated after the period", {},
         {con([](L& l) {
             // Period 05 ends on 30 April, as the document date case confirms: 2024-04-30 passes
             // and 2024-05-01 does not. A reference of 2 May is therefore too late.
             l.tipo = "700", l.cuenta = "1212", l.tipoDoc = "07", l.codRef = "01", l.serieRef = "F001",
             l.numRef = "00000001", l.fechaRef = "2024-05-02";
         })},
         {"(PLE) Fecha de referencia debe ser menor o igual al periodo de registro:[02/05/2024]"}},
        {"payment method at the thresholds", {},
         {con([](L& l) { l.debe = "3500.00"; }), con([](L& l) { l.debe = "3499.99", l.numero = "000002"; }),
          con([](L& l) { l.cuenta = "1051", l.moneda = "E", l.debe = "1000.00", l.numero = "000003"; }),
          con([](L& l) { l.debe = "3500.00", l.medio = "001", l.numero = "000004"; })},
         {"(PLE) Falta Medio de Pago", "(PLE) Falta Medio de Pago"}},
        {"description with a bar, empty", {},
         {con([](L& l) { l.detalle = "a|b"; }), con([](L& l) { l.detalle = "", l.numero = "000002"; })},
         {"(PLE) En el Campo de Detalle debe retirar el | :[a|b]", "(PLE) Campo de Detalle en Blanco:[]"}},
        {"document dates around period 05", {},
         {con([](L& l) { l.fechaDoc = "2024-04-30"; }), con([](L& l) { l.fechaDoc = "2024-05-01", l.numero = "000002"; }),
          con([](L& l) { l.fechaDoc = "", l.numero = "000003"; })},
         {"(PLE) Fecha de documento debe ser menor o igual al periodo de registro:[01/05/2024]",
          "Fecha de documento no puede estar en blanco o nulo."}},
        {"operation dates in the opening period", {},
         {con([](L& l) { l.fechaOp = "2024-01-01", l.fechaDoc = "2023-12-31"; }),
          con([](L& l) { l.fechaOp = "2024-02-15", l.fechaDoc = "2023-12-31", l.numero = "000002", l.orden = 3; })},
         {"(PLE) La Fecha de Operacion diferente al periodo, Voucher:[011000002]"}, "01"},
        {"operation date in the closing period", {},
         {con([](L& l) { l.fechaOp = "2024-12-31", l.fechaDoc = "2023-12-31"; })}, {sin}, "14"},
        {"currency, series, ticket, negatives, rate", {},
         {con([](L& l) {
             // One line with four faults checks how the texts are joined: the series of one blank
             // counts as missing, and -150.50 is shown as -150.5. The third line also has a zero
             // rate but gives no row, because its voucher type is 800.
             l.moneda = "n", l.serie = " ", l.debe = "-150.50", l.cambio = 0;
         }),
          con([](L& l) { l.tipoDoc = "12", l.serie = "", l.numero = "000002"; }),
          con([](L& l) { l.tipo = "800", l.cambio = 0, l.numero = "000003"; })},
         {" Mal Moneda:[n],  Se requiere la Serie del Documento:[00000001],  Valor al Debe Negativo:[-150.5],  Falta "
          "Tipo de Cambio",
          " Se requiere el Nro. de Registro de la máquina registradora:[00000001]"}},
        {"identity data the account asks for",
         [](Consistencia& t) {
             // With these flags 4212 must have the data, so wrong codes in the first line and
             // empty ones in the third are both faults. 1041 has no flags, and for it the reverse
             // holds: the group, asset and cost centre filled in on the second line are the
             // faults.
             t.cuenta("4212", "Auxiliar = 1, Costo_Ingreso = 1, Flujo_de_Efectivo = 1");
         },
         {con([](L& l) { l.cuenta = "4212", l.auxiliar = "20999999999", l.grupo = "ZZ", l.flujo = "X9"; }),
          con([](L& l) { l.cuenta = "1041", l.grupo = "G1", l.activo = "00001", l.cc = "0101", l.numero = "000002"; }),
          con([](L& l) { l.cuenta = "4212", l.auxiliar = contable::kProveedor, l.numero = "000003"; })},
         {" Auxiliar no encontrado:[20999999999], [4212] Grupo: [ZZ], Mal Código de Flujo de Efectivo:[X9]",
          "[00001] Activo debe estar en blanco, [1041] Grupo debe estar en blanco, [1041] Centro de Costo debe estar "
          "en blanco",
          "[4212] Grupo: [], (PLE) Falta Código de Flujo de Efectivo"}},
        {"switches off silence their checks",
         [](Consistencia& t) {
             // Account 8888 and voucher type 0A9 each give a fault in earlier cases. With both
             // switches off the same values leave the run without faults.
             t.opcion("swPlan", 0);
             t.opcion("swVouchers", 0);
         },
         {con([](L& l) { l.cuenta = "8888", l.tipo = "0A9"; })}, {sin}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        periodo(c.mes);
        // The copy is taken after the two balance switches went off at the top of the test, so
        // restoring it keeps them off for the next case.
        auto opciones = consistencia::LeerOpciones(base());
        // Undoes flags from earlier cases, such as the Costo set on 1041, and must come before
        // preparar or it would wipe the flags of the current case. Accounts outside the list, such
        // as 101112, stay in the chart.
        for (const auto& cta : kCuentas) cuenta(cta);
        if (c.preparar) c.preparar(*this);
        for (const auto& l : c.lineas) agregar(l);
        EXPECT_EQ(descripciones(correr()), c.esperado);
        // Without this the case that switches off swPlan and swVouchers would silence those checks
        // in any case added after it.
        consistencia::GrabarOpciones(base(), opciones);
    }
}

// The rows are the voucher rows alone (the per-document rows are in the planted period).
TEST_F(Consistencia, VoucherBalanceAndClassSums) {
    // With this switch on, a class fault is also looked for within each document, which would add
    // rows to those expected here.
    opcion("swXDocumento", 0);
    opcion("swICC", 0);   // cost centres stand here on accounts that do not ask for one
    // The type stands once per voucher and is copied to its lines in the loop, since the class
    // rules depend on it: the same unpaired 6311 is a fault in type 600 and passes in type 900.
    struct Voucher {
        const char* nombre;
        std::string tipo;
        std::vector<L> lineas;
        std::vector<std::string> esperado;
    };
    // Builds a line from its account and two amounts. The optional last argument is a cost centre,
    // which the expense cases use in place of a class 9 line.
    const auto par = [](std::string cuenta, const char* debe, const char* haber, std::string cc = "") {
        L l;
        l.cuenta = std::move(cuenta);
        l.debe = debe;
        l.haber = haber;
        l.cc = std::move(cc);
        return l;
    };
    const std::string sin = consistencia::kSinErrores;
    // Differences of 0.006 and 0.002 pass as balanced, while 0.50 does not. The vouchers that test
    // class rules all balance, so their row can come only from the rule: without inventory, 6011
    // has 1000 debit against 1000 credit in 6111. In the "counts once" case, adding the 9411 line
    // and its own 9411 cost centre would give 1000 against the 500 of 6311.
    const std::vector<Voucher> casos = {
        {"100.006 against 100.000", "011", {par("1041", "100.006", "0"), par("4212", "0", "100.000")}, {sin}},
        {"100.009 against 100.011", "011", {par("1041", "100.009", "0"), par("4212", "0", "100.011")}, {sin}},
        {"100.50 against 100.00", "011", {par("1041", "100.50", "0"), par("4212", "0", "100.00")},
         {"Valores Debe y Haber tienen diferencia en Moneda Nacional."}},
        {"merchandise matched", "600",
         {par("6011", "1000", "0"), par("2011", "1000", "0"), par("6111", "0", "1000"), par("4212", "0", "1000")}, {sin}},
        {"merchandise without inventory", "600",
         {par("6011", "1000", "0"), par("6111", "0", "1000"), par("4212", "0", "0")},
         {"Suma de la(s) Cta(s). de Mercaderia no tienen Cuentas de Inventarios."}},
        {"expense with its class 9 pair", "600",
         {par("6311", "500", "0"), par("9411", "500", "0"), par("7911", "0", "500"), par("4212", "0", "500")}, {sin}},
        {"expense without its pair", "600", {par("6311", "500", "0"), par("4212", "0", "500")},
         {"Suma de la(s) Cta(s). de Gastos (6) y la 9 ó la 79 no cuadran."}},
        {"expense with cost centre 9411", "600", {par("6311", "500", "0", "9411"), par("4212", "0", "500")}, {sin}},
        {"class 9 line with a class 9 cost centre counts once", "600",
         {par("6311", "500", "0"), par("9411", "500", "0", "9411"), par("7911", "0", "500"), par("4212", "0", "500")},
         {sin}},
        {"class 9 without expense", "011", {par("9411", "500", "0"), par("7911", "0", "500")},
         {"Suma de la(s) Cta(s). de Gastos (9) y la 6 ó la 79 no cuadran."}},
        {"voucher 900 passes the class rules", "900", {par("6311", "500", "0"), par("4212", "0", "500")}, {sin}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share voucher number 000001, so lines left from the previous one would be
        // summed into the next.
        base().execute("DELETE FROM " + db::quoteName(s.ArchivoTrMes));
        int orden = 0;
        // Taken by value because the cases are const and each line still needs its type and its
        // running number.
        for (L l : c.lineas) {
            l.tipo = c.tipo;
            l.orden = ++orden;
            agregar(l);
        }
        EXPECT_EQ(descripciones(correr()), c.esperado);
    }
}

// A period of four vouchers: every row, exactly, with its code, number and line.
TEST_F(Consistencia, PlantedPeriodGivesExactlyItsRows) {
    L a;   // 011-000001: balanced, clean
    agregar(a);
    // Copying a keeps type and number, so this credit of 100.00 joins the same voucher and closes
    // it.
    L b = a;
    b.cuenta = "4212", b.debe = "0", b.haber = "100.00", b.orden = 2;
    agregar(b);
    L c;   // 600-000007: two documents, merchandise without inventory in the second
    c.tipo = "600", c.numero = "000007", c.cuenta = "6011", c.debe = "300", c.numDoc = "00000002", c.orden = 3;
    agregar(c);
    L d = c;
    d.cuenta = "6111", d.debe = "0", d.haber = "300", d.orden = 4;
    agregar(d);
    // As a copy of c it also falls in document 00000002, beside the 6011 line, so the first run
    // reports no missing inventory. The voucher balances at 600: 300 + 300 debit in c and e, 300 +
    // 300 credit in d and f.
    L e = c;
    e.cuenta = "2011", e.orden = 5;
    agregar(e);
    L f = c;
    // Planted last but numbered 1, with an empty description, so that its fault must be reported
    // with its own line number and not with its place of insertion.
    f.numDoc = "00000001", f.cuenta = "4212", f.debe = "0", f.haber = "300", f.orden = 1, f.detalle = "";
    agregar(f);
    L g;   // 700-000001: unbalanced, a line with a bad currency
    // Currency "X" is stored as national, so the default debit of 100.00 stands without a credit.
    // One line thus gives two rows: the currency fault and then the voucher difference.
    g.tipo = "700", g.cuenta = "1212", g.moneda = "X", g.orden = 7;
    agregar(g);

    const std::vector<FilaError> esperado = {
        {"600", "000007", 1, "(PLE) Campo de Detalle en Blanco:[]"},
        {"700", "000001", 7, " Mal Moneda:[X]"},
        {"700", "000001", 7, "Valores Debe y Haber tienen diferencia en Moneda Nacional."},
    };
    EXPECT_EQ(correr(), esperado);

    // Per document (the switch is on by default): the voucher matches, its second document does not.
    e.numDoc = "00000003", e.orden = 6;
    base().execute("DELETE FROM " + db::quoteName(s.ArchivoTrMes) + " WHERE ORDEN = 5");
    agregar(e);
    const std::vector<FilaError> porDocumento = {
        {"600", "000007", 1, "(PLE) Campo de Detalle en Blanco:[]"},
        {"600", "000007", 3, "Suma de la(s) Cta(s). de Mercaderia no tiene Cuentas de Inventarios. 01 00000002"},
        {"700", "000001", 7, " Mal Moneda:[X]"},
        {"700", "000001", 7, "Valores Debe y Haber tienen diferencia en Moneda Nacional."},
    };
    EXPECT_EQ(correr(), porDocumento);
}

TEST_F(Consistencia, EscapeAfterTheThirdVoucherStopsWithoutTheNoFaultRow) {
    for (int v = 1; v <= 5; ++v) {
        L l;
        // The prefix of five zeros gives the six characters of a voucher number only while v has
        // one digit.
        l.numero = "00000" + std::to_string(v);
        // With debit and credit both zero, a voucher of a single line balances and gives no row of
        // its own.
        l.debe = "0";
        agregar(l);
    }
    int vouchers = 0;
    RevisionConsistencia r(s);
    r.VerificarSaldos = [](int) -> std::int16_t { return 0; };
    // Escape is asked once per voucher, so the third call stops the run.
    r.Escape = [&] { return ++vouchers == 3; };
    std::vector<std::string> cajas;
    r.Informacion = [&](const std::string& t) { cajas.push_back(t); };
    std::vector<int> avance;
    r.MostrarAvance = [&](int p) { avance.push_back(p); };
    ASSERT_TRUE(r.BringReport(false));
    // The interruption row takes the place of kSinErrores, although the vouchers read so far had
    // no faults: an unfinished run must not claim a clean period. The same text also goes once to
    // Informacion.
    EXPECT_EQ(r.filas(), (std::vector<FilaError>{{"", "", 0, consistencia::kIncompleto}}));
    EXPECT_TRUE(r.interrumpido());
    EXPECT_EQ(cajas, std::vector<std::string>{consistencia::kIncompleto});
    // Each of the five vouchers is worth 20 points. The third one still counts before the run
    // stops, hence the final 60.
    EXPECT_EQ(avance, (std::vector<int>{20, 40, 60}));
}

TEST_F(Consistencia, ProgressReachesOneHundredAndAnEmptyPeriodGivesNoRow) {
    // A period without lines is not the same as one without faults: here not even the kSinErrores
    // row appears.
    EXPECT_TRUE(correr().empty());
    for (int v = 1; v <= 3; ++v) {
        L l;
        l.numero = "00000" + std::to_string(v);
        l.debe = "0";
        agregar(l);
    }
    RevisionConsistencia r(s);
    r.VerificarSaldos = [](int) -> std::int16_t { return 0; };
    std::vector<int> avance;
    r.MostrarAvance = [&](int p) { avance.push_back(p); };
    ASSERT_TRUE(r.BringReport(false));
    // Percentages are rounded to the nearest whole: 1 of 3 is 33.3 and gives 33, 2 of 3 is 66.7
    // and gives 67.
    EXPECT_EQ(avance, (std::vector<int>{33, 67, 100}));
}

TEST_F(Consistencia, MasterDataChecks) {
    base().execute("DELETE FROM " + tabla(shell::tabla::Ac));
    base().execute("DELETE FROM " + tabla(shell::tabla::Au));
    base().execute("DELETE FROM " + tabla(shell::tabla::Ba));
    // Takes the existing accounts out of analysis so that the account pass handles just the five
    // created below. It must run before those calls, because cuenta sets Analisis = 1.
    base().execute("UPDATE " + tabla(shell::tabla::Pl) + " SET Analisis = 0");
    // The first asset lacks both its code and its voucher and gives two rows. The second has a
    // voucher but month -1, which counts as missing, and gives one. The third has month 0, which
    // is accepted, and gives none.
    base().execute("INSERT INTO " + tabla(shell::tabla::Ac) +
                   " (Codigo, Tipo, Numero, Codigo_Sunat, Tipo_de_Voucher, Nro_Voucher, Mes_Voucher, Ano_Voucher) VALUES "
                   "('00001', '1', '1', '', '', '', 0, '2024'), ('00001', '1', '2', 'X1', '600', '000001', -1, '2024'), "
                   "('00003', '1', '1', 'X1', '600', '000001', 0, '2024')");
    // Two assets share a code: each row keeps the record of its own asset for the jump.
    std::vector<std::string> ids;
    // Numero is needed in the query because Codigo alone matches two rows. The loop order makes
    // ids[0] the asset numbered 1 and ids[1] the one numbered 2.
    for (const char* n : {"1", "2"})
        ids.push_back(base()
                          .scalar("SELECT IdReg FROM " + tabla(shell::tabla::Ac) + " WHERE Codigo = '00001' AND Numero = ?1",
                                  {db::Value(n)})
                          ->toText());
    // A1 and A2 differ only in the check digit of the RUC. Weighting the first ten digits by 5, 4,
    // 3, 2, 7, 6, 5, 4, 3, 2 gives 148; the remainder by 11 is 5, and 11 - 5 = 6, so the number
    // ending in 6 is valid. A4 passes because trailing blanks do not count towards its 8 digits,
    // and A6 shows that an empty RUC gives no row.
    base().execute("INSERT INTO " + tabla(shell::tabla::Au) + " (Auxiliar, Tipo_Documento, RUC) VALUES "
                   "('A1', '000006', '20123456789'), ('A2', '000006', '20123456786'), ('A3', '000001', '1234567'), "
                   "('A4', '000001', '12345678  '), ('A5', '', ''), ('A6', '000006', '')");
    base().execute("INSERT INTO " + tabla(shell::tabla::Ba) + " (Codigo, Codigo_Sunat) VALUES ('01', '000099'), ('02', '99')");
    // 10 is the start of both 101 and 1011, so it gets one row for each. 2011 and 2012 have the
    // same length, neither starts the other, and they give none.
    for (const char* c : {"10", "101", "1011", "2011", "2012"}) cuenta(c);

    RevisionConsistencia r(s);
    std::vector<int> avance;
    r.MostrarAvance = [&](int p) { avance.push_back(p); };
    ASSERT_TRUE(r.RevisarAnexos());
    const std::string voucher =
        "(PLE) El Tipo y Número de Voucher o el mes y año de Compra del Activo no puede estar en blanco para Sunat.";
    const std::vector<FilaError> esperado = {
        {"ACTIVOS", "00001", 0, "(PLE) El código según Catálogo UNSPSC o GTIN no puede estar en blanco para Sunat.", ids[0]},
        {"ACTIVOS", "00001", 0, voucher, ids[0]},
        {"ACTIVOS", "00001", 0, voucher, ids[1]},
        {"AUXILIARES", "A1", 0, "(PLE) RUC no es valido."},
        {"AUXILIARES", "A3", 0, "(PLE) Nro. de dígitos DNI debe ser 8:[1234567]"},
        {"AUXILIARES", "A5", 0, "(PLE) El Auxiliar no tiene Tipo de Documento de Identificación"},
        {"BANCOS", "01", 0, "(PLE) El banco no puede ser 99 para Sunat."},
        {"PLAN", "10", 0, "Cuenta 101 tiene niveles de análisis en mayor cantidad de dígitos."},
        {"PLAN", "10", 0, "Cuenta 1011 tiene niveles de análisis en mayor cantidad de dígitos."},
    };
    EXPECT_EQ(r.filas(), esperado);
    // Each pass counts from 0 to 100 on its own: 3 assets, 6 auxiliaries, 2 banks, 5 accounts.
    EXPECT_EQ(avance, (std::vector<int>{33, 67, 100, 17, 33, 50, 67, 83, 100, 50, 100, 20, 40, 60, 80, 100}));
}

// The run on the posted period writes nothing but the balance test's verification mark.
using ConsistenciaPosteada = EmpresaContable;
// Uses the base fixture directly, so the posted lines that Consistencia deletes are still there to
// be read.
TEST_F(ConsistenciaPosteada, RunWritesNothingButTheVerificationMark) {
    s.GestorBases = std::make_unique<plugins::Archivodb>();
    auto& base = s.BaseEmpresa;
    // Turns every table into text, one line per row with the table name in front, so that any
    // inserted, deleted or changed row alters the result.
    const auto volcado = [&] {
        std::string t;
        for (const auto& nombre : base.tableNames()) {
            auto st = base.prepare("SELECT * FROM " + db::quoteName(nombre));
            while (st.step()) {
                const std::string fila = [&] {
                    std::string f;
                    for (int i = 0; i < st.columnCount(); ++i) f += st.columnText(i) + "|";
                    return f;
                }();
                // The row with the verification mark is left out of both dumps, since it is the
                // one the run may write. The end of the test looks at it separately.
                if (fila.find("VR999999") == std::string::npos) t += nombre + ":" + fila + "\n";
            }
        }
        return t;
    };
    const std::string antes = volcado();
    // VerificarSaldos is not replaced here, unlike in the other tests that call BringReport, so
    // the run does its own balance test and leaves the mark.
    RevisionConsistencia r(s);
    ASSERT_TRUE(r.BringReport(true)) << r.error();
    EXPECT_EQ(volcado(), antes);
    // Shows that the run had something to report, so the equal dumps do not come from a run that
    // did nothing.
    EXPECT_FALSE(r.filas().empty());
    const auto marca = base.scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'");
    ASSERT_TRUE(marca.has_value());
    // Only the first five characters are compared; the rest of the mark is left open.
    EXPECT_EQ(marca->toText().substr(0, 5), "11111");
}

// The company made from the template: its purchases of merchandise (6011, period 02) reach their
// inventory and variation accounts through the shipped destination lines.
TEST_F(ConsistenciaPosteada, TemplatePurchasesOfStockMeetTheirInventoryAccounts) {
    s.GestorBases = std::make_unique<plugins::Archivodb>();
    s.MesProceso = "02";
    shell::InitTableNames(s);
    // Guards the loop below, which would pass without checking anything if the period had no 6011
    // lines.
    ASSERT_GT(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr022024 WHERE Cuenta = '6011'")->toInt(), 0);
    RevisionConsistencia r(s);
    r.VerificarSaldos = [](int) -> std::int16_t { return 0; };
    ASSERT_TRUE(r.BringReport(false)) << r.error();
    // The searched words are common to the voucher message ("no tienen Cuentas de Inventarios")
    // and the document one ("no tiene Cuentas de Inventarios"), so both are caught. Rows about
    // other faults are allowed.
    for (const auto& f : r.filas()) EXPECT_EQ(f.Descripcion.find("Cuentas de Inventarios"), std::string::npos) << f.Descripcion;
}

TEST_F(Consistencia, BalanceTestNamesThePeriodToRecover) {
    agregar(L{});
    L b;
    b.cuenta = "4212", b.debe = "0", b.haber = "100.00", b.orden = 2;
    agregar(b);
    RevisionConsistencia r(s);
    // Answers 3 only for period 5, the one being checked. The message then names Febrero, because
    // period 01 is the opening and the months start at 02.
    r.VerificarSaldos = [](int periodo) -> std::int16_t { return periodo == 5 ? 3 : 0; };
    ASSERT_TRUE(r.BringReport(false));
    // The voucher itself is clean, yet no kSinErrores row follows: the balance request is a row of
    // its own, with "X" as type and no number.
    EXPECT_EQ(r.filas(), (std::vector<FilaError>{
                             {"X", "", 0,
                              "El sistema requiere se haga una recuperación de saldos en el periodo Febrero. Opción "
                              "Recuperación de Saldos del Menú de Utilitarios."}}));
}

TEST_F(Consistencia, ReadErrorIsReportedAndKeepsNoEndRows) {
    // With the table gone the read fails. The failure must come back as false with a text in
    // error() and no exception, and the rows must stay empty so that nobody takes kSinErrores for
    // a result.
    base().execute("DROP TABLE " + db::quoteName(s.ArchivoTrMes));
    RevisionConsistencia r(s);
    r.VerificarSaldos = [](int) -> std::int16_t { return 0; };
    EXPECT_FALSE(r.BringReport(false));
    EXPECT_FALSE(r.error().empty());
    EXPECT_TRUE(r.filas().empty());
}

TEST_F(Consistencia, OptionsRoundTrip) {
    auto o = consistencia::LeerOpciones(base());
    for (std::size_t i = 0; i < o.valores.size(); ++i) EXPECT_EQ(o.valores[i], 1) << consistencia::kCamposOpciones[i];
    // Alternating 0 and 1 gives neighbouring options different values, so a write or read shifted
    // by one column would show up.
    for (std::size_t i = 0; i < o.valores.size(); ++i) o.valores[i] = static_cast<int>(i % 2);
    consistencia::GrabarOpciones(base(), o);
    EXPECT_EQ(consistencia::LeerOpciones(base()).valores, o.valores);
    // Ties names to positions: swDocumentos has an even index and was set to 0, swVouchers an odd
    // one and was set to 1.
    EXPECT_FALSE(o.activo("swDocumentos"));
    EXPECT_TRUE(o.activo("swVouchers"));
    // The options live in this table. Without its row both reading and writing must throw; neither
    // may fall back on defaults or lose the change silently.
    base().execute("DELETE FROM xCtbEmp");
    EXPECT_THROW(consistencia::GrabarOpciones(base(), o), std::runtime_error);
    EXPECT_THROW(consistencia::LeerOpciones(base()), std::runtime_error);
}

TEST(ConsistenciaPeriodo, LengthsAndPeriodEnd) {
    // Each digit is the width of a level and the result lists the running sums: 2, 2+1=3, 3+1=4,
    // 4+1=5, 5+2=7. The trailing separator is part of the result and shows up in the message for
    // account 101112. A character that is not a digit adds zero, so "2x1" gives 2, 2, 3.
    EXPECT_EQ(consistencia::LongitudesCuenta("21112"), "2, 3, 4, 5, 7, ");
    EXPECT_EQ(consistencia::LongitudesCuenta("3"), "3, ");
    EXPECT_EQ(consistencia::LongitudesCuenta("2x1"), "2, 2, 3, ");
    // A period ends in the month before its number: 04 closes on 31 March. The two ends of the
    // year are exceptions: the opening period 01 is the single day 1 January, and 14 closes on 31
    // December.
    EXPECT_EQ(consistencia::FechaFinPeriodo("2021", "04").display(), "31/03/2021");
    EXPECT_EQ(consistencia::FechaFinPeriodo("2024", "01").display(), "01/01/2024");
    EXPECT_EQ(consistencia::FechaFinPeriodo("2024", "14").display(), "31/12/2024");
}

} // namespace
} // namespace vorlan::test
