// The sales register on the posted company (period 03: invoices on series F001 and F002, a credit
// note citing its invoice): the document rows, their columns and totals, the ranges and the
// result table they choose, and the builds that stop.
#include "comun.h"

#include "registers/Clasificador.h"

namespace vorlan::test {
namespace {

class RegistroVentasTest : public RegistroBase {
protected:
    std::string mes() const override { return "03"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // Invoices, then credit notes with their own sign.
        Grupos("10", {{"01", "+"}, {"07", "-"}});
        // Column 2 the taxed base (70), column 3 the exempt sales (704), column 6 the IGV (40).
        Configurar("10", 0, {{2, "70121"}, {3, "704"}, {6, "40111"}});
    }

    void Linea(const std::string& numero, int orden, const std::string& cuenta, const char* debe, const char* haber,
               const std::string& tipoDoc, const std::string& serie, const std::string& numeroDoc,
               const std::string& letra = "") {
        Escribir("03", contable::kCliente, {"700", numero, orden, cuenta, debe, haber, tipoDoc, serie, numeroDoc, letra});
    }

    std::map<std::string, std::vector<Value>> PorDocumento(RegistroConsulta& r) { return RegistroBase::PorDocumento(r, {0, 1, 2}); }

    // Credit minus debit of the month's sales lines on the accounts the configuration lists.
    Currency Neto(bool extranjera) {
        const std::string d = extranjera ? "DebeME" : "DebeMN", h = extranjera ? "HaberME" : "HaberMN";
        const auto v = s.BaseEmpresa.scalar("SELECT SUM(" + h + ") - SUM(" + d + ") FROM Tr032024 WHERE Tipo BETWEEN "
                                            "'700' AND '799' AND Tipo_Documento IN ('01', '07') AND (Cuenta LIKE "
                                            "'70121%' OR Cuenta LIKE '704%' OR Cuenta LIKE '40111%')");
        return Currency::fromRaw(v->isNull() ? 0 : v->toInt());
    }
};

enum Col { cTipoDoc, cSerie, cNroIni, cNroFin, cTipoV, cNumero, cFecha, cVenc, cId, cAux, cNombre, c1, c2, c3, c4, c5,
           c6, c7, c8, cTotal, cCambio, cFecRef, cCodRef, cSerRef, cNumRef, cCuenta };

// Each document of the month, its columns after the adjustments and its total; the register's
// total is the net of the lines the configuration lists, in both currencies.
TEST_F(RegistroVentasTest, UnaFilaPorDocumentoConSusColumnas) {
    RegistroConsulta r(s, ClaseRegistro::Ventas);
    const auto res = r.Construir({});
    EXPECT_FALSE(res.filtrado);
    EXPECT_EQ(res.tabla, r.TablaRegistro());
    ASSERT_EQ(res.filas, 3);
    EXPECT_EQ(res.sinFila, 0);
    auto m = PorDocumento(r);

    struct Caso {
        const char* clave;
        const char* voucher;
        const char* base;
        const char* igv;
        const char* total;
    };
    // The tax line comes before the revenue line: the base reaches column 4 and is moved to column 2.
    for (const Caso& c : {Caso{"01-F001-00000001", "000001", "2000", "360", "2360"},
                          Caso{"01-F002-00000001", "000002", "1000", "180", "1180"},
                          Caso{"07-F001-00000001", "000003", "-200", "-36", "-236"}}) {
        SCOPED_TRACE(c.clave);
        ASSERT_TRUE(m.count(c.clave));
        const auto& f = m[c.clave];
        EXPECT_EQ(tx(f[cTipoV]), "700");
        EXPECT_EQ(tx(f[cNumero]), c.voucher);
        EXPECT_EQ(monto(f[c2]), pesos(c.base));
        EXPECT_EQ(monto(f[c6]), pesos(c.igv));
        for (int k : {c1, c3, c4, c5, c7, c8}) EXPECT_TRUE(monto(f[static_cast<std::size_t>(k)]).isZero()) << k;
        EXPECT_EQ(monto(f[cTotal]), pesos(c.total));
        EXPECT_EQ(tx(f[cCuenta]), "70121");
        EXPECT_EQ(tx(f[cAux]), contable::kCliente);
        EXPECT_EQ(tx(f[cNombre]), "Cliente del Sur S.A.C.");
        EXPECT_EQ(tx(f[cId]), "6");
        EXPECT_TRUE(monto(f[cCambio]).isZero());   // national-currency documents
    }
    // The credit note carries its reference and its group's sign.
    const auto& nota = m["07-F001-00000001"];
    EXPECT_EQ(tx(nota[cCodRef]), "01");
    EXPECT_EQ(tx(nota[cSerRef]), "F001");
    EXPECT_EQ(tx(nota[cNumRef]), "00000001");
    EXPECT_EQ(nota[cFecRef].toDate(), *db::Date::make(2024, 2, 5));
    EXPECT_EQ(tx(*s.BaseTrabajo.scalar("SELECT Signo FROM " + db::quoteName(r.TablaRegistro()) +
                                        " WHERE Tipo_Documento = '07'")), "-");
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Grupo FROM " + db::quoteName(r.TablaRegistro()) +
                                   " WHERE Tipo_Documento = '07'")->toInt(), 2);
    // The detail table is left empty between builds.
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(r.TablaDetalle()))->toInt(), 0);

    for (bool me : {false, true}) {
        SCOPED_TRACE(me ? "ME" : "MN");
        FiltroRegistro f;
        f.extranjera = me;
        r.Construir(f);
        Currency suma;
        for (const auto& fila : r.Filas()) suma += monto(fila[cTotal]);
        EXPECT_EQ(suma, Neto(me));
        EXPECT_FALSE(suma.isZero());
    }
}

