// The property sheet of a template line (row maps, shown values, lists, write-back), the link
// check, the template view's account marks and the delete that stops at a type in use.
#include <gtest/gtest.h>

#include "empresa.h"
#include "vouchertypes/HojaPropiedades.h"
#include "vouchertypes/Vinculos.h"

using namespace vorlan;
using namespace vorlan::vouchertypes;
using vorlan::db::Value;

TEST(Hoja, RowMapsAreInverseAndHeadingsMapNowhere) {
    int headings = 0;
    for (int c = 0; c < kFilasCategoria; ++c) {
        // c counts rows of the sheet grouped by category and p rows of the alphabetical sheet.
        // Going there and back must return c, or an edit in one sheet would land on another
        // property in the other.
        const int p = FilaAlfabetica(c);
        if (EsEncabezado(c)) {
            EXPECT_EQ(p, -1) << c;
            ++headings;
        } else {
            ASSERT_GE(p, 0) << c;
            EXPECT_EQ(FilaPorCategoria(p), c);
        }
    }
    // The headings take up rows of the category sheet without a property behind them, which is why
    // the two sheets have different row numbers for the same field.
    EXPECT_EQ(headings, 8);
    EXPECT_EQ(FilaPorCategoria(13), 14);   // "Flujo de Efectivo" is "Código de Flujo" by category
    // Both maps answer -1 on either side of their range, so a caller can test the result instead
    // of checking the row first. Row 22 is still a property, 23 is not.
    EXPECT_EQ(FilaPorCategoria(-1), -1);
    EXPECT_EQ(FilaPorCategoria(23), -1);
    EXPECT_EQ(FilaAlfabetica(31), -1);
    EXPECT_EQ(DescripcionDeFila(-1), "");
}

TEST(Hoja, ShownValuesOfALine) {
    LineaPlantilla l;
    l.Debe = "999";         // not in the chart
    l.Auxiliar = "404";     // not among the auxiliaries
    l.Grupo = "G1";
    // The requirement codes are deliberately outside the listed choices. Each row falls back in
    // its own way: 7 shows as 1 - Variable in row 9, while the same 9 shows as 2 - Fijo in row 5
    // and as 0 - Anterior in row 3.
    l.CodCuenta = 7;
    l.CodAuxiliar = 9;
    l.CodActivo = 9;
    l.Moneda = "n";
    l.Repetir = 3;
    // The stub knows one name, G1 in lookup 7. Any other code gets an empty name, which is how the
    // line's account and auxiliary count as not found.
    const BuscarNombre nombres = [](int lookup, const std::string& c) -> std::string {
        return lookup == 7 && c == "G1" ? "Ventas" : "";
    };
    const auto v = ValoresDeLinea(l, nombres);
    // An unknown account keeps its code in front of an empty name, but the unknown auxiliary 404
    // below is shown as (Ninguno).
    EXPECT_EQ(v[7], "999 - ");
    EXPECT_EQ(v[8], " - ");
    EXPECT_EQ(v[4], "(Ninguno)");
    EXPECT_EQ(v[16], "G1 - Ventas");
    EXPECT_EQ(v[9], "1 - Variable");
    EXPECT_EQ(v[5], "2 - Fijo");
    EXPECT_EQ(v[3], "0 - Anterior");
    EXPECT_EQ(v[20], "E - Extranjera");
    EXPECT_EQ(v[21], "No");
    EXPECT_EQ(v[6], "(Ninguna)");
    // The defaults, shown without a line, say (Ninguna) for the account where an existing line
    // with an empty account shows a bare separator, as row 8 does above.
    EXPECT_EQ(ValoresPorDefecto()[7], "(Ninguna)");
}

TEST(Hoja, ListsFollowTheCurrentLine) {
    // The lines carry no letters of their own, so the list has to derive them from the positions.
    std::vector<LineaPlantilla> lineas(5);
    lineas[4].Formula = "A+B";
    // Row 12 offers the lines before the current one: index 4 is line E, so A to D. The first line
    // has nothing before it and gets the empty choice alone.
    EXPECT_EQ(ListaDeFila(12, lineas, 4), "(Ninguna)|A|B|C|D");
    EXPECT_EQ(ListaDeFila(12, lineas, 0), "(Ninguna)");
    EXPECT_EQ(ListaDeFila(12, {LineaPlantilla{}}, 0), "(Ninguna)");
    // Row 15 offers the current line's own formula, not those of the others; index 1 has none.
    EXPECT_EQ(ListaDeFila(15, lineas, 4), "A+B");
    EXPECT_EQ(ListaDeFila(15, lineas, 1), "(Ninguna)");
    // With index -1 there is no current line, and the list must answer without reading the vector.
    EXPECT_EQ(ListaDeFila(15, {}, -1), "(Ninguno)");
    EXPECT_EQ(ListaDeFila(22, {}, -1), "(Ninguno)");
    EXPECT_EQ(ListaDeFila(4, lineas, 0), "...");
}

