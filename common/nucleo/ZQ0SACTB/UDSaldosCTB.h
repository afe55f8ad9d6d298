#pragma once
// UDSaldosCTB: the balance posting engine. For one journal line it adds the line's amount, in
// national and in foreign currency, to every balance row that the line touches: the account at
// every level of the chart, the account by auxiliary, the cost centres and their counterpart,
// the document, the fixed asset and the budget elements. Taking a line back is the same call
// with the amount negated and the same side.
//
// The caller owns the company-year database and hands the engine its connection and the names
// of the tables to post into (built with nombreTabla from the year). Every balance row is
// written with an upsert that adds to the stored value, so postings of several workstations
// into one row all count.
//
// Transactions: a posting call runs inside the caller's transaction when one is open (as a
// savepoint, so a failed line leaves nothing of itself behind) and in a transaction of its own
// otherwise. SaldosdeLineas posts a set of lines in one transaction.
//
// Failures are reported to the caller: every member throws vorlan::db::DbError, with the
// engine's condition number (jet::Locked / jet::WriteConflict for a lock conflict, which the
// caller retries with its lock-retry rule; jet::TableNotFound, jet::FieldNotFound, ...),
// jet::Overflow for an amount or a balance cell that would leave the range of Currency, or
// jet::General for a value the engine cannot post (a line without account among them). After a
// failure nothing of that call is posted.
#include <array>
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Plugins.h"
#include "db/currency.h"
#include "db/database.h"

namespace vorlan::plugins {

// Physical name of a yearly table of the company-year database: the prefix followed by the
// four-digit year ("Sa" + "2024" gives "Sa2024"). The prefix must be one of the tables the
// engine reads or writes: "Pl", "Sa", "Ex", "SN", "SE", "AN", "AE", "Pr", "El", "Ac".
// Throws DbError(jet::General) for any other prefix or a year that is not four digits.
std::string nombreTabla(std::string_view prefijo, std::string_view ano);

// Level lengths of a level string: one digit per level, each the number of characters the
// level adds ("21112" gives 2, 3, 4, 5, 7). Throws DbError(jet::General) on a character that
// is not a digit 1 to 9.
std::vector<int> longitudesNiveles(std::string_view niveles);

// The name of a period's debit (lado 0) or credit (any other lado) column of the balance tables:
// period 1 "Apertura", 2 to 13 "Enero" to "Diciembre", 14 "Cierre", followed by "_Debe" or
// "_Haber" ("Marzo_Haber" for period 4, credit). The budget tables hold the foreign amounts in
// the same names with "E" in front. Throws DbError(jet::General) for a period outside 1 to 14.
std::string columnaPeriodo(int periodo, int lado);

// Counterpart account of every cost-centre posting, cut to the account length.
inline constexpr std::string_view CuentaContrapartida = "7911101     ";

// The one amount rule for the two currencies of a journal line: the amounts of a line in national
// and foreign currency, derived from its amount in its own currency. Every writer of amounts in
// the other currency (the journal-line writer for DebeMN/HaberMN and DebeME/HaberME, this posting
// engine, the balance recovery, the importers, the exchange difference, the closing) derives its
// columns through this function and nothing else, so that the journal and the balances agree to
// the cent. The rate is taken as the decimal it was typed with (six places at most) and every
// product and quotient is exact before its one rounding:
// - national line (moneda "N"): foreign = amount / rate, rounded to two decimals, half to even;
// - foreign line (any other moneda): national = amount x rate, rounded to two decimals, half
//   away from zero (10.01 at 3.335 gives 33.38); the foreign amount is the amount itself;
// - rate 0 (or a rate below a millionth): no foreign amount (extranjera 0, conExtranjera false)
//   and the national amount is the amount itself, unconverted.
// An amount 0 gives 0 in both currencies (conExtranjera still follows the rate). A negative or
// non-finite rate throws DbError(jet::General); a result beyond the range of Currency throws
// DbError(jet::Overflow). The cost-centre posting of SaldosdeCuentasEspecial keeps both
// conversions at four decimals, half to even (alCentimo false).
struct ImportesLinea {
    vorlan::db::Currency nacional;
    vorlan::db::Currency extranjera;
    bool conExtranjera = false;
};
ImportesLinea importesLinea(vorlan::db::Currency importe, std::string_view moneda, double tipoCambio,
                            bool alCentimo = true);

// The one builder of the balance-row keys. Every writer of the balance tables (posting,
// importers, exchange difference, closing, balance recovery) builds its keys here, so the
// same line always finds the same row.
//
// Every field is trimmed of blanks at both ends and filled out on the right with blanks to its
// fixed width; the last field of a key keeps its own length. Fixed-width fields make the key of
// one row unique: series "B001" number "123" and series "B00" number "1123" give two keys. A
// field longer than its width cannot be placed and throws DbError(jet::General).
class ClaveSaldos {
public:
    static constexpr int AnchoAuxiliar = 11;
    static constexpr int AnchoTipoDocumento = 2;
    static constexpr int AnchoSerie = 20;
    static constexpr int AnchoActivo = 5;
    static constexpr int AnchoTipoActivo = 6;

