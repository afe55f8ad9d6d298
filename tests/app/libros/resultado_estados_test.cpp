// The result of the year on a company as a new user gets it (the program's own company, its
// chart, destinations and statement designs), with a few vouchers posted through the voucher
// window's line command: a service purchase whose expense makes its class 9 / 79 pair, two more
// with a cost centre (one of class 0, one an analytical account of class 9), a sale, a purchase of goods that enters the inventory and its cost of
// sales, wages. In every period from the opening to the closing:
// - the printed balance sheet balances and its result is the journal's;
// - both printed statements of results (by function, by nature) end in that result;
// - the books of the statements (3.1, 3.19, 3.20, 3.24) carry it too, their balance sheet
//   balances, and each line of the three statements is its formula's accounts as the journal
//   holds them (a cost centre's line counted once, on its own account).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0RBGEN/BalanceGeneral.h"
#include "ZQ0RBGEN/frmRBGeneral.h"
#include "ZQ0RGAPE/GanyPerdidas.h"
#include "ZQ0RGAPE/frmRGanyPerdidas.h"
#include "clsCadenas.h"
#include "empresa_contable.h"
#include "host/Despachador.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui/messages.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;

constexpr const char* kTablaEstado = "EstadoPrueba";

// The vouchers of the year, each line through the window's new-line command.
void Asientos(shell::Sesion& t) {
    t.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
    for (const auto& [codigo, nombre] : std::vector<std::pair<std::string, std::string>>{
             {contable::kProveedor, "Proveedora del Norte S.A."}, {contable::kCliente, "Cliente del Sur S.A.C."}})
        t.BaseEmpresa.execute("INSERT INTO " + db::quoteName(t.ArchivosEmpresa[shell::tabla::Au]) +
                                  " (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES (?1, ?2, '6', ?1)",
                              {Value(codigo), Value(nombre)});
    ui::ScriptedMessages mensajes;
    contable::Asentador a(t);
    using V = std::vector<vouchers::EntradaLinea>;
    const auto compra = [&](const char* cuenta, const char* neto, const char* igv, const char* total, const char* numero,
                            const std::string& centro) {
        auto gasto = a.documento(cuenta, neto, "0", contable::kProveedor, "01", "F001", numero);
        gasto.CentroCosto = centro;
        return V{gasto, a.documento("40111", igv, "0", contable::kProveedor, "01", "F001", numero),
                 a.documento("4212", "0", total, contable::kProveedor, "01", "F001", numero)};
    };
    a.periodo("02");
    a.dia(10);
    ASSERT_TRUE(a.voucher("600", "000001", compra("63111", "300.00", "54.00", "354.00", "00000101", "")));
    a.dia(15);
    ASSERT_TRUE(a.voucher("600", "000002", compra("63111", "250.00", "45.00", "295.00", "00000102", "0101")));
    a.periodo("03");
    a.dia(5);
    ASSERT_TRUE(a.voucher("700", "000001",
                          V{a.documento("1212", "2360.00", "0", contable::kCliente, "01", "F001", "00000001"),
                            a.documento("40111", "0", "360.00", contable::kCliente, "01", "F001", "00000001"),
                            a.documento("70121", "0", "2000.00", contable::kCliente, "01", "F001", "00000001")}));
    a.periodo("04");
    a.dia(8);
    ASSERT_TRUE(a.voucher("600", "000001", compra("6011", "1000.00", "180.00", "1180.00", "00000103", "")));
    a.dia(20);
    ASSERT_TRUE(a.voucher("006", "000001", V{a.linea("69121", "600.00", "0"), a.linea("20111", "0", "600.00")}));
    a.periodo("05");
    a.dia(12);
    // The cost centre an analytical account of the sales' expenses.
    ASSERT_TRUE(a.voucher("600", "000001", compra("63111", "100.00", "18.00", "118.00", "00000104", "951")));
    a.dia(30);
    ASSERT_TRUE(a.voucher("006", "000001", V{a.linea("6211", "1000.00", "0"), a.linea("4111", "0", "1000.00")}));
    for (const auto& b : mensajes.boxes()) ADD_FAILURE() << b.text;
}

