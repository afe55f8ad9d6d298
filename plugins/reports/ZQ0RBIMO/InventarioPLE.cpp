// The electronic books 3.8 (the documents of the inventory book's configured accounts) and 3.9
// (the intangibles), built in the work database through the company-year connection with the
// work database attached by its path, so the report reads the very tables written here.
#include <optional>
#include <set>
#include <stdexcept>

#include "LibroInventarioDatos.h"
#include "LibrosPLE.h"
#include "ObraInventario.h"
#include "ClaveMovimiento.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"

namespace vorlan::plugins::libros {

namespace {

ContextoLibro ContextoObra(const ContextoPLE& c) { return ContextoLibro{c.sesion, c.gestor, c.tablas, {}}; }

std::string Texto(const db::Statement& q, int i) {
    const db::Value v = common::clsCadenas::LeerCampo(q, i);
    return v.isNull() ? std::string() : v.toText();
}

// One document: the rows of one auxiliary, kind and number, with the texts of its first row.
struct Documento {
    std::string cuenta, auxiliar, tipo, numero, denominacion, tipoAccion, intangible, detalle, busqueda;
    std::string primero;   // the movement key of the document's first posted line, when kept
    db::Value fecha;
    db::Currency importe, valor, segunda;
    double cantidad = 0;
};

} // namespace

PreparacionPLE PrepararLibroInventario(const ContextoPLE& c, const std::string& codigo) {
    const auto& s = c.sesion;
    const std::string &tDoc = c.TablaTrabajo(1), &tPlan = c.TablaTrabajo(3), &tAux = c.TablaTrabajo(4),
                      &tSal = c.TablaTrabajo(5);
    const ContextoLibro lc = ContextoObra(c);
    ObraInventario obra(lc);
    db::Database& e = obra.empresa();
    auto tx = obra.Escritura();
    obra.Crear("xCtbNum", tDoc);
    obra.Crear("xCtbPla", tPlan);
    obra.Copiar(c.tablas.Pl, tPlan);
    obra.Crear("xCtbAux", tAux);
    obra.Copiar(c.tablas.Au, tAux);
    obra.Crear("xCtbSal", tSal);
    obra.Copiar(c.tablas.Sa, tSal);

    const auto lineas = LeerLineasLibro(e, codigo);
    std::set<std::string> cuentas;
    for (const auto& l : lineas)
        for (int i : {0, 1})
            if (const std::string t = db::text::trim(l.cuentas[static_cast<std::size_t>(i)]); !t.empty()) cuentas.insert(t);

    if (!cuentas.empty()) {
        std::string en;
        std::vector<db::Value> v;
        for (const auto& x : cuentas) {
            v.emplace_back(x);
            en += (en.empty() ? "?" : ", ?") + std::to_string(v.size());
        }
        // A table kept from before the documents carried their first line's key has no Primero.
        const std::string primero = e.tableDef(c.tablas.SN).field("Primero") ? "Primero" : "''";
        // A document's rows are read together (by auxiliary, kind and number), so they make one
        // detail row wherever their accounts sort.
        auto q = e.prepare("SELECT Cuenta, Auxiliar, Tipo, Serie, Numero, Denominacion, Tipo_Accion, Intangible, "
                           "Detalle, Fecha, Cantidad, Valor, BusquedaDoc, " + primero + " FROM " + obra.Empresa(c.tablas.SN) +
                           " WHERE Tipo <> '00' AND trim(Cuenta) IN (" + en + ") ORDER BY Auxiliar, Tipo, Numero, Cuenta");
        q.bindAll(v);
        auto alta = e.prepare("INSERT INTO " + obra.Trabajo(tDoc) +
                              " (Cuenta, Auxiliar, Tipo, Numero, Denominacion, Tipo_Accion, Intangible, Detalle, Fecha,"
                              " Apertura_Debe, Cantidad, Valor, Apertura_Haber, BusquedaDoc, Primero, UltimoPropio)"
                              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        // The title's code of the book (annex 3 table 15): the published code (Abreviatura) of
        // the document's kind of security in the code table "DV"; a code not in it as stored.
        auto titulo = e.prepare("SELECT Abreviatura FROM " + obra.Empresa(c.tablas.Gr) +
                                " WHERE Prefijo = 'DV' AND trim(Codigo) = ?1");
        const auto codigoTitulo = [&](const std::string& denominacion) {
            const std::string d = db::text::trim(denominacion);
            if (d.empty()) return d;
            titulo.reset();
            titulo.bind(1, db::Value(d));
            const std::string publicado = titulo.step() && !titulo.isNull(0) ? db::text::trim(titulo.columnText(0)) : std::string();
            titulo.reset();
            return publicado.empty() ? d : publicado;
        };
        common::clsCalculoSaldos saldos(e, s.tiLongCta);
        saldos.Periodo(s.tcMesPro);
        // The book names the journal's record of the line that records the security (fields 2 and
        // 3: its voucher's operation code and the line's correlative, as the journal writes them),
        // kept in the work row's Primero and UltimoPropio, and takes the title's unit value from
        // that line: the document's rows add up the value of each of its lines. A document whose
        // first line is not known keeps its kind and number and its summed value.
        const std::string& ano = s.tcAnoPro;
        const auto valorDeLinea = [&](const common::LineaDeMovimiento& l) -> std::optional<db::Currency> {
            const std::string tr = "Tr" + l.periodo + ano;
            if (!db::isValidName(tr) || !e.hasTable(tr)) return std::nullopt;
            auto& linea = e.cached("SELECT Valor FROM " + db::quoteName(tr) +
                                   " WHERE TipoNumero = ?1 AND ORDEN = ?2 ORDER BY Registro LIMIT 1");
            linea.reset();
            linea.bindAll({db::Value(l.tipo + l.numero), db::Value(l.orden)});
            std::optional<db::Currency> unitario;
            if (linea.step()) unitario = common::clsCadenas::LeerCampo(linea, 0).toCurrency();
            linea.reset();
            return unitario;
        };
        const auto escribir = [&](const Documento& d) {
            std::string cuo = d.tipo + d.numero, correlativo = "M" + d.numero;
            db::Currency valor = d.valor;
            if (const auto l = common::LineaDeClaveMovimiento(d.primero)) {
                if (const auto unitario = valorDeLinea(*l)) {
                    cuo = common::ple::CodigoOperacion(l->periodo, l->tipo, l->numero);
                    correlativo = common::ple::CorrelativoLinea(l->periodo, l->orden);
                    valor = *unitario;
                }
            }
            alta.reset();
            alta.bindAll({db::Value(d.cuenta), db::Value(d.auxiliar), db::Value(d.tipo), db::Value(d.numero),
                          db::Value(d.denominacion), db::Value(d.tipoAccion), db::Value(d.intangible),
                          db::Value(d.detalle), d.fecha, db::Value(d.importe), db::Value(d.cantidad),
                          db::Value(valor), db::Value(d.segunda), db::Value(d.busqueda), db::Value(cuo),
                          db::Value(correlativo)});
            alta.run();
        };
        std::optional<Documento> d;
        while (q.step()) {
            const std::string cuenta = db::text::trim(Texto(q, 0)), auxiliar = Texto(q, 1), tipo = Texto(q, 2);
            const std::string serie = Texto(q, 3), numero = Texto(q, 4);
            if (!d || d->auxiliar != auxiliar || d->tipo != tipo || d->numero != numero) {
                if (d) escribir(*d);
                d.emplace();
                d->cuenta = cuenta;
                d->auxiliar = auxiliar;
                d->tipo = tipo;
                d->numero = numero;
                d->denominacion = codigoTitulo(Texto(q, 5));
                d->tipoAccion = Texto(q, 6);
                d->intangible = Texto(q, 7);
                d->detalle = Texto(q, 8);
                d->fecha = q.column(9);
                d->busqueda = Texto(q, 12);
            }
            // The document's first line of all its rows (the keys sort as date, voucher, line).
            if (const std::string k = Texto(q, 13); !k.empty() && (d->primero.empty() || k < d->primero)) d->primero = k;
            const double cantidad = common::clsCadenas::LeerCampo(q, 10).toDouble();
            const db::Currency valor = common::clsCadenas::LeerCampo(q, 11).toCurrency();
            // Every configuration line against every row; only the sign "-" subtracts.
            for (const auto& l : lineas) {
                if (db::text::trim(l.cuentas[0]) == cuenta) {
                    const db::Currency b = saldos.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, c.tablas.SN);
                    const bool menos = l.signo1 == "-";
                    d->importe += menos ? -b : b;
                    d->cantidad += menos ? -cantidad : cantidad;
                    d->valor += menos ? -valor : valor;
                }
                if (db::text::trim(l.cuentas[1]) == cuenta) {
                    const db::Currency b = saldos.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, c.tablas.SN);
                    d->segunda += l.signo2 == "-" ? -b : b;
                }
            }
        }
        if (d) escribir(*d);
        q.reset();
        alta.reset();
    }
    PreparacionPLE r;
    r.datos = "Dmm";
    r.filas = obra.Filas(tDoc);
    tx.commit();
    r.reporte.archivo = "Formato3_8LE.rpt";
    r.reporte.orden = "Sa.Cuenta , Sa.Auxiliar , SN.Tipo, SN.Numero";
    // The book is kept at a date: its period field is the period's last day (AAAAMMDD).
    ParametrosPeriodoPLE(s, true, r.reporte);
    r.reporte.tablas = {{"Sa", tSal}, {"SN", tDoc}, {"Pl", tPlan}, {"Au", tAux}};
    return r;
}

