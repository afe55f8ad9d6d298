#pragma once
// A month's journal lines as the balances are rebuilt from them: the read of a month table, the
// one preparation of a line (rate of its document date, account to its length, the catch-all
// document number of a current account, amounts through the one amount rule, voucher key and
// numbering), the walk with the heads of the month's chains, the write-back of the lines the
// preparation changed, and the rebuild of the period's balances from the month (ReconstruirSaldosMes).
// The balance recovery and the exchange difference share it; it needs no session.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/currency.h"
#include "db/database.h"

namespace vorlan::asientos {

// One journal line of a month as the month's rebuild (balance recovery, exchange difference)
// reads, prepares and posts it.
struct LineaMes {
    std::int64_t Registro = 0;
    std::string Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Centro_de_Costo, Tipo_Documento, Serie_Documento,
        Numero_Documento, Moneda, Cambio, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Denominacion,
        Intangible, Tipo_Accion, Activo, Tipo_Activo, Numero_Activo, Detalle, Nro_Al, Mes, Grupo, Abreviatura;
    std::string Fecha_Documento, Vencimiento;   // "DD/MM/YYYY"
    double Tipo_de_Cambio = 0;
    double Cantidad = 0;
    db::Currency Debe, Haber, DebeMN, DebeME, HaberMN, HaberME, Valor;
    std::int64_t NPresupuesto = 0;
    std::int64_t Chain = 0;
    std::int64_t ORDEN = 0;
    std::int64_t ORDENId = 0;
};

// What the preparation of a month's lines needs: the account length, the period, the buying and
// selling rate of each date (ISO date), and the current-account flag of each account of the chart.
struct ContextoPreparacion {
    int longCta = 0;
    std::string mesProceso;
    struct Tasa {
        double Compra = 0;
        double Venta = 0;
    };
    std::unordered_map<std::string, Tasa> tasas;          // by ISO date
    std::unordered_map<std::string, bool> cuentaCorriente;   // by account (clave)
    // The accounts of the chart that take a cost centre (Costo other than 0), by clave; read with
    // the chart (planLeido).
    std::unordered_set<std::string> conCentro;
    bool planLeido = false;
    // The key of an account in cuentaCorriente: trimmed, upper case, as the text collation compares.
    static std::string clave(const std::string& cuenta);
    // Whether a line of `cuenta` with the cost centre `centro` loses it: the posting engine posts
    // no cost centre for an account that takes none (its flag cleared after the line was written,
    // or the account gone from the chart), so neither does the line keep one.
    bool quitaCentro(const std::string& cuenta, const std::string& centro) const;
};

// The journal lines of a month table (`tabla` of db, a checked name): all of them in voucher
// and line order (TipoNumero, ORDEN, Registro), or those of one voucher in Registro order.
// A rate that is not a number stops the read with DbError naming the line.
std::vector<LineaMes> LeerLineasMes(db::Database& db, const std::string& tabla,
                                    const std::optional<std::string>& tipoNumero = std::nullopt);
// The lines of the month table `tabla` that `donde` selects (a condition over its columns with
// its "WHERE", its parameters in `parametros`), each read into one record handed to `cada`.
void RecorrerLineas(db::Database& db, const std::string& tabla, const std::string& donde,
                    const std::vector<db::Value>& parametros, const std::function<void(const LineaMes&)>& cada,
                    bool reutilizar = false);
// The same until `cada` answers false. With `reutilizar`, the statement is the connection's kept one
// for its text (Database::cached), for a caller that asks the same condition many times; `cada`
// must then not walk the same condition of the same table itself.
void RecorrerLineasMientras(db::Database& db, const std::string& tabla, const std::string& donde,
                            const std::vector<db::Value>& parametros, const std::function<bool(const LineaMes&)>& cada,
                            bool reutilizar = false);

// The companion account that the preparation writes into Nro_Al, for a class 6 or class 9 line
// without cost centre: the account of the line its Chain names (looked up in `cuentas`, by
// Registro) when that line is of class 6 or 9 and the line's Nro_Al is empty, else the line's
// Nro_Al. Empty for every other line. The balances pair a line as posting does
// (asientos::CompaneraCadena), whatever Nro_Al holds.
std::string CuentaCompanera(const LineaMes& l, const std::unordered_map<std::int64_t, std::string>& cuentas);

// Rewrites one line as the balances are posted from it: the rate of its document date (buying
// for "C", selling for "V"; a special-rate line without rate takes the selling rate), the
// account filled out to its length, "999999999999" as the document number of a current-account
// line without one, its amounts in national and foreign currency through the one amount rule
// (plugins::importesLinea), and Nro_Al. Lines of voucher types beginning with "8", lines whose
// date has no rate row, lines that keep a rate of their own (special rate, voucher type
// "991", or a rate kind other than "C", "V", "E" with a rate) and foreign special-rate lines at
// rate 0 (an adjustment of national amounts, asientos::AjusteNacional) keep their rate, account
// and amounts.
void NormalizarLinea(LineaMes& l, const std::string& companera, const ContextoPreparacion& c);

// Prepares a month read in index order (TipoNumero, ORDEN): every line gets its voucher key
// Tipo + Numero, trimmed document and reference fields, 11 blanks for an empty auxiliary and the
// period; each voucher's lines are numbered 1, 2, 3 ... in their order (ORDEN and ORDENId); then
// NormalizarLinea. With `reescribir` false (a locked period) the lines stay as stored.
// Returns the companion account of each line (CuentaCompanera, from the lines as read).
std::vector<std::string> PrepararLineas(std::vector<LineaMes>& lineas, const ContextoPreparacion& c, bool reescribir);

// The rate table and the chart's current-account flags of a month's preparation: `tablaPlan` the
// chart, `tablaCambios` the exchange rates (Fecha, Compra, Venta; a missing table gives no rate).
ContextoPreparacion LeerContextoPreparacion(db::Database& db, const std::string& tablaPlan,
                                            const std::string& tablaCambios, int longCta, const std::string& mes);

// Prepares line `l`, the `orden`-th of its voucher: no cost centre for an account that takes none
// (quitaCentro), voucher key Tipo + Numero, trimmed document and reference fields, 11 blanks for
// an empty auxiliary, the period, ORDEN and ORDENId `orden`; then NormalizarLinea.
void PrepararLinea(LineaMes& l, std::int64_t orden, const std::string& companera, const ContextoPreparacion& c);

// The lines of a month that head a chain: their account and cost centre, by Registro.
struct CabezasMes {
    std::unordered_map<std::int64_t, std::string> cuentas;
    std::unordered_map<std::int64_t, std::string> centros;
    // The companion of a line's class 6 / class 9 pair: the one rule of posting (CompaneraCadena).
    std::string companera(const LineaMes& l) const;
};

// Reads the lines of the month table `tr` once, in index order (TipoNumero, ORDEN, Registro),
// each into the same LineaMes, and hands it to `cada` with the month's chain heads. With the
// preparation's context `preparacion`, the heads' cost centres are those their preparation leaves
// (quitaCentro). Returns the lines read.
std::int64_t RecorrerMes(db::Database& db, const std::string& tr,
                         const std::function<void(LineaMes&, const CabezasMes&)>& cada,
                         const ContextoPreparacion* preparacion = nullptr);

// The same walk over the columns alone that the account rows of a line's postings come from
// (Registro, Tipo, Numero, Cuenta, Auxiliar, Centro_de_Costo, Moneda, Tipo_de_Cambio, the six
// amounts and Chain; the other members of the LineaMes stay empty), in the order the lines are
// stored: for a walk that gathers the account rows the lines reach.
std::int64_t RecorrerImportesMes(db::Database& db, const std::string& tr,
                                 const std::function<void(LineaMes&, const CabezasMes&)>& cada);

// The lines a preparation changed, written back to the month table at the end of a walk: each
// line is noted before (Antes) and after (Despues) its preparation.
class CambiosMes {
public:
    void Antes(const LineaMes& l);
    void Despues(const LineaMes& l);
    std::size_t Cantidad() const { return cambios_.size(); }
    void Escribir(db::Database& db, const std::string& tr);

private:
    // A line the preparation changed: the columns it writes, and whether one that the journal's
    // indexes hold is among the changed ones.
    struct Linea {
        std::int64_t Registro = 0;
        std::string Cuenta, Auxiliar, Centro_de_Costo, Cambio, Numero_Documento, Serie_Documento, Numero_Referencia,
            Serie_Referencia, TipoNumero, Mes, Nro_Al;
        double Tipo_de_Cambio = 0;
        db::Currency DebeMN, DebeME, HaberMN, HaberME;
        std::int64_t ORDEN = 0;
        bool indices = false, sumas = false;
        Linea(const LineaMes& l, bool cambianIndices, bool cambianSumas)
            : Registro(l.Registro), Cuenta(l.Cuenta), Auxiliar(l.Auxiliar), Centro_de_Costo(l.Centro_de_Costo),
              Cambio(l.Cambio),
              Numero_Documento(l.Numero_Documento), Serie_Documento(l.Serie_Documento),
              Numero_Referencia(l.Numero_Referencia), Serie_Referencia(l.Serie_Referencia), TipoNumero(l.TipoNumero),
              Mes(l.Mes), Nro_Al(l.Nro_Al), Tipo_de_Cambio(l.Tipo_de_Cambio), DebeMN(l.DebeMN), DebeME(l.DebeME),
              HaberMN(l.HaberMN), HaberME(l.HaberME), ORDEN(l.ORDEN), indices(cambianIndices), sumas(cambianSumas) {}
    };
    LineaMes antes_;
    std::vector<Linea> cambios_;
};

// A voucher that stands with national debits and credits apart, to the cent, when a rebuild of
// its month ends, whichever step moved it (a line typed at another rate with the buying or
// selling kind, re-rated at its document date's rate, or the lines as they were written).
struct VoucherDescuadrado {
    std::string mes;            // the period, "01".."14"
    std::string tipo, numero;
    db::Currency debeMN, haberMN;
    bool operator==(const VoucherDescuadrado&) const = default;
};

// One voucher of the list: "Voucher 006-000001 de Abril descuadrado en MN: Debe 377.02 Haber 370.00".
// The type and number as stored, trailing blanks aside; one that begins with a blank is shown
// between quotes, the blank kept ("Voucher 050-\" 900009\" de Abril ..."), as the voucher it is.
std::string TextoDescuadrado(const VoucherDescuadrado& v);
// What the closing message of a rebuild adds for the vouchers that stand unbalanced: the first
// ten and how many more ("Quedan ... vouchers descuadrados en moneda nacional:"); empty for none.
std::string ListaDescuadrados(const std::vector<VoucherDescuadrado>& v);

// The vouchers of a month that stand unbalanced in national currency: each line of the walk is
// handed over as it is written back (prepared, or as stored in a locked month); a voucher whose
// national sums are apart, to the cent, is listed. A voucher is its type and number as the text
// collation compares them (case and trailing blanks aside), so lines that spell them apart are
// summed as the one voucher they are, wherever the walk meets them. Of the lines of a voucher
// met one after another, a run spelt as the key that stands balanced is not kept: the figures
// of a voucher named are those of its other lines then.
class DescuadresMes {
public:
    explicit DescuadresMes(std::string mes) : mes_(std::move(mes)) {}
    void Linea(const LineaMes& l);
    // The vouchers found, in the order the walk met their first line.
    std::vector<VoucherDescuadrado> Terminar();

private:
    // The lines of one voucher the walk met one after another: their sums, the collation's key
    // and whether each spelt it as the key does.
    struct Parte {
        std::string clave;
        VoucherDescuadrado voucher;
        bool comoLaClave = true;
    };
    void cerrar();
    std::string mes_, tipo_, numero_;   // the last line's type and number as stored
    std::string clave_;
    bool hay_ = false;
    Parte abierto_;
    std::vector<Parte> partes_;   // the parts that may not stand alone
};

// Rebuilds the account and document balances of the engine's period from the month table `tr`:
// every line is prepared (PrepararLinea, numbered within its voucher in the walk's order), the
// changed lines are written back, and every line is posted (PostingsDe with its chain's
// companion, without quantity, value, asset or budget item: those balances are not rebuilt)
// through SaldosdeLineas, all inside one transaction (a savepoint within the caller's). The
// caller has cleared the period's columns of the account and document balances. Returns the
// lines posted; the vouchers that stand unbalanced in national currency when it ends are added
// to `descuadrados` when given.
std::int64_t ReconstruirSaldosMes(db::Database& db, const std::string& tr, const ContextoPreparacion& c,
                                  plugins::UDSaldosCTB& motor, std::vector<VoucherDescuadrado>* descuadrados = nullptr);

} // namespace vorlan::asientos
