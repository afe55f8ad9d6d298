// The spreadsheet voucher importer's checks and import on the posted company-year (period 05,
// April): the record builder, refused rows (nothing written), the boxes of unmapped fields on the
// written lines, injected failures and a destination cycle that change nothing, and the written
// vouchers against a recovery of the month, the voucher window's destination lines and Chain.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ZQ0IMHEC/Importacion.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "bloqueo_en_espera.h"
#include "common/ControlErrores.h"
#include "common/Identidad.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "recovery/Recuperacion.h"
#include "recuperacion_completa.h"
#include "espera_corta.h"
#include "shell/session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace imhec = plugins::imhec;

Currency cur(const char* t) { return *Currency::parse(t); }

// The sheet's columns.
enum Col : int {
    cDetalle = 1, cTipoDoc, cSerie, cNumDoc, cFecha, cAuxiliar, cDebe, cMoneda, cVoucher, cHaber, cNumCols = cHaber
};
constexpr const char* kFecha = "15/04/2024";
constexpr double kVenta = 3.75;

class Importacion : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        db().execute("DELETE FROM Ca WHERE Fecha = ?1", {Value(*db::Date::make(2024, 4, 15))});
        db().execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES (?1, 3.74, ?2)",
                     {Value(*db::Date::make(2024, 4, 15)), Value(kVenta)});
        db().execute("DELETE FROM Ca WHERE Fecha = ?1", {Value(*db::Date::make(2024, 4, 3))});
        // The purchase account of the sheet takes no cost centre of its own: its class 9 chain
        // gives it the pair posting.
        db().execute("UPDATE Pl2024 SET Costo = 0 WHERE Cuenta = '6591'");
    }

    db::Database& db() { return s.BaseEmpresa; }

    // The session's context as the plug-in builds it: its user is the fixture's "ANA".
    imhec::Contexto ctx() { return imhec::ContextoDe(shell::ParametrosSesion(s, nullptr)); }

    // One data row: detail, amount of both sides, currency, voucher number.
    static std::vector<std::string> fila(const std::string& detalle, const std::string& importe,
                                         const std::string& moneda = "N", const std::string& voucher = "000010",
                                         const std::string& haber = "") {
        std::vector<std::string> f(cNumCols + 1);
        f[cDetalle] = detalle;
        f[cTipoDoc] = "01";
        f[cSerie] = "F001";
        f[cNumDoc] = "123";
        f[cFecha] = kFecha;
        f[cAuxiliar] = contable::kProveedor;
        f[cDebe] = importe;
        f[cMoneda] = moneda;
        f[cVoucher] = voucher;
        f[cHaber] = haber.empty() ? importe : haber;
        return f;
    }

    // A sheet of `filas` mapped on the fields, debiting 6591 and crediting 4212 with its columns.
    imhec::EstadoImportacion estado(std::vector<std::vector<std::string>> filas) {
        imhec::EstadoImportacion e;
        std::vector<std::string> titulo(cNumCols + 1);
        for (int c = 1; c <= cNumCols; ++c) titulo[static_cast<std::size_t>(c)] = "T" + std::to_string(c);
        e.celdas.push_back(std::vector<std::string>(cNumCols + 1));   // the heading row
        e.celdas.push_back(titulo);                                   // the title line
        for (auto& f : filas) e.celdas.push_back(std::move(f));
        e.txtLinea = 1;
        auto mapear = [&](int campo, int columna) { e.ColumnasAsignadas[static_cast<std::size_t>(campo)] = std::to_string(columna); };
        mapear(imhec::kDetalle, cDetalle);
        mapear(imhec::kDocumento, cTipoDoc);
        mapear(imhec::kSerie, cSerie);
        mapear(imhec::kNDocumento, cNumDoc);
        mapear(imhec::kFecha, cFecha);
        mapear(imhec::kAuxiliar, cAuxiliar);
        mapear(imhec::kMoneda, cMoneda);
        mapear(imhec::kNumero, cVoucher);
        e.cajas[imhec::kTipo] = "006";
        e.cajas[imhec::kNumero] = e.Celda(2, cVoucher);
        imhec::FilaCuenta d;
        d.Item = 1;
        d.CtaDebe = "6591";
        d.ColDebe = "G";
        imhec::FilaCuenta h;
        h.Item = 2;
        h.CtaHaber = "4212";
        h.ColHaber = "J";
        e.cuentas = {d, h};
        return e;
    }

    long long contar(const std::string& sql, std::initializer_list<Value> p = {}) { return db().scalar(sql, p)->toInt(); }


    // What an import that fails must leave as it was.
    struct Foto {
        long long lineas = 0, auxiliares = 0;
        std::map<std::string, Currency> saldos;
        bool operator==(const Foto&) const = default;
    };
    Foto foto() { return {contar("SELECT COUNT(*) FROM Tr052024"), contar("SELECT COUNT(*) FROM Au2024"), CeldasSaldos()}; }

    std::string todos(const imhec::ResultadoVerificacion& v) {
        std::string t = v.mensajeCampo;
        for (const auto& e : v.errores) t += e + "\n";
        return t;
    }
};

