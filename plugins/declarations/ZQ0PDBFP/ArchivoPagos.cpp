#include "ArchivoPagos.h"

#include "db/adjunta.h"
#include "db/text.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::pdb {

using db::Currency;
using db::Value;
using common::registros::importe;
using common::registros::texto;

namespace {

constexpr const char* kColumnas[] = {
    "Cuenta", "Auxiliar", "Tipo", "Numero", "Tipo_Documento", "Serie_Documento", "Numero_Documento",
    "Fecha_Documento", "Debe", "Haber", "Tipo_de_Cambio", "Moneda", "Detalle", "Orden", "TipoNumero",
    "Codigo_Referencia", "Serie_Referencia", "Numero_Referencia", "Fecha_Referencia", "Mes", "Vencimiento",
    "Columna", "SubDiario", "Sujeto_Detraccion", "Tasa", "NDetraccion", "FDetraccion", "Destino", "NDestino",
    "Sujeto_Retencion", "Base", "IGV"};

// "a, b, ..." and "Tr.a, Tr.b, ..." of the copied columns, with the extras given.
std::pair<std::string, std::string> Columnas(std::initializer_list<const char*> extras) {
    std::string a, b;
    const auto agregar = [&](const char* c) {
        a += (a.empty() ? "" : ", ") + std::string(c);
        b += (b.empty() ? "Tr." : ", Tr.") + std::string(c);
    };
    for (const char* c : kColumnas) agregar(c);
    for (const char* c : extras) agregar(c);
    return {a, b};
}

} // namespace

void SeleccionarPagos(const SesionPDB& s, const std::string& pagosNombre, const std::string& lineasNombre,
                      std::vector<std::string>& avisos) {
    db::Database& empresa = *s.empresa;
    const std::vector<std::string> periodos = s.TablasDelMes();
    const std::string vo = s.Tabla("Vo");
    const Auxiliares auxiliares(empresa, s.Tabla("Au"));
    constexpr const char* kAlias = "pdb_pagos";
    db::Adjunta adjunta(empresa, s.trabajo->path(), kAlias, "");
    const std::string pagos = TablaExistente(empresa, pagosNombre, kAlias);
    const std::string lineas = TablaExistente(empresa, lineasNombre, kAlias);
    const auto [cols, trCols] = Columnas({});
    // The paying vouchers' lines carry their national credit and their means of payment.
    const auto [colsPago, trColsPago] = Columnas({"HaberMN", "Medio_de_Pago"});

    auto tx = empresa.transaction();
    empresa.execute("DELETE FROM " + pagos);
    empresa.execute("DELETE FROM " + lineas);
    // The invoices: credits on 42 of the flagged voucher types, of every period of the month.
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + lineas + " (" + cols + ") SELECT " + trCols + " FROM " + tr + " Tr INNER JOIN " +
                        vo + " Vou ON Tr.Tipo = Vou.Codigo WHERE Vou.PDB = 1 AND substr(Tr.Cuenta, 1, 2) = '42' AND "
                        "Tr.Haber > 0");
    // The payments of those invoices: debits on 42 of the same auxiliary, type and number.
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + pagos + " (" + cols + ") SELECT " + trCols + " FROM " + tr +
                        " Tr WHERE substr(Tr.Cuenta, 1, 2) = '42' AND Tr.Debe > 0 AND EXISTS (SELECT 1 FROM " + lineas +
                        " i WHERE i.Auxiliar = Tr.Auxiliar AND i.Tipo_Documento = Tr.Tipo_Documento AND "
                        "i.Numero_Documento = Tr.Numero_Documento)");
    empresa.execute("DELETE FROM " + lineas);
    // Every line of the vouchers that hold a payment (a voucher is its period and its type and number).
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + lineas + " (" + colsPago + ") SELECT " + trColsPago + " FROM " + tr +
                        " Tr WHERE EXISTS (SELECT 1 FROM " + pagos +
                        " p WHERE p.Mes = Tr.Mes AND p.TipoNumero = Tr.TipoNumero)");
    empresa.execute("DELETE FROM " + pagos);

    auto insertar = empresa.prepare("INSERT INTO " + pagos +
                                    " (Auxiliar, Mes, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                    "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Codigo_Referencia, Cuenta, "
                                    "Debe, Medio_de_Pago, Detalle) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    auto q = empresa.prepare("SELECT Mes, TipoNumero, Cuenta, Debe, Haber, Tipo_Documento, Serie_Documento, "
                             "Numero_Documento, Fecha_Documento, Auxiliar, HaberMN, Medio_de_Pago, Orden FROM " + lineas +
                             " ORDER BY Mes, TipoNumero, Cuenta, Tipo_Documento, Numero_Documento");
    bool hay = q.step();
    while (hay) {
        const std::string mes = texto(q.column(0)), voucher = texto(q.column(1));
        const std::string clave = mes + voucher;
        std::string tipoFac, serieFac, numFac, seriePago, numPago, tipoPago, auxiliar, auxiliarFac, cuenta, medio, orden;
        Value fechaPago = Value::null();
        Currency monto;
        bool facturaDeDebe = false;
        do {
            const std::string c = texto(q.column(2));
            const std::string cta = db::text::left(c, 2);
            if (cta == "42") {
                // The payment's own debit names the invoice it pays; a credit names it only in a
                // voucher without such a debit. Its auxiliary is the supplier paid.
                const bool debe = importe(q.column(3)) > Currency();
                if (debe || (!facturaDeDebe && importe(q.column(4)) > Currency())) {
                    tipoFac = texto(q.column(5));
                    numFac = texto(q.column(7));
                    serieFac = texto(q.column(6));
                    auxiliarFac = texto(q.column(9));
                    facturaDeDebe = facturaDeDebe || debe;
                }
            } else if (cta == "10") {
                seriePago = texto(q.column(6));
                numPago = texto(q.column(7));
                fechaPago = q.column(8);
                tipoPago = texto(q.column(5));
                auxiliar = texto(q.column(9));
                cuenta = c;
                monto = importe(q.column(10));
                medio = texto(q.column(11));
                orden = texto(q.column(12));
            }
            hay = q.step();
        } while (hay && texto(q.column(0)) + texto(q.column(1)) == clave);
        if (tipoFac.empty() || tipoPago.empty() || monto.isZero()) continue;
        // The voucher window keeps a bank line without an auxiliary: the supplier is then the one
        // of the payment line matched with the invoice.
        if (Blanco(auxiliar)) auxiliar = auxiliarFac;
        // Where the record comes from, for the error list: the voucher and its bank line.
        const std::string v = db::text::trim(voucher);
        const std::string origen = "voucher " + v.substr(0, 3) + (v.size() > 3 ? "-" + v.substr(3) : std::string()) +
                                   " del periodo " + mes + ", línea " + orden + " de la cuenta " + db::text::trim(cuenta);
        std::string ruc, id;
        if (const Auxiliar* a = auxiliares.Buscar(auxiliar)) {
            ruc = a->ruc;
            id = Ultimos(a->tipoDocumento, 2);
        } else {
            avisos.push_back("Auxiliar no encontrado: \"" + auxiliar + "\" en el voucher " + clave);
        }
        insertar.bindAll({Value(ruc), Value(id), Value(tipoFac), Value(serieFac), Value(numFac), Value(seriePago),
                          Value(numPago), fechaPago, Value(tipoPago), Value(cuenta), Value(monto), Value(medio),
                          Value(origen)});
        insertar.run();
        insertar.reset();
    }
    empresa.execute("DELETE FROM " + lineas);
    tx.commit();
}

