/*
 * Computes the straight-line depreciation of the fixed assets up to an issue date and books it as
 * one voucher in the journal table of the processing month. GenerarAsientoDepreciacion makes its
 * checks first, then opens a transaction and hands the work to a fresh Corrida, again for each
 * retry. Corrida takes out the earlier voucher, reads the assets, and for each one either books a
 * debit and a credit or notes why it was passed over. The amount is what is due since the start
 * date less what the balances show as booked, so the balances must be free of the earlier voucher
 * before they are read.
 */
#include "depreciacion/Depreciacion.h"

#include <algorithm>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Destinos.h"
#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "common/clsCadenas.h"
#include "common/clsCalculoSaldos.h"
#include "database/TablasEmpresa.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::assets {

using db::Currency;
using db::Date;
using db::Value;
namespace tabla = shell::tabla;

namespace {

constexpr const char* kSinTasa = "No existe T/C para esta Fecha.";
constexpr const char* kDetalle = "Depreciación Activos Fijos ";

// substr stops at the end of a short text, so an account shorter than the prefix just does not
// match.
bool empieza(std::string_view s, std::string_view prefijo) { return s.substr(0, prefijo.size()) == prefijo; }
// Compares at cent level: 0.004 counts as zero, 0.005 rounds to 0.01 and does not.
bool redondeaACero(Currency c) { return c.rounded(2, db::Rounding::HalfAwayFromZero) == Currency(); }

std::string textoDe(db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }

// One asset record as the run reads it.
struct Activo {
    std::string Codigo, Tipo, Numero, Moneda;
    int Situacion = 0;
    Currency Precio;
    Date Fecha_de_Adquisicion, FDepreciacion_Inicial;
    double Porc_Depreciacion = 0;
};

// The state of one attempt of a run: the engine, the expander and the writer's order counter,
// all new for every attempt, so that a retried run starts from nothing.
class Corrida {
public:
    // Keeps references to the session and to the caller's result, so both must outlive the run.
    // The balance engine has to be configured here, before the first posting.
    Corrida(shell::Sesion& s, std::string tipo, std::string numero, Date emision, double tasa,
            ResultadoDepreciacion& r)
        : s_(s), db_(s.BaseEmpresa), tipo_(std::move(tipo)), numero_(std::move(numero)), emision_(emision),
          tasa_(tasa), r_(r),
          expansor_({&s.BaseEmpresa, s.ArchivoTrMes, t(tabla::Pl), t(tabla::MPl), s.NivelesCuenta.LongitudCuenta,
                     s.UsuarioActual, s.MesProceso}) {
        const auto& n = s.NivelesCuenta;
        asientos::ConfigurarMotor(motor_, {&s.BaseEmpresa, n.Niveles, n.INiveles, n.ENiveles, n.LongitudCuenta,
                                           n.LongitudIngresos, n.LongitudEgresos, s.MesProceso, s.AnoProceso,
                                           t(tabla::Pl), t(tabla::Sa), t(tabla::Ex), t(tabla::SN), t(tabla::SE),
                                           t(tabla::AN), t(tabla::AE), t(tabla::El), t(tabla::Pr)});
    }

    void Ejecutar(const AvanceDepreciacion& avance) {
        // The order matters: with the earlier voucher still in the balances, Depreciar would read
        // its amounts as already booked, find nothing pending and leave the new voucher empty.
        EliminarAsientoAnterior();
        Generar(avance);
    }

private:
    const std::string& t(int i) const { return s_.ArchivosEmpresa[static_cast<std::size_t>(i)]; }
    int longitud() const { return s_.NivelesCuenta.LongitudCuenta; }

    // Takes the earlier voucher of the same type and number out of the balances and deletes it.
    void EliminarAsientoAnterior() {
        // The balances are corrected while the journal lines still exist, because the call gets
        // only the table and the voucher's key, not the lines themselves.
        asientos::ActualizarSaldosVoucher(db_, s_.ArchivoTrMes, tipo_ + numero_, motor_);
        db_.execute("DELETE FROM " + db::quoteName(s_.ArchivoTrMes) + " WHERE Tipo = ?1 AND Numero = ?2",
                    {Value(tipo_), Value(numero_)});
    }

