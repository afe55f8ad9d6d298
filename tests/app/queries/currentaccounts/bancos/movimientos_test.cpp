// The cash and bank movements on the posted company: the opening rows and lines of each range, the
// order and selection handed to the report, and a failed rebuild that keeps the previous tables.
#include <algorithm>
#include <optional>
#include <utility>

#include "bancos/MovimientoBancos.h"
#include "comun.h"

namespace vorlan::test {
namespace {

using queries::RangosMovimiento;

class Movimientos : public Bancos {
protected:
    RangosMovimiento marzo() const {
        RangosMovimiento r;
        r.cuentaInicial = common::clsCadenas::PadRight("1041", s.NivelesCuenta.LongitudCuenta);
        r.cuentaFinal = common::clsCadenas::PadRight("1042", s.NivelesCuenta.LongitudCuenta);
        r.fechaInicial = *db::Date::make(2024, 3, 1);
        r.fechaFinal = *db::Date::make(2024, 3, 31);
        return r;
    }
    // The report table: the opening rows by account, the document numbers of the lines (sorted).
    struct Estado {
        std::map<std::string, std::map<std::string, std::string>> aperturas;
        std::vector<std::string> documentos;
    };
    Estado estado(const queries::TablasMovimiento& t) {
        Estado e;
        for (auto& f : filas(t.estado)) {
            if (f["Detalle"] == "SALDO ANTERIOR") e.aperturas[f["Cuenta"]] = f;
            else e.documentos.push_back(f["Numero"]);
        }
        std::sort(e.documentos.begin(), e.documentos.end());
        return e;
    }
};

// Each range narrows the lines and the sums before the start date; the opening row of an account
// without earlier lines has no amounts; lines without auxiliary stay.
TEST_F(Movimientos, RangosNarrowLinesAndOpeningBalances) {
    struct Caso {
        const char* nombre;
        std::function<void(RangosMovimiento&)> rango;
        std::vector<std::string> documentos;
        std::string apertura1041MN, apertura1042ME;
    };
    const std::vector<std::string> marzoDocs{"", "", "00000077", "0001", "00012345", "00012346", "00012399"};
    const std::vector<std::string> cheques{"00000077", "00012345", "00012346", "00012399"};
    const Caso casos[] = {
        {"marzo", [](RangosMovimiento&) {}, marzoDocs, "80000.00", "10000.00"},
        // The bank lines carry no auxiliary (the bank accounts take none in this chart).
        {"proveedor", [](RangosMovimiento& r) { r.auxiliarInicial = r.auxiliarFinal = contable::kProveedor; },
         {}, "<null>", "<null>"},
        {"cheques", [](RangosMovimiento& r) { r.documentoInicial = r.documentoFinal = "81"; }, cheques, "<null>", "<null>"},
        {"enero", [](RangosMovimiento& r) {
             r.fechaInicial = *db::Date::make(2024, 1, 1);
             r.fechaFinal = *db::Date::make(2024, 1, 31);
         }, {"", ""}, "<null>", "<null>"},
        // Deferred: the due date must lie in the range too; April's line at rate 0 comes in.
        {"diferidos", [](RangosMovimiento& r) {
             r.porVencer = true;
             r.fechaFinal = *db::Date::make(2024, 5, 31);
         }, {"", "", "00000077", "00000102", "0001", "00012345", "00012346", "00012399"}, "80000.00", "10000.00"},
    };
    const auto t = queries::NombresTablasMovimiento(s);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RangosMovimiento r = marzo();
        c.rango(r);
        queries::GenerarMovimientoBancos(s, r, t);
        Estado e = estado(t);
        EXPECT_EQ(e.documentos, c.documentos);
        ASSERT_EQ(e.aperturas.size(), 2u);
        EXPECT_EQ(e.aperturas["1041"]["SaldoMN"], c.apertura1041MN);
        EXPECT_EQ(e.aperturas["1042"]["SaldoME"], c.apertura1042ME);
        EXPECT_EQ(e.aperturas["1041"]["Original"], "N");
        EXPECT_EQ(e.aperturas["1042"]["Original"], "E");
        EXPECT_EQ(e.aperturas["1041"]["Fecha"], r.fechaInicial.display());
        EXPECT_EQ(e.aperturas["1041"]["NroCtaBanco"], "191-0000001");
    }
}

// The opening balances are the sums of the bank lines dated before the start, in both
// currencies, whichever index each month table is read through: starts inside a month, lines
// posted in a later month with an earlier document date, the ranges of accounts and documents.
TEST_F(Movimientos, OpeningBalancesAreTheSumsOfTheEarlierLines) {
    // In April (period 05), two bank lines dated 2 March.
    const std::string insertar =
        "INSERT INTO Tr052024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Tipo_Documento, Numero_Documento, Fecha_Documento, "
        "Vencimiento, Moneda, Detalle, DebeMN, HaberMN, DebeME, HaberME) VALUES ('011', '000020', '011000020', '05', ?1, ?2, "
        "'00000500', '2024-03-02', '2024-03-02', ?3, 'Registro tardío', ?4, ?5, ?6, ?7)";
    const db::Value cero(db::Currency{});
    s.BaseEmpresa.execute(insertar, {db::Value("1041"), db::Value("81"), db::Value("N"), db::Value(M("123.45")), cero,
                                     db::Value(M("33.10")), cero});
    s.BaseEmpresa.execute(insertar, {db::Value("1042"), db::Value("00"), db::Value("E"), cero, db::Value(M("40.00")), cero,
                                     db::Value(M("10.75"))});
    // The sums of an account's lines dated before `desde`, every month table read in full; empty
    // when it has none.
    auto sumas = [&](const std::string& cuenta, const db::Date& desde, const std::string& documento) {
        std::optional<std::pair<db::Currency, db::Currency>> r;
        for (const char* p : {"01", "02", "03", "04", "05"}) {
            auto st = s.BaseEmpresa.prepare(std::string("SELECT SUM(DebeMN) - SUM(HaberMN), SUM(DebeME) - SUM(HaberME) FROM Tr") +
                                            p + "2024 NOT INDEXED WHERE Cuenta = ?1 AND Fecha_Documento < ?2 AND "
                                            "(?3 = '' OR Tipo_Documento = ?3) HAVING COUNT(*) > 0");
            st.bindAll({db::Value(cuenta), db::Value(desde), db::Value(documento)});
            if (!st.step()) continue;
            if (!r) r.emplace();
            r->first += st.columnCurrency(0);
            r->second += st.columnCurrency(1);
        }
        return r;
    };
    struct Caso {
        const char* nombre;
        db::Date desde;
        std::string documento;
        bool solo1041;
    };
    const Caso casos[] = {
        {"15 de marzo", *db::Date::make(2024, 3, 15), "", false},
        {"3 de marzo", *db::Date::make(2024, 3, 3), "", false},
        {"2 de marzo", *db::Date::make(2024, 3, 2), "", false},
        {"10 de febrero", *db::Date::make(2024, 2, 10), "", false},
        {"20 de abril", *db::Date::make(2024, 4, 20), "", false},
        {"cheques", *db::Date::make(2024, 3, 15), "81", false},
        {"solo 1041", *db::Date::make(2024, 3, 15), "", true},
    };
    const auto t = queries::NombresTablasMovimiento(s);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RangosMovimiento r = marzo();
        r.fechaInicial = c.desde;
        r.fechaFinal = *db::Date::make(2024, 4, 30);
        if (!c.documento.empty()) r.documentoInicial = r.documentoFinal = c.documento;
        if (c.solo1041) r.cuentaFinal = r.cuentaInicial;
        queries::GenerarMovimientoBancos(s, r, t);
        Estado e = estado(t);
        ASSERT_EQ(e.aperturas.size(), c.solo1041 ? 1u : 2u);
        for (const char* cuenta : {"1041", "1042"}) {
            if (c.solo1041 && std::string(cuenta) == "1042") continue;
            SCOPED_TRACE(cuenta);
            const auto esperadas = sumas(cuenta, c.desde, c.documento);
            EXPECT_EQ(e.aperturas[cuenta]["SaldoMN"], esperadas ? esperadas->first.format("0.00") : "<null>");
            EXPECT_EQ(e.aperturas[cuenta]["SaldoME"], esperadas ? esperadas->second.format("0.00") : "<null>");
        }
    }
    // The cases above are not all alike: some accounts have earlier lines in both currencies.
    const auto marzo15 = sumas("1042", *db::Date::make(2024, 3, 15), "");
    ASSERT_TRUE(marzo15);
    EXPECT_NE(marzo15->second, db::Currency{});
}

