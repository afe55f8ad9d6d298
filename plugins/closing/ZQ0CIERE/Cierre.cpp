#include "Cierre.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "CentrosCosto.h"
#include "Mensajes.h"
#include "NombresTablas.h"
#include "ControlErrores.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "db/error.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::plugins {

using db::Currency;
using db::Date;
using db::Value;
namespace text = db::text;

namespace {

std::string textoDe(db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }
std::int64_t enteroDe(db::Statement& st, int i) { return st.isNull(i) ? 0 : st.columnInt(i); }

bool redondeaACero(Currency c) { return c.rounded(2, db::Rounding::HalfAwayFromZero).isZero(); }

// The quotient |a| / |b| as a rate of six decimals, never below one millionth.
double Cociente(Currency a, Currency b) {
    const double q = std::fabs(a.toDouble()) / std::fabs(b.toDouble());
    return std::max(db::Rate::fromDouble(q).toDouble(), 1.0 / static_cast<double>(db::Rate::Scale));
}

ResultadoCierre fallo(std::string error) {
    ResultadoCierre r;
    r.error = std::move(error);
    return r;
}

// One attempt of a run: new for every attempt, so that a retried run starts from nothing.
class Corrida {
public:
    Corrida(const ContextoCierre& c, ResultadoCierre& r)
        : c_(c), db_(*c.empresa), r_(r), saldos_(*c.empresa, c.longCuenta),
          plan_(nombreTabla("Pl", c.ano)), sa_(nombreTabla("Sa", c.ano)), ex_(nombreTabla("Ex", c.ano)),
          tr_(common::NombreTablaMes("Tr", kMesCierre, c.ano)),
          fecha_(*Date::make(std::stoi(c.ano), 12, 31)) {
        asientos::ConfigurarMotor(motor_, {c.empresa, c.niveles, c.nivelesIngresos, c.nivelesEgresos, c.longCuenta,
                                           c.longIngresos, c.longEgresos, kMesCierre, c.ano, plan_, sa_, ex_,
                                           nombreTabla("SN", c.ano), nombreTabla("SE", c.ano),
                                           nombreTabla("AN", c.ano), nombreTabla("AE", c.ano),
                                           nombreTabla("El", c.ano), nombreTabla("Pr", c.ano)});
        saldos_.MesProceso(kMesCierre);
    }

    void Ejecutar(const std::vector<PasoCierre>& pasos) {
        pasos_ = &pasos;
        LeerParCentroCosto(false, parMN_);
        LeerParCentroCosto(true, parME_);
        for (const auto& p : pasos) Paso(p);
    }

private:
    struct Cuenta {
        std::string codigo;
        bool diferenciaCambio = false;
    };

    // The account-level balance rows of the accounts that begin with the step's account and are of
    // full length or kept for analysis, in account order.
    std::vector<Cuenta> CuentasPaso(const std::string& prefijo) {
        auto st = db_.prepare("SELECT DISTINCT Sa.Cuenta, Sa.Auxiliar, Pl.Diferencia_de_Cambio FROM " +
                              db::quoteName(sa_) + " Sa INNER JOIN " + db::quoteName(plan_) +
                              " Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01'"
                              " AND substr(Sa.Cuenta, 1, length(?1)) = ?1 AND (Sa.Longitud = ?2 OR Pl.Analisis)"
                              " ORDER BY Sa.Cuenta, Sa.Auxiliar");
        st.bind(1, Value(prefijo));
        st.bind(2, Value(static_cast<std::int64_t>(c_.longCuenta)));
        std::vector<Cuenta> v;
        while (st.step()) {
            if (!text::trim(textoDe(st, 1)).empty()) continue;   // only the account-level rows are closed
            v.push_back({textoDe(st, 0), enteroDe(st, 2) != 0});
        }
        return v;
    }

