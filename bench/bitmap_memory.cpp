// A listed start's bitmap memory: an 8192 x 8192 RLE8 bitmap of about half
// a megabyte, named on all 17 lines, loaded into the 34 cells the way the
// board loads a cell (read and decode the file, then prepare it for the
// drawn size and draw it). Prints the peak resident memory beyond what the
// process held before the first load.
//
//   bench_bitmap_memory [--side N] [--dir DIR]
#include "pictures/load_picture.h"
#include "process_memory.h"
#include "writers/bmp_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace duovak;
using bench::resetPeak;
using bench::statusKb;

namespace {

constexpr int Cells = 34;
constexpr int CellSide = 97;

// Bands of a few colours, each 8 runs of 255 pixels wide, so a row takes as
// few runs as the encoding allows: about half a megabyte at 8192 a side.
void writeBitmap(const QString& path, int side) {
    QImage image(side, side, QImage::Format_Indexed8);
    image.setColorTable(
        {qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(30, 60, 200), qRgb(240, 220, 0)});
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < side; ++x)
            line[x] = uchar((x / 2040 + y / 1024) % 4);
    }
    writers::BmpOptions options;
    options.bitsPerPixel = 8;
    options.compression = writers::BmpCompression::Rle8;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writers::writeBmp(image, options)) < 0)
        std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int side = 8192;
    QString dir = QDir::tempPath();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--side") == 0)
            side = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--dir") == 0)
            dir = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QString path = dir + QStringLiteral("/duovak-bench-rle8-%1.bmp").arg(side);
    // The writer needs the whole image; a child makes the file, so its
    // memory is not part of what is measured here.
    if (!QFile::exists(path)) {
        const pid_t child = fork();
        if (child == 0) {
            writeBitmap(path, side);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    const qint64 fileBytes = QFileInfo(path).size();

    // The cells draw into one board-sized image, as the board surface does.
    QImage board(937, 641, QImage::Format_RGB32);
    board.fill(Qt::gray);
    resetPeak();
    const long before = statusKb("VmHWM:");

    QElapsedTimer timer;
    timer.start();
    std::vector<std::shared_ptr<Picture>> cells;
    QPainter painter(&board);
    for (int cell = 0; cell < Cells; ++cell) {
        std::shared_ptr<Picture> picture = loadPicture(path.toLocal8Bit());
        // Fitted into the cell: a square picture fills it.
        const QSize drawn(CellSide, CellSide);
        picture->prepare(drawn);
        picture->draw(painter, QRect(QPoint(cell % 7 * 104, cell / 7 * 104), drawn));
        cells.push_back(std::move(picture));
    }
    painter.end();
    const qint64 elapsed = timer.elapsed();
    const long peak = statusKb("VmHWM:");
    const long now = statusKb("VmRSS:");

    std::printf("%d x %d RLE8 bitmap, %lld bytes, in %d cells\n", side, side,
                static_cast<long long>(fileBytes), Cells);
    std::printf("load and first draw of all cells: %lld ms\n", static_cast<long long>(elapsed));
    std::printf("peak resident growth: %.1f MB (held after loading: %.1f MB)\n",
                double(peak - before) / 1024.0, double(now - before) / 1024.0);
    return 0;
}