// The lines carry what the report selects and shows: the cashed mark, the month, the voucher, the
// bank's name, an empty auxiliary name for a line without one, the signed amounts.
TEST_F(Movimientos, LinesCarryMarkVoucherAndAmounts) {
    const auto t = queries::NombresTablasMovimiento(s);
    queries::GenerarMovimientoBancos(s, marzo(), t);
    std::map<std::string, std::map<std::string, std::string>> porDoc;
    for (auto& f : filas(t.estado))
        if (!f["Numero"].empty() && f["Numero"] != "<null>") porDoc[f["Numero"]] = f;
    EXPECT_EQ(porDoc["00012345"]["Cantidad"], "1");
    EXPECT_EQ(porDoc["00012346"]["Cantidad"], "0");
    EXPECT_EQ(porDoc["00012346"]["SaldoMN"], "-590.00");
    EXPECT_EQ(porDoc["00012346"]["Condicion"], "04");
    EXPECT_EQ(porDoc["00012346"]["Voucher"], "011");
    EXPECT_EQ(porDoc["00012346"]["NroVoucher"], "000002");
    EXPECT_EQ(porDoc["00012346"]["NomBan"], "Banco Moneda Nacional");
    EXPECT_EQ(porDoc["00012346"]["Nombre"], "<null>");   // no auxiliary on the line
    EXPECT_EQ(porDoc["00000077"]["SaldoME"], "-200.00");
    EXPECT_EQ(porDoc["00012399"]["Vencimiento"], "15/05/2024");
    EXPECT_EQ(porDoc["0001"]["SaldoMN"], "2124.00");
    // The range text: codes as validated, filled out to the account length.
    const std::string c1 = common::clsCadenas::PadRight("1041", s.NivelesCuenta.LongitudCuenta);
    const std::string c2 = common::clsCadenas::PadRight("1042", s.NivelesCuenta.LongitudCuenta);
    EXPECT_EQ(queries::DescripcionRangosMovimiento(marzo()),
              "Cuentas:" + c1 + "-" + c2 + ", Fecha Desde:01/03/2024-31/03/2024");
}

