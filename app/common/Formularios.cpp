/*
 * Gives the forms their shared behaviour for lists, cells, look-ups and the busy pointer. The
 * functions stand alone and keep no state between calls, except that AjustarListas leaves an event
 * filter on the lists and CursorEspera holds its change of pointer until it is destroyed.
 * ContarRegistros loads the rows that BuscarCampoAyuda later searches, and FormatoColumnas hands
 * date captions to FormatoFecha.
 */
#include "common/Formularios.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "clsCadenas.h"
#include "common/clsStack.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "common/Controles.h"

namespace vorlan::app {

namespace {

// Widens a drop-down list to its longest text just before it opens (the rows of a list are
// loaded, and its model replaced, long after the window is made).
class AnchoDesplegable : public QObject {
public:
    using QObject::QObject;
    // Reacts to the ways a list is opened: a mouse press, F4, or Alt with the up or down arrow.
    // Measuring at that moment takes in rows loaded after the filter was installed.
    bool eventFilter(QObject* o, QEvent* e) override {
        bool abre = e->type() == QEvent::MouseButtonPress;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            abre = k->key() == Qt::Key_F4 ||
                   ((k->modifiers() & Qt::AltModifier) && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up));
        }
        if (abre)
            if (auto* c = qobject_cast<QComboBox*>(o)) common::AnchoListaDesplegable(c);
        // False lets the event travel on to the combo box, which then opens its list as usual.
        return false;
    }
};

} // namespace

// Reaches only the combo boxes that exist in the window at the time of the call, so it belongs
// after the controls are made.
void AjustarListas(QWidget* ventana, int caracteres) {
    if (!ventana) return;
    // One filter serves all the lists; as a child of the window it is deleted with it.
    auto* ancho = new AnchoDesplegable(ventana);
    for (QComboBox* c : ventana->findChildren<QComboBox*>()) {
        // QWIDGETSIZE_MAX is Qt's default maximum, so a smaller one means that the form limited
        // the width itself, and the box keeps it.
        if (c->maximumWidth() >= QWIDGETSIZE_MAX) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(caracteres);
        }
        c->view()->setTextElideMode(Qt::ElideNone);
        c->installEventFilter(ancho);
    }
}

void BotonEdicion(QAbstractButton* boton, int indice) {
    // The index also picks from the two arrays of three below, so anything outside 0 to 2 leaves
    // the button untouched.
    if (!boton || indice < 0 || indice > 2) return;
    static constexpr QStyle::StandardPixmap iconos[3] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                                        QStyle::SP_TrashIcon};
    static constexpr const char* ayudas[3] = {"Nuevo", "Modificar", "Eliminar"};
    const auto i = static_cast<std::size_t>(indice);
    boton->setIcon(boton->style()->standardIcon(iconos[i]));
    boton->setText(QString());
    boton->setToolTip(QString::fromUtf8(ayudas[i]));
    boton->setAccessibleName(QString::fromUtf8(ayudas[i]));
    // Must come after setText, which replaces the button's shortcut with the one its text defines,
    // here none. Index 2 gives Alt+2.
    boton->setShortcut(QKeySequence(static_cast<int>(Qt::ALT) | (Qt::Key_0 + indice)));
}

// There are three outcomes: a formatted date, an empty string for a blank cell, and nullopt when
// the value cannot be read as a date.
std::optional<std::string> FormatoFecha(const db::Value& valor) {
    if (valor.isNull() || valor.isEmpty() || (valor.isText() && valor.toText().empty())) return std::string();
    std::optional<db::Date> fecha;
    if (valor.isText()) fecha = db::Date::parse(valor.toText());
    else if (valor.kind() == db::Value::Kind::Date || valor.isNumeric()) fecha = valor.toDate();
    // Reached with no date when a text does not parse or the value is of a kind that is neither
    // date nor number.
    if (!fecha) return std::nullopt;
    return fecha->isEmptyDate() ? std::string() : fecha->format("DD/MM/YYYY");
}

