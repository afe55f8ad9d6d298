// Voucher, bank-payment voucher and cheque printing on the viewer's text export, and the list
// path through the report component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ZQ0VWWIN/clsViewWin.h"
#include "empresa.h"
#include "pendientes/Impresion.h"

using namespace vorlan;
namespace p = vorlan::vouchers::pendientes;

namespace {

// Writes journal lines straight into the month's table, prints them with ImprimirVoucher and
// searches the exported text for what the format must show. The fixture opens the company, copies
// the report definitions and creates voucher types 021 to 024, one for each print format 0 to 3.
// ImprimirVoucher hands a viewer to a callback, and the callback chooses the output, so a test can
// also tell whether printing was reached at all. Message boxes collect in guion. The last test
// replaces the report component with a fake that records the parameters it receives.
struct LineaVoucher {
    std::string cuenta, auxiliar, tipoDoc, numeroDoc, detalle;
    // Whole currency units, stored with fromUnits: 500 means 500.00, not the ten-thousandths that
    // fromRaw takes.
    long long debe = 0, haber = 0;
    int orden = 0;
};

class Impresion : public test::EmpresaPendientes {
protected:
    void SetUp() override {
        // Must come first: the two calls after it use the session's open database, table names and
        // installation folder.
        EmpresaPendientes::SetUp();
        prepararImpresion();
        tiposDeImpresion();
    }
    // Inserts the lines directly, so no balances are posted. The number is always 000001 and
    // TipoNumero joins type and number, as in 021000001; vouchers in one test therefore differ
    // only by type.
    void voucher(const std::string& tipo, const std::vector<LineaVoucher>& lineas) {
        for (const auto& l : lineas)
            s.BaseEmpresa.execute(
                "INSERT INTO " + s.ArchivoTrMes +
                    " (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Numero_Documento, "
                    "Fecha_Documento, Detalle, Debe, Haber, Moneda, ORDEN) VALUES (?, '000001', ?, '05', ?, ?, ?, ?, "
                    "'2024-04-12', ?, ?, ?, 'N', ?)",
                {db::Value(tipo), db::Value(tipo + "000001"), db::Value(l.cuenta), db::Value(l.auxiliar),
                 db::Value(l.tipoDoc), db::Value(l.numeroDoc), db::Value(l.detalle),
                 db::Value(db::Currency::fromUnits(l.debe)), db::Value(db::Currency::fromUnits(l.haber)),
                 db::Value(l.orden)});
    }
    // Prints through the text export; the text written, or "<nada>" when nothing was printed.
    std::string imprimir(const std::string& tipo) {
        // The type is part of the file name, so printing 022 and then 023 in one test does not
        // overwrite the first text.
        const auto archivo = tmp / ("salida" + tipo + ".txt");
        // Tells "the callback was not reached" apart from "the export failed": the first returns
        // the marker text, the second fails the expectation on ok.
        bool llamado = false;
        const bool ok = p::ImprimirVoucher(s, tipo, "000001", [&](plugins::clsViewWin& v) {
            llamado = true;
            return v.cmdImprimiraFileTxt(archivo);
        });
        if (!llamado) return "<nada>";
        EXPECT_TRUE(ok);
        std::ifstream f(archivo, std::ios::binary);
        std::stringstream t;
        t << f.rdbuf();
        return t.str();
    }
    static bool contiene(const std::string& t, const std::string& parte) { return t.find(parte) != std::string::npos; }
};

// The lines meet the bank-line rule one by one: the first is not on the bank account, the second
// has a type that does not count, the third is the one to be taken, and the fourth is a later bank
// line for another auxiliary.
const std::vector<LineaVoucher> kPago = {
    {"4212101", "2010", "01", "555", "Pago factura 555", 500, 0, 1},
    {"1041101", "2010", "87", "900", "Transferencia", 0, 120, 2},   // type 87 does not qualify
    {"1041101", "2010", "81", "00045", "Cheque a Comercial Lima", 0, 380, 3},
    {"1041101", "20100070970", "13", "00046", "Segundo cheque", 0, 999, 4},
};

} // namespace

TEST_F(Impresion, TextosDeCabecera) {
    // Period 01 is the opening, so months run one behind the period: 05 is month 4, April. Period
    // 14 is the closing.
    EXPECT_EQ(p::TextoMesAno("05", "2024"), "ABRIL DEL 2024");
    EXPECT_EQ(p::TextoMesAno("01", "2024"), "APERTURA DEL 2024");
    EXPECT_EQ(p::TextoMesAno("14", "2024"), "CIERRE DEL 2024");
    EXPECT_EQ(p::FechaCheque("12/04/2024"), "12      04      2024");
    // Format 3 has no report definition; this empty name goes with the silent result for type 024
    // below.
    EXPECT_EQ(p::DefinicionImpreso(3), "");
    EXPECT_EQ(p::SelectorImpreso(2), 711);
}