    // longCta: the account code length L (1 to 100).
    explicit ClaveSaldos(int longCta);
    int longCta() const { return longCta_; }

    // An account or cost-centre code filled out to L; blanks of L for an empty code.
    std::string cuenta(std::string_view codigo) const;
    // An auxiliary code filled out to 11.
    std::string auxiliar(std::string_view codigo) const;
    // The level code of length n: the first n characters of the trimmed code filled out to L.
    std::string nivel(std::string_view codigo, int n) const;

    // Account balances (Sa/Ex): Cuenta (L) & Auxiliar (11) & Centro_de_Costo (L).
    std::string busqueda(std::string_view cuenta, std::string_view auxiliar, std::string_view centroCosto) const;
    // Document balances (SN/SE): account (L) & auxiliary (11) & document type (2) & series (20)
    // & number.
    std::string busquedaDoc(std::string_view cuenta, std::string_view auxiliar, std::string_view tipoDocumento,
                            std::string_view serie, std::string_view numero) const;
    // The document's part of that key, without the account: auxiliary (11) & document type (2) &
    // series (20) & number. A document is the same one wherever it is keyed by this.
    static std::string documento(std::string_view auxiliar, std::string_view tipoDocumento, std::string_view serie,
                                 std::string_view numero);
    // Fixed-asset balances (AN/AE): account (L) & asset code (5) & asset type (6) & asset number.
    std::string busquedaActivo(std::string_view cuenta, std::string_view activo, std::string_view tipoActivo,
                               std::string_view numeroActivo) const;

private:
    int longCta_;
};

// One journal line as SaldosdeCuentas takes it; the members carry the parameter names.
struct LineaSaldos {
    std::string Cuenta;
    std::string Auxiliar;
    std::string CC;
    vorlan::db::Currency Importe;          // in the line's currency; negated to take the line back
    int Partida = 0;                       // 0 debit, 1 credit
    std::string Moneda = "N";              // "N" national, "E" foreign
    double TipodeCambio = 0;               // 0: no foreign-currency posting
    std::string TipDoc;
    std::string SerieDoc;                  // trimmed by the document posting
    std::string NumDoc;                    // trimmed; "99999999" for type "03" of auxiliary "99998"
    std::string FechDoc;                   // "DD/MM/YYYY" (or ISO); blank: the empty date
    std::string FechVen;
    std::string TipoVoucher;
    std::string NumeroVoucher;
    std::int32_t Registro = 0;
    std::string Codigo_Referencia;
    std::string SerieReferencia;
    std::string Numero_Referencia;
    std::string Denominacion;
    vorlan::db::Currency Valor;
    double Cantidad = 0;
    std::string Intangible;
    std::string Tipo_Accion;
    std::string NPresupuesto = "0";        // "0": the line counts in the budget
    std::string Activo;
    std::string Tipo_Activo;
    std::string Numero_Activo;
    std::string Detalle;
    // A class 6 / class 9 cross posting: SaldosdeLineas posts the line as SaldosdeCuentasEspecial
    // (Cuenta the class 6 account, CC the class 9 account, Importe, Partida, Moneda, TipodeCambio)
    // and reads none of its other members.
    bool Especial = false;
    // A line whose amounts in both currencies are its own (a share of a split line, as the journal
    // stores it): posted as they are, in place of the amounts importesLinea derives; whether the
    // foreign amount is posted still follows the rate.
    std::optional<vorlan::db::Currency> ImporteMN, ImporteME;
};

// The balance rows that lines taken back reached. Their descriptive columns (those of the first
// and the latest movement of a document or fixed-asset row) may still name a line that is gone,
// and a row that no line reaches any more is not a row a recovery builds. Each row by its key in
// upper case (the key as written beside it), by currency; and what the journal lines that can
// reach them carry, trimmed: account, auxiliary and document number of a document (its number as
// posted: "99999999" for the tickets of the auxiliary "99998"), account and asset code of an
// asset. The account rows (accounts at every level, by auxiliary, cost centres and the cost
// centre by account) keep their three codes as the key joins them, each filled out.
struct FilaCuentaRetirada {
    std::string busqueda, cuenta, auxiliar, centro;
    std::int64_t fila = 0;   // the row's rowid when it was read from its table; 0 when not known
};
struct FilasRetiradas {
    std::map<std::string, std::string> documentos[2];
    std::map<std::string, std::string> activos[2];
    std::map<std::string, FilaCuentaRetirada> cuentas[2];
    std::set<std::tuple<std::string, std::string, std::string>> lineasDocumentos;
    std::set<std::pair<std::string, std::string>> lineasActivos;
    bool empty() const {
        for (int m = 0; m < 2; ++m)
            if (!documentos[m].empty() || !activos[m].empty() || !cuentas[m].empty()) return false;
        return true;
    }
    void clear() { *this = FilasRetiradas{}; }
};

class UDSaldosCTB : public vorlan::common::ServicioPlugin {
public:
    // The document number a line's document row is kept under: "99999999" for a type "03" of the
    // auxiliary "99998" (one row for all of that auxiliary's tickets), the line's own otherwise.
    // The answer is `numDoc` itself, or a text that lives as long as the program.
    static const std::string& NumeroDocumentoDeFila(const std::string& tipDoc, const std::string& auxiliar,
                                                    const std::string& numDoc);

