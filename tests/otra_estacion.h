#pragma once
// Another workstation that commits in the middle of a read: a report that reads its figures with
// several statements must read them all from one state of the company file. The commit is tried,
// on a connection of its own, when the reading connection starts the first statement whose SQL
// (with its bound values) holds a given text; while the read holds its shared lock the commit
// meets the lock conflict and is left for later (`pendiente`), otherwise it goes through and the
// statements after it see it.
//
//     EscrituraEntreLecturas otra(empresa, "Sa2024", [](db::Database& o) { o.execute(...); });
//     ... the report ...
//     EXPECT_TRUE(otra.intentada());
//     EXPECT_FALSE(otra.escrita());   // the read held its state
//     otra.escribirPendiente();       // and the commit goes through once it has read
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "db/database.h"
#include "db/error.h"

namespace vorlan::test {

class EscrituraEntreLecturas {
public:
    using Escritura = std::function<void(db::Database&)>;

    // clave: the file's password, when it has one.
    EscrituraEntreLecturas(db::Database& lector, std::string texto, Escritura escribir, std::string clave = {})
        : lector_(lector), texto_(std::move(texto)), escribir_(std::move(escribir)) {
        db::Database::Options pronto;
        pronto.password = std::move(clave);
        pronto.busyTimeoutMs = 50;   // the read waits on this thread: the commit cannot wait for it
        otra_ = db::Database::open(lector.path(), pronto);
        sqlite3_trace_v2(lector_.handle(), SQLITE_TRACE_STMT, &EscrituraEntreLecturas::alEmpezar, this);
    }
    EscrituraEntreLecturas(const EscrituraEntreLecturas&) = delete;
    EscrituraEntreLecturas& operator=(const EscrituraEntreLecturas&) = delete;
    ~EscrituraEntreLecturas() { quitar(); }

    // Whether the statement came and the commit was tried; whether it went through.
    bool intentada() const { return intentada_; }
    bool escrita() const { return escrita_; }
    // Stops watching the reading connection.
    void quitar() {
        if (lector_.isOpen()) sqlite3_trace_v2(lector_.handle(), 0, nullptr, nullptr);
    }
    // The commit left for later, once the read is over.
    void escribirPendiente() {
        if (intentada_ && !escrita_) escribir();
    }

private:
    void escribir() {
        auto tx = otra_.transaction();
        escribir_(otra_);
        tx.commit();
        escrita_ = true;
    }
    static int alEmpezar(unsigned, void* contexto, void* sentencia, void*) {
        auto& e = *static_cast<EscrituraEntreLecturas*>(contexto);
        if (e.intentada_) return 0;
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(sentencia));
        const bool es = sql && std::string(sql).find(e.texto_) != std::string::npos;
        sqlite3_free(sql);
        if (!es) return 0;
        e.intentada_ = true;
        try {
            e.escribir();
        } catch (const db::DbError& error) {
            EXPECT_TRUE(db::jet::isLockConflict(error.code())) << error.what();
        }
        return 0;
    }

    db::Database& lector_;
    std::string texto_;
    Escritura escribir_;
    db::Database otra_;
    bool intentada_ = false, escrita_ = false;
};

} // namespace vorlan::test