TEST_F(Impresion, VoucherEstandarConSusLineas) {
    voucher("021", kPago);
    // Same number and month as the first voucher, only the type differs, so a selection by number
    // alone would print this line too.
    voucher("099", {{"1041101", "2010", "81", "1", "Otro voucher", 0, 77, 1}});
    const std::string t = imprimir("021");
    EXPECT_TRUE(contiene(t, "Empresa de Prueba")) << t;
    EXPECT_TRUE(contiene(t, "ABRIL DEL 2024")) << t;
    EXPECT_TRUE(contiene(t, "16-05-2024")) << t;
    EXPECT_TRUE(contiene(t, "ANA")) << t;
    EXPECT_TRUE(contiene(t, "Pago factura 555")) << t;
    EXPECT_TRUE(contiene(t, "Comercial Lima")) << t;   // the auxiliary's name through Au
    EXPECT_TRUE(contiene(t, "Egresos 021")) << t;       // the type's name through Vo
    EXPECT_FALSE(contiene(t, "Otro voucher")) << t;     // only the voucher of the key
}

TEST_F(Impresion, UnVoucherEnDolaresMuestraElCambioYLosImportesEnAmbasMonedas) {
    const std::string detalle = "Compra de repuestos importados segun factura 0001-2345 del proveedor de Miami";
    // Carries both currency pairs, which the voucher() helper does not write. Debe and Haber
    // receive the foreign amounts, the same as DebeME and HaberME. The detalle pointer refers to
    // the string above, which outlives the loop.
    struct Linea { const char* cuenta; long long debeME, haberME, debeMN, haberMN; int orden; const char* detalle; };
    // Amounts in ten-thousandths: 100.00 dollars at 3.315 are 331.50 soles.
    for (const Linea& l : {Linea{"6011101", 1000000, 0, 3315000, 0, 1, detalle.c_str()},
                           Linea{"4212101", 0, 1000000, 0, 3315000, 2, "Proveedor"}})
        s.BaseEmpresa.execute(
            "INSERT INTO " + s.ArchivoTrMes +
                " (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Detalle, Moneda, Cambio, Tipo_de_Cambio, "
                "Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, ORDEN) "
                "VALUES ('021', '000001', '021000001', '05', ?, '2010', ?, 'E', 'V', 3.315, ?, ?, ?, ?, ?, ?, ?)",
            {db::Value(l.cuenta), db::Value(l.detalle), db::Value(db::Currency::fromRaw(l.debeME)),
             db::Value(db::Currency::fromRaw(l.haberME)), db::Value(db::Currency::fromRaw(l.debeMN)),
             db::Value(db::Currency::fromRaw(l.haberMN)), db::Value(db::Currency::fromRaw(l.debeME)),
             db::Value(db::Currency::fromRaw(l.haberME)), db::Value(l.orden)});
    const std::string t = imprimir("021");
    EXPECT_TRUE(contiene(t, "T. Cambio")) << t;
    EXPECT_TRUE(contiene(t, "3.315")) << t;      // the rate, not its kind
    EXPECT_TRUE(contiene(t, "331.50")) << t;     // national amounts of the foreign lines
    EXPECT_TRUE(contiene(t, "100.00")) << t;     // and the foreign ones
    EXPECT_TRUE(contiene(t, detalle)) << t;      // the whole detail
    for (const char* titulo : {"Debe M.N.", "Haber M.N.", "Debe M.E.", "Haber M.E."})
        EXPECT_TRUE(contiene(t, titulo)) << titulo;
}

TEST_F(Impresion, EgresoYChequeTomanLaPrimeraLineaDeBanco) {
    // The same lines are stored under both types, so the differences between the two texts come
    // from the format alone.
    for (const char* tipo : {"022", "023"}) voucher(tipo, kPago);
    const std::string egreso = imprimir("022");
    EXPECT_TRUE(contiene(egreso, "Comercial Lima")) << egreso;
    EXPECT_TRUE(contiene(egreso, "Cheque a Comercial Lima")) << egreso;
    // The lines hold only account 1041101; the bank's name and account number are looked up
    // through it.
    EXPECT_TRUE(contiene(egreso, "Banco Andino")) << egreso;
    EXPECT_TRUE(contiene(egreso, "193-222")) << egreso;
    EXPECT_TRUE(contiene(egreso, "12-04-2024")) << egreso;
    EXPECT_TRUE(contiene(egreso, "00045")) << egreso;
    EXPECT_TRUE(contiene(egreso, "ABRIL DEL 2024")) << egreso;
    const std::string cheque = imprimir("023");
    EXPECT_TRUE(contiene(cheque, "12      04      2024")) << cheque;
    // The 120 line is passed over for its type 87 and the 380 line is taken. Adding the later bank
    // line would give 1,379.00 instead.
    EXPECT_TRUE(contiene(cheque, "380.00")) << cheque;
    EXPECT_FALSE(contiene(cheque, "999.00")) << cheque;   // the second bank line is not added
    EXPECT_TRUE(contiene(cheque, "Comercial Lima")) << cheque;
    EXPECT_TRUE(contiene(cheque, "12/04/2024")) << cheque;
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(Impresion, SinLineaDeBancoNoHayChequeYSeAvisa) {
    // Each line fails one condition: type 87 does not count, auxiliary 2099 has no record, and
    // 1212101 is not a bank account.
    voucher("023", {{"1041101", "2010", "87", "1", "Transferencia", 0, 120, 1},
                    {"1041101", "2099", "81", "2", "Auxiliar sin ficha", 0, 50, 2},
                    {"1212101", "2010", "81", "3", "No es banco", 0, 30, 3}});
    EXPECT_EQ(imprimir("023"), "<nada>");
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    // Emptied so that the next counts speak only for the calls that follow.
    guion.clear();
    voucher("024", kPago);   // a format without report prints nothing, silently
    EXPECT_EQ(imprimir("024"), "<nada>");
    EXPECT_TRUE(guion.boxes().empty());
    EXPECT_EQ(imprimir("777"), "<nada>");   // an unknown type
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "Información no ha sido Encontrada");
}

