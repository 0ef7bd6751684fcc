// "Met door de pc gekozen plaatjes spelen" from the menu, with real files in
// a temporary folder: the program runs in work/, so ../plaatjes.txt is ours.
#include "controls/picture_control.h"
#include "game/board.h"
#include "game/starts/listed_start.h"
#include "pictures/load_picture.h"
#include "support/board_fixture.h"
#include "support/clock_seams.h"
#include "support/list_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duovak::testing {
namespace {

// The line that feeds each cell, by place on the board, row by row.
constexpr std::array<int, 34> LineByPlace = {
    1,  2,  3,  1,  4,  4,  2,  //
    3,  5,  6,  7,  8,  9,  10, //
    11, 10, 12, 7,  17, 13, 14, //
    11, 15, 6,  16, 17, 8,  16, //
    13, 9,  15, 5,  14, 12,     //
};

// What a listed start may change, taken before and after.
struct BoardState {
    // Slots are cell numbers counted from 1, so slot 0 stays null in each snapshot. The pointers
    // serve for comparing identity and are not followed, since a start may have replaced the
    // picture by then.
    std::array<const Picture*, 35> pictures{};
    // Slots 1 to 69 follow the shape numbers on the form; slot 0 stays false.
    std::array<bool, 70> shapes{};
    std::array<std::uint8_t, 35> opened{};
    std::int32_t timeLeft = 0;
    bool running = false;
    QString label;
};

// Each test starts with the current folder set to the temporary work folder, holding p1.bmp to
// p17.bmp whose widths are 1 to 17. A cell showing a picture 5 wide was therefore fed by p5.bmp.
class ListedStartTest : public BoardFixture {
  protected:
    // The base goes first because the name check below needs its window, and the folder is entered
    // before pictures are written into it. A fatal failure inside enter() returns from that call
    // alone, so the macro is what ends the set-up here.
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(folder_.enter());
        for (int line = 1; line <= 17; ++line)
            writePicture(QStringLiteral("p%1.bmp").arg(line), line);
        // The names are the window's: empty in a new one.
        for (const QByteArray& name : form().listedStart().PictureNames)
            ASSERT_TRUE(name.isEmpty());
    }