TEST(Hoja, WriteBackKeepsTheCodeApartFromItsName) {
    struct Caso {
        int fila;
        const char* texto;
        // A pointer to member lets one loop check a different field in each case.
        std::string LineaPlantilla::*campo;
        const char* guardado;
    } casos[] = {
        {4, "12345678 - Pérez", &LineaPlantilla::Auxiliar, "12345678"},     // an 8-digit DNI, whole
        {4, "20123456789 - Acme", &LineaPlantilla::Auxiliar, "20123456789"},
        {4, "(Ninguno)", &LineaPlantilla::Auxiliar, ""},
        {7, "101 - Caja", &LineaPlantilla::Debe, "101"},                      // an account shorter than the length
        {8, "(Ninguna)", &LineaPlantilla::Haber, ""},
        {10, "01 - Factura", &LineaPlantilla::Documento, "01"},
        {16, "G1 - Ventas", &LineaPlantilla::Grupo, "G1"},
        {2, "007", &LineaPlantilla::Numero_Activo, "007"},
        {22, "(Nuevo) Ingreso", &LineaPlantilla::Titulo, "(Nuevo) Ingreso"},  // only the exact words are empty
        {22, "(Ninguno)", &LineaPlantilla::Titulo, ""},
        {15, "(Ninguna)", &LineaPlantilla::Formula, ""},
        {15, "A*2", &LineaPlantilla::Formula, "A*2"},
        {20, "E - Extranjera", &LineaPlantilla::Moneda, "E"},
        {12, "B", &LineaPlantilla::Referencia, "B"},
        {6, "(Ninguno)", &LineaPlantilla::Columna, ""},
    };
    for (const auto& c : casos) {
        LineaPlantilla l;
        // Filled beforehand, so the cases that expect an empty text in these fields prove that the
        // write cleared them and did not merely skip them.
        l.Auxiliar = l.Haber = l.Titulo = l.Formula = "x";
        // The code is what stands before the separator, whatever its length: 8 and 11 digits both
        // survive whole, and 101 is not padded. Free-text rows such as the title keep the text as
        // typed unless it is exactly the empty choice.
        EscribirValor(l, c.fila, c.texto);
        EXPECT_EQ(l.*c.campo, c.guardado) << c.fila << " " << c.texto;
    }
    LineaPlantilla l;
    // Rows with a numbered choice store the leading number, so 2 - Fijo becomes 2; row 21 turns Si
    // into 1 and No into 0.
    EscribirValor(l, 5, "2 - Fijo");
    EscribirValor(l, 9, "1 - Variable");
    EscribirValor(l, 21, "Si");
    EXPECT_EQ(l.CodAuxiliar, 2);
    EXPECT_EQ(l.CodCuenta, 1);
    EXPECT_EQ(l.Repetir, 1);
    EscribirValor(l, 21, "No");
    EXPECT_EQ(l.Repetir, 0);
}

namespace {

// Each test gets a new company, so codes can be reused from test to test.
struct Tipos : ::testing::Test {
    // Cuentas is written directly and defaults to 1, so a type can count as having lines although
    // none were inserted.
    void tipo(const std::string& codigo, const std::string& vinculo, int cuentas = 1) {
        e.base.execute("INSERT INTO " + e.t.archivos[shell::tabla::Vo] + " (Codigo, Nombre, Vinculo, Cuentas) VALUES (?,?,?,?)",
                       {Value(codigo), Value("Tipo " + codigo), Value(vinculo), Value(cuentas)});
    }
    // The account goes into both Cuenta and Debe; a default Value stands for a line without one.
    void linea(const std::string& codigo, const std::string& fila, const Value& cuenta, const std::string& titulo) {
        e.base.execute("INSERT INTO " + e.t.archivos[shell::tabla::MVo] + " (Codigo, Fila, Cuenta, Debe, Titulo) VALUES (?,?,?,?,?)",
                       {Value(codigo), Value(fila), cuenta, cuenta, Value(titulo)});
    }
    test::EmpresaVouchers e;
};

} // namespace

