/*
 * Keeps a code box and a combo in step over rows cached from one query. Refrescar fills the cache
 * and the combo's model; Enter in the box goes through eventFilter to buscarTecleado and
 * FindComboTrue, which place the combo, while a change of the combo goes through comboCambio back
 * to the box. Both directions share cargando_, raised while the binder itself moves the combo so
 * that the resulting signals are not taken for the user's choice. The static functions at the end
 * link a box and a combo without the cache, reading each code from the item's user data.
 */
#include "clsCombo.h"

#include "Controles.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QFocusEvent>
#include <QTimer>

#include "Mensajes.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::common {

clsCombo::clsCombo(QObject* parent) : QObject(parent) {}

clsCombo::~clsCombo() = default;

void clsCombo::Combo(QComboBox* combo) {
    if (cmbCombo_) cmbCombo_->removeEventFilter(this);
    cmbCombo_ = combo;
    if (!combo) return;
    // An editable combo is the one that has a line edit, so this comes before the lineEdit()
    // filter below. NoInsert keeps typed text from becoming an item, which would put the combo's
    // rows out of step with filas_.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->installEventFilter(this);
    if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { comboCambio(); });
    // Erasing the text by hand does not move the current index, so currentIndexChanged alone would
    // leave the old code in the box. CodigoCombo answers "" for an empty text, and the box is
    // emptied with it.
    connect(combo, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (t.isEmpty()) comboCambio();
    });
}

void clsCombo::txtCode(QLineEdit* codigo) {
    if (txtCodigo_) txtCodigo_->removeEventFilter(this);
    txtCodigo_ = codigo;
    if (codigo) codigo->installEventFilter(this);
}

QString clsCombo::valor(int fila, int columna) const {
    if (fila < 0 || fila >= filas() || columna < 0) return {};
    const auto& f = filas_[static_cast<std::size_t>(fila)];
    // A column past the row's width also gives "", so a colRetorno the query does not select looks
    // to buscarTecleado like a code not found.
    return columna < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(columna)] : QString();
}

void clsCombo::Refrescar() {
    filas_.clear();
    // Clearing the combo signals an index change; without the flag comboCambio would blank the
    // code box on each refresh.
    cargando_ = true;
    if (cmbCombo_) cmbCombo_->clear();
    cargando_ = false;
    if (!db_) throw std::logic_error("clsCombo sin base de datos");
    auto st = db_->prepare(sql_);
    st.bindAll(parametros_);
    const int columnas = st.columnCount();
    while (st.step()) {
        std::vector<QString> fila;
        fila.reserve(static_cast<std::size_t>(columnas));
        // A null field is cached as an empty string, so the two cannot be told apart afterwards.
        for (int c = 0; c < columnas; ++c)
            fila.push_back(st.isNull(c) ? QString() : QString::fromStdString(st.columnText(c)));
        filas_.push_back(std::move(fila));
    }
    // Without a combo the cached rows still serve valor and FindComboTrue.
    if (!cmbCombo_) return;
    auto* modelo = new QStandardItemModel(static_cast<int>(filas_.size()), columnas, cmbCombo_);
    for (int f = 0; f < filas(); ++f) {
        for (int c = 0; c < columnas; ++c) modelo->setItem(f, c, new QStandardItem(valor(f, c)));
        // The row's code as the item's data, as the lists without a binder keep it.
        if (columnas > 1) modelo->item(f, 0)->setData(valor(f, 1), Qt::UserRole);
    }
    // Attaching a model makes Qt select its first row. The flag keeps that row's code out of the
    // code box until the index is back at -1.
    cargando_ = true;
    cmbCombo_->setModel(modelo);   // the combo deletes the model it owned before
    cmbCombo_->setModelColumn(0);
    AnchoListaDesplegable(cmbCombo_);   // the list as wide as its longest name
    cmbCombo_->setCurrentIndex(-1);
    cmbCombo_->setEditText(QString());
    cargando_ = false;
}

QString clsCombo::FindComboTrue(const QString& codigo, int colBusqueda, int colRetorno) {
    if (codigo.isEmpty() || filas_.empty()) return {};
    // Placing the combo from here is no choice of the user: the code box is left alone.
    cargando_ = true;
    QString resultado;
    int fila = -1;
    const std::string buscado = codigo.toStdString();
    // The scan ends at the first match, so with duplicate codes the earliest row in the query's
    // order wins.
    for (int f = 0; f < filas() && fila < 0; ++f)
        if (vorlan::db::text::compareJet(valor(f, colBusqueda).toStdString(), buscado) == 0) fila = f;
    if (fila >= 0) resultado = valor(fila, colRetorno);
    if (cmbCombo_) {
        cmbCombo_->setCurrentIndex(fila);
        if (fila < 0) cmbCombo_->setEditText(QString());
    }
    cargando_ = false;
    return resultado;
}

