#pragma once

#include <QFileDialog>
#include <QString>
#include <deque>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;

namespace duovak::testing {

// The widgets of a running picture-open dialog, as the player reaches them.
QLineEdit& fileNameEdit(QFileDialog& dialog);
QComboBox& fileTypeCombo(QFileDialog& dialog);
// The file list the player sees (the detail or the list view).
QAbstractItemView& fileView(QFileDialog& dialog);
// The names the file list shows, sorted, once it shows `expected` entries
// (a failure when it does not within a few seconds).
QStringList listedNames(QFileDialog& dialog, int expected);
// Clicks the entry `name` in the file list once it is listed.
void clickEntry(QFileDialog& dialog, const QString& name);
// Types a name into the file name box, replacing what it held: typed over
// the selected old name, or after erasing it with Backspace.
enum class Typing { OverSelection, AfterErasing };
void typeName(QFileDialog& dialog, const QString& name, Typing typing = Typing::OverSelection);
// Picks entry `index` of the file-type list with the keyboard.
void pickFileType(QFileDialog& dialog, int index);
// Presses the Open (confirm) or the Cancel button.
void pressOpen(QFileDialog& dialog);
void pressCancel(QFileDialog& dialog);

// Drives the picture-open dialogs: each dialog that opens takes the next
// action; one beyond the script is cancelled and counted as unexpected.
class DialogScript {
  public:
    using Action = std::function<void(QFileDialog&)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& then(Action action);
    // The same action for the next n dialogs.
    DialogScript& repeat(int n, const Action& action);

    int opened() const { return opened_; }
    int unexpected() const { return unexpected_; }
    size_t pending() const { return script_.size(); }

  private:
    std::deque<Action> script_;
    int opened_ = 0;
    int unexpected_ = 0;
};

// Actions: type a name (and pick a file type first) and confirm it; cancel,
// optionally after typing a name and picking a file type.
DialogScript::Action confirmName(const QString& name, int fileType = -1);
DialogScript::Action cancelAfter(const QString& name = {}, int fileType = -1);

} // namespace duovak::testing

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
