#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace duovak {

// One picture-open dialog: Qt's own file dialog with a preview pane on its
// right. It remembers, for the life of the program, the file and the
// file-type entry last confirmed in it; a cancelled run changes neither.
class PictureDialog {
  public:
    // The owner is the window the dialog opens over; it may be null. A
    // screen reader is told which dialog of how many this is, when a number
    // is given.
    explicit PictureDialog(QWidget* owner = nullptr, int number = 0, int count = 0);

    // Runs the dialog modally (the event loop goes on meanwhile) and hands
    // back the full path of the confirmed file, or nothing when the player
    // cancels or closes it. The file need not exist.
    std::optional<QString> execute();

    // The remembered full path (empty before the first confirmed file) and
    // file-type entry (0 is the first entry, "All").
    const QString& fileName() const { return fileName_; }
    int filterIndex() const { return filterIndex_; }

    // The labels of the file-type list, as the player sees them.
    static QStringList filterLabels();

    // Seen by tests: called with each file dialog once it is showing.
    static void setOpenedHook(std::function<void(QFileDialog&)> hook);

  private:
    QWidget* owner_;
    int number_;
    int count_;
    QString fileName_;
    int filterIndex_ = 0;
};

// The picture-open dialogs of a window, OpenPictureDialog1 to
// OpenPictureDialog`count`. Each is made when first used and then kept, with
// what it remembers, as long as the window lives.
class PictureDialogs {
  public:
    PictureDialogs(QWidget* owner, int count);
    ~PictureDialogs();
    PictureDialogs(const PictureDialogs&) = delete;
    PictureDialogs& operator=(const PictureDialogs&) = delete;

    int count() const { return int(dialogs_.size()); }
    // Dialog p (1..count()); raises an Error for any other number.
    PictureDialog& dialog(int p);
    // Whether dialog p has been made yet.
    bool made(int p) const;

  private:
    QWidget* owner_;
    std::vector<std::unique_ptr<PictureDialog>> dialogs_;
};

} // namespace duovak
