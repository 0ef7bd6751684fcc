#include "controls/platform/dispatch.h"
#include "controls/platform/qt_boxes.h"
#include "controls/platform/timer.h"
#include "core/error.h"
#include "core/texts.h"
#include "support/scripted_boxes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string_view>

namespace duovak {
namespace {

// Real Qt boxes, inspected and closed from the opened hook.
class RealBoxes : public ::testing::Test {
  protected:
    // The hook is static and would outlive the fixture. The inspectors hold references to locals
    // of the test body, so one left installed would reach into a finished test.
    void TearDown() override { QtBoxes::setOpenedHook({}); }
    // Runs `inspect` inside each box as it opens; a box left open is
    // closed after a while, as a failure, so no test can hang.
    void onOpen(std::function<void(QMessageBox&)> inspect) {
        // The inspector is captured by copy because the hook runs after onOpen has returned.
        QtBoxes::setOpenedHook([inspect](QMessageBox& box) {
            // Set up before the inspector runs, so it also covers an inspector that leaves early
            // on a failed ASSERT. The box is the timer's context object: if it is destroyed before
            // the five seconds are over, the callback is dropped and the reference to the box is
            // not used.
            QTimer::singleShot(5000, &box, [&box] {
                ADD_FAILURE() << "box left open: " << box.text().toStdString();
                box.done(0);
            });
            inspect(box);
        });
    }
    // Gives the button texts from left to right as laid out, so the tests check the visible order
    // as well as the words. Mnemonic marks stay in, as in "&Yes".
    static QStringList buttonTexts(QMessageBox& box) {
        QStringList texts;
        auto* buttons = box.findChild<QDialogButtonBox*>();
        QList<QAbstractButton*> list = buttons->buttons();
        // The order of the button list need not be the order on the screen, hence the sort by x.
        std::sort(list.begin(), list.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* button : list)
            texts << button->text();
        return texts;
    }
    // Leaves out the room that task bars and the like take, so half of this width can be less than
    // half of the full screen.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The title given here is the caption of the plain and error boxes. The confirmation box has
    // the caption "Confirm" instead.
    QtBoxes boxes_{QStringLiteral("Duovak")};
};

// Three keys must each close the box. A key that did nothing would leave the box to the timer in
// onOpen, which reports a failure.
TEST_F(RealBoxes, PlainMessageBox) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // The other expectations sit in the inspector and would be skipped without notice if no
        // box opened, so this flag proves that one did.
        bool seen = false;
        onOpen([&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.windowTitle(), "Duovak");
            EXPECT_EQ(box.text(), "Hallo");
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(buttonTexts(box), QStringList{"OK"});
            EXPECT_TRUE(box.isModal());
            // Comes last because it closes the box.
            QTest::keyClick(&box, Qt::Key(key));
        });
        boxes_.message(QStringLiteral("Hallo"));
        EXPECT_TRUE(seen);
    }
}

// Pairs a way of closing the box with the answer confirm must give. Escape counts as No, while
// closing the window gives None, so a caller can tell a refusal from no answer.
TEST_F(RealBoxes, ConfirmationBoxAnswers) {
    struct Case {
        const char* how;
        std::function<void(QMessageBox&)> close;
        Boxes::Answer answer;
    };
    // Looks a button up by its full text, ampersand included, so "Yes" without the mark would find
    // nothing.
    auto button = [](QMessageBox& box, const char* text) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QLatin1String(text))
                return b;
        // The cast gives both return statements the same type; a bare nullptr would make the
        // deduced return types differ.
        return static_cast<QAbstractButton*>(nullptr);
    };
    // The Alt cases send the key to the window handle instead of the widget, and the letters Y and
    // N are the mnemonics marked in the button texts.
    const Case cases[] = {
        {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, Boxes::Answer::Yes},
        {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, Boxes::Answer::No},
        {"Yes", [&](QMessageBox& b) { button(b, "&Yes")->click(); }, Boxes::Answer::Yes},
        {"No", [&](QMessageBox& b) { button(b, "&No")->click(); }, Boxes::Answer::No},
        {"Alt+Y",
         [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_Y, Qt::AltModifier); },
         Boxes::Answer::Yes},
        {"Alt+N",
         [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_N, Qt::AltModifier); },
         Boxes::Answer::No},
        // The title bar's close button.
        {"closed", [](QMessageBox& b) { b.close(); }, Boxes::Answer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        onOpen([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Confirm");
            EXPECT_EQ(box.text(), texts::ExitQuestion);
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(buttonTexts(box), (QStringList{"&Yes", "&No"}));
            c.close(box);
        });
        EXPECT_EQ(boxes_.confirm(texts::ExitQuestion), c.answer);
    }
}

