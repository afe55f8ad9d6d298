/*
 * Builds journal rows from a transaction's data, stores them, and takes a voucher's posted amounts
 * back out of the balances. GrabarTransaccion checks the data and fills a row held in memory;
 * nothing reaches the database until FilaDiario::Grabar turns the collected fields into an INSERT.
 * ActualizarSaldosVoucher works from the stored lines instead: it reads them through LeerLineasMes
 * and posts each one with its sign reversed through the balance engine, in one transaction.
 * Invalid input is refused by throwing DbError, so a caller must be ready for exceptions from all
 * of these steps.
 */
#include "Transaccion.h"

#include <exception>
#include <unordered_map>

#include "Recuperacion.h"
#include "db/date.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::recovery {

using db::Currency;
using db::Date;
using db::DbError;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;

namespace {

[[noreturn]] void rechazar(const std::string& mensaje) { throw DbError(jet::General, mensaje); }

// A blank text is a valid "no date" and gives the empty date; any other text must parse, and the
// refusal names the field so that the user can find it.
Date fechaDe(const std::string& valor, const char* campo) {
    if (text::trim(valor).empty()) return Date::empty();
    auto d = Date::parse(text::trim(valor));
    if (!d) rechazar(std::string("La fecha '") + valor + "' de " + campo + " no es válida.");
    return *d;
}

// A static value, so that operator[] can return a reference even for a column the row does not
// hold.
const Value& vacio() {
    static const Value v;
    return v;
}

} // namespace

// ------------------------------------------------------------------------------- FilaDiario

void FilaDiario::Campo(std::string_view columna, Value valor) {
    // Setting a column again replaces its value, whatever the case of the name. Without this a row
    // filled twice would name the same column twice in its INSERT.
    for (auto& [nombre, v] : campos_)
        if (text::equalsNoCase(nombre, columna)) {
            v = std::move(valor);
            return;
        }
    campos_.emplace_back(std::string(columna), std::move(valor));
}

// An absent column reads as a default Value, so only tiene tells "not set" from "set to an empty
// value". Do not keep the reference across a later Campo, which can change what it refers to.
const Value& FilaDiario::operator[](std::string_view columna) const {
    for (const auto& [nombre, v] : campos_)
        if (text::equalsNoCase(nombre, columna)) return v;
    return vacio();
}

bool FilaDiario::tiene(std::string_view columna) const {
    for (const auto& c : campos_)
        if (text::equalsNoCase(c.first, columna)) return true;
    return false;
}

std::int64_t FilaDiario::Grabar(db::Database& db, const std::string& tabla) const {
    // Table and column names become part of the SQL text and cannot be bound as parameters, so
    // each is checked before it is quoted. The values are bound.
    if (!db::isValidName(tabla)) rechazar("Nombre de tabla no válido: " + tabla);
    if (campos_.empty()) rechazar("La línea no tiene campos.");
    std::string columnas;
    std::string marcas;
    std::vector<Value> valores;
    valores.reserve(campos_.size());
    for (const auto& [nombre, v] : campos_) {
        if (!db::isValidName(nombre)) rechazar("Nombre de campo no válido: " + nombre);
        columnas += (columnas.empty() ? "" : ", ") + db::quoteName(nombre);
        // One mark per column, in the same order as the values: three fields give "?, ?, ?".
        marcas += marcas.empty() ? "?" : ", ?";
        valores.push_back(v);
    }
    // The text depends only on the table and on the fields and their order, so rows filled the
    // same way ask the cache for the same statement.
    auto& st = db.cached("INSERT INTO " + db::quoteName(tabla) + " (" + columnas + ") VALUES (" + marcas + ")");
    st.bindAll(valores);
    st.run();
    return db.lastInsertId();
}

// -------------------------------------------------------------------------- GrabarTransaccion