    std::vector<Activo> activos() {
        // IdReg closes the sort so that assets with equal keys keep a fixed order; that order
        // decides the line order in the voucher and the order of the omitted list.
        auto st = db_.prepare("SELECT Codigo, Tipo, Numero, Situacion, Moneda, Precio, Fecha_de_Adquisicion, "
                              "FDepreciacion_Inicial, Porc_Depreciacion FROM " + db::quoteName(t(tabla::Ac)) +
                              " ORDER BY Codigo, Tipo, Numero, IdReg");
        std::vector<Activo> v;
        // The list is read to its end before anything is booked: the inserts then do not run under
        // an open cursor, and the progress needs the total.
        while (st.step()) {
            Activo a;
            a.Codigo = textoDe(st, 0);
            a.Tipo = textoDe(st, 1);
            a.Numero = textoDe(st, 2);
            a.Situacion = st.isNull(3) ? 0 : static_cast<int>(st.columnInt(3));
            a.Moneda = textoDe(st, 4);
            a.Precio = st.isNull(5) ? Currency() : st.columnCurrency(5);
            a.Fecha_de_Adquisicion = st.column(6).toDate();
            a.FDepreciacion_Inicial = st.column(7).toDate();
            a.Porc_Depreciacion = st.isNull(8) ? 0 : st.columnDouble(8);
            v.push_back(std::move(a));
        }
        return v;
    }

    // The account of the asset's first balance row; nothing when it has none.
    std::optional<std::string> cuentaActivo(const Activo& a) {
        auto v = db_.scalar("SELECT Cuenta FROM " + db::quoteName(t(tabla::AN)) +
                                " WHERE Activo = ?1 AND Tipo = ?2 AND Numero = ?3 ORDER BY IdReg LIMIT 1",
                            {Value(a.Codigo), Value(a.Tipo), Value(a.Numero)});
        // A missing row and a row with a null account are treated alike: the asset has no account
        // to depreciate.
        if (!v || v->isNull()) return std::nullopt;
        return v->toText();
    }

    // Nothing when the asset received its lines; the reason when it is passed over.
    std::optional<std::string> Depreciar(const Activo& a, const common::clsSaldosAcumulados& saldos, int periodo) {
        // Each reason is returned before the first line is written, so an asset passed over leaves
        // nothing in the voucher. An exception, by contrast, ends the whole run.
        if (a.Situacion > 0) return "no está en uso (situación " + std::to_string(a.Situacion) + ").";
        const auto k = cuentaActivo(a);
        if (!k) return std::string("no tiene movimientos en una cuenta de activo.");
        const std::string K = *k;
        const std::string k_ = db::text::trim(K);
        if (!empieza(K, "32") && !empieza(K, "33") && !empieza(K, "34") && !empieza(K, "37"))
            return "su cuenta " + k_ + " no es una cuenta de activo (32, 33, 34 o 37).";
        if (!asientos::LeerCuentaPlan(db_, t(tabla::Pl), K).activo)
            return "la cuenta " + k_ + " no está marcada como de activo fijo en el plan de cuentas.";
        std::string G, H;
        // A destination row with Debe above zero names the expense account G, any other row the
        // depreciation account H. With several rows of one kind the last one read counts.
        for (const auto& f : asientos::LeerDestinos(db_, t(tabla::MPl), K)) (f.Debe > 0 ? G : H) = f.Cuenta;
        if (db::text::trim(G).empty() || db::text::trim(H).empty())
            return "la cuenta " + k_ + " no tiene en la tabla de destinos su cuenta de gasto (Debe) y su cuenta de "
                   "depreciación (Haber).";
        // Both accounts are brought to full width before they serve as keys for the plan and the
        // balances.
        G = common::clsCadenas::PadRight(G, longitud());
        H = common::clsCadenas::PadRight(H, longitud());
        // The depreciation booked is read from the asset balances of H, which are kept only for
        // an account marked as a fixed-asset account: without the mark it would read as nothing
        // and the whole depreciation would be booked again.
        if (!asientos::LeerCuentaPlan(db_, t(tabla::Pl), H).activo)
            return "su cuenta de depreciación " + db::text::trim(H) +
                   " no está marcada como de activo fijo en el plan de cuentas (márquela y recupere los saldos).";
        if (a.Tipo != "000000" && a.Tipo != "000001" && a.Tipo != "000002" && a.Tipo != "000003")
            return "su tipo " + a.Tipo + " no es un tipo de activo (000000 a 000003).";
        const std::string& an = t(tabla::AN);
        // B is the balance of the asset's own account and D that of its depreciation account, both
        // from period 1 to the processing period. D is normally negative, since depreciation is
        // credited.
        Currency B = saldos.SaldoAcumulado(a.Tipo, "", a.Numero, K, a.Codigo, an, 1, periodo);
        const Currency D = saldos.SaldoAcumulado(a.Tipo, "", a.Numero, H, a.Codigo, an, 1, periodo);
        // Tested before the price can replace B, so a foreign asset whose account is empty is
        // passed over whatever its price.
        if (redondeaACero(B)) return "su saldo en la cuenta " + k_ + " es cero.";
        // The base of a foreign asset of this type is its price, which is kept in national
        // currency like every asset's: it is not converted again.
        if (a.Tipo == "000000" && a.Moneda == "E") B = a.Precio;
        // A missing start date is not a reason to pass over one asset: it throws, and the
        // transaction is rolled back for all of them.
        if (a.FDepreciacion_Inicial.isEmptyDate())
            throw db::DbError(db::jet::General, "El activo " + a.Codigo + " " + a.Tipo + " " + a.Numero +
                                                    " no tiene fecha de depreciación inicial.");
        // The start month counts in full, hence the 1. Issued 31/03/2024 with a start of
        // 15/01/2024 gives 2 + 1 = 3 months; a start in April gives 0 and the asset waits.
        const int n = DiferenciaMeses(emision_, a.FDepreciacion_Inicial) + 1;
        if (n <= 0) return "su depreciación empieza el " + a.FDepreciacion_Inicial.display() + ".";
        // C is the total due since the start, not one month's share, so skipped months are caught
        // up. Base 12000 at 10 percent for 3 months gives C = 300; with D = -200 the run books A =
        // 100.
        const Currency C = DepreciacionDebida(B, a.Porc_Depreciacion, n);
        const Currency A = LimitarDepreciacion(C, D, B);
        if (redondeaACero(A)) return std::string("no tiene depreciación pendiente a la fecha.");
        // The same amount goes to G as a debit and to H as a credit, which keeps the voucher
        // balanced asset by asset.
        GrabarLineaDepreciacion(a, A, G, n, B);
        GrabarLineaDepreciacion(a, -A, H, n, B);
        return std::nullopt;
    }

