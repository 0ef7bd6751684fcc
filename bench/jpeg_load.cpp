// A listed start's JPEG work on the board: 34 phone-sized photos loaded into
// the 34 cells, then decoded for their first draw. Prints the user-interface
// thread's time, the time until every cell is ready, the peak memory beyond
// the empty board, and ratios against bare libjpeg on the same files.
//
//   bench_jpeg_load [--mp 12|48] [--threads N] [--dir CACHE]
#include "pictures/decode_queue.h"
#include "pictures/fitting.h"
#include "pictures/jpeg/jpeg_picture.h"
#include "pictures/load_picture_file.h"
#include "pictures/picture_formats.h"
#include "process_memory.h"
#include "writers/jpeg_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace duovak;
using bench::resetPeak;
using bench::statusKb;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Cells = 34;

// A board cell as the program's picture control holds its picture: fitted
// from the top-left corner, and told the drawn size as soon as it has it.
class Cell {
  public:
    explicit Cell(QRect rect) : rect_(rect) {}
    const Picture* picture() const { return picture_.get(); }
    QRect pictureRect() const {
        return {QPoint(0, 0), fitPicture(picture_->naturalSize(), rect_.size())};
    }
    void setPicture(std::shared_ptr<Picture> picture) {
        picture_ = std::move(picture);
        picture_->prepare(pictureRect().size());
    }
    void paint(QPainter& painter) const { picture_->draw(painter, pictureRect()); }

  private:
    QRect rect_;
    std::shared_ptr<Picture> picture_;
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Smooth light and colour over the frame, a few soft shapes and sensor noise:
// what a camera's encoder spends its bits on.
QImage photo(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB888);
    unsigned state = seed * 747796405u + 2891336453u;
    const double cx = (seed % 7 + 1) * width / 8.0;
    const double cy = (seed % 5 + 1) * height / 6.0;
    const double radius = 0.3 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state & 15) - 8;
            const double dx = x - cx;
            const double dy = y - cy;
            const bool inside = dx * dx + dy * dy < radius * radius;
            const int r = 40 + 160 * x / width + (inside ? 40 : 0);
            const int g = 60 + 120 * y / height + ((x / 97 + y / 89) % 2) * 12;
            const int b = inside ? 200 - 100 * y / height : 90 + 60 * (x + y) / (width + height);
            auto clamp = [](int v) { return uchar(v < 0 ? 0 : v > 255 ? 255 : v); };
            line[3 * x] = clamp(r + noise);
            line[3 * x + 1] = clamp(g + noise);
            line[3 * x + 2] = clamp(b + noise);
        }
    }
    return image;
}

// Writes the missing photos in a child process, so the generator's memory
// never counts against the board.
void ensurePhotos(const std::vector<QString>& paths, QSize size) {
    bool missing = false;
    for (const auto& p : paths)
        missing = missing || !QFile::exists(p);
    if (!missing)
        return;
    std::printf("generating %d photos of %dx%d ...\n", Cells, size.width(), size.height());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<std::thread> workers;
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned w = 0; w < n; ++w)
            workers.emplace_back([&, w] {
                for (size_t i = w; i < paths.size(); i += n) {
                    if (QFile::exists(paths[i]))
                        continue;
                    const QByteArray file =
                        writers::writeJpeg(photo(size.width(), size.height(), unsigned(i + 1)), {});
                    QFile out(paths[i] + ".part");
                    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
                        _exit(1);
                    out.close();
                    QFile::rename(paths[i] + ".part", paths[i]);
                }
            });
        for (auto& t : workers)
            t.join();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "photo generation failed\n");
        std::exit(1);
    }
}

struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

enum class Bare { Coefficients, SkipAll, Full };

