// A start's loads told the names ahead: the files are read and checked side
// by side, and every load gives what it would give without that, whatever
// order the answers come back in.
#include "core/error.h"
#include "pictures/load_picture.h"
#include "pictures/loading/decode_queue.h"
#include "support/metafile_test_support.h"
#include "writers/bmp_writer.h"
#include "writers/metafile_writer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duovak {
namespace {

using Jobs = std::vector<std::shared_ptr<DecodeJob>>;

// Each file's answer given at once, the last file's first: every answer
// after a load's own is in before it.
void lastFirst(const Jobs& jobs) {
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it)
        (*it)->runHere();
}

class StartLoadsAhead : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (int width = 1; width <= 3; ++width) {
            QImage image(width, 2, QImage::Format_RGB32);
            image.fill(Qt::blue);
            write("good" + QString::number(width) + ".bmp", writers::writeBmp(image));
        }
        QByteArray bad = writers::writeBmp(QImage(4, 4, QImage::Format_RGB32));
        bad[14] = 7; // an info header of 7 bytes is of no kind
        write("bad.bmp", bad);
        const QByteArray whole = writers::writeBmp(QImage(40, 40, QImage::Format_RGB32));
        write("cut.bmp", whole.left(whole.size() - 100));
        write("lying.emf", test::lyingMetafile(20000));
        ASSERT_EQ(::link(name("good1.bmp").constData(), name("also-good1.bmp").constData()), 0);
    }

    QByteArray name(const QString& file) const { return QFile::encodeName(dir_.filePath(file)); }
    void write(const QString& file, const QByteArray& bytes) {
        QFile out(dir_.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // What the loads of `files`, in order, give until the first fails: the
    // width of each picture, then the message.
    static std::vector<std::string> outcomes(StartLoads& loads,
                                             const std::vector<QByteArray>& names) {
        std::vector<std::string> seen;
        for (const QByteArray& n : names) {
            try {
                seen.push_back(std::to_string(loads.load(n)->naturalSize().width()));
            } catch (const Error& error) {
                seen.emplace_back(error.what());
                break;
            }
        }
        return seen;
    }

    QTemporaryDir dir_;
};

TEST_F(StartLoadsAhead, EachLoadGivesWhatItWouldWithoutLookingAhead) {
    struct Case {
        const char* title;
        std::vector<QString> files;
        std::vector<std::string> expected;
    };
    const std::string cannotOpen = "Cannot open file \"" +
                                   dir_.filePath("missing.bmp").toStdString() +
                                   "\". No such file or directory";
    const std::vector<Case> cases = {
        {"all load",
         {"good1.bmp", "good2.bmp", "good1.bmp", "also-good1.bmp"},
         {"1", "2", "1", "1"}},
        // The later files fail at once, the metafile only at its end: the
        // first failure in load order is the one raised.
        {"a slow failure first",
         {"good2.bmp", "lying.emf", "bad.bmp", "cut.bmp"},
         {"2", "Metafile is not valid"}},
        {"a fast failure later", {"good3.bmp", "cut.bmp", "lying.emf"}, {"3", "Stream read error"}},
        {"a missing file", {"good1.bmp", "missing.bmp", "bad.bmp"}, {"1", cannotOpen}},
        {"an extension no format reads",
         {"good1.bmp", "x.gif", "bad.bmp"},
         {"1", "Unknown picture file extension (.gif)"}},
        {"a failure after the first",
         {"good1.bmp", "good2.bmp", "bad.bmp", "lying.emf"},
         {"1", "2", "Bitmap image is not valid"}},
    };
    DecodeQueue queue(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<QByteArray> names;
        for (const QString& file : c.files)
            names.push_back(name(file));
        StartLoads plain;
        EXPECT_EQ(outcomes(plain, names), c.expected);
        // On the workers as the program runs them, with the answers given
        // last first, and with none given ahead (each load takes its own).
        StartLoads onQueue({}, {}, &queue);
        StartLoads reversed({}, {}, lastFirst);
        StartLoads untaken({}, {}, [](const Jobs&) {});
        for (StartLoads* loads : {&onQueue, &reversed, &untaken}) {
            loads->expect(names);
            EXPECT_EQ(outcomes(*loads, names), c.expected);
        }
    }
}

TEST_F(StartLoadsAhead, CellsOfOneFileShareTheOneLoadItsAnswerGave) {
    const std::vector<QByteArray> names = {name("good1.bmp"), name("good2.bmp"), name("good1.bmp"),
                                           name("also-good1.bmp")};
    StartLoads loads({}, {}, lastFirst);
    loads.expect(names);
    const auto first = loads.load(names[0]);
    EXPECT_NE(loads.load(names[1]), first);
    EXPECT_EQ(loads.load(names[2]), first);
    EXPECT_EQ(loads.load(names[3]), first);
    EXPECT_EQ(loads.fileCount(), 2);
}

TEST_F(StartLoadsAhead, APipeIsReadOnlyWhenItsLoadComes) {
    // A pipe holding a whole bitmap, behind a file that fails: the start
    // stops before the pipe, which must keep its bytes for its writer's
    // reader, as a start without looking ahead leaves them.
    const QByteArray pipe = name("pipe.bmp");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    const QByteArray bitmap = writers::writeBmp(QImage(2, 2, QImage::Format_RGB32));
    ASSERT_EQ(::write(writer, bitmap.constData(), size_t(bitmap.size())), bitmap.size());
    {
        DecodeQueue queue(2);
        StartLoads loads({}, {}, &queue);
        const std::vector<QByteArray> names = {name("bad.bmp"), pipe};
        loads.expect(names);
        EXPECT_EQ(outcomes(loads, names), std::vector<std::string>{"Bitmap image is not valid"});
    }
    QByteArray left(bitmap.size() + 1, '\0');
    EXPECT_EQ(::read(reader, left.data(), size_t(left.size())), bitmap.size());
    ::close(writer);
    ::close(reader);
}

} // namespace
} // namespace duovak