  public:
    // A bitmap `width` pixels wide, so that a cell's picture tells its line.
    void writePicture(const QString& name, int width) {
        // The remainder keeps the hue within the 0 to 359 that fromHsv accepts: width 17 gives
        // 340, width 40 gives 800 % 360 = 80.
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(width * 20 % 360, 200, 200));
        // The format is given outright, so what is written does not depend on how the name ends.
        ASSERT_TRUE(image.save(QDir(folder_.work()).filePath(name), "BMP")) << name.toStdString();
    }
    // Encoded for the system calls, which take bytes rather than a QString.
    QByteArray listPath() const { return QFile::encodeName(folder_.listFile()); }
    void writeList(const QByteArray& bytes) { folder_.writeList(bytes); }
    // Static and public because the case tables below call it before a fixture exists. With the
    // default line end the first line is "p1.bmp\r\n", 8 bytes long; cases that swap that line
    // rely on this when they call mid(8).
    static QByteArray standardList(const char* end = "\r\n") {
        QByteArray bytes;
        for (int line = 1; line <= 17; ++line)
            bytes += "p" + QByteArray::number(line) + ".bmp" + end;
        return bytes;
    }

  protected:
    // Goes through the menu item rather than calling the start directly, so the item's connection
    // is tested too. The tests look at the board as soon as this returns, without running an event
    // loop.
    void startListed() {
        QAction* item = form().menuItem(QStringLiteral("Metdoordepcgekozenplaatjesspelen1"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // A game in progress with other pictures: pair 1 found, cell 3 open,
    // the overlay up, the clock at 77.
    void gameInProgress() {
        // 40 is a width that none of p1.bmp to p17.bmp has, so a cell that kept its old picture
        // cannot pass for one that was loaded.
        writePicture(QStringLiteral("old.bmp"), 40);
        for (int k = 1; k <= CellCount; ++k)
            LoadPictureFile(form().Image(k), "old.bmp");
        marker(1).show();
        marker(4).show();
        // An open cell is a hidden cover together with a set flag; both are changed so that a
        // start has to put back both.
        cover(3).hide();
        arrange(board()).opened(3) = 1;
        overlay().show();
        board().StartClock();
        // Set after the clock is started, so that 77 stands whatever starting it does to the time.
        arrange(board()).timeLeft() = 77;
        // The label is separate from the time left and no tick has run yet, so it is brought in
        // step by hand.
        form().label1().setCaption(QStringLiteral("77"));
    }

    // Copies values, so a later start does not change a snapshot already taken. Comparing two of
    // them shows what the start in between touched.
    BoardState state() {
        BoardState s;
        for (int k = 1; k <= CellCount; ++k) {
            s.pictures[size_t(k)] = form().Image(k).picture();
            s.opened[size_t(k)] = arrange(board()).opened(k);
        }
        for (int k = 1; k <= 69; ++k)
            s.shapes[size_t(k)] = form().Shape(k).visible();
        s.timeLeft = board().timeLeft();
        s.running = form().Timer1().enabled();
        s.label = form().label1().caption();
        return s;
    }

    // Gives -1 for a cell without a picture, which no file's width can equal, so an empty cell
    // fails a width check instead of crashing it.
    int widthOf(int k) {
        const Picture* picture = form().Image(k).picture();
        return picture ? picture->naturalSize().width() : -1;
    }

    ListFolder folder_;
};

// Starts from a game in progress rather than a fresh board, so that covers, markers, flags and
// time each have something to be reset from.
TEST_F(ListedStartTest, FillsEachCellFromItsLineAndStartsTheGame) {
    writeList(standardList());
    gameInProgress();
    const BoardState before = state();
    startListed();
    // The streamed text is evaluated only when the check fails, that is when there is a box, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().text.toStdString();
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_EQ(widthOf(k), LineByPlace[size_t(k - 1)]) << "cell " << k;
        EXPECT_NE(form().Image(k).picture(), before.pictures[size_t(k)]) << "cell " << k;
    }
    // The two cells of a pair share the one picture of their file; the
    // cells of different lines do not.
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_EQ(form().Image(k).picture(), form().Image(partnerOf(k)).picture());
        if (k > 1 && LineByPlace[size_t(k - 1)] != LineByPlace[0]) {
            EXPECT_NE(form().Image(k).picture(), form().Image(1).picture());
        }
    }
    for (int line = 1; line <= 17; ++line)
        EXPECT_EQ(form().listedStart().PictureNames[size_t(line - 1)],
                  "p" + QByteArray::number(line) + ".bmp");
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_EQ(visibleMarkers(), 0);
    EXPECT_EQ(openedFlags(), 0);
    EXPECT_TRUE(overlay().visible()) << "the turn overlay is left alone";
    // The start sets the time to 120 but does not write the label, which keeps the old 77 until
    // the first tick shows 119.
    EXPECT_EQ(form().label1().caption(), QStringLiteral("77"));
    EXPECT_EQ(board().timeLeft(), 120);
    EXPECT_TRUE(form().Timer1().enabled());
    // Ticked by hand, so the test does not wait for real time to pass.
    form().Timer1().tick();
    EXPECT_EQ(form().label1().caption(), QStringLiteral("119"));
}

// A list that must load without an error box, with the picture width each cell must then have.
struct SuccessCase {
    const char* name;
    QByteArray list;
    // A function, because some lists give each cell its own line's width and others give one width
    // to the whole board.
    std::function<int(int cell)> width; // expected picture width per cell
};

// Joins the fixture with the parameter, so that the test body can use both the board and its case.
class ListedStartSuccess : public ListedStartTest,
                           public ::testing::WithParamInterface<SuccessCase> {};