    UDSaldosCTB() = default;
    UDSaldosCTB(const UDSaldosCTB&) = delete;
    UDSaldosCTB& operator=(const UDSaldosCTB&) = delete;

    // ---- Settings. Each object keeps its own. Table settings take a physical table name of
    // ---- tdbEmpresa (nombreTabla); a name that is not a valid table name throws DbError.
    void tiLongcta(int value) { tiLongcta_ = value; }              // account length (7 for "21112")
    void tiLongIngresos(int value) { tiLongIngresos_ = value; }    // full code length, income budget
    void tiLongEgresos(int value) { tiLongEgresos_ = value; }      // full code length, expense budget
    void tcMespro(std::string value) { tcMespro_ = std::move(value); }   // "01" opening ... "14" closing
    void tcAnoPro(std::string value) { tcAnoPro_ = std::move(value); }   // four digits
    const std::string& tcAnoPro() const { return tcAnoPro_; }
    int tiLongcta() const { return tiLongcta_; }
    void tcNiveles(std::string value) { tcNiveles_ = std::move(value); }
    const std::string& tcNiveles() const { return tcNiveles_; }
    void tcNivelesEgresos(std::string value) { tcNivelesEgresos_ = std::move(value); }
    void tcNivelesIngresos(std::string value) { tcNivelesIngresos_ = std::move(value); }
    void trsPlan(std::string tabla);             // chart of accounts "Pl"
    const std::string& trsPlan() const { return trsPlan_; }
    void trsControlMN(std::string tabla);        // account balances "Sa"
    const std::string& trsControlMN() const { return trsControlMN_; }
    void trsControlME(std::string tabla);        // account balances "Ex"
    const std::string& trsControlME() const { return trsControlME_; }
    void trsControlActMN(std::string tabla);     // fixed-asset balances "AN"
    const std::string& trsControlActMN() const { return trsControlActMN_; }
    void trsControlActME(std::string tabla);     // fixed-asset balances "AE"
    const std::string& trsControlActME() const { return trsControlActME_; }
    void trsControlDocMN(std::string tabla);     // document balances "SN"
    const std::string& trsControlDocMN() const { return trsControlDocMN_; }
    void trsControlDocME(std::string tabla);     // document balances "SE"
    const std::string& trsControlDocME() const { return trsControlDocME_; }
    void tdbEmpresa(vorlan::db::Database& db) { tdbEmpresa_ = &db; }   // the company-year database
    vorlan::db::Database* tdbEmpresa() const { return tdbEmpresa_; }
    void trsControlPre(std::string tabla);       // expense budget elements "Pr"
    const std::string& trsControlPre() const { return trsControlPre_; }
    void trsControlIng(std::string tabla);       // income budget elements "El"
    const std::string& trsControlIng() const { return trsControlIng_; }