std::optional<std::string> FormatoColumnas(const std::string& caption, const db::Value& valor,
                                           const shell::NivelesEmpresa& niveles) {
    static const std::array<const char*, 5> fechas{"Fecha", "Fecha Documento", "Vencimiento", "Fecha Inicial",
                                                   "Fecha Final"};
    static const std::array<const char*, 30> importes{
        "Total Debe (MN)", "Total Haber (MN)", "Diferencia (MN)", "Total Debe (ME)", "Total Haber (ME)",
        "Diferencia (ME)", "Cargo/Debe", "Abono/Haber", "Debe", "Haber", "Precio Unitario", "Deuda", "Pago",
        "Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre",
        "Octubre", "Noviembre", "Diciembre", "Actual", "Cierre", "Monto", "Tasa"};
    // Captions are compared exactly, letter case and accents included, so a grid that renames a
    // column loses its format here.
    auto en = [&](const auto& lista) { return std::find(lista.begin(), lista.end(), caption) != lista.end(); };
    if (en(fechas)) return FormatoFecha(valor);
    if (caption == "Niveles de Cuenta") return common::clsCadenas::MascaraCuenta(valor.toText(), false);
    // Accounts and budget codes have separate level layouts: "Cuenta" uses Niveles and
    // LongitudCuenta, "Código" uses INiveles and LongitudIngresos.
    if (caption == "Cuenta") return common::clsCadenas::FormatoCuenta(valor.toText(), niveles.Niveles, niveles.LongitudCuenta);
    if (caption == "Código")
        return common::clsCadenas::FormatoCuenta(valor.toText(), niveles.INiveles, niveles.LongitudIngresos);
    if (en(importes)) return valor.toCurrency().format("###,###,##0.00");
    return std::nullopt;
}

// Completes what the user has typed so far. Backspace must be left out, or the characters just
// deleted would be filled in again at once.
void AutocompletarCombo(QComboBox* lista, int tecla, QWidget* destino, int ancho, int modo) {
    if (!lista || tecla == 8 || tecla == 9) return;
    // Taken before the index changes, because choosing an item overwrites the text in the box.
    const QString escrito = lista->currentText().toUpper();
    if (escrito.isEmpty()) return;
    for (int i = 0; i < lista->count(); ++i) {
        const QString texto = lista->itemText(i);
        if (!texto.toUpper().startsWith(escrito)) continue;
        lista->setCurrentIndex(i);
        // With "ca" typed and the item "Caja", the selection starts at 2 and covers 2 characters,
        // "ja", so the next key replaces the completed part.
        if (QLineEdit* e = lista->lineEdit()) e->setSelection(static_cast<int>(escrito.size()),
                                                            static_cast<int>(texto.size() - escrito.size()));
        QString valor;
        // Item data 7 with `ancho` 3 writes "007". Any mode but 1 and 2 completes the list and
        // leaves `destino` alone.
        if (modo == 1)
            valor = QString::fromStdString(
                common::clsCadenas::PadLeft(std::to_string(lista->itemData(i).toLongLong()), ancho, "0"));
        else if (modo == 2)
            valor = texto.left(1);
        else
            return;
        // A null `destino`, or one that is neither a line edit nor a combo box, receives nothing.
        if (auto* e = qobject_cast<QLineEdit*>(destino)) e->setText(valor);
        else if (auto* c = qobject_cast<QComboBox*>(destino)) c->setEditText(valor);
        return;
    }
}

// Relies on the items being sorted by their data as text, where 10 comes before 2; a list in
// numeric order can miss items that are there.
int BuscarItemData(const QComboBox* lista, const std::string& valor) {
    if (!lista) return -1;
    // The value is read as a number and rounded to a whole one, halves to even.
    const QString buscado = QString::number(static_cast<long long>(std::nearbyint(std::strtod(valor.c_str(), nullptr))));
    auto dato = [&](int i) { return QString::number(lista->itemData(i).toLongLong()); };
    // Data 1, 10, 2, 9 searched for 2: the middle is index 1, "10" sorts before "2", so `bajo`
    // becomes 2 and index 2 matches. An empty list starts with `alto` at -1 and skips the loop.
    int bajo = 0, alto = lista->count() - 1;
    while (bajo <= alto) {
        const int medio = (bajo + alto) / 2;
        const int cmp = QString::compare(dato(medio), buscado, Qt::CaseSensitive);
        if (cmp == 0) {
            int r = medio;
            while (r > 0 && dato(r - 1) == buscado) --r;   // the first of equal items
            return r;
        }
        if (cmp < 0) bajo = medio + 1;
        else alto = medio - 1;
    }
    return -1;
}

