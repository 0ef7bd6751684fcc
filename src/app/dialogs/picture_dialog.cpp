#include "app/dialogs/picture_dialog.h"

#include "access/notice_announcer.h"
#include "app/dialogs/picture_preview.h"
#include "app/window/outer_frame.h"
#include "core/error.h"
#include "core/spoken_texts.h"
#include "core/texts.h"
#include "pictures/picture_formats.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <vector>

namespace duovak {

PictureDialogs::PictureDialogs(QWidget* owner, int count)
    : owner_(owner), dialogs_(size_t(std::max(count, 0))) {}

PictureDialogs::~PictureDialogs() = default;

PictureDialog& PictureDialogs::dialog(int p) {
    if (p < 1 || p > count())
        throw Error("No picture dialog " + std::to_string(p));
    auto& dialog = dialogs_[size_t(p - 1)];
    if (!dialog)
        dialog = std::make_unique<PictureDialog>(owner_, p, count());
    return *dialog;
}

bool PictureDialogs::made(int p) const {
    return p >= 1 && p <= count() && dialogs_[size_t(p - 1)] != nullptr;
}

namespace {

std::function<void(QFileDialog&)> openedHook;

// Qt's dialog, with one slip of it mended: emptying the file name box makes
// it select the folder it shows, so a name typed after erasing the old one
// would, on Open, enter that same folder instead of being handed back.
class FileDialog : public QFileDialog {
    Q_OBJECT

  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        auto* view = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (QItemSelectionModel* selection = view ? view->selectionModel() : nullptr) {
            const QString shown = directory().absolutePath();
            for (const QModelIndex& index : selection->selectedRows())
                if (QDir(index.data(QFileSystemModel::FilePathRole).toString()).absolutePath() ==
                    shown)
                    selection->select(index,
                                      QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
        QFileDialog::accept();
    }

    // A screen reader's bridge holds each key and hands it on late to the
    // widget that had the focus, so Enter or Escape can reach the name box
    // past its completion list, and the box passes it to the dialog. Qt,
    // still in that list's popup mode as the dialog closes, would then
    // leave the owner window inactive: no key, no reader. The list goes
    // first, as it does when it gets the key itself.
    void done(int result) override {
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            if (QCompleter* completer = edit->completer(); completer && completer->popup())
                completer->popup()->hide();
        QFileDialog::done(result);
    }
};

struct FileType {
    QString description;
    QStringList patterns;