    // ---- Posting.
    // Posts one journal line: account rows (both currencies), document rows, fixed-asset rows
    // and budget execution, as the chart's flags of the account ask. SerieDoc and NumDoc are
    // the caller's variables: the document posting trims them, and NumDoc becomes "99999999"
    // for document type "03" of the auxiliary "99998".
    void SaldosdeCuentas(const std::string& Cuenta, std::string Auxiliar, std::string CC, vorlan::db::Currency Importe,
                         int Partida, const std::string& Moneda, double TipodeCambio, const std::string& TipDoc,
                         std::string& SerieDoc, std::string& NumDoc, const std::string& FechDoc,
                         const std::string& FechVen, const std::string& TipoVoucher, const std::string& NumeroVoucher,
                         std::int32_t Registro, const std::string& Codigo_Referencia,
                         const std::string& SerieReferencia, const std::string& Numero_Referencia,
                         const std::string& Denominacion, vorlan::db::Currency Valor, double Cantidad,
                         const std::string& Intangible, const std::string& Tipo_Accion,
                         const std::string& NPresupuesto, std::string Activo, std::string Tipo_Activo,
                         std::string Numero_Activo, const std::string& Detalle = {});
    // The same for a line held in a LineaSaldos (SerieDoc and NumDoc are updated in it).
    void SaldosdeCuentas(LineaSaldos& linea);

    // Posts an account amount into its cost centre by account rows only (the rows of every
    // level of CC with the account in the cost-centre place): national amount always, foreign
    // amount when the rate is not 0.
    void SaldosdeCuentasEspecial(const std::string& Cuenta, std::string CC, vorlan::db::Currency Importe, int Partida,
                                 const std::string& Moneda, double TipodeCambio);

    // Budget roll-up: adds (Opcion 0) or subtracts (any other Opcion) the 26 budgeted columns of
    // the leaf sElemento, read from its row in the table rs1, to the rows of all its ancestors
    // in the table rsControlElemento (tables of tdbEmpresa). The leaf row never changes; a
    // missing ancestor is skipped. A missing leaf row throws DbError(jet::ItemNotFound).
    void UpDateSaldoElementoIngreso(int Opcion, std::string_view sElemento, const std::string& rs1,
                                    const std::string& rsControlElementoIngreso);
    void UpDateSaldoElementoEgreso(int Opcion, std::string_view sElemento, const std::string& rs1,
                                   const std::string& rsControlElementoEgreso);

    // Notes in `filas` the balance rows the postings reach: account rows (lines marked Especial
    // reach their cost centre by account rows alone), document and fixed-asset rows, as
    // SaldosdeCuentas and SaldosdeCuentasEspecial would post them; nothing is written.
    void NotarFilas(const std::vector<LineaSaldos>& postings, FilasRetiradas& filas) const;