// The capital-named file and the subfolder are made for each case, though one case apiece needs
// them. Width 23 belongs to no numbered picture, so it cannot be reached by loading the wrong
// file.
TEST_P(ListedStartSuccess, Loads) {
    writePicture(QStringLiteral("CAT.BMP"), 23);
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
    const SuccessCase& c = GetParam();
    writeList(c.list);
    startListed();
    EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().text.toStdString();
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(widthOf(k), c.width(k)) << "cell " << k;
    EXPECT_EQ(board().timeLeft(), 120);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListedStartSuccess,
    ::testing::Values(
        SuccessCase{"LfLineEnds", ListedStartTest::standardList("\n"),
                    [](int k) { return LineByPlace[size_t(k - 1)]; }},
        SuccessCase{"LastLineWithoutLineEnd", ListedStartTest::standardList().chopped(2),
                    [](int k) { return LineByPlace[size_t(k - 1)]; }},
        SuccessCase{"TwentyLines", ListedStartTest::standardList() + "nothing.gif\r\nx\r\n\r\n",
                    [](int k) { return LineByPlace[size_t(k - 1)]; }},
        SuccessCase{"CapitalsLoad", QByteArray("CAT.BMP\n").repeated(17), [](int) { return 23; }},
        SuccessCase{"RelativeToTheCurrentFolder", QByteArray("./sub/../p9.bmp\n").repeated(17),
                    [](int) { return 9; }}),
    [](const ::testing::TestParamInfo<SuccessCase>& param) {
        // The case name becomes part of the test's name, so it has to be letters, digits or
        // underscores and differ from the others.
        return std::string(param.param.name);
    });

TEST_F(ListedStartTest, AbsoluteNamesAndTwiceInARow) {
    QByteArray list;
    for (int line = 1; line <= 17; ++line)
        list += QFile::encodeName(folder_.work()) + "/p" + QByteArray::number(18 - line) + ".bmp\n";
    writeList(list);
    startListed();
    const BoardState first = state();
    // Takes the time off 120, so that finding 120 at the end proves the second start reset it.
    form().Timer1().tick();
    startListed();
    EXPECT_TRUE(boxes_.shown().empty());
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_EQ(widthOf(k), 18 - LineByPlace[size_t(k - 1)]) << "cell " << k;
        EXPECT_NE(form().Image(k).picture(), first.pictures[size_t(k)]) << "loaded afresh";
    }
    EXPECT_EQ(board().timeLeft(), 120);
}

// A start that fails: the error box, the cells before the failing one
// loaded, everything else as it was.
struct FailureCase {
    const char* name;
    // Runs after the set-up, inside the entered folder, and puts the failing list or file in
    // place. It gets the fixture for its public writers and the root for the list's own location.
    std::function<void(ListedStartTest& test, const QString& root)> prepare;
    // Built at run time, because the temporary folder's path is part of some messages and is not
    // known when the table is made.
    std::function<QString(const QString& work)> message;
    int cellsLoaded;
};

class ListedStartFailure : public ListedStartTest,
                           public ::testing::WithParamInterface<FailureCase> {};

