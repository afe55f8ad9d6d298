/*
 * Checks one month's voucher lines for consistency and gathers each fault as a row for a report.
 * BringReport loads the lines sorted by voucher and document, checks them one at a time against
 * the company's tables, and adds their amounts to sums per document and per voucher, which must
 * then match. The switches read by LeerOpciones decide which checks run. Checks of the master
 * tables and of pending balance recovery follow the vouchers, and the row saying that nothing was
 * found comes last, because it depends on those results. An exception ends the run with false and
 * its text in error_.
 */
#include "RevisionConsistencia.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "common/Identidad.h"
#include "common/clsCadenas.h"
#include "db/currency.h"
#include "ple/ArchivoPLE.h"
#include "shell/database/TablasEmpresa.h"
#include "shell/session/Sesion.h"

namespace vorlan::consistencia {

using db::Currency;
using db::Value;

namespace {

using Texto = std::optional<std::string>;   // nullopt: the field holds no value

// Strips blanks from both ends but leaves tabs and other white space. A text of blanks alone gives
// an empty string.
std::string Trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const auto b = t.find_last_not_of(' ');
    return std::string(t.substr(a, b - a + 1));
}
// Keys are sought as stored; trailing blanks do not tell two codes apart.
std::string Clave(const Texto& t) {
    // A missing code and a blank one both become the empty key, so a lookup treats them alike.
    // Leading blanks stay: " 12 " is sought as " 12".
    if (!t) return {};
    const auto b = t->find_last_not_of(' ');
    return b == std::string::npos ? std::string() : t->substr(0, b + 1);
}
// Lets a missing value be read as empty text. The reference stays valid because it points either
// into the caller's field or to the one static string.
const std::string& Txt(const Texto& t) {
    static const std::string vacio;
    return t ? *t : vacio;
}
// Here a missing value counts as blank, unlike in BlancoRecortado, which is true only for a stored
// value made of blanks. Swapping the two changes whether NULL fields are reported.
bool VacioRecortado(const Texto& t) { return Trim(Txt(t)).empty(); }
// A value trimmed: a missing value is never empty nor filled.
bool HayValorRecortado(const Texto& t) { return t && !Trim(*t).empty(); }
bool BlancoRecortado(const Texto& t) { return t && Trim(*t).empty(); }

// True when the text starts with one of the prefixes; a text shorter than a prefix does not match
// it.
bool Empieza(const std::string& t, std::initializer_list<std::string_view> prefijos) {
    for (auto p : prefijos)
        if (t.compare(0, p.size(), p) == 0 && t.size() >= p.size()) return true;
    return false;
}
// The first character of the voucher type found in "67" (an empty type passes).
bool CompraOVenta(const std::string& tipo) { return tipo.empty() || tipo[0] == '6' || tipo[0] == '7'; }
bool EsNota(const Texto& td) { return td && (*td == "07" || *td == "08"); }

// Rounds halves to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. nearbyint follows the
// thread's rounding mode, which is set for this one call and then put back so that other
// arithmetic keeps its own.
int RedondeoPar(double v) {
    const int antes = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(antes);
    return static_cast<int>(r);
}
// A total of zero gives 0 instead of dividing by it. With 1 of 8 done the share is 12.5, shown as
// 12.
int Porcentaje(double hechos, double total) { return total > 0 ? RedondeoPar(hechos / total * 100.0) : 0; }

// "##########.##": the amount rounded to two decimals.
std::int64_t DosDecimales(Currency c) { return c.rounded(2, db::Rounding::HalfAwayFromZero).raw(); }
bool Coinciden(Currency a, Currency b) { return DosDecimales(a) == DosDecimales(b); }
bool EsCero(Currency c) { return DosDecimales(c) == 0; }
// The whole number of cents, rounded down.
std::int64_t Centavos(Currency c) {
    // The raw value counts ten-thousandths, so 100 of them make a cent. Integer division cuts
    // towards zero, so negatives take the other branch to go down: raw -150 gives -(249 / 100) =
    // -2, where plain division would give -1.
    const std::int64_t r = c.raw();
    return r >= 0 ? r / 100 : -((-r + 99) / 100);
}
// Compares cut cents, while Coinciden compares rounded ones. Callers demand that both differ
// before reporting: 10.004 and 10.006 share 1000 cut cents though they round to 10.00 and 10.01,
// and 10.009 and 10.011 both round to 10.01 though their cut cents differ.
bool CoincidenCentavos(Currency a, Currency b) { return Centavos(a) == Centavos(b); }

std::string Numero(Currency c) { return Value(c).toText(); }
std::string FechaTexto(const std::optional<db::Date>& f) { return f ? f->display() : std::string(); }

// One voucher line held in memory. The texts and dates keep NULL apart from blank because some
// checks treat them differently; a NULL amount, exchange rate or order has already become zero.
struct Linea {
    Texto Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Grupo, Centro_de_Costo, Tipo_Documento, Serie_Documento,
        Numero_Documento, Detalle, Moneda, Serie_Referencia, Numero_Referencia, Codigo_Referencia, Medio_de_Pago,
        Flujo, Activo, Tipo_Activo, Numero_Activo;
    std::optional<db::Date> Fecha_Documento, Fecha_Referencia, Fecha_Operacion;
    double Tipo_de_Cambio = 0;
    Currency Debe, Haber, DebeMN, DebeME, HaberMN, HaberME;
    std::int32_t Orden = 0;
};

// What the line's account asks for, according to the plan of accounts. The flags are set only when
// swPlan is on and the account is found; otherwise they stay false and later checks take the
// branch for data not asked for.
struct Banderas {
    bool auxiliar = false, grupo = false, centroCosto = false, activoFijo = false, flujo = false;
};

// Debits and credits by account class, kept once for the document and once for the whole voucher.
// Slots 0 to 6 of the expense arrays stand for accounts 62 to 68.
struct Sumas {
    Currency Debe60, Haber60, DebeExistencias, HaberExistencias, Debe61, Haber61, Debe79, Haber79, Debe9, Haber9;
    std::array<Currency, 7> DebeGasto{}, HaberGasto{};
};

struct Totales {
    Currency DebeMN, HaberMN, DebeME, HaberME;
};

// Cuadra means matched. The other two tell which side had a net amount, class 9 being looked at
// first, and so pick the wording of the fault.
enum class Gastos { Cuadra, Clase9, Clase6 };

} // namespace