    // Posts a set of lines in one transaction (inside the caller's, when one is open): all of
    // them or, after a failure, none. The account and budget deltas of the lines are added up in
    // memory and each balance row is written once (batch posting: recovery, imports). Lines
    // marked Especial are the cross postings of class 6 / class 9 pairs.
    void SaldosdeLineas(std::vector<LineaSaldos>& lineas);

private:
    struct Plan;
    struct Lote;
    struct Contexto;
    // A code filled out to its width and its number among the codes a context has met.
    struct Pieza {
        std::string texto;
        std::uint32_t id = 0;
    };

public:
    // Lines posted into memory: every balance row the lines touch (account, document, fixed-asset
    // and budget rows) gathers their amounts, and Escribir writes each row once, in key order,
    // with the same result as posting the lines one by one in the order they were added. Memory
    // grows with the distinct rows, not with the lines. The settings (database, tables, period,
    // levels) are read when the accumulator is made; the engine must outlive it. With
    // soloDocumentos the document rows alone are gathered: a line's account, fixed-asset and
    // budget rows and the cross postings are left out.
    class Acumulador {
    public:
        explicit Acumulador(UDSaldosCTB& motor, bool soloDocumentos = false);
        ~Acumulador();
        Acumulador(const Acumulador&) = delete;
        Acumulador& operator=(const Acumulador&) = delete;
        // Adds a line (a cross posting when marked Especial), as SaldosdeCuentas would post it:
        // SerieDoc and NumDoc are updated in it. A line the engine refuses throws DbError: the
        // accumulator may then hold part of it and is to be dropped unwritten.
        void Agregar(LineaSaldos& linea);
        // The balance rows gathered so far.
        std::size_t Filas() const;
        // Whether the rows that EscribirPeriodo writes (all but the account rows) have grown to a
        // batch, to be written before more lines are added: a month of many documents is then
        // written in parts, with the result of writing it whole.
        bool PeriodoLleno() const;
        // Writes the gathered rows, each once, and empties the accumulator: inside one
        // transaction (a savepoint of the caller's, when one is open), all or nothing.
        void Escribir();
        // Writes the document, fixed-asset and budget rows gathered so far, as Escribir writes
        // them; the account rows stay gathered, each with its amounts per period, for Escribir
        // to write each once.
        void EscribirPeriodo();
        // The lines added from now on go into the engine's period as it stands now (tcMespro).
        void TomarPeriodo();
        // For a run that fills both document tables from empty and writes them through this
        // accumulator alone until Escribir: their unique keys are dropped now, each row is
        // inserted when it is first written and updated by its row number when a later period
        // meets it again, and Escribir builds the keys from the complete rows. Must run inside
        // the caller's transaction, which rolls the drop back if the run fails; throws DbError
        // when there is none or a document table holds a row.
        void DocumentosDesdeVacias();

    private:
        UDSaldosCTB& motor_;
        std::unique_ptr<Contexto> ctx_;
        std::unique_ptr<Lote> lote_;
    };

    // The keys (Busqueda, filled out as the rows are keyed) of the account rows that postings
    // reach, national and foreign, as SaldosdeCuentas and SaldosdeCuentasEspecial would post them;
    // nothing is written. One context serves every call: each account's plan and each code are
    // read once however many postings are added, and memory grows with the rows reached.
    class Alcance {
    public:
        explicit Alcance(const UDSaldosCTB& motor);
        ~Alcance();
        Alcance(const Alcance&) = delete;
        Alcance& operator=(const Alcance&) = delete;
        // A posting (a cross posting when marked Especial), as it stands; one the engine refuses
        // throws DbError.
        void Agregar(LineaSaldos& posting);
        // The keys reached so far, by currency (0 national, 1 foreign), each once.
        std::array<std::vector<std::string>, 2> Cuentas() const;

    private:
        const UDSaldosCTB& motor_;
        std::unique_ptr<Contexto> ctx_;
        std::unique_ptr<Lote> lote_;
    };

    // The descriptive columns of noted rows made again from the lines that still reach them, as a
    // recovery composes them from the journal: the lines are added with the period of their
    // month, in any order, and Escribir rewrites each noted row's columns of its first and latest
    // movements (Original, Fecha, Vencimiento, Detalle, MesPro, Denominacion, Intangible,
    // Tipo_Accion, TipoNumero, Operacion, MesUltimo, the references, Ultimo, Primero, UltimoPropio, and the
    // codes of its key as the first movement spells them; for an asset row Fecha_Adquisicion and
    // Fecha_IDepresiacion). Amounts, quantities and values are
    // left as they stand. A line reaching a row that was not noted is left out.
    class Redescripcion {
    public:
        Redescripcion(UDSaldosCTB& motor, const FilasRetiradas& filas);
        ~Redescripcion();
        Redescripcion(const Redescripcion&) = delete;
        Redescripcion& operator=(const Redescripcion&) = delete;
        // A line of period `periodo` (1 .. 14); a line the engine refuses throws DbError.
        void Agregar(int periodo, LineaSaldos& linea);
        // A noted row no line reached: its table, key column and key.
        struct FilaSinLineas {
            std::string tabla, columna, clave;
        };
        // Writes the noted rows the lines reached (inside one transaction, a savepoint of the
        // caller's when one is open) and returns the others.
        std::vector<FilaSinLineas> Escribir();

