#pragma once

#include "access/announcer.h"
#include "controls/picture_control.h"
#include "pictures/loading/decode_queue.h"

#include <QDialog>
#include <QFrame>
#include <QWidget>

class QLabel;
class QToolButton;

namespace duovak {

// Draws the picture of a picture control proportionally fitted into its
// contents and centred, or "(None)" while the control has no picture.
class PictureView : public QFrame {
    Q_OBJECT
  public:
    explicit PictureView(const PictureControl& source, QWidget* parent = nullptr);

    // Where the picture is drawn, in widget coordinates; empty without one.
    QRect pictureRect() const;

  signals:
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const PictureControl& source_;
};

// The preview pane on the right of a picture-open dialog. It loads the file
// the player selects as the game would, shows it with its size, and opens it
// in a larger tool window on request. A file that does not load shows
// "(None)" and no message: only the confirmed file counts for the game.
// Pictures decode on a worker of the pane's own, with the game's limits, so
// a slow file never holds up the dialog; a new selection cancels the old.
class PicturePreview : public QWidget {
    Q_OBJECT
  public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the named file if it is an existing file that loads, else
    // nothing.
    void showFile(const QString& path);
    // Shows a file the player has just selected, and has the announcer say
    // what the pane shows: the file's name and its picture's size. It is
    // said over the reader's own reading of the list's row, which begins
    // with the same name.
    void showSelected(const QString& path);
    // Where that is said; without one nothing is.
    void setAnnouncer(Announcer* announcer) { announcer_ = announcer; }

    const Picture* picture() const { return control_.picture(); }
    // The pane's own worker.
    DecodeQueue& decodeQueue() { return queue_; }
    QString caption() const;
    QToolButton& previewButton() { return *button_; }
    PictureView& view() { return *view_; }
    // The "Preview" tool window, null until first opened.
    QDialog* previewWindow() const { return window_; }
    // Opens the tool window: centred on the screen, sized to the picture but
    // at most three quarters of the screen each way.
    void openPreviewWindow();

  private:
    void showNothing();
    void repaintViews();

    // Before the control, so it outlives the picture.
    DecodeQueue queue_{1};
    PictureControl control_;
    QLabel* caption_ = nullptr;
    QToolButton* button_ = nullptr;
    PictureView* view_ = nullptr;
    QDialog* window_ = nullptr;
    Announcer* announcer_ = nullptr;
};

} // namespace duovak
