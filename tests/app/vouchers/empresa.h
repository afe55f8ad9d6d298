/*
 * Gives the voucher tests a company with an empty journal setup and a way to fill it. SetUp opens
 * the company, replaces its voucher types and chart of accounts and creates the balance engine; a
 * test then adds types with tipo and vouchers with asiento, which writes each line to the month's
 * journal and posts it through the engine. filas and balances read the result back, the latter in
 * a form that lets two ways of posting be compared.
 */
#pragma once
// Vouchers posted into the balances through UDSaldosCTB (EmpresaAsientos) on the registered test
// company (fixtures/empresa_prueba.h); the open documents of the pickers are in
// pendientes/empresa.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "fixtures/empresa_prueba.h"
#include "ui/messages.h"
#include "vouchers/AsientosDatos.h"

namespace vorlan::test {

// A line has one side: when debe is not zero, asiento uses it and ignores haber. An amount of
// 1000000 stands for 100.0000.
struct LineaPrueba {
    std::string cuenta;
    long long debe = 0;    // ten-thousandths, in the line's currency
    long long haber = 0;
    std::string moneda = "N";
    double cambio = 3.5;
    std::string auxiliar;
    std::string tipoDocumento;
    std::string serie;
    std::string numeroDocumento;
};

// Processing period "03" (February), a small chart of analysis accounts, voucher types, and
// vouchers whose lines carry the amounts of importesLinea and are posted into the balances.
class EmpresaAsientos : public EmpresaPrueba {
protected:
    void SetUp() override {
        s.ClaveBase = "qzk";
        s.FechaTrabajo = "16-03-2024";
        s.DerechosUsuario[4].fill(1);
        abrirEmpresa("03");
        // A fatal failure inside abrirEmpresa only returns from that function, so SetUp has to
        // stop by itself before touching tables of a company that did not open.
        if (HasFatalFailure()) return;
        const auto& a = s.ArchivosEmpresa;
        s.BaseEmpresa.execute("DELETE FROM " + a[shell::tabla::Vo]);
        s.BaseEmpresa.execute("DELETE FROM " + a[shell::tabla::MVo]);
        s.BaseEmpresa.execute("DELETE FROM " + a[shell::tabla::Pl]);
        for (const char* c : {"1041101", "4011101", "4211101", "6011101", "7011101", "1211101", "1021101"})
            s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Pl] + " (Cuenta, Nombre, Analisis) VALUES (?, ?, 1)",
                                  {db::Value(c), db::Value(std::string("Cuenta ") + c)});
        // The one account with Analisis 0, next to the analysis accounts above.
        s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Pl] + " (Cuenta, Nombre, Analisis) VALUES ('10', 'Caja', 0)");
        // Created last, once s describes the opened company.
        saldos = vouchers::CrearSaldos(s);
    }
    // Inserts without looking for an existing code; the voucher list test relies on this to hold a
    // type twice.
    void tipo(const std::string& codigo, const std::string& nombre, int subDiario = 0, const std::string& vinculo = "",
              int ff = 0) {
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Vo] +
                                  " (Codigo, Nombre, SubDiario, Vinculo, FF) VALUES (?, ?, ?, ?, ?)",
                              {db::Value(codigo), db::Value(nombre), db::Value(subDiario), db::Value(vinculo), db::Value(ff)});
    }
    // Writes the voucher's lines (orders 1, 2, ...) and posts each into the balances; the
    // operation date is the 10th of the processing period's month (January for 01 and 14).
    void asiento(const std::string& tipo, const std::string& numero, const std::vector<LineaPrueba>& lineas,
                 plugins::UDSaldosCTB* motor = nullptr, std::vector<int> ordenes = {}) {
        // A test may post through an engine of its own; without one, the fixture's is used.
        plugins::UDSaldosCTB& m = motor ? *motor : *saldos;
        int orden = 0;
        // The period runs one ahead of the month: "03" gives 2 and so 10/02/2024, while "01" gives
        // 0 and "14" gives 13, both outside 1 to 12 and set to January.
        const int mes = std::stoi(s.MesProceso) - 1;
        const db::Date operacion = *db::Date::make(2024, mes < 1 || mes > 12 ? 1 : mes, 10);
        for (const auto& l : lineas) {
            const db::Currency importe = db::Currency::fromRaw(l.debe ? l.debe : l.haber);
            // Works out the amount in both currencies from the line's own: 2500000 in "E" at 3.5
            // balances 8750000 in "N".
            const auto im = plugins::importesLinea(importe, l.moneda, l.cambio);
            const bool debe = l.debe != 0;
            const db::Currency cero;
            // When ordenes is given it must hold at least one entry per line, as it is indexed by
            // the line's position.
            const int o = ordenes.empty() ? orden + 1 : ordenes[static_cast<std::size_t>(orden)];
            ++orden;
            s.BaseEmpresa.execute(
                "INSERT INTO " + s.ArchivoTrMes +
                    " (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento,"
                    " Moneda, Tipo_de_Cambio, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, ORDEN, Fecha_Operacion)"
                    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {db::Value(tipo), db::Value(numero), db::Value(tipo + numero), db::Value(s.MesProceso), db::Value(l.cuenta),
                 db::Value(l.auxiliar), db::Value(l.tipoDocumento), db::Value(l.serie), db::Value(l.numeroDocumento),
                 db::Value(l.moneda), db::Value(l.cambio), db::Value(debe ? importe : cero),
                 db::Value(debe ? cero : importe), db::Value(debe ? im.nacional : cero),
                 db::Value(debe ? cero : im.nacional), db::Value(debe ? im.extranjera : cero),
                 db::Value(debe ? cero : im.extranjera), db::Value(o), db::Value(operacion)});
            // The row is inserted before it is posted because the posting needs its id, and the id
            // is read at once, since a later insert on this connection would replace it.
            const auto registro = static_cast<std::int32_t>(s.BaseEmpresa.lastInsertId());
            // Copies that can be modified, as the line itself is const.
            std::string serie = l.serie, numeroDoc = l.numeroDocumento;
            // The side goes in as 0 for debit and 1 for credit; a line with both amounts zero
            // counts as credit.
            m.SaldosdeCuentas(l.cuenta, l.auxiliar, "", importe, debe ? 0 : 1, l.moneda, l.cambio, l.tipoDocumento, serie,
                              numeroDoc, "10/02/2024", "10/02/2024", tipo, numero, registro, "", "", "", "", db::Currency(),
                              0, "", "", "0", "", "", "");
        }
    }
    // condicion goes into the SQL as it stands, with p bound to its placeholders in order; without
    // it the whole table is counted.
    std::int64_t filas(const std::string& tabla, const std::string& condicion = {}, std::vector<db::Value> p = {}) {
        auto st = s.BaseEmpresa.prepare("SELECT COUNT(*) FROM " + db::quoteName(tabla) +
                                        (condicion.empty() ? "" : " WHERE " + condicion));
        st.bindAll(p);
        return st.step() ? st.columnInt(0) : -1;
    }
    // Every balance row of the account and document tables that holds an amount, as text.
    std::vector<std::string> balances() {
        std::vector<std::string> r;
        for (int t : {shell::tabla::Sa, shell::tabla::Ex, shell::tabla::SN, shell::tabla::SE}) {
            auto st = s.BaseEmpresa.prepare("SELECT * FROM " + db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(t)]) +
                                            " ORDER BY 1, 2, 3");
            while (st.step()) {
                // The table's index starts the text, so equal rows of different tables stay
                // distinct.
                std::string f = std::to_string(t) + ":";
                bool importes = false;
                for (int i = 0; i < st.columnCount(); ++i) {
                    // The row id depends on the order of insertion, which would make equal
                    // balances look different.
                    if (st.columnName(i) == "IdReg") continue;
                    const db::Value v = st.column(i);
                    if (v.kind() == db::Value::Kind::Currency && v.toCurrency() != db::Currency()) importes = true;
                    f += v.toText() + "|";
                }
                // A row whose amounts all came back to zero is a row that holds nothing.
                if (importes) r.push_back(f);
            }
        }
        // The query orders by three columns only; sorting the full texts gives one fixed order
        // across the tables.
        std::sort(r.begin(), r.end());
        return r;
    }

    ui::ScriptedMessages msgs;
    // Null until SetUp reaches its end; asiento dereferences it whenever no motor is passed.
    std::unique_ptr<plugins::UDSaldosCTB> saldos;
};

} // namespace vorlan::test