// With no current row or no text the code is "", so losing the row empties the code box too.
void clsCombo::comboCambio() {
    if (cargando_ || !txtCodigo_ || !cmbCombo_) return;
    txtCodigo_->setText(QString::fromStdString(CodigoCombo(cmbCombo_)));
}

void clsCombo::abrirCombo() {
    if (!cmbCombo_ || !cmbCombo_->isEnabled() || !cmbCombo_->isVisible()) return;
    // Taking the focus sends the code box a FocusOut, so a code half typed when "+" is pressed
    // gets padded before the list shows.
    cmbCombo_->setFocus();
    cmbCombo_->showPopup();
}

// The focus goes on as the Tab key would take it from the code box.
void clsCombo::siguienteControl() {
    // The focus chain is a ring: coming back to the code box means that nothing else can take the
    // focus, which then stays where it is. A widget with a focus proxy is passed over because its
    // focus would land on another one. The caller must have checked txtCodigo_.
    for (QWidget* w = txtCodigo_->nextInFocusChain(); w && w != txtCodigo_; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && w->focusProxy() == nullptr) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void clsCombo::buscarTecleado(int colBusqueda, int colRetorno, int relleno) {
    if (!txtCodigo_ || !cmbCombo_) return;
    // An empty box is a valid answer, not a failed search: the combo is emptied and no message
    // appears.
    if (txtCodigo_->text().trimmed().isEmpty()) {
        cargando_ = true;
        cmbCombo_->setCurrentIndex(-1);
        cmbCombo_->setEditText(QString());
        cargando_ = false;
        return;
    }
    // With a fill of 3, "7" becomes "007" and is written back, so the box shows the code actually
    // searched.
    const QString lleno = QString::fromStdString(RellenarCodigo(txtCodigo_->text(), relleno));
    txtCodigo_->setText(lleno);
    const QString texto = FindComboTrue(lleno, colBusqueda, colRetorno);
    cargando_ = true;
    // setEditText replaces only the visible text; the current row set by FindComboTrue stays, and
    // so does the code that CodigoCombo reads from it.
    cmbCombo_->setEditText(texto);
    cargando_ = false;
    if (!texto.isEmpty()) {
        siguienteControl();
        return;
    }
    vorlan::app::ShowStandardMessage(3);
    // The message may have taken the focus, so the box gets it back once the message is done.
    if (txtCodigo_->isEnabled() && txtCodigo_->isVisible()) txtCodigo_->setFocus();
}

// Returning true consumes the event; everything not handled here goes on to its widget.
bool clsCombo::eventFilter(QObject* objeto, QEvent* evento) {
    const auto tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusOut) return QObject::eventFilter(objeto, evento);
    const bool enCodigo = txtCodigo_ && objeto == txtCodigo_;
    const bool enCombo = cmbCombo_ && (objeto == cmbCombo_ || objeto == cmbCombo_->lineEdit());
    if (evento->type() == QEvent::KeyPress && enCodigo) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            const bool vacio = txtCodigo_->text().trimmed().isEmpty();
            buscarTecleado(colBusqueda_, colRetorno_, lngRelleno_);
            if (vacio) abrirCombo();   // an empty code opens the list, its text emptied
            // Consumed, so the line edit emits no returnPressed and a dialog's default button is
            // not pressed.
            return true;
        }
        if (tecla->text() == QStringLiteral("+")) {
            abrirCombo();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && enCodigo) {
        // Leaving the box only pads the code; in the binder the search runs on Enter alone.
        if (!txtCodigo_->text().trimmed().isEmpty())
            txtCodigo_->setText(QString::fromStdString(RellenarCodigo(txtCodigo_->text(), lngRelleno_)));
    } else if (evento->type() == QEvent::FocusOut && objeto == cmbCombo_) {
        if (txtCodigo_ && !cmbCombo_->currentText().isEmpty())
            txtCodigo_->setText(QString::fromStdString(CodigoCombo(cmbCombo_)));
        // The list opening or a message box taking the window for a moment is not leaving the box:
        // checking then would show the refusal again each time the user opens the list to choose.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        const QWidget* nuevo = QApplication::focusWidget();
        const QWidget* lista = cmbCombo_->view();
        const bool haciaLaLista = nuevo && lista && (nuevo == lista || lista->isAncestorOf(nuevo));
        const bool saleDelCampo = razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && !haciaLaLista;
        // The cast gives null when the host does not implement ValidaCampo, and then nothing is
        // checked. ValidateField runs only when the combo is really being left.
        if (auto* validador = dynamic_cast<ValidaCampo*>(host_);
            saleDelCampo && validador && !validador->ValidateField(cmbCombo_)) {
            QComboBox* combo = cmbCombo_;
            // The focus change is still under way here, so taking the focus back waits for the
            // event loop. The combo is the timer's context: if it is destroyed first, the lambda
            // does not run.
            QTimer::singleShot(0, combo, [combo] {
                if (combo->isVisible() && combo->isEnabled()) combo->setFocus();
            });
        }
    } else if (evento->type() == QEvent::KeyPress && enCombo) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString t = tecla->text();
        // Only single printable characters are filtered; Backspace, arrows and the like pass. A
        // code of 0 after FiltroTecla means the key is refused.
        if (t.size() == 1 && t[0].isPrint()) {
            int codigo = t[0].unicode();
            clsCadenas::FiltroTecla(codigo, {filtro::Texto});
            if (codigo == 0) return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

// ---- lists without a binder object ------------------------------------------------------------

void clsCombo::LlenarCombo(QComboBox* combo, vorlan::db::Database& base, const std::string& sql,
                           const std::vector<vorlan::db::Value>& parametros) {
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    auto st = base.prepare(sql);
    st.bindAll(parametros);
    while (st.step()) combo->addItem(QString::fromStdString(st.columnText(0)), QString::fromStdString(st.columnText(1)));
    // Qt makes the first item added to an empty combo current; this undoes it.
    combo->setCurrentIndex(-1);
}

std::string clsCombo::MostrarCodigo(QComboBox* combo, const std::string& codigo) {
    const std::string c = vorlan::db::text::trim(codigo);
    int i = -1;
    for (int k = 0; !c.empty() && k < combo->count() && i < 0; ++k)
        if (vorlan::db::text::compareJet(combo->itemData(k).toString().toStdString(), c) == 0) i = k;
    // setCurrentIndex does not emit activated, so the link made by EnlazarCodigo is not fired back
    // at the box.
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable()) combo->clearEditText();
    return i < 0 ? std::string() : combo->itemText(i).toStdString();
}

