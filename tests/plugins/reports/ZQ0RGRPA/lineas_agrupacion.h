#pragma once
// The posted company-year with what the grouping reports' suites add: an income account
// (Ingreso_Egreso "A") and an unmarked one, both taking part as income or cost, the groupings
// "1", "101" and "101001", and lines of periods 03 and 04 on them: inside the range 01/03/2024 to
// 30/04/2024 (both ends), before and after it, and one of NGrupo 1.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "AgrupacionxCta.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "reportes_prueba.h"

namespace vorlan::test {

using db::Currency;
namespace ag = plugins::agrupacion;

inline Currency U(long long unidades) { return Currency::fromUnits(unidades); }

inline constexpr const char* kIngreso = "7099901";   // income account ("A")
inline constexpr const char* kGasto = "6099901";     // account with no income/expense mark: an expense

// `p` holds the session values of the command `clave()`.
class Agrupacion : public ReporteContable {
protected:
    void SetUp() override {
        ReporteContable::SetUp();
        if (HasFatalFailure()) return;
        p = parametros(clave());
        db::Database& e = s.BaseEmpresa;
        e.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Costo_Ingreso, Costo_Egreso, Ingreso_Egreso) VALUES (?1, 'VENTAS AGRUPADAS', 1, 0, 'A')",
                  {db::Value(kIngreso)});
        e.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Costo_Ingreso, Costo_Egreso, Ingreso_Egreso) VALUES (?1, 'GASTOS AGRUPADOS', 0, 1, '')",
                  {db::Value(kGasto)});
        e.execute("DELETE FROM Ag2024 WHERE Codigo IN ('1', '101', '101001')");
        for (const char* c : {"1", "101", "101001"})
            e.execute("INSERT INTO Ag2024 (Codigo, Nombre, Longitud) VALUES (?1, ?2, ?3)",
                      {db::Value(c), db::Value(std::string("AGRUPACION ") + c), db::Value(static_cast<std::int64_t>(std::strlen(c)))});
        struct L { const char* mes; const char* cuenta; const char* grupo; int ngrupo; const char* fecha; long long debe, haber, debeME, haberME; };
        for (const L& l : {
                 L{"03", kIngreso, "101", 0, "2024-03-01", 0, 5, 0, 2},          // first day of the range: in
                 L{"03", kIngreso, "101", 0, "2024-03-10", 0, 100, 0, 30},
                 L{"03", kIngreso, "101", 0, "2024-03-15", 30, 0, 10, 0},        // a refund
                 L{"04", kIngreso, "1", 0, "2024-04-01", 0, 50, 0, 15},
                 L{"04", kIngreso, "101001", 0, "2024-04-30", 20, 0, 6, 0},      // last day: in, debit only
                 L{"04", kIngreso, "1", 1, "2024-04-02", 0, 999, 0, 999},        // NGrupo 1: out
                 L{"04", kIngreso, "1", 0, "2024-05-01", 0, 777, 0, 777},        // after the range: out
                 L{"03", kIngreso, "101", 0, "2024-02-29", 0, 888, 0, 888},      // before the range: out
                 L{"04", kGasto, "101", 0, "2024-04-10", 40, 10, 12, 3},
             })
            e.execute("INSERT INTO Tr" + std::string(l.mes) + "2024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Grupo, NGrupo, Fecha_Documento,"
                      " Detalle, DebeMN, HaberMN, DebeME, HaberME) VALUES ('005', '000077', '005000077', ?1, ?2, ?3, ?4, ?5, 'PRUEBA', ?6, ?7, ?8, ?9)",
                      {db::Value(l.mes), db::Value(l.cuenta), db::Value(l.grupo), db::Value(static_cast<std::int64_t>(l.ngrupo)),
                       db::Value(*db::Date::parse(l.fecha)), db::Value(U(l.debe)), db::Value(U(l.haber)), db::Value(U(l.debeME)),
                       db::Value(U(l.haberME))});
    }

    virtual std::string clave() const { return "SAgrupacion"; }

    // The work tables of a dialog-free build, made as the dialog makes them.
    ag::DatosAgrupacion datos() {
        ag::DatosAgrupacion d;
        d.empresa = &s.BaseEmpresa;
        d.trabajo = &s.BaseTrabajo;
        d.ano = "2024";
        d.mes = "05";
        d.cia = p.tcCia;
        d.ruc = p.tcRUC;
        d.usuario = p.tpsUserName;
        d.fechSys = "31/05/2024";
        d.lineas = "Z90001";
        d.resumen = "Z90002";
        d.agrupaciones = "Z90003";
        d.auxiliares = "Z90004";
        plugins::Archivodb gestor;
        ag::CrearTablas(gestor, *p.tdb, d, p.tiLongCta);
        ag::CopiarAgrupaciones(d);
        return d;
    }

    static ag::OpcionesAgrupacion opciones(const char* cuenta, bool nacional = true) {
        ag::OpcionesAgrupacion o;
        o.cuenta = cuenta;
        o.nombreCuenta = "VENTAS AGRUPADAS";
        o.textoInicial = "01/03/2024";
        o.textoFinal = "30/04/2024";
        o.inicial = *db::Date::parse(o.textoInicial);
        o.final = *db::Date::parse(o.textoFinal);
        o.nacional = nacional;
        return o;
    }

    using Fila = std::tuple<std::string, long long, long long, Currency>;   // Cuenta, Grupo, SubGrupo, Saldo1
    std::vector<Fila> resumen(const std::string& tabla) {
        std::vector<Fila> r;
        auto st = s.BaseTrabajo.prepare("SELECT Cuenta, Grupo, SubGrupo, Saldo1 FROM " + db::quoteName(tabla) + " ORDER BY Cuenta");
        while (st.step()) r.emplace_back(st.columnText(0), st.columnInt(1), st.columnInt(2), st.columnCurrency(3));
        return r;
    }

    common::ParametrosdeSesion p;
};

} // namespace vorlan::test
