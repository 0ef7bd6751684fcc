#pragma once

#include "controls/board_surface.h"
#include "controls/control_list.h"
#include "game/board_form.h"
#include "pictures/loading/decode_queue.h"
#include "pictures/loading/draw_reports.h"

#include <QMainWindow>
#include <array>

class QAction;
class QMenu;
class QScrollArea;

namespace duovak {

class PictureDialog;

// The board window. Its constructor creates every control of the form in
// stacking order, then runs FormCreate.
class TForm1 : public QMainWindow, public BoardForm {
    Q_OBJECT
  public:
    // Outer size and place of the window, as stored in the form.
    static constexpr QSize OuterSize{947, 697};
    static constexpr QPoint OuterPosition{204, 92};
    static constexpr QSize BoardSize{937, 641};

    TForm1();
    ~TForm1() override;

    PictureControl& Image(int k) override { return *images_.at(size_t(k)); }
    ShapeControl& Shape(int k) override { return *shapes_.at(size_t(k)); }
    LabelControl& label1() override { return *label1_; }
    LabelControl& Label2() { return *label2_; }
    LabelControl& Label3() { return *label3_; }
    LabelControl& Label4() { return *label4_; }
    Timer& Timer1() override { return timer1_; }
    PictureWorkers pictureWorkers() override { return {&decodeQueue_, &drawReports_}; }
    DecodeQueue& decodeQueue() { return decodeQueue_; }

    const ControlList& controls() const { return controls_; }
    BoardSurface& surface() { return *surface_; }
    QScrollArea& scrollArea() { return *scrollArea_; }
    QMenuBar& MainMenu1() { return *menuBar(); }
    // Start1, Zelfplaatjeskiezen1, Metdoordepcgekozenplaatjesspelen1,
    // Speluitleg1 and Exit1, by name.
    QAction* menuItem(const QString& name) const;
    PictureDialog& OpenPictureDialog(int p) { return *dialogs_.at(size_t(p - 1)); }

    // The window's colour, shown where the client area goes beyond the board.
    QColor color() const;
    void setColor(const QColor& color);

    void FormCreate();
    void Speluitleg1Click();
    void Exit1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void createControls();
    void createMenu();
    void loadBackground();

    // Made before the controls, so they outlive every picture: where the
    // pictures' drawing errors go, and the workers that decode them.
    DrawReports drawReports_;
    DecodeQueue decodeQueue_;
    ControlList controls_;
    std::array<PictureControl*, 36> images_{};
    std::array<ShapeControl*, 70> shapes_{};
    LabelControl* label1_ = nullptr;
    LabelControl* label2_ = nullptr;
    LabelControl* label3_ = nullptr;
    LabelControl* label4_ = nullptr;
    Timer timer1_{QStringLiteral("Timer1")};
    std::array<std::unique_ptr<PictureDialog>, 17> dialogs_;
    QScrollArea* scrollArea_ = nullptr;
    BoardSurface* surface_ = nullptr;
    void fitOuterSize();
    bool placed_ = false;
    bool framed_ = false;
};

// The cell rectangle of cell k (1..35; 35 is the clock slot).
QRect cellRect(int k);

} // namespace duovak
