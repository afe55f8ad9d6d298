// The payment panel over a test host: no window of the program uses it yet.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "app/mainwindow/qapp.h"
#include "db/database.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "pendientes/clsCalculoPagos.h"

using namespace vorlan;
using vorlan::db::Currency;
using vorlan::db::Value;
namespace p = vorlan::vouchers::pendientes;

namespace {

// A settling window with the grid columns and panel boxes the class reads and writes.
struct Anfitrion : QWidget {
    // The comma expression calls qapp() before the QWidget base is built, because Qt needs an
    // application object before any widget exists.
    explicit Anfitrion(const char* nombre) : QWidget((qapp(), nullptr)) {
        // The class takes its side from this name: with PagosaProveedor the debt and payment boxes
        // swap the Debe and Haber sums.
        setObjectName(nombre);
        for (const char* c : {"txtDeuda", "txtPagos", "txtPercepcion", "txtDetraccion", "txtMonto", "txtTotal", "txtMoneda"})
            (new QLineEdit(this))->setObjectName(c);
        auto* cmb = new QComboBox(this);
        cmb->setObjectName("cmbMoneda");
        cmb->addItems({"Nacional", "Extranjera"});
        grilla = new grid::TDBGrid(this);
        grid::Diseno d{"Default", {}};
        // The order fixes the column numbers that fila() and the tests use: Deuda is 0, Total is 4
        // and Moneda is 5.
        for (const char* c : {"Deuda", "Pagos", "Monto Detracción", "Percepción", "Total", "Moneda"})
            d.Columnas.push_back({"", c, 80, "", "", true});
        grilla->ApplyLayout(d);
        // Host and grid share this array, so fila() can write values directly and then rebind the
        // grid.
        arreglo = std::make_shared<grid::XArrayDB>();
        grilla->setArray(arreglo);
    }
    // The name must belong to one of the boxes made above, as the found pointer is used unchecked.
    std::string caja(const char* n) { return findChild<QLineEdit*>(n)->text().toStdString(); }
    int indiceMoneda() { return findChild<QComboBox*>("cmbMoneda")->currentIndex(); }
    // Puts a grid row and makes it current.
    void fila(int r, const char* deuda, const char* pagos, const char* detraccion, const char* percepcion,
              const char* moneda) {
        // Grows the array only when the row is new; rewriting row 0 leaves the other rows in
        // place.
        if (arreglo->Count(1) <= r) arreglo->ReDim(r + 1, 6);
        const char* v[] = {deuda, pagos, detraccion, percepcion, "", moneda};
        // Total stays empty because UDTValores calculates it and writes it back to the grid.
        for (int c = 0; c < 6; ++c) arreglo->SetValue(r, c, c == 4 ? Value() : Value(v[c]));
        grilla->ReBind();
        grilla->setBookmark(r);
    }
    grid::TDBGrid* grilla;
    std::shared_ptr<grid::XArrayDB> arreglo;
};

// Builds the work table in memory under the name the tests put in cfFile. The amounts are whole
// units.
db::Database tablaTrabajo(const std::vector<std::array<long long, 5>>& filas) {
    auto b = db::Database::memory();
    db::TableDef t;
    t.name = "Pagos123";
    for (const char* c : {"Debe", "Haber", "Base", "Valor"}) t.fields.push_back({c, db::FieldType::Currency});
    t.fields.push_back({"Cantidad", db::FieldType::Double});
    b.createTable(t);
    for (const auto& f : filas)
        b.execute("INSERT INTO Pagos123 (Debe, Haber, Base, Valor, Cantidad) VALUES (?, ?, ?, ?, ?)",
                  {Value(Currency::fromUnits(f[0])), Value(Currency::fromUnits(f[1])), Value(Currency::fromUnits(f[2])),
                   Value(Currency::fromUnits(f[3])), Value(static_cast<double>(f[4]))});
    return b;
}

} // namespace

