/*
 * Builds the board window and ties the game model to its controls. Presses and menu commands go
 * into the board or a game start; the board answers through partChanged, secondsShown and
 * setTimerEnabled, and the shapes look up their visibility in the board's view. The starts call
 * back through beginLoads for pictures and choose for files. The constructor's order matters,
 * because later steps use the controls, the scroll area and the surface that earlier ones made.
 */
#include "app/window/form1.h"

#include "access/board_accessible.h"
#include "access/readable_colour.h"
#include "app/assets.h"
#include "app/window/background.h"
#include "app/window/form_access.h"
#include "app/window/outer_frame.h"
#include "controls/platform/access_keys.h"
#include "controls/platform/dispatch.h"
#include "controls/platform/fonts.h"
#include "core/error.h"
#include "core/texts.h"
#include "pictures/load_picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

namespace duovak {

namespace {

const QColor Olive(128, 128, 0);
const QColor Yellow(255, 255, 0);
const QColor MintGreen(192, 220, 192);
const QColor Maroon(128, 0, 0);
// The system's window-frame colour.
const QColor WindowFrame(0, 0, 0);

// One start's loads into the window's picture controls: the cells of one
// file share one loaded picture (one read, one decode) on the window's
// workers.
class ControlLoads final : public CellPictures::Loads {
  public:
    // An icon shows the image that suits a cell.
    ControlLoads(TForm1& form, PictureWorkers workers, DecodeQueue& lookAhead)
        : form_(form), shared_(workers, cellRect(1).size(), &lookAhead) {}
    // The duovak:: prefix reaches the free function; without it the name would find this member.
    void LoadPictureFile(int cell, const QByteArray& name) override {
        duovak::LoadPictureFile(form_.picture(cell), name, shared_);
    }
    void expect(const std::vector<QByteArray>& names) override { shared_.expect(names); }

