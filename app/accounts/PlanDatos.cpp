/*
 * Reads, checks and writes the accounts of one company's chart and their destination lines, on
 * which the chart window relies for its data work. A ContextoPlan taken from the session carries
 * the database, the table names, the level widths and the user, and the functions receive it as
 * their first argument or build one. Codes are trimmed while they are handled in memory and padded
 * again to the full account length when they serve as keys. Saving an account turns the eleven
 * property texts into a FilaCuenta, and showing one does the reverse, so both directions must
 * agree on the wording of those texts. Deleting and copying first find out which accounts have
 * movements, because those accounts have to stay. Bulk operations run in one transaction and
 * report what they kept, changed or created.
 */
#include "PlanDatos.h"

#include <algorithm>
#include <set>

#include "Niveles.h"
#include "clsCalculoPlan.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/date.h"
#include "session/Sesion.h"

namespace vorlan::accounts {

using vorlan::common::clsCadenas;
using vorlan::db::Value;

namespace {

// Table names vary by company and year and cannot be bound as SQL parameters, so they are quoted
// before being joined to a statement.
std::string q(const std::string& tabla) { return vorlan::db::quoteName(tabla); }

// The VB Val of the first n characters: leading blanks skipped, an optional sign, digits.
int valPrefijo(const std::string& texto, std::size_t n) {
    // The cut comes first, so digits after position n never count: " 12 - Name" with n = 3 leaves
    // " 12" and gives 12.
    const std::string s = texto.substr(0, std::min(n, texto.size()));
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negativo = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativo = s[i++] == '-';
    long v = 0;
    bool alguno = false;
    // A further digit is taken only while v is below 100000000, so the result never exceeds
    // 999999999 and the cast to int cannot overflow.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000) {
        v = v * 10 + (s[i++] - '0');
        alguno = true;
    }
    // Text with no digit after the blanks and sign, such as "(Ninguno)" or "-", gives 0.
    if (!alguno) return 0;
    return static_cast<int>(negativo ? -v : v);
}

// A string shorter than the prefix simply compares as different, so empty property texts need no
// check beforehand.
bool empiezaCon(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// Str of a whole number: a leading blank for positive numbers.
std::string str(long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// Turns the result of a single-value query into text: no row, a null and an empty value all become
// "", so a missing name never stops a caller.
std::string textoDe(const std::optional<Value>& v) {
    if (!v || v->isNull() || v->isEmpty()) return {};
    return v->toText();
}

// Null and empty flags in stored rows read as 0, which the rest of the code treats as "not set".
int entero(const Value& v) { return (v.isNull() || v.isEmpty()) ? 0 : static_cast<int>(v.toInt()); }

// The table is tested first because the second operand runs only when it exists; its definition is
// not requested for an absent table.
bool tieneCampo(vorlan::db::Database& db, const std::string& tabla, const std::string& campo) {
    return db.hasTable(tabla) && db.tableDef(tabla).field(campo) != nullptr;
}

// The order here is a contract with leerFila, which reads by position 0 to 18. Adding or moving a
// column means renumbering the reads there.
const char* kColumnasFila =
    "Cuenta, Nombre, Analisis, Auxiliar, CtaCte, Diferencia_de_Cambio, DiferenciaMovimiento, Costo_Ingreso, "
    "Costo_Egreso, Ingreso_Egreso, Tipo, Tipo1, Longitud, Ingreso_Presupuesto, Egreso_Presupuesto, Activo_Fijo, "
    "Flujo_de_Efectivo, Costo, Categoria";

// The code loses its padding here, so FilaCuenta.Cuenta can be compared with other trimmed codes
// but must go through padded() before it is used as a key again.
FilaCuenta leerFila(const vorlan::db::Statement& st) {
    FilaCuenta f;
    f.Cuenta = Recortar(st.column(0).toText());
    f.Nombre = st.isNull(1) ? "" : st.column(1).toText();
    f.Analisis = !st.isNull(2) && st.column(2).toBool();
    f.Auxiliar = entero(st.column(3));
    f.CtaCte = entero(st.column(4));
    f.Diferencia_de_Cambio = entero(st.column(5));
    f.DiferenciaMovimiento = entero(st.column(6));
    f.Costo_Ingreso = entero(st.column(7));
    f.Costo_Egreso = entero(st.column(8));
    f.Ingreso_Egreso = st.isNull(9) ? "" : st.column(9).toText();
    f.Tipo = entero(st.column(10));
    f.Tipo1 = st.isNull(11) ? "" : st.column(11).toText();
    f.Longitud = entero(st.column(12));
    f.Ingreso_Presupuesto = st.isNull(13) ? "" : st.column(13).toText();
    f.Egreso_Presupuesto = st.isNull(14) ? "" : st.column(14).toText();
    f.Activo_Fijo = entero(st.column(15));
    f.Flujo_de_Efectivo = entero(st.column(16));
    f.Costo = entero(st.column(17));
    f.Categoria = st.isNull(18) ? "" : st.column(18).toText();
    return f;
}

Value hoy() { return Value(vorlan::db::Date::today()); }

// Writes one destination line.
void insertarLinea(const ContextoPlan& c, const std::string& generadora, const LineaDestino& l, bool conNombre) {
    // The line table does not always have a Nombre column. Callers test for it once with
    // tieneCampo and pass the answer in, rather than asking again for each line. Both account
    // codes are stored padded, as in the chart, so that they match by plain equality.
    if (conNombre)
        c.db().execute("INSERT INTO " + q(c.MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber, Nombre) VALUES (?1, ?2, ?3, ?4, ?5)",
                       {Value(c.padded(generadora)), Value(c.padded(l.cuenta)), Value(l.debe), Value(l.haber), Value(l.nombre)});
    else
        c.db().execute("INSERT INTO " + q(c.MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES (?1, ?2, ?3, ?4)",
                       {Value(c.padded(generadora)), Value(c.padded(l.cuenta)), Value(l.debe), Value(l.haber)});
}

// Reduces the lines to their debit and credit pairs, the form that SumanCien takes.
bool sumanCien(const std::vector<LineaDestino>& lineas) {
    std::vector<std::array<double, 2>> v;
    for (const auto& l : lineas) v.push_back({l.debe, l.haber});
    return SumanCien(v);
}

// The journal-line tables of the year that exist in the database.
std::vector<std::string> tablasDiario(const ContextoPlan& c) {
    // Journal lines are spread over one table per number from "01" to "14". A year that is not a
    // valid process year gives an empty list, and tables that are absent or have no Cuenta column
    // are left out, so callers can query each result directly.
    std::vector<std::string> r;
    if (!vorlan::common::EsAnoProceso(c.ano)) return r;
    for (int m = 1; m <= 14; ++m) {
        std::string mes = std::to_string(m);
        if (m < 10) mes.insert(mes.begin(), '0');
        const std::string t = vorlan::common::NombreTablaMes("Tr", mes, c.ano);
        if (c.db().hasTable(t) && tieneCampo(c.db(), t, "Cuenta")) r.push_back(t);
    }
    return r;
}

// Builds "a <> 0 OR b <> 0 ..." over 28 balance columns. The text has no outer parentheses, so a
// caller that joins it to another condition with AND must add them.
std::string condicionImportes() {
    std::string cond;
    for (int i = 0; i < 28; ++i) cond += (i ? " OR " : "") + q(clsCadenas::ColumnaSaldo(i)) + " <> 0";
    return cond;
}

// The trimmed codes with movements (balances or journal lines).
std::set<std::string> cuentasConMovimientos(const ContextoPlan& c) {
    std::set<std::string> r;
    // A balance row counts only if at least one amount differs from zero, while a journal line
    // counts by being there. TieneMovimientos applies the same two rules to a single account, and
    // the two must stay in step.
    const std::string cond = condicionImportes();
    for (const auto& t : {c.Sa, c.Ex}) {
        // A context may have no name for one of these tables, or the table may not exist yet;
        // either case means no balances there, not an error.
        if (t.empty() || !c.db().hasTable(t)) continue;
        auto st = c.db().prepare("SELECT DISTINCT Cuenta FROM " + q(t) + " WHERE " + cond);
        while (st.step()) r.insert(Recortar(st.column(0).toText()));
    }
    for (const auto& t : tablasDiario(c)) {
        auto st = c.db().prepare("SELECT DISTINCT Cuenta FROM " + q(t));
        while (st.step()) r.insert(Recortar(st.column(0).toText()));
    }
    return r;
}

} // namespace

ContextoPlan ContextoPlan::desde(vorlan::shell::Sesion& s) {
    ContextoPlan c;
    // Only the address of the session's database is kept, so the session must outlive each context
    // made from it.
    c.empresa = &s.BaseEmpresa;
    const auto& a = s.ArchivosEmpresa;
    namespace t = vorlan::shell::tabla;
    c.Pl = a[t::Pl];
    c.MPl = a[t::MPl];
    c.Sa = a[t::Sa];
    c.Ex = a[t::Ex];
    c.Gr = a[t::Gr];
    c.El = a[t::El];
    c.Pr = a[t::Pr];
    c.ano = s.AnoProceso;
    c.niveles = s.NivelesCuenta.Niveles;
    c.longitud = s.NivelesCuenta.LongitudCuenta;
    c.longitudIngresos = s.NivelesCuenta.LongitudIngresos;
    c.longitudEgresos = s.NivelesCuenta.LongitudEgresos;
    c.usuario = s.UsuarioActual;
    return c;
}

// Trimming before padding makes the result the same whether the caller passes a trimmed code or
// one already padded.
std::string ContextoPlan::padded(const std::string& codigo) const { return clsCadenas::PadRight(Recortar(codigo), longitud); }

// Maps a line error to a message number. NoExiste falls into the default and gives 0, as Ninguno
// does, so the callers that report errors replace 0 with 12.
int MensajeDeError(ErrorLinea e) {
    switch (e) {
    case ErrorLinea::Incompleta: return 1;
    case ErrorLinea::Porcentaje: return 17;
    case ErrorLinea::SiMisma: return 25;
    case ErrorLinea::NoAnalitica: return 12;
    default: return 0;
    }
}

Propiedades PropiedadesPorDefecto() {
    Propiedades p;
    // These rows hold a Si/No answer and the rows of the next loop hold a choice. "No" and
    // "(Ninguno)" are the exact texts that the conversion to fields understands.
    for (int i : {0, 1, 3, 5, 7}) p[static_cast<std::size_t>(i)] = "No";
    for (int i : {2, 4, 6, 8, 9, 10}) p[static_cast<std::size_t>(i)] = "(Ninguno)";
    return p;
}

// Turns the property texts into the stored fields by looking at their first characters.
// PropiedadesDesdeFila writes the same texts from a stored row, so a change of wording in one has
// to be made in the other. Pass destino69y7 as true when the destination lines include both a 6 or
// 9 account and a 7 account.
FilaCuenta CamposDesdePropiedades(const ContextoPlan& c, const std::string& codigo, const std::string& nombre,
                                  bool analisis, const Propiedades& p, bool destino69y7) {
    auto si = [&](int fila) { return p[static_cast<std::size_t>(fila)] == "Si"; };
    FilaCuenta f;
    f.Cuenta = Recortar(codigo);
    f.Nombre = Recortar(nombre);
    // A Si in row 5 sets Auxiliar as well, whatever row 1 says, so an account with CtaCte set here
    // always has Auxiliar set too.
    f.Auxiliar = si(5) ? 1 : (si(1) ? 1 : 0);
    f.CtaCte = si(5) ? 1 : 0;
    // Two characters are needed to tell the choices apart: "Al Saldo" begins with "Al", while "A
    // las Transacciones" begins with "A" and a blank. At most one of the two flags can therefore
    // be 1.
    f.Diferencia_de_Cambio = empiezaCon(p[6], "Al") ? 1 : 0;
    f.DiferenciaMovimiento = empiezaCon(p[6], "A ") ? 1 : 0;
    f.Costo_Ingreso = empiezaCon(p[8], "In") ? 1 : 0;
    f.Costo_Egreso = empiezaCon(p[8], "Eg") ? 1 : 0;
    f.Ingreso_Egreso = f.Costo_Ingreso == 1 ? "A" : (f.Costo_Egreso == 1 ? "B" : "");
    f.Tipo = valPrefijo(p[4], 3);
    // The class number kept as text with leading zeros: Tipo 6 gives "006".
    f.Tipo1 = clsCadenas::PadLeft(std::to_string(f.Tipo), 3, "0");
    f.Longitud = static_cast<int>(f.Cuenta.size());
    // The budget text is "code - name", so the code is recovered by cutting at the configured
    // length. A negative length is raised to 0 because the cast to size_t would otherwise turn it
    // into a huge number and keep the whole text.
    f.Ingreso_Presupuesto = empiezaCon(p[9], "(Nin") ? "" : p[9].substr(0, static_cast<std::size_t>(std::max(0, c.longitudIngresos)));
    f.Egreso_Presupuesto = empiezaCon(p[10], "(Nin") ? "" : p[10].substr(0, static_cast<std::size_t>(std::max(0, c.longitudEgresos)));
    f.Activo_Fijo = si(0) ? 1 : 0;
    f.Flujo_de_Efectivo = si(7) ? 1 : 0;
    // Costo can be 1 only for codes that begin with 6, and not when the destination lines already
    // combine a 6 or 9 account with a 7 account.
    if (destino69y7) f.Costo = 0;
    else if (!f.Cuenta.empty() && f.Cuenta[0] == '6') f.Costo = si(3) ? 1 : 0;
    else f.Costo = 0;
    f.Categoria.clear();
    // A category is kept only for an analytic account with Auxiliar set. The number before " - "
    // is trimmed and filled back to six digits, so " 12 - Name" becomes "000012".
    if (analisis && f.Auxiliar == 1 && !empiezaCon(p[2], "(Nin")) {
        const auto corte = p[2].find(" - ");
        f.Categoria = clsCadenas::PadLeft(Recortar(p[2].substr(0, corte)), 6, "0");
    }
    f.Analisis = analisis;
    // A summary account loses its flags whatever the grid shows. This must come after the
    // assignments above, which do not all look at analisis. Tipo, Longitud and the budget codes
    // are kept.
    if (!analisis) {
        f.Costo_Ingreso = f.Costo_Egreso = f.Costo = f.Auxiliar = f.CtaCte = f.Activo_Fijo = 0;
        f.Ingreso_Egreso.clear();
        f.Diferencia_de_Cambio = f.DiferenciaMovimiento = f.Flujo_de_Efectivo = 0;
    }
    return f;
}

// The reverse of CamposDesdePropiedades: it builds the texts of the property rows from a stored
// account. Names come from the catalogue tables when these exist; without them the code is still
// shown, followed by an empty name.
Propiedades PropiedadesDesdeFila(const ContextoPlan& c, const FilaCuenta& f) {
    Propiedades p;
    auto sino = [](int v) { return std::string(v == 1 ? "Si" : "No"); };
    p[0] = sino(f.Activo_Fijo);
    p[1] = sino(f.Auxiliar);
    p[3] = sino(f.Costo);
    p[5] = sino(f.CtaCte);
    p[7] = sino(f.Flujo_de_Efectivo);
    if (!Recortar(f.Categoria).empty()) {
        std::string nombre;
        if (!c.Gr.empty() && c.db().hasTable(c.Gr))
            nombre = textoDe(c.db().scalar("SELECT Nombre FROM " + q(c.Gr) + " WHERE Prefijo = 'CX' AND Codigo = ?1",
                                           {Value(f.Categoria)}));
        // The zeros on the left are dropped for display, so "000012" shows as " 12 - " and the
        // name. The save pads the number to six digits again.
        p[2] = str(valPrefijo(f.Categoria, f.Categoria.size())) + " - " + nombre;
    } else {
        p[2] = "(Ninguno)";
    }
    std::string clase;
    if (c.db().hasTable("xCtbBalance"))
        clase = textoDe(c.db().scalar("SELECT Nombre FROM xCtbBalance WHERE Id = ?1", {Value(f.Tipo)}));
    p[4] = TextoClase(f.Tipo, clase);
    // If a stored row has both flags at 1, the balance choice wins, and the next save writes only
    // that one.
    p[6] = f.Diferencia_de_Cambio == 1 ? "Al Saldo" : (f.DiferenciaMovimiento == 1 ? "A las Transacciones" : "(Ninguno)");
    p[8] = f.Costo_Ingreso == 1 ? "Ingresos" : (f.Costo_Egreso == 1 ? "Egresos" : "(Ninguno)");
    // Budget items keep their code as stored, so that the save reads back the same code.
    auto presupuesto = [&](const std::string& codigo, const std::string& tabla) {
        const std::string cod = Recortar(codigo);
        if (cod.empty()) return std::string("(Ninguno)");
        std::string nombre;
        if (!tabla.empty() && c.db().hasTable(tabla))
            nombre = textoDe(c.db().scalar("SELECT Nombre FROM " + q(tabla) + " WHERE Presupuesto = ?1", {Value(cod)}));
        return cod + " - " + nombre;
    };
    p[9] = presupuesto(f.Ingreso_Presupuesto, c.El);
    p[10] = presupuesto(f.Egreso_Presupuesto, c.Pr);
    return p;
}

// Returns nullopt when the account is not in the chart. The key is padded first because the chart
// stores codes at full length and the comparison is by equality.
std::optional<FilaCuenta> LeerCuenta(const ContextoPlan& c, const std::string& codigo) {
    auto st = c.db().prepare(std::string("SELECT ") + kColumnasFila + " FROM " + q(c.Pl) + " WHERE Cuenta = ?1");
    st.bind(1, Value(c.padded(codigo)));
    if (!st.step()) return std::nullopt;
    return leerFila(st);
}

bool ExisteCuenta(const ContextoPlan& c, const std::string& codigo) {
    // A blank code is answered here, before padding would turn it into a key made only of blanks.
    if (Recortar(codigo).empty()) return false;
    return c.db().scalar("SELECT 1 FROM " + q(c.Pl) + " WHERE Cuenta = ?1", {Value(c.padded(codigo))}).has_value();
}

std::vector<LineaDestino> LeerDestinos(const ContextoPlan& c, const std::string& generadora) {
    // Older and newer shapes of the line table are both accepted: without a Nombre column the
    // query leaves it out and the lines come back with an empty name.
    const bool conNombre = tieneCampo(c.db(), c.MPl, "Nombre");
    // IdReg gives the lines a fixed order, so a position in the returned list stays meaningful
    // between reads.
    auto st = c.db().prepare(std::string("SELECT Cuenta, Debe, Haber") + (conNombre ? ", Nombre" : "") + " FROM " + q(c.MPl) +
                             " WHERE Cuenta_Generadora = ?1 ORDER BY IdReg");
    st.bind(1, Value(c.padded(generadora)));
    std::vector<LineaDestino> r;
    while (st.step()) {
        LineaDestino l;
        l.cuenta = Recortar(st.column(0).toText());
        l.debe = st.isNull(1) ? 0 : st.columnDouble(1);
        l.haber = st.isNull(2) ? 0 : st.columnDouble(2);
        if (conNombre && !st.isNull(3)) l.nombre = st.column(3).toText();
        r.push_back(l);
    }
    return r;
}

std::string PatronPrefijo(const std::string& prefijo) {
    std::string r;
    for (char ch : prefijo) {
        // Wildcards in a code are taken literally: "4_1" becomes "4\_1%". Queries that use the
        // pattern must carry ESCAPE '\', or the added backslashes would be searched for as
        // characters.
        if (ch == '\\' || ch == '%' || ch == '_') r += '\\';
        r += ch;
    }
    return r + "%";
}

// The count includes the account itself if it exists: with 40, 401 and 4011 in the chart, "40"
// gives 3. The code is trimmed because padding blanks before the % would shut out the longer
// codes.
std::int64_t ContarConPrefijo(const ContextoPlan& c, const std::string& codigo) {
    auto v = c.db().scalar("SELECT COUNT(*) FROM " + q(c.Pl) + " WHERE Cuenta LIKE ?1 ESCAPE '\\'",
                           {Value(PatronPrefijo(Recortar(codigo)))});
    return v ? v->toInt() : 0;
}

std::optional<std::string> PrimeraAnaliticaBajo(const ContextoPlan& c, const std::string& codigo) {
    // Sorting by Cuenta makes the answer the lowest analytic code with this prefix. It can be the
    // given code itself when that account is analytic.
    auto v = c.db().scalar("SELECT Cuenta FROM " + q(c.Pl) + " WHERE Cuenta LIKE ?1 ESCAPE '\\' AND Analisis <> 0 ORDER BY Cuenta",
                           {Value(PatronPrefijo(Recortar(codigo)))});
    if (!v || v->isNull()) return std::nullopt;
    return Recortar(v->toText());
}

// Finds the class whose commercial range holds the first two digits of the code. A code of fewer
// than two characters, a missing class table or a number outside the ranges gives nullopt.
std::optional<Clase> ClaseDeCodigo(const ContextoPlan& c, const std::string& codigo) {
    const std::string cod = Recortar(codigo);
    if (cod.size() < 2 || !c.db().hasTable("xCtbBalance")) return std::nullopt;
    const int dos = valPrefijo(cod.substr(0, 2), 2);
    // The limits are cast so that the range compares numbers and not text. Where ranges overlap,
    // ORDER BY Id makes the lowest Id win.
    auto st = c.db().prepare("SELECT Id, Nombre FROM xCtbBalance WHERE ?1 BETWEEN CAST(Inicio_Comercial AS INTEGER) AND CAST(Final_Comercial AS INTEGER) ORDER BY Id");
    st.bind(1, Value(dos));
    if (!st.step()) return std::nullopt;
    return Clase{static_cast<int>(st.columnInt(0)), st.isNull(1) ? "" : st.column(1).toText()};
}

// The leading blank from str matters: the save reads the class from the first three characters, so
// 60 is written as " 60 - " and read back as 60.
std::string TextoClase(int id, const std::string& nombre) { return str(id) + " - " + nombre; }

// True for class 6 apart from the codes that begin with 60, 61, 67 or 69; a code such as 6311
// gives true and 6011 gives false.
bool CentroCostoPorDefecto(int idClase, const std::string& codigo) {
    const std::string dos = Recortar(codigo).substr(0, 2);
    return idClase == 6 && dos != "60" && dos != "61" && dos != "67" && dos != "69";
}

// Returns the width of the parent that the code lacks at this level, or 0. With widths 2, 3 and 5,
// code 40111 and level 2, it looks for 401 and returns 3 if that is absent. Zero also covers a
// level outside the range and a code no longer than that width, so it means "nothing to create
// here".
int DivisionariaFaltante(const ContextoPlan& c, const std::string& codigo, int nivel) {
    const auto anchos = AnchosAcumulados(c.niveles);
    if (nivel < 1 || nivel > static_cast<int>(anchos.size())) return 0;
    const int w = anchos[static_cast<std::size_t>(nivel - 1)];
    if (static_cast<int>(Recortar(codigo).size()) <= w) return 0;
    return ExisteCuenta(c, CodigoPadre(codigo, w, c.longitud)) ? 0 : w;
}

bool PadreEsAnalitico(const ContextoPlan& c, const std::string& codigo) {
    const auto anchos = AnchosAcumulados(c.niveles);
    const int t = static_cast<int>(Recortar(codigo).size());
    // The last width is left out since no account lies below it. The break relies on the widths
    // growing: once one reaches the length of the code, the remaining ones cannot be parents.
    for (std::size_t i = 0; i + 1 < anchos.size(); ++i) {
        if (anchos[i] >= t) break;
        auto v = c.db().scalar("SELECT Analisis FROM " + q(c.Pl) + " WHERE Cuenta = ?1",
                               {Value(CodigoPadre(codigo, anchos[i], c.longitud))});
        // A parent that is absent from the chart is passed over, not reported, and the search goes
        // on with the next level.
        if (v && !v->isNull() && v->toBool()) return true;
    }
    return false;
}

// Creates the accounts missing on the way down to codigo and returns only those it inserted. New
// rows share the given name and class. With widths 2, 3 and 5 and code 40111, incluirPropio false
// adds 40 and 401, and true adds 40111 as well. It opens no transaction, so a caller that needs
// all or nothing must have one open.
std::vector<std::string> AgregarDivisionarias(const ContextoPlan& c, const std::string& codigo,
                                              const std::string& nombre, int tipo, bool incluirPropio) {
    std::vector<std::string> creadas;
    const int nivel = QueNivel(codigo, c.niveles);
    // A code whose length matches no level creates nothing and raises no error. Callers that need
    // the account must check afterwards that it exists.
    if (nivel == 0) return creadas;
    const int ultimo = incluirPropio ? nivel : nivel - 1;
    const auto anchos = AnchosAcumulados(c.niveles);
        for (int i = 1; i <= ultimo && i <= static_cast<int>(anchos.size()); ++i) {
        const int w = anchos[static_cast<std::size_t>(i - 1)];
        const std::string clave = CodigoPadre(codigo, w, c.longitud);
        if (ExisteCuenta(c, clave)) continue;
        // Only the account itself is inserted as analytic; the ones above it are summary accounts.
        // Rows that already exist were skipped before this point and keep their values.
        const bool analisis = incluirPropio && i == ultimo;
        c.db().execute("INSERT INTO " + q(c.Pl) +
                           " (Cuenta, Nombre, Auxiliar, CtaCte, Diferencia_de_Cambio, DiferenciaMovimiento, Costo_Ingreso, "
                           "Costo_Egreso, Ingreso_Egreso, Ingreso_Presupuesto, Egreso_Presupuesto, Longitud, Activo_Fijo, "
                           "Flujo_de_Efectivo, Costo, Categoria, Analisis, Tipo, Tipo1, Fecha, Usuario) "
                           "VALUES (?1, ?2, 0, 0, 0, 0, 0, 0, '0', '', '', ?3, 0, 0, 0, '', ?4, ?5, ?6, ?7, ?8)",
                       {Value(clave), Value(nombre), Value(w), Value(analisis), Value(tipo),
                        Value(clsCadenas::PadLeft(std::to_string(tipo), 3, "0")), hoy(), Value(c.usuario)});
        creadas.push_back(Recortar(clave));
    }
    return creadas;
}

// Checks one destination line and returns the first error found. An empty generadora skips the
// self-reference check, for callers with many generating accounts. With permitirNueva, an account
// that the chart lacks passes, because the caller will create it.
ErrorLinea ValidarLinea(const ContextoPlan& c, const LineaDestino& l, const std::string& generadora, bool permitirNueva) {
    const std::string cuenta = Recortar(l.cuenta);
    if (cuenta.empty()) return ErrorLinea::Incompleta;
    if (!generadora.empty() && cuenta == Recortar(generadora)) return ErrorLinea::SiMisma;
    auto v = c.db().scalar("SELECT Analisis FROM " + q(c.Pl) + " WHERE Cuenta = ?1", {Value(c.padded(cuenta))});
    if (!v) {
        if (!permitirNueva) return ErrorLinea::NoExiste;
    } else if (v->isNull() || !v->toBool()) {
        return ErrorLinea::NoAnalitica;
    }
    if (l.debe < 0 || l.debe > 100 || l.haber < 0 || l.haber > 100) return ErrorLinea::Porcentaje;
    // A line carries its percentage on one side only: 60 and 0 passes, 60 and 40 is a Porcentaje
    // error, and 0 and 0 is Incompleta. Comparing in hundredths keeps tiny floating-point
    // remainders from counting as an amount.
    if (Centesimas(l.debe) > 0 && Centesimas(l.haber) > 0) return ErrorLinea::Porcentaje;
    if (Centesimas(l.debe) == 0 && Centesimas(l.haber) == 0) return ErrorLinea::Incompleta;
    return ErrorLinea::Ninguno;
}

// Saves an account and its destination lines, with opcion 0 for new and 1 for modify. The form is
// checked before the transaction opens, so these errors leave the database untouched. An error
// tied to a line also returns its index, so that the caller can point to it.
Resultado GuardarCuenta(const ContextoPlan& c, int opcion, const std::string& codigo, const std::string& nombre,
                        bool analisis, const Propiedades& p, const std::vector<LineaDestino>& lineasForm,
                        bool agregarDivisionarias, bool crearDestinos, std::vector<std::string>* creadas) {
    const std::string cod = Recortar(codigo);
    if (cod.empty() || Recortar(nombre).empty()) return Resultado::error(1);
    if (!clsCadenas::CuentaValida(cod, c.niveles)) return Resultado::error(11);
    // A code of full length has no room for accounts below it, so it is treated as analytic
    // whatever the form says.
    if (static_cast<int>(cod.size()) == c.longitud) analisis = true;
    const bool existe = ExisteCuenta(c, cod);
    if (opcion == 0 && existe) return Resultado::error(9);
    if (opcion == 1 && !existe) return Resultado{false, 0, "La cuenta " + cod + " no existe.", -1};
    if (opcion != 0 && opcion != 1) return Resultado{false, 0, "Opción de edición no válida.", -1};

    // A summary account has no destination lines.
    const std::vector<LineaDestino> lineas = analisis ? lineasForm : std::vector<LineaDestino>{};
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const auto e = ValidarLinea(c, lineas[i], cod, crearDestinos);
        // NoExiste has no number of its own in MensajeDeError and is reported as 12, the same
        // message as a destination that is not analytic.
        if (e != ErrorLinea::Ninguno) return Resultado::error(MensajeDeError(e) ? MensajeDeError(e) : 12, static_cast<int>(i));
    }
    if (!sumanCien(lineas)) return Resultado::error(17);

    auto tx = c.db().transaction();
    const int tipoClase = valPrefijo(p[4], 3);
    // The lines are replaced as a whole, not compared. For a summary account the list is empty, so
    // this also removes lines it had while it was analytic.
    c.db().execute("DELETE FROM " + q(c.MPl) + " WHERE Cuenta_Generadora = ?1", {Value(c.padded(cod))});
    const bool conNombre = tieneCampo(c.db(), c.MPl, "Nombre");
    bool d69 = false, d7 = false;
    std::vector<std::string> nuevas;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const auto& l = lineas[i];
        const std::string dc = Recortar(l.cuenta);
        // Reading the first character is valid because ValidarLinea has already refused lines with
        // an empty account.
        if (dc[0] == '9' || dc[0] == '6') d69 = true;
        if (dc[0] == '7') d7 = true;
        if (crearDestinos && !ExisteCuenta(c, dc)) {
            // Destination accounts created here, and their missing parents, take the name and
            // class of the account being saved.
            auto hechas = AgregarDivisionarias(c, dc, Recortar(nombre), tipoClase, true);
            nuevas.insert(nuevas.end(), hechas.begin(), hechas.end());
            // A code that fits no level is not created: the line would point nowhere.
            if (!ExisteCuenta(c, dc)) return Resultado::error(11, static_cast<int>(i));
        }
        insertarLinea(c, cod, l, conNombre);
    }

    // This has to follow the loop over the lines, since d69 and d7 are complete only then. With
    // destinations 94 and 79 both are true and Costo is stored as 0.
    const FilaCuenta f = CamposDesdePropiedades(c, cod, nombre, analisis, p, d69 && d7);
    // One list serves both statements, so its order must match ?1 to ?21 in each. Positions 19 and
    // 20 differ in target: Fecha and Usuario on insert, Actualizacion and Usuario_mod on update.
    // The key comes last.
    const std::vector<Value> valores = {
        Value(f.Nombre), Value(f.Auxiliar), Value(f.CtaCte), Value(f.Diferencia_de_Cambio), Value(f.DiferenciaMovimiento),
        Value(f.Costo_Ingreso), Value(f.Costo_Egreso), Value(f.Ingreso_Egreso), Value(f.Tipo), Value(f.Tipo1),
        Value(f.Longitud), Value(f.Ingreso_Presupuesto), Value(f.Egreso_Presupuesto), Value(f.Activo_Fijo),
        Value(f.Flujo_de_Efectivo), Value(f.Costo), Value(f.Categoria), Value(f.Analisis),
        hoy(), Value(c.usuario), Value(c.padded(cod))};
    const std::string campos =
        "Nombre, Auxiliar, CtaCte, Diferencia_de_Cambio, DiferenciaMovimiento, Costo_Ingreso, Costo_Egreso, Ingreso_Egreso, "
        "Tipo, Tipo1, Longitud, Ingreso_Presupuesto, Egreso_Presupuesto, Activo_Fijo, Flujo_de_Efectivo, Costo, Categoria, "
        "Analisis";
    if (opcion == 0) {
        c.db().execute("INSERT INTO " + q(c.Pl) + " (" + campos + ", Fecha, Usuario, Cuenta) VALUES "
                       "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)",
                       valores);
    } else {
        c.db().execute("UPDATE " + q(c.Pl) + " SET Nombre = ?1, Auxiliar = ?2, CtaCte = ?3, Diferencia_de_Cambio = ?4, "
                       "DiferenciaMovimiento = ?5, Costo_Ingreso = ?6, Costo_Egreso = ?7, Ingreso_Egreso = ?8, Tipo = ?9, "
                       "Tipo1 = ?10, Longitud = ?11, Ingreso_Presupuesto = ?12, Egreso_Presupuesto = ?13, Activo_Fijo = ?14, "
                       "Flujo_de_Efectivo = ?15, Costo = ?16, Categoria = ?17, Analisis = ?18, Actualizacion = ?19, "
                       "Usuario_mod = ?20 WHERE Cuenta = ?21",
                       valores);
    }
    // Adds the missing parents of the saved account. The account itself was written just above,
    // hence the false.
    if (agregarDivisionarias) {
        auto hechas = AgregarDivisionarias(c, cod, Recortar(nombre), f.Tipo, false);
        nuevas.insert(nuevas.end(), hechas.begin(), hechas.end());
    }
    tx.commit();
    // Filled after the commit only, so a failed save leaves the caller's list as it was. It holds
    // new destination accounts as well as new parents.
    if (creadas) *creadas = nuevas;
    return {};
}

// Answers for one account what cuentasConMovimientos gathers for the whole chart, stopping at the
// first table that has a match.
bool TieneMovimientos(const ContextoPlan& c, const std::string& codigo) {
    const Value clave(c.padded(codigo));
    const std::string cond = condicionImportes();
    for (const auto& t : {c.Sa, c.Ex}) {
        if (t.empty() || !c.db().hasTable(t)) continue;
        // The parentheses are needed because AND binds tighter than OR; without them a non-zero
        // amount of any other account would satisfy the condition.
        if (c.db().scalar("SELECT 1 FROM " + q(t) + " WHERE Cuenta = ?1 AND (" + cond + ")", {clave})) return true;
    }
    for (const auto& t : tablasDiario(c))
        if (c.db().scalar("SELECT 1 FROM " + q(t) + " WHERE Cuenta = ?1", {clave})) return true;
    return false;
}

// Creates the listed accounts that the chart lacks, together with their missing parents. No
// transaction is opened here, so the caller's transaction decides what happens to accounts already
// created when a later one throws.
void CrearCuentasFaltantes(const ContextoPlan& c, const std::vector<std::pair<std::string, std::string>>& cuentas) {
    for (const auto& [codigo, nombre] : cuentas) {
        const std::string cod = Recortar(codigo);
        if (ExisteCuenta(c, cod)) continue;
        const auto clase = ClaseDeCodigo(c, cod);
        // An account that arrives without a name gets its own code as the name, and one whose code
        // falls in no class gets Tipo 0.
        AgregarDivisionarias(c, cod, Recortar(nombre).empty() ? cod : Recortar(nombre), clase ? clase->Id : 0, true);
        // AgregarDivisionarias stays silent when the code fits no level, so success is confirmed
        // by looking the account up.
        if (!ExisteCuenta(c, cod))
            throw std::runtime_error("La cuenta " + cod + " no corresponde a los niveles del Plan de Cuentas.");
    }
}

std::vector<std::string> CuentasConMovimientosEn(const ContextoPlan& c, vorlan::db::Database& base,
                                                 const std::string& tablaPlan, const std::vector<std::string>& codigos) {
    ContextoPlan otra = c;
    otra.empresa = &base;
    // The year is taken from the last four characters of the chart's table name, so a name that
    // ends in 2023 leads to the balance and journal tables of 2023. A name of four characters or
    // fewer falls back to the current context's year.
    otra.ano = tablaPlan.size() > 4 ? tablaPlan.substr(tablaPlan.size() - 4) : c.ano;
    if (vorlan::common::EsAnoProceso(otra.ano)) {
        const auto n = vorlan::shell::nombresTablas(otra.ano, "01").archivos;
        namespace t = vorlan::shell::tabla;
        otra.Pl = tablaPlan;
        otra.MPl = n[t::MPl];
        otra.Sa = n[t::Sa];
        otra.Ex = n[t::Ex];
    }
    std::vector<std::string> r;
    for (const auto& cod : codigos)
        if (TieneMovimientos(otra, cod)) r.push_back(Recortar(cod));
    return r;
}

// Deletes the accounts without movements, together with the lines they generate, and returns the
// codes that were refused. A refused account does not stop the others: of three codes with one in
// use, two are deleted and one is returned.
std::vector<std::string> EliminarCuentas(const ContextoPlan& c, const std::vector<std::string>& codigos) {
    std::vector<std::string> rechazadas;
    auto tx = c.db().transaction();
    for (const auto& cod : codigos) {
        if (TieneMovimientos(c, cod)) {
            rechazadas.push_back(Recortar(cod));
            continue;
        }
        c.db().execute("DELETE FROM " + q(c.Pl) + " WHERE Cuenta = ?1", {Value(c.padded(cod))});
        c.db().execute("DELETE FROM " + q(c.MPl) + " WHERE Cuenta_Generadora = ?1", {Value(c.padded(cod))});
    }
    tx.commit();
    return rechazadas;
}

std::vector<std::string> EliminarTodo(const ContextoPlan& c) {
    // The codes in use are gathered once for the whole chart, which avoids searching the balance
    // and journal tables again for each account.
    const auto conMov = cuentasConMovimientos(c);
    std::vector<std::string> todas;
    {
        // The block ends the reading statement before the deletions begin, so no open cursor is
        // left on the table being changed.
        auto st = c.db().prepare("SELECT Cuenta FROM " + q(c.Pl));
        while (st.step()) todas.push_back(Recortar(st.column(0).toText()));
    }
    std::vector<std::string> conservadas;
    auto tx = c.db().transaction();
    for (const auto& cod : todas) {
        if (conMov.count(cod)) {
            conservadas.push_back(cod);
            continue;
        }
        c.db().execute("DELETE FROM " + q(c.Pl) + " WHERE Cuenta = ?1", {Value(c.padded(cod))});
    }
    // With nothing kept, the line table can be emptied outright. Otherwise only lines whose
    // generating account is gone are removed, and the kept accounts retain theirs.
    if (conservadas.empty()) {
        c.db().execute("DELETE FROM " + q(c.MPl));
    } else {
        // Lines of accounts that are gone.
        c.db().execute("DELETE FROM " + q(c.MPl) + " WHERE NOT EXISTS (SELECT 1 FROM " + q(c.Pl) + " AS p WHERE p.Cuenta = " +
                       q(c.MPl) + ".Cuenta_Generadora)");
    }
    tx.commit();
    return conservadas;
}

// Replaces the chart with the one in another database, except for accounts that have movements,
// which keep their own row and lines and are returned. Both databases use the same table names, so
// statements are qualified with main for the target and origen for the source.
std::vector<std::string> CopiarPlanDeOtraEmpresa(const ContextoPlan& c, const std::filesystem::path& origen,
                                                 const std::string& clave) {
    const auto conMov = cuentasConMovimientos(c);
    // Declared before the transaction, so on leaving the function the transaction object is
    // destroyed first and the attached database is released after it.
    vorlan::db::Adjunta a(c.db(), origen, "origen", clave);
    // The listed columns that both charts (and both line tables) have.
    const auto comunes = [&](const std::string& tabla, std::initializer_list<const char*> lista) {
        const auto destino = c.db().tableDef(tabla, "main");
        const auto fuente = c.db().tableDef(tabla, "origen");
        std::string r;
        for (const char* col : lista)
            if (destino.field(col) && fuente.field(col)) r += (r.empty() ? "" : ", ") + q(col);
        return r;
    };
    // The same text is used as the insert list and the select list, so the columns line up by
    // position. Columns that one side lacks are left out, and IdReg is not listed, so the source's
    // row numbers are not carried over.
    const std::string cPl = comunes(c.Pl, {"Cuenta", "Analisis", "Nombre", "Auxiliar", "CtaCte", "Categoria", "Costo",
                                           "Ingreso_Presupuesto", "Egreso_Presupuesto", "Flujo_de_Efectivo", "Activo_Fijo",
                                           "Diferencia_de_Cambio", "DiferenciaMovimiento", "Costo_Egreso", "Costo_Ingreso",
                                           "Ingreso_Egreso", "Longitud", "Tipo", "Tipo1", "Usuario", "Fecha", "Usuario_mod",
                                           "Actualizacion"});
    const std::string cMpl = comunes(c.MPl, {"Cuenta", "Nombre", "Debe", "Haber", "Cuenta_Generadora"});
    std::vector<std::string> todas, conservadas;
    {
        auto st = c.db().prepare("SELECT Cuenta FROM main." + q(c.Pl) + " ORDER BY Cuenta");
        while (st.step()) todas.push_back(Recortar(st.column(0).toText()));
    }
    auto tx = c.db().transaction();
    for (const auto& cod : todas) {
        if (conMov.count(cod)) {
            conservadas.push_back(cod);
            continue;
        }
        c.db().execute("DELETE FROM main." + q(c.Pl) + " WHERE Cuenta = ?1", {Value(c.padded(cod))});
        c.db().execute("DELETE FROM main." + q(c.MPl) + " WHERE Cuenta_Generadora = ?1", {Value(c.padded(cod))});
    }
    // Lines left without their account, whatever wrote them.
    c.db().execute("DELETE FROM main." + q(c.MPl) + " WHERE NOT EXISTS (SELECT 1 FROM main." + q(c.Pl) +
                   " AS p WHERE p.Cuenta = " + q(c.MPl) + ".Cuenta_Generadora)");
    // The lines must be copied before the accounts. At this point the chart holds only the kept
    // accounts, so NOT EXISTS excludes exactly their lines; once the new accounts were in, it
    // would exclude the lines of those too.
    c.db().execute("INSERT INTO main." + q(c.MPl) + " (" + cMpl + ") SELECT " + cMpl + " FROM origen." + q(c.MPl) +
                   " AS o WHERE NOT EXISTS (SELECT 1 FROM main." + q(c.Pl) + " AS p WHERE p.Cuenta = o.Cuenta_Generadora) "
                   "ORDER BY IdReg");
    c.db().execute("INSERT INTO main." + q(c.Pl) + " (" + cPl + ") SELECT " + cPl + " FROM origen." + q(c.Pl) +
                   " AS o WHERE NOT EXISTS (SELECT 1 FROM main." + q(c.Pl) + " AS p WHERE p.Cuenta = o.Cuenta) ORDER BY IdReg");
    tx.commit();
    return conservadas;
}

// Applies the marked changes to the selected accounts: marca says which property to change and
// opcion gives its new value. The two are not numbered alike: marks 6 and 7 read options 2 and 3,
// and marks 8, 9 and 10 read options 6, 7 and 8. The result holds the list cells to rewrite for
// each account.
std::vector<CambioLista> ModificarGrupal(const ContextoPlan& c, const std::vector<std::string>& codigos,
                                         const OpcionesGrupales& o) {
    std::vector<CambioLista> cambios;
    auto tx = c.db().transaction();
    for (const auto& cod : codigos) {
        auto fila = LeerCuenta(c, cod);
        // Accounts that are missing or are summary accounts are skipped and do not appear in the
        // result.
        if (!fila || !fila->Analisis) continue;
        FilaCuenta f = *fila;
        CambioLista cl{f.Cuenta, {}};
        auto b = [](bool v) { return v ? 1 : 0; };
        if (o.marca[0]) {
            f.Auxiliar = b(o.opcion[0]);
            // The column numbers are positions in the query of ConsultaLista, where 3 is Auxiliar
            // and 10 is Agrupacion. Changing the order of columns there requires changing them
            // here.
            cl.columnas.push_back({3, Value(f.Auxiliar)});
            f.Categoria.clear();
            f.CtaCte = 0;
        }
        // This and the category step below must run after the Auxiliar step, which clears both
        // fields; the values set here would otherwise be lost.
        if (o.marca[1]) {
            f.CtaCte = b(o.opcion[1]);
            cl.columnas.push_back({4, Value(f.CtaCte)});
        }
        if (o.marca[3]) {
            f.Categoria = o.categoriaCodigo;
            cl.columnas.push_back({5, Value(o.categoriaCodigo.empty() ? std::string() : o.categoriaNombre)});
        }
        if (o.marca[4]) {
            f.Costo_Ingreso = b(o.opcion[4]);
            f.Ingreso_Egreso = o.opcion[4] ? "A" : " ";
            cl.columnas.push_back({10, Value(std::string(o.opcion[4] ? "INGRESO" : ""))});
            f.Costo_Egreso = 0;
        }
        // Income and expense exclude each other. If marks 4 and 5 are both set, this block runs
        // last and its values are the ones stored.
        if (o.marca[5]) {
            f.Costo_Egreso = b(o.opcion[5]);
            cl.columnas.push_back({10, Value(std::string(o.opcion[5] ? "EGRESO" : ""))});
            f.Ingreso_Egreso = o.opcion[5] ? "B" : " ";
            f.Costo_Ingreso = 0;
        }
        if (o.marca[6]) {
            f.Diferencia_de_Cambio = b(o.opcion[2]);
            cl.columnas.push_back({9, Value(std::string(o.opcion[2] ? "SALDO" : ""))});
            // Switching on one kind of exchange difference switches off the other, so a row does
            // not end up with both. When both are switched on at once, the later block wins and
            // the transactions kind remains.
            if (o.opcion[2] && f.DiferenciaMovimiento != 0) f.DiferenciaMovimiento = 0;
        }
        if (o.marca[7]) {
            f.DiferenciaMovimiento = b(o.opcion[3]);
            cl.columnas.push_back({9, Value(std::string(o.opcion[3] ? "TRANSACCIONES" : ""))});
            if (o.opcion[3] && f.Diferencia_de_Cambio != 0) f.Diferencia_de_Cambio = 0;
        }
        if (o.marca[8]) {
            f.Costo = b(o.opcion[6]);
            cl.columnas.push_back({6, Value(f.Costo)});
        }
        if (o.marca[9]) {
            f.Flujo_de_Efectivo = b(o.opcion[7]);
            cl.columnas.push_back({7, Value(f.Flujo_de_Efectivo)});
        }
        if (o.marca[10]) {
            f.Activo_Fijo = b(o.opcion[8]);
            cl.columnas.push_back({8, Value(f.Activo_Fijo)});
        }
        c.db().execute("UPDATE " + q(c.Pl) + " SET Auxiliar = ?1, CtaCte = ?2, Categoria = ?3, Costo_Ingreso = ?4, "
                       "Costo_Egreso = ?5, Ingreso_Egreso = ?6, Diferencia_de_Cambio = ?7, DiferenciaMovimiento = ?8, "
                       "Costo = ?9, Flujo_de_Efectivo = ?10, Activo_Fijo = ?11 WHERE Cuenta = ?12",
                       {Value(f.Auxiliar), Value(f.CtaCte), Value(f.Categoria), Value(f.Costo_Ingreso), Value(f.Costo_Egreso),
                        Value(f.Ingreso_Egreso), Value(f.Diferencia_de_Cambio), Value(f.DiferenciaMovimiento), Value(f.Costo),
                        Value(f.Flujo_de_Efectivo), Value(f.Activo_Fijo), Value(c.padded(f.Cuenta))});
        cambios.push_back(std::move(cl));
    }
    tx.commit();
    return cambios;
}

// Gives the same destination lines to each analytic account among the selected ones, replacing
// those they had. Summary accounts in the selection are passed over. If none is analytic, the call
// succeeds with an empty list in procesadas.
Resultado GenerarAmarres(const ContextoPlan& c, const std::vector<std::string>& codigos,
                         const std::vector<LineaDestino>& lineas, std::vector<std::string>* procesadas) {
    // With no lines the result is a failure that has neither a message number nor a text.
    if (lineas.empty()) return Resultado{false, 0, {}, -1};
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        // The generating account is left empty because there are several; the check after the
        // selection is read takes its place.
        const auto e = ValidarLinea(c, lineas[i], {}, false);
        if (e != ErrorLinea::Ninguno) return Resultado::error(MensajeDeError(e) ? MensajeDeError(e) : 12, static_cast<int>(i));
    }
    if (!sumanCien(lineas)) return Resultado::error(17);
    std::vector<std::string> analiticas;
    for (const auto& cod : codigos) {
        auto f = LeerCuenta(c, cod);
        if (f && f->Analisis) analiticas.push_back(f->Cuenta);
    }
    // A destination may not be one of the accounts being processed, even when it would be reached
    // from a different one. Selecting 621 and 631 with a line to 631 gives error 25 at that line.
    for (std::size_t i = 0; i < lineas.size(); ++i)
        if (std::find(analiticas.begin(), analiticas.end(), Recortar(lineas[i].cuenta)) != analiticas.end())
            return Resultado::error(25, static_cast<int>(i));