// The snapshot is taken after the case and the game are both set up, so the differences found
// later come from the start alone.
TEST_P(ListedStartFailure, StopsAndKeepsTheRest) {
    const FailureCase& c = GetParam();
    c.prepare(*this, folder_.root());
    gameInProgress();
    // A mark in the last name, to tell later whether the start got as far as storing names.
    form().listedStart().PictureNames[16] = "left over";
    const BoardState before = state();
    startListed();
    // Fatal, because the next checks read the first box.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].kind, ShownBox::Kind::Error);
    EXPECT_EQ(boxes_.shown()[0].text.toStdString(), c.message(folder_.work()).toStdString());
    const BoardState after = state();
    for (int k = 1; k <= CellCount; ++k) {
        if (k <= c.cellsLoaded) {
            // The width alone would not show that the untouched cells kept their very picture, so
            // both halves compare pointers; the loaded half also checks that the right line was
            // used.
            EXPECT_NE(after.pictures[size_t(k)], before.pictures[size_t(k)]) << "cell " << k;
            EXPECT_EQ(widthOf(k), LineByPlace[size_t(k - 1)]) << "cell " << k;
        } else {
            EXPECT_EQ(after.pictures[size_t(k)], before.pictures[size_t(k)]) << "cell " << k;
        }
    }
    EXPECT_EQ(after.shapes, before.shapes) << "covers, markers and overlay unchanged";
    EXPECT_EQ(after.opened, before.opened);
    EXPECT_EQ(after.timeLeft, 77);
    EXPECT_TRUE(after.running);
    EXPECT_EQ(after.label, before.label);
    // Picked by the case's name: a new case that fails on opening or reading the list should begin
    // with "List" to get this check, and one that fails on a picture should not, since the names
    // have been read by then.
    if (c.cellsLoaded == 0 && QString::fromLatin1(c.name).startsWith(QStringLiteral("List"))) {
        EXPECT_EQ(form().listedStart().PictureNames[16], "left over")
            << "a failed list reads no further names";
    }
}

