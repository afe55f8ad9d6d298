#pragma once
// The write core of the importers (the spreadsheet importer and the text journal importer): the
// one check of a voucher key already in the month, the one insertion of an auxiliary, the one
// writer of an imported line with its destination lines and their postings in both currencies,
// and the one transaction with the month lock and the lock-retry rule around a whole import.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ZQ0IMHEC/Importacion.h"
#include "asientos/Destinos.h"
#include "asientos/LineaDiario.h"

namespace vorlan::plugins::imhec {

// An amount as the importers' messages show it: two decimals, four when it has them.
std::string TextoImporte(db::Currency importe);

// True when a line of the type's numbering sequence already carries the number in the month's
// journal table `tablaMes`.
bool VoucherEnMes(db::Database& db, const std::string& tablaMes, const std::string& tipo, const std::string& numero);

// Writes the lines of one import attempt inside the caller's transaction; the balances are
// gathered and written by Terminar. A failure throws (DbError, CicloDestino) and the caller's
// transaction is to be rolled back.
class EscritorLineas {
public:
    EscritorLineas(const Contexto& c, const Tablas& t);
    ~EscritorLineas();
    EscritorLineas(const EscritorLineas&) = delete;
    EscritorLineas& operator=(const EscritorLineas&) = delete;

    // Adds an auxiliary with the code as Auxiliar and RUC, today's date and the session's user. An
    // empty type is "000006" for a valid RUC, "000001" for a code of 8 characters, else "000000".
    void InsertarAuxiliar(const std::string& codigo, const std::string& nombre, const std::string& tipoDocumento);
    // Inserts the imported line `l` (its Registro is set), posts it, then writes and posts its
    // destination lines numbered by `orden`. Returns how many destination lines were written.
    // The test hook antesDeLinea runs first with the line's 1-based number in the import.
    int EscribirLinea(asientos::LineaDiario& l, const asientos::ExpansorDestinos::Orden& orden);
    // Writes the balances gathered so far.
    void Terminar();

    int lineas() const;
    int destinos() const;
    int auxiliares() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

struct ResultadoEscritura {
    bool completo = false;   // committed
    std::string error;       // the failure to show (the month lock, a cycle, a database error)
};
// Refuses a locked month (the session's flag, or the company's lock table as read inside the
// write transaction), then runs `escribir` in that one transaction on the company-year database,
// retried whole under the shared lock rule; the transaction commits when `escribir` returns true
// and is rolled back otherwise or on any failure. Nothing is thrown.
ResultadoEscritura EscribirEnTransaccion(const Contexto& c, const std::function<bool()>& escribir);

} // namespace vorlan::plugins::imhec
