// The month-end runs in the order a bookkeeper happens to run them, on the posted company-year:
// recoveries of earlier and later months, of one period and of the whole year, the exchange
// difference of April and of March, the depreciation, the line move, the renumbering, a recovery
// of one period regenerating the destination lines, two months' lines that tie on a document's latest movement
// but for their period, and the closing, each run twice in a random order. After every step each balance row is what a full
// recovery of every period with lines builds, column for column, but for the periods whose stamp
// says "0" (a report of those asks for a recovery first).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ZQ0CIERE/Cierre.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "depreciacion/Depreciacion.h"
#include "diferencia_del_mes.h"
#include "fixtures/empresa_contable.h"
#include "fixtures/recuperacion_completa.h"
#include "plugins/closing/ZQ0CIERE/contexto_cierre.h"
#include "recovery/Recuperacion.h"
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
            if (marca[static_cast<std::size_t>(p - 1)] == '0')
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

    // What differs between the balance rows as the steps left them and as a full recovery of every
    // period with lines builds them: the recovery runs inside a transaction that is then rolled
    // back, so the next step starts from the steps' own state.
    std::string diferencias() {
        const std::string m = marca();
        const auto ahora = sinPeriodos(SaldosCompletos(s), m);
        std::map<std::string, std::vector<std::string>> recuperadas;
        const std::string mes = s.MesProceso;
        {
            auto tx = s.BaseEmpresa.transaction();
            int ultimo = 1;
            for (int k = 1; k <= 14; ++k)
                if (s.BaseEmpresa.hasTable(common::NombreTablaMes("Tr", dos(k), "2024"))) ultimo = k;
            periodo(dos(ultimo));
            recovery::Avance callado;
            const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({true, false});
            periodo(mes);
            if (!r.completo) return "the recovery failed: " + r.error;
            recuperadas = sinPeriodos(SaldosCompletos(s), m);
        }
        return MostrarFilas(DiferenciaFilas(ahora, recuperadas));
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
            return DiferenciaDelMes(s, mes);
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
                               {"the closing", cerrar}};
        const std::size_t n = v.size();
        for (std::size_t i = 0; i < n; ++i) v.push_back(v[i]);   // each step twice
        return v;
    }

    int renumerados_ = 0;
    int empates_ = 0;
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
            const std::string d = diferencias();
            ASSERT_EQ(d, "") << "after " << p.nombre << " in " << s.MesProceso;
        }
    }
}

} // namespace
} // namespace vorlan::test