    const bool conNombre = tieneCampo(c.db(), c.MPl, "Nombre");
    auto tx = c.db().transaction();
    for (const auto& cod : analiticas) {
        c.db().execute("DELETE FROM " + q(c.MPl) + " WHERE Cuenta_Generadora = ?1", {Value(c.padded(cod))});
        // The cost flag is cleared along with the replacement of the lines, in the same
        // transaction, so the account and its lines change together.
        c.db().execute("UPDATE " + q(c.Pl) + " SET Costo = 0 WHERE Cuenta = ?1", {Value(c.padded(cod))});
        for (const auto& l : lineas) insertarLinea(c, cod, l, conNombre);
    }
    tx.commit();
    if (procesadas) *procesadas = analiticas;
    return {};
}

// Copies the chart and its lines into the system database as the template. Both copies are first
// built under temporary names and take the final names only when both are complete, all within one
// transaction on the system database.
void GuardarPlantilla(const ContextoPlan& c, vorlan::db::Database& sistema) {
    struct Par {
        std::string origen, destino;
        bool indices;
    };
    const Par pares[] = {{c.Pl, "PlanEmpresarial", true}, {c.MPl, "MPlanEmpresarial", false}};
    auto tx = sistema.transaction();
    for (const auto& p : pares) {
        const std::string temporal = p.destino + "_nuevo";
        // A temporary table with this name may already exist, and the creation below needs the
        // name to be free.
        if (sistema.hasTable(temporal)) sistema.dropTable(temporal);
        vorlan::db::TableDef def = c.db().tableDef(p.origen);
        def.name = temporal;
        if (!p.indices) {
            // The copy of the line table keeps only its primary index; the copy of the chart keeps
            // the indexes of its source.
            std::erase_if(def.indexes, [](const vorlan::db::IndexDef& ix) { return !ix.primary; });
        }
        sistema.createTable(def);
        std::string cols, marcas;
        int n = 0;
        for (const auto& f : def.fields) {
            // Counter fields are left out so that the new table numbers its own rows; reading in
            // IdReg order keeps the original sequence.
            if (f.counter || !vorlan::db::isValidName(f.name)) continue;
            cols += (n ? ", " : "") + vorlan::db::quoteName(f.name);
            ++n;
            // The column list and the placeholders grow together, so position n means the same
            // field in both: three fields give "?1, ?2, ?3".
            marcas += (n > 1 ? ", ?" : "?") + std::to_string(n);
        }
        auto lee = c.db().prepare("SELECT " + cols + " FROM " + q(p.origen) + " ORDER BY IdReg");
        auto& ins = sistema.cached("INSERT INTO " + q(temporal) + " (" + cols + ") VALUES (" + marcas + ")");
        while (lee.step()) {
            ins.reset();
            // Result columns count from 0 and parameters from 1, hence the shift.
            for (int i = 0; i < n; ++i) ins.bind(i + 1, lee.column(i));
            ins.run();
        }
    }
    for (const auto& p : pares) {
        if (sistema.hasTable(p.destino)) sistema.dropTable(p.destino);
        sistema.renameTable(p.destino + "_nuevo", p.destino);
    }
    tx.commit();
}

