#pragma once
// What the statement suites share: the posted year with a few more documents, and the statement
// table read back.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/text.h"
#include "empresa_contable.h"

namespace vorlan::db {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.format("0.00"); }
} // namespace vorlan::db

namespace vorlan::test::estado {

inline db::Currency M(const char* s) { return *db::Currency::parse(s); }

// The posted year and, on top of it (period 05, April):
// - "F009 00000001" of the supplier on 4212, a foreign invoice of 300.00 posted at rate 0: it has
//   a national balance row and no foreign one;
// - "F010 00000001" of the supplier on 4212, a line with a foreign amount only (25.00 debit);
// - "F011 00000001" of the customer on 1212, a collection of 50.00 (13.00 in foreign currency).
// The last two are written straight into the journal (they have no balance rows).
class EmpresaEstado : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(20);
        auto cero = [&](vouchers::EntradaLinea e) {
            e.Cambio = 0;
            e.OpcionCambio = 2;
            return e;
        };
        ASSERT_TRUE(a.voucher("800", "000009",
                              {cero(a.linea("1042", "300.00", "0", "E")),
                               cero(a.documento("4212", "0", "300.00", contable::kProveedor, "01", "F009", "00000001", "E"))}));
        ASSERT_EQ(s.MesProceso, "05");
        const std::string insertar =
            "INSERT INTO Tr052024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
            "Numero_Documento, Fecha_Documento, Vencimiento, Moneda, Detalle, DebeMN, HaberMN, DebeME, HaberME) "
            "VALUES (?1, ?2, ?1 || ?2, '05', ?3, ?4, '01', ?5, '00000001', '2024-04-20', '2024-05-20', ?6, ?7, ?8, ?9, ?10, ?11)";
        const db::Value cero0(db::Currency{});
        s.BaseEmpresa.execute(insertar, {db::Value("800"), db::Value("000010"), db::Value("4212"),
                                         db::Value(contable::kProveedor), db::Value("F010"), db::Value("E"),
                                         db::Value("Ajuste en moneda extranjera"), cero0, cero0, db::Value(M("25.00")), cero0});
        s.BaseEmpresa.execute(insertar, {db::Value("011"), db::Value("000010"), db::Value("1212"),
                                         db::Value(contable::kCliente), db::Value("F011"), db::Value("N"),
                                         db::Value("Cobro parcial"), cero0, db::Value(M("50.00")), cero0, db::Value(M("13.00"))});
        // Those two lines have no balances: the periods count as verified, so the windows open.
        const std::string gr = db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]);
        s.BaseEmpresa.execute("DELETE FROM " + gr + " WHERE PrefijoCodigo = 'VR999999'");
        s.BaseEmpresa.execute("INSERT INTO " + gr + " (Prefijo, Codigo, PrefijoCodigo, Nombre) "
                              "VALUES ('VR', '999999', 'VR999999', '11111111111111')");
    }
};

// One row of the statement table.
struct Fila {
    std::string cuenta, auxiliar, tipo, serie, numero, detalle, original, nombre, clave;
    std::optional<db::Date> fecha, vencimiento;
    db::Currency saldoMN, saldoME;
};

inline std::vector<Fila> LeerEstado(db::Database& w, const std::string& tabla) {
    std::vector<Fila> filas;
    auto st = w.prepare("SELECT Cuenta, Auxiliar, Tipo, Serie, Numero, Detalle, Original, Nombre, Clave, Fecha, "
                        "Vencimiento, SaldoMN, SaldoME FROM " + db::quoteName(tabla) + " ORDER BY rowid");
    while (st.step()) {
        Fila f;
        f.cuenta = db::text::trim(st.columnText(0));
        f.auxiliar = db::text::trim(st.columnText(1));
        f.tipo = st.columnText(2);
        f.serie = st.columnText(3);
        f.numero = st.columnText(4);
        f.detalle = st.columnText(5);
        f.original = st.columnText(6);
        f.nombre = st.columnText(7);
        f.clave = st.columnText(8);
        if (!st.isNull(9)) f.fecha = st.column(9).toDate();
        if (!st.isNull(10)) f.vencimiento = st.column(10).toDate();
        f.saldoMN = st.isNull(11) ? db::Currency{} : st.columnCurrency(11);
        f.saldoME = st.isNull(12) ? db::Currency{} : st.columnCurrency(12);
        filas.push_back(std::move(f));
    }
    return filas;
}

} // namespace vorlan::test::estado
