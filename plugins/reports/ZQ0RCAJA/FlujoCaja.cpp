#include "FlujoCaja.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "NombresTablas.h"
#include "ControlErrores.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::plugins::caja {

namespace {

using db::Currency;

// A journal line as the cash flow reads it; the text columns are null when absent.
struct Linea {
    std::optional<std::string> cuenta, auxiliar, tipoDoc, serie, numero;
    Currency dmn, hmn, dme, hme;
    std::string mes;
};

std::string texto(const std::optional<std::string>& t) { return t ? *t : std::string(); }
bool empieza(const std::optional<std::string>& t, std::string_view p) { return t && t->compare(0, p.size(), p) == 0; }

std::optional<std::string> leerTexto(const db::Statement& st, int i) {
    if (st.isNull(i)) return std::nullopt;
    return st.columnText(i);
}

constexpr const char* kColumnasLinea =
    "Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, DebeMN, HaberMN, DebeME, HaberME, Mes";

// A line read in the order of kColumnasLinea.
Linea leerLinea(const db::Statement& st) {
    Linea l;
    l.cuenta = leerTexto(st, 0);
    l.auxiliar = leerTexto(st, 1);
    l.tipoDoc = leerTexto(st, 2);
    l.serie = leerTexto(st, 3);
    l.numero = leerTexto(st, 4);
    l.dmn = st.columnCurrency(5);
    l.hmn = st.columnCurrency(6);
    l.dme = st.columnCurrency(7);
    l.hme = st.columnCurrency(8);
    l.mes = st.columnText(9);
    return l;
}

struct Cuenta {
    std::int64_t ctaCte = 0;
    std::int64_t tipo = 0;
    std::string nombre;
};

std::string tablaMes(int p, const std::string& anio) {
    return "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + anio;
}

// The group of a netted account: by its class code and the sign of its national net. A code
// outside the known ones is grouped by its own net, as codes 3, 4 and 6 are.
int grupoDe(std::int64_t tipo, Currency neto) {
    const Currency cero;
    switch (tipo) {
    case 1: return neto < cero ? 1 : 2;
    case 2:
    case 7: return neto >= cero ? 1 : 2;
    default: return neto > cero ? 1 : 2;
    }
}

// The period column of a line's period text: "01".."13" give 1..13, anything else 0 (none).
int columnaDe(const std::string& mes) {
    if (mes.size() != 2 || !std::isdigit(static_cast<unsigned char>(mes[0])) ||
        !std::isdigit(static_cast<unsigned char>(mes[1])))
        return 0;
    const int n = std::stoi(mes);
    return n >= 1 && n <= 13 ? n : 0;
}

// (t / d) × 100 to four decimals; 0 for a zero divisor.
Currency porcentaje(Currency t, Currency d) {
    if (d.raw() == 0) return Currency();
    const long double q = static_cast<long double>(t.raw()) * 100.0L * Currency::Scale / static_cast<long double>(d.raw());
    return Currency::fromRaw(static_cast<std::int64_t>(std::llround(q)));
}

} // namespace

int PeriodosFlujo(const std::string& mes) {
    const std::string t = db::text::trim(mes);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    return std::min(std::stoi(t), 13);
}

std::vector<std::string> ValoresFlujo(const std::string& mes, const std::string& cia, const std::string& anio,
                                      const std::string& fechaSistema, const std::string& usuario,
                                      const std::string& ruc, bool nacional) {
    std::vector<std::string> v = {cia, "FLUJO DE CAJA A " + anio, fechaSistema, usuario,
                                  nacional ? "M.Nacional" : "M.Extranjera", ruc};
    const int k = PeriodosFlujo(mes);
    for (int c = 0; c < 16; ++c) {
        std::string t;
        if (c < k) t = db::text::upper(common::clsCadenas::NombreMes(c));
        else if (c == k) t = "TOTAL";
        else if (c == k + 1) t = "PROM.";
        else if (c == k + 2) t = "PORC.";
        v.push_back(t);
    }
    return v;
}