bool contiene(const std::vector<std::string>& v, const std::string& prefijo, const std::string& texto) {
    for (const auto& e : v)
        if (e.rfind(prefijo, 0) == 0 && e.find(texto) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------------------ the record builder

TEST(Registro, MappedCellsBoxesAndTheDocumentSwap) {
    imhec::EstadoImportacion e;
    e.celdas = {{}, {}, {"", "7", "B1", "15", "1,234.50", "1", "9", "C"}};
    e.ColumnasAsignadas[imhec::kDocumento] = "1";
    e.ColumnasAsignadas[imhec::kSerie] = "2";
    e.ColumnasAsignadas[imhec::kNDocumento] = "3";
    e.ColumnasAsignadas[imhec::kReferencia] = "5";
    e.ColumnasAsignadas[imhec::kNroReferencia] = "6";
    e.cajas[imhec::kSerieReferencia] = "F1";
    e.cajas[imhec::kDetalle] = "constante";
    e.cajas[imhec::kFecha] = "05/04/2024";
    imhec::FilaCuenta k;
    k.CtaDebe = "104101";
    k.CtaHaber = "G";   // a column name: the account comes from the row
    k.ColDebe = "d";
    auto f = imhec::ArmarCampos(e, 2, k);
    EXPECT_EQ(f[2], "C");
    EXPECT_EQ(f[4], "07");
    EXPECT_EQ(f[5], "00B1");
    EXPECT_EQ(f[6], "15");
    EXPECT_EQ(f[7], "05/04/2024");
    EXPECT_EQ(f[8], "1,234.50");
    EXPECT_EQ(f[11], "constante");
    EXPECT_EQ(f[13], "01");
    EXPECT_EQ(f[14], "00F1");
    EXPECT_EQ(f[15], "9");
    EXPECT_EQ(f[22], "05/04/2024");   // the operation date is the document's when its box is empty
    EXPECT_EQ(imhec::LeerCampos(f, 7).debe, cur("1234.50"));

    k.Documento = "R";
    f = imhec::ArmarCampos(e, 2, k);
    EXPECT_EQ(f[4], "01");
    EXPECT_EQ(f[5], "00F1");
    EXPECT_EQ(f[6], "9");
    EXPECT_EQ(f[13], "07");
    EXPECT_EQ(f[15], "15");
    EXPECT_EQ(f[16], "05/04/2024");
}

TEST(Registro, AmountsRatesAndDatesAreReadOrRefused) {
    struct Caso {
        const char* debe;
        const char* fecha;
        const char* tasa;
        const char* falla;   // empty: accepted
    };
    for (const Caso& c : std::vector<Caso>{{"1,234.50", "5/4/2024", "", ""},
                                           {"12,50", "05/04/2024", "", "Mal Importe Debe: 12,50"},
                                           {"abc", "05/04/2024", "", "Mal Importe Debe: abc"},
                                           {"-5.00", "05/04/2024", "", "Importe negativo en el Debe"},
                                           {"10", "31/02/2024", "", "Mal Fecha (ver formato): 31/02/2024"},
                                           {"10", "ayer", "", "Mal Fecha (ver formato): ayer"},
                                           {"10", "15/04/0024", "", "Mal Fecha (ver formato): 15/04/0024"},
                                           {"10", "15/04/2150", "", "Mal Fecha (ver formato): 15/04/2150"},
                                           {"10", "2150-04-15", "", "Mal Fecha (ver formato): 2150-04-15"},
                                           {"10", "", "", "Mal Fecha (ver formato)"},
                                           {"10", "05/04/24", "x", "Mal Tipo de Cambio: x"}}) {
        imhec::CamposFila f;
        f[0] = "6";
        f[1] = "12";
        f[7] = c.fecha;
        f[8] = c.debe;
        f[19] = c.tasa;
        const auto l = imhec::LeerCampos(f, 7);
        EXPECT_EQ(l.tipo, "006");
        EXPECT_EQ(l.numero, "000012");
        if (*c.falla) EXPECT_NE(l.fallas.find(c.falla), std::string::npos) << c.debe << " " << c.fecha << ": " << l.fallas;
        else EXPECT_EQ(l.fallas, "") << c.debe;
    }
}

// ------------------------------------------------------------------------ field checks

TEST_F(Importacion, FieldChecksGiveTheirOneMessage) {
    const auto c = ctx();
    auto tipo = imhec::VerificarCampo(c, imhec::kTipo, "6");
    EXPECT_TRUE(tipo.aceptado);
    EXPECT_EQ(tipo.valor, "006");
    EXPECT_FALSE(tipo.nombreTipo.empty());
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kTipo, "").mensaje, "Voucher no encontrado...");
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kTipo, "999").mensaje, "Voucher no encontrado...");
    auto numero = imhec::VerificarCampo(c, imhec::kNumero, "1", nullptr, "006");
    EXPECT_FALSE(numero.aceptado);
    EXPECT_EQ(numero.mensaje, "Número de Voucher ya se encuentra registrado.");
    EXPECT_EQ(numero.valor, "000001");
    EXPECT_TRUE(imhec::VerificarCampo(c, imhec::kNumero, "77", nullptr, "006").aceptado);
    const std::string siete = "1234567";
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kNumero, "1", &siete, "006").mensaje,
              "Campo no tiene la longitud necesaria, debe ser de 6 dígitos");
    EXPECT_TRUE(imhec::VerificarCampo(c, imhec::kFecha, "30/04/2024").aceptado);
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kFecha, "01/05/2024").mensaje,
              "Fecha de Documento es porterior al mes de proceso.");
    EXPECT_TRUE(imhec::VerificarCampo(c, imhec::kFecha, "__/__/____").aceptado);
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kMoneda, "S").mensaje, "Campo debe ser o (N)acional o (E)xtranjera...");
    EXPECT_TRUE(imhec::VerificarCampo(c, imhec::kMoneda, "Nacional").aceptado);
    EXPECT_TRUE(imhec::VerificarCampo(c, imhec::kColumna, "BC").aceptado);
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kColumna, "E").mensaje, "Campo debe ser o (ABCD )...");
    EXPECT_EQ(imhec::VerificarCampo(c, imhec::kDocumento, "ZZ").mensaje, "Código de Documento no encontrado...");
    const std::string largo(45, 'x');
    const auto detalle = imhec::VerificarCampo(c, imhec::kDetalle, "x", &largo);
    EXPECT_TRUE(detalle.aceptado);
    EXPECT_EQ(detalle.mensaje, "Campo es mayor de 40 dígitos, solo se tomarán los 40 primeros.");
}

