/*
 * Turns the spending of a fixed fund into a sheet of rows, words its heading, and stores the sheet
 * in a work table. GastosFondo reads the company database and returns the lines with a running
 * balance and a closing total row; GrabarDetalleFondo takes such a vector and writes it to the
 * work database. The Total flag is what tells the two kinds of row apart on the way.
 */
#include "fondo/GastosFondo.h"

#include <stdexcept>

#include "clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "NombresTablas.h"

namespace vorlan::queries {

std::vector<LineaFondo> GastosFondo(shell::Sesion& s, const vouchers::FondoFijo& fondo) {
    if (!s.BaseEmpresa.isOpen()) throw std::runtime_error("La base de datos de la empresa no está abierta.");
    const std::string lineas = vouchers::LineasHastaElPeriodo(
        s, "Tipo, Numero, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, DebeMN, DebeME, "
           "Detalle, Mes, Debe, FF, Chain");
    const std::string auxiliares = db::quoteName(s.ArchivosEmpresa[shell::tabla::Au]);
    // The name comes from a scalar subquery with LIMIT 1, not from a join, so an auxiliary that is
    // missing or repeated neither drops nor doubles a spending line. A null Chain counts as 0. The
    // ORDER BY matters for the amounts too, because the balance is worked out in reading order.
    auto st = s.BaseEmpresa.prepare(
        "WITH lineas AS (" + lineas + ") SELECT Fecha_Documento, Auxiliar, (SELECT substr(a.Nombre, 1, 20) FROM " +
        auxiliares + " a WHERE a.Auxiliar = l.Auxiliar LIMIT 1), Tipo_Documento, Serie_Documento, Numero_Documento, "
        "DebeMN, DebeME, Detalle, Tipo, Numero, Mes FROM lineas l WHERE FF = ?1 AND Debe > 0 AND COALESCE(Chain, 0) = 0 "
        "ORDER BY Fecha_Documento, Auxiliar, Tipo_Documento, Numero_Documento");
    st.bind(1, db::Value(fondo.FF));
    std::vector<LineaFondo> r;
    // With a Monto of 1000 and payments of 300 and 250, the lines get balances of 700 and 450 and
    // the total row a Pago of 550.
    db::Currency saldo = fondo.Monto, gastado;
    const bool nacional = fondo.Moneda == "N";
    while (st.step()) {
        LineaFondo l;
        l.Orden = static_cast<int>(r.size()) + 1;
        l.FechaDocumento = db::Date::parse(st.columnText(0));
        l.Auxiliar = st.columnText(1);
        l.NombreAuxiliar = st.columnText(2);
        l.TipoDocumento = st.columnText(3);
        l.SerieDocumento = st.columnText(4);
        l.NumeroDocumento = st.columnText(5);
        // Result columns count from 0: 6 is DebeMN and 7 is DebeME, which serves every Moneda
        // other than "N".
        l.Pago = db::Currency::fromRaw(st.columnInt(nacional ? 6 : 7));
        saldo = saldo - l.Pago;
        gastado = gastado + l.Pago;
        l.Saldo = saldo;
        l.Detalle = st.columnText(8);
        l.Tipo = st.columnText(9);
        l.Numero = st.columnText(10);
        l.Mes = st.columnText(11);
        r.push_back(std::move(l));
    }
    LineaFondo total;
    total.Orden = static_cast<int>(r.size()) + 1;
    total.NumeroDocumento = "Total";
    total.Pago = gastado;
    total.Total = true;
    r.push_back(std::move(total));
    return r;
}

std::string MonedaFondo(const vouchers::FondoFijo& fondo) {
    return fondo.Moneda == "N" ? "MONEDA NACIONAL" : "MONEDA EXTRANJERA";
}

std::string NombrePeriodo(const std::string& mes) {
    // The check comes before stoi, which throws on text that is no number; a period that fails it
    // gives an empty name. NombreMes counts from 0, so "02" asks for month 1.
    const int n = common::EsMesProceso(mes) ? std::stoi(mes) : 0;
    return n >= 1 ? db::text::upper(db::text::trim(common::clsCadenas::NombreMes(n - 1))) : std::string();
}

std::string TituloFondo(const shell::Sesion& s, const vouchers::FondoFijo& fondo) {
    return "FONDO FIJO NRO: " + fondo.FF + " DEL " + NombrePeriodo(s.MesProceso) + " DEL " + s.AnoProceso + " EN " +
           MonedaFondo(fondo);
}

void GrabarDetalleFondo(shell::Sesion& s, const std::string& tabla, const std::vector<LineaFondo>& lineas) {
    const std::string t = db::quoteName(tabla);
    auto tx = s.BaseTrabajo.transaction();
    s.BaseTrabajo.execute("DELETE FROM " + t);
    for (const LineaFondo& l : lineas) {
        if (l.Total) {
            s.BaseTrabajo.execute("INSERT INTO " + t + " (ORDEN, Numero_Documento, HaberMN) VALUES (?1, ?2, ?3)",
                                  {db::Value(l.Orden), db::Value(l.NumeroDocumento), db::Value(l.Pago)});
            continue;
        }
        // Pago goes to HaberMN and Saldo to HaberME whatever the fund's currency, and the
        // auxiliary's name goes to Numero_Referencia. A line without a date stores null.
        s.BaseTrabajo.execute(
            "INSERT INTO " + t + " (ORDEN, Fecha_Documento, Auxiliar, Numero_Referencia, Tipo_Documento, Serie_Documento, "
            "Numero_Documento, HaberMN, HaberME, Detalle, Tipo, Numero, Mes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
            "?11, ?12, ?13)",
            {db::Value(l.Orden), l.FechaDocumento ? db::Value(*l.FechaDocumento) : db::Value::null(), db::Value(l.Auxiliar),
             db::Value(l.NombreAuxiliar), db::Value(l.TipoDocumento), db::Value(l.SerieDocumento),
             db::Value(l.NumeroDocumento), db::Value(l.Pago), db::Value(l.Saldo), db::Value(l.Detalle), db::Value(l.Tipo),
             db::Value(l.Numero), db::Value(l.Mes)});
    }
    tx.commit();
}

} // namespace vorlan::queries