    // What the player sees: the patterns joined by ";".
    QString label() const {
        return description + QStringLiteral(" (") + patterns.join(u';') + u')';
    }
    // What Qt parses: it takes the patterns in parentheses as separated by
    // blanks, and would read "*.jpg;*.bmp" as one pattern matching nothing.
    QString qtFilter() const {
        return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
};

// "All" first, then one entry per format from the last row to the first.
const std::vector<FileType>& fileTypes() {
    static const std::vector<FileType> types = [] {
        std::vector<FileType> rows;
        QStringList all;
        const auto& formats = PictureFormats();
        for (auto it = formats.rbegin(); it != formats.rend(); ++it) {
            const QString pattern = QStringLiteral("*.") + QString::fromLatin1(it->extension);
            rows.push_back({it->description, {pattern}});
            all << pattern;
        }
        rows.insert(rows.begin(), FileType{texts::AllFileTypes, all});
        return rows;
    }();
    return types;
}

// Qt's file dialog stores its last folder, history and view in the user's
// Qt settings file when it closes and restores them in the next run. The
// game keeps nothing between runs and writes no files, so those settings
// are sent where no file can ever be made. Nothing else here uses QSettings.
void keepNoSettings() {
    static const bool done = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("/dev/null/duovak-keeps-no-settings"));
        return true;
    }();
    (void)done;
}

// Opens the dialog centred over its owner (or the screen) at `size`, within
// the screen's available area, its frame included. The frame the window
// manager gave the owner is the first guess of the dialog's; the real one
// puts it right once the dialog is framed.
void placeOnScreen(QDialog& dialog, const QWidget* owner, QSize size) {
    const QWidget* over = owner ? owner->window() : nullptr;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QMargins frame =
        over && over->windowHandle() ? over->windowHandle()->frameMargins() : QMargins();
    QRect outer(QPoint(), size.grownBy(frame));
    if (over && over->isVisible())
        outer.moveCenter(over->frameGeometry().center());
    else if (screen)
        outer.moveCenter(screen->availableGeometry().center());
    placeOuterFrameOnce(dialog, outer);
}

// Qt's labels of the folder list and the file-type list name no buddy: a
// reader would read them out with the dialog as loose text. Labelled, a
// list is read by its label, and its choice comes with it as its
// description.
void labelLists(QFileDialog& dialog) {
    for (const auto& [labelName, listName] :
         {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(labelName));
        auto* list = dialog.findChild<QComboBox*>(QString::fromLatin1(listName));
        if (!label || !list)
            continue;
        label->setBuddy(list);
        list->setAccessibleDescription(list->currentText());
        QObject::connect(list, &QComboBox::currentTextChanged, list,
                         &QComboBox::setAccessibleDescription);
    }
}

// Qt gives the detail view's columns fixed widths, which cut a long size,
// type or date short while room is left over: each of them is as wide as
// what it shows, and the name takes the rest.
void sizeColumnsToContents(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace

PictureDialog::PictureDialog(QWidget* owner, int number, int count)
    : owner_(owner), number_(number), count_(count) {}

QStringList PictureDialog::filterLabels() {
    QStringList labels;
    for (const FileType& type : fileTypes())
        labels << type.label();
    return labels;
}

void PictureDialog::setOpenedHook(std::function<void(QFileDialog&)> hook) {
    openedHook = std::move(hook);
}

std::optional<QString> PictureDialog::execute() {
    keepNoSettings();
    // Made afresh for each run: start-up stays cheap and only what the
    // dialog remembers outlives it.
    FileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An open dialog changes nothing on disk: no new folders, renames or
    // deletions from inside it.
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is handed back, also one of a file that does not exist; a
    // folder is entered rather than returned.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (auto* newFolder = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    sizeColumnsToContents(dialog);

    const auto& types = fileTypes();
    QStringList filters;
    for (const FileType& type : types)
        filters << type.qtFilter();
    dialog.setNameFilters(filters);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (combo)
        for (int i = 0; i < combo->count() && i < int(types.size()); ++i)
            combo->setItemText(i, types[size_t(i)].label());
    dialog.selectNameFilter(filters.value(filterIndex_, filters.first()));
    labelLists(dialog);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);

    auto* preview = new PicturePreview(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        // Room for the pane without squeezing the file list, as far as the
        // screen has room: at a high density it may have less.
        placeOnScreen(dialog, owner_, dialog.sizeHint() + QSize(preview->minimumWidth(), 0));
    } else {
        preview->hide();
    }
    // The notices sit in the owner's window: a reader would say the name of
    // a dialog that held them before each one.
    QWidget& notices = owner_ ? *owner_->window() : static_cast<QWidget&>(dialog);
    preview->setAnnouncer(new NoticeAnnouncer(notices, &dialog));
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showSelected);
    preview->showFile(fileName_);

    dialog.setWindowModality(Qt::ApplicationModal);
    // The title stays the window system's; a reader hears which one, once,
    // with the title.
    if (number_ > 0)
        dialog.setAccessibleName(dialog.windowTitle() + QStringLiteral(", ") +
                                 spoken::pictureDialog(number_, count_));
    if (openedHook)
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog] {
                // A copy: the hook may set the hook for the next dialog.
                const auto hook = openedHook;
                if (hook)
                    hook(dialog);
            },
            Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    fileName_ = QFileInfo(files.first()).absoluteFilePath();
    filterIndex_ = combo ? std::max(0, combo->currentIndex()) : 0;
    return fileName_;
}

} // namespace duovak

#include "picture_dialog.moc"
