#include "ArchivoPagos.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "ClaveMovimiento.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::pdb {

using db::Currency;
using db::Value;
using common::registros::importe;
using common::registros::texto;
using plugins::ClaveSaldos;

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

// An invoice as the balance engine keys a document (its supplier, type, series and number), under
// the text collation the database compares it with.
std::string ClaveDocumento(const std::string& auxiliar, const std::string& tipo, const std::string& serie,
                           const std::string& numero) {
    return db::text::claveJet(ClaveSaldos::documento(auxiliar, tipo, serie, numero));
}

// "01 F001-00000101" of a document.
std::string NombreDocumento(const std::string& tipo, const std::string& serie, const std::string& numero) {
    const std::string s = db::text::trim(serie);
    return db::text::trim(tipo) + " " + (s.empty() ? std::string() : s + "-") + db::text::trim(numero);
}

// The exchange difference's own line (its voucher type, rate 0, an amount in national currency
// alone) adjusts a balance and pays nothing.
bool EsDiferencia(const std::string& tipoVoucher, double cambio, Currency debeME, Currency haberME) {
    return db::text::trim(tipoVoucher) == common::kTipoDiferenciaCambio && cambio == 0 && debeME.isZero() && haberME.isZero();
}

// A document's balance over the accounts 42 (its credits less its debits), in national and in
// foreign currency.
struct SaldoDocumento {
    Currency mn, me;
    SaldoDocumento& operator+=(const SaldoDocumento& o) {
        mn += o.mn;
        me += o.me;
        return *this;
    }
};

// The date a line was made on: its voucher's date, or the line's document date when the voucher
// has none.
Value FechaLinea(const Value& operacion, const Value& documento) {
    return operacion.isNull() || operacion.toDate().isEmptyDate() ? documento : operacion;
}
db::Date FechaDe(const Value& v) { return v.isNull() ? db::Date::empty() : v.toDate(); }

// A line on 42 of the month: its document, its voucher (period and type and number), its place in
// the voucher and date, and what it moves the document's balance by.
struct MovimientoMes {
    std::string clave, voucher;
    std::int64_t orden = 0;
    db::Date fecha;
    SaldoDocumento monto;
    bool debito = false;      // a debit on 42 (else a credit)
    bool diferencia = false;  // the exchange difference's own line
};

