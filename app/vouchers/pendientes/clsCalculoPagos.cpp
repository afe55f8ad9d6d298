/*
 * Keeps an in-memory list of five-amount rows and shows its column sums in boxes looked up by name
 * in the host window. Rows arrive in bulk from the work table through cargar, or singly from the
 * grid's current row through UDTValores. Loading, storing and deleting a row end in
 * refrescarPanel, which adds the whole list again instead of adjusting earlier sums. The host
 * window must be set before these calls, and so must the table name for a load or the grid for
 * UDTValores.
 */
#include "clsCalculoPagos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <stdexcept>

#include "clsCadenas.h"
#include "db/database.h"
#include "db/numero.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"

namespace vorlan::vouchers::pendientes {

using db::Currency;
using db::Value;

namespace {

int columna(grid::TDBGrid& g, const char* caption) {
    // The first exact match wins. Throwing when there is none keeps an invalid column number from
    // reaching the grid's array.
    for (int c = 0; c < g.ColumnCount(); ++c)
        if (g.Caption(c) == caption) return c;
    throw std::runtime_error(std::string("La grilla no tiene la columna ") + caption + ".");
}

Currency importe(const Value& v) {
    // Blank text counts as zero, so an unfilled cell does not stop the row; text that LeerImporte
    // cannot read is thrown back inside the message.
    if (v.isText()) {
        const std::string t = v.toText();
        if (t.find_first_not_of(' ') == std::string::npos) return Currency();
        if (const auto c = db::LeerImporte(t, 4)) return *c;
        throw std::invalid_argument("Importe no válido: " + t);
    }
    return v.toCurrency();
}

} // namespace

Currency clsCalculoPagos::suma(int c) const {
    Currency t;
    for (const auto& f : valores_) t += f[static_cast<std::size_t>(c)];
    return t;
}

void clsCalculoPagos::caja(const char* nombre, Currency valor) {
    auto* w = mvarFormato ? mvarFormato->findChild<QWidget*>(QString::fromLatin1(nombre)) : nullptr;
    if (!w) throw std::runtime_error(std::string("La ventana no tiene el control ") + nombre + ".");
    // A line edit gets formatted text; another kind of widget gets the plain number through its
    // "value" property.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(valor.format("###,###,##0.00")));
    else w->setProperty("value", valor.toDouble());
}

void clsCalculoPagos::refrescarPanel(bool pagos) {
    // On the payments side the debt is the credit column and the payment the debit column.
    const int deuda = pagos ? 1 : 0, pago = pagos ? 0 : 1;
    caja("txtDeuda", suma(deuda));
    caja("txtPagos", suma(pago));
    caja("txtPercepcion", suma(2));
    caja("txtDetraccion", suma(3));
    caja("txtMonto", suma(pago));
    caja("txtTotal", suma(4));
}

void clsCalculoPagos::refrescar() {
    // UDTValores and DelValores are not told which side they serve, so the window's object name
    // decides. The Load methods state the side themselves.
    refrescarPanel(mvarFormato && mvarFormato->objectName() == QStringLiteral("PagosaProveedor"));
}

void clsCalculoPagos::cargar(db::Database& trabajo) {
    // A table name cannot be a bound parameter and becomes part of the SQL text, so it is checked
    // before use.
    if (!db::isValidName(cfFile)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + cfFile);
    auto q = trabajo.prepare("SELECT Debe, Haber, Base, Valor FROM " + db::quoteName(cfFile) + " ORDER BY Cantidad");
    // Rows are gathered apart and moved in at the end: an amount that cannot be read leaves the
    // previous list whole.
    std::vector<Fila> filas;
    while (q.step()) {
        Fila f;
        f[0] = importe(common::clsCadenas::LeerCampo(q, "Debe"));
        f[1] = importe(common::clsCadenas::LeerCampo(q, "Haber"));
        f[2] = importe(common::clsCadenas::LeerCampo(q, "Valor"));
        f[3] = importe(common::clsCadenas::LeerCampo(q, "Base"));
        f[4] = f[1] + f[2] + f[3];
        filas.push_back(f);
    }
    valores_ = std::move(filas);
}

void clsCalculoPagos::LoadComprobanteCobros(db::Database& trabajo) {
    cargar(trabajo);
    refrescarPanel(false);
}

void clsCalculoPagos::LoadComprobantePagos(db::Database& trabajo) {
    cargar(trabajo);
    refrescarPanel(true);
}

void clsCalculoPagos::UDTValores(std::int32_t& index) {
    if (!grid_) throw std::runtime_error("No hay grilla.");
    // The bookmark serves as a row index into the grid's array, counted from 0.
    const int fila = grid_->Bookmark();
    const auto& a = grid_->Array();
    if (fila < 0 || fila >= a->Count(1)) throw std::out_of_range("La grilla no tiene fila actual.");
    auto leer = [&](const char* caption) { return importe(a->Value(fila, columna(*grid_, caption))); };
    const Currency deuda = leer("Deuda"), pagos = leer("Pagos"), detraccion = leer("Monto Detracción"),
                   percepcion = leer("Percepción");
    const int cTotal = columna(*grid_, "Total");
    const Value moneda = a->Value(fila, columna(*grid_, "Moneda"));
    const auto n = static_cast<std::int32_t>(valores_.size());
    if (index < 0 || index > n) throw std::out_of_range("Fila fuera de rango: " + std::to_string(index));
    // With 3 rows stored, index 0 to 2 overwrites, 3 appends and 4 has already thrown.
    if (index == n) valores_.push_back({});
    // The reference is taken after push_back, which may move the rows in memory.
    auto& f = valores_[static_cast<std::size_t>(index)];
    f = {deuda, pagos, percepcion, detraccion, pagos + detraccion};
    a->SetValue(fila, cTotal, Value(f[4]));
    grid_->RefreshRow(fila);
    auto* txtMoneda = mvarFormato ? mvarFormato->findChild<QLineEdit*>(QStringLiteral("txtMoneda")) : nullptr;
    auto* cmbMoneda = mvarFormato ? mvarFormato->findChild<QComboBox*>(QStringLiteral("cmbMoneda")) : nullptr;
    if (!txtMoneda || !cmbMoneda) throw std::runtime_error("La ventana no tiene txtMoneda o cmbMoneda.");
    txtMoneda->setText(QString::fromStdString(moneda.toText()));
    cmbMoneda->setCurrentIndex(moneda.toText() == "N" ? 0 : 1);
    refrescar();
}

void clsCalculoPagos::DelValores(std::int16_t& index) {
    if (index < 1 || index > static_cast<int>(valores_.size()))
        throw std::out_of_range("Fila fuera de rango: " + std::to_string(index));
    // Index 1 erases the first row; an empty list rejects every index.
    valores_.erase(valores_.begin() + (index - 1));
    refrescar();
}

} // namespace vorlan::vouchers::pendientes
