#include "ArchivoPagos.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "db/adjunta.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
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

// A document as the database compares its codes: case and trailing blanks ignored.
std::string ClaveDocumento(const std::string& auxiliar, const std::string& tipo, const std::string& numero) {
    const auto k = [](const std::string& t) { return db::text::upper(db::text::rtrim(t)); };
    return k(auxiliar) + '\x1f' + k(tipo) + '\x1f' + k(numero);
}

// "01 F001-00000101" of a document.
std::string NombreDocumento(const std::string& tipo, const std::string& serie, const std::string& numero) {
    const std::string s = db::text::trim(serie);
    return db::text::trim(tipo) + " " + (s.empty() ? std::string() : s + "-") + db::text::trim(numero);
}

// The purchase invoices the year holds up to the month: the credits on 42 of a flagged voucher
// type of every period from the opening to the month's last, and the suppliers' documents the
// opening carried from the year before (credits on 42 of the opening period, of any type).
class FacturasDelAno {
public:
    FacturasDelAno(const SesionPDB& s, const std::string& vo) {
        db::Database& empresa = *s.empresa;
        const int ultimo = common::ple::NumeroPeriodo(common::ple::PeriodosDelLibro(s.periodo).back());
        for (int p = 1; p <= ultimo; ++p) {
            const std::string nombre = "Tr" + db::text::padLeft(std::to_string(p), 2, '0') + s.ano;
            if (!empresa.hasTable(nombre)) continue;
            const std::string tr = TablaExistente(empresa, nombre);
            // The accounts 42 as a range of codes, which the index on the account reads.
            Leer(empresa, p == 1 ? "SELECT Auxiliar, Tipo_Documento, Numero_Documento FROM " + tr +
                                       " WHERE Cuenta >= '42' AND Cuenta < '43' AND Haber > 0"
                                 : "SELECT Tr.Auxiliar, Tr.Tipo_Documento, Tr.Numero_Documento FROM " + tr +
                                       " Tr INNER JOIN " + vo +
                                       " Vou ON Tr.Tipo = Vou.Codigo WHERE Vou.PDB = 1 AND Tr.Cuenta >= '42' AND "
                                       "Tr.Cuenta < '43' AND Tr.Haber > 0");
        }
    }
    bool Contiene(const std::string& clave) const { return facturas_.contains(clave); }

private:
    void Leer(db::Database& empresa, const std::string& sql) {
        auto q = empresa.prepare(sql);
        while (q.step()) facturas_.insert(ClaveDocumento(texto(q.column(0)), texto(q.column(1)), texto(q.column(2))));
    }
    std::unordered_set<std::string> facturas_;
};

} // namespace

