// The list file's reading rules, byte for byte, with reads split anywhere.
#include "core/error.h"
#include "game/starts/picture_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace duovak {
namespace {

using Names = std::array<QByteArray, PictureListLines>;

// Entries past the given names stay empty, which is what the tests expect for lines the file
// lacks. The index is unchecked, so `first` must not hold more than PictureListLines names.
Names namesOf(std::vector<QByteArray> first) {
    Names names;
    for (size_t i = 0; i < first.size(); ++i)
        names[i] = first[i];
    return names;
}

// Ends the last line too: lines(2, "\n") gives "p1.bmp\np2.bmp\n". The matching names without line
// ends come from numbered().
QByteArray lines(int count, const char* end) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "p" + QByteArray::number(i) + ".bmp" + end;
    return bytes;
}

std::vector<QByteArray> numbered(int count) {
    std::vector<QByteArray> names;
    for (int i = 1; i <= count; ++i)
        names.push_back("p" + QByteArray::number(i) + ".bmp");
    return names;
}

struct ListCase {
    const char* name;
    QByteArray bytes;
    std::vector<QByteArray> names; // the first names; the rest are empty
};

class PictureListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(PictureListTable, ReadsTheNames) {
    const ListCase& c = GetParam();
    const Names expected = namesOf(c.names);
    // Reads of one byte, a few bytes and a whole buffer put every byte at a
    // read boundary somewhere (a CR whose LF comes with the next read).
    for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(4096)}) {
        const Names got = readPictureNames(c.bytes, chunk);
        for (int i = 0; i < PictureListLines; ++i)
            EXPECT_EQ(got[size_t(i)], expected[size_t(i)])
                << "line " << i + 1 << ", reads of " << chunk << " bytes";
    }
}

// LF alone ends a line; CR is dropped wherever it stands; byte 0x1A ends the name but not the
// line, so "ab", 0x1A, "cd\nef" gives "ab" and "ef". Some literals are split after a hex escape
// because the escape would take a following hex digit, such as the c of "cat", as part of itself.
// The row with NUL bytes passes its length, 7 with the LF and 6 without, since a plain C string
// would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    LineRules, PictureListTable,
    ::testing::Values(
        ListCase{"CrLf", "a.bmp\r\nb.jpg\r\n", {"a.bmp", "b.jpg"}},
        ListCase{"LfAlone", "a.bmp\nb.jpg\n", {"a.bmp", "b.jpg"}},
        ListCase{"MixedLineEnds", "a.bmp\r\nb.jpg\nc.ico\r\n", {"a.bmp", "b.jpg", "c.ico"}},
        ListCase{"LastLineWithoutLineEnd", "a.bmp\nb.jpg", {"a.bmp", "b.jpg"}},
        ListCase{"LoneCrIsDropped", "a\rb.bmp\nc\r.jpg", {"ab.bmp", "c.jpg"}},
        ListCase{"CrCrLf", "a.bmp\r\r\nb", {"a.bmp", "b"}},
        ListCase{"CrAtTheEnd", "a.bmp\r", {"a.bmp"}},
        ListCase{"CrLfCrLf", "a\r\n\r\nb", {"a", "", "b"}},
        ListCase{"CtrlZMidLineSkipsTheRest",
                 "ab\x1a"
                 "cd\nef\n",
                 {"ab", "ef"}},
        ListCase{"CtrlZAtTheEnd", "a\nb\n\x1a", {"a", "b"}},
        ListCase{"CtrlZAfterTheLastLineEnd", "a\nb\x1a", {"a", "b"}},
        ListCase{"CtrlZOnALineOfItsOwn", "a\n\x1a\nb", {"a", "", "b"}},
        ListCase{"CtrlZAfterCtrlZ",
                 "a\x1a\x1a"
                 "b\nc",
                 {"a", "", "c"}},
        ListCase{"CrBeforeCtrlZ", "a\r\x1a rest\nb", {"a", "b"}},
        ListCase{"ByteOrderMarkStaysInTheFirstName",
                 "\xEF\xBB\xBF"
                 "cat.bmp\r\ndog.bmp",
                 {"\xEF\xBB\xBF"
                  "cat.bmp",
                  "dog.bmp"}},
        ListCase{"Utf16MarkAndNulBytesAreBytes",
                 QByteArray("\xFF\xFE"
                            "a\0.\0\n",
                            7),
                 {QByteArray("\xFF\xFE"
                             "a\0.\0",
                             6)}},
        ListCase{"BlanksAndTabsAreKept", "  cat.bmp \t\n\tdog.jpg", {"  cat.bmp \t", "\tdog.jpg"}},
        ListCase{"HighBytesAreKept", "caf\xE9.bmp\n\x80\xFF.jpg", {"caf\xE9.bmp", "\x80\xFF.jpg"}},
        ListCase{"EmptyFile", "", {}}, ListCase{"EmptyLines", "\n\nc.bmp\n", {"", "", "c.bmp"}},
        ListCase{"TwelveLines", lines(12, "\r\n"), numbered(12)},
        ListCase{"SeventeenLines", lines(17, "\n"), numbered(17)},
        ListCase{"TwentyLinesLastThreeIgnored", lines(20, "\r\n"), numbered(17)},
        ListCase{"LongName",
                 QByteArray(10000, 'x') + ".bmp\ny",
                 {QByteArray(10000, 'x') + ".bmp", "y"}}),
    [](const ::testing::TestParamInfo<ListCase>& param) { return std::string(param.param.name); });