// The processing period bounds the month tables read: in March nothing of April comes in.
TEST_F(Movimientos, PeriodBoundsTheMonthTables) {
    s.MesProceso = "04";
    shell::InitTableNames(s);
    const auto t = queries::NombresTablasMovimiento(s);
    RangosMovimiento r = marzo();
    r.fechaFinal = *db::Date::make(2024, 4, 30);
    queries::GenerarMovimientoBancos(s, r, t);
    const auto e = estado(t);
    EXPECT_EQ(std::count(e.documentos.begin(), e.documentos.end(), "00000102"), 0);
    EXPECT_EQ(e.documentos.size(), 7u);
}

// A rebuild that fails leaves the tables of the previous one.
TEST_F(Movimientos, FailedRebuildKeepsPreviousTables) {
    const auto t = queries::NombresTablasMovimiento(s);
    queries::GenerarMovimientoBancos(s, marzo(), t);
    const auto antes = filas(t.estado);
    ASSERT_EQ(antes.size(), 9u);
    s.BaseEmpresa.dropTable(s.ArchivosEmpresa[shell::tabla::Ba]);
    RangosMovimiento r = marzo();
    r.fechaInicial = *db::Date::make(2024, 1, 1);
    EXPECT_ANY_THROW(queries::GenerarMovimientoBancos(s, r, t));
    EXPECT_EQ(filas(t.estado), antes);
    EXPECT_TRUE(s.BaseTrabajo.hasTable(t.movimientos));
}

// Order and selection from the check boxes.
TEST(SeleccionMovimiento, OrderAndSelectionFromTheBoxes) {
    struct Caso {
        bool diferidos, pagados, porPagar, vencimiento;
        const char* orden;
        const char* seleccion;
        const char* rangos;
    };
    const Caso casos[] = {
        {false, false, false, false, "Por Fecha", "", "R"},
        {false, true, false, false, "Por Fecha, PAGADOS", "({CtbMN.Cantidad} & '') = '1'", "R"},
        {false, false, true, true, "Por Vencimiento, POR PAGAR", "({CtbMN.Cantidad} & '') = '0'", "R"},
        {false, true, true, false, "Por Fecha, POR PAGAR, PAGADOS", "", "R"},
        {true, true, true, false, "Por Fecha", "{CtbMN.Vencimiento} >= CDATE('30/04/2024')",
         "CHEQUES DIFERIDOS AL 30-04-2024  R"},
    };
    for (const Caso& c : casos) {
        const auto r = queries::SeleccionReporteMovimiento(c.diferidos, c.pagados, c.porPagar, c.vencimiento,
                                                           "30-04-2024", "R");
        EXPECT_EQ(r.descripcionOrden, c.orden);
        EXPECT_EQ(r.sWhere, c.seleccion);
        EXPECT_EQ(r.descripcionRangos, c.rangos);
        EXPECT_EQ(r.limpiarPagos, c.diferidos);
        EXPECT_NE(r.sSort.find(c.vencimiento ? "CtbMN.`Vencimiento`" : "CtbMN.`Fecha`"), std::string::npos);
    }
    EXPECT_THROW(queries::SeleccionReporteMovimiento(true, false, false, false, "", "R"), std::invalid_argument);
}

} // namespace
} // namespace vorlan::test