// A foreign invoice: its own amounts in foreign currency, its rate written; in national currency
// the converted amounts.
TEST_F(RegistroVentasTest, FacturaEnMonedaExtranjera) {
    {
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(27);
        ASSERT_TRUE(a.voucher("700", "000004",
                              {a.documento("1212", "1180.00", "0", contable::kCliente, "01", "F001", "00000002", "E"),
                               a.documento("40111", "0", "180.00", contable::kCliente, "01", "F001", "00000002", "E"),
                               a.documento("70121", "0", "1000.00", contable::kCliente, "01", "F001", "00000002", "E")}));
    }
    RegistroConsulta r(s, ClaseRegistro::Ventas);
    FiltroRegistro f;
    f.extranjera = true;
    r.Construir(f);
    auto me = PorDocumento(r)["01-F001-00000002"];
    ASSERT_FALSE(me.empty());
    EXPECT_EQ(monto(me[c2]), pesos("1000"));
    EXPECT_EQ(monto(me[c6]), pesos("180"));
    EXPECT_EQ(monto(me[cTotal]), pesos("1180"));
    const Currency tasa = monto(me[cCambio]);
    EXPECT_GT(tasa, pesos("3"));

    r.Construir({});
    auto mn = PorDocumento(r)["01-F001-00000002"];
    ASSERT_FALSE(mn.empty());
    const auto linea = [&](const char* cuenta) {
        return s.BaseEmpresa.scalar("SELECT HaberMN FROM Tr032024 WHERE TipoNumero = '700000004' AND Cuenta = ?1",
                                    {Value(cuenta)})->toCurrency();
    };
    EXPECT_EQ(monto(mn[c2]), linea("70121"));
    EXPECT_EQ(monto(mn[c6]), linea("40111"));
    EXPECT_EQ(monto(mn[cTotal]), linea("70121") + linea("40111"));
    EXPECT_EQ(monto(mn[cCambio]), tasa);
}

// Documents written straight into the month: what becomes a row and what is only counted.
TEST_F(RegistroVentasTest, DocumentosSinFilaYSeriesDeUnVoucher) {
    Linea("000010", 1, "1212", "100", "0", "01", "F001", "00000090");    // matches nothing
    Linea("000011", 1, "40111", "0", "18", "01", "F001", "00000091");    // only the tax line
    // Two series of one voucher with the same number, their lines interleaved: two documents.
    Linea("000012", 1, "70121", "0", "50", "01", "F002", "00000092");
    Linea("000012", 2, "70121", "0", "30", "01", "F001", "00000092");
    Linea("000012", 3, "70121", "0", "5", "01", "F002", " 00000092");
    // No tax line: the base joins the exempt column, which keeps its own amount.
    Linea("000013", 1, "704", "0", "70", "01", "F001", "00000093");
    Linea("000013", 2, "70121", "0", "20", "01", "F001", "00000093");
    // A column letter keeps the amounts where the letter puts them.
    Linea("000014", 1, "40111", "0", "9", "01", "F001", "00000094");
    Linea("000014", 2, "70121", "0", "50", "01", "F001", "00000094", "A");

    RegistroConsulta r(s, ClaseRegistro::Ventas);
    const auto res = r.Construir({});
    EXPECT_EQ(res.sinFila, 2);
    EXPECT_EQ(res.filas, 7);
    auto m = PorDocumento(r);
    EXPECT_FALSE(m.count("01-F001-00000090"));
    EXPECT_FALSE(m.count("01-F001-00000091"));
    ASSERT_TRUE(m.count("01-F002-00000092"));
    ASSERT_TRUE(m.count("01-F001-00000092"));
    EXPECT_EQ(monto(m["01-F002-00000092"][c3]), pesos("55"));   // no tax line: column 2 moves to 3
    EXPECT_TRUE(monto(m["01-F002-00000092"][c2]).isZero());
    EXPECT_EQ(monto(m["01-F001-00000092"][c3]), pesos("30"));
    EXPECT_EQ(monto(m["01-F001-00000093"][c3]), pesos("90"));
    EXPECT_EQ(monto(m["01-F001-00000093"][cTotal]), pesos("90"));
    auto& letra = m["01-F001-00000094"];
    EXPECT_EQ(monto(letra[c1]), pesos("50"));
    EXPECT_EQ(monto(letra[c6]), pesos("9"));
    EXPECT_TRUE(monto(letra[c2]).isZero());
    EXPECT_EQ(monto(letra[cTotal]), pesos("59"));
    EXPECT_EQ(letra[cVenc].toDate().serial(), 0);   // no due date: the zero date
}

