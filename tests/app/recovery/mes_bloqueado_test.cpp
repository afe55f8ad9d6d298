// Every writer of a month's journal on the posted company-year, with the month locked at another
// workstation after this one opened it: the session still holds the month open, so only the
// lock the writer reads inside its own write transaction stops it. Each refuses with the
// supervisor's message and leaves the company file as it was.
#include <gtest/gtest.h>

#include "shell/startup/MotorSaldos.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ZQ0CIERE/Cierre.h"
#include "ZQ0CONVE/ArchivoTextoAsientos.h"
#include "ZQ0IMEX/CopiaVouchers.h"
#include "ZQ0IMHEC/Importacion.h"
#include "ZQ0INDEX/Reindexado.h"
#include "ZQ0UDME/DiferenciaCambio.h"
#include "asientos/Numeracion.h"
#include "currentaccounts/conciliacion/Conciliacion.h"
#include "depreciacion/Depreciacion.h"
#include "diferencia_del_mes.h"
#include "escritos_de_mayo.h"
#include "fixtures/bloqueo_en_espera.h"
#include "fixtures/empresa_contable.h"
#include "plugins/closing/ZQ0CIERE/contexto_cierre.h"
#include "recovery/Recuperacion.h"
#include "session/ParametrosSesion.h"
#include "vouchers/AsientosDatos.h"
#include "vouchertypes/CambiosCodigo.h"