TEST_F(RealBoxes, ConfirmationButtonsCentredBelowTheText) {
    onOpen([&](QMessageBox& box) {
        auto* buttons = box.findChild<QDialogButtonBox*>();
        // A failed ASSERT leaves just this lambda, with the box still open; the timer in onOpen
        // then closes it.
        ASSERT_NE(buttons, nullptr);
        // Starts as a null rectangle, which adds nothing to a union, so the result is the smallest
        // rectangle around the buttons.
        QRect both;
        // Buttons and label can have different parents, so their positions are mapped to the box
        // before they are compared.
        for (QAbstractButton* b : buttons->buttons())
            both |= QRect(b->mapTo(&box, QPoint(0, 0)), b->size());
        // This is the object name Qt itself gives the text label of a message box. The lookup
        // depends on it, so the result is checked before use.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // The right side is the label's last pixel row. A label at y 10 with height 20 covers rows
        // 10 to 29, so the buttons must start at row 30 or lower.
        EXPECT_GT(both.top(), label->mapTo(&box, QPoint(0, 0)).y() + label->height() - 1);
        EXPECT_NEAR(both.center().x(), box.width() / 2, 3);
        box.done(0);
    });
    boxes_.confirm(texts::ExitQuestion);
}

// The text wraps at word boundaries to at most half the screen, and uses
// that room: a text that fits in half the screen stands on one line, a longer
// one wraps at half the screen (not at a narrower limit of Qt's own). Run on
// the default screen and, by its own test entry, on a 1280-wide one.
TEST_F(RealBoxes, PlainAndConfirmationBoxesWrapAtHalfTheScreenAndAreCentred) {
    const QRect screen = screenArea();
    // An available width of 1280 gives 640 here.
    const int half = screen.width() / 2;
    for (bool confirmation : {false, true}) {
        for (const QString& text :
             {texts::Explanation, texts::Greeting, texts::ExitQuestion, QStringLiteral("Kort")}) {
            SCOPED_TRACE(::testing::Message() << (confirmation ? "confirmation " : "plain ")
                                              << text.left(20).toStdString());
            onOpen([&](QMessageBox& box) {
                auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                // Measured with the label's own font, so that the expected width matches what the
                // label draws.
                const QFontMetrics metrics = label->fontMetrics();
                // The text's width on one line, with the label's indent.
                const int oneLine = metrics.horizontalAdvance(text) + label->indent() +
                                    label->contentsMargins().left();
                // Integer division drops the part of a line left over by padding: with a spacing
                // of 16, a height of 20 counts as one line and a height of 35 as two.
                const int lines = label->height() / metrics.lineSpacing();
                EXPECT_LE(label->width(), half);
                // All of it is shown.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                if (oneLine <= half) {
                    EXPECT_EQ(lines, 1)
                        << "one line " << oneLine << ", half " << half << ", box " << box.width();
                } else {
                    EXPECT_TRUE(label->wordWrap());
                    // Together with the upper limit above, this pins the width of a wrapped text
                    // to within two pixels of half: 638 to 640 when half is 640.
                    EXPECT_GE(label->width(), half - 2);
                    EXPECT_GE(lines, 2);
                }
                // The frame includes the title bar and borders, so it is the whole window that
                // must be centred. Two pixels are allowed for rounding.
                const QRect frame = box.frameGeometry();
                EXPECT_NEAR(frame.center().x(), screen.center().x(), 2);
                EXPECT_NEAR(frame.center().y(), screen.center().y(), 2);
                box.done(0);
            });
            if (confirmation)
                boxes_.confirm(text);
            else
                boxes_.message(text);
        }
    }
}