// ---- options ----------------------------------------------------------------------------------

namespace {
// The position found here indexes both kCamposOpciones and valores, so the two must keep the same
// order. An unknown name throws, so a mistyped switch does not pass for one that is off.
std::size_t IndiceOpcion(std::string_view campo) {
    for (std::size_t i = 0; i < kCamposOpciones.size(); ++i)
        if (campo == kCamposOpciones[i]) return i;
    throw std::invalid_argument("Opción desconocida: " + std::string(campo));
}
// Lists the columns in the order of kCamposOpciones; LeerOpciones relies on it to put column i
// into valores[i].
std::string ListaCampos() {
    std::string l;
    for (const char* c : kCamposOpciones) l += (l.empty() ? "" : ", ") + db::quoteName(c);
    return l;
}
} // namespace

// Only the value 1 switches an option on; 0, -1 or 2 leave it off.
bool OpcionesConsistencia::activo(std::string_view campo) const { return valores[IndiceOpcion(campo)] == 1; }
void OpcionesConsistencia::poner(std::string_view campo, int valor) { valores[IndiceOpcion(campo)] = valor; }

// Takes the row with the lowest rowid as the company's record and reads NULL switches as 0. A
// table without rows throws, which BringReport turns into a false result.
OpcionesConsistencia LeerOpciones(db::Database& base, const std::string& tabla) {
    auto st = base.prepare("SELECT " + ListaCampos() + " FROM " + db::quoteName(tabla) + " ORDER BY rowid LIMIT 1");
    if (!st.step()) throw std::runtime_error("No existe el registro de la empresa en " + tabla + ".");
    OpcionesConsistencia o;
    for (std::size_t i = 0; i < kCamposOpciones.size(); ++i)
        o.valores[i] = st.isNull(static_cast<int>(i)) ? 0 : static_cast<int>(st.columnInt(static_cast<int>(i)));
    return o;
}

// Writes the switches back to the same row LeerOpciones reads, the one with the lowest rowid.
// Placeholders start at ?1, so option i is bound to number i + 1. In an empty table the subquery
// yields NULL, no row changes and the count check throws.
void GrabarOpciones(db::Database& base, const OpcionesConsistencia& o, const std::string& tabla) {
    std::string sql = "UPDATE " + db::quoteName(tabla) + " SET ";
    std::vector<Value> valores;
    for (std::size_t i = 0; i < kCamposOpciones.size(); ++i) {
        sql += (i ? ", " : "") + db::quoteName(kCamposOpciones[i]) + " = ?" + std::to_string(i + 1);
        valores.emplace_back(o.valores[i]);
    }
    sql += " WHERE rowid = (SELECT MIN(rowid) FROM " + db::quoteName(tabla) + ")";
    if (base.execute(sql, valores) != 1) throw std::runtime_error("No existe el registro de la empresa en " + tabla + ".");
}

// Builds the text of valid code lengths shown in the message: "1112" gives "1, 2, 3, 5, ". The
// closing comma stays because the message goes on right after it. A character that is not a digit
// repeats the previous sum, and the sum is kept in eight bits.
std::string LongitudesCuenta(std::string_view niveles) {
    std::string t;
    std::uint8_t suma = 0;
    for (char c : niveles) {
        if (c >= '0' && c <= '9') suma = static_cast<std::uint8_t>(suma + (c - '0'));
        t += std::to_string(suma) + ", ";
    }
    return t;
}

db::Date FechaFinPeriodo(std::string_view ano, std::string_view mes) {
    return common::ple::FechasDelPeriodo(ano, mes).final;
}

// ---- the run's lookups ------------------------------------------------------------------------

struct RevisionConsistencia::Datos {
    // The plan row of one account, copied out of the statement. Zero and empty text stand for NULL
    // columns.
    struct Cuenta {
        bool analisis = false;
        std::int64_t auxiliar = 0, costoIngreso = 0, costoEgreso = 0, costo = 0, activoFijo = 0, flujo = 0;
        std::string ingreso, egreso;
    };

    // Prepares each lookup once, so that a run over many lines only binds new keys. Budget codes
    // are trimmed on the right in the SQL because Clave trims the key; the other tables are
    // compared with the code as stored.
    explicit Datos(shell::Sesion& s)
        : plan(s.BaseEmpresa.prepare("SELECT Analisis, Auxiliar, Costo_Ingreso, Costo_Egreso, Costo, Activo_Fijo, "
                                     "Flujo_de_Efectivo, Ingreso_Presupuesto, Egreso_Presupuesto FROM " +
                                     tabla(s, shell::tabla::Pl) + " WHERE Cuenta = ?1 LIMIT 1")),
          auxiliares(existe(s, shell::tabla::Au, "Auxiliar = ?1")),
          documentos(existe(s, shell::tabla::Do, "Codigo = ?1")),
          vouchers(existe(s, shell::tabla::Vo, "Codigo = ?1")),
          grupos(existe(s, shell::tabla::Ag, "Codigo = ?1")),
          ingresos(existe(s, shell::tabla::El, "RTRIM(Presupuesto, ' ') = ?1")),
          egresos(existe(s, shell::tabla::Pr, "RTRIM(Presupuesto, ' ') = ?1")),
          activos(existe(s, shell::tabla::Ac, "Codigo = ?1 AND Tipo = ?2 AND Numero = ?3")),
          flujos(existe(s, shell::tabla::MEstFin, "Prefijo = ?1 AND Codigo = ?2")) {}

