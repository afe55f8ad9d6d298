// The statement of changes in equity (format 3.19): an opening row and one row per line of the
// layout, twelve amount columns each and their total, into the first work table of the window.
#include <map>
#include <stdexcept>

#include "Constructores.h"
#include "DisenoPatrimonio.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "common/clsCalculoSaldos.h"
#include "db/text.h"

namespace vorlan::plugins::libros {

namespace {

using db::Currency;
using Columnas = std::array<Currency, kColumnasPatrimonio>;

Currency Suma(const Columnas& c) {
    Currency t;
    for (const auto& v : c) t += v;
    return t;
}

struct Calculo {
    const common::clsCalculoSaldos& saldos;
    const std::string& tabla;
    std::string auxiliar = std::string(11, ' ');
    std::string centro;

    Currency Saldo(const std::string& cuenta, int desde, int hasta) const {
        return saldos.SaldoCuenta(cuenta, auxiliar, centro, tabla, desde, hasta);
    }
};

// The year's result up to the processing period: the balances of the two-digit accounts 10 to 59
// (positive a profit, negative a loss).
Currency ResultadoDelEjercicio(db::Database& empresa, const Calculo& c, int longitud, int periodo) {
    auto q = empresa.prepare("SELECT Cuenta FROM " + db::quoteName(c.tabla) +
                             " WHERE Cuenta BETWEEN ?1 AND ?2 AND Tipo = '01' AND Longitud = 2 ORDER BY Cuenta");
    q.bind(1, db::Value(CuentaDesde("10", longitud))).bind(2, db::Value(CuentaDesde("59", longitud)));
    Currency r;
    while (q.step()) r += c.Saldo(q.columnText(0), 1, periodo);
    return r;
}

// The amount of one configured account in a cell of a line: its movement from January up to the
// processing period; "891" the profit and "892" the loss of the year; "-" turns it around.
Currency ImporteCuentaPatrimonio(const std::string& cuenta, const std::string& signo, Currency resultado,
                                 const Calculo& c, int longitud, int periodo) {
    const std::string recortada = db::text::trim(cuenta);
    if (recortada.empty()) return {};
    Currency a;
    if (recortada == "891")
        a = resultado > Currency() ? resultado : Currency();
    else if (recortada == "892")
        a = resultado < Currency() ? resultado : Currency();
    else
        a = c.Saldo(common::clsCadenas::PadRight(cuenta, longitud), 2, periodo);
    return signo == "-" ? -a : a;
}

} // namespace

Preparacion PrepararFormato3_19(const ContextoLibro& c) {
    const auto& s = c.sesion;
    db::Database& empresa = *s.tdbEmpresa;
    db::Database& trabajo = *s.tdbWork;
    const std::string& tabla = c.trabajo[0];
    const int longitud = s.tiLongCta;
    const int periodo = std::stoi(s.tcMesPro);

    Preparacion p;
    p.archivo = "Formato3_19.rpt";
    p.orientacion = 1;   // twelve columns: never portrait
    p.tablas = {{"xCtb", tabla}};
    p.parametros.push_back({"CIA", db::Value(s.tcCia), 4});
    p.parametros.push_back({"MESANO", db::Value("PERIODO " + s.tcAnoPro), 4});
    p.parametros.push_back({"USER", db::Value(s.tpsUserName), 4});
    p.parametros.push_back({"MONEDA", db::Value(c.extranjera ? "Moneda Extranjera" : "Moneda Nacional"), 4});
    p.parametros.push_back({"RUC", db::Value(s.tcRUC), 4});
    for (const auto& t : LeerTitulosPatrimonio(empresa))
        for (int k = 0; k < kColumnasPatrimonio; ++k)
            p.parametros.push_back({"TIT" + db::text::trim(t.codigo) + std::to_string(k + 1),
                                    db::Value(t.titulo[static_cast<std::size_t>(k)]), 4});

    const auto cuentas = LeerCuentasPatrimonio(empresa);
    if (cuentas.empty()) throw std::runtime_error("No existe configuración del Reporte...");
    std::map<std::string, std::string> nombres;
    for (const auto& l : LeerLineasPatrimonio(empresa)) nombres.emplace(l.codigo, l.nombre);

    common::clsCalculoSaldos saldos(empresa, longitud);
    saldos.Periodo(s.tcMesPro);
    const Calculo calculo{saldos, c.B(), std::string(11, ' '), std::string(static_cast<std::size_t>(longitud), ' ')};

    struct Fila {
        std::string codigo, nombre;
        Columnas columnas{};
    };
    std::vector<Fila> filas;
    // The opening row goes through every account row, whatever its line; "891" and "892" are
    // read there as the accounts they are.
    Fila apertura{"  ", "Saldo Inicial", {}};
    for (const auto& f : cuentas)
        for (std::size_t k = 0; k < kColumnasPatrimonio; ++k) {
            if (db::text::trim(f.cuenta[k]).empty()) continue;
            const Currency b = calculo.Saldo(f.cuenta[k], 1, 1);
            apertura.columnas[k] += f.signo[k] == "-" ? -b : b;
        }
    filas.push_back(apertura);

    const Currency resultado = ResultadoDelEjercicio(empresa, calculo, longitud, periodo);
    for (std::size_t i = 0; i < cuentas.size();) {
        Fila linea;
        linea.codigo = cuentas[i].codigo;
        const auto n = nombres.find(linea.codigo);
        // A line without its name row prints without a name.
        if (n != nombres.end()) linea.nombre = NombreLineaPatrimonio(n->second);
        for (; i < cuentas.size() && cuentas[i].codigo == linea.codigo; ++i)
            for (std::size_t k = 0; k < kColumnasPatrimonio; ++k)
                linea.columnas[k] += ImporteCuentaPatrimonio(cuentas[i].cuenta[k], cuentas[i].signo[k], resultado,
                                                             calculo, longitud, periodo);
        filas.push_back(std::move(linea));
    }

    // The work table in one transaction: a failure leaves it as it was.
    const db::TableDef def = c.gestor.EstructuraCTB(*s.tdb, "xCtbPatrimonio", tabla, longitud);
    auto tx = trabajo.transaction();
    if (trabajo.hasTable(tabla)) trabajo.dropTable(tabla);
    trabajo.createTable(def);
    std::string sql = "INSERT INTO " + db::quoteName(tabla) + " (Codigo, Nombre";
    for (int k = 1; k <= kColumnasPatrimonio; ++k) sql += ", Columna" + std::to_string(k);
    sql += ", Total) VALUES (?1, ?2";
    for (int k = 0; k <= kColumnasPatrimonio; ++k) sql += ", ?" + std::to_string(3 + k);
    sql += ")";
    auto ins = trabajo.prepare(sql);
    for (const auto& f : filas) {
        ins.reset();
        ins.bind(1, db::Value(f.codigo)).bind(2, db::Value(f.nombre));
        for (int k = 0; k < kColumnasPatrimonio; ++k) ins.bind(3 + k, db::Value(f.columnas[static_cast<std::size_t>(k)]));
        ins.bind(3 + kColumnasPatrimonio, db::Value(Suma(f.columnas)));
        ins.run();
    }
    tx.commit();
    p.registros = static_cast<std::int32_t>(filas.size());
    return p;
}

} // namespace vorlan::plugins::libros