std::vector<FilaFlujo> CalcularFlujo(const EntradaFlujo& e) {
    db::Database& emp = *e.empresa;
    const int k = PeriodosFlujo(e.mes);
    auto fase = [&](const std::string& t) {
        if (e.fase) e.fase(t);
    };
    auto avance = [&](std::size_t hechas, std::size_t total) {
        if (e.avance && total > 0) e.avance(static_cast<double>(hechas) / static_cast<double>(total));
    };

    // The chart: current-account flag, class code and name of every account.
    std::map<std::string, Cuenta, std::less<>> plan;
    {
        auto st = emp.prepare("SELECT Cuenta, CtaCte, Tipo, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", e.anio)));
        while (st.step()) plan[st.columnText(0)] = {st.isNull(1) ? -1 : st.columnInt(1), st.columnInt(2), st.columnText(3)};
    }
    auto ctaCte = [&](const std::optional<std::string>& c) -> std::int64_t {
        if (!c) return -1;
        auto it = plan.find(*c);
        return it == plan.end() ? -1 : it->second.ctaCte;
    };

    // Netted by period and account (all but accounts 40), or summed by side (accounts 40). Each
    // line is added as it is read; no line is kept.
    struct Sumas {
        Currency dmn, hmn, dme, hme;
    };
    std::map<std::pair<std::string, std::string>, Sumas> netos, cuarenta;   // key: (account, period)
    // A line's amounts on its account `c`, debits as credits and credits as debits when `cambiados`.
    auto sumarEn = [&](const std::string& c, const Linea& l, bool cambiados) {
        Sumas& s = (c.compare(0, 2, "40") == 0 ? cuarenta : netos)[{c, l.mes}];
        s.dmn += cambiados ? l.hmn : l.dmn;
        s.hmn += cambiados ? l.dmn : l.hmn;
        s.dme += cambiados ? l.hme : l.dme;
        s.hme += cambiados ? l.dme : l.hme;
    };
    auto sumar = [&](const Linea& l) { sumarEn(texto(l.cuenta), l, false); };
    // A counterpart enters with its sides swapped, unless its account never stands for cash
    // received or paid.
    auto contrapartida = [&](const Linea& l) {
        const std::string c = texto(l.cuenta);
        static const char* const excluidas[] = {"12", "42", "46", "20", "61", "10", "79", "78"};
        if (!c.empty() && c[0] == '9') return;
        if (std::any_of(std::begin(excluidas), std::end(excluidas), [&](const char* p) { return c.compare(0, 2, p) == 0; }))
            return;
        sumarEn(c, l, true);
    };

    // The opening lines' keys (account, auxiliary and document together) and its cash lines,
    // which enter with their sides swapped.
    const std::string apertura = tablaMes(1, e.anio);
    std::set<std::string> claves;
    std::vector<Linea> cajaApertura;
    if (emp.hasTable(apertura)) {
        auto st = emp.prepare("SELECT Cuenta, DebeMN, HaberMN, DebeME, HaberME, Mes, Cuenta || Auxiliar || Tipo_Documento || "
                              "Serie_Documento || Numero_Documento FROM " + db::quoteName(apertura));
        while (st.step()) {
            if (!st.isNull(6)) claves.insert(st.columnText(6));
            if (st.isNull(0) || st.columnText(0).compare(0, 2, "10") != 0) continue;
            Linea l;
            l.cuenta = st.columnText(0);
            l.dmn = st.columnCurrency(2);
            l.hmn = st.columnCurrency(1);
            l.dme = st.columnCurrency(4);
            l.hme = st.columnCurrency(3);
            l.mes = st.columnText(5);
            cajaApertura.push_back(std::move(l));
        }
    }

    // The lines of the cash vouchers: of the opening period the counterparts of classes 1 to 5
    // without their auxiliary and document; of the periods after it every line as it stands.
    // Each line enters once: a line off the current accounts as a counterpart, a line that
    // stands together with an opening line as it stands; a current-account line names the
    // document whose lines are looked for below.
    using Clave = std::tuple<std::string, std::string, std::string>;
    std::set<Clave> documentos;
    fase("Seleccionando Cuentas...");
    for (int p = 1; p <= k; ++p) {
        if (p >= 2) fase("Revizando el mes de " + common::clsCadenas::NombreMes(p - 1) + "...");
        const std::string tabla = tablaMes(p, e.anio);
        if (!emp.hasTable(tabla)) continue;
        const std::string t = db::quoteName(tabla);
        auto st = emp.prepare(std::string("SELECT ") + kColumnasLinea + " FROM " + t +
                              " WHERE TipoNumero IN (SELECT DISTINCT TipoNumero FROM " + t + " WHERE Cuenta LIKE '10%')");
        while (st.step()) {
            Linea l = leerLinea(st);
            if (p == 1) {
                if (empieza(l.cuenta, "10") || !l.cuenta || (!l.cuenta->empty() && (*l.cuenta)[0] > '5')) continue;
                l.auxiliar = l.tipoDoc = l.serie = l.numero = std::string();
            }
            const std::int64_t cc = ctaCte(l.cuenta);
            if (cc == 0) contrapartida(l);
            if (cc == 1 && l.tipoDoc && l.serie && l.numero) {
                Clave c{*l.tipoDoc, db::text::trim(*l.serie), db::text::trim(*l.numero)};
                // A line that names no document (type, series and number all blank) names none.
                if (!(db::text::trim(std::get<0>(c)).empty() && std::get<1>(c).empty() && std::get<2>(c).empty()))
                    documentos.insert(std::move(c));
            }
            if (l.cuenta && l.auxiliar && l.tipoDoc && l.serie && l.numero &&
                claves.count(*l.cuenta + *l.auxiliar + *l.tipoDoc + *l.serie + *l.numero))
                sumar(l);
        }
    }
    fase("Insertando Cuentas Caja y Bancos...");
    fase("Insertando Cuentas de Gasto...");

    // The lines of those documents in the periods after the opening, as counterparts.
    fase("Ordenando Documentos...");
    fase("Documentos relacionados...");
    for (int p = 2; p <= k && !documentos.empty(); ++p) {
        fase("Documentos relacionados del mes de " + common::clsCadenas::NombreMes(p - 1) + "...");
        const std::string tabla = tablaMes(p, e.anio);
        if (!emp.hasTable(tabla)) continue;
        auto st = emp.prepare(std::string("SELECT ") + kColumnasLinea + " FROM " + db::quoteName(tabla) +
                              " WHERE Tipo_Documento IS NOT NULL AND Serie_Documento IS NOT NULL AND Numero_Documento IS NOT NULL");
        while (st.step()) {
            const Clave c{st.columnText(2), db::text::trim(st.columnText(3)), db::text::trim(st.columnText(4))};
            if (documentos.count(c)) contrapartida(leerLinea(st));
        }
    }

    fase("Incluyendo la apertura...");
    for (const Linea& l : cajaApertura) sumar(l);

    std::map<std::pair<int, std::string>, FilaFlujo> filas;   // key: (group, account)
    auto visitar = [&](int grupo, const std::string& cuenta, const Cuenta& pc) -> FilaFlujo& {
        FilaFlujo& f = filas[{grupo, cuenta}];
        f.cuenta = cuenta;
        f.grupo = grupo;
        f.nombre = db::text::left(pc.nombre, 40);
        return f;
    };
    fase("Agrupando Cuentas...");
    std::size_t n = 0;
    for (const auto& [clave, s] : netos) {
        avance(++n, netos.size());
        auto pc = plan.find(clave.first);
        if (pc == plan.end()) continue;
        const Currency smn = s.dmn - s.hmn, sme = s.dme - s.hme;
        FilaFlujo& f = visitar(grupoDe(pc->second.tipo, smn), clave.first, pc->second);
        const Currency monto = e.nacional ? smn : sme;
        if (monto.raw() != 0) {
            if (const int col = columnaDe(clave.second)) f.saldo[static_cast<std::size_t>(col)] = monto.abs();
            f.subGrupo = 1;
        }
    }
    fase("Relacionando...");
    n = 0;
    for (const auto& [clave, s] : cuarenta) {
        avance(++n, cuarenta.size());
        auto pc = plan.find(clave.first);
        if (pc == plan.end()) continue;
        const int col = columnaDe(clave.second);
        const Currency cero;
        auto escribir = [&](int grupo, Currency suma) {
            FilaFlujo& f = visitar(grupo, clave.first, pc->second);
            if (suma > cero) {
                if (col) f.saldo[static_cast<std::size_t>(col)] = suma;
                f.subGrupo = 2;
            }
        };
        if (e.nacional) {
            escribir(1, s.dmn);   // the inflow row is kept even without an amount
            if (s.hmn > cero) escribir(2, s.hmn);
        } else {
            if (s.dme > cero) escribir(1, s.dme);
            if (s.hme > cero) escribir(2, s.hme);
        }
    }

    std::vector<FilaFlujo> r;
    for (auto& [clave, f] : filas) r.push_back(std::move(f));
    fase("Clasificando por Periodo...");
    CompletarFlujo(r, k);
    return r;
}