// ------------------------------------------------------------------------ writing

TEST_F(Importacion, VouchersAreWrittenPostedAndEqualARecoveryOfTheMonth) {
    const auto antesEx = CeldasSaldos();
    auto e = estado({fila("Compra uno", "100.00"), fila("Compra dos", "1,250.00", "N", "000011"),
                     fila("Compra en dolares", "40.00", "E", "000011")});
    const auto v = imhec::VerificarlosDatos(ctx(), e);
    ASSERT_FALSE(v.hayErrores()) << todos(v);
    EXPECT_EQ(v.filas, 3);
    EXPECT_EQ(v.lineas, 6);
    EXPECT_EQ(v.vouchers, 2);

    const auto r = imhec::Importar(ctx(), e);
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(r.lineas, 6);
    EXPECT_EQ(r.vouchers, 2);
    EXPECT_GT(r.destinos, 0);
    EXPECT_EQ(imhec::MensajeImportacion(r).rfind(" 6 Líneas Importadas en 2 Asientos", 0), 0u) << imhec::MensajeImportacion(r);

    // Orden 1..n within each voucher, destination lines chained to the typed line of their row.
    for (const char* numero : {"000010", "000011"}) {
        auto st = db().prepare("SELECT ORDEN, ORDENId, Chain, Registro, Cuenta, Usuario FROM Tr052024 WHERE Tipo = '006' "
                               "AND Numero = ?1 ORDER BY Registro");
        st.bind(1, Value(numero));
        int esperado = 0;
        long long cabeza = 0;
        while (st.step()) {
            EXPECT_EQ(st.columnInt(0), ++esperado);
            EXPECT_EQ(st.columnInt(1), esperado);
            if (st.columnInt(2) == 0) cabeza = st.columnInt(3);
            else EXPECT_EQ(st.columnInt(2), cabeza);
            EXPECT_EQ(st.columnText(5), "ANA");
        }
        EXPECT_GT(esperado, 2) << numero;
    }
    // The foreign line: ME its amount, MN at the day's rate, and the foreign balance moved.
    auto me = db().prepare("SELECT DebeME, DebeMN, Tipo_de_Cambio, Cambio FROM Tr052024 WHERE Tipo = '006' AND "
                           "Numero = '000011' AND Moneda = 'E' AND Chain = 0 AND Debe > 0");
    ASSERT_TRUE(me.step());
    EXPECT_EQ(me.columnCurrency(0), cur("40.00"));
    EXPECT_EQ(me.columnCurrency(1), cur("150.00"));
    EXPECT_DOUBLE_EQ(me.columnDouble(2), kVenta);
    EXPECT_EQ(me.columnText(3), "V");
    const auto despues = CeldasSaldos();
    const std::string ex = "Ex2024|6591|" + plugins::columnaPeriodo(5, 0);
    // ME of the national lines at the day's rate (100.00 and 1,250.00 at 3.75) and the foreign 40.00.
    EXPECT_FALSE(antesEx.count(ex));
    EXPECT_EQ(despues.count(ex) ? despues.at(ex) : Currency(), cur("26.67") + cur("333.33") + cur("40.00"));

    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({false, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(CeldasSaldos(), despues);
}

// Imported vouchers, in both currencies with their destination lines, followed by a full
// recovery of the year (after one that brings the year to the rates of the test): no column of
// any balance row changes.
TEST_F(Importacion, AFullRecoveryAfterAnImportChangesNoBalanceCell) {
    recovery::Avance silencio;
    ASSERT_TRUE(recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false}).completo);
    const auto r = imhec::Importar(ctx(), estado({fila("Compra uno", "100.00"), fila("Compra dos", "1,250.01", "N", "000011"),
                                                  fila("Compra en dolares", "40.01", "E", "000011")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

TEST_F(Importacion, DestinationLinesEqualThoseOfTheVoucherWindow) {
    auto r = imhec::Importar(ctx(), estado({fila("Compra", "333.33", "E")}));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);

    contable::Asentador a(s);
    a.periodo("05");
    a.dia(15);
    auto linea = a.documento("6591", "333.33", "0", contable::kProveedor, "01", "F001", "00000123", "E");
    linea.Detalle = "Compra";
    ASSERT_TRUE(a.voucher("006", "000020", {linea}));

    using Fila = std::tuple<std::string, Currency, Currency, Currency, Currency, Currency, Currency, std::string, double>;
    auto destinos = [&](const char* numero) {
        std::vector<Fila> out;
        auto st = db().prepare("SELECT Cuenta, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, Nro_Al, Tipo_de_Cambio "
                               "FROM Tr052024 WHERE Tipo = '006' AND Numero = ?1 AND Chain <> 0 ORDER BY Registro");
        st.bind(1, Value(numero));
        while (st.step())
            out.emplace_back(db::text::trim(st.columnText(0)), st.columnCurrency(1), st.columnCurrency(2),
                             st.columnCurrency(3), st.columnCurrency(4), st.columnCurrency(5), st.columnCurrency(6),
                             st.columnText(7), st.columnDouble(8));
        return out;
    };
    const auto importadas = destinos("000010");
    ASSERT_EQ(importadas.size(), 4u);   // 951 and 791, then 971 and 792 of 951
    EXPECT_EQ(importadas, destinos("000020"));
}

TEST_F(Importacion, TextsAreStoredVerbatim) {
    const std::vector<std::string> detalles = {"a|b|c", "O'Brien \"el de la esquina\"", "x'; DROP TABLE Tr052024; --",
                                               "Ñandú ÁÉÍÓÚ"};
    std::vector<std::vector<std::string>> filas;
    for (const auto& d : detalles) filas.push_back(fila(d, "10.00"));
    const auto r = imhec::Importar(ctx(), estado(filas));
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    auto st = db().prepare("SELECT Detalle FROM Tr052024 WHERE Tipo = '006' AND Numero = '000010' AND Chain = 0 "
                           "AND Debe > 0 ORDER BY Registro");
    std::vector<std::string> leidos;
    while (st.step()) leidos.push_back(st.columnText(0));
    EXPECT_EQ(leidos, detalles);
}

TEST_F(Importacion, UnmappedBoxesReachTheWrittenLine) {
    struct Caso {
        int campo;
        std::string caja;
        std::string columna;
        std::string esperado;
        std::string cuenta = "6591";   // the typed line read
    };
    const std::vector<Caso> casos = {
        {imhec::kDetalle, "Detalle de la caja", "Detalle", "Detalle de la caja"},
        {imhec::kSerie, "F777", "Serie_Documento", "F777"},
        {imhec::kNDocumento, "4567", "Numero_Documento", "00004567"},
        {imhec::kFecha, "10/04/2024", "Fecha_Documento", "10/04/2024"},
        {imhec::kOperacion, "12/04/2024", "Fecha_Operacion", "12/04/2024"},
        {imhec::kCambio, "3.5", "Tipo_de_Cambio", "3.5"},
        {imhec::kNDetraccion, "D-99", "NDetraccion", std::string(16, ' ') + "D-99"},
        {imhec::kFDetraccion, "11/04/2024", "FDetraccion", "11/04/2024"},
        {imhec::kMoneda, "E", "Moneda", "E"},
        {imhec::kAuxiliar, contable::kCliente, "Auxiliar", contable::kCliente, "4212"},
        {imhec::kDocumento, "03", "Tipo_Documento", "03"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(imhec::kPalabrasCampo[static_cast<std::size_t>(c.campo)]);
        auto e = estado({fila("Fila", "10.00")});
        e.ColumnasAsignadas[static_cast<std::size_t>(c.campo)].clear();
        e.cajas[static_cast<std::size_t>(c.campo)] = c.caja;
        e.cajas[imhec::kNumero] = "000030";
        e.ColumnasAsignadas[imhec::kNumero].clear();
        auto tx = db().transaction();   // each case rolled back
        const auto r = imhec::Importar(ctx(), e);
        ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
        auto v = db().scalar("SELECT " + db::quoteName(c.columna) +
                                 " FROM Tr052024 WHERE Tipo = '006' AND Numero = '000030' AND Chain = 0 AND Cuenta = ?1",
                             {Value(c.cuenta)});
        ASSERT_TRUE(v);
        EXPECT_EQ(v->toText(), c.esperado);
        if (c.campo == imhec::kCambio) {
            EXPECT_EQ(db().scalar("SELECT Cambio FROM Tr052024 WHERE Numero = '000030' AND Tipo = '006'")->toText(), "E");
        }
    }
}

TEST_F(Importacion, MissingAuxiliariesAreListedByTheCheckAndAddedByTheImport) {
    const std::string ruc = "2055555555" + std::to_string(common::DigitoVerificadorRUC("2055555555"));
    ASSERT_TRUE(common::IsValidRUC(ruc));
    auto f = fila("Nuevo", "20.00");
    f[cAuxiliar] = ruc;
    auto e = estado({f, fila("Conocido", "5.00")});
    e.ColumnasAsignadas[imhec::kNombre] = std::to_string(cDetalle);
    const auto antes = contar("SELECT COUNT(*) FROM Au2024");
    const auto v = imhec::VerificarlosDatos(ctx(), e);
    ASSERT_FALSE(v.hayErrores()) << todos(v);
    ASSERT_EQ(v.faltantes.size(), 1u);
    EXPECT_EQ(v.faltantes[0].codigo, ruc);
    EXPECT_EQ(imhec::TextoFaltante(v.faltantes[0]), " 2 Auxiliar a agregar: [" + ruc + "] Nuevo");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Au2024"), antes);   // the check writes nothing

    const auto r = imhec::Importar(ctx(), e);
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(r.auxiliares, 1);
    auto st = db().prepare("SELECT Nombre, RUC, Tipo_Documento, Usuario FROM Au2024 WHERE Auxiliar = ?1");
    st.bind(1, Value(ruc));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "Nuevo");
    EXPECT_EQ(st.columnText(1), ruc);
    EXPECT_EQ(st.columnText(2), "000006");
    EXPECT_EQ(st.columnText(3), "ANA");

    // Without "+" such a row is refused.
    auto g = fila("Otro nuevo", "20.00", "N", "000040");
    g[cAuxiliar] = "2055555556" + std::to_string(common::DigitoVerificadorRUC("2055555556"));
    auto e2 = estado({g});
    e2.chkAuxiliares = false;
    const auto v2 = imhec::VerificarlosDatos(ctx(), e2);
    EXPECT_TRUE(contiene(v2.errores, " 2 Por la Cuenta:[4212]", "Auxiliar no en Tabla: ")) << todos(v2);
}

// ------------------------------------------------------------------------ refusals

TEST_F(Importacion, RefusedRowsAreListedWithLineAndReasonAndNothingIsWritten) {
    struct Caso {
        const char* nombre;
        std::function<void(imhec::EstadoImportacion&)> cambiar;
        std::string entrada;   // prefix (row) and text of the expected entry
        std::string texto;
    };
    auto celda = [](int fila, int col, std::string v) {
        return [=](imhec::EstadoImportacion& e) { e.celdas[static_cast<std::size_t>(fila)][static_cast<std::size_t>(col)] = v; };
    };
    const std::vector<Caso> casos = {
        {"text in an amount", celda(3, cDebe, "abc"), " 3 Por la Cuenta:[6591]", "Mal Importe Debe: abc"},
        {"amount with a decimal comma", celda(3, cDebe, "12,50"), " 3 Por la Cuenta:[6591]", "Mal Importe Debe: 12,50"},
        {"negative debit",
         [](imhec::EstadoImportacion& e) {
             e.celdas[3][cDebe] = "-5.00";
             e.celdas[3][cHaber] = "-5.00";
         },
         " 3 Por la Cuenta:[6591]", "Importe negativo en el Debe: -5.00"},
        {"text in a date", celda(2, cFecha, "ayer"), " 2 Por la Cuenta:[6591]", "Mal Fecha (ver formato): ayer"},
        {"impossible date", celda(2, cFecha, "31/02/2024"), " 2 Por la Cuenta:[4212]", "Mal Fecha (ver formato): 31/02/2024"},
        {"foreign line dated past the typed years",
         [](imhec::EstadoImportacion& e) {
             e.celdas[3][cMoneda] = "E";
             e.celdas[3][cFecha] = "15/04/2150";
         },
         " 3 Por la Cuenta:[6591]", "Mal Fecha (ver formato): 15/04/2150"},
        {"foreign line at rate 0",
         [](imhec::EstadoImportacion& e) {
             e.celdas[3][cMoneda] = "E";
             e.celdas[3][cFecha] = "03/04/2024";
         },
         " 3 Por la Cuenta:[6591]", "Sin Tipo de Cambio para moneda extranjera: 03/04/2024"},
        {"voucher key already in the month", celda(3, cVoucher, "000001"), " 3 ",
         "Número de Voucher ya se encuentra registrado: 006-000001."},
        {"unbalanced row", celda(2, cHaber, "99.00"), " 2 ", "Existe Diferencia entre columnas del Debe y Haber."},
        {"unbalanced voucher as one voucher",
         [](imhec::EstadoImportacion& e) {
             e.chkComoAsiento = true;
             e.celdas[2][cHaber] = "90.00";
         },
         " 3 ", "Existe Diferencia entre Debe y Haber del Asiento 006-000010."},
        {"voucher balanced in amounts, not in national currency",
         [](imhec::EstadoImportacion& e) {
             e.chkComoAsiento = true;
             e.celdas[2][cMoneda] = "E";
             e.celdas[2][cDebe] = "40.00";
             e.celdas[2][cHaber] = "";
             e.celdas[3][cDebe] = "";
             e.celdas[3][cHaber] = "40.00";
         },
         " 3 ", "Existe Diferencia entre Debe y Haber del Asiento 006-000010 en moneda nacional: Debe 150.00, Haber 40.00."},
        {"currency", celda(2, cMoneda, "S"), " 2 Por la Cuenta:[6591]", "Mal Moneda: S"},
        {"unknown document type", celda(3, cTipoDoc, "ZZ"), " 3 Por la Cuenta:[6591]", "Mal Código Doc.: ZZ"},
        {"no account rows", [](imhec::EstadoImportacion& e) { e.cuentas.clear(); }, " 4 ",
         "No ha registrado las cuentas vinculadas al Asiento."},
        // At the top of the range of an amount: refused in Spanish by its row and column.
        {"foreign amount beyond the range once converted",
         [](imhec::EstadoImportacion& e) {
             e.celdas[3][cMoneda] = "E";
             e.celdas[3][cDebe] = e.celdas[3][cHaber] = "922337203685477.58";
         },
         " 3 Por la Cuenta:[6591]", "Importe fuera de rango en el Debe: 922337203685477.58"},
        {"voucher sums beyond the range",
         [](imhec::EstadoImportacion& e) {
             for (std::size_t f : {2u, 3u}) e.celdas[f][cDebe] = e.celdas[f][cHaber] = "500000000000000.00";
         },
         " 3 ", "Importe fuera de rango en las sumas del Asiento 006-000010."},
    };
    const Foto antes = foto();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto e = estado({fila("Uno", "100.00"), fila("Dos", "100.00")});
        c.cambiar(e);
        const auto v = imhec::VerificarlosDatos(ctx(), e);
        EXPECT_TRUE(v.hayErrores());
        EXPECT_TRUE(contiene(v.errores, c.entrada, c.texto)) << todos(v);
        const auto r = imhec::Importar(ctx(), e);
        EXPECT_FALSE(r.completo);
        EXPECT_TRUE(r.error.empty()) << r.error;   // the entries say why
        EXPECT_EQ(r.lineas, 0);
        EXPECT_TRUE(contiene(r.verificacion.errores, c.entrada, c.texto));
        EXPECT_EQ(foto(), antes);
    }
}

// A row whose amount would carry a balance past the range of an amount: the import is refused
// in Spanish, naming the row and its column, and nothing is written.
TEST_F(Importacion, AnAmountThatCarriesABalancePastTheRangeNamesItsRow) {
    const Foto antes = foto();
    const auto r =
        imhec::Importar(ctx(), estado({fila("Uno", "10.00"), fila("Tope", "922337203685477.58", "N", "000011")}));
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error.find("overflow"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.rfind("Fila 3, cuenta 6591: importe fuera de rango en el Debe: 922337203685477.58.", 0), 0u)
        << r.error;
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(foto(), antes);
}

TEST_F(Importacion, TheScanEndsAtTheFirstFullyBlankRow) {
    auto sinDocumento = fila("Sin documento", "10.00");
    sinDocumento[cTipoDoc] = "00";
    sinDocumento[cNumDoc] = "";
    auto e = estado({fila("Uno", "10.00"), sinDocumento, std::vector<std::string>(cNumCols + 1, " "),
                     fila("Despues del blanco", "abc")});
    const auto v = imhec::VerificarlosDatos(ctx(), e);
    ASSERT_FALSE(v.hayErrores()) << todos(v);
    EXPECT_EQ(v.filas, 2);
    EXPECT_EQ(v.lineas, 4);
    EXPECT_EQ(v.omitidas, 0);
}

TEST_F(Importacion, AccountRowsWithoutAmountsGiveNoLineAndAreCounted) {
    auto cero = fila("Sin importe", "0.00");
    auto e = estado({fila("Uno", "10.00"), cero});
    const auto r = imhec::Importar(ctx(), e);
    ASSERT_TRUE(r.completo) << r.error << todos(r.verificacion);
    EXPECT_EQ(r.filas, 2);
    EXPECT_EQ(r.lineas, 2);
    EXPECT_EQ(r.omitidas, 2);
    EXPECT_NE(imhec::MensajeImportacion(r).find(" 2 Líneas sin importe no importadas"), std::string::npos);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '006' AND Numero = '000010' AND Chain = 0"), 2);
}

TEST_F(Importacion, ALockedMonthIsRefused) {
    db().execute("UPDATE xCtbCierres SET Abril = 1 WHERE " + db::quoteName("Año") + " = '2024'");
    const Foto antes = foto();
    const auto r = imhec::Importar(ctx(), estado({fila("Uno", "10.00")}));
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, app::TextoMensajeEstandar(7));
    EXPECT_EQ(foto(), antes);
}

// Another workstation locks April while the import waits for its write lock: the lock is read
// under the import's own write lock, and nothing is written.
TEST_F(Importacion, AMonthLockedWhileTheImportWaitsIsRefused) {
    const Foto antes = foto();
    const auto r = ConBloqueoMientrasEspera(s.BaseEmpresa, s.ClaveBase, "2024", "05", [&] {
        return imhec::Importar(ctx(), estado({fila("Uno", "10.00"), fila("Dos", "20.00", "N", "000011")}));
    });
    EXPECT_FALSE(r.completo) << imhec::MensajeImportacion(r);
    EXPECT_EQ(r.error, asientos::kMesBloqueadoSupervisor);
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(foto(), antes);
}

// ------------------------------------------------------------------------ faults

TEST_F(Importacion, AFailureAtLine500Of1000ChangesNothing) {
    std::vector<std::vector<std::string>> filas;
    for (int i = 0; i < 500; ++i) filas.push_back(fila("Fila " + std::to_string(i), "1.00"));
    auto f = fila("Nuevo auxiliar", "1.00");
    f[cAuxiliar] = "2055555555" + std::to_string(common::DigitoVerificadorRUC("2055555555"));
    filas[10] = f;
    auto e = estado(filas);
    const Foto antes = foto();
    imhec::antesDeLinea = [](int n) {
        if (n == 500) throw db::DbError(db::jet::General, "falla inyectada");
    };
    const auto r = imhec::Importar(ctx(), e);
    imhec::antesDeLinea = {};
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, "falla inyectada");
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(r.auxiliares, 0);
    EXPECT_EQ(foto(), antes);
    // The same import without the fault writes all of it.
    const auto bien = imhec::Importar(ctx(), e);
    ASSERT_TRUE(bien.completo) << bien.error;
    EXPECT_EQ(bien.lineas, 1000);
    EXPECT_EQ(bien.auxiliares, 1);
}