    private:
        UDSaldosCTB& motor_;
        const FilasRetiradas& filas_;
        std::unique_ptr<Contexto> ctx_;
        std::unique_ptr<Lote> lote_;
    };

private:
    Contexto contexto() const;
    Plan leerPlan(vorlan::db::Database& db, const std::string& cuenta) const;
    void postearLinea(const Contexto& ctx, LineaSaldos& linea) const;
    void especial(const Contexto& ctx, const std::string& cuenta, const std::string& cc, vorlan::db::Currency importe,
                  int partida, const std::string& moneda, double tipoCambio) const;
    void updateSaldoCuenta(const Contexto& ctx, const std::string& cuenta, const std::string& auxiliar,
                           const std::string& cc, vorlan::db::Currency importe, int partida, int moneda) const;
    void updateSaldoCentroCosto(const Contexto& ctx, const std::string& cuenta, const std::string& cc,
                                vorlan::db::Currency importe, int partida, int moneda) const;
    void postearCuenta(const Contexto& ctx, int moneda, int lado, const Pieza& cuenta, const Pieza& auxiliar,
                       const Pieza& centro, vorlan::db::Currency importe) const;
    void updateSaldoDocumento(const Contexto& ctx, const LineaSaldos& linea, const std::string& cuenta,
                              const std::string& auxiliar, vorlan::db::Currency importe, int moneda,
                              int tipoCuenta) const;
    void saldosdeActivos(const Contexto& ctx, const LineaSaldos& linea, const std::string& cuenta,
                         const std::string& activo, vorlan::db::Currency importe, int moneda) const;
    void saldosdePresupuesto(const Contexto& ctx, bool ingreso, const std::string& elemento,
                             vorlan::db::Currency importe, int moneda) const;
    void escribirLote(const Contexto& ctx, bool cuentas = true) const;
    void rollUp(int opcion, std::string_view elemento, const std::string& rs1, const std::string& control,
                const std::string& niveles, int longitud) const;

    int tiLongcta_ = 0;
    int tiLongIngresos_ = 0;
    int tiLongEgresos_ = 0;
    std::string tcMespro_;
    std::string tcAnoPro_;
    std::string tcNiveles_;
    std::string tcNivelesEgresos_;
    std::string tcNivelesIngresos_;
    std::string trsPlan_;
    std::string trsControlMN_;
    std::string trsControlME_;
    std::string trsControlActMN_;
    std::string trsControlActME_;
    std::string trsControlDocMN_;
    std::string trsControlDocME_;
    vorlan::db::Database* tdbEmpresa_ = nullptr;
    std::string trsControlPre_;
    std::string trsControlIng_;
};

// The plain (not unique) indexes of balance tables that are still empty, dropped while a run
// fills them and built again, each once, from the complete rows: building an index from a
// finished table costs far less than keeping it up to date row by row. The unique keys stay,
// the engine merges rows on them. Construir builds what was dropped; a run that fails inside
// the caller's transaction rolls the drop back with it.
class IndicesDiferidos {
public:
    // Drops the plain indexes of each of `tablas` of db that exists and holds no row.
    IndicesDiferidos(vorlan::db::Database& db, const std::vector<std::string>& tablas);
    IndicesDiferidos(const IndicesDiferidos&) = delete;
    IndicesDiferidos& operator=(const IndicesDiferidos&) = delete;
    // Builds the dropped indexes again.
    void Construir();

private:
    vorlan::db::Database& db_;
    std::vector<std::pair<std::string, vorlan::db::IndexDef>> indices_;   // table, index
};

// Registers the class as "ZQ0SACTB.UDSaldosCTB" for callers that create it by name.
void registrarZQ0SACTB(vorlan::common::RegistroPlugins& registro);

} // namespace vorlan::plugins
