// The month-end runs in the order a bookkeeper happens to run them, on the posted company-year:
// recoveries of earlier and later months, of one period and of the whole year, the exchange
// difference of April and of March, the depreciation, the line move, the renumbering, a recovery
// of one period regenerating the destination lines, two months' lines that tie on a document's latest movement
// but for their period, the voucher copy from another file of the company, the re-indexer's
// journal pass and the closing, each run twice in a random order. After every step each balance row
// is what a full recovery of every period with lines builds, column for column, but for the periods
// whose stamp is not "1" (a report of those asks for a recovery first). The copy and the
// re-indexer leave the balances of the months they write for that recovery, stamped so that no
// check verifies them back: after them only the periods stamped "1" are compared; then each
// period not stamped "1" is recovered alone, as the report asks, and every column of every row is
// compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ZQ0CIERE/Cierre.h"
#include "ZQ0IMEX/CopiaVouchers.h"
#include "ZQ0INDEX/Reindexado.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "depreciacion/Depreciacion.h"
#include "diferencia_del_mes.h"
#include "escritos_de_mayo.h"
#include "fixtures/empresa_contable.h"
#include "fixtures/recuperacion_completa.h"
#include "plugins/closing/ZQ0CIERE/contexto_cierre.h"
#include "recovery/Recuperacion.h"
#include "session/ParametrosSesion.h"
#include "shell/startup/MotorSaldos.h"
#include "vouchers/AsientosDatos.h"
#include "vouchertypes/CambiosCodigo.h"

namespace vorlan::test {
namespace {

class OrdenDeCierres : public EmpresaContable {
protected:
    // Opened in the closing period, as a bookkeeper who closes the year has it.
    std::string mes() const override { return "14"; }

    void periodo(const std::string& mes) {
        s.MesProceso = mes;
        shell::InitTableNames(s);
    }

    std::string marca() {
        const auto v = s.BaseEmpresa.scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'");
        std::string m = v && !v->isNull() ? db::text::trim(v->toText()) : std::string();
        return m.size() == 14 ? m : std::string(14, '0');
    }

    // The balance rows with the columns of the periods the stamp leaves unverified put aside.
    static std::map<std::string, std::vector<std::string>> sinPeriodos(std::map<std::string, std::vector<std::string>> filas,
                                                                     const std::string& marca) {
        std::vector<std::string> columnas;
        for (int p = 1; p <= 14; ++p)
            if (marca[static_cast<std::size_t>(p - 1)] != '1')
                for (int lado = 0; lado < 2; ++lado)
                    for (const char* prefijo : {"", "E"})
                        columnas.push_back(prefijo + plugins::columnaPeriodo(p, lado) + "=");
        for (auto& [tabla, lista] : filas)
            for (std::string& fila : lista)
                for (const std::string& c : columnas)
                    for (std::size_t k = fila.find(c); k != std::string::npos; k = fila.find(c, k + 1)) {
                        if (k > 0 && fila[k - 1] != '|') continue;
                        const std::size_t fin = fila.find('|', k);
                        fila.replace(k + c.size(), fin - k - c.size(), "?");
                    }
        return filas;
    }

    // The period columns of the periods the stamp says "1", with the rows' keys, of the rows that
    // hold an amount in one of them: what a writer that leaves its months for a recovery must keep.
    static std::map<std::string, std::vector<std::string>> verificadas(const std::map<std::string, std::vector<std::string>>& filas,
                                                                      const std::string& marca) {
        std::set<std::string> columnas;
        for (int p = 1; p <= 14; ++p)
            if (marca[static_cast<std::size_t>(p - 1)] == '1')
                for (int lado = 0; lado < 2; ++lado)
                    for (const char* prefijo : {"", "E"}) columnas.insert(prefijo + plugins::columnaPeriodo(p, lado));
        std::map<std::string, std::vector<std::string>> r;
        for (const auto& [tabla, lista] : filas) {
            auto& salida = r[tabla];
            for (const std::string& fila : lista) {
                std::string clave, importes;
                for (std::size_t k = 0; k < fila.size();) {
                    const std::size_t fin = fila.find('|', k), igual = fila.find('=', k);
                    const std::string nombre = fila.substr(k, igual - k), valor = fila.substr(igual + 1, fin - igual - 1);
                    if (nombre.rfind("Busqueda", 0) == 0) clave += nombre + "=" + valor + "|";
                    const auto importe = db::Currency::parse(valor);
                    if (columnas.count(nombre) && importe && *importe != db::Currency()) importes += nombre + "=" + valor + "|";
                    k = fin + 1;
                }
                if (!importes.empty()) salida.push_back(clave + importes);
            }
            std::sort(salida.begin(), salida.end());
        }
        return r;
    }