TEST_F(Importacion, AHeldLockAnsweredNoChangesNothing) {
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    const auto ceder = app::ReintentoPorBloqueo::ceder;
    app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    app::ReintentoPorBloqueo::ceder = [] {};
    const auto archivo = s.BaseEmpresa.path();
    const auto o = ReabrirConEsperaCorta(s.BaseEmpresa, s.ClaveBase);
    const Foto antes = foto();
    {
        auto otra = db::Database::open(archivo, o);
        otra.execute("BEGIN IMMEDIATE");
        msgs.answer(ui::Answer::No);
        msgs.clear();
        const auto r = imhec::Importar(ctx(), estado({fila("Uno", "10.00")}));
        EXPECT_FALSE(r.completo);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.lineas, 0);
        ASSERT_EQ(msgs.texts().size(), 1u) << "the retry question alone";
        EXPECT_NE(msgs.texts().front().find("¿Desea reintentar?"), std::string::npos);
        otra.execute("ROLLBACK");
    }
    app::ReintentoPorBloqueo::paciencia(paciencia);
    app::ReintentoPorBloqueo::ceder = ceder;
    EXPECT_EQ(foto(), antes);
    // Once the lock is gone the same import goes through.
    EXPECT_TRUE(imhec::Importar(ctx(), estado({fila("Uno", "10.00")})).completo);
}