// Both values go in with one arg() call, so a "%2" that happened to be in the path would not be
// taken for the place of the reason.
QString cannotOpen(const QString& path, const char* why) {
    return QStringLiteral("Cannot open file \"%1\". %2.").arg(path, QString::fromLatin1(why));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ListedStartFailure,
    ::testing::Values(
        FailureCase{"ListMissing", [](ListedStartTest&, const QString&) {},
                    [](const QString&) { return QStringLiteral("File not found."); }, 0},
        FailureCase{"ListPathThroughAFile",
                    [](ListedStartTest&, const QString& root) {
                        // The list is a link to a path that runs through an ordinary file as if it
                        // were a folder, which the system refuses differently from a file that is
                        // missing.
                        QFile file(root + "/plain");
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        ASSERT_TRUE(QFile::link(root + "/plain/x", root + "/plaatjes.txt"));
                    },
                    [](const QString&) { return QStringLiteral("Invalid filename."); }, 0},
        FailureCase{"ListIsAFolder",
                    [](ListedStartTest&, const QString& root) {
                        // 21 in the expected message is Linux's error number for a folder used as
                        // a file.
                        ASSERT_TRUE(QDir(root).mkdir("plaatjes.txt"));
                    },
                    [](const QString&) { return QStringLiteral("I/O error 21."); }, 0},
        FailureCase{"ListLinkLoop",
                    [](ListedStartTest&, const QString& root) {
                        // A link that points at itself can never be resolved; Linux reports that
                        // as error 40.
                        ASSERT_TRUE(QFile::link(root + "/plaatjes.txt", root + "/plaatjes.txt"));
                    },
                    [](const QString&) { return QStringLiteral("I/O error 40."); }, 0},
        FailureCase{
            "TwelveLines",
            [](ListedStartTest& test, const QString&) {
                QByteArray list;
                for (int line = 1; line <= 12; ++line)
                    list += "p" + QByteArray::number(line) + ".bmp\r\n";
                test.writeList(list);
            },
            [](const QString&) { return QStringLiteral("Unknown picture file extension (.)"); },
            18},
        FailureCase{
            "TrailingBlank",
            [](ListedStartTest& test, const QString&) {
                // mid(8) drops the standard first line so that the altered one takes its place.
                // The blank before the line end is kept as part of the name and therefore shows up
                // in the extension.
                test.writeList("p1.bmp \r\n" + ListedStartTest::standardList().mid(8));
            },
            [](const QString&) { return QStringLiteral("Unknown picture file extension (.bmp )"); },
            0},
        FailureCase{
            "UnsupportedExtension",
            [](ListedStartTest& test, const QString&) {
                // No cat.GIF exists, yet the message is about the extension: that is judged before
                // the file is looked for, and is quoted in the case it was typed.
                test.writeList("cat.GIF\r\n" + ListedStartTest::standardList().mid(8));
            },
            [](const QString&) { return QStringLiteral("Unknown picture file extension (.GIF)"); },
            0},
        FailureCase{"MissingPictureOnLineFive",
                    [](ListedStartTest& test, const QString&) {
                        QByteArray list = ListedStartTest::standardList();
                        // Changes one line, since "p15.bmp" does not contain "p5.bmp".
                        list.replace("p5.bmp", "nothere.bmp");
                        test.writeList(list);
                    },
                    [](const QString& work) {
                        return cannotOpen(work + "/nothere.bmp", "No such file or directory");
                    },
                    8},
        FailureCase{"MissingAbsolutePicture",
                    [](ListedStartTest& test, const QString& root) {
                        // Neither "gone" nor "x" exists. The ".." is resolved in the text of the
                        // path, so the message names the folder above work followed by x/p1.bmp,
                        // with "gone" no longer in it.
                        test.writeList(QFile::encodeName(root) + "/gone/../x/p1.bmp\n" +
                                       ListedStartTest::standardList().mid(8));
                    },
                    [](const QString& work) {
                        return cannotOpen(QDir::cleanPath(work + "/../x/p1.bmp"),
                                          "No such file or directory");
                    },
                    0},
        FailureCase{
            "PictureIsAFolder",
            [](ListedStartTest& test, const QString&) {
                ASSERT_TRUE(QDir().mkdir("dir.bmp"));
                test.writeList("dir.bmp\n" + ListedStartTest::standardList().mid(8));
            },
            [](const QString& work) { return cannotOpen(work + "/dir.bmp", "Is a directory"); }, 0},
        FailureCase{"PictureNotABitmap",
                    [](ListedStartTest& test, const QString&) {
                        QFile file("bad.bmp");
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write("not a bitmap at all");
                        file.close();
                        QByteArray list = ListedStartTest::standardList();
                        list.replace("p3.bmp", "bad.bmp");
                        test.writeList(list);
                    },
                    [](const QString&) { return QStringLiteral("Bitmap image is not valid."); }, 2},
        FailureCase{"NulByteInAName",
                    [](ListedStartTest& test, const QString&) {
                        // The system would open p1.bmp, which is not the file named.
                        test.writeList(QByteArray("p1.bmp\0.bmp\n", 12) +
                                       ListedStartTest::standardList().mid(8));
                    },
                    [](const QString& work) {
                        // The message shows the zero byte as a replacement character and goes on
                        // to the end of the name. The list's explicit length of 12 (6 + 1 + 4 + 1)
                        // is what carries the bytes after the zero into the file.
                        return cannotOpen(work + "/p1.bmp" + QChar::ReplacementCharacter + ".bmp",
                                          "Invalid argument");
                    },
                    0},
        FailureCase{"NameLongerThanAnyPathOnLineNine",
                    [](ListedStartTest& test, const QString&) {
                        QByteArray list = ListedStartTest::standardList();
                        // A million letters exceed the system's limit for a file name, and the
                        // message must still carry the whole name uncut.
                        list.replace("p9.bmp", QByteArray(1000000, 'n') + ".bmp");
                        test.writeList(list);
                    },
                    [](const QString& work) {
                        return cannotOpen(work + "/" + QString(1000000, u'n') + ".bmp",
                                          "File name too long");
                    },
                    12},
        FailureCase{"ByteOrderMarkOnTheFirstLine",
                    [](ListedStartTest& test, const QString&) {
                        // The three bytes are the UTF-8 form of U+FEFF. They are not skipped but
                        // become the start of the first name, so p1.bmp is not found.
                        test.writeList("\xEF\xBB\xBF" + ListedStartTest::standardList());
                    },
                    [](const QString& work) {
                        return cannotOpen(work + "/" + QChar(0xFEFF) + "p1.bmp",
                                          "No such file or directory");
                    },
                    0}),
    [](const ::testing::TestParamInfo<FailureCase>& param) {
        return std::string(param.param.name);
    });