std::string clsCombo::CodigoCombo(const QComboBox* combo) {
    // A row may still be current after the user erased the text; that counts as nothing chosen.
    if (combo->currentIndex() < 0 || combo->currentText().isEmpty()) return {};
    return combo->currentData().toString().toStdString();
}

std::string clsCombo::RellenarCodigo(const QString& codigo, int largo) {
    // Trimming comes first: " 7" with a length of 3 gives "007", with no blank caught among the
    // zeros.
    return clsCadenas::PadLeft(codigo.trimmed().toStdString(), largo, "0");
}

std::string clsCombo::BuscarCodigo(QLineEdit* txt, QComboBox* cmb, int largo) {
    if (txt->text().trimmed().isEmpty()) {
        MostrarCodigo(cmb, {});
        return {};
    }
    const std::string c = RellenarCodigo(txt->text(), largo);
    // The padded code stays in the box even when no row has it; the empty name returned is what
    // tells the caller.
    txt->setText(QString::fromStdString(c));
    return MostrarCodigo(cmb, c);
}

void clsCombo::EnlazarCodigo(QLineEdit* txt, QComboBox* cmb, int largo) {
    // activated comes only from the user's choice, so rows placed by code do not write into the
    // box. Each widget is the context of the other's connection, so destroying either one ends
    // both links.
    QObject::connect(cmb, QOverload<int>::of(&QComboBox::activated), txt,
                     [txt, cmb](int) { txt->setText(QString::fromStdString(CodigoCombo(cmb))); });
    QObject::connect(txt, &QLineEdit::editingFinished, cmb, [txt, cmb, largo] {
        if (!txt->text().trimmed().isEmpty()) BuscarCodigo(txt, cmb, largo);
    });
}

} // namespace vorlan::common