TEST_F(Importacion, ADestinationCycleGivesItsMessageAndWritesNothing) {
    db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('971', '6591', 100, 0)");
    const Foto antes = foto();
    const auto r = imhec::Importar(ctx(), estado({fila("Uno", "10.00")}));
    EXPECT_FALSE(r.completo);
    EXPECT_NE(r.error.find("Las cuentas de destino forman un ciclo: 6591 → 951 → 971 → 6591"), std::string::npos) << r.error;
    EXPECT_EQ(foto(), antes);
}

TEST_F(Importacion, ARowAppendedMidImportKeepsChainOnItsOwnLine) {
    // Another writer's row lands after each typed line: the destination lines still chain to the
    // line they split, not to the table's last row.
    imhec::antesDeLinea = [this](int n) {
        contable::LineaSuelta l;
        l.mes = "05";
        l.tipo = "006";
        l.numero = "000099";
        l.cuenta = "101";
        l.debe = n;
        contable::AgregarLinea(db(), l);
    };
    const auto r = imhec::Importar(ctx(), estado({fila("Uno", "10.00"), fila("Dos", "20.00")}));
    imhec::antesDeLinea = {};
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '006' AND Numero = '000010' AND Chain <> 0 AND Chain NOT IN "
                     "(SELECT Registro FROM Tr052024 WHERE Tipo = '006' AND Numero = '000010' AND Chain = 0 AND Cuenta = '6591')"),
              0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '006' AND Numero = '000010' AND Chain <> 0"), 8);
}

} // namespace
} // namespace vorlan::test