// The purchase invoices the year holds up to the month: the credits on 42 of a flagged voucher
// type of every period from the opening to the month's last, and the suppliers' documents the
// opening carried from the year before (credits on 42 of the opening period, of any type). And
// each document's balance over the accounts 42 when the month begins, every line on 42 of the
// earlier periods, of any voucher type (the exchange difference's lines, reversals and moves
// between accounts 42 among them), with the month's own lines on 42 each by its date.
class FacturasDelAno {
public:
    FacturasDelAno(const SesionPDB& s, const std::string& vo) {
        db::Database& empresa = *s.empresa;
        const std::vector<std::string> delMes = common::ple::PeriodosDelLibro(s.periodo);
        const int primero = common::ple::NumeroPeriodo(delMes.front());
        const int ultimo = common::ple::NumeroPeriodo(delMes.back());
        for (int p = 1; p <= ultimo; ++p) {
            const std::string nombre = "Tr" + db::text::padLeft(std::to_string(p), 2, '0') + s.ano;
            if (!empresa.hasTable(nombre)) continue;
            const std::string tr = TablaExistente(empresa, nombre);
            // The accounts 42 as a range of codes, which the index on the account reads.
            Leer(empresa, p == 1 ? "SELECT Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento FROM " + tr +
                                       " WHERE Cuenta >= '42' AND Cuenta < '43' AND Haber > 0"
                                 : "SELECT Tr.Auxiliar, Tr.Tipo_Documento, Tr.Serie_Documento, Tr.Numero_Documento FROM " +
                                       tr + " Tr INNER JOIN " + vo +
                                       " Vou ON Tr.Tipo = Vou.Codigo WHERE Vou.PDB = 1 AND Tr.Cuenta >= '42' AND "
                                       "Tr.Cuenta < '43' AND Tr.Haber > 0");
            if (p < primero) LeerSaldos(empresa, tr);
            else LeerMovimientos(empresa, tr, vo);
        }
    }
    bool Contiene(const std::string& clave) const { return facturas_.contains(clave); }
    // The document's balance over the accounts 42 when the month begins.
    SaldoDocumento Saldo(const std::string& clave) const {
        const auto i = saldos_.find(clave);
        return i == saldos_.end() ? SaldoDocumento{} : i->second;
    }
    const std::vector<MovimientoMes>& Movimientos() const { return movimientos_; }

private:
    void LeerSaldos(db::Database& empresa, const std::string& tr) {
        auto q = empresa.prepare("SELECT Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, DebeMN, HaberMN, "
                                 "DebeME, HaberME FROM " + tr + " WHERE Cuenta >= '42' AND Cuenta < '43'");
        while (q.step()) {
            SaldoDocumento& d =
                saldos_[ClaveDocumento(texto(q.column(0)), texto(q.column(1)), texto(q.column(2)), texto(q.column(3)))];
            d.mn += importe(q.column(5)) - importe(q.column(4));
            d.me += importe(q.column(7)) - importe(q.column(6));
        }
    }
    // A line dates from its voucher; the credit that books a purchase invoice (a flagged voucher
    // type) from the invoice's own date when that is earlier: it is owed from the day it was issued.
    void LeerMovimientos(db::Database& empresa, const std::string& tr, const std::string& vo) {
        auto q = empresa.prepare("SELECT Tr.Auxiliar, Tr.Tipo_Documento, Tr.Serie_Documento, Tr.Numero_Documento, Tr.DebeMN, "
                                 "Tr.HaberMN, Tr.DebeME, Tr.HaberME, Tr.Mes, Tr.TipoNumero, Tr.ORDEN, Tr.Fecha_Operacion, "
                                 "Tr.Fecha_Documento, Tr.Debe, Tr.Tipo, Tr.Tipo_de_Cambio, Tr.Haber, (SELECT MAX(Vou.PDB) FROM " +
                                 vo + " Vou WHERE Vou.Codigo = Tr.Tipo) FROM " + tr +
                                 " Tr WHERE Tr.Cuenta >= '42' AND Tr.Cuenta < '43'");
        while (q.step()) {
            MovimientoMes m;
            m.clave = ClaveDocumento(texto(q.column(0)), texto(q.column(1)), texto(q.column(2)), texto(q.column(3)));
            m.monto = {importe(q.column(5)) - importe(q.column(4)), importe(q.column(7)) - importe(q.column(6))};
            m.voucher = texto(q.column(8)) + texto(q.column(9));
            m.orden = q.column(10).isNull() ? 0 : q.column(10).toInt();
            m.fecha = FechaDe(FechaLinea(q.column(11), q.column(12)));
            const bool factura = importe(q.column(16)) > Currency() && !q.column(17).isNull() && q.column(17).toInt() == 1;
            if (factura && !q.column(12).isNull() && !q.column(12).toDate().isEmptyDate())
                m.fecha = std::min(m.fecha, q.column(12).toDate());
            m.debito = importe(q.column(13)) > Currency();
            m.diferencia = EsDiferencia(texto(q.column(14)), q.column(15).isNull() ? 0.0 : q.column(15).toDouble(),
                                        importe(q.column(6)), importe(q.column(7)));
            movimientos_.push_back(std::move(m));
        }
    }

    void Leer(db::Database& empresa, const std::string& sql) {
        auto q = empresa.prepare(sql);
        while (q.step())
            facturas_.insert(ClaveDocumento(texto(q.column(0)), texto(q.column(1)), texto(q.column(2)), texto(q.column(3))));
    }
    std::unordered_set<std::string> facturas_;
    std::unordered_map<std::string, SaldoDocumento> saldos_;
    std::vector<MovimientoMes> movimientos_;
};

