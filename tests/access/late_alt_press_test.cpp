// A screen reader's bridge delivers each key press again once the reader
// has seen it. The Alt of a quick Alt+letter can thus come back after the
// letter has opened its menu; it must not close that menu, while an Alt
// pressed with the menu open still does.
#include "access/late_alt_press.h"
#include "support/board_fixture.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <memory>

namespace duovak::testing {
namespace {

// What reaches the windows, in order: the raw Alt (its shortcut override),
// the Start menu opening, the press delivered again (not spontaneous).
enum class Step { AltDown, MenuOpens, AltPressArrives };

struct Case {
    const char* name;
    bool filtered;
    std::vector<Step> steps;
    bool menuOpenAfter;
};

class LateAltPress : public BoardFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

  public:
    QMenu* startMenu() { return form().menuItem(QStringLiteral("Start1"))->menu(); }
    // Key events go to the window that has the keys: the open menu's, else
    // the board's.
    QWindow* keyWindow() {
        QWidget* popup = QApplication::activePopupWidget();
        return (popup != nullptr ? popup : static_cast<QWidget*>(&form()))->windowHandle();
    }
    void run(Step step) {
        switch (step) {
        case Step::AltDown: {
            QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(keyWindow(), &override);
            break;
        }
        case Step::MenuOpens:
            form().menuBar()->setActiveAction(form().menuItem(QStringLiteral("Start1")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return startMenu()->isVisible(); }, 2000));
            break;
        case Step::AltPressArrives: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
            QCoreApplication::sendEvent(keyWindow(), &press);
            break;
        }
        }
    }
};

TEST_P(LateAltPress, LeavesTheMenuOpenOnlyForAnAltThatWentDownBeforeIt) {
    std::unique_ptr<LateAltPressFilter> filter;
    if (GetParam().filtered) {
        filter = std::make_unique<LateAltPressFilter>();
        qApp->installEventFilter(filter.get());
    }
    for (Step step : GetParam().steps)
        run(step);
    EXPECT_EQ(startMenu()->isVisible(), GetParam().menuOpenAfter);
    startMenu()->close();
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    , LateAltPress,
    ::testing::Values(
        // The fault itself, without the filter: the late press closes the menu.
        Case{"UnfilteredLatePressClosesTheMenu",
             false,
             {S::AltDown, S::MenuOpens, S::AltPressArrives},
             false},
        Case{"LatePressIsDropped", true, {S::AltDown, S::MenuOpens, S::AltPressArrives}, true},
        // The press came back before the letter: nothing left to drop.
        Case{
            "PressBeforeTheMenuIsKept", true, {S::AltDown, S::AltPressArrives, S::MenuOpens}, true},
        Case{"AltPressedInTheOpenMenuClosesIt",
             true,
             {S::MenuOpens, S::AltDown, S::AltPressArrives},
             false},
        // The late press is dropped once; the next Alt closes the menu.
        Case{"NextAltAfterALatePressClosesTheMenu",
             true,
             {S::AltDown, S::MenuOpens, S::AltPressArrives, S::AltDown, S::AltPressArrives},
             false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
} // namespace duovak::testing