// The thrown text has no full stop and the box shows one, so the test also covers the ending that
// is added on the way.
TEST_F(RealBoxes, ErrorBox) {
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        onOpen([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Duovak");
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.text(), "Stream read error.");
            EXPECT_EQ(buttonTexts(box), QStringList{"OK"});
            QTest::keyClick(&box, Qt::Key(key));
        });
        // Through the dispatch, as every handler's error comes.
        Dispatch{boxes_}([] { throw Error("Stream read error"); });
    }
}

// A name of a megabyte reaches a box whole; the box shows its beginning and
// its end, so the window answers at once. A text of ordinary length, up to a
// name as long as the system takes, shows whole.
TEST_F(RealBoxes, EveryBoxShowsALongTextsBeginningAndEnd) {
    // Each text ends in a full stop, so the error box adds none.
    const QString huge = QStringLiteral("Cannot open file \"/home/%1z.bmp\". File name too long.")
                             .arg(QString(1 << 20, u'a'));
    const QString star = QString::fromUcs4(U"\U0001F31F", 1); // two UTF-16 units
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    // A text of 2048 UTF-16 units still shows whole. A longer one keeps 1024 units at either end
    // around a three-unit separator, so the megabyte path shows 1024 + 3 + 1024 = 2051. In the
    // last case both cuts would fall inside a surrogate pair, so the halves are dropped and 1023 +
    // 3 + 1023 = 2049 units remain.
    const Case cases[] = {
        {"short", QStringLiteral("Hallo."), QStringLiteral("Hallo.")},
        {"longest shown whole", QString(2047, u'n') + u'.', QString(2047, u'n') + u'.'},
        {"megabyte path", huge, huge.left(1024) + QStringLiteral(" \u2026 ") + huge.right(1024)},
        {"characters beyond the basic plane stay whole",
         QString(1023, u'x') + star + QString(2000, u'y') + star + QString(1022, u'z') + u'.',
         QString(1023, u'x') + QStringLiteral(" \u2026 ") + QString(1022, u'z') + u'.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kind : {"message", "confirm", "error"}) {
            SCOPED_TRACE(kind);
            // Starts empty for every kind of box. No case expects an empty text, so a box that did
            // not open fails the comparison.
            QString shown;
            onOpen([&](QMessageBox& box) {
                shown = box.text();
                QTest::keyClick(&box, Qt::Key_Escape);
            });
            // The string_view makes this compare characters; two plain char pointers would be
            // compared by address.
            if (kind == std::string_view("message"))
                boxes_.message(c.text);
            else if (kind == std::string_view("confirm"))
                boxes_.confirm(c.text);
            else
                Dispatch{boxes_}([&] { throw Error(c.text.toStdString()); });
            // The texts are compared inside EXPECT_TRUE with a short excerpt, because EXPECT_EQ
            // would print a megabyte on failure.
            EXPECT_EQ(shown.size(), c.shown.size());
            EXPECT_TRUE(shown == c.shown) << shown.left(80).toStdString();
        }
    }
}

// The message call blocks until the fifth tick closes the box, so returning in time already shows
// that timer events are handled meanwhile.
TEST_F(RealBoxes, TimerKeepsTickingWhileABoxIsOpen) {
    Timer timer(QStringLiteral("Timer1"), Dispatch(boxes_));
    timer.setInterval(10);
    int ticks = 0;
    QMessageBox* open = nullptr;
    timer.setOnTimer([&] {
        // The test for exactly five makes done run once; later ticks leave the pointer alone, as
        // the box may be gone by then.
        if (++ticks == 5 && open)
            open->done(0);
    });
    // Keeps the box's address and leaves it open for the tick to close.
    onOpen([&](QMessageBox& box) { open = &box; });
    timer.setEnabled(true);
    boxes_.message(texts::Explanation);
    EXPECT_GE(ticks, 5);
}

TEST_F(RealBoxes, BoxOpenedByATickOpensAboveTheOpenOne) {
    Timer timer(QStringLiteral("Timer1"), Dispatch(boxes_));
    timer.setInterval(10);
    std::vector<QString> opened;
    timer.setOnTimer([&] {
        // Switched off before the box opens, since ticks go on while a box is open and the next
        // one would open another.
        timer.setEnabled(false);
        boxes_.message(QStringLiteral("Helaas, de tijd is om"));
    });
    onOpen([&](QMessageBox& box) {
        opened.push_back(box.text());
        // The first box starts the timer and stays open; the tick then opens the second, which is
        // closed at once.
        if (opened.size() == 1)
            timer.setEnabled(true);
        else
            box.done(0); // the inner box; then close the outer one
        // Put off to a later turn of the event loop, when the inner box is closed and the active
        // modal widget is the outer one.
        if (opened.size() == 2)
            QTimer::singleShot(0, [] {
                if (QWidget* outer = QApplication::activeModalWidget())
                    static_cast<QMessageBox*>(outer)->done(0);
            });
    });
    boxes_.message(texts::Explanation);
    EXPECT_EQ(opened, (std::vector<QString>{texts::Explanation, "Helaas, de tijd is om"}));
}