    // What the posting keeps on the account rows for the cost-centre pair (the amount of a line
    // with a cost centre on the centre's levels, and on the transfer account's levels on the
    // other side): rows no journal line holds, which the trial balance leaves out and the closing
    // does not close. Read as the trial balance takes it out (QuitarParCentroCosto), over periods
    // 01 to 14, into `par`: the year's balance of the pair by account code (trimmed). The closing
    // lines carry no cost centre, so the pair does not change while the run posts them.
    void LeerParCentroCosto(bool extranjera, std::map<std::string, Currency>& par) {
        par.clear();
        static constexpr const char* kTablaPar = "CierreParCentroCosto";
        std::string columnas, ceros, suma;
        for (int k = 0; k < 28; ++k) {
            const std::string c = db::quoteName(common::clsCadenas::ColumnaSaldo(k));
            columnas += ", " + c;
            ceros += ", 0 AS " + c;
            suma += std::string(k ? (k % 2 ? " - " : " + ") : "") + c;
        }
        db_.execute(std::string("DROP TABLE IF EXISTS temp.") + kTablaPar);
        db_.execute(std::string("CREATE TEMP TABLE ") + kTablaPar + " AS SELECT Cuenta, Tipo" + ceros + " FROM " +
                    db::quoteName(extranjera ? ex_ : sa_) + " WHERE Tipo = '01'");
        common::QuitarParCentroCosto(db_, c_.ano, extranjera, c_.longCuenta, c_.niveles, db_, kTablaPar, 14,
                                     common::ParConservado::Ninguno, "temp");
        // Taken out of rows that started at zero, each row holds the pair with its sign turned.
        auto st = db_.prepare("SELECT TRIM(Cuenta), " + suma + " FROM temp." + kTablaPar);
        while (st.step()) {
            const Currency quitado = st.columnCurrency(1);
            if (!quitado.isZero()) par[st.columnText(0)] -= quitado;
        }
        db_.execute(std::string("DROP TABLE temp.") + kTablaPar);
    }

    static Currency ParDe(const std::map<std::string, Currency>& par, const std::string& cuenta) {
        const auto it = par.find(text::trim(cuenta));
        return it == par.end() ? Currency() : it->second;
    }

    std::string Detalle(const PasoCierre& p) const { return text::trim(p.Detalle) + " - " + c_.ano; }

    void Paso(const PasoCierre& p) {
        const std::string detalle = Detalle(p);
        for (const Cuenta& cta : CuentasPaso(text::trim(p.Cuenta))) {
            // The journal's balance: the account row without the cost-centre pair.
            const Currency mn = saldos_.SaldoCuenta(cta.codigo, "", "", sa_, 1, 14) - ParDe(parMN_, cta.codigo);
            const Currency me = saldos_.SaldoCuenta(cta.codigo, "", "", ex_, 1, 14) - ParDe(parME_, cta.codigo);
            const auto linea = CalcularLineaCierre(mn, me, cta.diferenciaCambio);
            if (!linea) continue;
            GrabarLinea(NumeroDeGrupo(p.Grupo), cta.codigo, detalle, *linea);
        }
    }

    // The voucher of a group, taken when the group writes its first line (a group that writes
    // nothing takes no number): the voucher an earlier run wrote the group's lines into (found by
    // the texts of its steps), else the next free number of the closing period. So the closing
    // vouchers are numbered one after another whichever groups close something.
    const std::string& NumeroDeGrupo(std::int64_t grupo) {
        if (const auto it = numeros_.find(grupo); it != numeros_.end()) return it->second;
        const auto tomado = [&](const std::string& n) {
            return std::any_of(numeros_.begin(), numeros_.end(), [&](const auto& g) { return g.second == n; });
        };
        std::string numero;
        for (const PasoCierre& p : *pasos_) {
            if (p.Grupo != grupo) continue;
            auto st = db_.prepare("SELECT DISTINCT Numero FROM " + db::quoteName(tr_) +
                                  " WHERE Tipo = ?1 AND trim(Detalle) = ?2 ORDER BY Numero");
            st.bindAll({Value(kTipoCierre), Value(Detalle(p))});
            while (numero.empty() && st.step())
                if (!tomado(textoDe(st, 0))) numero = textoDe(st, 0);
            if (!numero.empty()) break;
        }
        if (numero.empty()) numero = asientos::SiguienteNumero(db_, tr_, kTipoCierre);
        return numeros_.emplace(grupo, numero).first->second;
    }

    // The next ORDEN of a voucher: after the lines it already holds.
    std::int32_t SiguienteOrden(const std::string& tipoNumero) {
        auto it = ordenes_.find(tipoNumero);
        if (it == ordenes_.end()) {
            auto v = db_.scalar("SELECT MAX(ORDEN) FROM " + db::quoteName(tr_) + " WHERE TipoNumero = ?1",
                                {Value(tipoNumero)});
            const std::int32_t ultimo = v && !v->isNull() ? static_cast<std::int32_t>(v->toInt()) : 0;
            it = ordenes_.emplace(tipoNumero, ultimo).first;
        }
        return ++it->second;
    }

