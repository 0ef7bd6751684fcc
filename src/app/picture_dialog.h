#pragma once

#include "game/pairs.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace duovak {

// One picture-open dialog: Qt's own file dialog with a preview pane on its
// right. It remembers, for the life of the program, the file and the
// file-type entry last confirmed in it; a cancelled run changes neither.
class PictureDialog {
  public:
    // The owner is the window the dialog opens over; it may be null.
    explicit PictureDialog(QWidget* owner = nullptr);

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
    QString fileName_;
    int filterIndex_ = 0;
};

// OpenPictureDialog1..17 of the board window, entry p-1 for dialog p. The
// window owns the dialogs and registers them here as it creates them, so
// the game start reaches them without knowing the window class.
extern std::array<PictureDialog*, PairCount> OpenPictureDialogs;

// Dialog p (1..17); raises an Error if the window registered none.
PictureDialog& OpenPictureDialog(int p);

} // namespace duovak