  private:
    TForm1& form_;
    StartLoads shared_;
};

} // namespace

QRect cellRect(int k) {
    // Rows of seven, 104 pixels apart, with 97-pixel cells and so a gap of 7. Cell 9 has column 1
    // and row 1, which gives x = 96 + 104 = 200 and y = 88 + 104 = 192. Cell 35 has column 6 and
    // row 4, which gives (720, 504), where the clock labels stand.
    return {96 + 104 * ((k - 1) % 7), 88 + 104 * ((k - 1) / 7), 97, 97};
}

// The real timer takes dispatch_, which works because the class declares dispatch_ before timer1_
// and members are initialised in that order.
TForm1::TForm1(Boxes& boxes, std::unique_ptr<Timer> timer1)
    : boxes_(boxes), timer1_(timer1 ? std::move(timer1)
                                    : std::make_unique<Timer>(QStringLiteral("Timer1"), dispatch_)),
      board_(boxes, *this), drawReports_([this](const std::string& message) {
          // The message is thrown again inside the dispatch, so a drawing error takes the same way
          // to the boxes as an error of a handler.
          dispatch_([&] { throw Error(message); });
      }) {
    installBoardAccessibility();
    setWindowTitle(QString());
    createControls();
    // Not before createControls: partChanged and secondsShown reach through control pointers that
    // are null until then.
    board_.addObserver(*this);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    surface_ = new BoardSurface(controls_, BoardSize, dispatch_);
    scrollArea_->setWidget(surface_);
    // Lets the viewport paint its palette's Window colour, the one that setColor changes.
    scrollArea_->viewport()->setAutoFillBackground(true);
    setCentralWidget(scrollArea_);
    setColor(palette().color(QPalette::Button));
    access_ = std::make_unique<FormAccess>(*this);

    // The stored place and size are those of the outer frame, title and menu
    // bars included; they are set once, and then the window is the player's.
    placeOuterFrameOnce(*this, QRect(OuterPosition, OuterSize));

    timer1_->setOnTimer([this] { board_.Timer1Timer(); });
    // Two separate dispatches, so an Error from the background is reported and FormCreate still
    // runs.
    dispatch_([this] { loadBackground(); });
    dispatch_([this] { FormCreate(); });
    // The menu bar is first seen with the window, after the greeting; made
    // before it, it would load the style's images for the greeting to wait on.
    createMenu();
}

TForm1::~TForm1() {
    // The board outlives this body by a little, as a member; from here on it must not report to a
    // window that is being taken down.
    board_.removeObserver(*this);
}

PictureControl& TForm1::Image(int k) {
    // k is the number in the form, not a cell number; the role table turns the control's name into
    // a role and, for a cell's picture, its cell.
    const auto role = roleOf(QStringLiteral("Image") + QString::number(k));
    if (!role)
        throw Error("No control Image" + std::to_string(k));
    return role->role == Role::Background ? background() : picture(role->index);
}

ShapeControl& TForm1::Shape(int k) {
    const auto role = roleOf(QStringLiteral("Shape") + QString::number(k));
    if (!role)
        throw Error("No control Shape" + std::to_string(k));
    // Covers and markers carry their cell as the index; what remains is the single overlay.
    switch (role->role) {
    case Role::Cover:
        return cover(role->index);
    case Role::FoundMarker:
        return marker(role->index);
    default:
        return overlay();
    }
}

void TForm1::createControls() {
    auto name = [](Role role, int index = 0) { return controlName({role, index}); };
    auto image = [&](int k) {
        // The array has one slot more than there are cells, so cell k sits at index k and index 0
        // stays null.
        pictures_[size_t(k)] = &controls_.add<PictureControl>(
            name(Role::CellPicture, k), cellRect(k), PictureControl::Placement::Fit);
    };
    auto cover = [&](int k) {
        auto& shape = controls_.add<ShapeControl>(name(Role::Cover, k), cellRect(k),
                                                  ShapeControl::Style{Qt::white, MintGreen, 6});
        // The view is captured by reference. That holds because board_ is declared before
        // controls_ and so is destroyed after it.
        shape.setShownWhen([&view = board_.view(), k] { return view.cover(k).visible(); });
        shape.setOnPress([this, k](Control&, Press) { board_.ShapeMouseDown(k); });
        covers_[size_t(k)] = &shape;
    };
    auto marker = [&](int k) {
        auto& shape = controls_.add<ShapeControl>(name(Role::FoundMarker, k), cellRect(k),
                                                  ShapeControl::Style{Maroon, Qt::black, 1});
        shape.setShownWhen([&view = board_.view(), k] { return view.marker(k).visible(); });
        markers_[size_t(k)] = &shape;
    };
    // The window-text colour, unless it cannot be read on the yellow.
    const QColor windowText = readableOn(palette().color(QPalette::WindowText), Yellow);
    const LabelControl::Style clockTop{QFont(), windowText, Yellow,
                                       Qt::AlignHCenter | Qt::AlignTop};
    LabelControl::Style clockCentre = clockTop;
    clockCentre.alignment = Qt::AlignCenter;
    const auto clockFont = [] { return fontWithCharacterHeight(comicFamily(), 16); };

    // The order of the calls from here on is the stacking order, from the bottom up. A cell's
    // cover must come after its picture to hide it, and its marker after both.
    background_ = &controls_.add<PictureControl>(
        name(Role::Background), QRect(QPoint(0, 0), BoardSize), PictureControl::Placement::Natural);
    image(1);
    cover(1);
    // The three clock labels share the slot of cell 35, which runs from y 504 to 601: the captions
    // take 504 to 537 and 528 to 569, the seconds 552 to 597.
    label1_ = &controls_.add<LabelControl>(name(Role::Seconds), QRect(720, 552, 97, 45), QString(),
                                           clockCentre, clockFont);
    label2_ = &controls_.add<LabelControl>(name(Role::Caption, 1), QRect(720, 504, 97, 33),
                                           texts::ClockCaptionTop, clockTop, clockFont);
    for (int k = 2; k <= 8; ++k)
        image(k);
    for (int k = 2; k <= 8; ++k)
        cover(k);
    for (int k = 10; k <= 17; ++k)
        image(k);
    for (int k = 19; k <= 34; ++k)
        image(k);
    image(9);
    image(18);
    for (int k = 9; k <= 34; ++k)
        cover(k);
    for (int k = 1; k <= CellCount; ++k)
        marker(k);
    // Spans the whole board above the cells without a fill colour, so open pictures stay in sight
    // while a press anywhere goes to the overlay's handler instead of a cover's.
    overlay_ = &controls_.add<ShapeControl>(name(Role::Overlay), QRect(QPoint(0, 0), BoardSize),
                                            ShapeControl::Style{std::nullopt, Qt::black, 1});
    overlay_->setShownWhen([&view = board_.view()] { return view.overlay().visible(); });
    overlay_->setOnPress([this](Control&, Press) { board_.Shape69MouseDown(); });
    // This label and the title are added after the overlay and lie above it.
    label4_ = &controls_.add<LabelControl>(name(Role::Caption, 2), QRect(720, 528, 97, 41),
                                           texts::ClockCaptionBottom, clockTop, clockFont);
    // The font is fitted to 137, the width of the rectangle, so the two numbers must change
    // together.
    label3_ = &controls_.add<LabelControl>(
        name(Role::Title), QRect(392, 24, 137, 49), texts::Title,
        LabelControl::Style{QFont(), Yellow, WindowFrame, Qt::AlignLeft | Qt::AlignTop},
        [] { return fitToWidth(fontWithCellHeight(comicFamily(), 50), texts::Title, 137); });
}

void TForm1::createMenu() {
    QMenuBar* bar = menuBar();
    // The entries are picked by position below, so their order here must match.
    const QStringList top =
        withAccessKeys({texts::MenuStart, texts::MenuExplanation, texts::MenuExit});
    const QStringList sub = withAccessKeys({texts::MenuChosenStart, texts::MenuListedStart});

    // Each command runs its handler through the dispatch.
    auto command = [this](QAction* action, const char* name, void (TForm1::*handler)()) {
        // menuItem finds an action by this name.
        action->setObjectName(QString::fromLatin1(name));
        // The handler is captured by value, since the connection lives on after createMenu has
        // returned.
        connect(action, &QAction::triggered, this,
                [this, handler] { dispatch_([this, handler] { (this->*handler)(); }); });
    };
    QMenu* start = bar->addMenu(top[0]);
    // The name goes on the menu's action, because menuItem looks for a QAction and not for a
    // QMenu.
    start->menuAction()->setObjectName(QStringLiteral("Start1"));
    command(start->addAction(sub[0]), "Zelfplaatjeskiezen1", &TForm1::Zelfplaatjeskiezen1Click);
    command(start->addAction(sub[1]), "Metdoordepcgekozenplaatjesspelen1",
            &TForm1::Metdoordepcgekozenplaatjesspelen1Click);
    command(bar->addAction(top[1]), "Speluitleg1", &TForm1::Speluitleg1Click);
    command(bar->addAction(top[2]), "Exit1", &TForm1::Exit1Click);
}

QAction* TForm1::menuItem(const QString& name) const {
    // Recursive, because the two start commands are children of the submenu and not of the bar; an
    // unknown name gives null.
    return menuBar()->findChild<QAction*>(name, Qt::FindChildrenRecursively);
}

void TForm1::loadBackground() {
    // The ratio is that of the screen the window is on at this moment. The prefix is needed, as
    // the member of the same name takes no argument.
    background().setPicture(duovak::loadBackground(screen()->devicePixelRatio()));
}

QColor TForm1::color() const {
    return scrollArea_->viewport()->palette().color(QPalette::Window);
}

void TForm1::setColor(const QColor& color) {
    // The viewport and the surface get the same palette, so the board and the area beyond it
    // agree; color() reads it back from the viewport.
    QPalette palette = scrollArea_->viewport()->palette();
    palette.setColor(QPalette::Window, color);
    scrollArea_->viewport()->setPalette(palette);
    surface_->setPalette(palette);
}

void TForm1::FormCreate() {
    // The greeting comes last, so the board and the colour are already in their first state when
    // the box opens.
    board_.ClearOpened();
    setColor(Olive);
    board_.HideFoundMarkers();
    boxes_.message(texts::Greeting);
}

void TForm1::Speluitleg1Click() {
    boxes_.message(texts::Explanation);
}

void TForm1::Exit1Click() {
    // Any answer but Yes leaves the game as it is.
    if (boxes_.confirm(texts::ExitQuestion) == Boxes::Answer::Yes)
        QCoreApplication::quit();
}

void TForm1::partChanged(BoardPart part) {
    // The control reads the board again when it is painted.
    switch (part.kind()) {
    case BoardPart::Kind::Cover:
        cover(part.cell()).changed();
        break;
    case BoardPart::Kind::Marker:
        marker(part.cell()).changed();
        break;
    case BoardPart::Kind::Overlay:
        overlay().changed();
        break;
    }
}

void TForm1::secondsShown(std::int32_t seconds) {
    label1().setCaption(QString::number(seconds));
}

void TForm1::setTimerEnabled(bool enabled) {
    timer1_->setEnabled(enabled);
}

std::unique_ptr<CellPictures::Loads> TForm1::beginLoads() {
    // Made anew for each start, so pictures are shared within a start. It refers to the form and
    // its queues and must not outlive the window.
    return std::make_unique<ControlLoads>(*this, PictureWorkers{&decodeQueue_, &drawReports_},
                                          lookAhead_);
}

std::optional<QString> TForm1::choose(int pair) {
    // The pair number is also the dialog number; a cancelled dialog gives no value.
    return OpenPictureDialog(pair).execute();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // No close check: closing ends the program at once.
    event->accept();
    // Makes exec return in main, which then destroys the window.
    QCoreApplication::quit();
}

} // namespace duovak
