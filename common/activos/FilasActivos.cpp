#include "FilasActivos.h"

#include <optional>
#include <set>

#include "NombresTablas.h"
#include "asientos/Destinos.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "db/database.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"

namespace vorlan::common::activos {

using db::Currency;
using db::Value;

namespace {

// A range of periods and, when given, the side whose movements are summed (1 the credit).
struct Rango {
    int desde;
    int hasta;
    std::optional<int> lado;
};

// The ranges of the amounts of one register for processing period p.
struct Rangos {
    Rango SI, ADQ, MEJ, RET, DAA, DEP, ODA;
};

Rangos RangosDe(Registro r, int p) {
    if (r == Registro::Impreso)
        return {{1, 1, {}}, {1, p, {}}, {1, p, {}}, {1, p, 1}, {1, p - 1, 1}, {p, p, 1}, {1, p, {}}};
    // Leased assets: no retirements; the depreciation to the month before and of the month.
    if (r == Registro::Arrendamiento)
        return {{1, 1, {}}, {1, p, {}}, {1, p, {}}, {1, 0, {}}, {1, p - 1, 1}, {p, p, 1}, {1, p, {}}};
    return {{1, 1, {}}, {1, p, {}}, {1, p, {}}, {2, p, 1}, {1, 1, {}}, {2, p, 1}, {1, p, {}}};
}

bool EsTipoActivo(const std::string& t) {
    return t == "000000" || t == "000001" || t == "000002" || t == "000003";
}

// A date of the master: the system's empty date (01/01/1980) is no date and stays empty.
Value Fecha(const Value& v) {
    if (v.kind() == Value::Kind::Date && v.toDate().isEmptyDate()) return Value::null();
    return v;
}

std::string Texto(const Value& v) {
    const Value c = clsCadenas::LeerCampo(v);
    return c.isNull() ? std::string() : c.toText();
}

class Constructor {
public:
    // `todasLasCuentas`: the rows of every account the depreciation run depreciates (32, 33, 34
    // and 37), in place of the register's own.
    Constructor(const OrigenActivos& o, const OpcionesActivos& op, bool todasLasCuentas = false)
        : op_(op), db_(*o.empresa), saldos_(*o.empresa, o.longCta),
          an_(NombreTablaAnual("AN", o.ano)), saldosTabla_(NombreTablaAnual(op.extranjera ? "AE" : "AN", o.ano)),
          ac_(NombreTablaAnual("Ac", o.ano)), mpl_(NombreTablaAnual("MPl", o.ano)), todasLasCuentas_(todasLasCuentas) {
        saldos_.Periodo(o.mesPro);
        r_ = RangosDe(op.registro, saldos_.Periodo());
        if (op.registro == Registro::Libro) finPeriodo_ = ple::FechasDelPeriodo(o.ano, o.mesPro).final;
    }