// Files are opened with an ordinary user's rights while this lives: run as
// root (as CI is), which reads any file, the effective user becomes
// "nobody". The real user stays root, so root's rights come back at the end.
// (A child process set to nobody would have to fork a process whose Qt
// threads may hold locks; the effective user changes for all threads.)
class OrdinaryUser {
  public:
    // For a user who is not root this does nothing and does not count as failed: the permissions
    // already apply to that user. Without an entry for "nobody" the number 65534 is used instead.
    OrdinaryUser() {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        dropped_ = ::seteuid(nobody ? nobody->pw_uid : 65534) == 0;
        failed_ = !dropped_;
    }
    ~OrdinaryUser() {
        // Rights are given back only if they were dropped here; otherwise there is nothing to
        // undo.
        if (dropped_ && ::seteuid(0) != 0)
            std::abort(); // the rest of the tests would run as nobody
    }
    // A copy would give root's rights back when the first of the two ended, while the other still
    // counted on them being dropped.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    bool failed() const { return failed_; }

  private:
    // Tells the destructor whether there is something to restore; it stays false both when nothing
    // was needed and when the change failed.
    bool dropped_ = false;
    bool failed_ = false;
};

TEST_F(ListedStartTest, UnreadableListAndPicture) {
    writeList(ListedStartTest::standardList());
    // The folders are open to every user, so only the files' own
    // permissions can keep an ordinary user out.
    for (const QString& folder : {folder_.root(), folder_.work()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // Mode 0 shuts out the file's owner as well, so the test also holds when it is run by an
    // ordinary user who owns the files.
    ASSERT_EQ(::chmod(listPath().constData(), 0), 0);
    {
        // The block ends the drop before the next chmod, which needs the owner's or root's rights.
        OrdinaryUser user;
        ASSERT_FALSE(user.failed()) << "cannot take an ordinary user's rights";
        startListed();
    }
    // Made readable again, so that the second start gets past the list and fails on the picture
    // instead.
    ASSERT_EQ(::chmod(listPath().constData(), 0644), 0);
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Error),
              std::vector<QString>{QStringLiteral("File access denied.")});
    // Cleared so that the second check sees the second start's box alone.
    boxes_.clear();
    ASSERT_EQ(::chmod("p1.bmp", 0), 0);
    {
        OrdinaryUser user;
        ASSERT_FALSE(user.failed()) << "cannot take an ordinary user's rights";
        startListed();
    }
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Error),
              std::vector<QString>{cannotOpen(folder_.work() + "/p1.bmp", "Permission denied")});
    EXPECT_EQ(form().Image(1).picture(), nullptr);
}

TEST_F(ListedStartTest, RefusedTimerLoadsThePicturesButResetsNothing) {
    gameInProgress();
    writeList(ListedStartTest::standardList());
    // The game in progress runs out, so that the start asks for a timer.
    arrange(board()).timeLeft() = 1;
    // Takes the last second off, which ends the game and stops the timer. With the timer still
    // running the start would not have to ask for one, and the refusal below would go untested.
    form().Timer1().tick();
    ASSERT_FALSE(form().Timer1().enabled());
    // Drops whatever the end of the game may have shown, leaving the start's own box to be
    // checked.
    boxes_.clear();
    // Refused from here on, because the game set up above needed a working timer.
    timer().setRefusing(true);
    const BoardState before = state();
    startListed();
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Error),
              std::vector<QString>{QStringLiteral("Not enough timers available.")});
    const BoardState after = state();
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(widthOf(k), LineByPlace[size_t(k - 1)]) << "cell " << k;
    // The pictures and the time are already new when the timer is refused, while covers, markers
    // and open flags are still as the ended game left them: those are reset only after the timer
    // has been granted.
    EXPECT_EQ(board().timeLeft(), 120);
    EXPECT_EQ(after.shapes, before.shapes);
    EXPECT_EQ(after.opened, before.opened);
    // Checked at both the timer and the board, so that neither believes a clock is running after
    // the refusal.
    EXPECT_FALSE(timer().enabled());
    EXPECT_FALSE(board().clockRunning());
}

} // namespace
} // namespace duovak::testing