std::string ConsultaLista(const ContextoPlan& c) {
    // The category name is looked up for each row. When the groups table is missing, an empty
    // literal takes its place, so the number and order of columns stay the same.
    const std::string gr = (!c.Gr.empty() && c.db().hasTable(c.Gr))
                               ? "(SELECT g.Nombre FROM " + q(c.Gr) + " AS g WHERE g.Prefijo = 'CX' AND g.Codigo = p.Categoria)"
                               : "''";
    // The text ends at the FROM clause with the alias p, so that a caller can add its own WHERE,
    // as FilaLista does.
    return "SELECT p.Cuenta, p.Analisis, p.Nombre, p.Auxiliar, p.CtaCte, " + gr +
           " AS Tipo, p.Costo, p.Flujo_de_Efectivo, p.Activo_Fijo, "
           "CASE WHEN p.Diferencia_de_Cambio = 1 THEN 'SALDO' WHEN p.DiferenciaMovimiento = 1 THEN 'TRANSACCIONES' ELSE '' END "
           "AS Diferencia, "
           "CASE WHEN p.Ingreso_Egreso = 'A' THEN 'INGRESO' WHEN p.Ingreso_Egreso = 'B' THEN 'EGRESO' ELSE '' END AS Agrupacion, "
           "p.Ingreso_Presupuesto, p.Egreso_Presupuesto, p.Usuario, p.Fecha, p.Usuario_mod, p.Actualizacion FROM " +
           q(c.Pl) + " AS p";
}

// Reads one account in the same column layout as the list, so a single row can be refreshed
// without reading the whole chart. An account that does not exist gives an empty vector.
std::vector<Value> FilaLista(const ContextoPlan& c, const std::string& codigo) {
    auto st = c.db().prepare(ConsultaLista(c) + " WHERE p.Cuenta = ?1");
    st.bind(1, Value(c.padded(codigo)));
    std::vector<Value> r;
    if (!st.step()) return r;
    for (int i = 0; i < st.columnCount(); ++i) r.push_back(clsCadenas::LeerCampo(st.column(i)));
    return r;
}

} // namespace vorlan::accounts
