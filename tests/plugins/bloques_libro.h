#pragma once
// A printed book read back block by block: each block opens on a row that holds "Saldo anterior"
// with its amount, lists its lines (debit, credit and running balance by their columns' left
// edges), totals them on a row that holds `total` and closes on a row that holds "Saldo actual".
// The ledger (6.1) and the account analysis print their blocks so.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/text.h"
#include "report/reporte.h"

namespace vorlan::test {

struct LineaBloque {
    db::Currency debe, haber, saldo;
};

struct BloqueLibro {
    std::string cuenta;   // the first text of the opening row
    std::string titulo;   // its second text: the name, and the auxiliary of a block by auxiliary
    db::Currency anterior, totalDebe, totalHaber, actual;
    bool totales = false, cierre = false;
    std::vector<LineaBloque> lineas;
};

struct ColumnasLibro {
    double debe, haber, saldo;   // left edges of the amount columns, millimetres
    std::string total;           // the text of the totals row
};

// The amount as printed (two decimals); an empty cell is 0.
inline db::Currency ImporteCelda(const report::CeldaHoja& c) {
    std::string t;
    for (char ch : c.texto)
        if (ch != ',' && ch != ' ') t += ch;
    if (t.empty()) return db::Currency();
    const auto v = db::Currency::parse(t);
    EXPECT_TRUE(v) << c.texto;
    return v ? *v : db::Currency();
}

// Printed amounts agree within a cent for each amount that went into them.
inline ::testing::AssertionResult Cuadra(db::Currency a, db::Currency b, std::size_t sumandos) {
    const db::Currency tolerancia = db::Currency::fromRaw(100 * static_cast<std::int64_t>(sumandos + 1));
    const db::Currency dif = a > b ? a - b : b - a;
    if (dif <= tolerancia) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.toPlain() << " <> " << b.toPlain();
}

inline std::vector<BloqueLibro> BloquesDelLibro(const report::Documento& doc, const ColumnasLibro& col) {
    std::vector<BloqueLibro> r;
    const auto en = [](const report::CeldaHoja& c, double x) { return std::abs(c.x - x) < 0.5; };
    for (const auto& f : doc.filas) {
        bool abre = false, total = false, cierra = false;
        for (const auto& c : f) {
            const std::string t = db::text::trim(c.texto);
            abre = abre || t == "Saldo anterior";
            total = total || t == col.total;
            cierra = cierra || t == "Saldo actual";
        }
        if (abre) {
            BloqueLibro b;
            b.cuenta = f.empty() ? std::string() : db::text::trim(f.front().texto);
            b.titulo = f.size() < 2 ? std::string() : db::text::trim(f[1].texto);
            for (const auto& c : f)
                if (en(c, col.saldo)) b.anterior = ImporteCelda(c);
            r.push_back(std::move(b));
            continue;
        }
        if (r.empty()) continue;
        BloqueLibro& b = r.back();
        if (total) {
            b.totales = true;
            for (const auto& c : f) {
                if (en(c, col.debe)) b.totalDebe = ImporteCelda(c);
                if (en(c, col.haber)) b.totalHaber = ImporteCelda(c);
            }
        } else if (cierra) {
            b.cierre = true;
            for (const auto& c : f)
                if (en(c, col.saldo)) b.actual = ImporteCelda(c);
        } else if (!b.totales) {
            LineaBloque l;
            bool hay = false;
            for (const auto& c : f) {
                if (en(c, col.debe)) l.debe = ImporteCelda(c), hay = true;
                if (en(c, col.haber)) l.haber = ImporteCelda(c), hay = true;
                if (en(c, col.saldo)) l.saldo = ImporteCelda(c), hay = true;
            }
            if (hay) b.lineas.push_back(l);
        }
    }
    return r;
}

// Each block adds up: its lines to its totals, brought forward + totals to the closing balance,
// and every running balance to brought forward + the lines so far.
inline void RevisarBloques(const std::vector<BloqueLibro>& bloques) {
    for (const auto& b : bloques) {
        SCOPED_TRACE("bloque " + b.cuenta);
        EXPECT_TRUE(b.totales && b.cierre);
        db::Currency d, h;
        for (const auto& l : b.lineas) {
            d += l.debe;
            h += l.haber;
            EXPECT_TRUE(Cuadra(l.saldo, b.anterior + d - h, b.lineas.size()));
        }
        EXPECT_TRUE(Cuadra(d, b.totalDebe, b.lineas.size()));
        EXPECT_TRUE(Cuadra(h, b.totalHaber, b.lineas.size()));
        EXPECT_TRUE(Cuadra(b.actual, b.anterior + b.totalDebe - b.totalHaber, 2));
    }
}

} // namespace vorlan::test
