/*
 * Builds the game's main window: a board of fixed size inside a scroll area, a menu bar and a set
 * of picture dialogs. Presses and menu choices are passed to handler functions, with the menu's
 * calls and the start-up steps run through dispatch. The constructor needs its order: controls
 * exist before the surface that shows them, and the scroll area and surface before the first
 * setColor. Placing waits for the first show, because the stored size includes a frame that the
 * window manager adds later.
 */
#include "app/form1.h"

#include "app/assets.h"
#include "app/picture_dialog.h"
#include "app/texts.h"
#include "controls/access_keys.h"
#include "controls/boxes.h"
#include "controls/dispatch.h"
#include "controls/fonts.h"
#include "controls/picture_control.h"
#include "core/error.h"
#include "game/board.h"
#include "game/clock.h"
#include "game/starts/chosen_start.h"
#include "game/starts/listed_start.h"
#include "game/turns.h"
#include "pictures/load_picture_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QScrollArea>

namespace duovak {

namespace {

const QColor Olive(128, 128, 0);
const QColor Yellow(255, 255, 0);
const QColor MintGreen(192, 220, 192);
const QColor Maroon(128, 0, 0);
// The system's window-frame colour.
const QColor WindowFrame(0, 0, 0);

QString number(int k) {
    return QString::number(k);
}

} // namespace

// Cells count from 1, row by row, seven to a row. The step of 104 is the cell's 97 plus a gap of
// 7. Cell 9 is in the second column and second row, at 96 + 104 = 200 and 88 + 104 = 192.
QRect cellRect(int k) {
    return {96 + 104 * ((k - 1) % 7), 88 + 104 * ((k - 1) / 7), 97, 97};
}

// A failure while drawing arrives as a message, not an exception. Throwing it again inside
// dispatch sends it along the same path as an error from a handler.
TForm1::TForm1()
    : drawReports_([](const std::string& message) { dispatch([&] { throw Error(message); }); }) {
    Form1 = this;
    setWindowTitle(QString());
    createControls();
    createMenu();
    // The window owns the dialogs; the global array only borrows the pointers, and the destructor
    // takes them out again.
    for (size_t i = 0; i < dialogs_.size(); ++i) {
        dialogs_[i] = std::make_unique<PictureDialog>(this);
        OpenPictureDialogs[i] = dialogs_[i].get();
    }

    // The surface keeps the size of the board because the area does not resize it: a smaller
    // window scrolls, and a larger one shows the viewport's colour to the right and below.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    surface_ = new BoardSurface(controls_, BoardSize);
    scrollArea_->setWidget(surface_);
    scrollArea_->viewport()->setAutoFillBackground(true);
    setCentralWidget(scrollArea_);
    setColor(palette().color(QPalette::Button));

    timer1_.setOnTimer(Timer1Timer);
    // Loading the background has a dispatch of its own, so that an error in it does not take
    // FormCreate along.
    dispatch([this] { loadBackground(); });
    dispatch([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // Globals are cleared only while they still point here, so a form made later keeps its own
    // entries.
    if (Form1 == this)
        Form1 = nullptr;
    for (size_t i = 0; i < dialogs_.size(); ++i)
        if (OpenPictureDialogs[i] == dialogs_[i].get())
            OpenPictureDialogs[i] = nullptr;
}

// The order of adding matters because controls overlap. The background comes first, each cover
// comes after the image of its cell, and the markers and the overlay follow the covers. The arrays
// are indexed by the number in the control's name, so slot 0 stays unused.
void TForm1::createControls() {
    auto image = [this](int k) {
        const QRect rect = k == 35 ? QRect(QPoint(0, 0), BoardSize) : cellRect(k);
        const auto placement =
            k == 35 ? PictureControl::Placement::Natural : PictureControl::Placement::Fit;
        images_[size_t(k)] = &controls_.add<PictureControl>("Image" + number(k), rect, placement);
    };
    auto cover = [this](int k) {
        auto& shape = controls_.add<ShapeControl>("Shape" + number(k), cellRect(k),
                                                  ShapeControl::Style{Qt::white, MintGreen, 6});
        // The cell number is captured by value, as the handler outlives this call.
        shape.setOnPress(
            [k](Control& sender, const Press& press) { ShapeMouseDown(k, sender, press); });
        shapes_[size_t(k)] = &shape;
    };
    // Markers 35 to 68 lie on cells 1 to 34: Shape35 is on cell 1 and Shape68 on cell 34. They
    // start hidden and have no press handler.
    auto marker = [this](int k) {
        auto& shape = controls_.add<ShapeControl>("Shape" + number(k), cellRect(k - 34),
                                                  ShapeControl::Style{Maroon, Qt::black, 1});
        shape.hide();
        shapes_[size_t(k)] = &shape;
    };
    const QString family = comicFamily();
    const QColor windowText = palette().color(QPalette::WindowText);
    const LabelControl::Style clockTop{fontWithCharacterHeight(family, 16), windowText, Yellow,
                                       Qt::AlignHCenter | Qt::AlignTop};
    LabelControl::Style clockCentre = clockTop;
    clockCentre.alignment = Qt::AlignCenter;

    image(35);
    image(1);
    cover(1);
    // The clock's three labels stand where cellRect(35) would be, at 720 and 504. They overlap:
    // Label2 runs from y 504 to 537, Label4 from 528 to 569 and label1 from 552 to 597.
    label1_ =
        &controls_.add<LabelControl>("label1", QRect(720, 552, 97, 45), QString(), clockCentre);
    label2_ = &controls_.add<LabelControl>("Label2", QRect(720, 504, 97, 33),
                                           QStringLiteral("Resterende"), clockTop);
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
    for (int k = 35; k <= 68; ++k)
        marker(k);
    // Has no fill, so the board stays visible beneath it while it is shown.
    auto& overlay = controls_.add<ShapeControl>("Shape69", QRect(QPoint(0, 0), BoardSize),
                                                ShapeControl::Style{std::nullopt, Qt::black, 1});
    overlay.hide();
    overlay.setOnPress(Shape69MouseDown);
    shapes_[69] = &overlay;
    label4_ = &controls_.add<LabelControl>("Label4", QRect(720, 528, 97, 41),
                                           QStringLiteral("tijd"), clockTop);
    label3_ = &controls_.add<LabelControl>(
        "Label3", QRect(392, 24, 137, 49), QStringLiteral("Duovak"),
        LabelControl::Style{fontWithCellHeight(family, 50), Yellow, WindowFrame,
                            Qt::AlignLeft | Qt::AlignTop});
}

void TForm1::createMenu() {
    QMenuBar* bar = menuBar();
    const QStringList top = withAccessKeys(
        {QStringLiteral("Start"), QStringLiteral("Speluitleg"), QStringLiteral("Exit")});
    const QStringList sub =
        withAccessKeys({QStringLiteral("Zelf plaatjes kiezen"),
                        QStringLiteral("Met door de pc gekozen plaatjes spelen")});

    QMenu* start = bar->addMenu(top[0]);
    // The object names set in this method are the keys menuItem searches by, so changing one
    // breaks its lookup; the visible texts can change freely.
    start->menuAction()->setObjectName(QStringLiteral("Start1"));
    QAction* own = start->addAction(sub[0]);
    own->setObjectName(QStringLiteral("Zelfplaatjeskiezen1"));
    connect(own, &QAction::triggered, this, [] { dispatch(Zelfplaatjeskiezen1Click); });
    QAction* listed = start->addAction(sub[1]);
    listed->setObjectName(QStringLiteral("Metdoordepcgekozenplaatjesspelen1"));
    connect(listed, &QAction::triggered, this,
            [] { dispatch(Metdoordepcgekozenplaatjesspelen1Click); });

    QAction* explain = bar->addAction(top[1]);
    explain->setObjectName(QStringLiteral("Speluitleg1"));
    connect(explain, &QAction::triggered, this,
            [this] { dispatch([this] { Speluitleg1Click(); }); });
    QAction* exit = bar->addAction(top[2]);
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, [this] { dispatch([this] { Exit1Click(); }); });
}

// The search is recursive because the entries of the Start menu belong to that menu and not to the
// bar. An unknown name gives null.
QAction* TForm1::menuItem(const QString& name) const {
    return menuBar()->findChild<QAction*>(name, Qt::FindChildrenRecursively);
}

// Without a decode queue the work falls to painting, so a failure there can only be told through
// drawReports_.
void TForm1::loadBackground() {
    // Decoded at its first paint, which comes after the greeting.
    Image(35).setPicture(loadPicture(QFile::encodeName(assetPath(QStringLiteral("background.jpg"))),
                                     PictureWorkers{nullptr, &drawReports_}));
}

QColor TForm1::color() const {
    return scrollArea_->viewport()->palette().color(QPalette::Window);
}

// The viewport's palette is also where color() reads the value back. The surface gets the same
// palette, so the board and the space around it match.
void TForm1::setColor(const QColor& color) {
    QPalette palette = scrollArea_->viewport()->palette();
    palette.setColor(QPalette::Window, color);
    scrollArea_->viewport()->setPalette(palette);
    surface_->setPalette(palette);
}

// Opened is used from index 1 to CellCount, like the cells. The greeting comes last, when colour
// and markers are already set.
void TForm1::FormCreate() {
    for (int k = 1; k <= CellCount; ++k)
        Opened[k] = 0;
    setColor(Olive);
    HideFoundMarkers();
    boxes().message(texts::Greeting);
}

void TForm1::Speluitleg1Click() {
    boxes().message(texts::Explanation);
}

void TForm1::Exit1Click() {
    // Any answer other than Yes leaves the game running.
    if (boxes().confirm(texts::ExitQuestion) == Boxes::Answer::Yes)
        QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // No close check: closing ends the program at once.
    event->accept();
    QCoreApplication::quit();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as after hiding, keep the place and size the player has given the window.
    if (placed_)
        return;
    placed_ = true;
    move(OuterPosition);
    fitOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A window manager tells the frame's size only after the window is shown.
    if (placed_ && !framed_ && frameGeometry().size() != size())
        fitOuterSize();
}

// Takes the frame's measure off the outer size. With a frame 8 wider and 30 higher than the
// contents, the contents get OuterSize less 8 and 30. With no frame known yet they get the full
// OuterSize, and framed_ stays false so that moveEvent can correct it once.
void TForm1::fitOuterSize() {
    // The stored size is that of the outer frame, title and menu bars included.
    const QSize frame = frameGeometry().size() - size();
    framed_ = !frame.isNull();
    resize(OuterSize - frame);
}

} // namespace duovak