    void GrabarLinea(const std::string& numero, const std::string& cuenta, const std::string& detalle,
                     const LineaCierre& c) {
        asientos::DatosTransaccion d;
        d.Tipo = kTipoCierre;
        d.Numero = numero;
        d.Cuenta = cuenta;
        d.Auxiliar = std::string(asientos::kAnchoAuxiliar, ' ');
        d.Centro_de_Costo = std::string(static_cast<std::size_t>(c_.longCuenta), ' ');
        d.Tipo_Documento = "00";
        d.Abreviatura = "Ning";
        d.Numero_Documento = std::string(12, ' ');
        d.Fecha_Documento = d.Vencimiento = fecha_.display();
        d.Debe = c.Debe;
        d.Haber = c.Haber;
        d.Tipo_de_Cambio = c.Tipo_de_Cambio;
        d.Moneda = c.Moneda;
        d.Detalle = detalle;
        d.Cambio = "E";
        d.Mes = kMesCierre;
        d.ImporteOtro = c.Moneda == "N" ? c.ME : c.MN;
        asientos::LineaDiario l;
        asientos::GrabarTransaccion(l, d, kMesCierre);
        l.ORDEN = l.ORDENId = SiguienteOrden(l.TipoNumero);
        l.Fecha_Operacion = fecha_;
        l.Fecha = Date::today();
        l.Usuario = c_.usuario;
        l.NPresupuesto = 1;   // the closing is no execution of the budget
        l.Registro = asientos::InsertarLinea(db_, tr_, l);
        ++r_.lineas;

        // Posted with the amounts it stores in both currencies, which are the balances as read.
        postings_.clear();
        asientos::PostingsDe(l, {}, 1, postings_);
        for (auto& p : postings_) {
            if (p.Especial) continue;
            const bool debe = p.Partida == 0;
            p.ImporteMN = debe ? l.DebeMN : l.HaberMN;
            p.ImporteME = debe ? l.DebeME : l.HaberME;
        }
        asientos::Postear(motor_, postings_);
    }

    const ContextoCierre& c_;
    db::Database& db_;
    ResultadoCierre& r_;
    common::clsSaldos saldos_;
    std::string plan_, sa_, ex_, tr_;
    Date fecha_;
    UDSaldosCTB motor_;
    std::vector<LineaSaldos> postings_;
    std::map<std::string, std::int32_t> ordenes_;
    const std::vector<PasoCierre>* pasos_ = nullptr;
    std::map<std::int64_t, std::string> numeros_;   // the voucher of each group that wrote a line
    std::map<std::string, Currency> parMN_, parME_;
};

} // namespace

std::vector<PasoCierre> LeerPasosCierre(db::Database& db) {
    auto st = db.prepare("SELECT Grupo, Orden, Cuenta, Cuenta_Debe, Cuenta_Haber, Detalle FROM xCtbCtasCierre"
                         " ORDER BY Grupo, Orden, IdReg");
    std::vector<PasoCierre> v;
    while (st.step())
        v.push_back({enteroDe(st, 0), enteroDe(st, 1), textoDe(st, 2), textoDe(st, 3), textoDe(st, 4), textoDe(st, 5)});
    return v;
}

void GrabarCtasCierre(db::Database& db, std::vector<PasoCierre> pasos) {
    std::stable_sort(pasos.begin(), pasos.end(), [](const PasoCierre& a, const PasoCierre& b) {
        return a.Grupo != b.Grupo ? a.Grupo < b.Grupo : a.Orden < b.Orden;
    });
    auto tx = db.transaction();
    db.execute("DELETE FROM xCtbCtasCierre");
    std::int64_t orden = 0;
    for (const auto& p : pasos) {
        orden += 10;
        db.execute("INSERT INTO xCtbCtasCierre (Grupo, Orden, Cuenta, Cuenta_Debe, Cuenta_Haber, Detalle)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   {Value(p.Grupo), Value(orden), Value(text::trim(p.Cuenta)), Value(text::trim(p.Cuenta_Debe)),
                    Value(text::trim(p.Cuenta_Haber)), Value(p.Detalle)});
    }
    tx.commit();
}