// One line of a paying voucher, as the pairing reads it.
struct LineaPago {
    std::string cuenta, tipoVoucher, tipo, serie, numero, auxiliar, medio, orden, moneda;
    Value fecha = Value::null();
    double cambio = 0;
    Currency debe, haber, debeMN, haberMN, debeME, haberME;

    bool Diferencia() const { return EsDiferencia(tipoVoucher, cambio, debeME, haberME); }
    bool Extranjera() const { return db::text::upper(db::text::trim(moneda)) == "E"; }
};

// An invoice a voucher pays: its document and supplier, and the amount its lines on 42 settle,
// in national and in foreign currency.
struct FacturaPagada {
    std::string clave, tipo, serie, numero, auxiliar, cuenta;
    Currency mn, me;
    bool extranjera = true;
    std::string avisoExceso;   // a payment above what the invoice owed, told with its voucher's other warnings
};

// A credit on a cash or bank account.
bool EsPago(const LineaPago& l) { return db::text::left(l.cuenta, 2) == "10" && l.haberMN > Currency(); }

// The bank's charges of a voucher: a credit on a cash or bank account whose counterpart is an
// expense of the voucher, a debit on class 6 of the same national amount that is no invoice's
// own (its document is none of the voucher's on 42, and without a document it is a purchase's
// when the voucher books one). Each expense is the counterpart of the nearest such credit, before
// or after it; a charge pays no invoice wherever it stands.
std::vector<bool> Cargos(const std::vector<LineaPago>& lineas) {
    const auto documento = [](const LineaPago& l) {
        const auto k = [](const std::string& t) { return db::text::upper(db::text::trim(t)); };
        return k(l.tipo) + '\x1f' + k(l.serie) + '\x1f' + k(l.numero);
    };
    std::unordered_set<std::string> deFacturas;
    bool registraCompra = false;
    for (const auto& l : lineas)
        if (db::text::left(l.cuenta, 2) == "42") {
            if (!Blanco(l.numero)) deFacturas.insert(documento(l));
            registraCompra = registraCompra || l.haber > Currency();
        }
    std::vector<bool> cargo(lineas.size(), false);
    for (std::size_t g = 0; g < lineas.size(); ++g) {
        const LineaPago& gasto = lineas[g];
        if (db::text::left(gasto.cuenta, 1) != "6" || gasto.debeMN <= Currency()) continue;
        if (Blanco(gasto.numero) ? registraCompra : deFacturas.contains(documento(gasto))) continue;
        std::size_t elegido = lineas.size();
        for (std::size_t d = 1; d < lineas.size() && elegido == lineas.size(); ++d)
            for (const std::size_t i : {g + d, g - d})   // g - d wraps past the start: out of range
                if (i < lineas.size() && !cargo[i] && EsPago(lineas[i]) && lineas[i].haberMN == gasto.debeMN) {
                    elegido = i;
                    break;
                }
        if (elegido < lineas.size()) cargo[elegido] = true;
    }
    return cargo;
}

// `parte` of `de` as a share of `total`, to the cent: total * parte / de.
Currency Proporcion(Currency total, Currency parte, Currency de) {
    if (de.isZero()) return Currency();
    __extension__ typedef __int128 Ancho;
    const Ancho n = static_cast<Ancho>(total.raw()) * parte.raw();
    const Ancho centimo = Currency::Scale / 100;
    Ancho q = n / (static_cast<Ancho>(de.raw()) * centimo);
    const Ancho r = n - q * de.raw() * centimo;
    if (2 * (r < 0 ? -r : r) >= (de.raw() < 0 ? -de.raw() : de.raw()) * centimo) q += (n < 0) != (de.raw() < 0) ? -1 : 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q * centimo));
}

// One payment line's share of one invoice.
struct Parte {
    std::size_t pago, factura;
    Currency mn;
};