    static std::string tabla(shell::Sesion& s, int i) {
        return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]);
    }
    // The condition goes into the SQL as written, so it must be fixed text with numbered
    // placeholders; values from the lines arrive through hay as bound keys.
    static db::Statement existe(shell::Sesion& s, int i, const std::string& donde) {
        return s.BaseEmpresa.prepare("SELECT 1 FROM " + tabla(s, i) + " WHERE " + donde + " LIMIT 1");
    }
    // The statement is shared by successive calls, so it is rewound before the new keys are bound.
    // The keys must come in the order of the placeholders, as with the code, type and number of an
    // asset.
    static bool hay(db::Statement& st, std::initializer_list<Value> claves) {
        st.reset();
        st.bindAll(claves);
        return st.step();
    }

    // Serves accounts and cost centres alike, since both are sought in the plan. It returns
    // nullopt for an unknown code. Each call rewinds the same statement, so the columns are copied
    // before returning.
    std::optional<Cuenta> cuenta(const Texto& codigo) {
        plan.reset();
        plan.bind(1, Value(Clave(codigo)));
        if (!plan.step()) return std::nullopt;
        Cuenta c;
        c.analisis = !plan.isNull(0) && plan.columnInt(0) != 0;
        auto entero = [&](int i) { return plan.isNull(i) ? std::int64_t{0} : plan.columnInt(i); };
        c.auxiliar = entero(1);
        c.costoIngreso = entero(2);
        c.costoEgreso = entero(3);
        c.costo = entero(4);
        c.activoFijo = entero(5);
        c.flujo = entero(6);
        c.ingreso = plan.isNull(7) ? std::string() : plan.columnText(7);
        c.egreso = plan.isNull(8) ? std::string() : plan.columnText(8);
        return c;
    }

    db::Statement plan, auxiliares, documentos, vouchers, grupos, ingresos, egresos, activos, flujos;
};

// ---- the run ----------------------------------------------------------------------------------

