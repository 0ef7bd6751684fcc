// The board as a screen reader sees it through Qt's accessibility
// interfaces: the named window, the 34 cells and the clock, their states as
// the play goes, and the events that tell a reader of each change.
#include "access_fixture.h"

#include "access/board_access.h"
#include "access/narration.h"
#include "core/spoken_texts.h"
#include "writers/bmp_writer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace duovak::testing {
namespace {

class Reader : public AccessFixture {};

// Depth first through the interfaces' children, as a reader walks them.
QAccessibleInterface* findNamed(QAccessibleInterface* node, const QString& name, int depth = 0) {
    if (!node || depth > 10)
        return nullptr;
    if (node->text(QAccessible::Name) == name)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = findNamed(node->child(i), name, depth + 1))
            return found;
    return nullptr;
}

TEST_F(Reader, TheWindowTheBoardItsCellsAndTheClock) {
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->text(QAccessible::Name), "duovak");
    // A reader reaches the board from the window.
    QAccessibleInterface* found = findNamed(window(), QStringLiteral("Speelveld"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, boardAccessible());
    ASSERT_EQ(boardAccessible()->childCount(), 35);

    for (int k = 1; k <= 34; ++k) {
        SCOPED_TRACE(k);
        QAccessibleInterface* c = cell(k);
        ASSERT_NE(c, nullptr);
        // Place and state in one name, no description: a reader says it in
        // one go and brailles all of it; the role is one Orca leaves unsaid.
        const QString name =
            QStringLiteral("%1 %2 dicht").arg((k - 1) / 7 + 1).arg((k - 1) % 7 + 1);
        EXPECT_EQ(c->text(QAccessible::Name), name);
        EXPECT_EQ(c->text(QAccessible::Description), "");
        EXPECT_EQ(c->role(), QAccessible::Client);
        EXPECT_EQ(c->parent(), boardAccessible());
        EXPECT_EQ(boardAccessible()->indexOfChild(c), k - 1);
        // Asked twice, the same object: a reader's references stay good.
        EXPECT_EQ(cell(k), c);
        const QRect rect = cellRect(k);
        EXPECT_EQ(c->rect(), QRect(form().surface().mapToGlobal(rect.topLeft()), rect.size()));
        EXPECT_EQ(boardAccessible()->childAt(c->rect().center().x(), c->rect().center().y()), c);
    }
    EXPECT_EQ(cell(9)->text(QAccessible::Name), "2 2 dicht");
    EXPECT_EQ(cell(34)->text(QAccessible::Name), "5 6 dicht");
    // Nor is the board's role said, nor has it a description to read each
    // time the focus comes back to it.
    EXPECT_EQ(boardAccessible()->role(), QAccessible::Client);
    EXPECT_EQ(boardAccessible()->text(QAccessible::Description), "");

    ASSERT_NE(clock(), nullptr);
    EXPECT_EQ(clock()->text(QAccessible::Name), "Resterende tijd");
    EXPECT_EQ(clock()->role(), QAccessible::StaticText);
    ASSERT_NE(clock()->textInterface(), nullptr);
    EXPECT_EQ(clock()->textInterface()->text(0, -1), "");
    EXPECT_EQ(boardAccessible()->child(35), nullptr);
}

TEST_F(Reader, CellStatesBeforeAndAfterPresses) {
    loadInto(1, "kat.bmp");
    loadInto(4, "kat.bmp");
    pressCell(1);
    EXPECT_EQ(cellText(1), "1 1 kat");
    EXPECT_TRUE(cell(1)->state().pressed);
    EXPECT_FALSE(cell(1)->state().checked);
    // A cell without a picture is open all the same.
    pressCell(2);
    EXPECT_EQ(cellText(2), "1 2 leeg");
    // The press that ends the turn closes both.
    pressCell(20);
    EXPECT_EQ(cellText(1), "1 1 dicht");
    EXPECT_EQ(cellText(2), "1 2 dicht");
    EXPECT_EQ(cellText(20), "3 6 dicht");

    pressCell(1);
    boxes_.thenMessage([&](const ShownBox&) {
        // While the praise is open both pictures show.
        EXPECT_EQ(cellText(1), "1 1 kat");
        EXPECT_EQ(cellText(4), "1 4 kat");
    });
    pressCell(4);
    EXPECT_EQ(cellText(1), "1 1 gevonden");
    EXPECT_EQ(cellText(4), "1 4 gevonden");
    for (int k : {1, 4}) {
        EXPECT_TRUE(cell(k)->state().checked) << k;
        EXPECT_FALSE(cell(k)->state().pressed) << k;
    }
    EXPECT_EQ(cellText(2), "1 2 dicht");
    // A game start hides the markers: the cells are closed again.
    resetBoardAsStart();
    EXPECT_EQ(cellText(1), "1 1 dicht");
    EXPECT_FALSE(cell(1)->state().checked);
}

TEST_F(Reader, EveryChangeIsTold) {
    loadInto(1, "zon.bmp");
    heard().clear();
    // A picture loaded under a cover changes nothing a reader hears.
    loadInto(2, "boom.bmp");
    pressCell(1);
    // The events carry the name as it is once they are sent.
    ASSERT_EQ(heardAbout("1 1 zon", QAccessible::NameChanged).size(), 1u);
    const auto states = heardAbout("1 1 zon", QAccessible::StateChanged);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].changed.pressed);
    // Nothing about cells that did not change.
    EXPECT_TRUE(heardAbout("1 2 dicht", QAccessible::NameChanged).empty());
    EXPECT_TRUE(heardAbout("1 2 boom", QAccessible::NameChanged).empty());

    boxes_.thenMessage();
    pressCell(4);
    for (const char* name : {"1 1 gevonden", "1 4 gevonden"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(heardAbout(name, QAccessible::NameChanged).empty());
        const auto checked = heardAbout(name, QAccessible::StateChanged);
        ASSERT_FALSE(checked.empty());
        EXPECT_TRUE(checked.back().changed.checked);
    }
    // No description changes: the cells and the board have none.
    EXPECT_TRUE(heardAbout("Speelveld", QAccessible::DescriptionChanged).empty());
    EXPECT_TRUE(heardAbout("1 4 gevonden", QAccessible::DescriptionChanged).empty());
}