void CompletarFlujo(std::vector<FilaFlujo>& r, int k) {
    // Period total and monthly average after the processing period's column; the running
    // totals of the inflows and of the other rows.
    Currency ingresos, egresos;
    if (k >= 1) {
        const auto ku = static_cast<std::size_t>(k);
        const int d = k == 1 ? 1 : k - 1;
        for (FilaFlujo& f : r) {
            Currency total;
            for (std::size_t c = 1; c <= ku; ++c) total += f.saldo[c];
            f.saldo[ku + 1] = total;
            f.saldo[ku + 2] = total.dividedBy(static_cast<double>(d));
            (f.grupo == 1 ? ingresos : egresos) += total;
        }
        for (FilaFlujo& f : r) f.saldo[ku + 3] = porcentaje(f.saldo[ku + 1], f.grupo == 1 ? ingresos : egresos);
    }

    // Group totals (group 3 with the period totals and averages, group 4 with the periods
    // alone), expenses negated; then the opening balance of each month.
    std::map<int, std::array<Currency, 17>> sumas;
    for (const FilaFlujo& f : r) {
        auto& s = sumas[f.grupo];
        for (std::size_t c = 1; c <= 15; ++c) s[c] += f.saldo[c];
    }
    std::array<Currency, 17> neto{};
    bool hayTotales = false;
    for (const auto& [grupo, s] : sumas) {
        const bool ing = grupo == 1;
        FilaFlujo t3, t4;
        t3.nombre = t4.nombre = ing ? "Total Ingresos" : "Total Egresos";
        t3.subGrupo = t4.subGrupo = ing ? 1 : 2;
        t3.grupo = 3;
        t4.grupo = 4;
        for (std::size_t c = 1; k >= 1 && c <= static_cast<std::size_t>(k) + 2 && c <= 15; ++c) {
            t3.saldo[c] = ing ? s[c] : -s[c];
            if (c <= static_cast<std::size_t>(k)) t4.saldo[c] = t3.saldo[c];
            neto[c] += t3.saldo[c];
        }
        hayTotales = true;
        r.push_back(std::move(t3));
        r.push_back(std::move(t4));
    }
    if (hayTotales) {
        FilaFlujo a;
        a.nombre = "Saldo Anterior";
        a.grupo = 4;
        Currency saldo;
        for (int j = 2; j <= k; ++j) {
            saldo += neto[static_cast<std::size_t>(j - 1)];
            a.saldo[static_cast<std::size_t>(j)] = saldo;
        }
        r.push_back(std::move(a));
    }
    // Rows without any amount in the first fifteen columns are left out.
    std::erase_if(r, [](const FilaFlujo& f) {
        return std::all_of(f.saldo.begin() + 1, f.saldo.begin() + 16, [](Currency c) { return c.raw() == 0; });
    });
}

