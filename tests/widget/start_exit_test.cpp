/*
 * Tests what the window does while it is created and what ends the program. The start-up tests
 * look at the form from inside the greeting box's handler, since the state at that moment is what
 * counts. The exit tests run the real event loop through endsTheProgram, which tells by the exit
 * status whether the action ended the loop. Boxes are scripted through boxes_, except in the test
 * that passes them on to real Qt boxes.
 */
#include "controls/platform/qt_boxes.h"
#include "core/texts.h"
#include "game/board.h"
#include "support/board_fixture.h"
#include "support/board_state.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace duovak::testing {
namespace {

// Runs the program's event loop, does `action` inside it, and tells whether
// the loop was ended by a terminate request (rather than by our own end).
bool endsTheProgram(const std::function<void()>& action) {
    // Any other status counts as ended by the program, so this value must differ from the status a
    // terminate request gives.
    constexpr int NotEnded = 77;
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    QTimer start;
    QTimer end;
    // The timers are locals, so a watchdog that has not fired ends with the call and cannot stop a
    // later loop.
    QTimer watchdog;
    start.setSingleShot(true);
    end.setSingleShot(true);
    watchdog.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(NotEnded); });
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the event loop hung";
        QCoreApplication::exit(NotEnded);
    });
    // The action has to run inside the loop, because a request to exit has no effect before exec
    // has started.
    QObject::connect(&start, &QTimer::timeout, [&] {
        action();
        end.start(0); // a turn after the action: a terminate request ends the loop first
    });
    start.start(0);
    watchdog.start(10000);
    const int status = QCoreApplication::exec();
    // The signal comes once as the loop is left, whichever way it ended.
    EXPECT_EQ(aboutToQuit.count(), 1);
    return status != NotEnded;
}

using StartAndExit = BoardFixture;

TEST(StartUp, GreetingComesFirstAfterTheCreationHandler) {
    ScriptedBoxes boxes;
    bool greeted = false;
    // Installed before the form is made, because the greeting opens inside the form's constructor.
    boxes.setDefault([&](const ShownBox& box) {
        if (box.kind != ShownBox::Kind::Message)
            return; // a missing background asset
        greeted = true;
        EXPECT_EQ(box.text, texts::Greeting);
        EXPECT_EQ(box.caption, boxes.title()) << "a plain box, captioned with the title";
        // The window exists already, all its controls made, but is not shown.
        TForm1* form = nullptr;
        // The form variable below is still under construction at this point, so the handler finds
        // the window among the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TForm1*>(widget))
                form = found;
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->isVisible()) << "the greeting comes before the window";
        EXPECT_EQ(form->color(), QColor(128, 128, 0));
        EXPECT_EQ(boardState(*form), BoardState{});
        EXPECT_EQ(boardState(form->board()), BoardState{});
        EXPECT_FALSE(form->Timer1().enabled());
        EXPECT_TRUE(form->label1().caption().isEmpty());
        for (int k = 1; k <= 34; ++k)
            EXPECT_EQ(form->Image(k).picture(), nullptr);
        // The dialogs are made when first used, not for the greeting.
        for (int p = 1; p <= 17; ++p)
            EXPECT_FALSE(form->pictureDialogs().made(p)) << "dialog " << p;
    });
    TForm1 form(boxes);
    // Proves that the handler ran; otherwise its expectations would be skipped unnoticed.
    EXPECT_TRUE(greeted);
    EXPECT_EQ(boxes.texts(ShownBox::Kind::Message), std::vector<QString>{texts::Greeting});
}

TEST_F(StartAndExit, CreationHandlerInItsOrder) {
    // The board and colour are changed first, so that the test shows which of these FormCreate
    // resets and which it leaves.
    cover(7).hide();
    marker(1).show();
    marker(4).show();
    arrange(board()).opened(7) = 1;
    form().setColor(Qt::gray);
    // Filled in while the greeting is open, so it shows what was done before the box and not after
    // it.
    BoardState atGreeting;
    QColor colour;
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, texts::Greeting);
        atGreeting = boardState();
        colour = form().color();
    });
    form().FormCreate();
    // Flags cleared, olive, markers hidden; covers as they were.
    EXPECT_EQ(atGreeting, (BoardState{{7}, {}, false, {}}));
    EXPECT_EQ(colour, QColor(128, 128, 0));
}

TEST_F(StartAndExit, ExplanationFromTheMenu) {
    // An open cell and a running timer give the menu action something it could disturb.
    pressCell(3);
    form().Timer1().setEnabled(true);
    const BoardState before = boardState();
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.caption, boxes_.title()) << "a plain box, captioned with the title";
        EXPECT_TRUE(box.text.contains("60 seconden"));
    });
    form().menuItem("Speluitleg1")->trigger();
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Message), std::vector<QString>{texts::Explanation});
    EXPECT_EQ(boardState(), before);
    EXPECT_TRUE(form().Timer1().enabled()) << "a running game goes on";
    // Stopped so that the game does not tick on after the test.
    form().Timer1().setEnabled(false);
}

TEST_F(StartAndExit, ExitAsksAndEndsOnlyOnYes) {
    struct Case {
        Boxes::Answer answer;
        bool ends;
    };
    // None, a box closed without an answer, must keep the program running just as No does.
    for (const Case c : {Case{Boxes::Answer::Yes, true}, Case{Boxes::Answer::No, false},
                         Case{Boxes::Answer::None, false}}) {
        SCOPED_TRACE(int(c.answer));
        boxes_.clear();
        boxes_.thenConfirm(c.answer, [](const ShownBox& box) {
            EXPECT_EQ(box.caption, "Confirm");
            EXPECT_EQ(box.text, texts::ExitQuestion);
        });
        // Opens a cell so that the comparison below is not between two empty boards.
        pressCell(5);
        const BoardState before = boardState();
        EXPECT_EQ(endsTheProgram([&] { form().menuItem("Exit1")->trigger(); }), c.ends);
        EXPECT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boardState(), before);
        // Covers cell 5 again; otherwise the next round's press would land on its open picture.
        resetBoardAsStart();
    }
}

TEST_F(StartAndExit, ExitWithTheRealBoxByKeys) {
    struct Case {
        Qt::Key key;
        bool ends;
    };
    QtBoxes real;
    boxes_.passTo(&real);
    for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(int(c.key));
        // The lambda holds the loop variable by reference, so it must be replaced before a box
        // opens in a later round.
        QtBoxes::setOpenedHook([&](QMessageBox& box) { QTest::keyClick(&box, c.key); });
        EXPECT_EQ(endsTheProgram([&] { form().menuItem("Exit1")->trigger(); }), c.ends);
    }
    // Closing the real box gives no answer, and the program must go on.
    QtBoxes::setOpenedHook([](QMessageBox& box) { box.close(); });
    EXPECT_FALSE(endsTheProgram([&] { form().menuItem("Exit1")->trigger(); }));
    QtBoxes::setOpenedHook({});
    // Must be undone here, because boxes_ belongs to the fixture and outlives the local real box.
    boxes_.passTo(nullptr);
}

TEST_F(StartAndExit, ClosingTheWindowEndsAtOnceWithoutAQuestion) {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    pressCell(9); // in the middle of a turn
    form().Timer1().setEnabled(true);
    EXPECT_TRUE(endsTheProgram([&] { form().close(); }));
    // Unlike the Exit menu item, closing the window asks nothing, even during a turn with the
    // timer running.
    EXPECT_TRUE(boxes_.shown().empty());
    form().Timer1().setEnabled(false);
}

} // namespace
} // namespace duovak::testing