// The shares of the voucher's payment lines in its invoices. A payment line pays first the
// invoice its document names, then one whose whole amount it equals, then the invoices in their
// order as far as it goes; what it has left pays no invoice (an excess). The split is made in
// foreign currency when every payment and every invoice of the voucher is foreign, and each share
// is declared in national currency as the lines give it: the invoice's national amount when the
// share settles the rest of the invoice, the payment line's when it takes the rest of the line.
std::vector<Parte> Repartir(const std::vector<LineaPago>& pagos, const std::vector<FacturaPagada>& facturas) {
    bool enME = true;
    for (const auto& p : pagos) enME = enME && p.Extranjera() && p.haberME > Currency();
    for (const auto& f : facturas) enME = enME && f.extranjera && f.me > Currency();
    std::vector<Currency> restoPago, restoPagoMN, restoFactura, restoFacturaMN;
    for (const auto& p : pagos) {
        restoPago.push_back(enME ? p.haberME : p.haberMN);
        restoPagoMN.push_back(p.haberMN);
    }
    for (const auto& f : facturas) {
        restoFactura.push_back(enME ? f.me : f.mn);
        restoFacturaMN.push_back(f.mn);
    }
    std::vector<Parte> partes;
    const auto aplicar = [&](std::size_t p, std::size_t f) {
        const Currency parte = std::min(restoPago[p], restoFactura[f]);
        if (parte <= Currency()) return;
        Currency mn = parte;
        if (enME) mn = parte == restoFactura[f] ? restoFacturaMN[f] : restoPagoMN[p];
        restoPago[p] -= parte;
        restoFactura[f] -= parte;
        restoPagoMN[p] -= mn;
        restoFacturaMN[f] -= mn;
        const auto misma = std::find_if(partes.begin(), partes.end(), [&](const Parte& x) { return x.pago == p && x.factura == f; });
        if (misma == partes.end()) partes.push_back({p, f, mn});
        else misma->mn += mn;
    };
    const auto k = [](const std::string& t) { return db::text::upper(db::text::trim(t)); };
    for (std::size_t p = 0; p < pagos.size(); ++p)
        for (std::size_t f = 0; f < facturas.size(); ++f)
            if (k(pagos[p].tipo) == k(facturas[f].tipo) && k(pagos[p].serie) == k(facturas[f].serie) &&
                k(pagos[p].numero) == k(facturas[f].numero) &&
                (Blanco(pagos[p].auxiliar) || k(pagos[p].auxiliar) == k(facturas[f].auxiliar)))
                aplicar(p, f);
    for (std::size_t p = 0; p < pagos.size(); ++p) {
        if (restoPago[p] != (enME ? pagos[p].haberME : pagos[p].haberMN)) continue;
        for (std::size_t f = 0; f < facturas.size(); ++f)
            if (restoFactura[f] == restoPago[p] && restoFactura[f] == (enME ? facturas[f].me : facturas[f].mn)) {
                aplicar(p, f);
                break;
            }
    }
    for (std::size_t p = 0; p < pagos.size(); ++p)
        for (std::size_t f = 0; f < facturas.size() && restoPago[p] > Currency(); ++f) aplicar(p, f);
    // The records of an invoice together, each in the order of its payment lines.
    std::stable_sort(partes.begin(), partes.end(), [](const Parte& a, const Parte& b) {
        return a.factura != b.factura ? a.factura < b.factura : a.pago < b.pago;
    });
    return partes;
}

} // namespace

