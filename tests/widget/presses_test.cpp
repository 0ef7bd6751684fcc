/*
 * Sends mouse presses to the board and checks which control takes each one. The fixture gives
 * every control a handler that appends its name and the press to taken_, so a test arranges what
 * is visible, presses, and then reads the list in order. The first tests send events straight to
 * the surface; the later ones go through the window, the scroll area's viewport and a scrolled
 * board, where coordinates have to be mapped first.
 */
#include "support/board_fixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace duovak::testing {
namespace {

// Every control records the presses it takes, so the routing can be seen
// apart from what the handlers do.
class PressRouting : public BoardFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first because the loop below needs the form and its controls; the
        // recorders then go on last.
        BoardFixture::SetUp();
        for (const auto& control : form().controls().all())
            control->setOnPress([this](Control& sender, const Press& press) {
                taken_.push_back({sender.name(), press});
            });
    }
    struct Taken {
        QString name;
        Press press;
    };
    std::vector<Taken> taken_;
};

const Qt::MouseButton Buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

TEST_F(PressRouting, TopmostVisibleControlTakesThePressOfEveryButton) {
    struct Case {
        const char* situation;
        std::function<void(PressRouting&)> arrange;
        QPoint point;
        const char* taker;
    };
    auto none = [](PressRouting&) {};
    auto overlayUp = [](PressRouting& t) { t.overlay().show(); };
    // Cell 9 shows the numbering: Shape9 is its cover, Image9 its picture and Shape43 its marker,
    // 34 higher, just as cell 18 has marker Shape52. Shape69 is the overlay. Both corner pixels
    // (96, 88) and (192, 184) belong to Shape1, so a cell is 97 pixels each way, and the gap case
    // at x = 196 lies beyond it.
    const Case cases[] = {
        {"covered cell", none, cellCentre(9), "Shape9"},
        {"covered cell, top-left pixel", none, {96, 88}, "Shape1"},
        {"covered cell, bottom-right pixel", none, {96 + 96, 88 + 96}, "Shape1"},
        {"open cell", [](PressRouting& t) { t.cover(9).hide(); }, cellCentre(9), "Image9"},
        {"found cell, cover shown", [](PressRouting& t) { t.marker(9).show(); }, cellCentre(9),
         "Shape43"},
        {"found cell, cover hidden",
         [](PressRouting& t) {
             // With the marker shown and the cover hidden, the picture is uncovered too, yet the
             // marker still takes the press.
             t.marker(18).show();
             t.cover(18).hide();
         },
         cellCentre(18), "Shape52"},
        {"overlay over a cover", overlayUp, cellCentre(9), "Shape69"},
        {"overlay over a marker",
         [](PressRouting& t) {
             t.marker(34).show();
             t.overlay().show();
         },
         cellCentre(34), "Shape69"},
        {"overlay over label1", overlayUp, {768, 590}, "Shape69"},
        {"overlay over Label2", overlayUp, {768, 510}, "Shape69"},
        {"overlay over the background", overlayUp, {10, 10}, "Shape69"},
        {"overlay, bottom-right pixel of the board", overlayUp, {936, 640}, "Shape69"},
        {"overlay under Label4", overlayUp, {768, 540}, "Label4"},
        {"overlay under Label3", overlayUp, {400, 30}, "Label3"},
        {"Label4", none, {768, 530}, "Label4"},
        {"Label4 over label1", none, {768, 560}, "Label4"},
        {"Label4 over Label2", none, {768, 536}, "Label4"},
        {"Label2 above Label4", none, {768, 527}, "Label2"},
        {"label1 below Label4", none, {768, 569}, "label1"},
        {"Label3", none, {392 + 136, 24 + 48}, "Label3"},
        {"gap between cells", none, {96 + 97 + 3, 100}, "Image35"},
        {"background around the grid", none, {936, 640}, "Image35"},
        {"the clock slot beside the labels", none, {720 + 96, 504 + 96}, "Image35"},
    };
    for (const Case& c : cases) {
        for (Qt::MouseButton button : Buttons) {
            SCOPED_TRACE(::testing::Message() << c.situation << ", button " << int(button));
            // The arrangements hide covers and show markers or the overlay, so each button starts
            // from the same board again. Otherwise one round's changes would carry over into the
            // next.
            resetBoardAsStart();
            overlay().hide();
            c.arrange(*this);
            taken_.clear();
            press(c.point, button);
            // Exactly one record means the press stops at its taker and does not also reach the
            // controls beneath.
            ASSERT_EQ(taken_.size(), 1u);
            EXPECT_EQ(taken_[0].name.toStdString(), c.taker);
            EXPECT_EQ(taken_[0].press.button, button);
            const Control* taker = form().controls().find(taken_[0].name);
            // Positions are relative to the control's own corner: the press at (192, 184) on the
            // cover that starts at (96, 88) must arrive as (96, 96).
            EXPECT_EQ(taken_[0].press.position, c.point - taker->rect().topLeft());
        }
    }
}