class ResultadoEstados : public EmpresaPrueba {
protected:
    void SetUp() override {
        s.ClaveBase = "qzk";
        s.FechaTrabajo = "30-05-2024";
        abrirEmpresa("05", "resultado-estados", Asientos);
        if (HasFatalFailure()) return;
        db::Database::Options o;
        o.readOnly = true;
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB, o);
        db::TableDef def = modelos.tableDef("xCtbMEstFin");
        def.name = kTablaEstado;
        def.indexes.clear();
        s.BaseTrabajo.createTable(def);
    }

    void Periodo(int p) {
        s.MesProceso = common::clsCadenas::PadLeft(std::to_string(p), 2, "0");
        shell::InitTableNames(s);
    }

    common::ParametrosdeSesion parametros(const char* key) {
        const app::Comando* c = app::BuscarComando(key);
        EXPECT_NE(c, nullptr) << key;
        return shell::ParametrosPlugin(s, *c, nullptr);
    }

    // Debits less credits of the journal lines of periods 1..hasta whose account begins with
    // `prefijo` (every account when empty), national currency.
    Currency Diario(int hasta, const std::string& prefijo) {
        Currency r;
        for (int p = 1; p <= hasta; ++p) {
            const std::string t = "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024";
            if (!s.BaseEmpresa.hasTable(t)) continue;
            auto q = s.BaseEmpresa.prepare("SELECT COALESCE(SUM(DebeMN), 0), COALESCE(SUM(HaberMN), 0) FROM " +
                                           db::quoteName(t) + " WHERE substr(Cuenta, 1, length(?1)) = ?1");
            q.bind(1, Value(prefijo));
            if (q.step()) r += q.columnCurrency(0) - q.columnCurrency(1);
        }
        return r;
    }
    // The result of the year as the journal holds it: the net assets, debits less credits of
    // classes 1 to 5 (a profit positive).
    Currency Resultado(int hasta) {
        Currency r;
        for (const char* c : {"1", "2", "3", "4", "5"}) r += Diario(hasta, c);
        return r;
    }
    // A shipped formula, "[a] + [b] ..." or "-([a] + [b] ...)", over the journal's balances.
    Currency Formula(const std::string& formula, int hasta) {
        Currency r;
        for (std::size_t i = formula.find('['); i != std::string::npos; i = formula.find('[', i + 1))
            r += Diario(hasta, formula.substr(i + 1, formula.find(']', i) - i - 1));
        return formula.rfind("-(", 0) == 0 ? -r : r;
    }

    // The item of the design's line `nombre` of the statement `estado`.
    std::string Rubro(const std::string& estado, const std::string& nombre) {
        auto v = s.BaseEmpresa.scalar("SELECT Rubro FROM xCtbMEstFin WHERE Prefijo = ?1 AND Nombre = ?2",
                                      {Value(estado), Value(nombre)});
        EXPECT_TRUE(v && !v->isNull()) << estado << " " << nombre;
        return v && !v->isNull() ? v->toText() : std::string();
    }

    // A statement's book written to its file: the amounts of its records by item (the first
    // amount; for the equity statement the amount of column `columna`).
    std::map<std::string, Currency> Libro(const std::string& estado, const std::string& mes, int columna = 0) {
        plugins::GenerarEstadosFinancieros g;
        g.tcAnoPro("2024");
        g.tcMesPro(mes);
        g.tdbEmpresa(&s.BaseEmpresa);
        g.tdbWorkArea(&s.BaseTrabajo);
        g.tiLongCta("7");
        const bool cp = estado == "CP";
        EXPECT_GT(cp ? g.PrepararEstadosFinancierosPatrimonio(kTablaEstado, estado)
                     : g.PrepararEstadosFinancierosSaldos(kTablaEstado, estado),
                  0);
        const auto archivo = tmp.path() / (estado + mes + ".txt");
        grid::XArrayDB sinUso;
        if (cp) g.ImprimirEstadosFinancierosPatrimonio(archivo, sinUso, kTablaEstado);
        else g.ImprimirEstadosFinancieros(archivo, sinUso, kTablaEstado);
        std::ifstream in(archivo, std::ios::binary);
        std::map<std::string, Currency> r;
        for (std::string linea; std::getline(in, linea);) {
            std::vector<std::string> f;
            for (std::size_t a = 0, b; (b = linea.find('|', a)) != std::string::npos; a = b + 1) f.push_back(linea.substr(a, b - a));
            if (f.size() < static_cast<std::size_t>(4 + columna)) {
                ADD_FAILURE() << linea;
                continue;
            }
            r[f[2]] = *Currency::parse(f[3 + static_cast<std::size_t>(columna)]);
        }
        return r;
    }
};

