/*
 * Turns the result rows of a sales or purchase register into the array behind a grid, and answers
 * how each cell reads, aligns and is coloured. Cargar comes first and marks each row's kind in
 * column 0; Totalizar then regroups the documents and adds the total rows, and OrdenarColumna
 * sorts inside the groups those rows delimit. TextoValor formats values for display and also
 * supplies the sort keys and the group breaks, so a change of format can change the order of the
 * rows. Columns are addressed by fixed numbers that must match the order of the builder's fields,
 * shifted by one for column 0.
 */
#include "registers/GrillaRegistro.h"

#include <algorithm>
#include <stdexcept>

#include "db/currency.h"
#include "db/date.h"
#include "db/text.h"

namespace vorlan::app {

namespace {

using db::Value;

// One heading of a register. The entry at index i describes grid column i + 1, so the order of the
// two tables below must follow the builder's field order.
struct Columna {
    const char* caption;   // lines separated by "|"
    int twips;
    bool derecha;
};

// Sales: columns 1 to 26.
const Columna kVentas[] = {
    {"Tipo|Documento", 960, false}, {"Serie|Documento", 930, false}, {"Número|Documento|Inicial", 1050, true},
    {"Número|Documento|Final", 1095, true}, {"Tipo de |Voucher", 600, false}, {"Número|Voucher", 960, true},
    {"Fecha", 1080, true}, {"Vencimiento", 1080, true}, {"Tipo|Contribuyente", 435, false},
    {"Número|de |Identificación", 1245, false}, {"Nombre o|Razon Social", 3390, false},
    {"Valor|Facturado de la|Exportación", 1470, true}, {"Base Imponible|de la Operación|Gravada", 1425, true},
    {"Valor|Exonerado", 1410, true}, {"Valor |Inafecto", 1410, true}, {"ISC", 1455, true},
    {"IGV |y/o|IPM", 1470, true}, {"ICBP", 1365, true}, {"Otros|Tributos", 1410, true},
    {"Importe|Total", 1410, true}, {"Tipo de|Cambio", 960, true}, {"Fecha|Documento|Referencia", 1170, true},
    {"Tipo|Documento|Referencia", 555, false}, {"Serie|Documento|Referencia", 750, true},
    {"Número|Documento|Referencia", 1170, true}, {"Cuenta|de|Ventas", 960, false}};

// Purchases: columns 1 to 33.
const Columna kCompras[] = {
    {"Tipo|Documento", 1005, false}, {"Número|Voucher", 1200, false}, {"Tipo|de |Voucher", 525, false},
    {"Serie|Documento", 960, false}, {"Número|Documento", 1215, true}, {"Fecha", 1035, true},
    {"Vencimiento", 960, true}, {"Año|DUA", 555, false}, {"Número|Comprobante|Importación", 1365, false},
    {"Tipo|de|Contribuyente", 495, false}, {"Número|Documento|Identificación", 1320, false}, {"Nombre", 2415, false},
    {"Operaciones Gravadas|Base Imponible|Columna A", 1395, true}, {"Operaciones Grabadas|IGV|Columna A", 1650, true},
    {"Operaciones Grabadas|Base Imponible|Columna B", 1740, true}, {"Operaciones Grabadas|IGV|Columna B", 1575, true},
    {"Operaciones Grabadas|Base Imponible|Columna C", 1695, true}, {"Operaciones Grabadas|IGV|Columna C", 1815, true},
    {"Operaciones|no|Gravadas", 1740, true}, {"Diferencia |de|Cambio", 1575, true}, {"ISC", 1365, true},
    {"ICBP", 1365, true}, {"Otros|Tributos", 1410, true}, {"Importe|Total", 1545, true},
    {"Comprobante|No|Domiciliadp", 960, false}, {"Número |Detracción", 1380, false},
    {"Fecha de|Emisión|Detracción", 1185, false}, {"Tipo|de|Cambio", 870, true},
    {"Fecha de|Documento|de Referencia", 1485, false}, {"Tipo|Documento |de Referencia", 510, false},
    {"Serie|Documento|de Referencia", 990, false}, {"Número de|Documento|de Referencia", 960, false},
    {"Cuenta|de|Gasto", 960, false}};

// Widths are divided by this as integers, so a width of 960 twips gives 64 pixels.
constexpr int kTwipsPorPixel = 15;
const QColor kAzulAcero(176, 196, 222), kVerde(200, 255, 200), kSubtotal(128, 128, 128), kTotal(64, 64, 64);

std::string texto(const Value& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }
// A null or empty value counts as zero, so total rows can add up cells that were never filled.
db::Currency importe(const Value& v) { return v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency(); }

} // namespace

// The array object is created once and kept for good: loading, totalling and clearing change its
// contents in place, so whoever holds the pointer from Arreglo() sees the new rows.
GrillaRegistro::GrillaRegistro(ClaseRegistro clase) : clase_(clase), arreglo_(std::make_shared<grid::XArrayDB>()) {}

// These two limits decide which columns are formatted as amounts, summed in the total rows and
// sorted as numbers. Both ends are included.
int GrillaRegistro::PrimeraColumnaImporte() const { return clase_ == ClaseRegistro::Ventas ? 12 : 13; }
int GrillaRegistro::UltimaColumnaImporte() const { return clase_ == ClaseRegistro::Ventas ? 20 : 24; }

grid::Diseno GrillaRegistro::Diseno() const {
    grid::Diseno d{"Default", {}};
    // The fixed column holds no data: the sales window hides it, the purchase one keeps its
    // designed width of 15 twips.
    d.Columnas.push_back({"", "Fila", 1, "N", "FormatText Event", clase_ != ClaseRegistro::Ventas});
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    const std::size_t n = ventas ? std::size(kVentas) : std::size(kCompras);
    for (std::size_t i = 0; i < n; ++i) {
        const Columna& c = ventas ? kVentas[i] : kCompras[i];
        std::string caption = c.caption;
        std::replace(caption.begin(), caption.end(), '|', '\n');
        d.Columnas.push_back({"", caption, c.twips / kTwipsPorPixel, "", "FormatText Event", true});
    }
    return d;
}

void GrillaRegistro::Vaciar() { arreglo_->Clear(); }

// Puts the kind in front of each row, so field i of the builder lands in grid column i + 1. No
// subtotal exists until Totalizar runs.
void GrillaRegistro::Cargar(const std::vector<std::vector<Value>>& filas) {
    std::vector<grid::XArrayDB::Fila> a;
    a.reserve(filas.size());
    for (const auto& f : filas) {
        grid::XArrayDB::Fila r;
        r.reserve(f.size() + 1);
        r.emplace_back(static_cast<int>(TipoFila::Documento));
        r.insert(r.end(), f.begin(), f.end());
        a.push_back(std::move(r));
    }
    arreglo_->LoadRows(std::move(a));
}

// A row outside the array, or one with nothing in column 0, counts as a document. Callers that
// must tell a missing row from a document check the range themselves, as ClaveVoucher does.
TipoFila GrillaRegistro::Tipo(int fila) const {
    if (fila < 0 || fila >= Filas()) return TipoFila::Documento;
    const Value& v = arreglo_->Value(fila, 0);
    return v.isNull() || v.isEmpty() ? TipoFila::Documento : static_cast<TipoFila>(v.toInt());
}

// The column number alone picks the format, whatever kind of row the value comes from. Column 0
// gives no text, which keeps the row kind out of the display and out of the sort keys.
QString GrillaRegistro::TextoValor(int columna, const Value& v) const {
    if (columna <= 0 || v.isNull() || v.isEmpty()) return {};
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    if (columna >= PrimeraColumnaImporte() && columna <= UltimaColumnaImporte())
        return QString::fromStdString(importe(v).format("###,###,###,##0.00"));
    if (columna == (ventas ? 21 : 28)) return QString::fromStdString(importe(v).format("##0.000"));
    const bool fecha = ventas ? (columna == 7 || columna == 8 || columna == 22)
                              : (columna == 6 || columna == 7 || columna == 27 || columna == 29);
    if (fecha) {
        // Blank text in a date column ends here, before any conversion to a date is tried.
        if (v.isText() && db::text::trim(v.toText()).empty()) return {};
        const db::Date d = v.toDate();
        // The zero date (no due date) shows nothing.
        if (d.serial() == 0) return {};
        return QString::fromStdString(d.display());
    }
    return QString::fromStdString(texto(v));
}

QString GrillaRegistro::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= arreglo_->Count(2)) return {};
    return TextoValor(columna, arreglo_->Value(fila, columna));
}