    // The balance rows a full recovery of every period with lines builds: the recovery runs inside
    // a transaction that is then rolled back, so the next step starts from the steps' own state.
    // The recovery's failure, empty when it ran.
    std::string recuperadas(std::map<std::string, std::vector<std::string>>& filas) {
        const std::string mes = s.MesProceso;
        auto tx = s.BaseEmpresa.transaction();
        periodo(dos(ultimo()));
        recovery::Avance callado;
        const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({true, false});
        periodo(mes);
        if (!r.completo) return "the recovery failed: " + r.error;
        filas = SaldosCompletos(s);
        return "";
    }

    int ultimo() {
        int k = 1;
        for (int p = 1; p <= 14; ++p)
            if (s.BaseEmpresa.hasTable(common::NombreTablaMes("Tr", dos(p), "2024"))) k = p;
        return k;
    }

    // The periods with lines that the stamp `m` leaves unverified ("0") or for a recovery.
    std::vector<int> sinVerificar(const std::string& m) {
        std::vector<int> r;
        for (int p = 1; p <= 14; ++p)
            if (m[static_cast<std::size_t>(p - 1)] != '1' && s.BaseEmpresa.hasTable(common::NombreTablaMes("Tr", dos(p), "2024")))
                r.push_back(p);
        return r;
    }

    // Each period with lines the stamp leaves unverified recovered alone, as the check a report
    // makes first asks; the session's period stays as it was. The failure, empty when they ran.
    std::string recuperarSinVerificar() {
        const std::string mes = s.MesProceso;
        for (int p : sinVerificar(marca())) {
            periodo(dos(p));
            recovery::Avance callado;
            const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({false, false});
            periodo(mes);
            if (!r.completo) return "the recovery of " + dos(p) + " failed: " + r.error;
        }
        return "";
    }

    // What differs between the balance rows as the step left them and as a full recovery of every
    // period with lines builds them. After a writer that leaves its months for a recovery
    // (`dejados`), the periods stamped "1" are compared; then each period stamped otherwise is recovered
    // alone, as the check a report makes first asks, and every column of every row is compared.
    std::string diferencias(bool dejados = false) {
        const std::string m = marca();
        std::map<std::string, std::vector<std::string>> completas;
        if (std::string e = recuperadas(completas); !e.empty()) return e;
        const auto ahora = SaldosCompletos(s);
        if (!dejados || sinVerificar(m).empty())
            return MostrarFilas(DiferenciaFilas(sinPeriodos(ahora, m), sinPeriodos(completas, m)));
        if (std::string d = MostrarFilas(DiferenciaFilas(verificadas(ahora, m), verificadas(completas, m))); !d.empty())
            return "in a period stamped \"1\" (" + m + "):\n" + d;
        if (std::string e = recuperarSinVerificar(); !e.empty()) return e;
        if (!sinVerificar(marca()).empty()) return "stamped " + marca() + " after the recoveries it called for";
        if (std::string e = recuperadas(completas); !e.empty()) return e;
        return MostrarFilas(DiferenciaFilas(SaldosCompletos(s), completas));
    }

    static std::string dos(int k) { return std::string(k < 10 ? "0" : "") + std::to_string(k); }

    // A voucher of the period, the n-th in key order, and its lines in their order.
    std::pair<std::string, std::vector<std::int32_t>> voucher(const std::string& mes, std::size_t n) {
        const std::string tr = db::quoteName(common::NombreTablaMes("Tr", mes, "2024"));
        std::vector<std::string> claves;
        {
            auto st = s.BaseEmpresa.prepare("SELECT DISTINCT TipoNumero FROM " + tr + " ORDER BY TipoNumero");
            while (st.step()) claves.push_back(st.columnText(0));
        }
        std::pair<std::string, std::vector<std::int32_t>> r;
        if (claves.empty()) return r;
        r.first = claves[n % claves.size()];
        auto st = s.BaseEmpresa.prepare("SELECT Registro FROM " + tr + " WHERE TipoNumero = ?1 ORDER BY ORDEN, Registro");
        st.bind(1, db::Value(r.first));
        while (st.step()) r.second.push_back(static_cast<std::int32_t>(st.columnInt(0)));
        return r;
    }

    struct Paso {
        std::string nombre;
        std::function<std::string(std::mt19937&)> correr;   // the refusal or failure, empty when it ran
        bool dejaSaldos = false;   // leaves the balances of the months it writes for a recovery
    };

