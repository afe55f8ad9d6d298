#include "MesDiario.h"

#include <algorithm>
#include <exception>
#include <tuple>
#include <utility>

#include "Transaccion.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "db/date.h"
#include "db/error.h"
#include "db/text.h"
#include "db/value.h"

namespace vorlan::asientos {

using db::Currency;
using db::Database;
using db::Date;
using db::DbError;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;

namespace {

std::string q(const std::string& n) { return db::quoteName(n); }

bool empiezaCon(const std::string& s, char c) { return !s.empty() && s.front() == c; }

std::string textoDe(const db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }

// The last stored date text a date column held and its display: the lines of a voucher share
// their dates.
struct UltimaFecha {
    std::string crudo, vista;
};

// The display of every stored ISO date text met, by its text: a year's lines share a few hundred
// dates. Emptied when it grows past what any year holds.
std::unordered_map<std::string, std::string>& vistasDeFechas() {
    thread_local std::unordered_map<std::string, std::string> vistas;
    if (vistas.size() > 8192) vistas.clear();
    return vistas;
}

// A date column as "DD/MM/YYYY".
void fechaDe(const db::Statement& st, int i, UltimaFecha& ultima, std::string& destino) {
    if (st.isNull(i)) {
        destino.clear();
        return;
    }
    const std::string_view crudo = st.columnView(i);
    if (!ultima.crudo.empty() && crudo == ultima.crudo) {
        destino = ultima.vista;
        return;
    }
    const bool iso = crudo.size() >= 10 && crudo[4] == '-' && crudo[7] == '-';
    if (!iso) {
        destino = st.column(i).toDate().display();
        return;
    }
    std::string texto(crudo);   // the view ends when the column is read again
    auto& vistas = vistasDeFechas();
    auto it = vistas.find(texto);
    if (it == vistas.end()) it = vistas.emplace(texto, st.column(i).toDate().display()).first;
    destino = it->second;
    ultima.vista = it->second;
    ultima.crudo = std::move(texto);
}

// The ISO date of a "DD/MM/YYYY" text; empty when it is not a date. The last one is kept.
std::string isoDe(const std::string& fecha) {
    thread_local std::pair<std::string, std::string> ultima{"", ""};   // {text, ISO date}
    if (!fecha.empty() && fecha == ultima.first) return ultima.second;
    auto d = Date::parse(text::trim(fecha));
    std::string iso = d ? Date::make(d->year(), d->month(), d->day())->iso() : std::string();
    ultima = {fecha, iso};
    return iso;
}

// The columns a month is read with, in the order leerMes takes them.
constexpr const char* ColumnasMes =
    "Registro, Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Centro_de_Costo, Tipo_Documento, Serie_Documento,"
    " Numero_Documento, Moneda, Cambio, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Denominacion,"
    " Intangible, Tipo_Accion, Activo, Tipo_Activo, Numero_Activo, Detalle, Nro_Al, Mes, Grupo, Abreviatura,"
    " Fecha_Documento, Vencimiento, Tipo_de_Cambio, Cantidad, Debe, Haber, DebeMN, DebeME, HaberMN, HaberME, Valor,"
    " NPresupuesto, Chain, ORDEN, ORDENId";

// The columns the preparation writes, as a tuple to tell a changed line.
auto escritos(const LineaMes& l) {
    return std::tie(l.Cuenta, l.Auxiliar, l.Cambio, l.Tipo_de_Cambio, l.Numero_Documento, l.Serie_Documento,
                    l.Numero_Referencia, l.Serie_Referencia, l.DebeMN, l.DebeME, l.HaberMN, l.HaberME, l.TipoNumero,
                    l.Mes, l.ORDEN, l.Nro_Al, l.Centro_de_Costo);
}

// Those of them that the journal's indexes hold: a line whose change leaves them as they were is
// rewritten without touching its index entries.
auto indexados(const LineaMes& l) {
    return std::tie(l.Cuenta, l.Auxiliar, l.Numero_Documento, l.Serie_Documento, l.TipoNumero, l.ORDEN);
}

// Those of them that the kept sums of the cost-centre lines read: an update that sets none of
// them runs none of the sums' triggers.
auto sumados(const LineaMes& l) { return std::tie(l.DebeMN, l.DebeME, l.HaberMN, l.HaberME, l.Centro_de_Costo); }

// Copies the written columns of `desde` into `a` (whose strings keep their room).
void copiarEscritos(const LineaMes& desde, LineaMes& a) {
    std::tie(a.Cuenta, a.Auxiliar, a.Cambio, a.Tipo_de_Cambio, a.Numero_Documento, a.Serie_Documento,
             a.Numero_Referencia, a.Serie_Referencia, a.DebeMN, a.DebeME, a.HaberMN, a.HaberME, a.TipoNumero, a.Mes,
             a.ORDEN, a.Nro_Al, a.Centro_de_Costo) = escritos(desde);
}

} // namespace

std::string ContextoPreparacion::clave(const std::string& cuenta) { return text::upper(text::trim(cuenta)); }

bool ContextoPreparacion::quitaCentro(const std::string& cuenta, const std::string& centro) const {
    return planLeido && !text::trimmed(centro).empty() && conCentro.count(clave(cuenta)) == 0;
}

std::string CuentaCompanera(const LineaMes& l, const std::unordered_map<std::int64_t, std::string>& cuentas) {
    if (!text::trim(l.Centro_de_Costo).empty()) return {};
    if (!empiezaCon(l.Cuenta, '6') && !empiezaCon(l.Cuenta, '9')) return {};
    if (l.Chain != 0 && l.Nro_Al.empty()) {
        auto it = cuentas.find(l.Chain);
        if (it != cuentas.end() && (empiezaCon(it->second, '6') || empiezaCon(it->second, '9'))) return it->second;
    }
    if (!text::trim(l.Nro_Al).empty()) return l.Nro_Al;
    return {};
}

void NormalizarLinea(LineaMes& l, const std::string& companera, const ContextoPreparacion& c) {
    if (empiezaCon(l.Tipo, '8')) return;
    auto tasa = c.tasas.find(isoDe(l.Fecha_Documento));
    if (tasa == c.tasas.end()) return;
    const bool tipo991 = text::trim(l.Tipo) == "991";
    double r = 0;
    if (l.Cambio == "C") {
        r = tasa->second.Compra;
    } else if (l.Cambio == "V") {
        r = tasa->second.Venta;
    } else if (l.Cambio == "E" || l.Cambio.empty()) {
        // A special rate is the line's own; a special line without rate takes the selling rate,
        // but for a foreign one, which the journal holds as an adjustment of its national amounts
        // (AjusteNacional): that is what it posted, and stays.
        if (tipo991 || l.Tipo_de_Cambio != 0) return;
        if (AjusteNacional(l.Tipo, l.Moneda, l.Cambio, l.Tipo_de_Cambio)) return;
        l.Cambio = "V";
        r = tasa->second.Venta;
    } else {
        // Another kind keeps a rate of its own; without one it takes the selling rate.
        if (tipo991 || l.Tipo_de_Cambio != 0) return;
        r = tasa->second.Venta;
    }

    l.Cuenta = text::padRight(text::trim(l.Cuenta), static_cast<std::size_t>(c.longCta));
    // An automatic line at the rate it was written with keeps its share of the split line in both
    // currencies (the rule applied to the share alone would miss it by a cent).
    const bool mismaTasa = l.Chain != 0 && db::Rate::fromDouble(l.Tipo_de_Cambio) == db::Rate::fromDouble(r);
    l.Tipo_de_Cambio = r;
    if (text::trim(l.Numero_Documento).empty()) {
        auto cta = c.cuentaCorriente.find(ContextoPreparacion::clave(l.Cuenta));
        if (cta != c.cuentaCorriente.end() && cta->second) l.Numero_Documento = "999999999999";
    }
    if (mismaTasa) {
    } else if (l.Moneda == "N") {
        l.DebeMN = l.Debe;
        l.HaberMN = l.Haber;
        l.DebeME = plugins::importesLinea(l.Debe, "N", r).extranjera;
        l.HaberME = plugins::importesLinea(l.Haber, "N", r).extranjera;
    } else if (l.Moneda == "E") {
        l.DebeME = l.Debe;
        l.HaberME = l.Haber;
        l.DebeMN = plugins::importesLinea(l.Debe, "E", r).nacional;
        l.HaberMN = plugins::importesLinea(l.Haber, "E", r).nacional;
    }
    if (empiezaCon(l.Cuenta, '6') && empiezaCon(l.Centro_de_Costo, '9')) l.Nro_Al = l.Cuenta;
    else if (text::trim(l.Nro_Al).empty() && empiezaCon(text::trim(companera), '9')) l.Nro_Al = companera;
}

void PrepararLinea(LineaMes& l, std::int64_t orden, const std::string& companera, const ContextoPreparacion& c) {
    if (c.quitaCentro(l.Cuenta, l.Centro_de_Costo)) l.Centro_de_Costo.clear();
    if (text::trim(l.Auxiliar).empty()) l.Auxiliar.assign(11, ' ');
    l.TipoNumero = l.Tipo + l.Numero;
    l.Numero_Documento = text::trim(l.Numero_Documento);
    l.Serie_Documento = text::trim(l.Serie_Documento);
    l.Numero_Referencia = text::trim(l.Numero_Referencia);
    l.Serie_Referencia = text::trim(l.Serie_Referencia);
    l.ORDENId = orden;
    l.ORDEN = orden;
    l.Mes = c.mesProceso;
    NormalizarLinea(l, companera, c);
}

std::vector<std::string> PrepararLineas(std::vector<LineaMes>& lineas, const ContextoPreparacion& c, bool reescribir) {
    std::unordered_map<std::int64_t, std::string> cuentas;
    cuentas.reserve(lineas.size());
    for (const auto& l : lineas) cuentas.emplace(l.Registro, l.Cuenta);
    std::vector<std::string> companeras;
    companeras.reserve(lineas.size());
    for (const auto& l : lineas) companeras.push_back(CuentaCompanera(l, cuentas));
    if (!reescribir) return companeras;

    std::size_t i = 0;
    while (i < lineas.size()) {
        const std::string voucher = lineas[i].TipoNumero;
        std::int64_t n = 0;
        for (; i < lineas.size() && lineas[i].TipoNumero == voucher; ++i) PrepararLinea(lineas[i], ++n, companeras[i], c);
    }
    return companeras;
}

namespace {

// A line's rate, in column i: NULL reads as 0; a text that is no number is refused, naming the
// line (its Registro, voucher and account read before it).
double tipoDeCambio(const db::Statement& st, int i, const std::string& tr, const LineaMes& l) {
    try {
        return st.isNull(i) ? 0.0 : st.column(i).toDouble();
    } catch (const std::invalid_argument&) {
        throw DbError(jet::General, "La línea " + std::to_string(l.Registro) + " de " + tr + " (voucher " + l.Tipo +
                                        l.Numero + ", cuenta " + text::trim(l.Cuenta) +
                                        ") tiene un tipo de cambio que no es un número: '" + st.column(i).toText() +
                                        "'.");
    }
}

// Reads the current row of a statement over ColumnasMes into `l` (whose strings keep their room).
void leerFila(const db::Statement& st, const std::string& tr, LineaMes& l) {
    // The engine reads NULL as 0 in both.
    auto entero = [&](int i) { return st.columnInt(i); };
    auto real = [&](int i) { return st.columnDouble(i); };
    int i = 0;
    l.Registro = entero(i++);
    for (std::string* t : {&l.Tipo, &l.Numero, &l.TipoNumero, &l.Cuenta, &l.Auxiliar, &l.Centro_de_Costo,
                           &l.Tipo_Documento, &l.Serie_Documento, &l.Numero_Documento, &l.Moneda, &l.Cambio,
                           &l.Codigo_Referencia, &l.Serie_Referencia, &l.Numero_Referencia, &l.Denominacion,
                           &l.Intangible, &l.Tipo_Accion, &l.Activo, &l.Tipo_Activo, &l.Numero_Activo, &l.Detalle,
                           &l.Nro_Al, &l.Mes, &l.Grupo, &l.Abreviatura}) {
        t->assign(st.columnView(i));   // NULL reads as empty; the string keeps its room
        ++i;
    }
    thread_local UltimaFecha documento, vencimiento;
    fechaDe(st, i++, documento, l.Fecha_Documento);
    fechaDe(st, i++, vencimiento, l.Vencimiento);
    l.Tipo_de_Cambio = tipoDeCambio(st, i++, tr, l);
    l.Cantidad = real(i++);
    for (Currency* c : {&l.Debe, &l.Haber, &l.DebeMN, &l.DebeME, &l.HaberMN, &l.HaberME, &l.Valor})
        *c = st.columnCurrency(i++);
    l.NPresupuesto = entero(i++);
    l.Chain = entero(i++);
    l.ORDEN = entero(i++);
    l.ORDENId = entero(i++);
}

// The columns the account rows of a line's postings come from, read as leerFila reads them.
constexpr const char* ColumnasImportes =
    "Registro, Tipo, Numero, Cuenta, Auxiliar, Centro_de_Costo, Moneda, Tipo_de_Cambio, Debe, Haber, DebeMN, DebeME,"
    " HaberMN, HaberME, Chain";

void leerImportes(const db::Statement& st, const std::string& tr, LineaMes& l) {
    int i = 0;
    l.Registro = st.columnInt(i++);
    for (std::string* t : {&l.Tipo, &l.Numero, &l.Cuenta, &l.Auxiliar, &l.Centro_de_Costo, &l.Moneda})
        t->assign(st.columnView(i++));   // NULL reads as empty
    l.Tipo_de_Cambio = tipoDeCambio(st, i++, tr, l);
    for (Currency* c : {&l.Debe, &l.Haber, &l.DebeMN, &l.DebeME, &l.HaberMN, &l.HaberME}) *c = st.columnCurrency(i++);
    l.Chain = st.columnInt(i++);
}

} // namespace

std::vector<LineaMes> LeerLineasMes(Database& db, const std::string& tr, const std::optional<std::string>& tipoNumero) {
    std::vector<LineaMes> lineas;
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    auto st = db.prepare(std::string("SELECT ") + ColumnasMes + " FROM " + q(tr) +
                         (tipoNumero ? " WHERE TipoNumero = ?1 ORDER BY Registro" : " ORDER BY TipoNumero, ORDEN, Registro"));
    if (tipoNumero) st.bind(1, Value(*tipoNumero));
    while (st.step()) leerFila(st, tr, lineas.emplace_back());
    return lineas;
}

void RecorrerLineasMientras(Database& db, const std::string& tr, const std::string& donde,
                            const std::vector<Value>& parametros, const std::function<bool(const LineaMes&)>& cada,
                            bool reutilizar) {
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    const std::string sql = std::string("SELECT ") + ColumnasMes + " FROM " + q(tr) + donde;
    std::optional<db::Statement> propia;
    db::Statement& st = reutilizar ? db.cached(sql) : propia.emplace(db.prepare(sql));
    // A kept statement is reset on every exit, so that it holds no read of the table.
    struct Reponer {
        db::Statement* st;
        ~Reponer() {
            if (st) st->reset();
        }
    } reponer{reutilizar ? &st : nullptr};
    st.bindAll(parametros);
    LineaMes l;
    while (st.step()) {
        leerFila(st, tr, l);
        if (!cada(l)) return;
    }
}

void RecorrerLineas(Database& db, const std::string& tr, const std::string& donde, const std::vector<Value>& parametros,
                    const std::function<void(const LineaMes&)>& cada, bool reutilizar) {
    RecorrerLineasMientras(
        db, tr, donde, parametros,
        [&](const LineaMes& l) {
            cada(l);
            return true;
        },
        reutilizar);
}

void CambiosMes::Antes(const LineaMes& l) { copiarEscritos(l, antes_); }

void CambiosMes::Despues(const LineaMes& l) {
    if (escritos(l) != escritos(antes_))
        cambios_.emplace_back(l, indexados(l) != indexados(antes_), sumados(l) != sumados(antes_));
}

void CambiosMes::Escribir(Database& db, const std::string& tr) {
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    // A line's indexed columns are set only where they changed, so its index entries stay as they
    // are otherwise; so are its amounts and cost centre, so a line whose amounts and cost centre
    // stay runs no trigger of the sums.
    const auto sentencia = [&](bool indices, bool sumas) -> db::Statement& {
        std::string sql = "UPDATE " + q(tr) + " SET ";
        if (indices)
            sql += "Cuenta = ?1, Auxiliar = ?2, Numero_Documento = ?5, Serie_Documento = ?6, TipoNumero = ?13, "
                   "ORDEN = ?15, ";
        if (sumas) sql += "DebeMN = ?9, DebeME = ?10, HaberMN = ?11, HaberME = ?12, Centro_de_Costo = ?17, ";
        return db.cached(sql + "Cambio = ?3, Tipo_de_Cambio = ?4, Numero_Referencia = ?7, Serie_Referencia = ?8,"
                               " Mes = ?14, ORDENId = ?15, Nro_Al = ?16 WHERE Registro = ?18");
    };
    for (const Linea& l : cambios_) {
        auto& st = sentencia(l.indices, l.sumas);
        if (l.indices) {
            st.bindText(1, l.Cuenta);
            st.bindText(2, l.Auxiliar);
            st.bindText(5, l.Numero_Documento);
            st.bindText(6, l.Serie_Documento);
            st.bindText(13, l.TipoNumero);
        }
        st.bindText(3, l.Cambio);
        st.bind(4, Value(l.Tipo_de_Cambio));
        st.bindText(7, l.Numero_Referencia);
        st.bindText(8, l.Serie_Referencia);
        st.bind(9, Value(l.DebeMN));
        st.bind(10, Value(l.DebeME));
        st.bind(11, Value(l.HaberMN));
        st.bind(12, Value(l.HaberME));
        st.bindText(14, l.Mes);
        st.bind(15, Value(static_cast<long long>(l.ORDEN)));
        st.bindText(16, l.Nro_Al);
        st.bind(18, Value(static_cast<long long>(l.Registro)));
        st.bindText(17, l.Centro_de_Costo);
        st.run();
    }
    cambios_.clear();
}

std::string CabezasMes::companera(const LineaMes& l) const {
    if (l.Chain == 0) return {};
    const auto cuenta = cuentas.find(l.Chain);
    if (cuenta == cuentas.end()) return {};
    return CompaneraCadena(l.Chain, cuenta->second, centros.at(l.Chain));
}

namespace {

// The chain heads of the month table `tr`, a name already checked.
CabezasMes leerCabezas(Database& db, const std::string& tr, const ContextoPreparacion* preparacion) {
    CabezasMes cabezas;
    auto st = db.prepare("SELECT Registro, Cuenta, Centro_de_Costo FROM " + q(tr) + " WHERE Registro IN"
                         " (SELECT Chain FROM " + q(tr) + " WHERE Chain <> 0)");
    while (st.step()) {
        std::string cuenta = textoDe(st, 1), centro = textoDe(st, 2);
        if (preparacion && preparacion->quitaCentro(cuenta, centro)) centro.clear();
        cabezas.cuentas.emplace(st.columnInt(0), std::move(cuenta));
        cabezas.centros.emplace(st.columnInt(0), std::move(centro));
    }
    return cabezas;
}

} // namespace

namespace {

// Hands `cada` every row of the statement `sql` over the month table `tr`, read by `leer` into
// the same LineaMes, with the month's chain heads.
std::int64_t recorrer(Database& db, const std::string& tr, const std::string& sql, const CabezasMes& cabezas,
                      void (*leer)(const db::Statement&, const std::string&, LineaMes&),
                      const std::function<void(LineaMes&, const CabezasMes&)>& cada) {
    auto st = db.prepare(sql);
    LineaMes l;
    std::int64_t n = 0;
    while (st.step()) {
        leer(st, tr, l);
        cada(l, cabezas);
        ++n;
    }
    return n;
}

} // namespace

std::int64_t RecorrerImportesMes(Database& db, const std::string& tr,
                                 const std::function<void(LineaMes&, const CabezasMes&)>& cada) {
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    return recorrer(db, tr, std::string("SELECT ") + ColumnasImportes + " FROM " + q(tr), leerCabezas(db, tr, nullptr),
                    leerImportes, cada);
}

std::int64_t RecorrerMes(Database& db, const std::string& tr,
                         const std::function<void(LineaMes&, const CabezasMes&)>& cada,
                         const ContextoPreparacion* preparacion) {
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    return recorrer(db, tr, std::string("SELECT ") + ColumnasMes + " FROM " + q(tr) + " ORDER BY TipoNumero, ORDEN, Registro",
                    leerCabezas(db, tr, preparacion), leerFila, cada);
}

ContextoPreparacion LeerContextoPreparacion(Database& db, const std::string& tablaPlan, const std::string& tablaCambios,
                                            int longCta, const std::string& mes) {
    for (const std::string* t : {&tablaPlan, &tablaCambios})
        if (!db::isValidName(*t)) throw DbError(jet::General, "Nombre de tabla no válido: '" + *t + "'.");
    ContextoPreparacion c;
    c.longCta = longCta;
    c.mesProceso = mes;
    {
        auto st = db.prepare("SELECT Cuenta, CtaCte, Costo FROM " + q(tablaPlan));
        while (st.step()) {
            std::string k = ContextoPreparacion::clave(textoDe(st, 0));
            c.cuentaCorriente.try_emplace(k, !st.isNull(1) && st.column(1).toInt() == 1);
            // As the posting engine reads the flag: anything but 0 takes a centre.
            bool costo = false;
            try {
                costo = !st.isNull(2) && st.column(2).toInt() != 0;
            } catch (const std::exception&) {
            }
            if (costo) c.conCentro.insert(std::move(k));
        }
        c.planLeido = true;
    }
    if (db.hasTable(tablaCambios)) {
        auto st = db.prepare("SELECT Fecha, Compra, Venta FROM " + q(tablaCambios));
        while (st.step()) {
            if (st.isNull(0)) continue;
            const Date d = st.column(0).toDate();
            c.tasas.try_emplace(Date::make(d.year(), d.month(), d.day())->iso(),
                                ContextoPreparacion::Tasa{st.isNull(1) ? 0.0 : st.columnDouble(1),
                                                          st.isNull(2) ? 0.0 : st.columnDouble(2)});
        }
    }
    return c;
}

std::string TextoDescuadrado(const VoucherDescuadrado& v) {
    const std::string periodo = common::EsMesProceso(v.mes) ? common::clsCadenas::NombreMes(std::stoi(v.mes) - 1) : v.mes;
    // A code as stored, trailing blanks aside (the collation ignores them); one that begins with a
    // blank is another voucher than the one without it, so it is shown between quotes, blank kept.
    const auto codigo = [](const std::string& c) {
        const std::string sinCola = c.substr(0, c.find_last_not_of(' ') + 1);
        return !sinCola.empty() && sinCola.front() == ' ' ? "\"" + sinCola + "\"" : sinCola;
    };
    return "Voucher " + codigo(v.tipo) + "-" + codigo(v.numero) + " de " + periodo +
           " descuadrado en MN: Debe " + v.debeMN.toPlain(2) + " Haber " + v.haberMN.toPlain(2);
}

std::string ListaDescuadrados(const std::vector<VoucherDescuadrado>& v) {
    if (v.empty()) return {};
    constexpr std::size_t kMostrados = 10;
    std::string m = "\n\n" + std::string(v.size() == 1 ? "Queda " : "Quedan ") + std::to_string(v.size()) +
                    (v.size() == 1 ? " voucher descuadrado" : " vouchers descuadrados") + " en moneda nacional:";
    for (std::size_t i = 0; i < v.size() && i < kMostrados; ++i) m += "\n" + TextoDescuadrado(v[i]);
    if (v.size() > kMostrados) m += "\ny " + std::to_string(v.size() - kMostrados) + " más.";
    return m;
}

namespace {

// Apart to the cent.
bool apartes(Currency debe, Currency haber) {
    const auto centimos = [](Currency x) { return x.rounded(2, db::Rounding::HalfAwayFromZero); };
    return centimos(debe) != centimos(haber);
}

} // namespace

void DescuadresMes::Linea(const LineaMes& l) {
    if (!hay_ || l.Tipo != tipo_ || l.Numero != numero_) {
        // The key as the collation compares: trailing blanks aside (a blank in front is part of
        // the code), letters in upper case (codes of plain ASCII upper-cased in place, others
        // through the shared rule).
        clave_.clear();
        bool comoLaClave = true;
        for (const std::string* parte : {&l.Tipo, &l.Numero}) {
            std::string_view recorte = *parte;
            recorte = recorte.substr(0, recorte.find_last_not_of(' ') + 1);
            comoLaClave = comoLaClave && recorte.size() == parte->size();
            if (std::any_of(recorte.begin(), recorte.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
                clave_ += text::upper(recorte);
                comoLaClave = false;
            } else {
                for (const char c : recorte) {
                    const bool minuscula = c >= 'a' && c <= 'z';
                    comoLaClave = comoLaClave && !minuscula;
                    clave_ += minuscula ? static_cast<char>(c - 'a' + 'A') : c;
                }
            }
            clave_ += '\n';
        }
        tipo_ = l.Tipo;
        numero_ = l.Numero;
        // Lines of one voucher that the walk meets one after another go on adding to it.
        if (!hay_ || clave_ != abierto_.clave) {
            if (hay_) cerrar();
            abierto_.clave = clave_;
            abierto_.voucher = {mes_, l.Tipo, l.Numero, {}, {}};
            abierto_.comoLaClave = comoLaClave;
            hay_ = true;
        } else {
            abierto_.comoLaClave = abierto_.comoLaClave && comoLaClave;
        }
    }
    abierto_.voucher.debeMN += l.DebeMN;
    abierto_.voucher.haberMN += l.HaberMN;
}

void DescuadresMes::cerrar() {
    // A part that stands balanced and is spelt as its key is the whole voucher as a rule: the
    // lines of another spelling, which the walk may meet elsewhere, are kept to be added up.
    if (abierto_.comoLaClave && !apartes(abierto_.voucher.debeMN, abierto_.voucher.haberMN)) return;
    partes_.push_back(std::move(abierto_));
    abierto_ = {};
}

std::vector<VoucherDescuadrado> DescuadresMes::Terminar() {
    if (hay_) cerrar();
    hay_ = false;
    // The parts of one voucher met apart are added up, in the order the walk met the first.
    std::vector<VoucherDescuadrado> vouchers;
    std::unordered_map<std::string, std::size_t> indice;
    for (Parte& p : partes_) {
        const auto [it, nuevo] = indice.try_emplace(p.clave, vouchers.size());
        if (nuevo) {
            vouchers.push_back(std::move(p.voucher));
        } else {
            vouchers[it->second].debeMN += p.voucher.debeMN;
            vouchers[it->second].haberMN += p.voucher.haberMN;
        }
    }
    partes_.clear();
    std::vector<VoucherDescuadrado> descuadrados;
    for (auto& v : vouchers)
        if (apartes(v.debeMN, v.haberMN)) descuadrados.push_back(std::move(v));
    return descuadrados;
}

std::int64_t ReconstruirSaldosMes(Database& db, const std::string& tr, const ContextoPreparacion& c,
                                  plugins::UDSaldosCTB& motor, std::vector<VoucherDescuadrado>* descuadrados) {
    auto tx = db.transaction();
    CambiosMes cambios;
    DescuadresMes descuadres(c.mesProceso);
    std::vector<plugins::LineaSaldos> postings;
    plugins::LineaSaldos p;
    std::string voucher;
    std::int64_t orden = 0, hechas = 0;
    const auto cada = [&](LineaMes& l, const CabezasMes& cabezas) {
        cambios.Antes(l);
        if (hechas == 0 || l.TipoNumero != voucher) {
            voucher = l.TipoNumero;
            orden = 0;
        }
        PrepararLinea(l, ++orden, CuentaCompanera(l, cabezas.cuentas), c);
        cambios.Despues(l);
        descuadres.Linea(l);
        PostingsDe(l, cabezas.companera(l), 1, p, [&](const plugins::LineaSaldos& s) {
            postings.push_back(s);
            if (s.Especial) return;
            // The account and document balances alone: the quantities, values, assets and budget
            // items of the line stay where they are, since the period's columns of those tables
            // are not cleared.
            plugins::LineaSaldos& q = postings.back();
            q.Denominacion.clear();
            q.Intangible.clear();
            q.Tipo_Accion.clear();
            q.NPresupuesto.clear();
            q.Activo.clear();
            q.Tipo_Activo.clear();
            q.Numero_Activo.clear();
            q.Valor = Currency();
            q.Cantidad = 0;
        });
        ++hechas;
    };
    RecorrerMes(db, tr, cada, &c);
    cambios.Escribir(db, tr);
    motor.SaldosdeLineas(postings);
    tx.commit();
    auto halladas = descuadres.Terminar();
    if (descuadrados) descuadrados->insert(descuadrados->end(), halladas.begin(), halladas.end());
    return hechas;
}

} // namespace vorlan::asientos
