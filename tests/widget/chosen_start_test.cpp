// "Zelf plaatjes kiezen": the confirmation, the 17 real picture-open
// dialogs, the pictures they put in the cells, and the game start after.
#include "app/dialogs/picture_dialog.h"
#include "controls/picture_control.h"
#include "controls/platform/qt_boxes.h"
#include "dialog_driver.h"
#include "game/board.h"
#include "picture_files.h"
#include "pictures/load_picture.h"
#include "support/board_fixture.h"
#include "support/clock_seams.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <set>

namespace duovak::testing {
namespace {

const QString Question = QStringLiteral(
    "Kies zometeen 17 plaatjes uit waarmee je het spel wil spelen. Let op dat je niet dezelfde "
    "plaatjes uitkiest! Weet je zeker dat je wil doorgaan?");
const QString FileProblem = QStringLiteral("File Problem");

using Answer = Boxes::Answer;

class ChosenStartTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // Each picture tells by its size which file it came from.
        for (int p = 1; p <= PairCount; ++p) {
            writePicture(chosen(p), chosenSize(p), QColor::fromHsv(p * 20, 200, 200));
            writePicture(old(p), oldSize(p), Qt::gray);
        }
    }

    QString chosen(int p) const { return dir_.filePath(QStringLiteral("chosen%1.bmp").arg(p)); }
    QString old(int p) const { return dir_.filePath(QStringLiteral("old%1.bmp").arg(p)); }
    static QSize chosenSize(int p) { return {20 + p, 10 + p}; }
    static QSize oldSize(int p) { return {60 + p, 40 + p}; }

    void command() { form().menuItem(QStringLiteral("Zelfplaatjeskiezen1"))->trigger(); }

    // What cell k shows: the size of its picture, or nothing.
    QSize shown(int k) {
        const Picture* picture = form().Image(k).picture();
        return picture ? picture->naturalSize() : QSize();
    }
    // Every cell shows the old picture of its pair.
    void loadOldPictures() {
        for (int k = 1; k <= CellCount; ++k)
            LoadPictureFile(form().Image(k), QFile::encodeName(old(pairOfCell(k))));
    }
    // A board in the middle of a game.
    void midGame() {
        cover(1).hide();
        cover(9).hide();
        marker(2).show();
        marker(7).show();
        arrange(board()).opened(1) = 1;
        arrange(board()).opened(9) = 1;
    }
    void expectGameStart() {
        EXPECT_EQ(visibleCovers(), CellCount);
        EXPECT_EQ(visibleMarkers(), 0);
        EXPECT_EQ(openedFlags(), 0);
        EXPECT_EQ(board().timeLeft(), GameSeconds);
        EXPECT_TRUE(form().Timer1().enabled());
    }
    void expectMidGame() {
        EXPECT_FALSE(cover(1).visible());
        EXPECT_FALSE(cover(9).visible());
        EXPECT_EQ(visibleCovers(), CellCount - 2);
        EXPECT_EQ(visibleMarkers(), 2);
        EXPECT_EQ(openedFlags(), 2);
    }
    // A running game whose timer will not tick by itself during the test.
    void runningClock(int left) {
        form().Timer1().setInterval(3600 * 1000);
        form().Timer1().setEnabled(true);
        arrange(board()).timeLeft() = left;
    }

    QTemporaryDir dir_;
};

TEST_F(ChosenStartTest, EveryConfirmedFileGoesToBothCellsOfItsPair) {
    midGame();
    boxes_.thenConfirm(Answer::Yes);
    DialogScript script;
    for (int p = 1; p <= PairCount; ++p)
        script.then(confirmName(chosen(p)));
    command();

    EXPECT_EQ(script.opened(), PairCount);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].kind, ShownBox::Kind::Confirm);
    EXPECT_EQ(boxes_.shown()[0].caption, "Confirm");
    EXPECT_EQ(boxes_.shown()[0].text, Question);
    for (auto [p, first, second] : {std::tuple{5, 9, 32}, {13, 19, 26}, {17, 25, 28}}) {
        EXPECT_EQ(shown(first), chosenSize(p)) << "cell " << first;
        EXPECT_EQ(shown(second), chosenSize(p)) << "cell " << second;
    }
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(shown(k), chosenSize(pairOfCell(k))) << "cell " << k;
    for (int p = 1; p <= PairCount; ++p)
        EXPECT_EQ(form().OpenPictureDialog(p).fileName(), chosen(p));
    expectGameStart();
}