    void Generar(const AvanceDepreciacion& avance) {
        common::clsSaldosAcumulados saldos(db_, longitud());
        saldos.Periodo(s_.MesProceso);
        const int periodo = std::stoi(s_.MesProceso);
        const auto lista = activos();
        // A retried run comes through here again, so the progress can fall back to 0.
        if (!lista.empty() && avance) avance(0);
        std::size_t hechos = 0;
        for (const auto& a : lista) {
            if (auto motivo = Depreciar(a, saldos, periodo)) {
                r_.omitidos.push_back({a.Codigo, a.Tipo, a.Numero, std::move(*motivo)});
            } else {
                ++r_.depreciados;
            }
            // Assets passed over count as handled too, so the fraction reaches 1 at the last
            // asset. The division is only reached with a non-empty list.
            ++hechos;
            if (avance) avance(static_cast<double>(hechos) / static_cast<double>(lista.size()));
        }
    }

    // Writes one line of the voucher (a debit for a positive amount, a credit for a negative one),
    // posts it, and writes and posts its destination lines. Every line generated for one
    // destination row of the line's account, at any depth, carries the order of that row: the
    // first row the line's own, each further row the next, and one more after the last.
    void GrabarLineaDepreciacion(const Activo& a, Currency importe, const std::string& cuenta, int meses,
                                 Currency base) {
        // With orden_ at 0 and an account of two destination rows, the line and its first row get
        // 1, the second row 2, and the closing step leaves 3; the next line then starts at 4.
        // Without destination rows the next line gets 2.
        ++orden_;
        asientos::DatosTransaccion d;
        d.Tipo = tipo_;
        d.Numero = numero_;
        d.Cuenta = common::clsCadenas::PadRight(cuenta, longitud());
        d.Auxiliar = std::string(asientos::kAnchoAuxiliar, ' ');
        d.Centro_de_Costo = std::string(static_cast<std::size_t>(longitud()), ' ');
        d.Tipo_Documento = "00";
        d.Abreviatura = "Ning";
        d.Numero_Documento = "SN";
        d.Fecha_Documento = d.Vencimiento = emision_.display();
        // A credit arrives as a negative amount and is stored as a positive Haber.
        if (importe > Currency()) d.Debe = importe;
        else d.Haber = -importe;
        d.Tipo_de_Cambio = tasa_;
        d.Moneda = "N";
        // Period "02" is January, so the month is the period less one: "04" asks for month 3.
        d.Detalle = kDetalle + common::clsCadenas::NombreMes(std::stoi(s_.MesProceso) - 1);
        d.Cambio = "V";
        asientos::LineaDiario l;
        asientos::GrabarTransaccion(l, d, s_.MesProceso);
        l.Cobrado = 0;
        l.Activo = a.Codigo;
        l.Tipo_Activo = a.Tipo;
        l.Numero_Activo = a.Numero;
        l.Fecha = Date::today();
        // The line carries the base and the number of months that its amount was calculated from.
        l.Valor = base;
        l.Cantidad = meses;
        l.Fecha_Operacion = emision_;
        l.Usuario = s_.UsuarioActual;
        l.ORDEN = l.ORDENId = orden_;
        // The record number must be known before the posting and the destination lines, which
        // refer to this line by it.
        l.Registro = asientos::InsertarLinea(db_, s_.ArchivoTrMes, l);
        ++r_.lineas;
        postear(l, {});

        const std::string companera = asientos::CompaneraCadena(l.Registro, l.Cuenta, l.Centro_de_Costo);
        bool primera = true;
        expansor_.Expandir(
            l,
            asientos::ExpansorDestinos::OrdenNivel([&](int nivel) {
                if (nivel == 1) {
                    if (!primera) ++orden_;
                    primera = false;
                }
                return orden_;
            }),
            [&](const asientos::LineaDiario& g) {
                ++r_.lineas;
                postear(g, companera);
            });
        if (!primera) ++orden_;
    }

