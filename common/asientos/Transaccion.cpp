#include "Transaccion.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "MesDiario.h"
#include "SaldosVacios.h"
#include "common/NombresTablas.h"

#include "db/date.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::asientos {

using db::Currency;
using db::Date;
using db::DbError;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;

namespace {

[[noreturn]] void rechazar(const std::string& mensaje) { throw DbError(jet::General, mensaje); }

Date fechaDe(const std::string& valor, const char* campo) {
    if (text::trim(valor).empty()) return Date::empty();
    auto d = Date::parse(text::trim(valor));
    if (!d) rechazar(std::string("La fecha '") + valor + "' de " + campo + " no es válida.");
    return *d;
}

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

// -------------------------------------------------------------------------- GrabarTransaccion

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

bool AjusteNacional(std::string_view tipo, std::string_view moneda, std::string_view cambio, double tipoCambio) {
    if (moneda == "N" || !(std::isfinite(tipoCambio) && tipoCambio >= 0 && db::Rate::fromDouble(tipoCambio).isZero()))
        return false;
    return (!tipo.empty() && tipo.front() == '8') || cambio == "E";
}

void GrabarTransaccion(LineaDiario& rs, DatosTransaccion& d, std::string_view mesProceso) {
    d.Serie_Documento = text::trim(d.Serie_Documento);
    d.Numero_Documento = text::trim(d.Numero_Documento);
    d.Serie_Referencia = text::trim(d.Serie_Referencia);
    d.Numero_Referencia = text::trim(d.Numero_Referencia);
    d.Detalle = text::trim(d.Detalle);

    // Everything that can be refused is checked before the first field is set.
    const bool debito = d.Debe > Currency();
    const Currency importe = debito ? d.Debe : d.Haber;
    const Currency otro = debito ? d.Haber : d.Debe;
    if (!otro.isZero())
        rechazar("La línea de la cuenta " + text::trim(d.Cuenta) + " tiene un importe en el Debe y otro en el Haber (" +
                 d.Debe.toPlain() + " / " + d.Haber.toPlain() + "): uno de ellos se perdería.");
    const Date fechaDocumento = fechaDe(d.Fecha_Documento, "Fecha_Documento");
    const Date vencimiento = fechaDe(d.Vencimiento, "Vencimiento");
    const Date fechaReferencia = fechaDe(d.Fecha_Referencia, "Fecha_Referencia");
    const std::string cuenta = text::trim(d.Cuenta);
    if (d.Moneda != "N" && d.Moneda != "E")
        rechazar("La línea de la cuenta " + cuenta + " tiene la moneda '" + d.Moneda +
                 "': solo se admiten N (nacional) y E (extranjera).");
    const std::string mes = d.Mes.empty() ? std::string(mesProceso) : d.Mes;
    const auto m = numero(mes, 2);
    if (!m || *m < 1 || *m > 14) rechazar("El periodo '" + mes + "' no es válido: los periodos van del 01 al 14.");
    const bool nacional = d.Moneda == "N";
    const plugins::ImportesLinea importes = plugins::importesLinea(importe, d.Moneda, d.Tipo_de_Cambio);
    // A foreign line needs its rate; rate 0 is an adjustment in MN only where it has that meaning.
    if (!nacional && !importes.conExtranjera) {
        if (!AjusteNacional(d.Tipo, d.Moneda, d.Cambio, d.Tipo_de_Cambio))
            rechazar("La línea en moneda extranjera de la cuenta " + cuenta +
                     " no tiene tipo de cambio: su importe en moneda nacional no se puede calcular.");
    }
    Currency mn = nacional ? importe : importes.nacional;
    Currency me = nacional || !importes.conExtranjera ? importes.extranjera : importe;
    if (d.ImporteOtro && importes.conExtranjera) (nacional ? me : mn) = *d.ImporteOtro;

    rs.Tipo = d.Tipo;
    rs.Numero = d.Numero;
    rs.Cuenta = d.Cuenta;
    rs.Auxiliar = d.Auxiliar;
    rs.Grupo = d.Grupo;
    rs.Centro_de_Costo = d.Centro_de_Costo;
    rs.Tipo_Documento = d.Tipo_Documento;
    rs.Abreviatura = d.Abreviatura;
    rs.Serie_Documento = d.Serie_Documento;
    rs.Numero_Documento = d.Numero_Documento;
    rs.Fecha_Documento = fechaDocumento;
    rs.Vencimiento = vencimiento;
    rs.Detalle = d.Detalle;
    rs.Moneda = d.Moneda;
    rs.Serie_Referencia = d.Serie_Referencia;
    rs.Numero_Referencia = d.Numero_Referencia;
    rs.Codigo_Referencia = d.Codigo_Referencia;
    rs.Fecha_Referencia = fechaReferencia;
    rs.TipoNumero = d.Tipo + d.Numero;
    rs.Mes = mes;
    rs.Cambio = d.Cambio;
    rs.Tipo_de_Cambio = d.Tipo_de_Cambio;
    Currency* propio[3] = {&rs.Debe, &rs.DebeMN, &rs.DebeME};
    Currency* contrario[3] = {&rs.Haber, &rs.HaberMN, &rs.HaberME};
    if (!debito) std::swap(propio, contrario);
    *propio[0] = importe;
    *propio[1] = mn;
    *propio[2] = me;
    for (Currency* c : contrario) *c = Currency();
}

// -------------------------------------------------------------------- ActualizarSaldosVoucher

std::optional<std::pair<std::string, std::string>> ParCentroDeCosto(std::string_view cuenta, std::string_view centro,
                                                                    std::string_view companera) {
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

std::string CompaneraCadena(std::int64_t chain, const std::string& cuentaCabeza, const std::string& centroCabeza) {
    if (chain == 0 || !text::trim(centroCabeza).empty()) return {};
    return cuentaCabeza;
}

std::vector<int> LadosDe(const ImportesGuardados& l) {
    // A side holds an amount when its own column is above 0, or is 0 beside an amount in MN or ME.
    auto guardado = [](Currency propio, Currency mn, Currency me) {
        return propio > Currency() || (propio.isZero() && (!mn.isZero() || !me.isZero()));
    };
    std::vector<int> r;
    const bool debe = guardado(l.Debe, l.DebeMN, l.DebeME);
    if (debe) r.push_back(0);
    if (!debe || guardado(l.Haber, l.HaberMN, l.HaberME)) r.push_back(1);
    return r;
}

void ConfigurarMotor(plugins::UDSaldosCTB& motor, const ConfiguracionSaldos& c) {
    if (!c.db) rechazar("El motor de saldos no tiene la base de datos de la empresa.");
    motor.tdbEmpresa(*c.db);
    motor.tiLongcta(c.longCuenta);
    motor.tcNiveles(c.niveles);
    motor.tcNivelesIngresos(c.nivelesIngresos);
    motor.tcNivelesEgresos(c.nivelesEgresos);
    motor.tiLongIngresos(c.longIngresos);
    motor.tiLongEgresos(c.longEgresos);
    motor.tcMespro(c.mes);
    motor.tcAnoPro(c.ano);
    motor.trsPlan(c.plan);
    motor.trsControlMN(c.saldosMN);
    motor.trsControlME(c.saldosME);
    motor.trsControlDocMN(c.documentosMN);
    motor.trsControlDocME(c.documentosME);
    motor.trsControlActMN(c.activosMN);
    motor.trsControlActME(c.activosME);
    motor.trsControlIng(c.presupuestoIngresos);
    motor.trsControlPre(c.presupuestoEgresos);
}

void Postear(plugins::UDSaldosCTB& motor, std::vector<plugins::LineaSaldos>& postings) {
    for (auto& p : postings) {
        if (p.Especial) motor.SaldosdeCuentasEspecial(p.Cuenta, p.CC, p.Importe, p.Partida, p.Moneda, p.TipodeCambio);
        else motor.SaldosdeCuentas(p);
    }
}

std::vector<plugins::LineaSaldos> PostingsDeLineas(const std::vector<LineaDiario>& lineas, int signo) {
    std::unordered_map<std::int64_t, const LineaDiario*> cabezas;
    for (const LineaDiario& l : lineas) cabezas.emplace(l.Registro, &l);
    std::vector<plugins::LineaSaldos> postings;
    for (const LineaDiario& l : lineas) {
        const auto cabeza = l.Chain != 0 ? cabezas.find(l.Chain) : cabezas.end();
        const std::string companera =
            cabeza == cabezas.end() ? std::string()
                                    : CompaneraCadena(l.Chain, cabeza->second->Cuenta, cabeza->second->Centro_de_Costo);
        PostingsDe(l, companera, signo, postings);
    }
    return postings;
}

void ActualizarSaldosVoucher(db::Database& db, const std::string& archivoTrMes, const std::string& TipoNumero,
                             plugins::UDSaldosCTB& motor, const MostrarTexto& estado) {
    if (!db::isValidName(archivoTrMes)) rechazar("Nombre de tabla no válido: " + archivoTrMes);
    // The voucher's lines are read whole before the first posting.
    const std::vector<LineaDiario> lineas =
        LeerLineas(db, archivoTrMes, " WHERE TipoNumero = ? ORDER BY Registro", {Value(TipoNumero)});
    if (estado) estado("Actualizando Saldos...");

    auto tx = db.transaction();
    // The line that heads a chain is one of the voucher's own lines.
    std::vector<plugins::LineaSaldos> postings = PostingsDeLineas(lineas, -1);
    Postear(motor, postings);
    // The rows the voucher reached describe its lines no more once they are gone.
    plugins::FilasRetiradas filas;
    motor.NotarFilas(postings, filas);
    RehacerFilasRetiradas(db, motor, filas, archivoTrMes, TipoNumero);
    tx.commit();
    if (estado) estado("Listo...");
}

void NotarDocumentosLineas(const std::vector<LineaDiario>& lineas, plugins::UDSaldosCTB& motor,
                           plugins::FilasRetiradas& filas) {
    if (lineas.empty()) return;
    plugins::FilasRetiradas notadas;
    motor.NotarFilas(PostingsDeLineas(lineas, 1), notadas);
    for (int m = 0; m < 2; ++m) {
        filas.documentos[m].insert(notadas.documentos[m].begin(), notadas.documentos[m].end());
        filas.activos[m].insert(notadas.activos[m].begin(), notadas.activos[m].end());
    }
    filas.lineasDocumentos.insert(notadas.lineasDocumentos.begin(), notadas.lineasDocumentos.end());
    filas.lineasActivos.insert(notadas.lineasActivos.begin(), notadas.lineasActivos.end());
}

void NotarDocumentosVouchers(db::Database& db, const std::string& tr, const std::vector<std::string>& claves,
                             plugins::UDSaldosCTB& motor, plugins::FilasRetiradas& filas) {
    if (!db::isValidName(tr)) rechazar("Nombre de tabla no válido: " + tr);
    for (const std::string& clave : claves)
        NotarDocumentosLineas(LeerLineas(db, tr, " WHERE TipoNumero = ? ORDER BY Registro", {Value(clave)}), motor, filas);
}

void NumerarLineasVoucher(db::Database& db, const std::string& tr, const std::string& clave) {
    if (!db::isValidName(tr)) rechazar("Nombre de tabla no válido: " + tr);
    struct Numerada {
        std::int64_t registro, orden, ordenId;   // as stored
    };
    std::vector<Numerada> lineas;
    {
        auto st = db.prepare("SELECT Registro, ORDEN, ORDENId FROM " + db::quoteName(tr) +
                             " WHERE TipoNumero = ?1 ORDER BY ORDEN, Registro");
        st.bind(1, Value(clave));
        while (st.step())
            lineas.push_back({st.columnInt(0), st.isNull(1) ? 0 : st.columnInt(1), st.isNull(2) ? 0 : st.columnInt(2)});
    }
    auto& orden = db.cached("UPDATE " + db::quoteName(tr) + " SET ORDEN = ?1, ORDENId = ?1 WHERE Registro = ?2");
    std::int64_t n = 0;
    for (const auto& [registro, actual, actualId] : lineas) {
        ++n;
        if (actual == n && actualId == n) continue;
        orden.bindAll({Value(n), Value(registro)});
        orden.run();
        orden.reset();
    }
}

namespace {

// A code's range in a journal column of the text collation (blind to case and trailing blanks):
// the texts from `desde` (the code in capitals) up to, not including, `hasta` (the code with its
// last character the next one) are those that begin with the code. Nothing for a code whose
// last character is not a plain ASCII one: its lines are then looked for without the index.
std::optional<std::pair<std::string, std::string>> RangoPrefijo(const std::string& codigo) {
    if (codigo.empty()) return std::nullopt;
    std::string desde = text::upper(codigo);
    const auto ultimo = static_cast<unsigned char>(desde.back());
    if (ultimo >= 0x7E || ultimo < 0x21) return std::nullopt;
    std::string hasta = desde;
    hasta.back() = static_cast<char>(ultimo + 1);
    return std::make_pair(std::move(desde), std::move(hasta));
}

// Whether `codigo` (trimmed) is one of the level codes of `cuenta` (trimmed) for the levels
// `niveles` (their lengths).
bool EsNivelDe(const std::string& codigo, const std::string& cuenta, const std::vector<int>& niveles) {
    for (int n : niveles)
        if (static_cast<std::size_t>(n) == text::length(codigo) && text::length(cuenta) >= static_cast<std::size_t>(n) &&
            text::left(cuenta, static_cast<std::size_t>(n)) == codigo)
            return true;
    return false;
}

} // namespace

void RehacerFilasRetiradas(db::Database& db, plugins::UDSaldosCTB& motor, const plugins::FilasRetiradas& filas,
                           const std::string& excluirTabla, const std::string& excluirVoucher) {
    if (filas.empty()) return;
    auto tx = db.transaction();
    plugins::UDSaldosCTB::Redescripcion rehacer(motor, filas);
    // The lines are read by their account and auxiliary (the index the journal keeps on both), the
    // documents' numbers and the assets' codes of each account asked at once.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> documentos;   // by account and auxiliary
    std::map<std::string, std::set<std::string>> activos;                             // by account
    for (const auto& [cuenta, auxiliar, numero] : filas.lineasDocumentos) documentos[{cuenta, auxiliar}].insert(numero);
    for (const auto& [cuenta, activo] : filas.lineasActivos) activos[cuenta].insert(activo);
    // The account rows no remaining line has reached yet, by currency and key (the keys those of
    // `filas`, which are walked for the rows' order).
    std::unordered_map<std::string_view, const plugins::FilaCuentaRetirada*> sinAlcanzar[2];
    for (int m = 0; m < 2; ++m) {
        sinAlcanzar[m].reserve(filas.cuentas[m].size());
        for (const auto& [clave, f] : filas.cuentas[m]) sinAlcanzar[m].emplace(clave, &f);
    }
    const std::vector<int> niveles = plugins::longitudesNiveles(motor.tcNiveles());
    const std::string contrapartida = text::trim(text::left(plugins::CuentaContrapartida, static_cast<std::size_t>(motor.tiLongcta())));
    // A code as a journal table may store it: the code followed by blanks (none, or as many as
    // fill it out). The forms a table holds, each found by one seek on the index: of an account,
    // or of an auxiliary among the lines of the account form `cuenta`.
    const std::string blancos(32, ' ');
    auto formas = [&](const std::string& tr, const std::string& codigo, const std::optional<std::string>& cuenta = {}) {
        const std::string columna = cuenta ? "Auxiliar" : "Cuenta";
        std::vector<std::string> r;
        for (;;) {
            auto& st = db.cached("SELECT " + columna + " FROM " + db::quoteName(tr) + " WHERE " +
                                 (cuenta ? "Cuenta = ?3 AND " : "") + columna + (r.empty() ? " >= ?1" : " > ?1") + " AND " +
                                 columna + " <= ?2 ORDER BY " + columna + " LIMIT 1");
            st.bindAll({Value(r.empty() ? codigo : r.back()), Value(codigo + blancos)});
            if (cuenta) st.bind(3, Value(*cuenta));
            const bool hay = st.step() && !st.isNull(0);
            if (hay) r.push_back(st.columnText(0));
            st.reset();
            if (!hay) break;
        }
        return r;
    };
    constexpr std::size_t kPorConsulta = 200;   // values asked in one statement
    // A table's lines are walked once instead of sought when the rows to look for are at least
    // kPreguntasParaRecorrer and, each taking a seek or more, one for every kLineasPorPregunta
    // lines of the table or more.
    constexpr std::size_t kPreguntasParaRecorrer = 64;
    constexpr std::size_t kLineasPorPregunta = 8;
    constexpr std::size_t kPostingsPorNota = 4096;   // postings of a walk handed to the engine at once
    plugins::LineaSaldos p;
    std::vector<plugins::LineaSaldos> postings;   // gathered, not yet handed to the engine
    plugins::FilasRetiradas alcanzadas;
    // The keys the walks of the tables (below) look for on behalf of the account rows not reached
    // yet, with how many of those rows each stands for: made at the first walk and kept up to date
    // as rows are reached, whichever table reaches them.
    std::unordered_map<std::string, int> buscadas;
    bool hayBuscadas = false;
    // The lengths of the keys looked for, by their kind (their first character), shortest first:
    // a code's prefixes that no key can be are not asked for. Kept as made, when keys go.
    std::map<char, std::set<std::size_t>> largosBuscados;
    for (int k = 1; k <= 14; ++k) {
        const std::string mes = std::string(k < 10 ? "0" : "") + std::to_string(k);
        const std::string tr = common::NombreTablaMes("Tr", mes, motor.tcAnoPro());
        if (!db::isValidName(tr) || !db.hasTable(tr)) continue;
        // A table being replaced whole holds no line that remains.
        if (tr == excluirTabla && excluirVoucher.empty()) continue;
        auto excluida = [&](const LineaMes& l) {
            return !excluirVoucher.empty() && tr == excluirTabla && l.TipoNumero == excluirVoucher;
        };
        std::unordered_set<std::int64_t> vistas;
        auto redescribir = [&](const LineaMes& l) {
            for (const int partida : LadosDe(l)) {
                LineaSaldosDe(l, partida, 1, p);
                rehacer.Agregar(k, p);
            }
        };
        auto agregar = [&](const std::string& donde, const std::vector<Value>& v, bool reutilizar) {
            RecorrerLineas(
                db, tr, donde, v,
                [&](const LineaMes& l) {
                    if (!vistas.insert(l.Registro).second) return;
                    if (excluida(l)) return;
                    redescribir(l);
                },
                reutilizar);
        };
        // The lines of one account form whose `columna` (trimmed, blind to case as the row keys
        // are) is one of `valores`, with the condition `donde` and its parameters before them;
        // all of them when `valores` is empty.
        auto leer = [&](std::string donde, std::vector<Value> v, const char* columna, const std::set<std::string>& valores) {
            if (valores.empty()) return agregar(donde, v, true);
            const std::size_t base = v.size();
            auto it = valores.begin();
            while (it != valores.end()) {
                std::string lista;
                std::vector<Value> w = v;
                for (std::size_t n = 0; n < kPorConsulta && it != valores.end(); ++n, ++it) {
                    lista += std::string(lista.empty() ? "" : ", ") + "?" + std::to_string(base + n + 1);
                    w.emplace_back(*it);
                }
                agregar(donde + " AND trim(" + db::quoteName(columna) + ") COLLATE JET IN (" + lista + ")", w, false);
            }
        };
        std::map<std::string, std::vector<std::string>> cuentas;   // the forms of each account in this table
        auto formasDe = [&](const std::string& cuenta) -> const std::vector<std::string>& {
            auto [it, nueva] = cuentas.try_emplace(cuenta);
            if (nueva) it->second = formas(tr, cuenta);
            return it->second;
        };
        // The auxiliaries of an account form stored with a blank before them, by their trimmed
        // code in upper case: posting and a recovery group a line by its trimmed auxiliary, which
        // an index seek on the code as typed does not meet. Each distinct one found by one seek.
        std::map<std::string, std::map<std::string, std::vector<std::string>>> conBlanco;   // by account form
        auto conBlancoDe = [&](const std::string& forma) -> const std::map<std::string, std::vector<std::string>>& {
            auto [it, nueva] = conBlanco.try_emplace(forma);
            if (!nueva) return it->second;
            auto& st = db.cached("SELECT Auxiliar FROM " + db::quoteName(tr) +
                                 " WHERE Cuenta = ?1 AND Auxiliar > ?2 AND Auxiliar < '!' ORDER BY Auxiliar LIMIT 1");
            std::string desde = " ";
            for (;;) {
                st.bindAll({Value(forma), Value(desde)});
                const bool hay = st.step() && !st.isNull(0);
                if (hay) desde = st.columnText(0);
                st.reset();
                if (!hay) break;
                if (!text::trimmed(desde).empty()) it->second[text::upper(text::trim(desde))].push_back(desde);
            }
            return it->second;
        };
        // The lines of the account form `forma` whose trimmed auxiliary is `auxiliar`, with the
        // condition `mas`: the condition and its parameters of each query.
        auto porAuxiliar = [&](const std::string& forma, const std::string& auxiliar, const std::string& mas) {
            std::vector<std::pair<std::string, std::vector<Value>>> r;
            r.push_back({" WHERE Cuenta = ?1 AND Auxiliar >= ?2 AND Auxiliar <= ?3" + mas,
                         {Value(forma), Value(auxiliar), Value(auxiliar + blancos)}});
            const auto& otros = conBlancoDe(forma);
            if (const auto o = otros.find(text::upper(auxiliar)); o != otros.end())
                for (const std::string& a : o->second) r.push_back({" WHERE Cuenta = ?1 AND Auxiliar = ?2" + mas, {Value(forma), Value(a)}});
            return r;
        };
        // An account row reached: it leaves the rows looked for, and the keys the walks look for
        // on its behalf.
        auto clavesDe = [&](const plugins::FilaCuentaRetirada& f, const auto& cada) {
            const std::string cuenta = text::trim(f.cuenta), auxiliar = text::trim(f.auxiliar), centro = text::trim(f.centro);
            auto nivel = [&](const char* tipo, const std::string& codigo) {
                cada(std::string(tipo) + (RangoPrefijo(codigo) ? text::upper(codigo) : std::string()));
            };
            if (!auxiliar.empty()) {
                cada("A" + text::upper(cuenta) + '\x1f' + text::upper(auxiliar));
            } else if (centro.empty()) {
                nivel("L", cuenta);
                if (EsNivelDe(cuenta, contrapartida, niveles)) cada("X");
            } else {
                // A cost centre's row (the centre's level, the account): a line of the account
                // whose centre begins with the level, or a line of a chain (the pair of its head).
                cada("C" + text::upper(centro) + '\x1f' + text::upper(cuenta));
                cada("K" + text::upper(centro));
                nivel("P", cuenta);
            }
        };
        auto& cabeza = db.cached("SELECT Cuenta, Centro_de_Costo FROM " + db::quoteName(tr) + " WHERE Registro = ?1");
        // The postings of a line that may reach a row looked for; Notar hands the postings
        // gathered to the engine (at once: the rows reached are the same, the engine's set-up
        // made once for them).
        auto juntar = [&](const LineaMes& l) {
            std::string companera;
            if (l.Chain != 0) {
                cabeza.bindAll({Value(l.Chain)});
                if (cabeza.step())
                    companera = CompaneraCadena(l.Chain, cabeza.isNull(0) ? std::string() : cabeza.columnText(0),
                                                cabeza.isNull(1) ? std::string() : cabeza.columnText(1));
                cabeza.reset();
            }
            PostingsDe(l, companera, 1, postings);
        };
        auto notarJuntadas = [&] {
            if (postings.empty()) return;
            alcanzadas.clear();
            motor.NotarFilas(postings, alcanzadas);
            postings.clear();
            for (int m = 0; m < 2; ++m)
                for (const auto& e : alcanzadas.cuentas[m]) {
                    const auto fila = sinAlcanzar[m].find(e.first);
                    if (fila == sinAlcanzar[m].end()) continue;
                    if (hayBuscadas)
                        clavesDe(*fila->second, [&](const std::string& c) {
                            if (const auto b = buscadas.find(c); b != buscadas.end() && --b->second == 0) buscadas.erase(b);
                        });
                    sinAlcanzar[m].erase(fila);
                }
        };
        auto notar = [&](const LineaMes& l) {
            juntar(l);
            notarJuntadas();
        };

        // Many rows to look for against the table's lines: one walk of its lines costs less than
        // the seeks, and reads the same lines (those the seeks below would select, compared as
        // the text collation compares, and some more), each handed on as the seeks hand it.
        const std::size_t preguntas = documentos.size() + activos.size() + sinAlcanzar[0].size() + sinAlcanzar[1].size();
        bool recorrer = false;
        if (preguntas >= kPreguntasParaRecorrer) {
            const auto lineas = db.scalar("SELECT COUNT(*) FROM " + db::quoteName(tr));
            recorrer = lineas && static_cast<std::int64_t>(preguntas * kLineasPorPregunta) >= lineas->toInt();
        }
        if (recorrer) {
            const auto clave = [](const std::string& t) { return text::upper(text::trim(t)); };
            // The documents by account and auxiliary (those of a ticket whatever their number) or
            // by account, auxiliary and number; the assets by account.
            std::unordered_set<std::string> pares, documentosNumero, cuentasActivos;
            for (const auto& [c, numeros] : documentos) {
                const std::string par = clave(c.first) + '\x1f' + clave(c.second);
                if (numeros.count("99999999")) pares.insert(par);
                else
                    for (const std::string& n : numeros) documentosNumero.insert(par + '\x1f' + clave(n));
            }
            for (const auto& [c, codigos] : activos) cuentasActivos.insert(clave(c));
            if (!hayBuscadas) {
                for (int m = 0; m < 2; ++m)
                    for (const auto& [busqueda, f] : sinAlcanzar[m]) clavesDe(*f, [&](const std::string& c) { ++buscadas[c]; });
                for (const auto& [c, n] : buscadas) largosBuscados[c.front()].insert(c.size());
                hayBuscadas = true;
            }
            const bool redescribe = !pares.empty() || !documentosNumero.empty() || !cuentasActivos.empty();
            auto hay = [&](const std::string& c) { return buscadas.count(c) > 0; };
            std::string buscada;
            auto algunPrefijo = [&](char tipo, const std::string& codigo) {
                const auto largos = largosBuscados.find(tipo);
                if (largos == largosBuscados.end()) return false;
                for (const std::size_t n : largos->second) {
                    if (n > codigo.size() + 1) break;
                    buscada.assign(1, tipo);
                    buscada.append(codigo, 0, n - 1);
                    if (hay(buscada)) return true;
                }
                return false;
            };
            auto con = [&](char tipo, const std::string& codigo) -> const std::string& {
                buscada.assign(1, tipo);
                buscada += codigo;
                return buscada;
            };
            // A column's text as the keys hold it (clave), into `destino`.
            auto claveEn = [](std::string& destino, std::optional<std::string_view> v) {
                std::string_view t = v.value_or(std::string_view());
                while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
                while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                if (std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
                    destino = text::upper(t);
                    return;
                }
                destino.assign(t);
                for (char& c : destino)
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            };
            // The columns that choose a line first; the whole line only when it is chosen.
            auto st = db.prepare("SELECT Registro, Cuenta, Auxiliar, Centro_de_Costo, Chain, Numero_Documento FROM " +
                                 db::quoteName(tr));
            std::string cuenta, auxiliar, centro, numero, par, triple;
            while ((redescribe || !buscadas.empty()) && st.step()) {
                const std::int64_t registro = st.columnInt(0);
                claveEn(cuenta, st.columnViewOrNull(1));
                claveEn(auxiliar, st.columnViewOrNull(2));
                const auto centroLeido = st.columnViewOrNull(3);
                const bool conCentro = centroLeido && !centroLeido->empty();
                const std::int64_t cadena = st.isNull(4) ? 0 : st.columnInt(4);
                par.assign(cuenta);
                par += '\x1f';
                par += auxiliar;
                bool documento = false;
                if (redescribe) {
                    documento = pares.count(par) || cuentasActivos.count(cuenta);
                    if (!documento && !documentosNumero.empty()) {
                        claveEn(numero, st.columnViewOrNull(5));
                        triple.assign(par);
                        triple += '\x1f';
                        triple += numero;
                        documento = documentosNumero.count(triple) > 0;
                    }
                }
                bool cuentaBuscada = false;
                if (!buscadas.empty()) {
                    claveEn(centro, centroLeido);
                    cuentaBuscada = hay(con('A', par)) || algunPrefijo('L', cuenta) || algunPrefijo('L', centro) ||
                                    (conCentro && hay("X")) || (cadena != 0 && hay(con('K', cuenta))) ||
                                    (conCentro && algunPrefijo('C', cuenta + '\x1f' + centro)) ||
                                    (cadena != 0 && algunPrefijo('P', cuenta));
                }
                if (!documento && !cuentaBuscada) continue;
                RecorrerLineasMientras(
                    db, tr, " WHERE Registro = ?1", {Value(registro)},
                    [&](const LineaMes& l) {
                        if (excluida(l)) return false;
                        if (documento) redescribir(l);
                        if (cuentaBuscada) juntar(l);
                        return false;
                    },
                    true);
                if (postings.size() >= kPostingsPorNota) notarJuntadas();
            }
            notarJuntadas();
            continue;
        }

        // A document's lines are sought by account, auxiliary and number on the journal's index
        // of the three (each stored form of the account and of the auxiliary, the number compared
        // as the text collation compares), so that a document costs what it holds, not what its
        // customer holds; the numbers stored with a blank before them, which trimmed are the
        // document's, lie apart on the index, ahead of every number without one. A customer with
        // few lines in the month for the numbers asked (kLineasPorNumero a number or fewer), or a
        // month whose index stops at the auxiliary (a file made before it went on to the number),
        // has its lines of the month read once instead, each line's number compared here, trimmed
        // and in capitals (the same lines, and perhaps some of another document, which the
        // description passes over): the read stops past that many lines, and the seeks follow.
        const bool indicePorNumero = [&] {
            for (const auto& ix : db.tableDef(tr).indexes)
                if (ix.fields.size() >= 3 && text::equalsNoCase(ix.fields[0].name, "Cuenta") &&
                    text::equalsNoCase(ix.fields[1].name, "Auxiliar") &&
                    text::equalsNoCase(ix.fields[2].name, "Numero_Documento"))
                    return true;
            return false;
        }();
        constexpr std::size_t kLineasPorNumero = 4;
        auto& numerosDe = db.cached("SELECT Registro, Numero_Documento FROM " + db::quoteName(tr) +
                                    " WHERE Cuenta = ?1 AND Auxiliar = ?2 LIMIT ?3");
        std::vector<std::int64_t> delDocumento;
        for (const auto& [clave, numeros] : documentos) {
            const auto& [cuenta, auxiliar] = clave;
            // The tickets of one auxiliary share a number whatever the number their lines carry.
            const bool todos = numeros.count("99999999") > 0;
            std::unordered_set<std::string> buscados;
            for (const std::string& n : numeros) buscados.insert(text::upper(text::trim(n)));
            // The lines read at most before the seeks; every line on an index without the number.
            const std::int64_t tope = indicePorNumero ? static_cast<std::int64_t>(numeros.size() * kLineasPorNumero) : -1;
            for (const std::string& forma : formasDe(cuenta)) {
                std::vector<std::string> auxiliares = formas(tr, auxiliar, forma);
                const auto& otros = conBlancoDe(forma);
                if (const auto o = otros.find(text::upper(auxiliar)); o != otros.end())
                    auxiliares.insert(auxiliares.end(), o->second.begin(), o->second.end());
                for (const std::string& a : auxiliares) {
                    if (todos) {
                        agregar(" WHERE Cuenta = ?1 AND Auxiliar = ?2", {Value(forma), Value(a)}, true);
                        continue;
                    }
                    delDocumento.clear();
                    std::int64_t leidas = 0;
                    numerosDe.bindAll({Value(forma), Value(a), Value(tope < 0 ? tope : tope + 1)});
                    while (numerosDe.step()) {
                        ++leidas;
                        const auto n = numerosDe.columnViewOrNull(1);
                        if (buscados.count(text::upper(text::trimmed(n.value_or(std::string_view())))))
                            delDocumento.push_back(numerosDe.columnInt(0));
                    }
                    numerosDe.reset();
                    if (tope < 0 || leidas <= tope) {
                        for (const std::int64_t registro : delDocumento) agregar(" WHERE Registro = ?1", {Value(registro)}, true);
                        continue;
                    }
                    for (const std::string& numero : numeros)
                        agregar(" WHERE Cuenta = ?1 AND Auxiliar = ?2 AND Numero_Documento >= ?3 AND Numero_Documento <= ?4",
                                {Value(forma), Value(a), Value(numero), Value(numero + blancos)}, true);
                    leer(" WHERE Cuenta = ?1 AND Auxiliar = ?2 AND Numero_Documento > '' AND Numero_Documento < '!'",
                         {Value(forma), Value(a)}, "Numero_Documento", numeros);
                }
            }
        }
        for (const auto& [cuenta, codigos] : activos)
            for (const std::string& forma : formasDe(cuenta)) leer(" WHERE Cuenta = ?1", {Value(forma)}, "Activo", codigos);

        // The account rows: each looked for among the lines that may reach it until one does
        // (the rows a line reaches are those the engine posts it into, whatever its amounts).
        if (sinAlcanzar[0].empty() && sinAlcanzar[1].empty()) continue;
        auto alcanza = [&](int moneda, std::string_view objetivo) {
            return [&, moneda, objetivo](const LineaMes& l) {
                if (excluida(l)) return true;
                notar(l);
                return sinAlcanzar[moneda].count(objetivo) > 0;
            };
        };
        // The lines whose column `columna` begins with `codigo`.
        auto prefijo = [&](const char* columna, const std::string& codigo, const std::string& mas) {
            if (const auto r = RangoPrefijo(codigo))
                return std::make_pair(" WHERE " + db::quoteName(columna) + " >= ?1 AND " + db::quoteName(columna) +
                                          " < ?2" + mas,
                                      std::vector<Value>{Value(r->first), Value(r->second)});
            return std::make_pair(" WHERE 1 = 1" + mas, std::vector<Value>{});
        };
        for (int m = 0; m < 2; ++m) {
            std::vector<std::string_view> pendientes;
            for (const auto& e : filas.cuentas[m])
                if (sinAlcanzar[m].count(e.first)) pendientes.push_back(e.first);
            for (const std::string_view objetivo : pendientes) {
                auto fila = sinAlcanzar[m].find(objetivo);
                if (fila == sinAlcanzar[m].end()) continue;
                const std::string cuenta = text::trim(fila->second->cuenta);
                const std::string auxiliar = text::trim(fila->second->auxiliar);
                const std::string centro = text::trim(fila->second->centro);
                // A foreign row is reached by lines with a rate alone.
                const std::string conTasa = m == 1 ? " AND Tipo_de_Cambio > 0" : "";
                std::vector<std::pair<std::string, std::vector<Value>>> consultas;
                if (!auxiliar.empty()) {
                    // The account by auxiliary: the lines of the account with the auxiliary.
                    for (const std::string& forma : formasDe(cuenta))
                        for (auto& c : porAuxiliar(forma, auxiliar, conTasa)) consultas.push_back(std::move(c));
                } else if (centro.empty()) {
                    // A level of an account: the lines of its accounts, those of its cost centres and,
                    // for the counterpart's levels, every line with a cost centre.
                    consultas.push_back(prefijo("Cuenta", cuenta, conTasa));
                    consultas.push_back(prefijo("Centro_de_Costo", cuenta, conTasa));
                    if (EsNivelDe(cuenta, contrapartida, niveles))
                        consultas.push_back({" WHERE Centro_de_Costo > ''" + conTasa, {}});
                } else {
                    // A cost centre by account: the lines of the account with a cost centre or in a
                    // chain, and the class 9 lines of a chain whose head may be the account.
                    for (const std::string& forma : formasDe(centro))
                        consultas.push_back({" WHERE Cuenta = ?1 AND (Centro_de_Costo > '' OR COALESCE(Chain, 0) <> 0)" +
                                                 conTasa,
                                             {Value(forma)}});
                    consultas.push_back(prefijo("Cuenta", cuenta, " AND COALESCE(Chain, 0) <> 0" + conTasa));
                }
                for (const auto& [donde, v] : consultas) {
                    if (!sinAlcanzar[m].count(objetivo)) break;
                    RecorrerLineasMientras(db, tr, donde, v, alcanza(m, objetivo), true);
                }
            }
        }
    }
    std::map<std::pair<std::string, std::string>, std::string> borrados;   // the statement of each table and key column
    for (const auto& f : rehacer.Escribir()) {
        auto [it, nueva] = borrados.try_emplace({f.tabla, f.columna});
        if (nueva)
            it->second = "DELETE FROM " + db::quoteName(f.tabla) + " WHERE " + db::quoteName(f.columna) + " = ?1 AND (" +
                         CondicionSinSaldo(db, f.tabla) + ")";
        auto& borrar = db.cached(it->second);
        borrar.bindAll({Value(f.clave)});
        borrar.run();
        borrar.reset();
    }
    // An account row no line reaches is not one a recovery builds.
    for (int m = 0; m < 2; ++m) {
        if (sinAlcanzar[m].empty()) continue;
        const std::string& tabla = m == 0 ? motor.trsControlMN() : motor.trsControlME();
        const std::string sinSaldo = CondicionSinSaldo(db, tabla);
        // A row read from its table is found again by its rowid, the others by their key.
        auto& porClave = db.cached("DELETE FROM " + db::quoteName(tabla) + " WHERE Busqueda = ?1 AND (" + sinSaldo + ")");
        auto& porFila = db.cached("DELETE FROM " + db::quoteName(tabla) + " WHERE rowid = ?1 AND Busqueda = ?2 AND (" +
                                  sinSaldo + ")");
        for (const auto& [clave, f] : filas.cuentas[m]) {
            if (!sinAlcanzar[m].count(clave)) continue;
            auto& borrar = f.fila != 0 ? porFila : porClave;
            if (f.fila != 0) borrar.bindAll({Value(f.fila), Value(f.busqueda)});
            else borrar.bindAll({Value(f.busqueda)});
            borrar.run();
            borrar.reset();
        }
    }
    tx.commit();
}

std::array<std::vector<std::string>, 2> CuentasAlcanzadas(db::Database& db, plugins::UDSaldosCTB& motor,
                                                          const std::string& excluirTabla) {
    plugins::UDSaldosCTB::Alcance alcance(motor);
    plugins::LineaSaldos p;
    for (int k = 1; k <= 14; ++k) {
        const std::string mes = std::string(k < 10 ? "0" : "") + std::to_string(k);
        const std::string tr = common::NombreTablaMes("Tr", mes, motor.tcAnoPro());
        if (tr == excluirTabla || !db::isValidName(tr) || !db.hasTable(tr)) continue;
        RecorrerImportesMes(db, tr, [&](LineaMes& l, const CabezasMes& cabezas) {
            PostingsDe(l, cabezas.companera(l), 1, p, [&](plugins::LineaSaldos& q) { alcance.Agregar(q); });
        });
    }
    return alcance.Cuentas();
}

} // namespace vorlan::asientos