TEST_F(PressRouting, ModifierKeysArePassedOn) {
    QTest::mousePress(&form().surface(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      cellCentre(2));
    ASSERT_EQ(taken_.size(), 1u);
    EXPECT_EQ(taken_[0].press.modifiers, Qt::ShiftModifier | Qt::ControlModifier);
}

TEST_F(PressRouting, ReleasesAndMovesAreNoPresses) {
    QTest::mouseRelease(&form().surface(), Qt::LeftButton, {}, cellCentre(2));
    QTest::mouseMove(&form().surface(), cellCentre(3));
    EXPECT_TRUE(taken_.empty());
}

TEST_F(PressRouting, OtherButtonsAreNoPresses) {
    for (Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton})
        QTest::mousePress(&form().surface(), button, {}, cellCentre(2));
    EXPECT_TRUE(taken_.empty());
}

TEST_F(PressRouting, SecondPressOfADoubleClickIsJudgedAfresh) {
    // The first press hides the cover, so the second lands on the picture.
    form().Shape(5).setOnPress([this](Control& sender, const Press& press) {
        taken_.push_back({sender.name(), press});
        cover(5).hide();
    });
    for (Qt::MouseButton button : Buttons) {
        SCOPED_TRACE(int(button));
        // The previous round left the cover hidden, and without showing it again Image5 would take
        // both presses.
        cover(5).show();
        taken_.clear();
        doubleClick(cellCentre(5), button);
        ASSERT_EQ(taken_.size(), 2u);
        EXPECT_EQ(taken_[0].name, "Shape5");
        EXPECT_EQ(taken_[1].name, "Image5");
        EXPECT_EQ(taken_[1].press.button, button);
    }
}

// Records the press and double-click events a widget receives. (Releases
// are left out: where they go depends on the grab state earlier tests left.)
class MouseEventLog : public QObject {
  public:
    std::vector<QEvent::Type> types;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            types.push_back(event->type());
            break;
        default:
            break;
        }
        // Returning false lets the event go on to the surface; returning true would swallow it and
        // leave taken_ empty.
        return false;
    }
};

// Through the window system's path: the platform sees press, release, press,
// release in quick succession and makes the double click itself; the surface
// gets a press and then a double-click event, and counts two presses.
TEST_F(PressRouting, DoubleClickFromTheWindowSystemIsTwoPresses) {
    form().show();
    // windowHandle() gives null until the form has a native window, so the form is shown and
    // exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    MouseEventLog log;
    form().surface().installEventFilter(&log);
    QWindow* window = form().windowHandle();
    // The event goes to the form's window, so the cell's centre is converted from surface to form
    // coordinates.
    const QPoint at = form().surface().mapTo(&form(), cellCentre(12));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(log.types,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}));
    // The 600 ms delay sets this click apart from the double click. It brings the records to
    // three, two left presses and one right, all on Shape12 because the recorder leaves the cover
    // in place.
    QTest::mouseClick(window, Qt::RightButton, {}, at, 600);
    ASSERT_EQ(taken_.size(), 3u);
    for (const Taken& t : taken_)
        EXPECT_EQ(t.name, "Shape12");
    EXPECT_EQ(taken_[2].press.button, Qt::RightButton);
    form().surface().removeEventFilter(&log);
}

TEST_F(PressRouting, OutsideTheBoardAreaNothingTakesThePress) {
    form().show();
    form().resize(1200, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QWidget* viewport = form().scrollArea().viewport();
    // The board's last pixel is (936, 640), so x = 937 and y = 641 are the first positions outside
    // it. The viewport must be larger than that, or the points would not lie within it.
    ASSERT_GT(viewport->width(), 937);
    ASSERT_GT(viewport->height(), 641);
    for (const QPoint point : {QPoint(937, 10), QPoint(10, 641), QPoint(1000, 700)})
        for (Qt::MouseButton button : Buttons)
            QTest::mousePress(viewport, button, {}, point);
    EXPECT_TRUE(taken_.empty());
}

TEST_F(PressRouting, ScrolledBoardKeepsBoardCoordinates) {
    form().show();
    // At 500 x 400 the form is smaller than the board, so the scroll bars have somewhere to go.
    form().resize(500, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QScrollArea& area = form().scrollArea();
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    // The bottom-right cell is now in view; press it through the viewport.
    const QPoint inViewport = form().surface().mapTo(area.viewport(), cellCentre(34));
    // These checks prove that the scrolled cell is visible and that the surface is the widget at
    // that point. Mapping back from the viewport then undoes the scroll offset, so the surface
    // receives the centre of cell 34 in board coordinates.
    ASSERT_TRUE(area.viewport()->rect().contains(inViewport));
    QWidget* under = area.viewport()->childAt(inViewport);
    ASSERT_EQ(under, &form().surface());
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(area.viewport(), inViewport));
    ASSERT_EQ(taken_.size(), 1u);
    EXPECT_EQ(taken_[0].name, "Shape34");
}

} // namespace
} // namespace duovak::testing