    void postear(const asientos::LineaDiario& l, const std::string& companera) {
        // The buffer is reused between lines, and clearing it first keeps the postings of the
        // previous line from reaching the engine a second time.
        postings_.clear();
        asientos::PostingsDe(l, companera, 1, postings_);
        asientos::Postear(motor_, postings_);
    }

    shell::Sesion& s_;
    db::Database& db_;
    std::string tipo_, numero_;
    Date emision_;
    double tasa_ = 0;
    ResultadoDepreciacion& r_;
    plugins::UDSaldosCTB motor_;
    asientos::ExpansorDestinos expansor_;
    std::vector<plugins::LineaSaldos> postings_;
    // The last order handed out; it runs on across all assets of the voucher.
    std::int32_t orden_ = 0;
};

ResultadoDepreciacion fallo(std::string error) {
    ResultadoDepreciacion r;
    r.error = std::move(error);
    return r;
}

} // namespace

Currency LimitarDepreciacion(Currency C, Currency D, Currency B) {
    // With B = 1000: D = -1000 gives 0. C = 1250 and D = -900 give B + D = 100, the rest. C = 300
    // and D = -350 give 0, because more is booked than is due.
    if (B == -D || B == Currency::fromUnits(1)) return Currency();
    if (C > B) return B + D;
    const Currency a = C + D;
    return a < Currency() ? Currency() : a;
}

int DiferenciaMeses(const Date& posterior, const Date& anterior) {
    // Days play no part: 31/12/2023 to 01/01/2024 is 24289 - 24288 = 1 month.
    return (posterior.year() * 12 + posterior.month()) - (anterior.year() * 12 + anterior.month());
}

Currency DepreciacionDebida(Currency base, double porcentaje, int meses) {
    // Dividing by 1200 turns an annual percentage into a monthly fraction: 12000 at 10 percent is
    // 100 a month. The conversion to Currency comes once, at the end, so no rounding builds up per
    // month.
    return Currency::fromDouble(base.toDouble() * (porcentaje / 1200.0) * meses);
}

std::string NumeroDepreciacion(const Date& emision) {
    const std::string d = emision.display();   // DD/MM/YYYY
    // The number depends on the day. A second run with another day of the month does not replace
    // the first voucher; its depreciation then counts as booked.
    return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
}

std::optional<Date> LeerFechaEmision(const std::string& texto) {
    const std::string t = db::text::trim(texto);
    // Length, slashes and digits are checked first so that stoi cannot throw; Date::make then
    // decides whether the day exists.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    return Date::make(std::stoi(t.substr(6, 4)), std::stoi(t.substr(3, 2)), std::stoi(t.substr(0, 2)));
}

std::string MesesConAsientosPosteriores(db::Database& db, const std::string& tipo, int desde, int hasta,
                                        const std::string& ano) {
    return asientos::MesesConAsientos(db, tipo, desde, hasta, ano);
}

