/*
 * Writes imported journal lines into the month's table together with their balance postings,
 * inside a transaction that a locked month refuses. EscribirLinea inserts a line, hands its
 * postings to an accumulator and does the same for the destination lines expanded from it.
 * Terminar makes the accumulator write, so it must be called after the last line and before the
 * callback given to EscribirEnTransaccion returns true, which is what leads to the commit.
 */
#include "ZQ0IMHEC/EscrituraLineas.h"

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "common/Identidad.h"
#include "common/Mensajes.h"
#include "db/date.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::plugins::imhec {

using db::Value;
namespace text = db::text;

// Shows four decimals only when rounding to two would change the amount: 12.5 takes the
// two-decimal format, 12.3456 the four-decimal one.
std::string TextoImporte(db::Currency importe) {
    return importe.format(importe == importe.rounded(2) ? "###,###,###,##0.00" : "###,###,###,##0.0000");
}

bool VoucherEnMes(db::Database& db, const std::string& tablaMes, const std::string& tipo, const std::string& numero) {
    const std::string cond = asientos::CondicionSecuencia(tipo);
    std::vector<Value> p;
    // The type is bound only when the condition asks for it, so the number is parameter ?2 with it
    // and ?1 without it.
    if (cond.find('?') != std::string::npos) p.push_back(Value(tipo));
    p.push_back(Value(numero));
    // Positional parameters: the condition's "?" is the first.
    auto& st = db.cached("SELECT 1 FROM " + db::quoteName(tablaMes) + " WHERE (" + cond + ") AND Numero = ?" +
                         std::to_string(p.size()) + " LIMIT 1");
    st.bindAll(p);
    const bool r = st.step();
    // The statement stays cached for the next call; without the reset it would remain stopped on
    // its row.
    st.reset();
    return r;
}

struct EscritorLineas::Impl {
    Impl(const Contexto& ctx, const Tablas& tablas)
        : c(ctx), t(tablas), expansor({c.empresa, t.Tr, t.Pl, t.MPl, c.longCta, c.usuario, c.mes}) {
        asientos::ConfigurarMotor(motor, {c.empresa, c.niveles, c.nivelesIngresos, c.nivelesEgresos, c.longCta,
                                          c.longIngresos, c.longEgresos, c.mes, c.ano, t.Pl, t.Sa, t.Ex, t.SN, t.SE,
                                          t.AN, t.AE, t.El, t.Pr});
        // Created once the engine is configured, and declared after it so that it is destroyed
        // first.
        acumulador = std::make_unique<UDSaldosCTB::Acumulador>(motor);
    }
    // An empty companera marks the line itself; EscribirLinea passes the parent's key for its
    // destination lines. saldos is a scratch record reused by each call.
    void postear(const asientos::LineaDiario& l, const std::string& companera) {
        asientos::PostingsDe(l, companera, 1, saldos, [&](LineaSaldos& p) { acumulador->Agregar(p); });
    }

    // Held by reference: the caller's Contexto must outlive the writer.
    const Contexto& c;
    Tablas t;
    UDSaldosCTB motor;
    std::unique_ptr<UDSaldosCTB::Acumulador> acumulador;
    asientos::ExpansorDestinos expansor;
    LineaSaldos saldos;
    int lineas = 0, destinos = 0, auxiliares = 0;
};

EscritorLineas::EscritorLineas(const Contexto& c, const Tablas& t) : d_(std::make_unique<Impl>(c, t)) {}
EscritorLineas::~EscritorLineas() = default;

int EscritorLineas::lineas() const { return d_->lineas; }
int EscritorLineas::destinos() const { return d_->destinos; }
int EscritorLineas::auxiliares() const { return d_->auxiliares; }

void EscritorLineas::InsertarAuxiliar(const std::string& codigo, const std::string& nombre,
                                      const std::string& tipoDocumento) {
    std::string tipo = tipoDocumento;
    // A given type is kept. Otherwise the RUC check comes first, then the length: "12345678" has
    // eight characters and gets "000001" unless it passes as a RUC.
    if (tipo.empty()) {
        if (common::IsValidRUC(codigo)) tipo = "000006";
        else if (text::length(text::trim(codigo)) == 8) tipo = "000001";
        else tipo = "000000";
    }
    d_->c.empresa->execute("INSERT INTO " + db::quoteName(d_->t.Au) +
                               " (Auxiliar, Nombre, RUC, Tipo_Documento, Fecha, Usuario) VALUES (?1, ?2, ?1, ?3, ?4, ?5)",
                           {Value(codigo), Value(nombre), Value(tipo), Value(db::Date::today()), Value(d_->c.usuario)});
    ++d_->auxiliares;
}

// Registro must be stored in the line before its companion key is built, because the key includes
// it. The hook receives the number of the line about to be written, starting at 1, while the
// counter rises only after the insert succeeds. Returns the number of destination lines.
int EscritorLineas::EscribirLinea(asientos::LineaDiario& l, const asientos::ExpansorDestinos::Orden& orden) {
    if (antesDeLinea) antesDeLinea(d_->lineas + 1);
    l.Registro = asientos::InsertarLinea(*d_->c.empresa, d_->t.Tr, l);
    ++d_->lineas;
    d_->postear(l, {});
    const std::string companera = asientos::CompaneraCadena(l.Registro, l.Cuenta, l.Centro_de_Costo);
    const int n = d_->expansor.Expandir(l, orden, [&](const asientos::LineaDiario& g) { d_->postear(g, companera); });
    d_->destinos += n;
    return n;
}

void EscritorLineas::Terminar() { d_->acumulador->Escribir(); }

ResultadoEscritura EscribirEnTransaccion(const Contexto& c, const std::function<bool()>& escribir) {
    ResultadoEscritura r;
    try {
        if (!c.empresa) {
            r.error = "Sin base de datos de la empresa.";
            return r;
        }
        if (c.mesBloqueado == 1) {
            r.error = app::TextoMensajeEstandar(7);
            return r;
        }
        app::ReintentoPorBloqueo reintento;
        bool primera = true;
        // The body can run more than once, so each attempt clears the result, and the callback
        // must be able to start over.
        reintento.ejecutar([&] {
            r.completo = false;
            r.error.clear();
            // A month locked before the import starts is refused at once, as the session's lock.
            if (primera) {
                primera = false;
                if (asientos::LeerBloqueo(*c.empresa, c.ano, c.mes) == 1) {
                    r.error = app::TextoMensajeEstandar(7);
                    return;
                }
            }
            auto tx = c.empresa->transaction();
            // Read under the write lock: a supervisor may lock the month while the import waits
            // for another workstation's transaction.
            try {
                asientos::ExigirMesAbierto(*c.empresa, c.ano, c.mes);
            } catch (const asientos::MesBloqueado& e) {
                r.error = e.what();
                return;
            }
            // A false from the callback skips the commit and leaves error empty, which lets the
            // caller tell its own refusal from a failure.
            if (!escribir()) return;
            tx.commit();
            r.completo = true;
        });
    } catch (const std::exception& x) {
        r.completo = false;
        r.error = x.what();
    }
    return r;
}

} // namespace vorlan::plugins::imhec
