/*
 * Puts message boxes and file choosers behind one replaceable service. Callers reach it through
 * messages(), which gives the service last set or, when none is set, one built on Qt's modal
 * dialogs. ScriptedMessages takes that place for its own lifetime, recording each request and
 * answering from queues, so no window opens. Beside them, helpers reduce a requested start path to
 * a folder that exists and keep the last folder per `clase` in process memory.
 */
#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <map>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace vorlan::ui {
namespace {

class QtMessageService : public MessageService {
public:
    Answer show(const MessageBox& box) override {
        QMessageBox mb(QApplication::activeWindow());
        mb.setWindowTitle(QString::fromStdString(box.title));
        mb.setText(QString::fromStdString(box.text));
        switch (box.icon) {
        case Icon::Information: mb.setIcon(QMessageBox::Information); break;
        case Icon::Question: mb.setIcon(QMessageBox::Question); break;
        case Icon::Warning: mb.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
        case Icon::None: break;
        }
        // Each pair serves twice: to build the buttons before exec, and to turn the pressed one
        // back into an Answer after it.
        struct B { Answer a; QMessageBox::StandardButton b; };
        std::vector<B> bs;
        switch (box.buttons) {
        case Buttons::Ok: bs = {{Answer::Ok, QMessageBox::Ok}}; break;
        case Buttons::OkCancel: bs = {{Answer::Ok, QMessageBox::Ok}, {Answer::Cancel, QMessageBox::Cancel}}; break;
        case Buttons::YesNo: bs = {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}}; break;
        case Buttons::YesNoCancel:
            bs = {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}, {Answer::Cancel, QMessageBox::Cancel}};
            break;
        case Buttons::RetryCancel: bs = {{Answer::Retry, QMessageBox::Retry}, {Answer::Cancel, QMessageBox::Cancel}}; break;
        case Buttons::AbortRetryIgnore:
            bs = {{Answer::Abort, QMessageBox::Abort}, {Answer::Retry, QMessageBox::Retry}, {Answer::Ignore, QMessageBox::Ignore}};
            break;
        }
        QMessageBox::StandardButtons all;
        for (const auto& b : bs) all |= b.b;
        mb.setStandardButtons(all);
        // Runs after setStandardButtons because Qt takes as default only a button the box already
        // has. A defaultButton outside the set matches no pair and leaves the choice to Qt.
        for (const auto& b : bs) {
            if (b.a == box.defaultButton) mb.setDefaultButton(b.b);
        }
        // Localised captions, as the system's boxes.
        if (auto* y = mb.button(QMessageBox::Yes)) y->setText(QStringLiteral("&Sí"));
        if (auto* n = mb.button(QMessageBox::No)) n->setText(QStringLiteral("&No"));
        if (auto* c = mb.button(QMessageBox::Cancel)) c->setText(QStringLiteral("Cancelar"));
        if (auto* r = mb.button(QMessageBox::Retry)) r->setText(QStringLiteral("&Reintentar"));
        // A short text makes a narrow box whose title the window frame cuts ("Infor…ción"): the
        // box is at least as wide as its title and the frame's buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(mb.layout())) {
            // In pixels: a title 90 wide gives a spacer of 250.
            const int ancho = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(mb.windowTitle()) + 160;
            // A spacer of no height in a new last row, across every column, widens the layout
            // itself; QMessageBox sizes itself from its layout, so a plain resize would not hold.
            // The grid owns the item.
            grid->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          grid->columnCount());
        }
        auto pressed = static_cast<QMessageBox::StandardButton>(mb.exec());
        for (const auto& b : bs)
            if (b.b == pressed) return b.a;
        // Reached when the result matches no pair. Cancel can thus come back even for a set
        // without a Cancel button, such as YesNo.
        return box.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }

    std::optional<std::filesystem::path> choose(const FileChoice& c) override {
        QString start = QString::fromStdString(CarpetaDeInicio(c.startFolder, c.save).string());
        QString title = QString::fromStdString(c.title);
        QString result;
        // `folder` wins over `save`, and the filter is then not used.
        if (c.folder) result = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
        else if (c.save) result = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, QString::fromStdString(c.filter));
        else result = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start, QString::fromStdString(c.filter));
        // Qt gives an empty string when the user cancels.
        if (result.isEmpty()) return std::nullopt;
        return std::filesystem::path(result.toStdString());
    }
};

