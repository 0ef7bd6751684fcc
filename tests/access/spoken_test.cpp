// What the screen reader is given to say: the cells' texts, one message per
// key or press for each situation of play, the time on T and its warnings.
#include "access_fixture.h"

#include "access/announcer.h"
#include "access/board_access.h"
#include "access/narration.h"
#include "writers/bmp_writer.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace duovak::testing {
namespace {

TEST(SpokenTexts, ACellIsItsRowColumnAndWhatItShowsInAtMostFourWords) {
    struct Case {
        int k;
        CellState state;
        const char* picture;
        const char* spoken;
    };
    const Case cells[] = {
        {1, CellState::Closed, "zon", "1 1 dicht"}, {10, CellState::Open, "zon", "2 3 zon"},
        {7, CellState::Open, "", "1 7 leeg"},       {8, CellState::Found, "zon", "2 1 gevonden"},
        {34, CellState::Found, "", "5 6 gevonden"}, {29, CellState::Closed, "", "5 1 dicht"},
        {19, CellState::Open, "ZON", "3 5 ZON"},
    };
    for (const Case& c : cells) {
        const QString spoken = spokenCell(c.k, 7, c.state, QString::fromUtf8(c.picture));
        EXPECT_EQ(spoken, QString::fromUtf8(c.spoken)) << c.k;
        EXPECT_LE(spoken.split(QLatin1Char(' ')).size(), 4) << c.spoken;
    }

    struct File {
        const char* file;
        const char* spoken;
    };
    const File files[] = {
        {"zon.jpg", "zon"},         {"/home/anna/Pictures/kat.jpeg", "kat"},
        {"ZON.JPG", "ZON"},         {"vakantie.2023.bmp", "vakantie.2023"},
        {"geen-punt", "geen-punt"}, {"map.d/huis", "huis"},
        {".jpg", ".jpg"},           {"", ""},
    };
    for (const File& c : files)
        EXPECT_EQ(spokenPicture(QString::fromUtf8(c.file)), QString::fromUtf8(c.spoken)) << c.file;
}

// A board of 34 cells, cell k showing picture "p<k>" (cell 3: none), with
// the given cells open and found and the overlay up or not.
BoardSight sight(std::vector<int> open, std::vector<int> found = {}, bool turnOver = false) {
    BoardSight s;
    for (int k = 1; k <= 34; ++k) {
        s.cells.push_back(CellState::Closed);
        s.pictures.push_back(k == 3 ? QString() : QStringLiteral("p%1").arg(k));
    }
    for (int k : open)
        s.cells[size_t(k - 1)] = CellState::Open;
    for (int k : found)
        s.cells[size_t(k - 1)] = CellState::Found;
    s.turnOver = turnOver;
    return s;
}

TEST(SpokenTexts, EachChangeOfPlaySaysWhatHappened) {
    struct Case {
        const char* what;
        BoardSight before;
        BoardSight after;
        const char* spoken;
    };
    const Case cases[] = {
        {"the first cell of a turn", sight({}), sight({9}), "p9"},
        {"a first cell without a picture", sight({}), sight({3}), "leeg"},
        {"a second cell that is no partner", sight({1}), sight({1, 2}, {}, true),
         "p2, p1, beurt om"},
        {"a miss on a cell without a picture", sight({3}), sight({3, 2}, {}, true),
         "p2, leeg, beurt om"},
        // While the praise box is open both cells show, no marker yet.
        {"the partner, the praise box open", sight({9}), sight({9, 32}), "gevonden: p32"},
        {"the partner opened first", sight({32}), sight({32, 9}), "gevonden: p9"},
        {"the pair, its box closed", sight({9}), sight({}, {9, 32}, true), "gevonden: p32"},
        {"a pair without pictures", sight({8}), sight({8, 3}), "gevonden"},
        // Told with the box already: the markers come up without a word.
        {"the markers after the praise", sight({9, 32}), sight({}, {9, 32}, true), ""},
        {"the end of a missed turn", sight({1, 2}, {}, true), sight({}), "dicht"},
        {"the end of a turn that found a pair", sight({}, {9, 32}, true), sight({}, {9, 32}),
         "dicht"},
        {"a press on an open cell's picture", sight({1}), sight({1}), ""},
        {"a press on a found cell", sight({}, {1, 4}), sight({}, {1, 4}), ""},
        {"a picture loaded under a cover", sight({}), sight({}), ""},
        {"boards of other sizes", sight({}), BoardSight{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spokenChange(c.before, c.after), QString::fromUtf8(c.spoken)) << c.what;
}

struct Said {
    QString text;
    Announcer::Manner manner;
};

class RecordingAnnouncer : public Announcer {
  public:
    using Announcer::announce;
    void announce(Text text, Manner manner) override { said.push_back({text(), manner}); }
    std::vector<Said> said;
};

// The window with pictures named after their cells' pairs in cells 1, 2, 4
// and 9 (zon, huis, zon, boom), its messages recorded.
class Spoken : public AccessFixture {
  protected:
    void SetUp() override {
        AccessFixture::SetUp();
        access().setAnnouncer(announcer_);
        form().Timer1().setInterval(3600 * 1000); // no real tick in the test's time
        loadInto(1, "zon.bmp");
        loadInto(4, "zon.bmp");
        loadInto(2, "huis.bmp");
        loadInto(9, "boom.jpg.bmp");
        settle();
        announcer_.said.clear();
    }

  public:
    BoardAccess& access() { return *BoardAccess::of(&form().surface()); }
    // What the event loop does once a key or press has been handled.
    static void settle() { QCoreApplication::processEvents(); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&form().surface(), Qt::Key(key), modifiers);
        settle();
    }
    // The messages since the last call.
    std::vector<QString> said() {
        std::vector<QString> texts;
        for (const Said& s : announcer_.said)
            texts.push_back(s.text);
        announcer_.said.clear();
        return texts;
    }
    using Texts = std::vector<QString>;

    RecordingAnnouncer announcer_;
};

TEST_F(Spoken, AGameByKeysSaysOneMessagePerKey) {
    // The first Space only shows the ring: the reader reads the focused
    // cell itself.
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{});
    EXPECT_EQ(cellText(1), "1 1 dicht");
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{"zon"});
    EXPECT_EQ(cellText(1), "1 1 zon");
    // The same cell again: nothing happens, nothing is said.
    key(Qt::Key_Return);
    EXPECT_EQ(said(), Texts{});
    key(Qt::Key_Right);
    EXPECT_EQ(said(), Texts{});
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{"huis, zon, beurt om"});
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{"dicht"});

    // A pair, its second cell reached by the row's and the column's digit;
    // the message comes while the praise box is open, as its event loop
    // runs. A jump says nothing itself: the reader reads the focused cell.
    key(Qt::Key_Home);
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{"zon"});
    key(Qt::Key_1);
    key(Qt::Key_4);
    EXPECT_EQ(said(), Texts{});
    boxes_.thenMessage([&](const ShownBox&) {
        settle();
        EXPECT_EQ(said(), Texts{"gevonden: zon"});
    });
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{});
    EXPECT_EQ(cellText(4), "1 4 gevonden");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(said(), Texts{"dicht"});
    // On a found cell a press does nothing.
    key(Qt::Key_Space);
    EXPECT_EQ(said(), Texts{});
    for (const Said& s : announcer_.said)
        EXPECT_EQ(s.manner, Announcer::Manner::Now);
}