// libjpeg on its own: entropy decoding only, by reading the coefficients (the
// floor; it stores them all) or by skipping every row (it stores none), or
// the full decode of every row at full size (the naive way).
double bareLibjpeg(const std::vector<QByteArray>& files, Bare how) {
    const auto start = Clock::now();
    std::vector<JOCTET> row;
    for (const QByteArray& bytes : files) {
        jpeg_decompress_struct info{};
        Errors errors{};
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = [](j_common_ptr i) {
            std::longjmp(reinterpret_cast<Errors*>(i->err)->jump, 1);
        };
        if (setjmp(errors.jump)) {
            std::fprintf(stderr, "bare libjpeg failed\n");
            std::exit(1);
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        if (how == Bare::Coefficients) {
            jpeg_read_coefficients(&info);
        } else if (how == Bare::SkipAll) {
            info.out_color_space = JCS_EXT_BGRA;
            jpeg_start_decompress(&info);
            // The last row is read, so the skip covers every iMCU row.
            jpeg_skip_scanlines(&info, info.output_height - 1);
            row.resize(size_t(info.output_width) * 4);
            JSAMPROW p = row.data();
            jpeg_read_scanlines(&info, &p, 1);
        } else {
            info.out_color_space = JCS_EXT_BGRA;
            jpeg_start_decompress(&info);
            row.resize(size_t(info.output_width) * 4);
            JSAMPROW p = row.data();
            while (info.output_scanline < info.output_height)
                jpeg_read_scanlines(&info, &p, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
    }
    return ms(Clock::now() - start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int megapixels = 12;
    int threads = std::max(1, int(std::thread::hardware_concurrency()) - 1);
    QString dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--mp")
            megapixels = std::atoi(argv[i + 1]);
        else if (option == "--threads")
            threads = std::atoi(argv[i + 1]);
        else if (option == "--dir")
            dir = QString::fromLocal8Bit(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s [--mp 12|48] [--threads N] [--dir CACHE]\n", argv[0]);
            return 2;
        }
    }
    // 4:3 frames as phones take them: 4000x3000 for 12 MP, 8000x6000 for 48.
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3) / 16) * 16);
    const QSize size(width, width * 3 / 4);
    if (dir.isEmpty())
        dir = QDir::tempPath() +
              QStringLiteral("/duovak-bench-jpeg-%1x%2").arg(size.width()).arg(size.height());
    QDir().mkpath(dir);
    std::vector<QString> paths;
    for (int i = 0; i < Cells; ++i)
        paths.push_back(dir + QStringLiteral("/photo-%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
    ensurePhotos(paths, size);

    QGuiApplication app(argc, argv);
    DecodeQueue::instance().setThreadCount(threads);

    // The empty board's cells, where the board has them.
    std::vector<std::unique_ptr<Cell>> cells;
    for (int k = 1; k <= Cells; ++k)
        cells.push_back(std::make_unique<Cell>(
            QRect(96 + 104 * ((k - 1) % 7), 88 + 104 * ((k - 1) / 7), 97, 97)));

    // Warm the page cache, and time reading the bytes alone.
    qint64 totalBytes = 0;
    std::vector<QByteArray> names;
    for (const auto& p : paths)
        names.push_back(QFile::encodeName(p));
    for (const auto& n : names)
        totalBytes += readPictureFile(n).size();
    // Held, as the loads hold them, so both pay for fresh memory alike.
    auto start = Clock::now();
    {
        std::vector<QByteArray> held;
        for (const auto& n : names)
            held.push_back(readPictureFile(n));
    }
    const double readMs = ms(Clock::now() - start);

    const long emptyKb = statusKb("VmRSS:");
    resetPeak();

    // The listed start: 34 loads on this thread, then the decodes run while
    // the thread would go back to its event loop.
    start = Clock::now();
    double loadMs = 0;
    {
        const DecodeHold hold; // as the listed start holds them
        for (int k = 0; k < Cells; ++k)
            cells[size_t(k)]->setPicture(loadPicture(names[size_t(k)]));
        loadMs = ms(Clock::now() - start);
    }
    for (const auto& cell : cells) {
        const auto& picture = static_cast<const JpegPicture&>(*cell->picture());
        while (!picture.ready(cell->pictureRect().size()))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double readyMs = ms(Clock::now() - start);
    const long peakKb = statusKb("VmHWM:");

    // The same loads again, their steps timed apart: reading the bytes, and
    // what the JPEG kind adds (header, queueing the decode).
    double splitReadMs = 0;
    double splitRestMs = 0;
    {
        const DecodeHold splitHold;
        for (int k = 0; k < Cells; ++k) {
            const auto t0 = Clock::now();
            QByteArray bytes = readPictureFile(names[size_t(k)]);
            const auto t1 = Clock::now();
            const PictureFormat* format = findPictureFormat(extensionOf(names[size_t(k)]));
            cells[size_t(k)]->setPicture(format->decode(bytes));
            const auto t2 = Clock::now();
            splitReadMs += ms(t1 - t0);
            splitRestMs += ms(t2 - t1);
        }
    }
    for (const auto& cell : cells) {
        const auto& picture = static_cast<const JpegPicture&>(*cell->picture());
        while (!picture.ready(cell->pictureRect().size()))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    // Opening a ready cell: its paint.
    QImage canvas(97, 97, QImage::Format_RGB32);
    start = Clock::now();
    {
        QPainter painter(&canvas);
        cells[8]->paint(painter);
    }
    const double paintMs = ms(Clock::now() - start);

    std::vector<QByteArray> files;
    for (const auto& n : names)
        files.push_back(readPictureFile(n));
    const double floorMs = bareLibjpeg(files, Bare::Coefficients);
    const double skipMs = bareLibjpeg(files, Bare::SkipAll);
    const double fullMs = bareLibjpeg(files, Bare::Full);

    const double mb = 1024.0;
    std::printf("photos: %d of %dx%d (%.1f MP), 4:2:0 q90, %.1f MB in all\n", Cells, size.width(),
                size.height(), size.width() * size.height() / 1e6, double(totalBytes) / (1 << 20));
    std::printf("decode threads: %d (cores: %u)\n", threads, std::thread::hardware_concurrency());
    std::printf("reading the 34 files' bytes:          %8.2f ms\n", readMs);
    std::printf("UI thread, 34 loads (bytes included): %8.2f ms  (beyond reading: %.2f ms)\n",
                loadMs, loadMs - readMs);
    std::printf("  split: reading %.2f ms, header and queueing %.2f ms\n", splitReadMs,
                splitRestMs);
    std::printf("all 34 cells ready:                   %8.2f ms\n", readyMs);
    std::printf("paint of one opened cell:             %8.3f ms\n", paintMs);
    std::printf("peak RSS beyond the empty board:      %8.1f MB  (files %.1f MB + %.1f MB)\n",
                double(peakKb - emptyKb) / mb, double(totalBytes) / (1 << 20),
                double(peakKb - emptyKb) / mb - double(totalBytes) / (1 << 20));
    std::printf("T_floor, entropy only, 34 files:      %8.2f ms\n", floorMs);
    std::printf("entropy only by skipping all rows:    %8.2f ms\n", skipMs);
    std::printf("naive full-size decode, 34 files:     %8.2f ms\n", fullMs);
    std::printf("ready / T_floor:                      %8.3f  (goal %s)\n", readyMs / floorMs,
                threads == 1 ? "<= 1.3 on one thread" : "<= 0.6 with two or more");
    std::printf("ready / naive full decode:            %8.3f\n", readyMs / fullMs);
    std::printf("ready / skipping all rows:            %8.3f\n", readyMs / skipMs);
    std::printf("naive full decode / T_floor:          %8.3f\n", fullMs / floorMs);
    return 0;
}