    std::vector<Paso> pasos() {
        auto recuperar = [this](bool todo, bool amarres = false) {
            return [this, todo, amarres](std::mt19937& azar) {
                static const char* const meses[] = {"03", "04", "05", "14"};
                std::string mes = meses[azar() % 4];
                if (!s.BaseEmpresa.hasTable(common::NombreTablaMes("Tr", mes, "2024"))) mes = "05";
                periodo(mes);
                recovery::Avance callado;
                const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({todo, amarres});
                return r.completo ? std::string() : r.error;
            };
        };
        auto diferencia = [this](std::mt19937& azar) {
            const std::string mes = azar() % 2 ? "05" : "04";
            periodo(mes);
            std::string e = DiferenciaDelMes(s, mes);
            // Refused while a month's balances wait for a recovery (lines posted since, a writer
            // that leaves them for it): the bookkeeper runs the recoveries it asks for, and again.
            if (e.rfind("El sistema requiere se haga una Recuperación de Saldos", 0) == 0) {
                if (std::string r = recuperarSinVerificar(); !r.empty()) return r;
                e = DiferenciaDelMes(s, mes);
            }
            return e;
        };
        auto depreciacion = [this](std::mt19937&) {
            periodo("05");
            const auto r = assets::GenerarAsientoDepreciacion(s, "300", "30/04/2024");
            return r.completo ? std::string() : r.error;
        };
        auto mover = [this](std::mt19937& azar) {
            static const char* const meses[] = {"03", "04", "05"};
            periodo(meses[azar() % 3]);
            const auto [clave, lineas] = voucher(s.MesProceso, azar());
            std::vector<std::pair<std::int32_t, std::int32_t>> orden;
            for (std::size_t i = 0; i < lineas.size(); ++i)
                orden.emplace_back(lineas[i], static_cast<std::int32_t>(lineas.size() - i));
            try {
                vouchers::GrabarOrden(s, orden);
            } catch (const std::exception& e) { return std::string(e.what()); }
            return std::string();
        };
        auto renumerar = [this](std::mt19937& azar) {
            static const char* const meses[] = {"03", "04", "05"};
            periodo(meses[azar() % 3]);
            const auto [clave, lineas] = voucher(s.MesProceso, azar());
            const std::string tipo = clave.substr(0, 3);
            const auto r = vouchertypes::RenumerarVoucher(s.BaseEmpresa, shell::nombresTablas("2024", s.MesProceso), "2024",
                                                          s.MesProceso, tipo, clave.substr(3), tipo,
                                                          std::to_string(900 + ++renumerados_), *shell::CrearMotorSaldos(s));
            return r.estado == vouchertypes::ResultadoRenumerar::Renumerado ? std::string() : r.mensaje;
        };
        // One voucher number in March and in May, each first line moving the same invoice of the
        // same date, the May one citing a reference: posted in a random order.
        auto empate = [this](std::mt19937& azar) {
            contable::Asentador a(s);
            const std::string numero = std::to_string(700000 + ++empates_);
            const std::string documento = "0099" + numero.substr(2);
            const auto fecha = *db::Date::make(2024, 2, 5);
            const auto linea = [&](const std::string& mes) {
                a.periodo(mes);
                a.dia(mes == "03" ? 5 : 8);
                auto e = a.documento("1212", mes == "03" ? "50.00" : "0", mes == "03" ? "0" : "20.00", contable::kCliente, "01",
                                     "F009", documento);
                e.FechaDocumento = fecha;
                e.Cambio = a.tasa(fecha);
                if (mes == "05") {
                    e.CodigoReferencia = "01";
                    e.SerieReferencia = "F777";
                    e.NumeroReferencia = numero;
                    e.FechaReferencia = fecha;
                }
                return a.voucher("006", numero, {e, mes == "03" ? a.linea("70121", "0", "50.00") : a.linea("101", "20.00", "0")});
            };
            const bool marzo = azar() % 2 == 0;
            const bool ok = linea(marzo ? "03" : "05") && linea(marzo ? "05" : "03");
            periodo("05");
            return ok ? std::string() : std::string("a line of the tie was refused");
        };
        // A voucher of a month, the one with the greatest national debit on accounts below class 6 (more
        // than the one unit the check a report makes first lets pass), renumbered in a second file of
        // the company and copied from it: as the chosen voucher or with every table.
        auto copiar = [this](std::mt19937& azar) {
            static const char* const meses[] = {"03", "04", "05"};
            const std::string mes = meses[azar() % 3];
            periodo(mes);
            const std::string tr = db::quoteName(common::NombreTablaMes("Tr", mes, "2024"));
            const auto v = s.BaseEmpresa.scalar("SELECT TipoNumero FROM " + tr + " WHERE substr(Cuenta, 1, 1) < '6' GROUP BY "
                                                "TipoNumero ORDER BY SUM(DebeMN) DESC, TipoNumero LIMIT 1");
            if (!v || v->isNull()) return std::string("no voucher to copy");
            const std::string clave = v->toText(), nuevo = clave.substr(0, 3) + std::to_string(880000 + ++copias_);
            const auto archivo = tmp.path() / ("origen" + std::to_string(copias_) + ".db");
            std::filesystem::copy_file(s.BaseEmpresa.path(), archivo);
            auto origen = db::Database::open(archivo, s.ClaveBase);
            origen.execute("UPDATE " + tr + " SET Numero = ?1, TipoNumero = ?2 WHERE TipoNumero = ?3",
                           {db::Value(nuevo.substr(3)), db::Value(nuevo), db::Value(clave)});
            const auto c = CopiaDelMes(s, origen, mes);
            try {
                const auto r = azar() % 2 ? plugins::imex::CopiarTodo(c) : plugins::imex::ImportarVouchers(c, {nuevo});
                return r.lineas > 0 ? std::string() : std::string("no line copied");
            } catch (const std::exception& e) { return std::string(e.what()); }
        };
        // The journal pass of the re-indexer over every month with lines, as the whole-database pass
        // works them, a line of one of them first left without its currency (an incomplete line the
        // pass deletes) or none.
        auto reindexar = [this](std::mt19937& azar) {
            static const char* const meses[] = {"03", "04", "05"};
            const std::string incompleta = azar() % 2 ? meses[azar() % 3] : "";
            for (const char* mes : meses) {
                periodo(mes);
                const std::string tr = common::NombreTablaMes("Tr", mes, "2024");
                if (mes == incompleta) {
                    std::vector<std::int64_t> registros;
                    auto st = s.BaseEmpresa.prepare("SELECT Registro FROM " + db::quoteName(tr) + " ORDER BY Registro");
                    while (st.step()) registros.push_back(st.columnInt(0));
                    if (!registros.empty())
                        s.BaseEmpresa.execute("UPDATE " + db::quoteName(tr) + " SET Moneda = '' WHERE Registro = ?1",
                                              {db::Value(registros[azar() % registros.size()])});
                }
                const auto r = plugins::indexado::Reordenar(s.BaseEmpresa, s.BaseSistemaLocal, 12, tr,
                                                            plugins::indexado::ContextoDe(shell::ParametrosSesion(s, nullptr)));
                if (!r.ok) return tr + ": " + r.error;
            }
            return std::string();
        };
        auto cerrar = [this](std::mt19937&) {
            periodo("14");
            const auto r = plugins::GenerarAsientosCierre(ContextoCierreDe(s));
            return r.completo ? std::string() : r.error;
        };
        std::vector<Paso> v = {{"a full recovery", recuperar(true)},
                               {"a recovery of one period", recuperar(false)},
                               {"a recovery of one period regenerating the destination lines", recuperar(false, true)},
                               {"two months' lines that tie on the latest movement", empate},
                               {"the exchange difference", diferencia},
                               {"the depreciation", depreciacion},
                               {"the line move", mover},
                               {"the renumbering", renumerar},
                               {"the voucher copy", copiar, true},
                               {"the re-indexer's journal pass", reindexar, true},
                               {"the closing", cerrar}};
        const std::size_t n = v.size();
        for (std::size_t i = 0; i < n; ++i) v.push_back(v[i]);   // each step twice
        return v;
    }

    int renumerados_ = 0;
    int empates_ = 0;
    int copias_ = 0;
};

TEST_F(OrdenDeCierres, AfterEveryStepInAnyOrderTheBalancesAreWhatAFullRecoveryBuilds) {
    app::ReintentoPorBloqueo::ceder = [] {};
    ASSERT_EQ(diferencias(), "");
    for (unsigned semilla : {11u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(semilla));
        std::mt19937 azar(semilla);
        auto lista = pasos();
        std::shuffle(lista.begin(), lista.end(), azar);
        for (const Paso& p : lista) {
            SCOPED_TRACE(p.nombre + " in " + s.MesProceso);
            msgs.clear();
            const std::string error = p.correr(azar);
            ASSERT_EQ(error, "") << p.nombre << " in " << s.MesProceso;
            const std::string d = diferencias(p.dejaSaldos);
            ASSERT_EQ(d, "") << "after " << p.nombre << " in " << s.MesProceso;
        }
    }
}

} // namespace
} // namespace vorlan::test
