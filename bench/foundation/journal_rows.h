#pragma once
// The bare journal-row insert: realistic lines written into a journal table of the
// xCtbTra model with one prepared statement reused for every row, inside one transaction
// (a savepoint when the caller already has one open). Shared by the foundation and the
// posting benchmarks so both measure the same routine.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/database.h"

namespace vorlan::bench {

inline void insertJournalRows(vorlan::db::Database& db, const std::string& table, int count) {
    using vorlan::db::Currency;
    using vorlan::db::Date;
    using vorlan::db::Value;
    if (!vorlan::db::isValidName(table)) throw std::invalid_argument("invalid table name: " + table);

    static constexpr const char* Accounts[] = {"1041101", "1212101", "4011101", "4212101", "6011101",
                                               "6361101", "7011101", "9411101", "1011101", "4699101"};
    static constexpr const char* Details[] = {"Venta de mercaderías", "Compra de suministros", "Pago a proveedor",
                                              "Cobranza de cliente", "Servicio de luz", "Honorarios profesionales"};
    static constexpr const char* DocTypes[] = {"01", "03", "07", "08", "02", "12"};

    auto stmt = db.prepare(
        "INSERT INTO " + vorlan::db::quoteName(table) +
        " (Tipo, Numero, Cuenta, CtaCte, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento,"
        " Fecha_Documento, Vencimiento, Detalle, Moneda, Mes, Cambio, Tipo_de_Cambio, Debe, DebeMN, DebeME,"
        " Haber, HaberMN, HaberME, Fecha, TipoNumero, ORDEN, Usuario, Actualizacion)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
        " ?21, ?22, ?23, ?24, ?25, ?26)");

    const Date first = *Date::make(2024, 1, 1);
    const Value zero(Currency{});
    auto tx = db.transaction();
    for (int i = 0; i < count; ++i) {
        const int voucher = i / 4 + 1;              // four lines per voucher
        const bool debit = (i % 2) == 0;
        const bool dollars = (i / 2 % 5) == 0;
        // Each debit line is balanced by the next line's credit: amounts between 1.00 and
        // 25,000.00, whole cents.
        const Currency amount = Currency::fromRaw((static_cast<std::int64_t>(i / 2) * 7919 % 2500000 + 100) * 100);
        const double rate = 3.75;
        // The other currency through the one amount rule of every journal writer.
        const Currency amountMe = dollars ? vorlan::plugins::importesLinea(amount, "N", rate).extranjera : Currency{};
        const std::string tipo = (i % 3 == 0) ? "02" : "05";
        std::string numero = std::to_string(voucher % 1000000);
        numero.insert(0, 6 - numero.size(), '0');
        std::string serie = "F" + std::to_string(100 + i % 50);
        std::string docNumber = std::to_string(i % 10000000);
        docNumber.insert(0, 8 - docNumber.size(), '0');
        std::string ruc = "20" + std::to_string(100000000 + (i % 997) * 7717);
        const Date docDate = first.addDays(i % 31);

        stmt.bind(1, Value(tipo));
        stmt.bind(2, Value(numero));
        stmt.bind(3, Value(Accounts[i % 10]));
        stmt.bind(4, Value(i % 4 < 2 ? "C" : ""));
        stmt.bind(5, Value(ruc.substr(0, 11)));
        stmt.bind(6, Value(DocTypes[i % 6]));
        stmt.bind(7, Value(serie));
        stmt.bind(8, Value(docNumber));
        stmt.bind(9, Value(docDate));
        stmt.bind(10, Value(docDate.addDays(30)));
        stmt.bind(11, Value(Details[i % 6]));
        stmt.bind(12, Value(dollars ? "E" : "N"));
        stmt.bind(13, Value("01"));
        stmt.bind(14, Value("V"));
        stmt.bind(15, Value(rate));
        stmt.bind(16, debit ? Value(dollars ? amountMe : amount) : zero);
        stmt.bind(17, debit ? Value(amount) : zero);
        stmt.bind(18, debit ? Value(amountMe) : zero);
        stmt.bind(19, debit ? zero : Value(dollars ? amountMe : amount));
        stmt.bind(20, debit ? zero : Value(amount));
        stmt.bind(21, debit ? zero : Value(amountMe));
        stmt.bind(22, Value(docDate));
        stmt.bind(23, Value(tipo + "01" + numero));
        stmt.bind(24, Value(i % 4 + 1));
        stmt.bind(25, Value("BENCH"));
        stmt.bind(26, Value(docDate));
        stmt.run();
        stmt.reset();
    }
    tx.commit();
}

} // namespace vorlan::bench