// Reads into a vector of its own, so an exception halfway also leaves `filas` unchanged.
std::int32_t ContarRegistros(std::vector<std::vector<QString>>& filas, db::Database& base, const std::string& sql,
                             const std::vector<db::Value>& parametros) {
    auto st = base.prepare(sql);
    st.bindAll(parametros);
    std::vector<std::vector<QString>> leidas;
    const int columnas = st.columnCount();
    while (st.step()) {
        std::vector<QString> f;
        f.reserve(static_cast<std::size_t>(columnas));
        // A NULL column becomes a null QString, which isEmpty treats like an empty text.
        for (int c = 0; c < columnas; ++c) f.push_back(st.isNull(c) ? QString() : QString::fromStdString(st.columnText(c)));
        leidas.push_back(std::move(f));
    }
    const auto n = static_cast<std::int32_t>(leidas.size());
    // After a count of 0 `filas` may still hold the rows of an earlier query, so callers must go
    // by the count.
    if (n > 0) filas = std::move(leidas);
    return n;
}

// The row number is used as the list index, so the drop-down must hold the same rows in the same
// order as `filas`. With no rows or an empty code the list is not touched.
QString BuscarCampoAyuda(const std::vector<std::vector<QString>>& filas, QComboBox* lista, const QString& codigo,
                         int colBusqueda, int colRetorno) {
    if (filas.empty() || codigo.isEmpty()) return {};
    // A code compares as the text columns compare it: a line's code stored padded, or in other
    // letters, is the list's code.
    const std::string buscado = codigo.toStdString();
    for (std::size_t f = 0; f < filas.size(); ++f) {
        const auto& fila = filas[f];
        if (colBusqueda < 0 || colBusqueda >= static_cast<int>(fila.size())) return {};
        if (db::text::compareJet(fila[static_cast<std::size_t>(colBusqueda)].toStdString(), buscado) != 0) continue;
        // The list moves before `colRetorno` is checked, so an empty answer does not prove that
        // the code was missing.
        if (lista) lista->setCurrentIndex(static_cast<int>(f));
        if (colRetorno < 0 || colRetorno >= static_cast<int>(fila.size())) return {};
        return fila[static_cast<std::size_t>(colRetorno)];
    }
    if (lista) {
        // The order matters: clearing the index also clears the text of an editable list, so the
        // code is written afterwards.
        lista->setCurrentIndex(-1);
        lista->setEditText(codigo);
    }
    return {};
}

// A label "&Cuenta:" gives "Cuenta". A label that is blank once cleaned is passed over and the
// search goes on.
std::string NombreDeCaja(const QWidget* caja) {
    if (!caja) return {};
    const QWidget* ventana = caja->window();
    for (const QLabel* l : ventana->findChildren<QLabel*>()) {
        if (l->buddy() != caja) continue;
        QString t = l->text();
        t.remove(QLatin1Char('&'));
        t = t.trimmed();
        if (t.endsWith(QLatin1Char(':'))) t.chop(1);
        if (!t.trimmed().isEmpty()) return t.trimmed().toStdString();
    }
    return caja->toolTip().trimmed().toStdString();
}

void EnfocarRechazada(QWidget* caja) {
    if (!caja || !caja->isVisible() || !caja->isEnabled()) return;
    caja->setFocus(Qt::OtherFocusReason);
    // A line edit does not select its text by itself for this focus reason, so it is done here.
    if (auto* e = qobject_cast<QLineEdit*>(caja)) e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(caja); c && c->lineEdit()) c->lineEdit()->selectAll();
}

// The shape goes on `pila` as a number, -1 when no override is active. The stack is not owned and
// must outlive the guard.
CursorEspera::CursorEspera(shell::clsStack* pila) : pila_(pila) {
    int actual = QApplication::overrideCursor() ? static_cast<int>(QApplication::overrideCursor()->shape()) : -1;
    if (pila_) pila_->Push(db::Value(actual));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera() {
    // The popped value is not used: Qt keeps its own stack of override cursors, and
    // restoreOverrideCursor brings back the previous one. Nested guards must therefore end in
    // reverse order.
    if (pila_) pila_->Pop();
    QApplication::restoreOverrideCursor();
}

} // namespace vorlan::app