namespace vorlan::test {
namespace {

class MesBloqueadoMientras : public EmpresaContable {
protected:
    // Every row of every table these writers write (journals and headers, balances, masters, the
    // exchange difference's data, the kept sums), as text, by table.
    std::map<std::string, std::multiset<std::string>> foto() {
        std::map<std::string, std::multiset<std::string>> r;
        for (const std::string& t : s.BaseEmpresa.tableNames()) {
            static const char* const escritas[] = {"Tr", "MTr", "Sa", "Ex", "SN", "SE", "AN", "AE", "Pr", "El",
                                                   "Ac", "Au", "Pl", "MPl", "Di", "Sumas"};
            if (std::none_of(std::begin(escritas), std::end(escritas),
                             [&](const char* p) { return t.rfind(p, 0) == 0; }))
                continue;
            auto st = s.BaseEmpresa.prepare("SELECT * FROM " + db::quoteName(t));
            auto& filas = r[t];
            while (st.step()) {
                std::string f;
                for (int c = 0; c < st.columnCount(); ++c) f += "|" + st.column(c).toText();
                filas.insert(f);
            }
        }
        return r;
    }
    // The first voucher of type `tipo` of period 05 and its lines' Registro in their order.
    std::pair<std::string, std::vector<std::int32_t>> voucher(const std::string& tipo) {
        auto v = s.BaseEmpresa.scalar("SELECT MIN(TipoNumero) FROM Tr052024 WHERE Tipo = ?1", {db::Value(tipo)});
        std::pair<std::string, std::vector<std::int32_t>> r{v && !v->isNull() ? v->toText() : std::string(), {}};
        auto st = s.BaseEmpresa.prepare("SELECT Registro FROM Tr052024 WHERE TipoNumero = ?1 ORDER BY ORDEN, Registro");
        st.bind(1, db::Value(r.first));
        while (st.step()) r.second.push_back(static_cast<std::int32_t>(st.columnInt(0)));
        return r;
    }
};

// Each writer answers the text it refused with (empty when it wrote).
struct Escritor {
    const char* nombre;
    const char* mes;                    // the period it writes
    bool esperaBajoLaRegla;             // waits under the lock-retry rule (else: locked before it starts)
    std::function<std::string()> escribir;
};

TEST_F(MesBloqueadoMientras, EveryWriterReadsTheLockInsideItsTransaction) {
    ASSERT_EQ(s.MesBloqueado, 0);
    const std::string supervisor = asientos::kMesBloqueadoSupervisor;
    const auto lo = [](const std::exception& e) { return std::string(e.what()); };
    const auto [journal, lineasJournal] = voucher("006");
    ASSERT_FALSE(journal.empty());
    ASSERT_GT(lineasJournal.size(), 1u);
    {
        // The depreciation's rate of its date.
        contable::Asentador a(s);
        a.periodo("05");
        a.tasa(*db::Date::make(2024, 4, 30));
        a.tasa(*db::Date::make(2024, 4, 22));   // the line command's
        a.tasa(*db::Date::make(2024, 4, 15));   // the text import's
    }
    // The copy's source: a second file of the year holding a voucher the company lacks.
    const auto archivoOrigen = tmp.path() / "origen.db";
    std::filesystem::copy_file(s.BaseEmpresa.path(), archivoOrigen);
    auto origen = db::Database::open(archivoOrigen, s.ClaveBase);
    origen.execute("UPDATE Tr052024 SET Numero = '000099', TipoNumero = '006000099' WHERE TipoNumero = ?1",
                   {db::Value(journal)});
    // The bank reconciliation of 1041 loaded in 05, and the first line of its list to mark (an
    // outstanding line of an earlier month: the mark clears it in 05).
    s.BaseEmpresa.execute("UPDATE Ba2024 SET Codigo_Sunat = '000002', Moneda = '000001' WHERE Cuenta = '1041'");
    s.DerechosUsuario[queries::Conciliacion::kFilaDerechos].fill(1);
    queries::Conciliacion conciliacion(s);
    conciliacion.CargarConciliacion("1041");
    const auto lineasBanco = conciliacion.FiltrarMovimientos(queries::FiltroMarcas::Todos);
    ASSERT_FALSE(lineasBanco.empty());
    const auto marca = [&](queries::ResultadoMarca r) {
        return r == queries::ResultadoMarca::Hecho ? std::string() : "refused as " + std::to_string(static_cast<int>(r));
    };
    const std::vector<Escritor> escritores{
        {"the header save", "05", true,
         [&] {
             try {
                 vouchers::GrabarCabecera(s, journal, {"21/04/2024", {}, false});
             } catch (const std::exception& e) { return lo(e); }
             return std::string();
         }},
        {"a line command", "05", true,
         [&] {
             contable::Asentador a(s);
             a.periodo("05");
             a.dia(22);
             const bool ok = a.voucher("006", "000031", {a.linea("656", "40.00", "0"), a.linea("101", "0", "40.00")});
             return ok || msgs.texts().empty() ? std::string() : msgs.texts().back();
         }},
        {"the removal", "05", true,
         [&] {
             contable::Asentador a(s);
             a.periodo("05");
             try {
                 a.eliminarVouchers({journal});
             } catch (const std::exception& e) { return lo(e); }
             return std::string();
         }},
        {"the line move", "05", true,
         [&] {
             std::vector<std::pair<std::int32_t, std::int32_t>> orden;
             for (std::size_t i = 0; i < lineasJournal.size(); ++i)
                 orden.emplace_back(lineasJournal[i], static_cast<std::int32_t>(lineasJournal.size() - i));
             try {
                 vouchers::GrabarOrden(s, orden);
             } catch (const std::exception& e) { return lo(e); }
             return std::string();
         }},
        {"the renumbering", "05", true,
         [&] {
             const auto r = vouchertypes::RenumerarVoucher(s.BaseEmpresa, shell::nombresTablas("2024", "05"), "2024", "05",
                                                           journal.substr(0, 3), journal.substr(3), journal.substr(0, 3),
                                                           "000999", *shell::CrearMotorSaldos(s));
             return r.estado == vouchertypes::ResultadoRenumerar::Renumerado ? std::string() : r.mensaje;
         }},
        {"the exchange difference", "05", true, [&] { return DiferenciaDelMes(s, "05"); }},
        {"the depreciation", "05", true,
         [&] {
             const auto r = assets::GenerarAsientoDepreciacion(s, "300", "30/04/2024");
             return r.completo ? std::string() : r.error;
         }},
        {"the copy", "05", true,
         [&] {
             try {
                 plugins::imex::ImportarVouchers(CopiaDeMayo(s, origen), {"006000099"});
             } catch (const std::exception& e) { return lo(e); }
             return std::string();
         }},
        {"the text import", "05", true,
         [&] {
             auto c = plugins::imhec::ContextoDe(shell::ParametrosSesion(s, nullptr));
             c.usuario = "ANA";
             plugins::conve::Contribuyentes ninguno(nullptr);
             const std::string texto = "006\t000031\t1041\t\t00\t\t1\t15/04/24\t100.00\t\tN\tTexto\r\n"
                                       "006\t000031\t101\t\t00\t\t1\t15/04/24\t\t100.00\tN\tTexto\r\n";
             const auto r = plugins::conve::Importar(c, {}, texto, ninguno);
             return r.completo ? std::string() : r.error;
         }},
        {"a reconciliation mark", "05", true,
         [&] {
             auto fila = lineasBanco.front();
             try {
                 return marca(conciliacion.MarcarLinea(fila));
             } catch (const std::exception& e) { return lo(e); }
         }},
        {"the reconciliation's marking of all", "05", true,
         [&] {
             try {
                 return marca(conciliacion.MarcarTodos(false).resultado);
             } catch (const std::exception& e) { return lo(e); }
         }},
        {"the reindex of the journal", "05", true,
         [&] {
             const auto r = plugins::indexado::Reordenar(s.BaseEmpresa, s.BaseSistemaLocal, 12, "Tr052024",
                                                         {"2024", "05", s.NivelesCuenta.LongitudCuenta});
             return r.ok ? std::string() : r.error;
         }},
        {"the closing", "14", true,
         [&] {
             const auto r = plugins::GenerarAsientosCierre(ContextoCierreDe(s));
             return r.completo ? std::string() : r.error;
         }},
    };
    for (const Escritor& e : escritores) {
        SCOPED_TRACE(e.nombre);
        const auto antes = foto();
        msgs.clear();
        std::string rechazo;
        try {
            rechazo = ConBloqueoMientrasEspera(s.BaseEmpresa, s.ClaveBase, "2024", e.mes, e.escribir);
        } catch (const std::exception& x) {
            ADD_FAILURE() << x.what();
        }
        EXPECT_EQ(rechazo, supervisor);
        for (const auto& t : msgs.texts()) EXPECT_EQ(t.find("reintentar"), std::string::npos) << t;
        s.BaseEmpresa.execute("UPDATE xCtbCierres SET " + db::quoteName(asientos::ColumnaBloqueo(e.mes)) +
                                  " = 0 WHERE " + db::quoteName("Año") + " = '2024'");
        EXPECT_TRUE(foto() == antes) << "the locked month was written";
    }
}

// The recovery, which holds the write lock for its whole run, reads each month's lock under it:
// a month locked after this workstation opened it keeps its journal, destination lines included,
// and is named.
TEST_F(MesBloqueadoMientras, TheRecoveryKeepsTheJournalOfAMonthLockedMeanwhile) {
    const auto antes = foto();
    {
        auto otra = db::Database::open(s.BaseEmpresa.path(), [&] {
            db::Database::Options o;
            o.password = s.ClaveBase;
            return o;
        }());
        otra.execute("UPDATE xCtbCierres SET Abril = 1 WHERE " + db::quoteName("Año") + " = '2024'");
    }
    ASSERT_EQ(s.MesBloqueado, 0);
    // A destination line the recovery with its destinations would make again.
    s.BaseEmpresa.execute("DELETE FROM Tr052024 WHERE Chain <> 0 AND Registro = (SELECT MAX(Registro) FROM Tr052024 "
                          "WHERE Chain <> 0)");
    const auto diario = foto().at("Tr052024");
    recovery::Avance silencio;
    const auto r = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, true});
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_NE(std::find(r.periodosBloqueados.begin(), r.periodosBloqueados.end(), "Abril"), r.periodosBloqueados.end());
    EXPECT_TRUE(foto().at("Tr052024") == diario);
    (void)antes;
}

} // namespace
} // namespace vorlan::test
