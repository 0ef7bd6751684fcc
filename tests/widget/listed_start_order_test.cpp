// The listed start through the window, whose files are read and checked
// side by side: it still loads in cell order and stops at the first cell
// that fails, and what the player does meanwhile comes after it.
#include "controls/picture_control.h"
#include "support/board_fixture.h"
#include "support/clock_seams.h"
#include "support/list_folder.h"
#include "support/metafile_test_support.h"
#include "writers/metafile_writer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTimerEvent>

namespace duovak::testing {
namespace {

class ListedStartOrder : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(folder_.enter());
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder_.work()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeBitmap(const QString& name, int width) {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(QDir(folder_.work()).filePath(name), "BMP"));
    }
    // Lines 1 to 17 name `names`, the rest p<line>.bmp.
    void writeList(const std::map<int, QByteArray>& names) {
        QByteArray list;
        for (int line = 1; line <= 17; ++line) {
            const auto it = names.find(line);
            list +=
                (it != names.end() ? it->second : "p" + QByteArray::number(line) + ".bmp") + "\n";
        }
        folder_.writeList(list);
    }
    void startListed() {
        QAction* item = form().menuItem(QStringLiteral("Metdoordepcgekozenplaatjesspelen1"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
    int widthOf(int k) {
        const Picture* picture = form().Image(k).picture();
        return picture ? picture->naturalSize().width() : -1;
    }

    ListFolder folder_;
};

TEST_F(ListedStartOrder, TheFirstCellThatFailsStopsTheStartWhicheverFileAnswersFirst) {
    for (int line = 1; line <= 17; ++line)
        writeBitmap(QStringLiteral("p%1.bmp").arg(line), line);
    write(QStringLiteral("slow.emf"), test::lyingMetafile(100000));
    write(QStringLiteral("broken.bmp"), QByteArray("BM") + QByteArray(60, '\x7f'));
    // Line 2 feeds cells 2 and 7, line 3 cells 3 and 8; every later line
    // fails at once.
    std::map<int, QByteArray> names = {{2, "slow.emf"}};
    for (int line = 3; line <= 17; ++line)
        names[line] = "broken.bmp";
    writeList(names);
    startListed();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().text, QStringLiteral("Metafile is not valid."));
    EXPECT_EQ(widthOf(1), 1);
    for (int k = 2; k <= CellCount; ++k)
        EXPECT_EQ(form().Image(k).picture(), nullptr) << "cell " << k;
    EXPECT_FALSE(form().Timer1().enabled());
}

TEST_F(ListedStartOrder, APressAndATickGivenDuringTheStartComeAfterIt) {
    for (int line = 1; line <= 17; ++line)
        writeBitmap(QStringLiteral("p%1.bmp").arg(line), line);
    writeList({});
    board().StartClock();
    arrange(board()).timeLeft() = 50;
    // Queued before the command runs, as the window system queues what the
    // player does while it runs.
    const QPoint at = cellRect(5).center();
    QCoreApplication::postEvent(&form().surface(),
                                new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&timer(), new QTimerEvent(timer().systemId()));
    startListed();
    // The command's steps ran to their end with neither in between.
    EXPECT_EQ(board().timeLeft(), 120);
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_EQ(openedFlags(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(board().timeLeft(), 119);
    EXPECT_EQ(form().label1().caption(), QStringLiteral("119"));
    EXPECT_EQ(visibleCovers(), 33);
    EXPECT_EQ(openedFlags(), 1);
    EXPECT_TRUE(boxes_.shown().empty());
}

} // namespace
} // namespace duovak::testing