// Cancelled dialogs leave their pairs' pictures; only dialog 17 complains,
// and only after it closed. The game starts all the same.
TEST_F(ChosenStartTest, CancelledDialogsKeepTheirPairsPictures) {
    struct Case {
        const char* name;
        std::set<int> cancelled;
        bool fileProblem;
    };
    const std::vector<Case> cases = {
        {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, true},
        {"dialog 3", {3}, false},
        {"dialog 17", {17}, true},
        {"dialogs 1 and 16", {1, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadOldPictures();
        midGame();
        boxes_.clear();
        DialogScript script;
        boxes_.thenConfirm(Answer::Yes);
        if (c.fileProblem)
            boxes_.thenMessage([&](const ShownBox& box) {
                EXPECT_EQ(box.text, FileProblem);
                EXPECT_EQ(script.opened(), PairCount) << "before the last dialog";
            });
        for (int p = 1; p <= PairCount; ++p)
            script.then(c.cancelled.count(p) ? cancelAfter(chosen(p)) : confirmName(chosen(p)));
        command();

        EXPECT_EQ(script.opened(), PairCount);
        EXPECT_EQ(boxes_.pending(), 0u);
        EXPECT_EQ(boxes_.shown().size(), c.fileProblem ? 2u : 1u);
        for (int k = 1; k <= CellCount; ++k) {
            const int p = pairOfCell(k);
            EXPECT_EQ(shown(k), c.cancelled.count(p) ? oldSize(p) : chosenSize(p)) << "cell " << k;
        }
        expectGameStart();
    }
}

// No, or closing the box: no dialog, no "File Problem", a game with the
// pictures already there.
TEST_F(ChosenStartTest, AnythingButYesStartsTheGameWithoutDialogs) {
    for (Answer answer : {Answer::No, Answer::None}) {
        loadOldPictures();
        midGame();
        runningClock(33);
        boxes_.clear();
        boxes_.thenConfirm(answer);
        DialogScript script;
        command();
        EXPECT_EQ(script.opened(), 0);
        EXPECT_EQ(boxes_.shown().size(), 1u);
        for (int k = 1; k <= CellCount; ++k)
            EXPECT_EQ(shown(k), oldSize(pairOfCell(k)));
        expectGameStart();
    }
    for (int p = 1; p <= PairCount; ++p)
        EXPECT_FALSE(form().pictureDialogs().made(p)) << "dialog " << p << " made unused";
}

// Before any game the cells are empty; No starts a game on empty pictures.
TEST_F(ChosenStartTest, NoBeforeTheFirstGameLeavesEveryCellEmpty) {
    boxes_.thenConfirm(Answer::No);
    command();
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(form().Image(k).picture(), nullptr);
    expectGameStart();
}

// A confirmed file that does not load ends the command: later dialogs stay
// shut, the board and the running clock are left alone, and the dialog
// offers the failing name again.
TEST_F(ChosenStartTest, AFileThatDoesNotLoadEndsTheCommand) {
    writeGarbage(dir_.filePath("broken.bmp"));
    writeBytes(dir_.filePath("cat.gif"),
               QByteArray::fromHex("4749463839610100010080000000000000ffffff21f90401000000002c0"
                                   "0000000010001000002024401003b"));
    const QString missing = dir_.filePath("missing.bmp");
    struct Case {
        int failing;
        QString name;
        QString message;
    };
    const std::vector<Case> cases = {
        {4, missing,
         QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(missing)},
        {1, dir_.filePath("cat.gif"), "Unknown picture file extension (.gif)"},
        {7, dir_.filePath("broken.bmp"), "Bitmap image is not valid."},
        {17, dir_.filePath("noextension"), "Unknown picture file extension (.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        loadOldPictures();
        midGame();
        runningClock(50);
        boxes_.clear();
        boxes_.thenConfirm(Answer::Yes).thenError();
        DialogScript script;
        for (int p = 1; p < c.failing; ++p)
            script.then(confirmName(chosen(p)));
        script.then(confirmName(c.name));
        command();

        EXPECT_EQ(script.opened(), c.failing);
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(boxes_.texts(ShownBox::Kind::Error), std::vector<QString>{c.message});
        EXPECT_TRUE(boxes_.texts(ShownBox::Kind::Message).empty());
        for (int k = 1; k <= CellCount; ++k) {
            const int p = pairOfCell(k);
            EXPECT_EQ(shown(k), p < c.failing ? chosenSize(p) : oldSize(p)) << "cell " << k;
        }
        expectMidGame();
        EXPECT_EQ(board().timeLeft(), 50);
        EXPECT_TRUE(form().Timer1().enabled());
        EXPECT_EQ(form().OpenPictureDialog(c.failing).fileName(), c.name);
    }

    // Next time the last failing dialog offers its failing name again.
    boxes_.clear();
    boxes_.thenConfirm(Answer::Yes).thenMessage();
    DialogScript script;
    script.repeat(16, cancelAfter());
    script.then([](QFileDialog& d) {
        EXPECT_EQ(fileNameEdit(d).text(), "noextension");
        pressCancel(d);
    });
    command();
    EXPECT_EQ(script.opened(), PairCount);
}

// Each dialog offers the file and file type last confirmed in it; a
// cancelled dialog keeps what it had.
TEST_F(ChosenStartTest, EachDialogRemembersItsLastConfirmedFileAndType) {
    auto fileType = [](int p) { return p % 7; };
    auto expectRemembered = [&](QFileDialog& d, int p) {
        EXPECT_EQ(fileNameEdit(d).text(), QFileInfo(chosen(p)).fileName()) << "dialog " << p;
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
        EXPECT_EQ(fileTypeCombo(d).currentIndex(), fileType(p)) << "dialog " << p;
    };

    boxes_.thenConfirm(Answer::Yes);
    {
        DialogScript script;
        for (int p = 1; p <= PairCount; ++p)
            script.then([&, p](QFileDialog& d) {
                EXPECT_TRUE(fileNameEdit(d).text().isEmpty());
                EXPECT_EQ(fileTypeCombo(d).currentIndex(), 0);
                confirmName(chosen(p), fileType(p))(d);
            });
        command();
        EXPECT_EQ(script.opened(), PairCount);
    }

    // The second time: odd dialogs are cancelled after another name and
    // type were chosen, even ones confirm their file again.
    boxes_.thenConfirm(Answer::Yes).thenMessage();
    {
        DialogScript script;
        for (int p = 1; p <= PairCount; ++p)
            script.then([&, p](QFileDialog& d) {
                expectRemembered(d, p);
                if (p % 2)
                    cancelAfter(old(p), (fileType(p) + 1) % 7)(d);
                else
                    confirmName(chosen(p), fileType(p))(d);
            });
        command();
        EXPECT_EQ(script.opened(), PairCount);
    }

    boxes_.thenConfirm(Answer::Yes).thenMessage();
    {
        DialogScript script;
        for (int p = 1; p <= PairCount; ++p)
            script.then([&, p](QFileDialog& d) {
                expectRemembered(d, p);
                pressCancel(d);
            });
        command();
        EXPECT_EQ(script.opened(), PairCount);
    }
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Message),
              (std::vector<QString>{FileProblem, FileProblem}));
}

// The clock of a running game ticks on behind the confirmation box and the
// dialogs, and its time-out box opens on top of a dialog.
TEST_F(ChosenStartTest, ClockTicksOnBehindTheBoxAndTheDialogs) {
    runningClock(3);
    boxes_.thenConfirm(Answer::Yes, [&](const ShownBox&) { form().Timer1().tick(); });
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, "Helaas, de tijd is om");
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(dialog, nullptr) << "no dialog beneath the time-out box";
    });
    boxes_.thenMessage(); // File Problem
    DialogScript script;
    script.then([&](QFileDialog& d) {
        EXPECT_EQ(form().label1().caption(), "2");
        form().Timer1().tick();
        EXPECT_EQ(form().label1().caption(), "1");
        form().Timer1().tick();
        EXPECT_EQ(board().timeLeft(), 0);
        EXPECT_FALSE(form().Timer1().enabled());
        pressCancel(d);
    });
    script.repeat(16, cancelAfter());
    command();
    EXPECT_EQ(boxes_.pending(), 0u);
    EXPECT_EQ(form().label1().caption(), "0");
    expectGameStart();
}

