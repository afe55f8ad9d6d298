// The purchase register on the posted company (period 02: invoices on series F001 and F002, one
// line marked in register column A, an expense with no tax line, a foreign-currency invoice):
// the document rows, their signs, column pairs and non-taxed column, and the voucher types read.
#include "comun.h"

namespace vorlan::test {
namespace {

enum Col { cTipoDoc, cNumero, cTipoV, cSerie, cNumDoc, cFecha, cVenc, cDua, cNroIni, cId, cAux, cNombre, c1, c2, c3,
           c4, c5, c6, c7, c8, c9, c10, c11, cTotal, cNoDom, cNroDet, cFecDet, cCambio, cFecRef, cCodRef, cSerRef,
           cNumRef, cCuenta };

class RegistroComprasTest : public RegistroBase {
protected:
    std::string mes() const override { return "02"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        Grupos("06", {{"01", "+"}});
        // Column 1 the purchases and expenses (60, 65), column 2 the IGV, column 7 the
        // non-taxed purchases (63); column 11 other taxes (641), a "-" that counts positive.
        Configurar("06", 0, {{1, "60"}, {2, "40111"}, {7, "63"}, {11, "-641"}});
        Configurar("06", 1, {{1, "65"}});
    }

    void Linea(const std::string& tipo, const std::string& numero, int orden, const std::string& cuenta,
               const char* debe, const char* haber, const std::string& numeroDoc, const std::string& letra = "") {
        Escribir("02", contable::kProveedor, {tipo, numero, orden, cuenta, debe, haber, "01", "F009", numeroDoc, letra});
    }

    std::map<std::string, std::vector<Value>> PorDocumento(RegistroConsulta& r) {
        return RegistroBase::PorDocumento(r, {cTipoV, cNumero, cSerie, cNumDoc});
    }
};

// Each document: debit amounts positive, the letter's pair, the non-taxed column, the total; the
// foreign invoice in both currencies.
TEST_F(RegistroComprasTest, ColumnasDeCadaDocumento) {
    // A voucher of type 670 is never read; 699 is. Column 7 keeps what its own lines put there
    // when the base joins it.
    Linea("670", "000001", 1, "6011", "77", "0", "00000001");
    Linea("699", "000001", 1, "656", "100", "0", "00000002");
    Linea("699", "000001", 2, "63111", "40", "0", "00000002");
    // Letter "B" sends the base and the IGV to the second pair; other taxes, met before the tax
    // line, to their own field with the configured "-" reversing the debit's sign.
    Linea("699", "000002", 1, "641", "5", "0", "00000003");
    Linea("699", "000002", 2, "6011", "300", "0", "00000003", "B");
    Linea("699", "000002", 3, "40111", "54", "0", "00000003", "B");

    RegistroConsulta r(s, ClaseRegistro::Compras);
    const auto res = r.Construir({});
    EXPECT_EQ(res.sinFila, 0);
    auto m = PorDocumento(r);
    EXPECT_EQ(res.filas, 6);
    EXPECT_EQ(m.size(), 6u);

    struct Caso {
        const char* clave;
        std::map<int, const char*> columnas;   // the others zero
        const char* total;
        const char* cuenta;
    };
    for (const Caso& c : {
             Caso{"600-000001-F001-00000101", {{c1, "1000"}, {c2, "180"}}, "1180", "6011"},   // letter A
             Caso{"600-000002-F002-00000007", {{c1, "500"}, {c2, "90"}}, "590", "656"},
             Caso{"600-000003-F001-00000033", {{c7, "250"}}, "250", "63111"},                 // no tax line
             Caso{"699-000001-F009-00000002", {{c7, "140"}}, "140", "63111"},
             Caso{"699-000002-F009-00000003", {{c3, "300"}, {c4, "54"}, {c11, "-5"}}, "349", "6011"},
         }) {
        SCOPED_TRACE(c.clave);
        ASSERT_TRUE(m.count(c.clave));
        const auto& f = m[c.clave];
        for (int k = c1; k <= c11; ++k) {
            const auto it = c.columnas.find(k);
            EXPECT_EQ(monto(f[static_cast<std::size_t>(k)]), it == c.columnas.end() ? Currency() : pesos(it->second))
                << "columna " << (k - c1 + 1);
        }
        EXPECT_EQ(monto(f[cTotal]), pesos(c.total));
        EXPECT_EQ(tx(f[cCuenta]), c.cuenta);
        EXPECT_EQ(f[cDua].toInt(), 0);
    }
    EXPECT_EQ(tx(m["600-000003-F001-00000033"][cNombre]), contable::kNombreRaro);
    EXPECT_EQ(tx(m["600-000001-F001-00000101"][cNombre]), "Proveedora del Norte S.A.");
    EXPECT_FALSE(m.count("670-000001-F009-00000001"));

    // The foreign invoice: its own amounts in foreign currency, converted in national currency.
    const std::string extranjera = "601-000004-F001-00000102";
    ASSERT_TRUE(m.count(extranjera));
    const Currency mn = s.BaseEmpresa.scalar("SELECT DebeMN FROM Tr022024 WHERE TipoNumero = '601000004' AND "
                                             "Cuenta = '6011'")->toCurrency();
    EXPECT_EQ(monto(m[extranjera][c7]), mn);
    EXPECT_EQ(monto(m[extranjera][cTotal]), mn);
    EXPECT_GT(monto(m[extranjera][cCambio]), pesos("3"));
    FiltroRegistro f;
    f.extranjera = true;
    r.Construir(f);
    m = PorDocumento(r);
    EXPECT_EQ(monto(m[extranjera][c7]), pesos("200"));
    EXPECT_EQ(monto(m[extranjera][cTotal]), pesos("200"));
}

// The tax line before the purchase line: the purchase line listed only in column 1 adds to the
// non-taxed column through its later listing; a number stored with blanks is shown with them.
TEST_F(RegistroComprasTest, OrdenDeLineasYNumeroGuardado) {
    Configurar("06", 2, {{8, "6011"}});   // the purchase account also listed in a later column
    Linea("699", "000003", 1, "40111", "18", "0", " 00000004 ");
    Linea("699", "000003", 2, "6011", "100", "0", "00000004");
    RegistroConsulta r(s, ClaseRegistro::Compras);
    r.Construir({});
    auto m = PorDocumento(r);
    ASSERT_TRUE(m.count("699-000003-F009-00000004"));
    const auto& f = m["699-000003-F009-00000004"];
    EXPECT_EQ(tx(f[cNumDoc]), " 00000004 ");
    EXPECT_EQ(monto(f[c2]), pesos("18"));
    EXPECT_EQ(monto(f[c7]), pesos("100"));
    EXPECT_TRUE(monto(f[c1]).isZero());
    EXPECT_EQ(monto(f[cTotal]), pesos("118"));
}

} // namespace
} // namespace vorlan::test