    FilasActivos Construir() {
        FilasActivos out;
        const bool impreso = op_.registro == Registro::Impreso;
        const bool arrendamiento = op_.registro == Registro::Arrendamiento;
        // The row source is the national-currency table whatever the currency of the amounts.
        const char* cuentas = todasLasCuentas_ ? "substr(Cuenta, 1, 2) IN ('32', '33', '34', '37')"
                              : impreso        ? "substr(Cuenta, 1, 2) = '33' OR substr(Cuenta, 1, 2) = '32'"
                              : arrendamiento  ? "substr(Cuenta, 1, 2) = '32'"
                                               : "substr(Cuenta, 1, 2) = '33'";
        auto fuente = db_.prepare("SELECT DISTINCT Cuenta, Activo, Tipo, Numero FROM " + db::quoteName(an_) +
                                  " WHERE " + cuentas + " ORDER BY Cuenta, Activo, Tipo, Numero");
        // Nearly every row of the asset balances is asked for, most of them several times: the
        // table read whole at the first balance asked.
        std::optional<MovimientosDeActivos> leidas;
        const auto filas = [&]() -> const MovimientosDeActivos& {
            if (!leidas) leidas.emplace(saldos_, db_, saldosTabla_);
            return *leidas;
        };
        auto& maestro = db_.cached(
            "SELECT Codigo, Tipo, Numero, Situacion, Fecha_de_Adquisicion, FDepreciacion_Inicial, Porc_Depreciacion, "
            "Tipo_de_Voucher, Nro_Voucher, Mes_Voucher, Ano_Voucher FROM " +
            db::quoteName(ac_) + " WHERE Codigo = ?1 AND Tipo = ?2 AND Numero = ?3 ORDER BY IdReg LIMIT 1");
        while (fuente.step()) {
            const std::string cuentaLeida = Texto(fuente.column(0));
            const std::string activo = Texto(fuente.column(1));
            const std::string tipo = Texto(fuente.column(2));
            const std::string numero = Texto(fuente.column(3));
            // The master record of this very asset: code, kind and number.
            maestro.reset();
            maestro.bind(1, Value(activo)).bind(2, Value(tipo)).bind(3, Value(numero));
            if (!maestro.step()) {
                ++out.sinMaestro;
                continue;
            }
            if (!op_.incluirInactivos && !maestro.isNull(3) && maestro.columnInt(3) > 0) {
                ++out.inactivos;
                continue;
            }
            // The electronic book holds the assets the company has at the book's date: one
            // acquired after it (by its date, or by a cost that moves only in a later period) is
            // not in it yet.
            if (op_.registro == Registro::Libro &&
                !AdquiridoAl(filas(), maestro.column(4), db::text::trim(cuentaLeida), activo, tipo, numero)) {
                maestro.reset();
                ++out.posteriores;
                continue;
            }
            // Nor one whose use starts after the book's date: the asset is not in use yet.
            if (op_.registro == Registro::Libro) {
                const Value inicio = Fecha(maestro.column(5));
                if (inicio.kind() == Value::Kind::Date && inicio.toDate() > finPeriodo_) {
                    // An asset with rows on several accounts is told once.
                    ActivoSinUso a{Texto(maestro.column(0)), Texto(maestro.column(1)), Texto(maestro.column(2)),
                                   inicio.toDate()};
                    if (sinUso_.insert({a.Codigo, a.Tipo, a.Numero}).second) out.sinUso.push_back(std::move(a));
                    maestro.reset();
                    continue;
                }
            }
            FilaActivo f;
            f.Cuenta = db::text::trim(cuentaLeida);
            f.Codigo = Texto(maestro.column(0));
            f.Tipo = Texto(maestro.column(1));
            f.Numero = Texto(maestro.column(2));
            f.Fecha_Adquisicion = Fecha(maestro.column(4));
            f.Fecha_Inicio = Fecha(maestro.column(5));
            f.Porc_Depreciacion = maestro.isNull(6) ? 0.0 : maestro.columnDouble(6);
            f.Tipo_Voucher = Texto(maestro.column(7));
            f.Numero_Voucher = Texto(maestro.column(8));
            const Value mes = clsCadenas::LeerCampo(maestro.column(9));
            f.Mes = mes.isNull() ? std::string() : clsCadenas::PadLeft(mes.toText(), 2, "0");
            f.Ano = Texto(maestro.column(10));
            maestro.reset();

            const std::string dep = CuentaDepreciacion(f.Cuenta);
            // An asset on several accounts that share one depreciation account (its cost and its
            // revaluation, say) has that depreciation once: on the first of those rows.
            const bool depreciacionDada =
                !dep.empty() && !depreciaciones_
                                     .insert({db::text::claveJet(activo), db::text::claveJet(tipo),
                                              db::text::claveJet(numero), db::text::claveJet(dep)})
                                     .second;
            const auto monto = [&](const std::string& cuenta, const std::string& k, const Rango& r) {
                if (r.desde > r.hasta) return Currency();   // an empty range (period 01) has moved nothing
                if (depreciacionDada && cuenta == dep) return Currency();
                return filas().Saldo(cuenta, activo, k, numero, r.desde, r.hasta, r.lado);
            };
            Currency SI, ADQ, MEJ, RET, DAA, DEP, DAN;
            if (tipo == "000000") SI = monto(f.Cuenta, tipo, r_.SI);
            if (tipo == "000001") ADQ = monto(f.Cuenta, tipo, r_.ADQ);
            if (tipo == "000003") MEJ = monto(f.Cuenta, tipo, r_.MEJ);
            if (EsTipoActivo(tipo)) {
                RET = monto(f.Cuenta, tipo, r_.RET);
                DAA = monto(dep, tipo, r_.DAA);
                // The book's opening depreciation is a balance (debit less credit): taken as the
                // credit balance it is, so that it adds to the credits of the year.
                if (op_.registro == Registro::Libro) DAA = -DAA;
                DEP = monto(dep, tipo, r_.DEP);
                // Leased assets: the year's depreciation movements of both sides (debits).
                if (arrendamiento) DAN = monto(dep, tipo, {1, saldos_.Periodo(), 0});
            }
            const Currency ODA = monto(dep, "000005", r_.ODA);
            // Kind "000002" is carried as other adjustments: the asset account's debits of the
            // periods 1 to P, so that with its retirements the row holds the asset's balance.
            if (tipo == "000002" && !arrendamiento) f.Otros_Ajustes = monto(f.Cuenta, tipo, {1, saldos_.Periodo(), 0});

            f.Saldo_Inicial = SI;
            f.Adquisiciones = ADQ;
            f.Mejoras = MEJ;
            f.Retiros = RET;
            // The leased assets' historical value is their opening cost.
            f.Valor_Historico = arrendamiento ? SI : SI + ADQ + MEJ - RET + f.Otros_Ajustes;
            f.Valor_Ajustado = SI;
            f.Dep_Acum_Eje_Ant = DAA;
            if (EsTipoActivo(tipo))
                f.Dep_Del_Ejercicio = (!impreso && tipo == "000000" && !RET.isZero()) ? Currency() : DEP;
            if (impreso) f.Dep_Del_Ejerc_Retiros = RET;
            if (arrendamiento) f.Dep_Del_Ejerc_Retiros = DAN;
            f.Dep_Del_Ejerc_Otros_Ajust = ODA;
            f.Dep_Acum_Historica = f.Dep_Acum_Eje_Ant + f.Dep_Del_Ejercicio;
            f.Dep_mas_Ajuste = f.Dep_Acum_Historica;
            out.filas.push_back(std::move(f));
        }
        return out;
    }

private:
    bool AdquiridoAl(const MovimientosDeActivos& filas, const Value& fechaAdquisicion, const std::string& cuenta,
                     const std::string& activo, const std::string& tipo, const std::string& numero) const {
        const Value adquisicion = Fecha(fechaAdquisicion);
        if (adquisicion.kind() == Value::Kind::Date && adquisicion.toDate() > finPeriodo_) return false;
        const int p = saldos_.Periodo();
        return !filas.Saldo(cuenta, activo, tipo, numero, 1, p, 0).isZero() ||
               !filas.Saldo(cuenta, activo, tipo, numero, 1, p, 1).isZero();
    }