void SeleccionarPagos(const SesionPDB& s, const std::string& pagosNombre, const std::string& lineasNombre,
                      std::vector<std::string>& avisos) {
    db::Database& empresa = *s.empresa;
    const std::vector<std::string> periodos = s.TablasDelMes();
    const std::string vo = s.Tabla("Vo");
    constexpr const char* kAlias = "pdb_pagos";
    db::Adjunta adjunta(empresa, s.trabajo->path(), kAlias, "");
    const std::string pagos = TablaExistente(empresa, pagosNombre, kAlias);
    const std::string lineas = TablaExistente(empresa, lineasNombre, kAlias);
    const auto [cols, trCols] = Columnas({});
    // The paying vouchers' lines carry their amounts in both currencies and their means of payment.
    const auto [colsPago, trColsPago] =
        Columnas({"DebeMN", "HaberMN", "DebeME", "HaberME", "Medio_de_Pago", "Fecha_Operacion"});

    // The invoices, their balances and the month's lines are read in the one transaction: the
    // payments are paired with the invoices of the same state of the file.
    auto tx = empresa.transaction();
    const Auxiliares auxiliares(empresa, s.Tabla("Au"));
    const FacturasDelAno facturas(s, vo);
    empresa.execute("DELETE FROM " + pagos);
    empresa.execute("DELETE FROM " + lineas);
    // The month's lines on cash and bank accounts name the vouchers that may pay.
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + pagos + " (" + cols + ") SELECT " + trCols + " FROM " + tr +
                        " Tr WHERE substr(Tr.Cuenta, 1, 2) = '10'");
    // Every line of those vouchers that also move an account 42 (a voucher is its period and its
    // type and number). Each list of vouchers is read once into the engine's own index of it, so
    // a line costs one look-up in each, not a pass over the month's bank lines.
    for (const std::string& tr : periodos)
        empresa.execute("INSERT INTO " + lineas + " (" + colsPago + ") SELECT " + trColsPago + " FROM " + tr +
                        " Tr WHERE (Tr.Mes, Tr.TipoNumero) IN (SELECT p.Mes, p.TipoNumero FROM " + pagos +
                        " p) AND Tr.TipoNumero IN (SELECT c.TipoNumero FROM " + tr +
                        " c WHERE substr(c.Cuenta, 1, 2) = '42')");
    empresa.execute("DELETE FROM " + pagos);

    auto insertar = empresa.prepare("INSERT INTO " + pagos +
                                    " (Auxiliar, Mes, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                    "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Codigo_Referencia, Cuenta, "
                                    "Debe, Medio_de_Pago, Detalle) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    auto q = empresa.prepare("SELECT Mes, TipoNumero, Cuenta, Tipo, Tipo_Documento, Serie_Documento, Numero_Documento, "
                             "Fecha_Documento, Auxiliar, Orden, Moneda, Tipo_de_Cambio, Debe, Haber, DebeMN, HaberMN, "
                             "DebeME, HaberME, Medio_de_Pago, Fecha_Operacion FROM " + lineas +
                             " ORDER BY Mes, TipoNumero, Orden, Cuenta, Tipo_Documento, Serie_Documento, Numero_Documento");
    // The paying vouchers, in the pairing's order: each one's payment lines and the invoices it
    // pays, and whether its debits on 42 name them (else its credits book them).
    struct VoucherPago {
        std::string clave, nombre;
        db::Date fecha;
        std::vector<LineaPago> pagos;
        std::vector<FacturaPagada> pagadas;
        bool debitos = true;
    };
    std::vector<VoucherPago> vouchersPago;
    // The vouchers that bring money back on an invoice (a debit on cash or bank, a credit on 42,
    // no payment): a supplier's refund, a bank's reversal of a payment. Each by the document of
    // its debit on cash or bank, trimmed and compared as the text columns compare (case aside).
    std::unordered_map<std::string, std::string> devoluciones;
    bool hay = q.step();
    while (hay) {
        const std::string mes = texto(q.column(0)), voucher = texto(q.column(1));
        const std::string clave = mes + voucher;
        std::vector<LineaPago> voucherLineas;
        db::Date fechaVoucher;
        do {
            LineaPago l;
            l.cuenta = texto(q.column(2));
            l.tipoVoucher = texto(q.column(3));
            l.tipo = texto(q.column(4));
            l.serie = texto(q.column(5));
            l.numero = texto(q.column(6));
            l.fecha = q.column(7);
            l.auxiliar = texto(q.column(8));
            l.orden = texto(q.column(9));
            l.moneda = texto(q.column(10));
            l.cambio = q.column(11).isNull() ? 0.0 : q.column(11).toDouble();
            l.debe = importe(q.column(12));
            l.haber = importe(q.column(13));
            l.debeMN = importe(q.column(14));
            l.haberMN = importe(q.column(15));
            l.debeME = importe(q.column(16));
            l.haberME = importe(q.column(17));
            l.medio = texto(q.column(18));
            fechaVoucher = std::max(fechaVoucher, FechaDe(FechaLinea(q.column(19), l.fecha)));
            if (!l.Diferencia()) voucherLineas.push_back(std::move(l));
            hay = q.step();
        } while (hay && texto(q.column(0)) + texto(q.column(1)) == clave);

        // The payment lines: credits on cash and bank accounts, in the voucher's order. A debit
        // there (the bank's interest) pays nothing, nor does a bank's charge.
        const std::vector<bool> cargos = Cargos(voucherLineas);
        std::vector<LineaPago> pagosVoucher;
        for (std::size_t i = 0; i < voucherLineas.size(); ++i)
            if (EsPago(voucherLineas[i]) && !cargos[i]) pagosVoucher.push_back(voucherLineas[i]);
        if (pagosVoucher.empty()) {
            const auto ingreso = std::find_if(voucherLineas.begin(), voucherLineas.end(), [](const LineaPago& l) {
                return db::text::left(l.cuenta, 2) == "10" && l.debeMN > Currency();
            });
            if (ingreso != voucherLineas.end()) devoluciones.emplace(clave, db::text::claveJet(db::text::trimmed(ingreso->numero)));
            continue;
        }
        // The invoices: the documents its debits on 42 settle; without any, the purchase invoices its
        // credits on 42 book (an invoice booked and paid in the one voucher). In the order of their
        // account, type, series and number.
        std::vector<FacturaPagada> pagadas;
        const auto agregar = [&](const LineaPago& l, Currency mn, Currency me) {
            const std::string k = ClaveDocumento(l.auxiliar, l.tipo, l.serie, l.numero);
            auto misma = std::find_if(pagadas.begin(), pagadas.end(), [&](const FacturaPagada& x) { return x.clave == k; });
            if (misma == pagadas.end()) {
                pagadas.push_back({k, l.tipo, l.serie, l.numero, l.auxiliar, l.cuenta, {}, {}, true});
                misma = std::prev(pagadas.end());
            }
            misma->mn += mn;
            misma->me += me;
            misma->extranjera = misma->extranjera && l.Extranjera();
        };
        for (const auto& l : voucherLineas)
            if (db::text::left(l.cuenta, 2) == "42" && l.debe > Currency()) agregar(l, l.debeMN, l.debeME);
        const bool debitos = !pagadas.empty();
        if (!debitos)
            for (const auto& l : voucherLineas)
                if (db::text::left(l.cuenta, 2) == "42" && l.haber > Currency() &&
                    facturas.Contiene(ClaveDocumento(l.auxiliar, l.tipo, l.serie, l.numero)))
                    agregar(l, l.haberMN, l.haberME);
        if (pagadas.empty()) continue;
        std::stable_sort(pagadas.begin(), pagadas.end(), [](const FacturaPagada& a, const FacturaPagada& b) {
            return std::tie(a.cuenta, a.tipo, a.serie, a.numero) < std::tie(b.cuenta, b.tipo, b.serie, b.numero);
        });
        const std::string v = db::text::trim(voucher);
        vouchersPago.push_back({clave, common::ple::NombreVoucherPLE(mes, v.substr(0, 3), v.size() > 3 ? v.substr(3) : ""),
                                fechaVoucher, std::move(pagosVoucher), std::move(pagadas), debitos});
    }
    q.reset();

    // What an invoice owes when each payment is made: its balance over the accounts 42 when the
    // month begins, and the month's movements on it by their date (those of the payment's own day
    // before it), the payments by date, then voucher, then line. A
    // voucher that books and pays an invoice raises what it owes by its credit and pays it at once.
    // A payment is declared as far as the invoice owes (the excess pays no invoice and is told);
    // money brought back on the invoice returns that excess first, then undoes the month's
    // declared payments of the invoice, the one of the same document first, then the latest: a
    // payment reversed and made again is declared once.
    struct Evento {
        db::Date fecha;
        std::string voucher;
        std::int64_t orden;
        enum Clase { Movimiento, Pago, Devolucion } clase;
        SaldoDocumento monto;
        std::size_t indice = 0, factura = 0;   // a payment's voucher, and its invoice among the voucher's
    };
    std::unordered_map<std::string, std::vector<Evento>> eventos;
    // The invoice's debits in a voucher that pays it are its payment, not a movement of its own.
    std::unordered_set<std::string> pagosPorDebito;
    for (std::size_t i = 0; i < vouchersPago.size(); ++i)
        for (std::size_t j = 0; j < vouchersPago[i].pagadas.size(); ++j) {
            const FacturaPagada& f = vouchersPago[i].pagadas[j];
            if (!facturas.Contiene(f.clave)) continue;
            eventos[f.clave].push_back({vouchersPago[i].fecha, vouchersPago[i].clave,
                                        std::numeric_limits<std::int64_t>::max(), Evento::Pago, {f.mn, f.me}, i, j});
            if (vouchersPago[i].debitos) pagosPorDebito.insert(vouchersPago[i].clave + '\x1f' + f.clave);
        }
    for (const MovimientoMes& m : facturas.Movimientos()) {
        const auto e = eventos.find(m.clave);
        if (e == eventos.end()) continue;
        if (m.debito && !m.diferencia && pagosPorDebito.contains(m.voucher + '\x1f' + m.clave)) continue;
        const bool devuelve = !m.debito && !m.diferencia && devoluciones.contains(m.voucher);
        e->second.push_back({m.fecha, m.voucher, m.orden, devuelve ? Evento::Devolucion : Evento::Movimiento, m.monto});
    }
    const auto parteDe = [](FacturaPagada& f, SaldoDocumento& resto) {
        // Takes from the declared payment `f` what `resto` brings back, in the currency it was declared in.
        const bool enME = f.extranjera && f.me > Currency();
        const Currency t = std::min(enME ? resto.me : resto.mn, enME ? f.me : f.mn);
        if (t <= Currency()) return;
        const Currency tmn = enME ? Proporcion(f.mn, t, f.me) : t;
        const Currency tme = enME ? t : Proporcion(f.me, t, f.mn);
        f.mn -= tmn;
        f.me -= tme;
        resto.mn -= tmn;
        resto.me -= tme;
    };
    for (auto& [claveFactura, lista] : eventos) {
        std::stable_sort(lista.begin(), lista.end(), [](const Evento& a, const Evento& b) {
            const bool pa = a.clase != Evento::Movimiento, pb = b.clase != Evento::Movimiento;
            return std::tie(a.fecha, pa, a.voucher, a.orden) < std::tie(b.fecha, pb, b.voucher, b.orden);
        });
        SaldoDocumento queda = facturas.Saldo(claveFactura), exceso;
        std::vector<const Evento*> declarados;   // the payments, in the order they paid
        const auto pagada = [&](const Evento& e) -> FacturaPagada& { return vouchersPago[e.indice].pagadas[e.factura]; };
        for (const Evento& e : lista) {
            if (e.clase == Evento::Movimiento) {
                queda += e.monto;
                continue;
            }
            if (e.clase == Evento::Devolucion) {
                queda += e.monto;
                SaldoDocumento resto = e.monto;
                const Currency mn = std::min(resto.mn, exceso.mn), me = std::min(resto.me, exceso.me);
                if (mn > Currency()) resto.mn -= mn, exceso.mn -= mn;
                if (me > Currency()) resto.me -= me, exceso.me -= me;
                const std::string& documento = devoluciones.at(e.voucher);
                std::vector<const Evento*> orden(declarados.rbegin(), declarados.rend());
                std::stable_partition(orden.begin(), orden.end(), [&](const Evento* pago) {
                    const auto& ps = vouchersPago[pago->indice].pagos;
                    return !documento.empty() && std::any_of(ps.begin(), ps.end(), [&](const LineaPago& p) {
                               return db::text::claveJet(db::text::trimmed(p.numero)) == documento;
                           });
                });
                for (const Evento* pago : orden) parteDe(pagada(*pago), resto);
                continue;
            }
            VoucherPago& vp = vouchersPago[e.indice];
            FacturaPagada& f = pagada(e);
            // An invoice is paid at most what it still owes, in the currency the voucher settles
            // it in; the excess pays no invoice and is told.
            const bool enME = f.extranjera && f.me > Currency();
            const Currency debitado = enME ? f.me : f.mn;
            const Currency resto = enME ? queda.me : queda.mn;
            queda.mn -= f.mn;
            queda.me -= f.me;
            if (debitado > resto) {
                const Currency declarado = std::max(resto, Currency());
                f.avisoExceso = "Pago mayor que lo que queda del comprobante, el exceso no se declara: " + vp.nombre +
                                ", documento " + NombreDocumento(f.tipo, f.serie, f.numero) + " de " +
                                db::text::trim(f.auxiliar) + ", exceso " + Importe(debitado - declarado) +
                                (enME ? " en moneda extranjera." : ".");
                const SaldoDocumento antes{f.mn, f.me};
                if (enME) {
                    f.mn = Proporcion(f.mn, declarado, f.me);
                    f.me = declarado;
                } else {
                    f.mn = declarado;
                }
                exceso += {antes.mn - f.mn, antes.me - f.me};
            }
            declarados.push_back(&e);
        }
    }

    for (VoucherPago& vp : vouchersPago) {
        const std::string& clave = vp.clave;
        const std::string& nombreVoucher = vp.nombre;
        std::vector<FacturaPagada>& pagadas = vp.pagadas;
        const std::vector<LineaPago>& pagosVoucher = vp.pagos;
        for (const FacturaPagada& f : pagadas)
            if (!f.avisoExceso.empty()) avisos.push_back(f.avisoExceso);
        const std::vector<Parte> partes = Repartir(pagosVoucher, pagadas);
        std::unordered_set<std::size_t> avisadas;
        for (const Parte& parte : partes) {
            const FacturaPagada& f = pagadas[parte.factura];
            const LineaPago& p = pagosVoucher[parte.pago];
            // A payment whose invoice the year does not hold is told, once for the voucher.
            if (!facturas.Contiene(f.clave)) {
                if (avisadas.insert(parte.factura).second)
                    avisos.push_back("Pago sin comprobante de compra registrado en el año, no declarado: " + nombreVoucher +
                                     ", documento " + NombreDocumento(f.tipo, f.serie, f.numero) + " de " +
                                     db::text::trim(f.auxiliar) + ".");
                continue;
            }
            // The supplier is the invoice's; the voucher window keeps a bank line without an
            // auxiliary, and an invoice line without one takes the bank line's.
            const std::string proveedor = Blanco(f.auxiliar) ? p.auxiliar : f.auxiliar;
            std::string ruc, id;
            if (const Auxiliar* a = auxiliares.Buscar(proveedor)) {
                ruc = a->ruc;
                id = Ultimos(a->tipoDocumento, 2);
            } else {
                avisos.push_back("Auxiliar no encontrado: \"" + proveedor + "\" en el voucher " + clave);
            }
            // Where the record comes from, for the error list: the voucher and its payment line.
            const std::string origen = nombreVoucher + ", línea " + p.orden + " de la cuenta " + db::text::trim(p.cuenta);
            insertar.bindAll({Value(ruc), Value(id), Value(f.tipo), Value(f.serie), Value(f.numero), Value(p.serie),
                              Value(p.numero), p.fecha, Value(p.tipo), Value(p.cuenta), Value(parte.mn), Value(p.medio),
                              Value(origen)});
            insertar.run();
            insertar.reset();
        }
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