// The same with the real timer and the real boxes.
TEST_F(ChosenStartTest, RealTimerTicksWhileADialogIsOpen) {
    form().Timer1().setInterval(20);
    form().Timer1().setEnabled(true);
    arrange(board()).timeLeft() = 4;
    std::vector<QString> seen;
    bool dialogBeneath = false;
    QtBoxes real;
    boxes_.passTo(&real);
    QtBoxes::setOpenedHook([&](QMessageBox& box) {
        seen.push_back(box.text());
        if (box.text() == "Helaas, de tijd is om")
            for (QWidget* window : QApplication::topLevelWidgets())
                dialogBeneath |= qobject_cast<QFileDialog*>(window) && window->isVisible();
        // Waits for one tick first when it is the question.
        if (box.text() == Question) {
            const int before = board().timeLeft();
            EXPECT_TRUE(QTest::qWaitFor([&] { return board().timeLeft() < before; }, 5000));
        }
        for (QAbstractButton* button : box.buttons())
            if (button->text() == "&Yes" || button->text() == "OK") {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    });
    DialogScript script;
    script.then([&](QFileDialog& d) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return board().timeLeft() == 0; }, 5000));
        pressCancel(d);
    });
    script.repeat(16, cancelAfter());
    command();
    QtBoxes::setOpenedHook({});
    boxes_.passTo(nullptr);

    EXPECT_EQ(script.opened(), PairCount);
    EXPECT_EQ(seen, (std::vector<QString>{Question, "Helaas, de tijd is om", FileProblem}));
    EXPECT_TRUE(dialogBeneath);
    EXPECT_EQ(board().timeLeft(), GameSeconds);
    EXPECT_TRUE(form().Timer1().enabled());
    form().Timer1().setEnabled(false);
}

// The clock starts after the board reset: a timer the system refuses leaves
// the board reset, the count at 120 and the clock stopped.
TEST_F(ChosenStartTest, RefusedTimerComesAfterTheBoardReset) {
    midGame();
    boxes_.thenConfirm(Answer::No);
    timer().setRefusing(true);
    command();
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Error),
              std::vector<QString>{QStringLiteral("Not enough timers available.")});
    EXPECT_EQ(visibleCovers(), CellCount);
    EXPECT_EQ(visibleMarkers(), 0);
    EXPECT_EQ(openedFlags(), 0);
    EXPECT_EQ(board().timeLeft(), GameSeconds);
    EXPECT_FALSE(timer().enabled());
    EXPECT_FALSE(board().clockRunning());
}

} // namespace
} // namespace duovak::testing
