// Nothing on disk can make a load wait: a pipe whose writer stays silent is
// a stream read error after a short time, the list file likewise; what is
// not a regular file is read only as far as its format can need.
#include "core/error.h"
#include "game/starts/picture_list.h"
#include "pictures/load_picture.h"
#include "pictures/loading/picture_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace duovak;

namespace {

std::string errorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

// A named pipe with a writer that keeps it open and writes nothing.
class SilentPipe {
  public:
    explicit SilentPipe(const QString& path) : path_(QFile::encodeName(path)) {
        ok_ = ::mkfifo(path_.constData(), 0600) == 0;
        // Opening the read end first keeps the writer's open from blocking.
        reader_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        writer_ = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
    }
    ~SilentPipe() {
        ::close(writer_);
        ::close(reader_);
    }
    bool ok() const { return ok_ && writer_ >= 0; }
    const QByteArray& name() const { return path_; }

  private:
    QByteArray path_;
    bool ok_ = false;
    int reader_ = -1;
    int writer_ = -1;
};

TEST(PictureFile, ASilentPipeIsAStreamReadErrorWithinTheTimeAllowed) {
    QTemporaryDir dir;
    for (const char* name : {"pipe.jpg", "pipe.bmp", "pipe.wmf"}) {
        SCOPED_TRACE(name);
        SilentPipe pipe(dir.filePath(name));
        ASSERT_TRUE(pipe.ok());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(errorOf([&] { loadPicture(pipe.name()); }), "Stream read error");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST(PictureFile, APipeWithoutAWriterReadsAsAnEmptyFile) {
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.filePath("lonely.jpg"));
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    EXPECT_EQ(errorOf([&] { loadPicture(name); }),
              "JPEG error #" + std::to_string(JERR_INPUT_EMPTY));
}

TEST(PictureFile, ADeviceBeyondItsBoundIsAStreamReadError) {
    if (!QFile::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero";
    EXPECT_EQ(errorOf([] { PictureFile::open("/dev/zero", 1 << 20); }), "Stream read error");
}

TEST(PictureListFile, ASilentPipeAsTheListFailsWithinTheTimeAllowed) {
    QTemporaryDir dir;
    SilentPipe pipe(dir.filePath("plaatjes.txt"));
    ASSERT_TRUE(pipe.ok());
    const auto start = std::chrono::steady_clock::now();
    const std::string message = errorOf([&] {
        PictureListFile list(pipe.name());
        list.reader().readName();
        list.checkRead();
    });
    EXPECT_EQ(message, pictureListErrorMessage(ETIMEDOUT));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Cells that name the same file share one picture: by the same name or by
// another name of the same file; other files get their own, and a failing
// name fails again at every cell that asks for it.
TEST(StartLoads, CellsOfOneFileShareOneLoad) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.bmp");
    const QString b = dir.filePath("b.bmp");
    for (const QString& path : {a, b}) {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "BMP"));
    }
    ASSERT_EQ(::link(QFile::encodeName(a).constData(),
                     QFile::encodeName(dir.filePath("also-a.bmp")).constData()),
              0);
    StartLoads loads;
    const auto first = loads.load(QFile::encodeName(a));
    EXPECT_EQ(loads.load(QFile::encodeName(a)), first);
    EXPECT_EQ(loads.load(QFile::encodeName(dir.filePath("also-a.bmp"))), first);
    EXPECT_NE(loads.load(QFile::encodeName(b)), first);
    EXPECT_EQ(loads.fileCount(), 2);
    const QByteArray missing = QFile::encodeName(dir.filePath("missing.bmp"));
    const std::string message = errorOf([&] { loads.load(missing); });
    EXPECT_EQ(message.rfind("Cannot open file", 0), 0u) << message;
    EXPECT_EQ(errorOf([&] { loads.load(missing); }), message);
    // A new start reads afresh.
    StartLoads next;
    EXPECT_NE(next.load(QFile::encodeName(a)), first);
}

} // namespace