Qt::Alignment GrillaRegistro::Alineacion(int columna) const {
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    // For column 0 this wraps to a huge index; the test for columna >= 1 comes first below, so the
    // tables are not read with it.
    const std::size_t i = static_cast<std::size_t>(columna - 1);
    const bool derecha = columna >= 1 && (ventas ? i < std::size(kVentas) && kVentas[i].derecha
                                                 : i < std::size(kCompras) && kCompras[i].derecha);
    return (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The row kind wins over the column: a subtotal is grey even in the key and total columns.
// Document cells without a colour of their own are white.
QColor GrillaRegistro::Fondo(int fila, int columna) const {
    switch (Tipo(fila)) {
    case TipoFila::Subtotal: return kSubtotal;
    case TipoFila::Total: return kTotal;
    case TipoFila::Documento: break;
    }
    if (clase_ == ClaseRegistro::Ventas) {
        if (columna == 2 || columna == 3) return kAzulAcero;
        if (columna == 20) return kVerde;
    } else {
        if (columna == 2) return kAzulAcero;
        if (columna == 24) return kVerde;
    }
    return QColor(Qt::white);
}

std::vector<Value> GrillaRegistro::filaTotal(TipoFila tipo, const QString& titulo,
                                             const std::vector<std::vector<Value>>& filas, std::size_t desde,
                                             std::size_t hasta) const {
    // At least as wide as the last amount column needs, even when the array has fewer columns.
    // Cells outside the title and the amounts keep a default value.
    std::vector<Value> t(static_cast<std::size_t>(std::max(arreglo_->Count(2), UltimaColumnaImporte() + 1)));
    t[0] = Value(static_cast<int>(tipo));
    t[1] = Value(titulo.toStdString());
    for (int c = PrimeraColumnaImporte(); c <= UltimaColumnaImporte(); ++c) {
        db::Currency suma;
        // Sums the rows from desde up to, but not including, hasta. A row too short to reach this
        // column adds nothing.
        for (std::size_t r = desde; r < hasta; ++r)
            if (static_cast<std::size_t>(c) < filas[r].size()) suma += importe(filas[r][static_cast<std::size_t>(c)]);
        t[static_cast<std::size_t>(c)] = Value(suma);
    }
    return t;
}

void GrillaRegistro::Totalizar() {
    // The document rows, without the subtotals of an earlier pass.
    std::vector<std::vector<Value>> docs;
    // Dropping the old total rows here lets the method run again without counting them as
    // documents.
    for (int r = 0; r < Filas(); ++r)
        if (Tipo(r) == TipoFila::Documento) docs.push_back(arreglo_->FilaEn(r));
    // Read before the array is reloaded, because the width is needed again at the end to restore
    // it.
    const int columnas = arreglo_->Count(2);
    // Ascending as text over every column, column 0 first (it is empty in every document row).
    std::vector<std::vector<std::string>> claves(docs.size());
    // Keys are built once per row, not at each comparison. They hold display text, so an amount
    // shown as 1,000.00 sorts before 200.00.
    for (std::size_t r = 0; r < docs.size(); ++r)
        for (int c = 0; c < columnas; ++c)
            claves[r].push_back(c < static_cast<int>(docs[r].size()) ? TextoValor(c, docs[r][static_cast<std::size_t>(c)]).toStdString()
                                                                  : std::string());
    // Row numbers are sorted instead of rows, which keeps each row paired with its key. The stable
    // sort leaves documents with equal keys in their former order.
    std::vector<std::size_t> orden(docs.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return claves[a] < claves[b]; });
    std::vector<std::vector<Value>> ordenadas;
    ordenadas.reserve(docs.size());
    for (std::size_t i : orden) ordenadas.push_back(std::move(docs[i]));

    std::vector<grid::XArrayDB::Fila> salida;
    if (!ordenadas.empty()) {
        // Each run of one document type closes with its subtotal; the grand total ends the grid.
        std::size_t inicio = 0;
        // Runs one step past the last row so that the final group is closed too. With types 01,
        // 01, 03 the group 0 to 1 closes at r = 2 and the group 2 to 2 at r = 3, which gives three
        // documents, two subtotals and the grand total. The sort has made equal types adjacent,
        // since column 1 is the first key with text.
        for (std::size_t r = 1; r <= ordenadas.size(); ++r) {
            if (r < ordenadas.size() && TextoValor(1, ordenadas[r][1]) == TextoValor(1, ordenadas[inicio][1])) continue;
            // Copied, not moved, because filaTotal still reads these rows for the subtotal and
            // later for the grand total.
            for (std::size_t k = inicio; k < r; ++k) salida.push_back(ordenadas[k]);
            salida.push_back(filaTotal(TipoFila::Subtotal, QStringLiteral("Total ") + TextoValor(1, ordenadas[inicio][1]),
                                       ordenadas, inicio, r));
            inicio = r;
        }
        // Summed from the documents, which are the only rows in ordenadas, so subtotals are not
        // counted twice.
        salida.push_back(filaTotal(TipoFila::Total, QStringLiteral("Total General"), ordenadas, 0, ordenadas.size()));
    }
    arreglo_->LoadRows(std::move(salida));
    if (arreglo_->Count(1) > 0) arreglo_->ReDim(arreglo_->Count(1), columnas);
}

void GrillaRegistro::OrdenarColumna(int columna, bool descendente) {
    if (columna <= 0 || columna >= arreglo_->Count(2)) return;
    const int tipoOrden = columna >= PrimeraColumnaImporte() && columna <= UltimaColumnaImporte() ? grid::kTipoNumero
                                                                                                   : grid::kTipoTexto;
    // Within each run of document rows: the subtotal and total rows keep their places.
    int inicio = 0;
    // Also goes one past the end, to sort a last run that no total row closes. With documents in
    // rows 0 to 2 and a subtotal in row 3, rows 0 to 2 are sorted at r = 3 and the next run starts
    // at 4. Runs of one row or none are skipped.
    for (int r = 0; r <= Filas(); ++r) {
        if (r < Filas() && Tipo(r) == TipoFila::Documento) continue;
        if (r - 1 > inicio)
            arreglo_->QuickSort(inicio, r - 1, columna, descendente ? grid::kOrdenDescendente : grid::kOrdenAscendente,
                                tipoOrden);
        inicio = r + 1;
    }
}

std::string GrillaRegistro::ClaveVoucher(int fila) const {
    if (fila < 0 || fila >= Filas() || Tipo(fila) != TipoFila::Documento) return {};
    // Column 3 is the first document number in sales and the voucher type in purchases.
    if (db::text::trim(Texto(fila, 3).toStdString()).empty()) return {};
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    // Type 701 and number 000123 give 701000123. The two registers keep these parts in different
    // columns and, in purchases, in reverse order.
    return db::text::trim(Texto(fila, ventas ? 5 : 3).toStdString()) + db::text::trim(Texto(fila, ventas ? 6 : 2).toStdString());
}

QString GrillaRegistro::TipFila(int fila) const {
    if (fila < 0 || fila >= Filas()) return {};
    if (clase_ == ClaseRegistro::Ventas)
        return QStringLiteral(" Tipo Doc.:") + Texto(fila, 1) + QStringLiteral(" Número: ") + Texto(fila, 2) +
               QStringLiteral("-") + Texto(fila, 3);
    return QStringLiteral(" Voucher:") + Texto(fila, 3) + QStringLiteral(" Número: ") + Texto(fila, 2);
}

} // namespace vorlan::app