std::optional<LineaCierre> CalcularLineaCierre(Currency saldoMN, Currency saldoME, bool diferenciaCambio) {
    const bool sinMN = redondeaACero(saldoMN), sinME = redondeaACero(saldoME);
    if (sinMN && sinME) return std::nullopt;
    LineaCierre l;
    Currency propio;
    if (sinME && diferenciaCambio) {
        // An account kept with exchange difference whose foreign balance is closed: the national
        // adjustment (foreign line at rate 0), which moves the national balance and nothing in
        // foreign currency.
        l.Moneda = "E";
        propio = saldoMN;
    } else if (sinME) {
        // A national account without foreign balance: a national line at rate 1 that moves
        // nothing in foreign currency.
        l.Moneda = "N";
        propio = saldoMN;
        l.Tipo_de_Cambio = 1;
    } else if (sinMN || diferenciaCambio) {
        l.Moneda = "E";
        propio = saldoME;
        l.Tipo_de_Cambio = Cociente(saldoMN, saldoME);
    } else {
        l.Moneda = "N";
        propio = saldoMN;
        l.Tipo_de_Cambio = Cociente(saldoMN, saldoME);
    }
    // A debit balance is settled by a credit, a credit balance by a debit; each currency's amount
    // on that side is what brings its balance to zero.
    const bool haber = propio > Currency();
    (haber ? l.Haber : l.Debe) = propio.abs();
    l.MN = haber ? saldoMN : -saldoMN;
    l.ME = sinME ? Currency() : (haber ? saldoME : -saldoME);
    return l;
}

bool VerificarUsoExclusivo(db::Database& db) {
    try {
        auto tx = db.transaction();
        tx.rollback();
        return true;
    } catch (const db::DbError& e) {
        if (!db::jet::isLockConflict(e.code()) && e.code() != db::jet::Exclusive) throw;
    }
    ui::showMessage(kArchivosEnUso, ui::applicationTitle(), ui::Icon::Critical);
    return false;
}

ResultadoCierre GenerarAsientosCierre(const ContextoCierre& c) {
    try {
        if (!c.empresa || !c.sistema) throw std::logic_error("El cierre no tiene la base de datos de la empresa.");
        db::Database& db = *c.empresa;
        const std::string tr = common::NombreTablaMes("Tr", kMesCierre, c.ano);
        ResultadoCierre r;
        std::optional<std::string> rechazo;
        bool estandar = false, primera = true;
        app::ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] {
            r = ResultadoCierre{};
            rechazo.reset();
            // A closing period locked already when the run starts is refused at once.
            if (primera) {
                primera = false;
                if (asientos::LeerBloqueo(db, c.ano, kMesCierre) == 1) {
                    rechazo = app::TextoMensajeEstandar(7);
                    estandar = true;
                    return;
                }
            }
            auto tx = db.transaction();
            // The checks, under the write lock, before anything is written.
            try {
                asientos::ExigirMesAbierto(db, c.ano, kMesCierre);
            } catch (const asientos::MesBloqueado& e) {
                rechazo = e.what();
                return;
            }
            Archivodb gestor;
            if (!db.hasTable(tr) && gestor.CopyStructCTB(*c.sistema, db, "xCtbTra", tr, true, c.longCuenta) == 0)
                throw app::FallaMostrada("No se pudo crear la tabla " + tr + ".");
            // The closing reads the balances of every period up to the closing one: whatever the
            // chart's kind, they must agree with the journal first.
            const int fuera = gestor.IsOkVerificandoSaldosAnual(db, 14, c.ano);
            if (fuera > 0) {
                rechazo = app::MensajeRecuperacion(fuera);
                return;
            }
            const auto pasos = LeerPasosCierre(db);
            if (pasos.empty()) {
                rechazo = kSinPasosCierre;
                return;
            }
            Corrida corrida(c, r);
            corrida.Ejecutar(pasos);
            tx.commit();
            r.completo = true;
        });
        if (rechazo) {
            if (estandar) app::ShowStandardMessage(7);
            else app::MsgError(*rechazo);
            return fallo(*rechazo);
        }
        return r;
    } catch (const app::FallaMostrada& e) {
        return fallo(e.what());
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return fallo(e.what());
    }
}

} // namespace vorlan::plugins