TEST_F(RealBoxes, ABoxUnderAnotherIsNotReadAgainWhenItComesBack) {
    Timer timer(QStringLiteral("Timer1"), Dispatch(boxes_));
    timer.setInterval(10);
    // The words a reader finds in a box: the names of its texts.
    const auto readable = [](QMessageBox& box) {
        // Collects the trimmed, non-empty names of the box's direct static text children. Without
        // an accessible interface the list stays empty.
        QStringList words;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
        for (int i = 0; iface && i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i);
                child && child->role() == QAccessible::StaticText)
                if (const QString name = child->text(QAccessible::Name).trimmed(); !name.isEmpty())
                    words << name;
        return words;
    };
    // Reads the label itself rather than its accessible name, so the test can tell a box that is
    // silent for a reader from one whose visible text has changed.
    const auto shown = [](QMessageBox& box) {
        return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    };
    QMessageBox* praise = nullptr;
    QStringList whilePraiseOpen, underTimeUp, timeUpOwn;
    timer.setOnTimer([&] {
        timer.setEnabled(false);
        boxes_.message(texts::TimeUp);
    });
    onOpen([&](QMessageBox& box) {
        // Null marks the first opening: the praise box is read while it is on top, the timer is
        // started and the box stays open beneath the next one.
        if (!praise) {
            praise = &box;
            whilePraiseOpen = readable(box);
            timer.setEnabled(true);
            return;
        }
        // Both boxes are read before either is closed, while the second lies over the first.
        underTimeUp = readable(*praise);
        timeUpOwn = readable(box);
        EXPECT_EQ(shown(*praise), texts::PairFound) << "the praise box looks as before";
        box.done(0);
        // The praise box is the context object, so the call is dropped if that box is already
        // gone.
        QTimer::singleShot(0, praise, [&] { praise->done(0); });
    });
    boxes_.message(texts::PairFound);
    EXPECT_EQ(whilePraiseOpen, QStringList{texts::PairFound});
    EXPECT_EQ(timeUpOwn, QStringList{texts::TimeUp});
    // Empty means that the covered box offers a reader no text, although its label still shows it.
    EXPECT_EQ(underTimeUp, QStringList{});
}

// The cases show the rule for the ending: a full stop is added unless the text already ends in a
// full stop or a closing bracket. So "abc" becomes "abc." and "a)" stays. An exception that
// carries no message still gets a fixed text.
TEST(ErrorDispatch, EveryErrorEndsInOneErrorBox) {
    struct Case {
        std::function<void()> handler;
        const char* shown;
    };
    const Case cases[] = {
        {[] { throw Error("abc"); }, "abc."},
        {[] { throw Error("(.x)"); }, "(.x)"},
        {[] { throw Error("x."); }, "x."},
        {[] { throw Error("a)"); }, "a)"},
        {[] { throw Error("JPEG error #53"); }, "JPEG error #53."},
        {[] { throw std::runtime_error("plain"); }, "plain."},
        {[] { throw std::bad_alloc(); }, "Out of memory."},
        {[] { throw 42; }, "Unknown error."},
    };
    testing::ScriptedBoxes boxes;
    for (const Case& c : cases) {
        boxes.clear();
        Dispatch{boxes}(c.handler);
        // An ASSERT, because the next lines index the first box.
        ASSERT_EQ(boxes.shown().size(), 1u) << c.shown;
        EXPECT_EQ(boxes.shown()[0].kind, testing::ShownBox::Kind::Error);
        EXPECT_EQ(boxes.shown()[0].text.toStdString(), c.shown);
    }
    boxes.clear();
    // A handler that returns normally must open no box.
    Dispatch{boxes}([] {});
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace duovak
