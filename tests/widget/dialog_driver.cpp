#include "dialog_driver.h"

#include "app/dialogs/picture_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace duovak::testing {

QLineEdit& fileNameEdit(QFileDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        throw std::runtime_error("the dialog has no file name box");
    return *edit;
}

QComboBox& fileTypeCombo(QFileDialog& dialog) {
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!combo)
        throw std::runtime_error("the dialog has no file-type list");
    return *combo;
}

QAbstractItemView& fileView(QFileDialog& dialog) {
    for (const char* name : {"treeView", "listView"})
        if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name));
            view && view->isVisible())
            return *view;
    throw std::runtime_error("the dialog shows no file list");
}

QStringList listedNames(QFileDialog& dialog, int expected) {
    QAbstractItemView& view = fileView(dialog);
    const auto rows = [&] { return view.model()->rowCount(view.rootIndex()); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == expected; }, 5000))
        << "the list shows " << rows() << " entries, not " << expected;
    QStringList names;
    for (int row = 0; row < rows(); ++row)
        names << view.model()->index(row, 0, view.rootIndex()).data().toString();
    names.sort();
    return names;
}

void clickEntry(QFileDialog& dialog, const QString& name) {
    QAbstractItemView& view = fileView(dialog);
    QModelIndex found;
    const bool listed = QTest::qWaitFor(
        [&] {
            for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row) {
                const QModelIndex index = view.model()->index(row, 0, view.rootIndex());
                if (index.data().toString() == name)
                    found = index;
            }
            return found.isValid();
        },
        5000);
    if (!listed)
        throw std::runtime_error("the list never shows " + name.toStdString());
    view.scrollTo(found);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(found).center());
}

namespace {

// Keys reach a widget of the dialog only while the dialog is the active
// window. A completer list shown and hidden while typing leaves its
// activation queued; once it is handled, the hidden list is the active
// window, and a focus change inside the dialog no longer takes.
void waitUntilActive(QFileDialog& dialog) {
    if (QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 0))
        return;
    dialog.activateWindow();
    if (!QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 5000))
        throw std::runtime_error("the dialog does not become the active window");
}

} // namespace

void typeName(QFileDialog& dialog, const QString& name, Typing typing) {
    QLineEdit& edit = fileNameEdit(dialog);
    waitUntilActive(dialog);
    // Qt's dialog lets a typed name replace the list's selection only while
    // the file name box has the focus; without it the entry clicked before,
    // or the folder an erased box selects, would stay selected and win.
    edit.setFocus();
    if (!QTest::qWaitFor([&] { return edit.hasFocus(); }, 5000))
        throw std::runtime_error("the file name box does not take the focus");
    edit.selectAll();
    if (typing == Typing::AfterErasing && !edit.text().isEmpty())
        QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, name);
    // The completer may offer names; the player dismisses its list.
    if (QCompleter* completer = edit.completer(); completer && completer->popup()->isVisible())
        completer->popup()->hide();
    if (edit.text() != name)
        throw std::runtime_error("the file name box holds " + edit.text().toStdString());
}

void pickFileType(QFileDialog& dialog, int index) {
    QComboBox& combo = fileTypeCombo(dialog);
    QTest::keyClick(&combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(&combo, Qt::Key_Down);
}

namespace {

QPushButton& button(QFileDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* pushButton = box ? box->button(which) : nullptr;
    if (!pushButton)
        throw std::runtime_error("the dialog lacks a button");
    return *pushButton;
}

} // namespace

void pressOpen(QFileDialog& dialog) {
    QPushButton& open = button(dialog, QDialogButtonBox::Open);
    // Qt enables Open for what the box and the list hold; a click on a
    // disabled button would leave the dialog open.
    if (!open.isEnabled())
        throw std::runtime_error("Open is disabled, with \"" +
                                 fileNameEdit(dialog).text().toStdString() + "\" in the box");
    QTest::mouseClick(&open, Qt::LeftButton);
}

void pressCancel(QFileDialog& dialog) {
    QTest::mouseClick(&button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
}

DialogScript::DialogScript() {
    PictureDialog::setOpenedHook([this](QFileDialog& dialog) {
        ++opened_;
        if (script_.empty()) {
            ++unexpected_;
            dialog.reject();
            return;
        }
        Action action = std::move(script_.front());
        script_.pop_front();
        // Input reaches a window only once the window system has made it
        // the active one.
        if (!QTest::qWaitForWindowActive(&dialog))
            ADD_FAILURE() << "dialog " << opened_ << " never became active";
        try {
            action(dialog);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "dialog " << opened_ << ": " << error.what();
        }
        // An action that left the dialog open would hang the test.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "dialog " << opened_ << " was left open";
            dialog.reject();
        }
    });
}

DialogScript::~DialogScript() {
    PictureDialog::setOpenedHook({});
}

DialogScript& DialogScript::then(Action action) {
    script_.push_back(std::move(action));
    return *this;
}

DialogScript& DialogScript::repeat(int n, const Action& action) {
    for (int i = 0; i < n; ++i)
        script_.push_back(action);
    return *this;
}

DialogScript::Action confirmName(const QString& name, int fileType) {
    return [name, fileType](QFileDialog& dialog) {
        if (fileType >= 0)
            pickFileType(dialog, fileType);
        typeName(dialog, name);
        pressOpen(dialog);
    };
}

DialogScript::Action cancelAfter(const QString& name, int fileType) {
    return [name, fileType](QFileDialog& dialog) {
        if (fileType >= 0)
            pickFileType(dialog, fileType);
        if (!name.isEmpty())
            typeName(dialog, name);
        pressCancel(dialog);
    };
}

} // namespace duovak::testing