TEST_F(Spoken, TheOverlaySetOnTheBoardIsToldByTheWindowsObserver) {
    // As no key would: the overlay comes and goes on the board itself; its
    // going is the end of a turn.
    arrange(board()).overlay().show();
    settle();
    EXPECT_EQ(said(), Texts{});
    arrange(board()).overlay().hide();
    settle();
    EXPECT_EQ(said(), Texts{"dicht"});
}

TEST_F(Spoken, APairWhoseBoxRunsNoEventLoopIsToldAfterIt) {
    pressCell(9);
    settle();
    EXPECT_EQ(said(), Texts{"boom.jpg"});
    boxes_.thenMessage();
    pressCell(32);
    settle();
    // Cell 32 has no picture of its own.
    EXPECT_EQ(said(), Texts{"gevonden"});
}

TEST_F(Spoken, TheMouseAndTheReadersPressActionAreToldAsKeysAre) {
    pressCell(2);
    settle();
    EXPECT_EQ(said(), Texts{"huis"});
    cell(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    settle();
    EXPECT_EQ(said(), Texts{"zon, huis, beurt om"});
}

TEST_F(Spoken, AStartIsToldOnceWithItsSeconds) {
    pressCell(1);
    settle();
    said();
    // What a start does to the cells goes unsaid.
    resetBoardAsStart();
    board().StartClock();
    settle();
    EXPECT_EQ(said(), Texts{"Spel begonnen, 120 seconden"});
    // A restart while the clock runs is a start too.
    form().Timer1().tick();
    settle();
    board().StartClock();
    resetBoardAsStart();
    settle();
    EXPECT_EQ(said(), Texts{"Spel begonnen, 120 seconden"});
}

TEST_F(Spoken, TSaysTheSecondsLeft) {
    key(Qt::Key_T);
    EXPECT_EQ(said(), Texts{"klok staat stil, nog 0 seconden"});
    board().StartClock();
    settle();
    said();
    // Before the first tick the label still shows nothing, the count is full.
    key(Qt::Key_T);
    EXPECT_EQ(said(), Texts{"nog 120 seconden"});
    for (int i = 0; i < 33; ++i)
        form().Timer1().tick();
    settle();
    said();
    key(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(said(), Texts{"nog 87 seconden"});
    arrange(board()).timeLeft() = 2;
    form().Timer1().tick();
    settle();
    key(Qt::Key_T);
    EXPECT_EQ(said(), Texts{"nog 1 seconde"});
    // T with Alt or Ctrl is not the board's; T changes nothing on it.
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(said(), Texts{});
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_FALSE(form().surface().ringShown());
}

TEST_F(Spoken, TheTimeIsToldPolitelyAtSixtyThirtyAndTenSeconds) {
    board().StartClock();
    settle();
    said();
    std::vector<int> warned;
    for (int i = 0; i < 119; ++i) {
        form().Timer1().tick();
        settle();
        for (const Said& s : announcer_.said) {
            EXPECT_EQ(s.manner, Announcer::Manner::Polite);
            EXPECT_EQ(s.text, QStringLiteral("nog %1 seconden").arg(board().timeLeft()));
            warned.push_back(board().timeLeft());
        }
        announcer_.said.clear();
    }
    EXPECT_EQ(warned, (std::vector<int>{60, 30, 10}));
    // The time-out itself is the box's.
    boxes_.thenMessage();
    form().Timer1().tick();
    settle();
    EXPECT_EQ(said(), Texts{});
}

} // namespace
} // namespace duovak::testing