namespace {

Texto LeerTexto(const db::Statement& st, int i) {
    if (st.isNull(i)) return std::nullopt;
    return st.column(i).toText();
}
std::optional<db::Date> LeerFecha(const db::Statement& st, int i) {
    if (st.isNull(i)) return std::nullopt;
    return st.column(i).toDate();
}
Currency LeerMonto(const db::Statement& st, int i) { return st.isNull(i) ? Currency() : st.columnCurrency(i); }

// Reads the whole month into memory, which gives the total needed for the progress figure. The
// ORDER BY is part of the contract: BringReport finds vouchers and documents by watching for a
// change between neighbouring lines, and without the sort one voucher would be split and its sums
// would not match.
std::vector<Linea> LeerLineas(db::Database& base, const std::string& tabla) {
    auto st = base.prepare(
        "SELECT Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Grupo, Centro_de_Costo, Tipo_Documento, Serie_Documento, "
        "Numero_Documento, Detalle, Moneda, Serie_Referencia, Numero_Referencia, Codigo_Referencia, Medio_de_Pago, "
        "Flujo, Activo, Tipo_Activo, Numero_Activo, Fecha_Documento, Fecha_Referencia, Fecha_Operacion, "
        "Tipo_de_Cambio, Debe, Haber, DebeMN, DebeME, HaberMN, HaberME, ORDEN FROM " +
        db::quoteName(tabla) + " ORDER BY TipoNumero, Tipo_Documento, Numero_Documento, ORDEN");
    std::vector<Linea> lineas;
    while (st.step()) {
        Linea l;
        // The pointers follow the SELECT list one by one: texts in columns 0 to 19, dates in 20 to
        // 22, the exchange rate in 23, amounts in 24 to 29 and ORDEN in 30. A column added or
        // moved in the SQL must be moved here too.
        Texto* textos[] = {&l.Tipo, &l.Numero, &l.TipoNumero, &l.Cuenta, &l.Auxiliar, &l.Grupo, &l.Centro_de_Costo,
                           &l.Tipo_Documento, &l.Serie_Documento, &l.Numero_Documento, &l.Detalle, &l.Moneda,
                           &l.Serie_Referencia, &l.Numero_Referencia, &l.Codigo_Referencia, &l.Medio_de_Pago,
                           &l.Flujo, &l.Activo, &l.Tipo_Activo, &l.Numero_Activo};
        int i = 0;
        for (Texto* t : textos) *t = LeerTexto(st, i++);
        l.Fecha_Documento = LeerFecha(st, i++);
        l.Fecha_Referencia = LeerFecha(st, i++);
        l.Fecha_Operacion = LeerFecha(st, i++);
        l.Tipo_de_Cambio = st.isNull(i) ? 0.0 : st.columnDouble(i);
        ++i;
        for (Currency* c : {&l.Debe, &l.Haber, &l.DebeMN, &l.DebeME, &l.HaberMN, &l.HaberME}) *c = LeerMonto(st, i++);
        l.Orden = st.isNull(i) ? 0 : static_cast<std::int32_t>(st.columnInt(i));
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// The line's sums into one class-sum record.
void Acumular(Sumas& s, const Linea& l, const OpcionesConsistencia& o) {
    const std::string& c = Txt(l.Cuenta);
    // The length is tested before the second character is read. Accounts 60 and 62 to 68 each
    // count only under their own switch; 61 is handled below with the inventories, and 69 enters
    // none of these sums.
    if (!c.empty() && c[0] == '6' && c.size() >= 2) {
        if (c[1] == '0') {
            if (o.activo("sw60")) {
                s.Debe60 += l.Debe;
                s.Haber60 += l.Haber;
            }
        } else if (c[1] >= '2' && c[1] <= '8') {
            static constexpr const char* kSw[] = {"sw62", "sw63", "sw64", "sw65", "sw66", "sw67", "sw68"};
            // Turns the second digit into a slot: 62 gives 0 and 68 gives 6, the same order as the
            // switch names above.
            const std::size_t e = static_cast<std::size_t>(c[1] - '2');
            if (o.activo(kSw[e])) {
                s.DebeGasto[e] += l.Debe;
                s.HaberGasto[e] += l.Haber;
            }
        }
    }
    if (o.activo("sw60")) {
        if (!c.empty() && c[0] == '2') {
            s.DebeExistencias += l.Debe;
            s.HaberExistencias += l.Haber;
        } else if (Empieza(c, {"61"})) {
            s.Debe61 += l.Debe;
            s.Haber61 += l.Haber;
        }
    }
    // Accounts 78 and 79 share one sum, and like class 9 they are added whatever the switches say.
    if (Empieza(c, {"79", "78"})) {
        s.Debe79 += l.Debe;
        s.Haber79 += l.Haber;
    }
    const bool clase9 = !c.empty() && c[0] == '9';
    if (clase9) {
        s.Debe9 += l.Debe;
        s.Haber9 += l.Haber;
    }
    // A cost centre of class 9 stands for the pair class 9 / 79 of a line not already of class 9.
    const std::string& cc = Txt(l.Centro_de_Costo);
    // With sw63 on, a debit of 100 to account 6311 with centre 9411 adds 100 to the expenses, to
    // Debe9 and to Haber79, so the three nets agree from a single line. The test on clase9 keeps a
    // line already of class 9 from counting twice.
    if (!clase9 && !cc.empty() && cc[0] == '9') {
        s.Debe9 += l.Debe;
        s.Haber9 += l.Haber;
        s.Debe79 += l.Haber;
        s.Haber79 += l.Debe;
    }
}

// False when the merchandise accounts 60 are not matched by inventories and accounts 61.
bool CuadreMercaderias(const Sumas& s) {
    // A purchase of 100 matches when 60 has a net debit of 100, class 2 a net debit of 100 and 61
    // a net credit of 100; hence 61 is taken as credit less debit. When 60 nets to zero nothing is
    // compared, so inventory movements alone pass.
    const Currency neto60 = s.Debe60 - s.Haber60;
    if (EsCero(neto60)) return true;
    return Coinciden(neto60, s.DebeExistencias - s.HaberExistencias) && Coinciden(neto60, s.Haber61 - s.Debe61);
}

// Compares the net of class 9 with the net of expenses 62 to 68 and with the net credit of 78 and
// 79. With 100 in class 9, 100 in expenses and 90 in 79 it returns Clase9. If class 9 and the
// expenses are both zero it returns Cuadra without looking at 79.
Gastos CuadreGastos(const Sumas& s, const std::string& tipoVoucher) {
    Currency gastos;
    for (std::size_t i = 0; i < 7; ++i) gastos += s.DebeGasto[i] - s.HaberGasto[i];
    const Currency neto9 = s.Debe9 - s.Haber9;
    const Currency neto79 = s.Haber79 - s.Debe79;
    Gastos caso;
    if (!EsCero(neto9)) caso = Gastos::Clase9;
    else if (!EsCero(gastos)) caso = Gastos::Clase6;
    else return Gastos::Cuadra;
    // Voucher type 900 is exempt from this match, whatever its amounts.
    if (tipoVoucher == "900") return Gastos::Cuadra;
    const bool centavos = !CoincidenCentavos(neto9, gastos) || !CoincidenCentavos(neto9, neto79);
    const bool decimales = !Coinciden(neto9, gastos) || !Coinciden(neto9, neto79);
    // A fault needs a difference in cut cents and one in rounded cents, so that fractions below a
    // cent do not raise it by themselves.
    return centavos && decimales ? caso : Gastos::Cuadra;
}

} // namespace

// Installs the default balance check, which asks the session's database manager. The session is
// held by reference and must outlive this object. Without a manager the call throws, and inside
// BringReport that becomes a false result.
RevisionConsistencia::RevisionConsistencia(shell::Sesion& s) : s_(s) {
    VerificarSaldos = [this](int periodo) -> std::int16_t {
        if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
        return s_.GestorBases->IsOkVerificandoSaldosAnual(s_.BaseEmpresa, periodo, s_.AnoProceso);
    };
}

RevisionConsistencia::~RevisionConsistencia() = default;

// Appends a row and leaves hayErrores_ alone; callers set it for real faults. This lets the
// notices for an incomplete or a faultless run use the same list without counting as errors.
void RevisionConsistencia::AgregarError(std::string codigo, std::string numero, std::int32_t linea,
                                        std::string descripcion, std::string clave) {
    filas_.push_back({std::move(codigo), std::move(numero), linea, std::move(descripcion), std::move(clave)});
}

// Returns true when the run came to an end, even if faults were found or the user stopped it;
// false means that an exception was caught, and the rows gathered until then remain in filas_. A
// month without lines returns true at once with no rows, skipping the annexes and the balance
// check.
bool RevisionConsistencia::BringReport(bool revisarAnexos) {
    // Clears what an earlier run left, so the same object can be run again.
    filas_.clear();
    error_.clear();
    interrumpido_ = false;
    hayErrores_ = false;
    try {
        std::vector<Linea> lineas = LeerLineas(s_.BaseEmpresa, s_.ArchivoTrMes);
        if (lineas.empty()) return true;
        Datos d(s_);
        const OpcionesConsistencia o = LeerOpciones(s_.BaseEmpresa, s_.TablaEmpresas);
        const std::string longitudes = LongitudesCuenta(s_.NivelesCuenta.Niveles);
        // The valid code lengths: the running sums of the level digits.
        std::vector<std::size_t> largos;
        {
            // The same running sums as in longitudes, but as numbers to search: the text serves
            // the message, this list the test.
            std::size_t suma = 0;
            for (char n : s_.NivelesCuenta.Niveles) {
                if (n >= '0' && n <= '9') suma += static_cast<std::size_t>(n - '0');
                largos.push_back(suma);
            }
        }
        const db::Date fin = FechaFinPeriodo(s_.AnoProceso, s_.MesProceso);
        const int ano = std::stoi(s_.AnoProceso);
        // MesProceso runs one ahead of the calendar, so "04" means March.
        const int mesNumero = std::stoi(s_.MesProceso) - 1;   // 0 the opening, 13 the closing
        // With MesProceso "04" a date of 1 April of that year is after the period and 31 March is
        // not. In the opening any month of the year is after it, in the closing none is. A missing
        // date is not after, so callers test for it themselves where it matters.
        const auto despues = [&](const std::optional<db::Date>& f) {
            return f && (f->year() > ano || (f->year() == ano && f->month() > mesNumero));
        };
        const auto agregar = [&](const Linea& l, std::string texto) {
            // Takes off the last separator. The text must not be empty, which is why the caller
            // tests it first.
            texto.resize(texto.size() - 2);   // every piece ends with ", "
            AgregarError(Txt(l.Tipo), Txt(l.Numero), l.Orden, std::move(texto));
            hayErrores_ = true;
        };

        // Returns the faults of one line joined into one text, empty when there are none, and
        // fills b along the way. The plan check has to come first, because the checks of assets,
        // auxiliary, group, cost centre and cash flow read the flags it sets. A new piece must end
        // with ", " or agregar will cut off its last characters.
        const auto revisarLinea = [&](const Linea& l, Banderas& b) {
            std::string t;
            const std::string& cuenta = Txt(l.Cuenta);
            // Accounts, cost centres, documents, assets, vouchers and budget.
            const bool presupuesto = o.activo("swPresupuesto");
            std::optional<Datos::Cuenta> c;
            // The budget check needs the plan row too, so it is fetched for either switch. It is a
            // copy, so looking up the cost centre later with the same statement does not disturb
            // it.
            if (o.activo("swPlan") || presupuesto) c = d.cuenta(l.Cuenta);
            if (o.activo("swPlan")) {
                if (!c) {
                    t += " Cuenta: " + cuenta + " no en el Plan de Ctas., ";
                } else {
                    if (!c->analisis) t += " Cuenta no es de análisis: " + cuenta + ", ";
                    // The trimmed length must be one of the level sums: with levels "1112" a code
                    // of 5 digits passes and one of 4 is reported.
                    if (std::find(largos.begin(), largos.end(), Trim(cuenta).size()) == largos.end())
                        t += " Cuenta no tiene el número de dígitos: [" + longitudes + "digitos [" + cuenta +
                             "]. Corregir antes de Recuperar los Saldos., ";
                    b.auxiliar = c->auxiliar == 1;
                    b.grupo = c->costoIngreso == 1 || c->costoEgreso == 1;
                    b.centroCosto = c->costo == 1;
                    b.activoFijo = c->activoFijo == 1;
                    b.flujo = c->flujo == 1;
                    if (b.centroCosto) {
                        if (VacioRecortado(l.Centro_de_Costo)) {
                            t += " Cuenta: " + cuenta + " Falta el C.C., ";
                        } else if (auto cc = d.cuenta(l.Centro_de_Costo); !cc) {
                            t += " Cuenta: " + Txt(l.Centro_de_Costo) + " no en el Plan de Ctas., ";
                        } else if (!cc->analisis) {
                            t += " Centro de Costo no es de análisis: " + Txt(l.Centro_de_Costo) + ", ";
                        }
                    }
                }
            }
            if (o.activo("swDocumentos") && !Datos::hay(d.documentos, {Value(Clave(l.Tipo_Documento))}))
                t += "Código Documento: " + Txt(l.Tipo_Documento) + ", ";
            // Kept as a function so that the table is queried only when a check gets that far; two
            // checks with different switches use it.
            const auto activoExiste = [&] {
                return Datos::hay(d.activos, {Value(Clave(l.Activo)), Value(Clave(l.Tipo_Activo)),
                                              Value(Clave(l.Numero_Activo))});
            };
            if (o.activo("swActivos") && !VacioRecortado(l.Activo) && b.activoFijo && Empieza(cuenta, {"33", "34"}) &&
                !activoExiste())
                t += "Código Activo Fijo: " + Txt(l.Activo) + "-" + Txt(l.Tipo_Activo) + "-" + Txt(l.Numero_Activo) + ", ";
            if (o.activo("swVouchers")) {
                if (!Datos::hay(d.vouchers, {Value(Clave(l.Tipo))})) t += " Código Voucher: " + Txt(l.Tipo) + ", ";
                if (VacioRecortado(l.Numero)) t += " Mal Nº Voucher:[" + Txt(l.Numero) + "], ";
            }
            if (presupuesto) {
                // An account not found has no budget codes to check, and an empty code means that
                // the account has none.
                if (c) {
                    if (!c->ingreso.empty() && !Datos::hay(d.ingresos, {Value(Clave(c->ingreso))}))
                        t += " Ingreso: " + c->ingreso + ", ";
                    if (!c->egreso.empty() && !Datos::hay(d.egresos, {Value(Clave(c->egreso))}))
                        t += " Egreso: " + c->egreso + ", ";
                }
            }

            // References of credit and debit notes.
            if (CompraOVenta(Txt(l.Tipo)) && EsNota(l.Tipo_Documento) && Empieza(cuenta, {"12", "13", "42", "43"})) {
                // Auxiliary 99999 is excused from the reference document and from the 01/01/1980
                // test, but not from the test that the reference date lies within the period.
                const bool varios = Trim(Txt(l.Auxiliar)) == "99999";
                if ((VacioRecortado(l.Codigo_Referencia) || VacioRecortado(l.Numero_Referencia)) && !varios)
                    t += "(PLE) Falta Documento de Referencia, ";
                if (!VacioRecortado(l.Numero_Documento) && l.Fecha_Referencia) {
                    if (despues(l.Fecha_Referencia))
                        t += "(PLE) Fecha de referencia debe ser menor o igual al periodo de registro:[" +
                             FechaTexto(l.Fecha_Referencia) + "], ";
                    if (l.Fecha_Referencia->display() == "01/01/1980" && !varios)
                        t += "(PLE) Fecha de Referencia esta en blanco:[" + FechaTexto(l.Fecha_Referencia) + "], ";
                }
            }
            // Identity data the account asks for.
            if (o.activo("swIDocumento") && BlancoRecortado(l.Tipo_Documento))
                t += "[" + Txt(l.Tipo_Documento) + "] Tipo Documento no debe estar en blanco, ";
            // Applies only when the plan flags the account, and tells an empty auxiliary from one
            // that is filled but not in the table.
            if (o.activo("swIAuxiliar") && b.auxiliar) {
                if (Txt(l.Auxiliar).empty())
                    t += " Auxiliar en blanco en la Cuenta:" + cuenta + ", ";
                else if (!Datos::hay(d.auxiliares, {Value(Clave(l.Auxiliar))}))
                    t += " Auxiliar no encontrado:[" + Txt(l.Auxiliar) + "], ";
            }
            // The rule works both ways: an account flagged for fixed assets needs one that exists,
            // and any other account must leave the field blank. Groups and cost centres below
            // follow the same pattern.
            if (o.activo("swIActivo")) {
                if (b.activoFijo) {
                    if (!activoExiste())
                        t += " Activo no encontrado:[" + Txt(l.Activo) + "]-" + Txt(l.Tipo_Activo) + "-" +
                             Txt(l.Numero_Activo) + ", ";
                } else if (HayValorRecortado(l.Activo)) {
                    t += "[" + Txt(l.Activo) + "] Activo debe estar en blanco, ";
                }
            }
            if (o.activo("swIGrupo")) {
                if (b.grupo) {
                    // A missing or wrong group is reported only with swGrupos also on, while the
                    // opposite fault, a group on an account that takes none, needs swIGrupo alone.
                    if (o.activo("swGrupos") && !Datos::hay(d.grupos, {Value(Clave(l.Grupo))}))
                        t += "[" + cuenta + "] Grupo: [" + Txt(l.Grupo) + "], ";
                } else if (HayValorRecortado(l.Grupo)) {
                    t += "[" + cuenta + "] Grupo debe estar en blanco, ";
                }
            }
            if (o.activo("swICC")) {
                if (b.centroCosto) {
                    if (o.activo("swCC")) {
                        if (!d.cuenta(l.Centro_de_Costo)) t += " C.Costo: " + Txt(l.Centro_de_Costo) + ", ";
                        if (BlancoRecortado(l.Centro_de_Costo))
                            t += "[" + cuenta + "] Centro de Costo no debe estar en blanco, " + cuenta + ", ";
                    }
                } else if (HayValorRecortado(l.Centro_de_Costo)) {
                    t += "[" + cuenta + "] Centro de Costo debe estar en blanco, ";
                }
            }

            // Currency, documents, amounts, dates and the electronic books' fields.
            if (l.Moneda && *l.Moneda != "N" && *l.Moneda != "E") t += " Mal Moneda:[" + *l.Moneda + "], ";
            const std::string& td = Txt(l.Tipo_Documento);
            const std::string& numDoc = Txt(l.Numero_Documento);
            if (l.Tipo_Documento && (td == "01" || td == "02" || td == "03" || td == "07" || td == "08") &&
                VacioRecortado(l.Serie_Documento))
                t += " Se requiere la Serie del Documento:[" + numDoc + "], ";
            if (CompraOVenta(Txt(l.Tipo)) && EsNota(l.Tipo_Documento)) {
                if (VacioRecortado(l.Codigo_Referencia)) t += " Se requiere Documento de Referencia:[" + numDoc + "], ";
                if (VacioRecortado(l.Serie_Referencia))
                    t += " Se requiere la Serie del Documento de Referencia:[" + numDoc + "], ";
                if (VacioRecortado(l.Numero_Referencia))
                    t += " Se requiere el Número del Documento de Referencia:[" + numDoc + "], ";
                if (FechaTexto(l.Fecha_Referencia) == "01/01/1980")
                    t += " Se requiere la Fecha del Documento de Referencia:[" + numDoc + "], ";
            }
            if (l.Tipo_Documento && td == "12" && VacioRecortado(l.Serie_Documento))
                t += " Se requiere el Nro. de Registro de la máquina registradora:[" + numDoc + "], ";
            if (l.Debe < Currency()) t += " Valor al Debe Negativo:[" + Numero(l.Debe) + "], ";
            if (l.Haber < Currency()) t += " Valor al Haber Negativo:[" + Numero(l.Haber) + "], ";
            // Type 800 may go without an exchange rate. A NULL rate was read as 0 and is reported
            // for the other types.
            if (l.Tipo_de_Cambio == 0 && Txt(l.Tipo) != "800") t += " Falta Tipo de Cambio, ";
            if (!l.Fecha_Documento)
                t += "Fecha de documento no puede estar en blanco o nulo., ";
            else if (despues(l.Fecha_Documento))
                t += "(PLE) Fecha de documento debe ser menor o igual al periodo de registro:[" +
                     FechaTexto(l.Fecha_Documento) + "], ";
            if (Txt(l.Detalle).empty()) t += "(PLE) Campo de Detalle en Blanco:[" + Txt(l.Detalle) + "], ";
            if (Txt(l.Detalle).find('|') != std::string::npos)
                t += "(PLE) En el Campo de Detalle debe retirar el | :[" + Txt(l.Detalle) + "], ";
            const std::string& moneda = Txt(l.Moneda);
            // The limits are inclusive and look at the debit alone: 3500.00 in N asks for a means
            // of payment and 3499.99 does not; in E the limit is 1000.
            if (Empieza(cuenta, {"104", "105"}) &&
                ((l.Debe >= Currency::fromUnits(3500) && moneda == "N") ||
                 (l.Debe >= Currency::fromUnits(1000) && moneda == "E")) &&
                VacioRecortado(l.Medio_de_Pago))
                t += "(PLE) Falta Medio de Pago, ";
            if (b.flujo) {
                if (VacioRecortado(l.Flujo))
                    t += "(PLE) Falta Código de Flujo de Efectivo, ";
                else if (!Datos::hay(d.flujos, {Value("FD"), Value(Clave(l.Flujo))}))
                    t += "Mal Código de Flujo de Efectivo:[" + Txt(l.Flujo) + "], ";
            }
            return t;
        };

        const double total = static_cast<double>(lineas.size());
        std::size_t i = 0;
        while (i < lineas.size()) {
            // A copy of the key that marks where the voucher ends. Its first three characters are
            // the type and the rest is the number: "600000123" gives "600" and "000123". A missing
            // key is grouped with an empty one.
            const std::string tipoNumero = Txt(lineas[i].TipoNumero);
            const std::string tipoVoucher = tipoNumero.substr(0, 3);
            const std::string numeroVoucher = tipoNumero.size() > 3 ? tipoNumero.substr(3) : std::string();
            Totales tv;
            Sumas sv;
            // Holds the ORDEN of the first line of the current document. agregarVoucher reads it
            // by reference, so a fault of a document points to where it starts, and a fault of the
            // whole voucher points to the start of its last document.
            std::int32_t lineaDocumento = 1;
            const auto agregarVoucher = [&](std::string descripcion) {
                AgregarError(tipoVoucher, numeroVoucher, lineaDocumento, std::move(descripcion));
                hayErrores_ = true;
            };
            // The operation date of the voucher's first line.
            if (const auto& f = lineas[i].Fecha_Operacion;
                f && (f->year() > fin.year() || (f->year() == fin.year() && f->month() > fin.month())))
                agregar(lineas[i], "(PLE) La Fecha de Operacion diferente al periodo, Voucher:[" + tipoNumero + "], ");

            // Both inner loops take their keys from the line at i, so each pass consumes at least
            // one line and the outer loop moves on.
            while (i < lineas.size() && Txt(lineas[i].TipoNumero) == tipoNumero) {
                const std::string tipoDocumento = Txt(lineas[i].Tipo_Documento);
                const std::string numeroDocumento = Txt(lineas[i].Numero_Documento);
                Sumas sd;
                lineaDocumento = lineas[i].Orden;
                while (i < lineas.size() && Txt(lineas[i].TipoNumero) == tipoNumero &&
                       Txt(lineas[i].Tipo_Documento) == tipoDocumento &&
                       Txt(lineas[i].Numero_Documento) == numeroDocumento) {
                    const Linea& l = lineas[i];
                    tv.DebeMN += l.DebeMN;
                    tv.DebeME += l.DebeME;
                    tv.HaberMN += l.HaberMN;
                    tv.HaberME += l.HaberME;
                    // Fresh for each line, since revisarLinea sets flags only for accounts it
                    // finds; a reused one would carry over those of the previous line.
                    Banderas b;
                    std::string texto = revisarLinea(l, b);
                    // The line goes into both sums whether or not it had faults of its own.
                    Acumular(sv, l, o);
                    Acumular(sd, l, o);
                    if (!texto.empty()) agregar(l, std::move(texto));
                    ++i;
                    if (MostrarAvance) MostrarAvance(Porcentaje(static_cast<double>(i), total));
                }
                // This switch governs only the matching per document; the voucher as a whole is
                // matched below in either case. A voucher can balance in total while two of its
                // documents do not, and this is where that shows.
                if (o.activo("swXDocumento")) {
                    const std::string documento = tipoDocumento + " " + numeroDocumento;
                    if (o.activo("sw60") && !CuadreMercaderias(sd))
                        agregarVoucher("Suma de la(s) Cta(s). de Mercaderia no tiene Cuentas de Inventarios. " + documento);
                    switch (CuadreGastos(sd, tipoVoucher)) {
                    case Gastos::Clase9:
                        agregarVoucher(" Suma de la(s) Cta(s). de Gastos (9) y la 6 ó la 79 no cuadran. " + documento);
                        break;
                    case Gastos::Clase6:
                        agregarVoucher("Suma de la(s) Cta(s). de Gastos (6) y la 9 ó la 79 no cuadran. " + documento);
                        break;
                    case Gastos::Cuadra: break;
                    }
                }
            }
            // The voucher: both currencies balanced, merchandise and expenses matched.
            const auto descuadre = [](Currency a, Currency b) { return !CoincidenCentavos(a, b) && !Coinciden(a, b); };
            const bool nacional = o.activo("swMN") && descuadre(tv.DebeMN, tv.HaberMN);
            const bool extranjera = o.activo("swME") && descuadre(tv.DebeME, tv.HaberME);
            if (nacional && extranjera)
                agregarVoucher("Valores Debe y Haber tienen diferencia en Moneda Nacional y Extranjera.");
            else if (nacional)
                agregarVoucher("Valores Debe y Haber tienen diferencia en Moneda Nacional.");
            else if (extranjera)
                agregarVoucher("Valores Debe y Haber tienen diferencia en Moneda Extranjera.");
            if (o.activo("sw60") && !CuadreMercaderias(sv))
                agregarVoucher("Suma de la(s) Cta(s). de Mercaderia no tienen Cuentas de Inventarios.");
            switch (CuadreGastos(sv, tipoVoucher)) {
            case Gastos::Clase9: agregarVoucher("Suma de la(s) Cta(s). de Gastos (9) y la 6 ó la 79 no cuadran."); break;
            case Gastos::Clase6: agregarVoucher("Suma de la(s) Cta(s). de Gastos (6) y la 9 ó la 79 no cuadran."); break;
            case Gastos::Cuadra: break;
            }

            // Asked between vouchers, so none is left half checked. Stopping skips the remaining
            // vouchers only: the annexes, if requested, and the balance check still run.
            if (Escape && Escape()) {
                AgregarError("", "", 0, kIncompleto);
                interrumpido_ = true;
                if (Informacion) Informacion(kIncompleto);
                break;
            }
        }

        // Must come before the final notice, as does the balance check, because either can set
        // hayErrores_.
        if (revisarAnexos && RevisarAnexos()) hayErrores_ = true;
        PruebaRecuperacionSaldos();
        // An interrupted run cannot tell that the period is free of faults.
        if (!hayErrores_ && !interrumpido_) AgregarError("", "", 0, kSinErrores);
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

void RevisionConsistencia::PruebaRecuperacionSaldos() {
    // Only the low byte of the answer counts, and 0 means that nothing is pending. A value of 3
    // names period 2, the same shift by one as between MesProceso and the month number.
    const int r = VerificarSaldos(std::stoi(s_.MesProceso)) & 0xFF;
    if (r <= 0) return;
    AgregarError("X", "", 0,
                 "El sistema requiere se haga una recuperación de saldos en el periodo " +
                     common::clsCadenas::NombreMes(r - 1) + ". Opción Recuperación de Saldos del Menú de Utilitarios.");
    hayErrores_ = true;
}

// Checks the master tables whole, whatever the period and the option switches, and returns true if
// it added a row. It does not touch hayErrores_; BringReport sets it from the result.
bool RevisionConsistencia::RevisarAnexos() {
    bool hay = false;
    // The code column carries the name of the table and the number column the record's code. Only
    // assets pass a key as well, their IdReg.
    const auto agregar = [&](const char* tabla, std::string codigo, std::string descripcion, std::string clave = {}) {
        AgregarError(tabla, std::move(codigo), 0, std::move(descripcion), std::move(clave));
        hay = true;
    };
    const auto avance = [&](double hechos, double total) {
        if (MostrarAvance) MostrarAvance(Porcentaje(hechos, total));
    };
    // Loads the chosen columns as text, with NULL kept apart. Both SQL pieces are inserted as
    // written, so they must be fixed text, and the order of the fields gives the indexes used
    // below.
    const auto leer = [&](int tabla, const std::string& campos, const std::string& resto) {
        std::vector<std::vector<Texto>> filas;
        auto st = s_.BaseEmpresa.prepare("SELECT " + campos + " FROM " + Datos::tabla(s_, tabla) + resto);
        while (st.step()) {
            std::vector<Texto> f;
            for (int i = 0; i < st.columnCount(); ++i) f.push_back(LeerTexto(st, i));
            filas.push_back(std::move(f));
        }
        return filas;
    };

    const auto activos = leer(shell::tabla::Ac, "Codigo, Codigo_Sunat, Tipo_de_Voucher, Nro_Voucher, Mes_Voucher, Ano_Voucher, IdReg",
                              " ORDER BY rowid");
    for (std::size_t i = 0; i < activos.size(); ++i) {
        const auto& a = activos[i];
        if (Txt(a[1]).empty())
            agregar("ACTIVOS", Txt(a[0]), "(PLE) El código según Catálogo UNSPSC o GTIN no puede estar en blanco para Sunat.",
                    Txt(a[6]));
        // Missing or blank counts as 0. Text that does not begin with a number gives 1, which sets
        // off neither the month test against -1 nor the year test against 0.
        const auto numero = [](const Texto& t) {
            try {
                return t && !Trim(*t).empty() ? std::stod(Trim(*t)) : 0.0;
            } catch (const std::exception&) {
                return 1.0;   // not a number, and so not 0
            }
        };
        // A missing or blank year is reported because it reads as 0; the month is reported only at
        // -1.
        if (Txt(a[2]).empty() || Txt(a[3]).empty() || (a[4] && numero(a[4]) == -1) || numero(a[5]) == 0)
            agregar("ACTIVOS", Txt(a[0]),
                    "(PLE) El Tipo y Número de Voucher o el mes y año de Compra del Activo no puede estar en blanco para Sunat.",
                    Txt(a[6]));
        avance(static_cast<double>(i + 1), static_cast<double>(activos.size()));
    }

    const auto auxiliares = leer(shell::tabla::Au, "Auxiliar, Tipo_Documento, RUC", " ORDER BY Auxiliar");
    for (std::size_t i = 0; i < auxiliares.size(); ++i) {
        const auto& a = auxiliares[i];
        const std::string& tipo = Txt(a[1]);
        const std::string& ruc = Txt(a[2]);
        if (Trim(tipo).empty())
            agregar("AUXILIARES", Txt(a[0]), "(PLE) El Auxiliar no tiene Tipo de Documento de Identificación");
        // The number is validated by its type: 000006 goes through IsValidRUC, and 000001 needs 8
        // characters once trimmed, whatever those characters are. An empty number is not reported.
        if (!ruc.empty() && tipo == "000006" && !common::IsValidRUC(ruc))
            agregar("AUXILIARES", Txt(a[0]), "(PLE) RUC no es valido.");
        if (!ruc.empty() && tipo == "000001" && Trim(ruc).size() != 8)
            agregar("AUXILIARES", Txt(a[0]), "(PLE) Nro. de dígitos DNI debe ser 8:[" + ruc + "]");
        avance(static_cast<double>(i + 1), static_cast<double>(auxiliares.size()));
    }

    const auto bancos = leer(shell::tabla::Ba, "Codigo, Codigo_Sunat", " ORDER BY rowid");
    for (std::size_t i = 0; i < bancos.size(); ++i) {
        if (Txt(bancos[i][1]) == "000099")
            agregar("BANCOS", Txt(bancos[i][0]), "(PLE) El banco no puede ser 99 para Sunat.");
        avance(static_cast<double>(i + 1), static_cast<double>(bancos.size()));
    }

    // Only analysis accounts are read, in order of code, so those that extend another follow it
    // directly. The search below depends on that order.
    const auto cuentas = leer(shell::tabla::Pl, "Cuenta", " WHERE Analisis <> 0 ORDER BY Cuenta");
    const double total = static_cast<double>(cuentas.size());
    std::size_t i = 0;
    while (i < cuentas.size()) {
        const std::string p = Txt(cuentas[i][0]);
        const std::string raiz = Trim(p);
        // The advance of i sits in the argument, so it happens even when no progress callback is
        // set.
        avance(static_cast<double>(++i), total);
        // An analysis account must not have longer analysis accounts beneath it. With 101, 1011,
        // 1012 and 102, the root 101 reports 1011 and 1012, and 102 becomes the next root. Each
        // row names the root as its code and the longer account in the text.
        while (i < cuentas.size() && Txt(cuentas[i][0]).compare(0, raiz.size(), raiz) == 0) {
            agregar("PLAN", p, "Cuenta " + Txt(cuentas[i][0]) + " tiene niveles de análisis en mayor cantidad de dígitos.");
            avance(static_cast<double>(++i), total);
        }
    }
    return hay;
}

} // namespace vorlan::consistencia