// A source that hands out `bytes` and then fails with `error`.
PictureListReader::Source failingAfter(QByteArray bytes, int error) {
    // `done` lives in the lambda and changes, hence `mutable`. The first call delivers the bytes,
    // and each later one returns -1 with the error in `out`. The bytes have to fit into that first
    // call, as a remainder is not handed out later.
    return [bytes, error, done = false](char* buffer, qsizetype capacity, int& out) mutable {
        if (done) {
            out = error;
            return qsizetype(-1);
        }
        done = true;
        const qsizetype n = std::min(capacity, bytes.size());
        std::memcpy(buffer, bytes.constData(), size_t(n));
        return n;
    };
}

TEST(PictureListReader, AFailedReadEndsTheNamesAndKeepsTheError) {
    PictureListReader reader(failingAfter("a.bmp\nb.b", EIO));
    EXPECT_EQ(reader.readName(), "a.bmp");
    reader.nextLine();
    // The first name and its line end came with the successful read, so the failure has not been
    // met yet. The second name has no line end; looking for one forces the read that fails, and
    // the bytes before it still come back as a name.
    EXPECT_EQ(reader.error(), 0);
    EXPECT_EQ(reader.readName(), "b.b");
    EXPECT_EQ(reader.error(), EIO);
    reader.nextLine();
    EXPECT_EQ(reader.readName(), "");
    EXPECT_EQ(reader.error(), EIO);
}

TEST(PictureListReader, StopsAfterItsByteLimit) {
    const QByteArray endless(100, 'x');
    // This source never reports an end, so the limit alone stops the reader. At no more than 100
    // bytes a call, 250 takes at least three calls, so the limit has to count across reads.
    PictureListReader reader(
        [&](char* buffer, qsizetype capacity, int&) {
            const qsizetype n = std::min(capacity, endless.size());
            std::memcpy(buffer, endless.constData(), size_t(n));
            return n;
        },
        250);
    EXPECT_EQ(reader.readName(), QByteArray(250, 'x'));
    EXPECT_EQ(reader.error(), EFBIG);
    reader.nextLine();
    EXPECT_EQ(reader.readName(), "");
}

TEST(PictureListReader, TheLimitCountsOnlyWhatIsRead) {
    // The bytes after the 17th line are never needed, however many.
    const QByteArray bytes = lines(17, "\n") + QByteArray(5000, 'z');
    qsizetype at = 0;
    // The 17 lines take 9 x 7 + 8 x 8 = 127 bytes, and that exact size is the limit. A reader that
    // went on into the filler after the last line would report an error.
    PictureListReader reader(
        [&](char* buffer, qsizetype capacity, int&) {
            const qsizetype n = std::min(capacity, bytes.size() - at);
            std::memcpy(buffer, bytes.constData() + at, size_t(n));
            at += n;
            return n;
        },
        lines(17, "\n").size());
    for (int i = 0; i < PictureListLines; ++i) {
        reader.readName();
        reader.nextLine();
    }
    EXPECT_EQ(reader.error(), 0);
}

// Some error numbers have words of their own; the others give "I/O error" and the number itself.
// The 40 and 36 expected for ELOOP and ENAMETOOLONG are the Linux values.
TEST(PictureListErrorMessage, FollowsTheSystemsErrorNumber) {
    const std::vector<std::pair<int, std::string>> table = {
        {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},  {EPERM, "File access denied"},
        {EISDIR, "I/O error 21"},        {EIO, "I/O error 5"},
        {ELOOP, "I/O error 40"},         {EFBIG, "I/O error 27"},
        {ENAMETOOLONG, "I/O error 36"},
    };
    for (const auto& [error, message] : table)
        EXPECT_EQ(pictureListErrorMessage(error), message) << "errno " << error;
}

TEST(PictureListFile, ANamedPipeWithoutWriterReadsAsEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plaatjes.txt")));
    // Opening a pipe for reading normally blocks until a writer comes, so a blocking open would
    // show here as a hanging test, not as a failed check.
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    PictureListFile list(path); // must not wait for a writer
    for (int i = 0; i < PictureListLines; ++i) {
        EXPECT_EQ(list.reader().readName(), "");
        list.reader().nextLine();
    }
    // A pipe without a writer gives end of file, not an error, so the names are empty and the
    // final check has nothing to raise.
    EXPECT_NO_THROW(list.checkRead());
}

TEST(PictureListFile, OpenAndReadErrorsRaiseTheirMessages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* name) { return QFile::encodeName(dir.filePath(name)); };
    try {
        PictureListFile list(path("missing.txt"));
        ADD_FAILURE() << "a missing file opened";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    // A folder opens, but reading it fails.
    PictureListFile folder(QFile::encodeName(dir.path()));
    // A failed read does not throw here: readName gives an empty name, and the reader keeps the
    // error until checkRead turns it into an exception. Without that call a failed read would look
    // like an empty list.
    EXPECT_EQ(folder.reader().readName(), "");
    EXPECT_EQ(folder.reader().error(), EISDIR);
    try {
        folder.checkRead();
        ADD_FAILURE() << "reading a folder did not fail";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "I/O error 21");
    }
}

} // namespace
} // namespace duovak