    // The account that takes the asset account's depreciation: of its destination lines, the
    // last credit one (Debe not above 0); empty when it has none.
    const std::string& CuentaDepreciacion(const std::string& cuenta) {
        auto it = depreciacion_.find(cuenta);
        if (it != depreciacion_.end()) return it->second;
        std::string d;
        for (const auto& fila : asientos::LeerDestinos(db_, mpl_, cuenta))
            if (!(fila.Debe > 0)) d = db::text::trim(fila.Cuenta);
        return depreciacion_.emplace(cuenta, d).first->second;
    }

    const OpcionesActivos& op_;
    db::Database& db_;
    clsCalculoSaldos saldos_;
    std::string an_, saldosTabla_, ac_, mpl_;
    Rangos r_{};
    db::Date finPeriodo_;   // the electronic book's date: the last day of its period
    std::set<ClaveActivo> sinUso_;   // the assets left out as not yet in use
    std::map<std::string, std::string> depreciacion_;
    bool todasLasCuentas_ = false;
    // The assets whose depreciation on an account a row already carries: code, kind, number and
    // depreciation account.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> depreciaciones_;
};

} // namespace

FilasActivos ConstruirFilasActivos(const OrigenActivos& origen, const OpcionesActivos& opciones) {
    return Constructor(origen, opciones).Construir();
}

void EscribirFilasActivos(db::Database& trabajo, const std::string& tabla, const std::vector<FilaActivo>& filas,
                          Registro registro) {
    const bool libro = registro != Registro::Impreso;
    std::string sql = "INSERT INTO " + db::quoteName(tabla) +
                      " (Cuenta, Codigo, Tipo, Numero, Saldo_Inicial, Adquisiciones, Mejoras, Retiros, Otros_Ajustes, "
                      "Valor_Historico, Ajuste_x_Inflacion, Valor_Ajustado, Fecha_Adquisicion, Fecha_Inicio, "
                      "Porc_Depreciacion, Dep_Acum_Eje_Ant, Dep_Del_Ejercicio, Dep_Del_Ejerc_Retiros, "
                      "Dep_Del_Ejerc_Otros_Ajust, Dep_Acum_Historica, Ajuste_x_Inf_Del_Ejerc, Dep_mas_Ajuste";
    sql += libro ? ", Tipo_Voucher, Numero_Voucher, Mes, Ano, Columna36) VALUES (" : ") VALUES (";
    const int n = libro ? 27 : 22;
    for (int i = 1; i <= n; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
    sql += ")";
    auto st = trabajo.prepare(sql);
    for (const auto& f : filas) {
        st.reset();
        std::vector<Value> v = {Value(f.Cuenta), Value(f.Codigo), Value(f.Tipo), Value(f.Numero),
                                Value(f.Saldo_Inicial), Value(f.Adquisiciones), Value(f.Mejoras), Value(f.Retiros),
                                Value(f.Otros_Ajustes), Value(f.Valor_Historico), Value(Currency()),
                                Value(f.Valor_Ajustado), f.Fecha_Adquisicion, f.Fecha_Inicio,
                                Value(f.Porc_Depreciacion), Value(f.Dep_Acum_Eje_Ant), Value(f.Dep_Del_Ejercicio),
                                Value(f.Dep_Del_Ejerc_Retiros), Value(f.Dep_Del_Ejerc_Otros_Ajust),
                                Value(f.Dep_Acum_Historica), Value(Currency()), Value(f.Dep_mas_Ajuste)};
        if (libro) {
            v.emplace_back(f.Tipo_Voucher);
            v.emplace_back(f.Numero_Voucher);
            v.emplace_back(f.Mes);
            v.emplace_back(f.Ano);
            v.emplace_back(1);
        }
        st.bindAll(v);
        st.run();
    }
}

std::map<ClaveActivo, Currency> DepreciacionAcumulada(const OrigenActivos& origen, bool extranjera) {
    OpcionesActivos op;
    op.registro = Registro::Impreso;
    op.extranjera = extranjera;
    op.incluirInactivos = true;
    std::map<ClaveActivo, Currency> r;
    for (const auto& f : Constructor(origen, op, true).Construir().filas)
        r[{f.Codigo, f.Tipo, f.Numero}] += f.Dep_Acum_Historica;
    return r;
}

} // namespace vorlan::common::activos