TEST(CalculoPagos, CargaEnLosDosLados) {
    // Debe, Haber, Base, Valor, Cantidad (the order of the rows).
    auto b = tablaTrabajo({{100, 40, 3, 2, 2}, {10, 500, 7, 1, 1}});
    for (const char* nombre : {"Cobranzas", "PagosaProveedor"}) {
        Anfitrion h(nombre);
        p::clsCalculoPagos c;
        c.Formato(&h);
        c.Grid(h.grilla);
        c.cfFile = "Pagos123";
        if (std::string(nombre) == "Cobranzas") c.LoadComprobanteCobros(b);
        else c.LoadComprobantePagos(b);
        ASSERT_EQ(c.Valores().size(), 2u);
        // The row given second has Cantidad 1, so it is loaded first.
        EXPECT_EQ(c.Valores()[0][1], Currency::fromUnits(500));   // ordered by Cantidad
        EXPECT_EQ(c.Valores()[0][4], Currency::fromUnits(508));   // Haber + Valor + Base
        const bool pagos = std::string(nombre) == "PagosaProveedor";
        // Debe adds up to 100 + 10 = 110 and Haber to 40 + 500 = 540.
        EXPECT_EQ(h.caja("txtDeuda"), pagos ? "540.00" : "110.00") << nombre;
        EXPECT_EQ(h.caja("txtPagos"), pagos ? "110.00" : "540.00") << nombre;
        EXPECT_EQ(h.caja("txtMonto"), pagos ? "110.00" : "540.00") << nombre;
        EXPECT_EQ(h.caja("txtPercepcion"), "3.00");
        EXPECT_EQ(h.caja("txtDetraccion"), "10.00");
        // (500 + 1 + 7) + (40 + 2 + 3) = 508 + 45, the same on both sides.
        EXPECT_EQ(h.caja("txtTotal"), "553.00");
    }
    auto vacia = tablaTrabajo({});
    Anfitrion h("Cobranzas");
    p::clsCalculoPagos c;
    c.Formato(&h);
    c.cfFile = "Pagos123";
    c.LoadComprobanteCobros(vacia);
    EXPECT_TRUE(c.Valores().empty());
    EXPECT_EQ(h.caja("txtTotal"), "0.00");
    // An empty table gives zero totals, but a missing one throws.
    c.cfFile = "NoExiste";
    EXPECT_ANY_THROW(c.LoadComprobanteCobros(vacia));
}

TEST(CalculoPagos, UDTValoresAgregaOSobrescribeYDelValoresQuita) {
    Anfitrion h("PagosaProveedor");
    p::clsCalculoPagos c;
    c.Formato(&h);
    c.Grid(h.grilla);
    std::int32_t i = 0;
    h.fila(0, "300.00", "120.00", "12.00", "2.00", "N");
    c.UDTValores(i);   // empty array: row 0 is made
    EXPECT_EQ(h.arreglo->Value(0, 4).toCurrency(), Currency::fromUnits(132));   // Pagos + Detracción
    // The debt box takes the row's Pagos, 120.00, not its Deuda of 300.00.
    EXPECT_EQ(h.caja("txtDeuda"), "120.00");
    EXPECT_EQ(h.indiceMoneda(), 0);
    i = 1;
    h.fila(1, "50", "50", "0", "1.50", "E");
    c.UDTValores(i);   // one beyond: appended
    EXPECT_EQ(h.caja("txtMoneda"), "E");
    EXPECT_EQ(h.indiceMoneda(), 1);
    // 132.00 + 50.00; the perception of 3.50 has its own box and is not part of this total.
    EXPECT_EQ(h.caja("txtTotal"), "182.00");
    EXPECT_EQ(h.caja("txtPercepcion"), "3.50");
    i = 0;
    h.fila(0, "300.00", "100.00", "0", "0", "");
    c.UDTValores(i);   // overwrites row 0, appends nothing
    EXPECT_EQ(c.Valores().size(), 2u);
    EXPECT_EQ(h.indiceMoneda(), 1);   // an empty currency is not "N"
    // Row 0 now counts 100.00 in place of 132.00, and row 1 still adds 50.00.
    EXPECT_EQ(h.caja("txtTotal"), "150.00");
    // With two rows, index 2 would append; anything beyond throws and leaves the rows as they
    // were.
    i = 5;
    EXPECT_THROW(c.UDTValores(i), std::out_of_range);
    EXPECT_EQ(c.Valores().size(), 2u);
    h.fila(0, "300.00", "abc", "0", "0", "N");
    i = 0;
    EXPECT_THROW(c.UDTValores(i), std::invalid_argument);
    // Positions count from 1 here, unlike the index of UDTValores: 1 removes the first row,
    // 100.00, and leaves the 50.00 one. With one row left, 2 is out of range.
    std::int16_t d = 1;
    c.DelValores(d);
    ASSERT_EQ(c.Valores().size(), 1u);
    EXPECT_EQ(h.caja("txtTotal"), "50.00");
    d = 2;
    EXPECT_THROW(c.DelValores(d), std::out_of_range);
    c.ClearAll();
    EXPECT_TRUE(c.Valores().empty());
    EXPECT_EQ(h.caja("txtTotal"), "50.00");   // the panel waits for the next refresh
}