// The ranges: applied only when both ends are filled and in order; values with quotes are
// values; the result table follows the filter.
TEST_F(RegistroVentasTest, Rangos) {
    RegistroConsulta r(s, ClaseRegistro::Ventas);
    const auto aux = [](std::string a, std::string b) {
        FiltroRegistro f;
        f.auxiliarInicial = std::move(a);
        f.auxiliarFinal = std::move(b);
        return f;
    };
    const auto doc = [](std::string a, std::string b) {
        FiltroRegistro f;
        f.documentoInicial = std::move(a);
        f.documentoFinal = std::move(b);
        return f;
    };
    const auto fechas = [](std::optional<db::Date> a, std::optional<db::Date> b) {
        FiltroRegistro f;
        f.fechaInicial = a;
        f.fechaFinal = b;
        return f;
    };
    FiltroRegistro sub;
    sub.subDiario = "X'1";
    struct Caso {
        const char* nombre;
        FiltroRegistro f;
        bool filtrado;
        std::int64_t filas;
    };
    const std::string cli = contable::kCliente;
    for (const Caso& c : {Caso{"auxiliar", aux(cli, cli), true, 3}, Caso{"auxiliar invertido", aux("3", "1"), false, 3},
                          Caso{"auxiliar a medias", aux(cli, " "), false, 3},
                          Caso{"otro auxiliar", aux(contable::kProveedor, contable::kProveedor), true, 0},
                          Caso{"comilla", aux("2'", "2'z"), true, 0}, Caso{"documentos", doc("07", "07"), true, 1},
                          Caso{"documentos invertidos", doc("07", "01"), false, 3},
                          Caso{"fechas", fechas(db::Date::make(2024, 2, 6), db::Date::make(2024, 2, 20)), true, 2},
                          Caso{"fechas invertidas", fechas(db::Date::make(2024, 2, 20), db::Date::make(2024, 2, 6)),
                               false, 3},
                          Caso{"fecha a medias", fechas(db::Date::make(2024, 2, 6), std::nullopt), false, 3},
                          Caso{"subdiario", sub, false, 0}}) {
        SCOPED_TRACE(c.nombre);
        const auto res = r.Construir(c.f);
        EXPECT_EQ(res.filtrado, c.filtrado);
        EXPECT_EQ(res.tabla, c.filtrado ? r.TablaFiltrada() : r.TablaRegistro());
        EXPECT_EQ(res.filas, c.filas);
        EXPECT_EQ(static_cast<std::int64_t>(r.Filas().size()), c.filas);
    }
}

// A configuration row past ordinal 99 stops the build: the tables keep the previous build. So
// does a column letter outside the register, naming the voucher.
TEST_F(RegistroVentasTest, ConstruccionDetenidaConservaLaAnterior) {
    RegistroConsulta r(s, ClaseRegistro::Ventas);
    ASSERT_EQ(r.Construir({}).filas, 3);
    Configurar("10", 100, {{2, "7012"}});
    try {
        r.Construir({});
        FAIL() << "sin error";
    } catch (const common::registros::ErrorConfiguracion& e) {
        EXPECT_STREQ(e.what(), common::registros::kMensajeLimiteCuentas);
    }
    EXPECT_EQ(r.Filas().size(), 3u);
    s.BaseEmpresa.execute("DELETE FROM CueReporte WHERE Codigo = '10' AND Orden = 100");

    Linea("000020", 1, "70121", "0", "10", "01", "F001", "00000099", "Z");
    try {
        r.Construir({});
        FAIL() << "sin error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("700000020"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(r.TablaRegistro()))->toInt(), 3);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(r.TablaDetalle()))->toInt(), 0);
}

// A register without document groups gives an empty result.
TEST_F(RegistroVentasTest, SinGruposNoHayFilas) {
    s.BaseEmpresa.execute("DELETE FROM OrdReporte WHERE Codigo = '10'");
    RegistroConsulta r(s, ClaseRegistro::Ventas);
    const auto res = r.Construir({});
    EXPECT_EQ(res.filas, 0);
    EXPECT_TRUE(r.Filas().empty());
}

} // namespace
} // namespace vorlan::test