namespace {

// Accepts exactly `largo` digits and nothing else: with a length of 2, "07" gives 7, while "7", "
// 7" and "+7" give no value.
std::optional<int> numero(std::string_view t, std::size_t largo) {
    if (t.size() != largo) return std::nullopt;
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

// Periods 01 and 14 span the whole year; 02 to 13 are January to December, one month behind their
// number. So "03" of "2020" gives 1 to 29 February 2020. No value comes back for a malformed
// period or year, or a period outside 01 to 14.
std::optional<std::pair<Date, Date>> LimitesPeriodo(std::string_view mes, std::string_view ano) {
    const auto m = numero(mes, 2), a = numero(ano, 4);
    if (!m || !a || *m < 1 || *m > 14) return std::nullopt;
    if (*m == 1 || *m == 14) {
        const auto desde = Date::make(*a, 1, 1), hasta = Date::make(*a, 12, 31);
        if (!desde || !hasta) return std::nullopt;
        return std::make_pair(*desde, *hasta);
    }
    const auto desde = Date::make(*a, *m - 1, 1);
    if (!desde) return std::nullopt;
    return std::make_pair(*desde, desde->endOfMonth());
}

// Trims the document, reference and detail texts in `d` itself, so the caller sees them changed.
// The row is only filled here; storing it is a separate step.
void GrabarTransaccion(FilaNueva& rs, DatosTransaccion& d, std::string_view mesProceso) {
    d.Serie_Documento = text::trim(d.Serie_Documento);
    d.Numero_Documento = text::trim(d.Numero_Documento);
    d.Serie_Referencia = text::trim(d.Serie_Referencia);
    d.Numero_Referencia = text::trim(d.Numero_Referencia);
    d.Detalle = text::trim(d.Detalle);

    // Everything that can be refused is checked before the first field is set.
    const bool debito = d.Debe > Currency();
    // A line counts as a debit only when Debe is above zero. Otherwise the amount is Haber's, so a
    // line with both at zero is stored as a credit of zero, and a negative Debe ends up in `otro`
    // and is refused just below.
    const Currency importe = debito ? d.Debe : d.Haber;
    const Currency otro = debito ? d.Haber : d.Debe;
    if (!otro.isZero())
        rechazar("La línea de la cuenta " + text::trim(d.Cuenta) + " tiene un importe en el Debe y otro en el Haber (" +
                 d.Debe.toPlain() + " / " + d.Haber.toPlain() + "): uno de ellos se perdería.");
    const Date fechaDocumento = fechaDe(d.Fecha_Documento, "Fecha_Documento");
    const Date vencimiento = fechaDe(d.Vencimiento, "Vencimiento");
    const Date fechaReferencia = fechaDe(d.Fecha_Referencia, "Fecha_Referencia");
    const std::string cuenta = text::trim(d.Cuenta);
    // The comparison is exact: "n" or "N " is refused too, since the currency decides below which
    // amount was entered and which is converted.
    if (d.Moneda != "N" && d.Moneda != "E")
        rechazar("La línea de la cuenta " + cuenta + " tiene la moneda '" + d.Moneda +
                 "': solo se admiten N (nacional) y E (extranjera).");
    // The processing period stands in only for an empty Mes; a Mes of blanks is not empty and
    // fails the check that follows.
    const std::string mes = d.Mes.empty() ? std::string(mesProceso) : d.Mes;
    const auto m = numero(mes, 2);
    if (!m || *m < 1 || *m > 14) rechazar("El periodo '" + mes + "' no es válido: los periodos van del 01 al 14.");
    const bool nacional = d.Moneda == "N";
    const plugins::ImportesLinea importes = plugins::importesLinea(importe, d.Moneda, d.Tipo_de_Cambio);
    // A foreign line needs its rate; rate 0 is an adjustment in MN only where it has that meaning.
    if (!nacional && !importes.conExtranjera) {
        // Two cases may go without a rate: a voucher type that begins with '8', and a line whose
        // Cambio is "E". Any other foreign line is refused, as its national amount could not be
        // worked out.
        const bool sistema = !d.Tipo.empty() && d.Tipo.front() == '8';
        if (!sistema && d.Cambio != "E")
            rechazar("La línea en moneda extranjera de la cuenta " + cuenta +
                     " no tiene tipo de cambio: su importe en moneda nacional no se puede calcular.");
    }
    // The amount as entered goes untouched into its own currency's column and only the other one
    // is converted, so rounding cannot alter what was typed. A foreign line without a usable rate
    // takes both amounts from importesLinea.
    Currency mn = nacional ? importe : importes.nacional;
    Currency me = nacional || !importes.conExtranjera ? importes.extranjera : importe;
    // ImporteOtro replaces the converted side, never the entered one: a national line of 350 with
    // ImporteOtro 100 stores 350 in MN and 100 in ME. It is ignored when the line has no foreign
    // amount.
    if (d.ImporteOtro && importes.conExtranjera) (nacional ? me : mn) = *d.ImporteOtro;

    rs.Campo("Tipo", Value(d.Tipo));
    rs.Campo("Numero", Value(d.Numero));
    rs.Campo("Cuenta", Value(d.Cuenta));
    rs.Campo("Auxiliar", Value(d.Auxiliar));
    rs.Campo("Grupo", Value(d.Grupo));
    rs.Campo("Centro_de_Costo", Value(d.Centro_de_Costo));
    rs.Campo("Tipo_Documento", Value(d.Tipo_Documento));
    rs.Campo("Abreviatura", Value(d.Abreviatura));
    rs.Campo("Serie_Documento", Value(d.Serie_Documento));
    rs.Campo("Numero_Documento", Value(d.Numero_Documento));
    rs.Campo("Fecha_Documento", Value(fechaDocumento));
    rs.Campo("Vencimiento", Value(vencimiento));
    rs.Campo("Detalle", Value(d.Detalle));
    rs.Campo("Moneda", Value(d.Moneda));
    rs.Campo("Serie_Referencia", Value(d.Serie_Referencia));
    rs.Campo("Numero_Referencia", Value(d.Numero_Referencia));
    rs.Campo("Codigo_Referencia", Value(d.Codigo_Referencia));
    rs.Campo("Fecha_Referencia", Value(fechaReferencia));
    // Type and number run together, the form in which ActualizarSaldosVoucher is given a voucher:
    // "02" and "0015" make "020015".
    rs.Campo("TipoNumero", Value(d.Tipo + d.Numero));
    rs.Campo("Mes", Value(mes));
    rs.Campo("Cambio", Value(d.Cambio));
    rs.Campo("Tipo_de_Cambio", Value(d.Tipo_de_Cambio));

    const char* propio[3] = {"Debe", "DebeMN", "DebeME"};
    const char* contrario[3] = {"Haber", "HaberMN", "HaberME"};
    // After the swap `propio` names the side that carries the amount. A credit of 50 fills the
    // three Haber columns, and the three Debe columns are set to zero, which also clears amounts
    // left in a row that is being refilled.
    if (!debito) std::swap(propio, contrario);
    rs.Campo(propio[0], Value(importe));
    rs.Campo(propio[1], Value(mn));
    rs.Campo(propio[2], Value(me));
    for (const char* c : contrario) rs.Campo(c, Value(Currency()));
}

// -------------------------------------------------------------------- ActualizarSaldosVoucher

std::optional<std::pair<std::string, std::string>> ParCentroDeCosto(std::string_view cuenta, std::string_view centro,
                                                                    std::string_view companera) {
    // A line with its own cost centre needs no pair. Otherwise one account must begin with 6 and
    // the other with 9, and the class 6 account comes first whichever line carries it: "9411" with
    // companion "6211" gives ("6211", "9411").
    if (!text::trim(centro).empty()) return std::nullopt;
    auto clase = [](std::string_view c) {
        const std::string t = text::trim(c);
        return t.empty() ? '\0' : t.front();
    };
    const char a = clase(cuenta);
    const char b = clase(companera);
    if (a == '6' && b == '9') return std::make_pair(std::string(cuenta), std::string(companera));
    if (a == '9' && b == '6') return std::make_pair(std::string(companera), std::string(cuenta));
    return std::nullopt;
}

// Subtracts what the lines say at this moment and leaves the lines themselves alone, so it has to
// run before they are changed or deleted. An exception leaves before the commit.
void ActualizarSaldosVoucher(db::Database& db, const std::string& archivoTrMes, const std::string& TipoNumero,
                             plugins::UDSaldosCTB& motor, const MostrarTexto& estado) {
    if (!db::isValidName(archivoTrMes)) rechazar("Nombre de tabla no válido: " + archivoTrMes);
    // The voucher's lines are read whole before the first posting.
    const std::vector<LineaMes> lineas = LeerLineasMes(db, archivoTrMes, TipoNumero);
    if (estado) estado("Actualizando Saldos...");

    // The line that heads a chain is one of the voucher's own lines.
    std::unordered_map<std::int64_t, const std::string*> cuentas;
    for (const LineaMes& l : lineas) cuentas.emplace(l.Registro, &l.Cuenta);

    auto tx = db.transaction();
    for (const LineaMes& l : lineas) {
        const bool debito = l.Debe > Currency();
        // The amount is negated but the side is kept: a debit of 120 goes out as -120 with 0, a
        // credit of 80 as -80 with 1. Swapping sides instead would raise both totals rather than
        // undo the posting.
        plugins::LineaSaldos saldos = LineaSaldosDe(l, -(debito ? l.Debe : l.Haber), debito ? 0 : 1);
        // Chain 0 means no chain. A head that is not among the voucher's lines gives no pair
        // either, and the line then gets only its ordinary posting.
        const auto cabeza = l.Chain != 0 ? cuentas.find(l.Chain) : cuentas.end();
        if (cabeza != cuentas.end())
            if (const auto par = ParCentroDeCosto(l.Cuenta, l.Centro_de_Costo, *cabeza->second))
                motor.SaldosdeCuentasEspecial(par->first, par->second, saldos.Importe, saldos.Partida, l.Moneda,
                                              l.Tipo_de_Cambio);
        motor.SaldosdeCuentas(saldos);
    }
    tx.commit();
    if (estado) estado("Listo...");
}

} // namespace vorlan::recovery