void SeleccionarPagos(const SesionPDB& s, const std::string& pagosNombre, const std::string& lineasNombre,
                      std::vector<std::string>& avisos) {
    db::Database& empresa = *s.empresa;
    const std::vector<std::string> periodos = s.TablasDelMes();
    const std::string vo = s.Tabla("Vo");
    const Auxiliares auxiliares(empresa, s.Tabla("Au"));
    const FacturasDelAno facturas(s, vo);
    constexpr const char* kAlias = "pdb_pagos";
    db::Adjunta adjunta(empresa, s.trabajo->path(), kAlias, "");
    const std::string pagos = TablaExistente(empresa, pagosNombre, kAlias);
    const std::string lineas = TablaExistente(empresa, lineasNombre, kAlias);
    const auto [cols, trCols] = Columnas({});
    // The paying vouchers' lines carry their national amounts and their means of payment.
    const auto [colsPago, trColsPago] = Columnas({"DebeMN", "HaberMN", "Medio_de_Pago"});

    auto tx = empresa.transaction();
    empresa.execute("DELETE FROM " + pagos);
    empresa.execute("DELETE FROM " + lineas);
    // The month's lines on cash and bank accounts name the vouchers that may pay.
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + pagos + " (" + cols + ") SELECT " + trCols + " FROM " + tr +
                        " Tr WHERE substr(Tr.Cuenta, 1, 2) = '10'");
    // Every line of those vouchers that also move an account 42 (a voucher is its period and its
    // type and number).
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + lineas + " (" + colsPago + ") SELECT " + trColsPago + " FROM " + tr +
                        " Tr WHERE EXISTS (SELECT 1 FROM " + pagos +
                        " p WHERE p.Mes = Tr.Mes AND p.TipoNumero = Tr.TipoNumero) AND EXISTS (SELECT 1 FROM " + tr +
                        " c WHERE c.TipoNumero = Tr.TipoNumero AND substr(c.Cuenta, 1, 2) = '42')");
    empresa.execute("DELETE FROM " + pagos);

    auto insertar = empresa.prepare("INSERT INTO " + pagos +
                                    " (Auxiliar, Mes, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                    "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Codigo_Referencia, Cuenta, "
                                    "Debe, Medio_de_Pago, Detalle) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    auto q = empresa.prepare("SELECT Mes, TipoNumero, Cuenta, Debe, Haber, Tipo_Documento, Serie_Documento, "
                             "Numero_Documento, Fecha_Documento, Auxiliar, HaberMN, Medio_de_Pago, Orden, DebeMN FROM " + lineas +
                             " ORDER BY Mes, TipoNumero, Cuenta, Tipo_Documento, Numero_Documento");
    // An invoice a voucher pays: its document, supplier and the national amount of its debits.
    struct Factura {
        std::string clave, tipo, serie, numero, auxiliar;
        Currency debe;
    };
    bool hay = q.step();
    while (hay) {
        const std::string mes = texto(q.column(0)), voucher = texto(q.column(1));
        const std::string clave = mes + voucher;
        std::string seriePago, numPago, tipoPago, auxiliar, cuenta, medio, orden;
        Value fechaPago = Value::null();
        Currency monto;
        int bancos = 0;   // lines on cash and bank accounts that pay an amount
        std::vector<Factura> pagadas;   // the invoices its debits on 42 name, in the sort order
        std::optional<Factura> acreditada;   // the last credit on 42
        do {
            const std::string c = texto(q.column(2));
            const std::string cta = db::text::left(c, 2);
            if (cta == "42") {
                Factura f{ClaveDocumento(texto(q.column(9)), texto(q.column(5)), texto(q.column(7))), texto(q.column(5)),
                          texto(q.column(6)), texto(q.column(7)), texto(q.column(9)), importe(q.column(13))};
                if (importe(q.column(3)) > Currency()) {
                    const auto misma = std::find_if(pagadas.begin(), pagadas.end(),
                                                    [&](const Factura& x) { return x.clave == f.clave; });
                    if (misma == pagadas.end()) pagadas.push_back(std::move(f));
                    else misma->debe += f.debe;
                } else if (importe(q.column(4)) > Currency()) {
                    acreditada = std::move(f);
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
                if (!monto.isZero()) ++bancos;
            }
            hay = q.step();
        } while (hay && texto(q.column(0)) + texto(q.column(1)) == clave);
        if (tipoPago.empty() || monto.isZero()) continue;
        const std::string v = db::text::trim(voucher);
        const std::string nombreVoucher = common::ple::NombreVoucherPLE(mes, v.substr(0, 3), v.size() > 3 ? v.substr(3) : "");

        // The invoices the voucher pays, each with the amount the payment applies to it, wherever
        // the year holds them; a payment whose invoice the year does not hold is told.
        std::vector<std::pair<Factura, Currency>> registros;
        if (!pagadas.empty()) {
            Currency debitos;
            for (const Factura& f : pagadas) debitos += f.debe;
            const bool porFactura = pagadas.size() > 1;
            if (porFactura && (bancos != 1 || debitos != monto)) {
                std::string detalle;
                for (const Factura& f : pagadas)
                    detalle += (detalle.empty() ? "" : ", ") + NombreDocumento(f.tipo, f.serie, f.numero) + " " + Importe(f.debe);
                avisos.push_back("Pago de varios comprobantes que no se puede repartir entre ellos, no declarado: " +
                                 nombreVoucher + " (pagado " + Importe(monto) + "; " + detalle + ").");
                continue;
            }
            for (const Factura& f : pagadas) {
                if (facturas.Contiene(f.clave)) registros.emplace_back(f, porFactura ? f.debe : monto);
                else
                    avisos.push_back("Pago sin comprobante de compra registrado en el año, no declarado: " + nombreVoucher +
                                     ", documento " + NombreDocumento(f.tipo, f.serie, f.numero) + " de " +
                                     db::text::trim(f.auxiliar) + ".");
            }
        } else if (acreditada && facturas.Contiene(acreditada->clave)) {
            // An invoice booked and paid in the one voucher.
            registros.emplace_back(*acreditada, monto);
        }

        // Where the record comes from, for the error list: the voucher and its bank line.
        const std::string origen = nombreVoucher + ", línea " + orden + " de la cuenta " + db::text::trim(cuenta);
        for (const auto& [f, pagado] : registros) {
            // The voucher window keeps a bank line without an auxiliary: the supplier is then the
            // one of the invoice's payment line.
            const std::string proveedor = Blanco(auxiliar) ? f.auxiliar : auxiliar;
            std::string ruc, id;
            if (const Auxiliar* a = auxiliares.Buscar(proveedor)) {
                ruc = a->ruc;
                id = Ultimos(a->tipoDocumento, 2);
            } else {
                avisos.push_back("Auxiliar no encontrado: \"" + proveedor + "\" en el voucher " + clave);
            }
            insertar.bindAll({Value(ruc), Value(id), Value(f.tipo), Value(f.serie), Value(f.numero), Value(seriePago),
                              Value(numPago), fechaPago, Value(tipoPago), Value(cuenta), Value(pagado), Value(medio),
                              Value(origen)});
            insertar.run();
            insertar.reset();
        }
    }
    q.reset();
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
