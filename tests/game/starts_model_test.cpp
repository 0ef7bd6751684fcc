// The two game starts on the board model, with the dialogs and the cells'
// pictures stood in for: what they load, in which order, and how they end.
#include "game/starts/cell_pictures.h"
#include "game/starts/chosen_start.h"
#include "game/starts/listed_start.h"
#include "game/starts/picture_chooser.h"
#include "game/starts/start_reset.h"
#include "support/list_folder.h"
#include "support/model_fixture.h"

#include <QDir>
#include <QFile>
#include <map>

namespace duovak::testing {
namespace {

using Answer = Boxes::Answer;
const QString FileProblem = QStringLiteral("File Problem");

// Writes down every load and every run of loads; a name can be made to fail.
class FakePictures : public CellPictures {
  public:
    // The returned object stands for the run: its destructor logs "end", so the log is closed even
    // when a load throws, and a run without loads still leaves "begin" and "end". It refers back
    // to this FakePictures, which must outlive it.
    std::unique_ptr<Loads> beginLoads() override {
        log.push_back("begin");
        return std::make_unique<CountedLoads>(*this);
    }

    std::vector<std::string> log;
    QByteArray failing;

  private:
    class CountedLoads : public Loads {
      public:
        explicit CountedLoads(FakePictures& owner) : owner_(owner) {}
        ~CountedLoads() override { owner_.log.push_back("end"); }
        void LoadPictureFile(int cell, const QByteArray& name) override {
            // Logged before the check, so a failing load is counted too.
            owner_.log.push_back(std::to_string(cell) + " " + name.toStdString());
            if (name == owner_.failing)
                throw Error("Cannot open file");
        }

      private:
        FakePictures& owner_;
    };
};

// Dialog p confirms "/p<p>.bmp" unless it is told to cancel.
class FakeChooser : public PictureChooser {
  public:
    std::optional<QString> choose(int pair) override {
        // Noted before the cancel check, so `asked` also counts the dialogs that are cancelled.
        asked.push_back(pair);
        if (cancelled.count(pair))
            return std::nullopt;
        return QStringLiteral("/p%1.bmp").arg(pair);
    }
    std::vector<int> asked;
    std::set<int> cancelled;
};

class Starts : public ModelFixture {
  public:
    // A game under way: a pair found, a cell open, the clock at 50.
    void midGame() {
        findPair(1);
        board_.ShapeMouseDown(9);
        // StartClock sets the count to 120, so the 50 must be set after it. The clear then drops
        // the praise for pair 1, and a test sees just its own boxes.
        board_.StartClock();
        arrange(board_).timeLeft() = 50;
        boxes_.clear();
    }
    // In order: hidden covers, visible markers, overlay, opened flags. Pair 1 is cells 1 and 4,
    // whose covers are back, and cell 9 is the open one.
    static BoardState midGameState() { return {{9}, {1, 4}, false, {9}}; }
    void expectGameStart() {
        EXPECT_EQ(state(), BoardState{});
        EXPECT_EQ(board_.timeLeft(), GameSeconds);
        EXPECT_TRUE(board_.clockRunning());
    }