void EscribirPagos(const SesionPDB& s, const std::string& pagos, RegistrosDeclaracion& escritor) {
    auto banco = s.empresa->prepare("SELECT Codigo FROM " + s.Tabla("Ba") + " WHERE Cuenta = ?1");
    auto q = s.trabajo->prepare("SELECT Tipo_Documento, Serie_Documento, Numero_Documento, Auxiliar, Mes, "
                                "Medio_de_Pago, Cuenta, Numero_Referencia, Fecha_Referencia, Debe, Detalle FROM " +
                                TablaExistente(*s.trabajo, pagos) + " ORDER BY rowid");
    std::vector<std::string> f(13);
    while (q.step()) {
        const std::string tipo = texto(q.column(0));
        const auto [serie, numero] = SerieNumero(tipo, texto(q.column(1)), texto(q.column(2)));
        const std::string ruc = texto(q.column(3));
        banco.reset();
        banco.bind(1, q.column(6));
        const std::string codigoBanco = banco.step() ? texto(banco.column(0)) : std::string();
        const std::string numPago = db::text::trim(texto(q.column(7)));
        const std::string fecha = q.column(8).isNull() ? std::string() : FechaDMY(q.column(8));
        f[1] = CodigoOrigen(tipo);
        f[2] = tipo;
        f[3] = Serie0000(serie);
        f[4] = numero;
        f[5] = ruc.starts_with("1") ? "01" : ruc.starts_with("2") ? "02" : "03";
        f[6] = Ultimos(texto(q.column(4)), 2);
        f[7] = ruc;
        f[8] = Ultimos(texto(q.column(5)), 3);
        f[9] = Ultimos(codigoBanco, 2);
        f[10] = numPago.empty() ? "-" : numPago;
        f[11] = fecha.empty() ? "01/01/0001" : fecha;
        f[12] = Importe(importe(q.column(9)));
        escritor.Registro(f, texto(q.column(10)));
    }
}

ResultadoArchivo GenerarArchivoPagos(const SesionPDB& s, const std::filesystem::path& carpeta) {
    return ArchivoDeclaracion(
        s, carpeta, 'F', 12, {kModeloLineas, kModeloLineas},
        [&](const TablasTrabajo& t, std::vector<std::string>& avisos) { SeleccionarPagos(s, t[0], t[1], avisos); },
        [&](const TablasTrabajo& t, RegistrosDeclaracion& e, std::vector<std::string>&) { EscribirPagos(s, t[0], e); });
}

} // namespace vorlan::plugins::pdb