// Not owned; null means the Qt service.
MessageService* current = nullptr;

MessageService& qtService() {
    static QtMessageService s;
    return s;
}

} // namespace

// With only /a existing, /a/b/x.csv gives /a. With /a/b existing too, it gives /a/b to open and
// the whole path to save. The error_code overloads keep an unreadable path from throwing; it
// counts as no directory.
std::filesystem::path CarpetaDeInicio(const std::filesystem::path& pedida, bool guardar) {
    std::error_code ec;
    if (pedida.empty() || std::filesystem::is_directory(pedida, ec)) return pedida;
    // A file to write keeps its name in the folder that holds it.
    if (guardar && !pedida.filename().empty() && std::filesystem::is_directory(pedida.parent_path(), ec)) return pedida;
    for (std::filesystem::path p = pedida.parent_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::is_directory(p, ec)) return p;
        // The root is its own parent, so without this the loop would never end. A bare relative
        // name ends it through an empty parent instead.
        if (p == p.root_path()) break;
    }
    return {};
}

namespace {

std::map<std::string, std::filesystem::path>& ultimas() {
    static std::map<std::string, std::filesystem::path> m;
    return m;
}

} // namespace

// Uses find rather than [], so asking about an unknown class adds no entry; it gives an empty
// path.
std::filesystem::path UltimaCarpeta(const std::string& clase) {
    const auto it = ultimas().find(clase);
    return it == ultimas().end() ? std::filesystem::path() : it->second;
}

void RecordarCarpeta(const std::string& clase, const std::filesystem::path& elegido, bool esCarpeta) {
    const std::filesystem::path carpeta = esCarpeta ? elegido : elegido.parent_path();
    // A bare file name has no parent folder and leaves the earlier one remembered.
    if (!carpeta.empty()) ultimas()[clase] = carpeta;
}

MessageService& messages() { return current ? *current : qtService(); }
// The caller keeps ownership and must keep `s` alive while it is set; null brings back the Qt
// service.
void setMessageService(MessageService* s) { current = s; }

const std::string& applicationTitle() {
    static const std::string title = "VORLAN II";
    return title;
}

Answer showMessage(const std::string& text, const std::string& title, Icon icon, Buttons buttons, Answer defaultButton) {
    return messages().show(MessageBox{text, title, icon, buttons, defaultButton});
}

// previous_ is taken before the replacement, so instances nest; they must be destroyed in reverse
// order, or a stale service is put back.
ScriptedMessages::ScriptedMessages() : previous_(current) { setMessageService(this); }
ScriptedMessages::~ScriptedMessages() { setMessageService(previous_); }

Answer ScriptedMessages::show(const MessageBox& box) {
    boxes_.push_back(box);
    // Runs after the box is recorded and before the queue is read, so an answer queued here serves
    // this same box.
    if (onShow) onShow(box);
    if (answers_.empty()) return box.defaultButton;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<std::filesystem::path> ScriptedMessages::choose(const FileChoice& choice) {
    asked_.push_back(choice);
    // An empty queue acts as a cancelled chooser.
    if (choices_.empty()) return std::nullopt;
    auto c = choices_.front();
    choices_.pop_front();
    return c;
}

std::vector<std::string> ScriptedMessages::texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes_) t.push_back(b.text);
    return t;
}

// Returns a reference so that the runner can be replaced; the default blocks until the dialog
// closes. An empty function put here would throw when called.
std::function<void(QDialog&)>& modalDialogs() {
    static std::function<void(QDialog&)> f = [](QDialog& d) { d.exec(); };
    return f;
}

} // namespace vorlan::ui