TEST_F(Reader, WhatTheBoardChangesReachesTheReaderByTheWindowsObserver) {
    // Set on the board directly, as no control or key would: the one road
    // from the board to the reader is the window's observer of the board.
    heard().clear();
    arrange(board()).cover(9).hide();
    const QString open = spokenCell(9, 7, CellState::Open, {});
    EXPECT_EQ(heardAbout(open, QAccessible::NameChanged).size(), 1u);
    arrange(board()).marker(9).show();
    const QString found = spokenCell(9, 7, CellState::Found, {});
    EXPECT_EQ(heardAbout(found, QAccessible::NameChanged).size(), 1u);
    const auto opened = heardAbout(open, QAccessible::StateChanged);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].changed.pressed);
    const auto checked = heardAbout(found, QAccessible::StateChanged);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_TRUE(checked[0].changed.checked);
    // The clock: the count the start set, as T says it before any tick.
    arrange(board()).timeLeft() = 47;
    EXPECT_EQ(BoardAccess::of(&form().surface())->timeText(), spoken::clockStopped(47));
}

TEST_F(Reader, TheClockReadsTheSecondsAndTellsStartAndEnd) {
    form().Timer1().setInterval(3600 * 1000); // no real tick in the test's time
    board().StartClock();
    auto news = heardAbout("Resterende tijd", QAccessible::DescriptionChanged);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].description, "Het spel is begonnen, de tijd loopt");
    EXPECT_EQ(heardAbout("Resterende tijd", QAccessible::Alert).size(), 1u);

    form().Timer1().tick();
    EXPECT_EQ(clock()->textInterface()->text(0, -1), "119");
    EXPECT_EQ(clock()->textInterface()->characterCount(), 3);
    EXPECT_EQ(clock()->textInterface()->text(1, 3), "19");
    const auto updates = heardAbout("Resterende tijd", QAccessible::TextUpdated);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].text, "119");

    // The last second: the clock stops, and says so before the box.
    arrange(board()).timeLeft() = 1;
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, "Helaas, de tijd is om");
        EXPECT_EQ(clock()->text(QAccessible::Description),
                  "Het spel is afgelopen, resterende tijd 0 seconden");
    });
    form().Timer1().tick();
    EXPECT_EQ(clock()->textInterface()->text(0, -1), "0");
    news = heardAbout("Resterende tijd", QAccessible::DescriptionChanged);
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(heardAbout("Resterende tijd", QAccessible::Alert).size(), 2u);
}

TEST_F(Reader, FocusFollowsTheRing) {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    // The board has the keyboard focus once the window is active.
    EXPECT_TRUE(form().surface().hasFocus());
    EXPECT_EQ(boardAccessible()->focusChild(), cell(1));
    heard().clear();
    QTest::keyClick(&form().surface(), Qt::Key_Right);
    EXPECT_EQ(boardAccessible()->focusChild(), cell(2));
    EXPECT_TRUE(cell(2)->state().focused);
    EXPECT_FALSE(cell(1)->state().focused);
    EXPECT_EQ(heardAbout("1 2 dicht", QAccessible::Focus).size(), 1u);
    QTest::keyClick(&form().surface(), Qt::Key_End);
    EXPECT_EQ(boardAccessible()->focusChild(), cell(34));
    EXPECT_EQ(heardAbout("5 6 dicht", QAccessible::Focus).size(), 1u);
    QTest::keyClick(&form().surface(), Qt::Key_3);
    QTest::keyClick(&form().surface(), Qt::Key_5);
    EXPECT_EQ(boardAccessible()->focusChild(), cell(19));
    EXPECT_EQ(heardAbout("3 5 dicht", QAccessible::Focus).size(), 1u);
}

TEST_F(Reader, TheCellIsNotToldAgainWhenABoxGivesTheWindowBack) {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form().surface(), Qt::Key_Right);
    // The focus goes to the board's panel and back, as the menu's does: the
    // ringed cell is told again.
    heard().clear();
    form().surface().clearFocus();
    form().surface().setFocus(Qt::PopupFocusReason);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !heardAbout("1 2 dicht", QAccessible::Focus).empty(); }));
    // Another window takes the keys and gives them back: the reader names
    // the window and the board, and the player heard the cell before.
    QWidget box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    heard().clear();
    box.close();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ASSERT_TRUE(form().surface().hasFocus());
    // What the focus event queued has run, and a later key still tells.
    QCoreApplication::processEvents();
    EXPECT_TRUE(heardAbout("1 2 dicht", QAccessible::Focus).empty());
    QTest::keyClick(&form().surface(), Qt::Key_Left);
    EXPECT_EQ(heardAbout("1 1 dicht", QAccessible::Focus).size(), 1u);
}

TEST_F(Reader, PressActionPressesTheCell) {
    QAccessibleActionInterface* action = cell(9)->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    // The press runs from the event loop, not inside the reader's call.
    EXPECT_TRUE(cover(9).visible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(cover(9).visible());
    EXPECT_EQ(cellText(9), "2 2 leeg");
    EXPECT_EQ(form().surface().ringCell(), 9);
}

} // namespace
} // namespace duovak::testing