TEST_F(ResultadoEstados, EveryStatementEndsInTheJournalsResultAndTheBalanceSheetBalances) {
    ui::ScriptedMessages mensajes;
    // The design's formulas of the statements of one amount, by statement and item.
    std::map<std::string, std::map<std::string, std::string>> formulas;
    {
        auto q = s.BaseEmpresa.prepare("SELECT Prefijo, Rubro, Formula FROM xCtbMEstFin WHERE Prefijo IN ('BG', 'GP', 'ER') "
                                       "AND Rubro <> ''");
        while (q.step()) formulas[q.columnText(0)][q.columnText(1)] = q.columnText(2);
    }
    ASSERT_EQ(formulas.size(), 3u);
    bool conResultado = false;
    for (int p = 1; p <= 14; ++p) {
        SCOPED_TRACE("periodo " + std::to_string(p));
        Periodo(p);
        const Currency resultado = Resultado(p);
        conResultado = conResultado || !resultado.isZero();

        // The printed balance sheet (two columns): both sides, and its result.
        {
            plugins::frmRBGeneral d(parametros("Formato_3_1"));
            plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
            plugins::balance::Opciones o;
            o.modelo = plugins::balance::Modelo::Horizontal;
            c.Construir(o);
            auto q = s.BaseTrabajo.prepare("SELECT Nombre1, Saldo1, Saldo3 FROM " + db::quoteName(d.Tablas().balanceT) +
                                           " ORDER BY IdReg DESC LIMIT 1");
            ASSERT_TRUE(q.step());
            EXPECT_EQ(q.columnText(0), "Total Activo");
            EXPECT_EQ(q.columnCurrency(1).toPlain(), q.columnCurrency(2).toPlain());
            auto r = s.BaseTrabajo.scalar("SELECT Saldo1 FROM " + db::quoteName(d.Tablas().general) + " WHERE TRIM(Cuenta) = '89'");
            ASSERT_TRUE(r);
            EXPECT_EQ(r->toCurrency().toPlain(), resultado.toPlain()) << "balance general impreso";
        }
        // The printed statements of results, by function and by nature: the year to date.
        for (const auto& [key, formato] : {std::pair{"Formato_3_20", "001"}, std::pair{"reNaturaleza", "002"}}) {
            plugins::frmRGanyPerdidas d(parametros(key));
            plugins::ganyper::ConstructorGanyPer c(d.Sesion(), d.Tabla(), d.GestorBases());
            plugins::ganyper::Opciones o;
            o.todos = true;
            c.Construir(formato, "Naturaleza", o);
            auto r = s.BaseTrabajo.scalar("SELECT Monto13 FROM " + db::quoteName(d.Tabla()) +
                                          " WHERE TRIM(Rubros) = 'RESULTADO DEL EJERCICIO'");
            ASSERT_TRUE(r) << formato;
            EXPECT_EQ(r->toCurrency().toPlain(), resultado.toPlain()) << "estado de resultados impreso " << formato;
        }
        // The books.
        const std::string mes = s.MesProceso;
        for (const auto& [estado, lineas] : formulas) {
            const auto libro = Libro(estado, mes);
            for (const auto& [rubro, formula] : lineas) {
                ASSERT_TRUE(libro.contains(rubro)) << rubro;
                EXPECT_EQ(libro.at(rubro).toPlain(), Formula(formula, p).toPlain()) << rubro << " " << formula;
            }
        }
        const auto bg = Libro("BG", mes);
        EXPECT_EQ(bg.at(Rubro("BG", "TOTAL ACTIVO")).toPlain(), bg.at(Rubro("BG", "TOTAL PASIVO Y PATRIMONIO")).toPlain());
        EXPECT_EQ(bg.at(Rubro("BG", "Resultado del Ejercicio")).toPlain(), resultado.toPlain()) << "3.1";
        EXPECT_EQ(Libro("GP", mes).at(Rubro("GP", "RESULTADO DEL EJERCICIO")).toPlain(), resultado.toPlain()) << "3.20";
        EXPECT_EQ(Libro("ER", mes).at(Rubro("ER", "RESULTADO DEL EJERCICIO")).toPlain(), resultado.toPlain()) << "3.24";
        // 3.19: the result of the year in its column of accumulated results (P6).
        EXPECT_EQ(Libro("CP", mes, 6).at(Rubro("CP", "Resultado integral del ejercicio")).toPlain(), resultado.toPlain()) << "3.19";
    }
    // Sales 2,000 less services 650, the cost of the goods sold 600 and wages 1,000.
    EXPECT_EQ(Resultado(13).toPlain(), "-250.00");
    EXPECT_TRUE(conResultado);
    for (const auto& b : mensajes.boxes()) ADD_FAILURE() << b.text;
}

// Every two-digit account of the shipped chart stands once in the balance sheet's totals: on the
// assets' side or on that of liabilities and equity, the result's classes included.
TEST_F(ResultadoEstados, TheBalanceSheetTotalsTakeEveryClassOnce) {
    std::map<std::string, std::string> totales;
    for (const char* nombre : {"TOTAL ACTIVO", "TOTAL PASIVO Y PATRIMONIO"}) {
        auto v = s.BaseEmpresa.scalar("SELECT Formula FROM xCtbMEstFin WHERE Prefijo = 'BG' AND Nombre = ?1", {Value(nombre)});
        ASSERT_TRUE(v && !v->isNull()) << nombre;
        totales[nombre] = v->toText();
    }
    auto q = s.BaseEmpresa.prepare("SELECT TRIM(Cuenta) FROM Pl2024 WHERE Longitud = 2 ORDER BY Cuenta");
    int cuentas = 0;
    while (q.step()) {
        const std::string termino = "[" + q.columnText(0) + "]";
        int veces = 0;
        for (const auto& [rubro, f] : totales)
            for (std::size_t i = f.find(termino); i != std::string::npos; i = f.find(termino, i + 1)) ++veces;
        EXPECT_EQ(veces, 1) << termino;
        ++cuentas;
    }
    EXPECT_GT(cuentas, 50);
}

} // namespace
} // namespace vorlan::test