std::optional<std::string> NombreTipoVoucher(shell::Sesion& s, const std::string& codigo) {
    auto v = s.BaseEmpresa.scalar("SELECT Nombre FROM " + db::quoteName(s.ArchivosEmpresa[tabla::Vo]) +
                                      " WHERE Codigo = ?1",
                                  {Value(codigo)});
    // No row means the type is unknown, while a type with a null name still exists and yields an
    // empty text. The run relies on this difference for its check.
    if (!v) return std::nullopt;
    return v->isNull() ? std::string() : v->toText();
}

std::string TextoOmitidos(const std::vector<ActivoOmitido>& omitidos) {
    if (omitidos.empty()) return {};
    std::string t = "Activos sin depreciación en este asiento. Un activo se deprecia cuando está en uso, su cuenta "
                    "está marcada como de activo fijo y tiene en la tabla de destinos su cuenta de gasto (Debe) y "
                    "su cuenta de depreciación (Haber), también marcada como de activo fijo:";
    for (const auto& o : omitidos)
        t += "\n" + db::text::trim(o.Codigo) + " " + db::text::trim(o.Tipo) + " " + db::text::trim(o.Numero) + ": " +
             o.motivo;
    return t;
}

bool EnMesDeProceso(const shell::Sesion& s, const Date& fecha) {
    // Periods "02" to "13" are January to December; the opening falls in January, the closing
    // in December.
    int periodo = 0, ano = 0;
    try {
        periodo = std::stoi(s.MesProceso);
        ano = std::stoi(s.AnoProceso);
    } catch (const std::exception&) {
        return false;
    }
    // Period 1 would give month 0 and is raised to January; period 14 would give 13 and is lowered
    // to December.
    return fecha.year() == ano && fecha.month() == std::clamp(periodo - 1, 1, 12);
}

ResultadoDepreciacion GenerarAsientoDepreciacion(shell::Sesion& s, const std::string& tipo,
                                                 const std::string& fechaEmision, const AvanceDepreciacion& avance) {
    try {
        // The checks, before anything is removed or written.
        if (s.MesBloqueado == 1 || asientos::LeerBloqueo(s.BaseEmpresa, s.AnoProceso, s.MesProceso) == 1) {
            app::ShowStandardMessage(7);
            return fallo(app::TextoMensajeEstandar(7));
        }
        if (!NombreTipoVoucher(s, tipo)) {
            app::ShowStandardMessage(3);
            return fallo(app::TextoMensajeEstandar(3));
        }
        const auto emision = LeerFechaEmision(fechaEmision);
        if (!emision) {
            app::ShowStandardMessage(8);
            return fallo(app::TextoMensajeEstandar(8));
        }
        if (!EnMesDeProceso(s, *emision)) {
            app::MsgError(kFueraDelMes);
            return fallo(kFueraDelMes);
        }
        // The rate must stand on the issue date itself; no earlier day is tried. No row, a null or
        // a zero all end the run.
        auto venta = s.BaseEmpresa.scalar("SELECT Venta FROM " + db::quoteName(s.ArchivosEmpresa[tabla::Ca]) +
                                              " WHERE Fecha = ?1",
                                          {Value(*emision)});
        const double tasa = venta && !venta->isNull() ? venta->toDouble() : 0.0;
        if (tasa == 0) {
            app::MsgError(kSinTasa);
            return fallo(kSinTasa);
        }

        const std::string numero = NumeroDepreciacion(*emision);
        ResultadoDepreciacion r;
        app::ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] {
            // Starts each attempt with an empty result; otherwise the counts and omitted assets of
            // a rolled-back attempt would be added to the next.
            r = ResultadoDepreciacion{};
            auto tx = s.BaseEmpresa.transaction();
            // The lock as it stands under the write lock (a supervisor may have locked the month since).
            asientos::ExigirMesAbierto(s.BaseEmpresa, s.AnoProceso, s.MesProceso);
            Corrida corrida(s, tipo, numero, *emision, tasa, r);
            corrida.Ejecutar(avance);
            tx.commit();
        });
        // Reached only once an attempt has committed, so completo means the voucher is stored.
        r.completo = true;
        r.tipoNumero = tipo + numero;
        return r;
    } catch (const asientos::CicloDestino& e) {
        // These two errors show their own text, so their handlers stand before the general one,
        // which goes through MostrarError.
        app::MsgError(e.what());
        return fallo(e.what());
    } catch (const asientos::MesBloqueado& e) {
        app::MsgError(e.what());
        return fallo(e.what());
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return fallo(e.what());
    }
}

} // namespace vorlan::assets