TEST_F(Tipos, LinkTargetsMustHaveNoLinkOfTheirOwn) {
    tipo("001", "");
    tipo("002", "");
    tipo("003", "004");   // linked to an existing type
    tipo("004", "");
    tipo("005", "001");   // linked back to A
    tipo("006", "099");   // linked to a deleted type
    const std::string vo = e.t.archivos[shell::tabla::Vo];
    // The check reads the target's own link. 002 has none and is accepted; 003 points to 004 and
    // is refused with that code, even though no loop back to 001 exists. Links are thus at most
    // one step deep.
    EXPECT_TRUE(IngresarTabla(e.base, vo, "002").aceptado());
    auto c = IngresarTabla(e.base, vo, "003");
    EXPECT_EQ(c.estado, ChequeoVinculo::Circular);
    EXPECT_EQ(c.codigo, "004");
    c = IngresarTabla(e.base, vo, "005");
    EXPECT_EQ(c.estado, ChequeoVinculo::Circular);
    EXPECT_EQ(c.codigo, "001");
    // Absent covers two cases: 006 exists but its link target 099 does not, and 777 does not exist
    // itself.
    EXPECT_EQ(IngresarTabla(e.base, vo, "006").estado, ChequeoVinculo::Ausente);
    EXPECT_EQ(IngresarTabla(e.base, vo, "777").estado, ChequeoVinculo::Ausente);
    EXPECT_EQ(MensajeCircular("004"),
              "Código a vincular provoca una referencia circular con el voucher 004\nEsto crearía un lazo redundante.");
    // The candidates: other types with lines.
    tipo("007", "", 0);
    std::vector<std::string> codigos;
    // The parameter is the type being edited, which is left out, as is 007 with Cuentas 0. Types
    // 003, 005 and 006 are still offered although the check above refuses them, so a picked code
    // must go through IngresarTabla as well.
    auto st = e.base.prepare(ConsultaCandidatos(e.t));
    st.bind(1, Value("001"));
    while (st.step()) codigos.push_back(st.columnText(1));
    EXPECT_EQ(codigos, (std::vector<std::string>{"002", "003", "004", "005", "006"}));
}

TEST_F(Tipos, ViewMarksLinesWhoseAccountIsNoAnalysisAccount) {
    // B is inserted before A to show that the view sorts by letter rather than by insertion.
    linea("001", "B", Value("10"), "Titulo propio");   // a title account
    linea("001", "A", Value("101"), "Viejo");          // an analysis account
    linea("001", "C", Value(), "");                     // no account
    linea("001", "D", Value("999"), "Guardado");       // not in the chart
    // The last argument chooses where titles come from: false keeps the stored ones, true takes
    // them from the chart.
    auto v = LeerLineasVista(e.base, e.t, "001", false);
    ASSERT_EQ(v.size(), 4u);
    std::string marcas, titulos;
    for (const auto& l : v) {
        marcas += l.linea.Fila + (l.cuentaCorrecta ? "+" : "-");
        titulos += l.linea.Titulo + "|";
    }
    // No account counts as correct, so C gets a plus; 10 and 999 get a minus, one for being a
    // title account, the other for being unknown.
    EXPECT_EQ(marcas, "A+B-C+D-");
    EXPECT_EQ(titulos, "Viejo|Titulo propio||Guardado|");
    v = LeerLineasVista(e.base, e.t, "001", true);
    titulos.clear();
    for (const auto& l : v) titulos += l.linea.Titulo + "|";
    // Account 999 has no name in the chart, so its stored title gives way to an empty one.
    EXPECT_EQ(titulos, "Caja|Disponible|||");
}

TEST_F(Tipos, DeleteStopsAtTheFirstTypeWithJournalLines) {
    for (const char* c : {"001", "002", "003"}) {
        tipo(c, "");
        linea(c, "A", Value("101"), "");
    }
    // Month 03 is the one journal table created here, so the search for use has to cope with
    // months that have no table.
    e.crearDiario("03");
    e.asiento("03", "002", "000001", "101", 100);
    std::string conMovimientos;
    std::vector<std::string> errores;
    // Codes are taken in the given order: 001 is deleted, 002 has a journal line and ends the run,
    // and 003 stays although nothing uses it. The deletion of 001 is kept.
    EXPECT_EQ(EliminarTiposVoucher(e.base, e.t, "2024", {"001", "002", "003"}, conMovimientos, errores), 1);
    EXPECT_EQ(conMovimientos, "002");
    // A type in use is reported through conMovimientos and is not counted among the errors.
    EXPECT_TRUE(errores.empty());
    EXPECT_EQ(e.contar("SELECT Count(*) FROM " + e.t.archivos[shell::tabla::Vo]), 2);
    EXPECT_EQ(e.contar("SELECT Count(*) FROM " + e.t.archivos[shell::tabla::MVo] + " WHERE Codigo = '001'"), 0);
    EXPECT_EQ(e.contar("SELECT Count(*) FROM " + e.t.archivos[shell::tabla::MVo]), 2);
}