TEST_F(Impresion, UnaFallaDeImpresionSeInforma) {
    voucher("021", kPago);
    // Removes the copy that prepararImpresion placed in the installation folder; the definition in
    // the source tree stays.
    std::filesystem::remove(s.CarpetaInstalacion / "Report Files" / "FileTransacciones.rpt");
    EXPECT_FALSE(p::ImprimirVoucher(s, "021", "000001", [](plugins::clsViewWin& v) { return v.cmdImprimir(); }));
    ASSERT_FALSE(guion.boxes().empty());
    // rfind with position 0 tests for a prefix, so a title with more text after "Error" also
    // passes.
    EXPECT_EQ(guion.boxes()[0].title.rfind("Error", 0), 0u) << guion.boxes()[0].title;
}

TEST_F(Impresion, SinLaBaseDeLaEmpresaAbiertaSeInformaYNoSeImprime) {
    voucher("021", kPago);
    // Closed only after the lines are inserted, since voucher() needs the open database.
    s.BaseEmpresa.close();
    bool llamado = false;
    // The lambda sets the flag and returns true, so a false result cannot have come from the
    // callback.
    EXPECT_FALSE(p::ImprimirVoucher(s, "021", "000001", [&](plugins::clsViewWin&) { return llamado = true; }));
    EXPECT_FALSE(llamado);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_NE(guion.boxes()[0].text.find("No está abierta la base de datos de la empresa"), std::string::npos)
        << guion.boxes()[0].text;
}

namespace {

// Stands in for the report component. The registry's factory creates the instance and the test
// never holds it, so Execute copies its parameters into a static list that outlives the object.
struct RFormato52Falso : common::ComandoPlugin {
    static inline std::vector<common::ParametrosdeSesion> vistos;
    void Execute() override { vistos.push_back(Parametros()); }
};

} // namespace

TEST_F(Impresion, LaListaLlamaAlReporteConElSelectorDelTipo) {
    s.ClaveBase = "clave-secreta";
    common::RegistroPlugins registro;
    registro.Registrar("RFormato52", [] { return std::make_unique<RFormato52Falso>(); });
    // The list is static and would otherwise keep entries from an earlier run in the same process.
    RFormato52Falso::vistos.clear();
    struct Caso { const char* tipo; int selector; };
    // Formats 0 to 3 map to these selectors. Type 024 has no report, yet the component is still
    // called, with selector 0, whereas ImprimirVoucher prints nothing for it.
    for (const Caso& c : {Caso{"021", 68}, Caso{"022", 71}, Caso{"023", 711}, Caso{"024", 0}}) {
        EXPECT_EQ(p::ImprimirListaVouchers(s, c.tipo, registro, nullptr), common::ResultadoPlugin::Ejecutado);
        ASSERT_FALSE(RFormato52Falso::vistos.empty());
        const auto& v = RFormato52Falso::vistos.back();
        EXPECT_EQ(v.tiReporte, c.selector) << c.tipo;
        EXPECT_FALSE(v.AbrirBaseDatos);
        // Compares addresses: the component must receive the session's own open databases, which
        // goes with AbrirBaseDatos being false.
        EXPECT_EQ(v.tdbEmpresa, &s.BaseEmpresa);
        EXPECT_EQ(v.tdbWork, &s.BaseTrabajo);
        EXPECT_EQ(v.tdb, &s.BaseSistemaLocal);
        EXPECT_EQ(v.tcMesPro, "05");
        EXPECT_EQ(v.tiLongCta, 7);
    }
    common::RegistroPlugins vacio;
    EXPECT_EQ(p::ImprimirListaVouchers(s, "021", vacio, nullptr), common::ResultadoPlugin::NoRegistrado);
    // One box in total, so the four calls that ran the component raised none and the missing one
    // was reported.
    ASSERT_EQ(guion.boxes().size(), 1u);
}