void NombrarAsientosDocumentos(const ContextoPLE& c, std::string_view desde, std::string_view hasta, PreparacionPLE& r) {
    const auto& s = c.sesion;
    const std::string &tDoc = c.TablaTrabajo(1), &tPlan = c.TablaTrabajo(3), &tAux = c.TablaTrabajo(4),
                      &tSal = c.TablaTrabajo(5);
    const ContextoLibro lc = ContextoObra(c);
    ObraInventario obra(lc);
    db::Database& e = obra.empresa();
    auto tx = obra.Escritura();
    // The rows of the book's accounts; the auxiliaries whole.
    const std::vector<db::Value> cotas{db::Value(CuentaDesde(desde, s.tiLongCta)), db::Value(CuentaHasta(hasta, s.tiLongCta))};
    const std::string enRango = "Cuenta >= ?1 AND Cuenta <= ?2";
    obra.Crear("xCtbNum", tDoc);
    obra.Copiar(c.tablas.SN, tDoc, enRango, cotas);
    obra.Crear("xCtbSal", tSal);
    obra.Copiar(c.tablas.Sa, tSal, enRango, cotas);
    obra.Crear("xCtbPla", tPlan);
    obra.Copiar(c.tablas.Pl, tPlan, enRango, cotas);
    obra.Crear("xCtbAux", tAux);
    obra.Copiar(c.tablas.Au, tAux);
    // Each document row names the journal's record (operation code and correlative) of the line
    // that first posted the document, kept in Primero and UltimoPropio; a row whose first line is
    // not known keeps its kind and number.
    const std::string primero = e.tableDef(c.tablas.SN).field("Primero") ? "Primero" : "''";
    struct Asiento {
        std::int64_t fila;
        std::string cuo, correlativo;
    };
    std::vector<Asiento> asientos;
    {
        auto q = e.prepare("SELECT rowid, " + primero + ", Tipo, Numero FROM " + obra.Trabajo(tDoc));
        while (q.step()) {
            Asiento a{q.columnInt(0), Texto(q, 2) + Texto(q, 3), "M" + Texto(q, 3)};
            if (const auto l = common::LineaDeClaveMovimiento(Texto(q, 1))) {
                a.cuo = common::ple::CodigoOperacion(l->periodo, l->tipo, l->numero);
                a.correlativo = common::ple::CorrelativoLinea(l->periodo, l->orden);
            }
            asientos.push_back(std::move(a));
        }
    }
    auto cambio = e.prepare("UPDATE " + obra.Trabajo(tDoc) + " SET Primero = ?1, UltimoPropio = ?2 WHERE rowid = ?3");
    for (const Asiento& a : asientos) {
        cambio.reset();
        cambio.bindAll({db::Value(a.cuo), db::Value(a.correlativo), db::Value(a.fila)});
        cambio.run();
    }
    cambio.reset();
    tx.commit();
    r.datos = "Dmm";
    r.reporte.tablas = {{"Sa", tSal}, {"SN", tDoc}, {"Pl", tPlan}, {"Au", tAux}};
}

PreparacionPLE PrepararIntangibles(const ContextoPLE& c) {
    const auto& s = c.sesion;
    PreparacionPLE r;
    r.datos = "Dmm";
    // The sums end at the processing period, the date the book carries.
    r.filas = ConstruirIntangibles(ContextoObra(c), c.TablaTrabajo(1), c.TablaTrabajo(3), std::stoi(s.tcMesPro));
    r.reporte.archivo = "Formato3_9LE.rpt";
    ParametrosPeriodoPLE(s, true, r.reporte);
    r.reporte.parametros.push_back({"DIA", db::Value(s.tpsUserName), 4});
    r.reporte.tablas = {{"Ac", c.TablaTrabajo(1)}, {"Pl", c.TablaTrabajo(3)}};
    return r;
}

} // namespace vorlan::plugins::libros
