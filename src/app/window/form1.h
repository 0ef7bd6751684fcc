#pragma once

#include "app/dialogs/picture_dialog.h"
#include "app/window/form_roles.h"
#include "controls/board_surface.h"
#include "controls/control_list.h"
#include "controls/label_control.h"
#include "controls/picture_control.h"
#include "controls/platform/dispatch.h"
#include "controls/platform/timer.h"
#include "controls/shape_control.h"
#include "core/boxes.h"
#include "game/board.h"
#include "game/starts/cell_pictures.h"
#include "game/starts/chosen_start.h"
#include "game/starts/listed_start.h"
#include "game/starts/picture_chooser.h"
#include "pictures/loading/decode_queue.h"
#include "pictures/loading/draw_reports.h"

#include <QMainWindow>
#include <algorithm>
#include <array>
#include <memory>

class QAction;
class QMenu;
class QScrollArea;

namespace duovak {

class FormAccess;

// The board window. Its constructor creates every control of the form in
// stacking order, then runs FormCreate. It owns the board model, whose view
// its covers, markers and overlay show (they keep no visibility of their
// own); it hands the model its boxes and Timer1, and the game starts its
// dialogs and its cells' pictures. The program's one top-level window: it
// never has a parent to take.
class TForm1 : public QMainWindow, // clazy:exclude=ctor-missing-parent-argument
               private BoardObserver,
               private ClockTimer,
               private CellPictures,
               private PictureChooser {
    Q_OBJECT
  public:
    // Outer size and place of the window, as stored in the form.
    static constexpr QSize OuterSize{947, 697};
    static constexpr QPoint OuterPosition{204, 92};
    static constexpr QSize BoardSize{937, 641};

    // Every box goes to `boxes`, and so does every error of a handler.
    // `timer1` stands in for the system timer where a test needs another;
    // null gives the real one.
    explicit TForm1(Boxes& boxes, std::unique_ptr<Timer> timer1 = nullptr);
    ~TForm1() override;

    // The dispatch that the window's handlers run through.
    Dispatch dispatch() const { return dispatch_; }
    Board& board() { return board_; }
    const Board& board() const { return board_; }

    // The controls by role.
    PictureControl& picture(int cell) { return *pictures_.at(size_t(cell)); }
    PictureControl& background() { return *background_; }
    ShapeControl& cover(int cell) { return *covers_.at(size_t(cell)); }
    ShapeControl& marker(int cell) { return *markers_.at(size_t(cell)); }
    ShapeControl& overlay() { return *overlay_; }

    // The controls by their numbers in the form: Image1..Image35 and
    // Shape1..Shape69 (the role table says which is which).
    PictureControl& Image(int k);
    ShapeControl& Shape(int k);
    LabelControl& label1() { return *label1_; }
    LabelControl& Label2() { return *label2_; }
    LabelControl& Label3() { return *label3_; }
    LabelControl& Label4() { return *label4_; }
    Timer& Timer1() { return *timer1_; }
    // The workers that the game's pictures decode on.
    DecodeQueue& decodeQueue() { return decodeQueue_; }

    const ControlList& controls() const { return controls_; }
    BoardSurface& surface() { return *surface_; }
    QScrollArea& scrollArea() { return *scrollArea_; }
    QMenuBar& MainMenu1() { return *menuBar(); }
    // Start1, Zelfplaatjeskiezen1, Metdoordepcgekozenplaatjesspelen1,
    // Speluitleg1 and Exit1, by name.
    QAction* menuItem(const QString& name) const;
    // OpenPictureDialog1..17, each made when first used.
    PictureDialog& OpenPictureDialog(int p) { return dialogs_.dialog(p); }
    const PictureDialogs& pictureDialogs() const { return dialogs_; }
    ListedStart& listedStart() { return listed_; }

    // The window's colour, shown where the client area goes beyond the board.
    QColor color() const;
    void setColor(const QColor& color);

    void FormCreate();
    void Speluitleg1Click();
    void Exit1Click();
    void Zelfplaatjeskiezen1Click() { chosen_.Zelfplaatjeskiezen1Click(); }
    void Metdoordepcgekozenplaatjesspelen1Click() {
        listed_.Metdoordepcgekozenplaatjesspelen1Click();
    }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void createMenu();
    void loadBackground();

    // The board's changes, repainted.
    void partChanged(BoardPart part) override;
    void secondsShown(std::int32_t seconds) override;
    // Timer1, as the board's clock sees it.
    void setTimerEnabled(bool enabled) override;
    // The cells' pictures and the dialogs, as the game starts see them.
    std::unique_ptr<Loads> beginLoads() override;
    std::optional<QString> choose(int pair) override;

    Boxes& boxes_;
    Dispatch dispatch_{boxes_};
    std::unique_ptr<Timer> timer1_;
    Board board_;
    // Made before the controls, so they outlive every picture: where the
    // pictures' drawing errors go, and the workers that decode them: one for
    // each file a start can name, so that its photos decode side by side to
    // one end, in the background.
    DrawReports drawReports_;
    DecodeQueue decodeQueue_{std::max(DecodeQueue::defaultThreadCount(), PairCount),
                             DecodeQueue::DefaultBudget, DecodeQueue::Priority::Background};
    // The threads that read and check a start's files side by side, apart
    // from those that draw, so that no answer waits behind a drawing; one
    // for each file a start can name, so that none waits for another.
    DecodeQueue lookAhead_{std::max(DecodeQueue::defaultThreadCount(), PairCount)};
    ControlList controls_;
    PictureControl* background_ = nullptr;
    std::array<PictureControl*, CellCount + 1> pictures_{};
    std::array<ShapeControl*, CellCount + 1> covers_{};
    std::array<ShapeControl*, CellCount + 1> markers_{};
    ShapeControl* overlay_ = nullptr;
    LabelControl* label1_ = nullptr;
    LabelControl* label2_ = nullptr;
    LabelControl* label3_ = nullptr;
    LabelControl* label4_ = nullptr;
    PictureDialogs dialogs_{this, PairCount};
    ListedStart listed_{board_, *this};
    ChosenStart chosen_{board_, boxes_, *this, *this};
    QScrollArea* scrollArea_ = nullptr;
    BoardSurface* surface_ = nullptr;
    // Keyboard play and the screen reader; goes first, while the board stands.
    std::unique_ptr<FormAccess> access_;
};

// The cell rectangle of cell k (1..35; 35 is the clock slot).
QRect cellRect(int k);

} // namespace duovak