std::int64_t GenerarFlujodeCaja(const EntradaFlujo& e) {
    db::Database& w = *e.trabajo;
    std::int64_t escritas = 0;
    app::ReintentoPorBloqueo reintento;
    reintento.ejecutar([&] {
        auto tx = w.transaction();
        const std::vector<FilaFlujo> filas = CalcularFlujo(e);
        if (w.hasTable(e.tablaFlujo)) w.dropTable(e.tablaFlujo);
        Archivodb gestor;
        if (!gestor.CopyStruct(*e.sistema, w, "xCtbGeneral", e.tablaFlujo, false, static_cast<std::int16_t>(e.longitudCuenta)) ||
            !w.hasTable(e.tablaFlujo))
            throw db::DbError(db::jet::General, "No se pudo crear la tabla del flujo de caja.");
        w.execute("CREATE INDEX " + db::quoteName(e.tablaFlujo + ":GrupoCuenta") + " ON " + db::quoteName(e.tablaFlujo) +
                  " (Grupo, Cuenta)");
        std::string sql = "INSERT INTO " + db::quoteName(e.tablaFlujo) + " (Cuenta, Nombre, Grupo, SubGrupo";
        std::string marcas = "?1, ?2, ?3, ?4";
        for (int c = 1; c <= 16; ++c) {
            sql += ", Saldo" + std::to_string(c);
            marcas += ", ?" + std::to_string(c + 4);
        }
        auto ins = w.prepare(sql + ") VALUES (" + marcas + ")");
        escritas = 0;
        for (const FilaFlujo& f : filas) {
            ins.reset();
            ins.bind(1, db::Value(f.cuenta)).bind(2, db::Value(f.nombre));
            ins.bind(3, db::Value(std::int64_t{f.grupo})).bind(4, db::Value(std::int64_t{f.subGrupo}));
            for (std::size_t c = 1; c <= 16; ++c) ins.bind(static_cast<int>(c) + 4, db::Value(f.saldo[c]));
            ins.run();
            ++escritas;
        }
        if (e.fase) e.fase("Cerrando para Imprimir...");
        tx.commit();
    });
    return escritas;
}

} // namespace vorlan::plugins::caja