    FakePictures pictures_;
    FakeChooser chooser_;
    // Has to come after the chooser and the pictures, because members are built in the order of
    // their declaration.
    ChosenStart chosen_{board_, boxes_, chooser_, pictures_};
};

TEST_F(Starts, ChosenYesLoadsEachPairFirstCellFirst) {
    midGame();
    boxes_.thenConfirm(Answer::Yes);
    chosen_.Zelfplaatjeskiezen1Click();
    std::vector<std::string> expected{"begin"};
    for (int p = 1; p <= PairCount; ++p) {
        const std::string name = " /p" + std::to_string(p) + ".bmp";
        expected.push_back(std::to_string(pairByNumber(p).first) + name);
        expected.push_back(std::to_string(pairByNumber(p).second) + name);
    }
    expected.push_back("end");
    EXPECT_EQ(pictures_.log, expected);
    EXPECT_EQ(chooser_.asked.size(), 17u);
    EXPECT_EQ(boxes_.shown().size(), 1u);
    expectGameStart();
}

TEST_F(Starts, ChosenCancelledDialogs) {
    struct Case {
        const char* name;
        std::set<int> cancelled;
        std::vector<QString> messages;
    };
    // The message follows the last dialog: cancelling 3 gives none, cancelling 17 gives one, and
    // cancelling every dialog still gives one, not 17. The confirmation is not among messages().
    const Case cases[] = {
        {"dialog 3", {3}, {}},
        {"dialog 17", {17}, {FileProblem}},
        {"every dialog",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         {FileProblem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        pictures_.log.clear();
        chooser_.cancelled = c.cancelled;
        chooser_.asked.clear();
        midGame();
        boxes_.thenConfirm(Answer::Yes);
        chosen_.Zelfplaatjeskiezen1Click();
        EXPECT_EQ(chooser_.asked.size(), 17u);
        EXPECT_EQ(messages(), c.messages);
        // "begin" and "end" plus two cells for each confirmed dialog: 2 + 2 x 16 = 34 entries with
        // one cancelled, 2 with all cancelled.
        EXPECT_EQ(pictures_.log.size(), 2 + 2 * (17 - c.cancelled.size()));
        expectGameStart();
    }
}

TEST_F(Starts, ChosenNoOrClosedRunsNoDialogAndStillStarts) {
    for (Answer answer : {Answer::No, Answer::None}) {
        midGame();
        boxes_.thenConfirm(answer);
        chosen_.Zelfplaatjeskiezen1Click();
        EXPECT_TRUE(chooser_.asked.empty());
        // Not even "begin" is logged, so no run of loads is opened without a Yes.
        EXPECT_TRUE(pictures_.log.empty());
        expectGameStart();
    }
}

TEST_F(Starts, ChosenFailingLoadStopsEverything) {
    struct Case {
        const char* name;
        int failingPair;
        // Two for each earlier pair and one for the failing pair's first cell: 2 x 3 + 1 = 7 and 2
        // x 16 + 1 = 33.
        size_t loads; // into cells, the failing one included
    };
    // Pair 4's second cell is loaded only after its first has loaded.
    for (const Case& c : {Case{"pair 4", 4, 7}, Case{"pair 17", 17, 33}}) {
        SCOPED_TRACE(c.name);
        // A failed start leaves cell 9 open, so each case gets a board of its own.
        Board board(boxes_, timer_);
        ChosenStart chosen(board, boxes_, chooser_, pictures_);
        chooser_.asked.clear();
        pictures_.log.clear();
        pictures_.failing = QFile::encodeName(QStringLiteral("/p%1.bmp").arg(c.failingPair));
        board.ShapeMouseDown(9);
        boxes_.thenConfirm(Answer::Yes);
        EXPECT_THROW(chosen.Zelfplaatjeskiezen1Click(), Error);
        EXPECT_EQ(chooser_.asked.size(), size_t(c.failingPair)) << "no dialog after it";
        EXPECT_EQ(pictures_.log.size(), 1 + c.loads + 1);
        EXPECT_EQ(pictures_.log.back(), "end");
        EXPECT_EQ(boardState(board), (BoardState{{9}, {}, false, {9}})) << "no reset";
        EXPECT_FALSE(board.clockRunning());
        EXPECT_TRUE(messages().empty()) << "no File Problem";
    }
}

// A refused timer ends either start where its clock starts: the listed
// start before its reset, the chosen start after it.
TEST_F(Starts, RefusedTimerEndsTheStartWhereItsClockStarts) {
    struct Case {
        ClockAt clock;
        BoardState after;
    };
    for (const Case& c :
         {Case{ClockAt::BeforeReset, midGameState()}, Case{ClockAt::AfterReset, BoardState{}}}) {
        SCOPED_TRACE(int(c.clock));
        // Rebuilds midGameState() by presses on a fresh board: 1 and 4 are pair 1, the overlay
        // press ends that turn, and 9 opens the next.
        Board board(boxes_, timer_);
        for (int k : {1, 4})
            board.ShapeMouseDown(k);
        board.Shape69MouseDown();
        board.ShapeMouseDown(9);
        timer_.refusing = true;
        EXPECT_THROW(resetBoardAndStartClock(board, c.clock), Error);
        timer_.refusing = false;
        EXPECT_EQ(boardState(board), c.after);
        // The count is set before the timer is asked for, so it is full even where the board kept
        // its old state.
        EXPECT_EQ(board.timeLeft(), GameSeconds);
        EXPECT_FALSE(board.clockRunning());
    }
}

class ListedStarts : public Starts {
  protected:
    void SetUp() override {
        // A fatal failure inside a helper returns from that helper alone; this macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(folder_.enter());
        QByteArray list;
        for (int line = 1; line <= 17; ++line)
            list += "line" + QByteArray::number(line) + ".bmp\r\n";
        ASSERT_NO_FATAL_FAILURE(folder_.writeList(list));
    }

    ListFolder folder_;
    ListedStart listed_{board_, pictures_};
};

TEST_F(ListedStarts, LoadsInCellOrderInOneRunThenStarts) {
    midGame();
    listed_.Metdoordepcgekozenplaatjesspelen1Click();
    ASSERT_EQ(pictures_.log.size(), 36u);
    EXPECT_EQ(pictures_.log.front(), "begin");
    // "begin" takes index 0, so the load of cell k is at index k; 34 loads and the two marks make
    // 36.
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(pictures_.log[size_t(k)],
                  std::to_string(k) + " line" + std::to_string(listLineOfCell(k)) + ".bmp");
    EXPECT_EQ(pictures_.log.back(), "end");
    EXPECT_EQ(listed_.PictureNames[16], "line17.bmp");
    expectGameStart();
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ListedStarts, AFailingCellStopsTheStartThere) {
    midGame();
    pictures_.failing = "line17.bmp"; // cell 19 is the first of line 17
    EXPECT_THROW(listed_.Metdoordepcgekozenplaatjesspelen1Click(), Error);
    // "begin", cells 1 to 19 and "end" make 21 entries; cell 19 is among them because it is logged
    // before it throws.
    EXPECT_EQ(pictures_.log.size(), 1u + 19u + 1u);
    EXPECT_EQ(pictures_.log[19], "19 line17.bmp");
    EXPECT_EQ(state(), midGameState());
    // Starting the clock would set 120, so the old 50 shows that the loads come before it.
    EXPECT_EQ(board_.timeLeft(), 50);
}

TEST_F(ListedStarts, AMissingListLoadsNothing) {
    ASSERT_TRUE(QFile::remove(folder_.listFile()));
    midGame();
    try {
        listed_.Metdoordepcgekozenplaatjesspelen1Click();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    // The log lacks even "begin", so the list is opened before a run of loads starts.
    EXPECT_TRUE(pictures_.log.empty());
    EXPECT_EQ(state(), midGameState());
    EXPECT_EQ(board_.timeLeft(), 50);
}

} // namespace
} // namespace duovak::testing
