#pragma once
// What the declaration files' benchmarks share: the suppliers and purchase invoices of three lines
// (expense, tax, supplier) they write, drawn from one seed, and the session of the declaration
// plug-ins on the written company.
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "PDBComun/DeclaracionPDB.h"
#include "anio_consultas.h"
#include "common/Identidad.h"

namespace vorlan::bench::pdb {

inline constexpr int kAuxiliares = 5000;
inline constexpr const char* kRucEmpresa = "20131312955";

// An auxiliary's code, also its RUC: "20", eight digits and the check digit.
inline std::string Auxiliar(int i) {
    char c[16];
    std::snprintf(c, sizeof c, "20%08d", i);
    return std::string(c) + static_cast<char>('0' + common::DigitoVerificadorRUC(c));
}

// The purchases of a company: 5,000 suppliers and the voucher type 600 flagged for the declaration
// programs written when made (inside the caller's transaction); then each invoice's three lines
// drawn from kSemillaAnio.
class Compras {
public:
    Compras(test::recovery::Compania& c, const Mezcla& m) : c_(c), m_(m), rnd_(kSemillaAnio) {
        for (int i = 0; i < kAuxiliares; ++i)
            c.db().execute("INSERT INTO " + c.t(shell::tabla::Au) +
                               " (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES (?1, ?2, ?1, '000006')",
                           {db::Value(Auxiliar(i)), db::Value("Empresa número " + std::to_string(i) + " S.A.C.")});
        c.db().execute("INSERT INTO " + c.t(shell::tabla::Vo) + " (Codigo, Nombre, PDB) VALUES ('600', 'Compras', 1)");
        for (const auto& o : m.otras)
            if (o.starts_with("401")) impuestos_.push_back(o);
        for (const auto& o : m.corrientes)
            if (o.starts_with("42")) proveedores_.push_back(o);
        if (impuestos_.empty() || proveedores_.empty()) throw std::runtime_error("the chart has no tax or supplier account");
    }

    // A whole number from 0 to n - 1, drawn from the purchases' generator.
    std::size_t Uno(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rnd_); }

    // Invoice k (voucher 600 and document number k + 1) of period p (02 January .. 13 December),
    // written; answers its supplier line.
    test::recovery::Linea Factura(int k, int p) {
        char numero[16], fecha[32], documento[16];
        std::snprintf(numero, sizeof numero, "%06d", k + 1);
        std::snprintf(fecha, sizeof fecha, "%02d/%02d/2024", 1 + static_cast<int>(Uno(28)), p - 1);
        std::snprintf(documento, sizeof documento, "%08d", k + 1);
        const db::Currency base = db::Currency::fromRaw(static_cast<std::int64_t>(1 + Uno(1000000)) * 100);
        const db::Currency igv = base.times(db::Rate::fromMillionths(180000), 2);
        test::recovery::Linea l;
        l.tipo = "600";
        l.numero = numero;
        l.fecha = fecha;
        l.auxiliar = Auxiliar(static_cast<int>(Uno(kAuxiliares)));
        l.tipoDoc = "01";
        l.serie = "F00" + std::to_string(1 + Uno(3));
        l.numeroDoc = documento;
        const auto linea = [&](const std::string& cuenta, db::Currency debe, db::Currency haber, int orden) {
            test::recovery::Linea x = l;
            x.cuenta = cuenta;
            x.debe = debe;
            x.haber = haber;
            x.orden = orden;
            test::recovery::escribir(c_, p, x);
            return x;
        };
        linea(m_.gastos[Uno(m_.gastos.size())], base, {}, 1);
        linea(impuestos_[Uno(impuestos_.size())], igv, {}, 2);
        return linea(proveedores_[Uno(proveedores_.size())], {}, base + igv, 3);
    }

private:
    test::recovery::Compania& c_;
    const Mezcla& m_;
    std::mt19937 rnd_;
    std::vector<std::string> impuestos_, proveedores_;
};

// The floor of a file: the rows of `sql` on the company file, every column read once; the median
// of three runs. `leidas` is the rows read.
inline double Lectura(test::recovery::Compania& c, const std::string& sql, long long& leidas) {
    return mediana([&] {
        leidas = 0;
        auto st = c.db().prepare(sql);
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++leidas;
        }
    });
}

// The declaration plug-ins' session on the company, its year 2024 and the period given.
inline plugins::pdb::SesionPDB Sesion(test::recovery::Compania& c, const std::string& periodo) {
    plugins::pdb::SesionPDB s;
    s.sistema = &c.s.BaseSistemaLocal;
    s.empresa = &c.s.BaseEmpresa;
    s.trabajo = &c.s.BaseTrabajo;
    s.longitudCuenta = 7;
    s.ruc = kRucEmpresa;
    s.ano = "2024";
    s.periodo = periodo;
    return s;
}

} // namespace vorlan::bench::pdb
