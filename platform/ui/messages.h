#pragma once
// Every modal message box and modal choice of the program goes through one service, so that
// tests replace it with a script that records each box and answers it.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace vorlan::ui {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBox {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok;
};

// The folder a file choice opens in: the folder asked for, or, when it does not exist (a folder
// typed with a file name, or not made yet), the nearest folder above it that does; a save keeps
// the file name typed. Empty when nothing of it exists.
std::filesystem::path CarpetaDeInicio(const std::filesystem::path& pedida, bool guardar);

// The folder the user last chose a file or a folder in, by the kind of choice (`clase`, such as
// "Exportar" or "Restaurar"), kept while the program runs: where the next choice of that kind
// starts when nothing else names a folder. Empty before the first.
std::filesystem::path UltimaCarpeta(const std::string& clase);
// Notes the choice: a chosen folder itself, a file's folder.
void RecordarCarpeta(const std::string& clase, const std::filesystem::path& elegido, bool esCarpeta);

struct FileChoice {
    std::string title;
    std::filesystem::path startFolder;
    std::string filter;          // "Bases de datos (*.db);;Todos (*)"
    bool save = false;
    bool folder = false;         // choose a folder instead of a file
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer show(const MessageBox& box) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<std::filesystem::path> choose(const FileChoice& choice) = 0;
};

// How the program's modal windows (dialogs, report previews) are shown: exec() unless a test
// installed another way, so that no test waits on a window.
std::function<void(QDialog&)>& modalDialogs();

// The service in use: the Qt one unless a test installed another.
MessageService& messages();
// Installs a service (nullptr restores the Qt one). The caller keeps ownership.
void setMessageService(MessageService* service);

// The program's application title, used where a box takes "the program's default title".
const std::string& applicationTitle();

// Shows one box through the service.
Answer showMessage(const std::string& text, const std::string& title, Icon icon, Buttons buttons = Buttons::Ok,
                   Answer defaultButton = Answer::Ok);

// A script for tests: records every box and every file choice; answers each box with the next
// queued answer, or with the box's default button when the queue is empty, and each choice with
// the next queued path (cancelled when none). Installs itself while it lives.
class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    Answer show(const MessageBox& box) override;
    std::optional<std::filesystem::path> choose(const FileChoice& choice) override;

    void answer(Answer a) { answers_.push_back(a); }
    void choice(std::optional<std::filesystem::path> p) { choices_.push_back(std::move(p)); }
    // Called for every box before it is answered (to act while a box "is open").
    std::function<void(const MessageBox&)> onShow;

    const std::vector<MessageBox>& boxes() const { return boxes_; }
    // Every file or folder choice asked, in order (its title, start folder, filter ...).
    const std::vector<FileChoice>& asked() const { return asked_; }
    std::vector<std::string> texts() const;
    void clear() {
        boxes_.clear();
        asked_.clear();
    }

private:
    MessageService* previous_;
    std::deque<Answer> answers_;
    std::deque<std::optional<std::filesystem::path>> choices_;
    std::vector<MessageBox> boxes_;
    std::vector<FileChoice> asked_;
};

} // namespace vorlan::ui
