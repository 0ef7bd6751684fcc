// The listed start of the real board window over 17 photos (each in its two
// cells, as in a game), followed at once by five clicks on cells, against the
// entropy-decoding floor of the same files (libjpeg skipping every row).
// Prints the user-interface thread's busy time, the CPU of all threads, the
// peak memory growth, three starts in a row, and the same start over 17
// large metafiles.
//
//   bench_listed_start [--mp 12|48] [--progressive] [--threads N] [--dir CACHE]
//   bench_listed_start --files DIR [--runs N]
//
// With --files, the start lists the files of DIR (the first 17 by name,
// repeated when fewer) and prints only that start's figures.
#include "app/window/form1.h"
#include "clip_art.h"
#include "controls/platform/dispatch.h"
#include "core/boxes.h"
#include "pictures/load_picture.h"
#include "process_memory.h"
#include "writers/jpeg_writer.h"
#include "writers/metafile_writer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <jpeglib.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace duovak;
using bench::resetPeak;
using bench::statusKb;

namespace {

constexpr int Photos = 17;
const int Clicks[5] = {1, 9, 19, 26, 34};

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double threadMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}
double processMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}
double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Smooth light and colour, a soft shape and sensor noise: what a camera's
// encoder spends its bits on.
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
void ensurePhotos(const std::vector<QString>& paths, QSize size, bool progressive) {
    bool missing = false;
    for (const auto& p : paths)
        missing = missing || !QFile::exists(p);
    if (!missing)
        return;
    std::printf("generating %zu photos of %dx%d ...\n", paths.size(), size.width(), size.height());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<std::thread> workers;
        const unsigned n = std::max(1u, std::thread::hardware_concurrency() / 2);
        for (unsigned w = 0; w < n; ++w)
            workers.emplace_back([&, w] {
                for (size_t i = w; i < paths.size(); i += n) {
                    if (QFile::exists(paths[i]))
                        continue;
                    writers::JpegOptions options;
                    options.progressive = progressive;
                    const QByteArray file = writers::writeJpeg(
                        photo(size.width(), size.height(), unsigned(i + 1)), options);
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

// The floor: libjpeg decoding the entropy data of each file with every row
// skipped (the last row read, so the skip covers every iMCU row), on one
// thread, in CPU time.
double skipEveryRow(const std::vector<QString>& paths) {
    struct Errors {
        jpeg_error_mgr base;
        std::jmp_buf jump;
    };
    const double start = threadMs();
    std::vector<JOCTET> row;
    for (const QString& path : paths) {
        FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
        jpeg_decompress_struct info{};
        Errors errors{};
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = [](j_common_ptr i) {
            std::longjmp(reinterpret_cast<Errors*>(i->err)->jump, 1);
        };
        if (!in || setjmp(errors.jump)) {
            std::fprintf(stderr, "bare libjpeg failed\n");
            std::exit(1);
        }
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, in);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        jpeg_skip_scanlines(&info, info.output_height - 1);
        row.resize(size_t(info.output_width) * 4);
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&info, &p, 1);
        jpeg_abort_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(in);
    }
    return threadMs() - start;
}

// The same floor on `threads` threads side by side, in the CPU time of all:
// what the machine charges for that parallelism (shared caches and cores,
// other load) counts against the floor as it counts against the start.
double skipEveryRowOn(const std::vector<QString>& paths, int threads) {
    const double start = processMs();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            std::vector<QString> mine;
            for (size_t i = size_t(t); i < paths.size(); i += size_t(threads))
                mine.push_back(paths[i]);
            skipEveryRow(mine);
        });
    for (auto& w : workers)
        w.join();
    return processMs() - start;
}

class SilentBoxes : public Boxes {
  public:
    void message(const QString&) override {}
    Answer confirm(const QString&) override { return Answer::No; }
    void error(const QString& text) override {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
        errors++;
    }
    int errors = 0;
};

struct StartFigures {
    double uiMs = 0;  // the user-interface thread's CPU, start to idle
    double cpuMs = 0; // all threads
    double wallMs = 0;
    long growthKb = 0; // VmHWM after - RSS before
    long hwmKb = 0;
};

// The listed start from the menu, five clicks on cells at once, each painted,
// then the event loop until every decode has finished and shown.
StartFigures listedStart(TForm1& form, Dispatch& dispatch, bool clicks) {
    StartFigures f;
    QCoreApplication::processEvents();
    const long before = statusKb("VmRSS:");
    resetPeak();
    const double ui0 = threadMs(), cpu0 = processMs(), wall0 = wallMs();
    dispatch([&] { form.Metdoordepcgekozenplaatjesspelen1Click(); });
    if (clicks)
        for (int k : Clicks) {
            form.surface().pressAt(cellRect(k).center(), Qt::LeftButton);
            form.surface().repaint();
        }
    // Sleeps until an event comes (a finished decode's notice); the timer
    // wakes it should the last notice have come before the check.
    QTimer wake;
    wake.start(20);
    while (form.decodeQueue().pending() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    form.surface().repaint();
    f.uiMs = threadMs() - ui0;
    f.cpuMs = processMs() - cpu0;
    f.wallMs = wallMs() - wall0;
    f.hwmKb = statusKb("VmHWM:");
    f.growthKb = f.hwmKb - before;
    return f;
}

void writeList(const QDir& root, const std::vector<QString>& names) {
    QFile list(root.filePath("plaatjes.txt"));
    if (!list.open(QIODevice::WriteOnly))
        std::exit(1);
    for (const auto& n : names)
        list.write(QFile::encodeName(n) + "\r\n");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The listed start over the files of `dir`, first on the empty board, then
// `runs` times more: the user-interface thread's CPU, the CPU of all
// threads and the peak growth of each.
int startOverFiles(int argc, char** argv, const QString& dir, int runs) {
    QDir files(dir);
    const QStringList entries = files.entryList(QDir::Files, QDir::Name);
    if (entries.isEmpty()) {
        std::fprintf(stderr, "no files in %s\n", qPrintable(dir));
        return 1;
    }
    std::vector<QString> names;
    for (int i = 0; i < Photos; ++i)
        names.push_back(files.absoluteFilePath(entries[i % entries.size()]));
    QDir root(QDir::tempPath() + QStringLiteral("/duovak-bench-files"));
    root.mkpath("work");
    writeList(root, names);
    QDir::setCurrent(root.filePath("work"));
    QApplication app(argc, argv);
    SilentBoxes silent;
    Dispatch dispatch(silent);
    TForm1 form(silent);
    form.surface().resize(form.surface().size());
    std::printf("listed start over %d files of %s (%lld distinct)\n", Photos, qPrintable(dir),
                static_cast<long long>(std::min<qsizetype>(entries.size(), Photos)));
    for (int r = 0; r <= runs; ++r) {
        const StartFigures f = listedStart(form, dispatch, true);
        std::printf("%s: UI busy %7.1f ms, CPU of all threads %8.1f ms, wall %7.0f ms, peak "
                    "growth %7.1f MB\n",
                    r == 0 ? "first start, empty board" : "start again             ", f.uiMs,
                    f.cpuMs, f.wallMs, double(f.growthKb) / 1024);
    }
    std::printf("error boxes: %d\n", silent.errors);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int megapixels = 12;
    bool progressive = false;
    int onlyThreads = 0;
    int runs = 5;
    QString dir;
    QString filesDir;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--progressive")
            progressive = true;
        else if (option == "--mp" && i + 1 < argc)
            megapixels = std::atoi(argv[++i]);
        else if (option == "--threads" && i + 1 < argc)
            onlyThreads = std::atoi(argv[++i]);
        else if (option == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (option == "--dir" && i + 1 < argc)
            dir = QString::fromLocal8Bit(argv[++i]);
        else if (option == "--files" && i + 1 < argc)
            filesDir = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--mp 12|48] [--progressive] [--threads N] [--runs N] "
                         "[--dir CACHE]\n       %s --files DIR [--runs N]\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    if (!filesDir.isEmpty())
        return startOverFiles(argc, argv, filesDir, runs);
    // 4:3 frames as phones take them: 4000x3000 for 12 MP, 8000x6000 for 48.
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3) / 16) * 16);
    const QSize size(width, width * 3 / 4);
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/duovak-bench-%1x%2%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(progressive ? "-progressive" : "");
    QDir root(dir);
    root.mkpath("work");
    std::vector<QString> paths, names;
    for (int i = 0; i < Photos; ++i) {
        names.push_back(QStringLiteral("photo-%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
        paths.push_back(root.filePath("work/" + names.back()));
    }
    ensurePhotos(paths, size, progressive);
    qint64 totalBytes = 0;
    for (const auto& p : paths)
        totalBytes += QFileInfo(p).size();
    std::vector<QString> metafiles;
    for (int i = 0; i < Photos; ++i) {
        metafiles.push_back(QStringLiteral("clipart1000-%1.emf").arg(i + 1));
        QFile f(root.filePath("work/" + metafiles.back()));
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(bench::clipArt(1000, i));
    }
    QDir::setCurrent(root.filePath("work"));

    QApplication app(argc, argv);
    SilentBoxes silent;
    Dispatch dispatch(silent);
    TForm1 form(silent);
    form.surface().resize(form.surface().size());

    // Warm the page cache and the floor.
    skipEveryRow(paths);
    std::vector<double> floors;
    for (int r = 0; r < 3; ++r)
        floors.push_back(skipEveryRow(paths));
    const double floorMs = median(floors);

    // What the loads read, against the loads themselves: opening each file
    // and reading its first 64 KB, and the 34 loads of a start without
    // workers (header only). Minimums of several rounds.
    double readMs = 1e9, loadMs = 1e9;
    for (int r = 0; r < 7; ++r) {
        const double t0 = threadMs();
        for (const auto& p : paths) {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            f.read(1 << 16);
        }
        readMs = std::min(readMs, threadMs() - t0);
        const double t1 = threadMs();
        {
            StartLoads loads;
            std::vector<std::shared_ptr<Picture>> cells;
            for (int k = 0; k < 34; ++k)
                cells.push_back(loads.load(QFile::encodeName(names[size_t(k % Photos)])));
        }
        loadMs = std::min(loadMs, threadMs() - t1);
    }

    std::printf("photos: %d of %dx%d (%.1f MP), 4:2:0 q90%s, %.1f MB in all, each in two cells\n",
                Photos, size.width(), size.height(), size.width() * size.height() / 1e6,
                progressive ? " progressive" : "", double(totalBytes) / (1 << 20));
    std::printf("floor, libjpeg skipping every row, 17 files, one thread: %8.1f ms CPU\n", floorMs);
    std::printf("the loads' reading (open + first 64 KB, 17 files):      %8.2f ms\n", readMs);
    std::printf("34 loads of a start (headers only):                     %8.2f ms  "
                "(beyond reading: %.2f ms)\n",
                loadMs, loadMs - readMs);

    writeList(root, names);
    // The first start, on the empty board, with all workers: what the
    // photos add to the program's memory.
    const StartFigures first = listedStart(form, dispatch, true);
    std::printf("first listed start, empty board: UI busy %.1f ms, peak growth %.1f MB "
                "(VmHWM after - RSS before)\n",
                first.uiMs, double(first.growthKb) / 1024);
    // The window's own workers last: they may outnumber the cores.
    const int windowThreads = form.decodeQueue().threadCount();
    std::vector<int> threadCounts = {1, 2, DecodeQueue::defaultThreadCount()};
    if (windowThreads != threadCounts.back())
        threadCounts.push_back(windowThreads);
    if (onlyThreads > 0)
        threadCounts = {onlyThreads};
    std::printf("\n%-8s %14s %14s %16s %12s %14s %14s\n", "workers", "UI busy (ms)", "CPU / floor",
                "(floor on as", "wall (ms)", "wall / (CPU /", "peak growth");
    std::printf("%-8s %14s %14s %16s %12s %14s\n", "", "", "", "many threads)", "", "cores used)");
    for (int threads : threadCounts) {
        form.decodeQueue().setThreadCount(threads);
        std::vector<double> parallelFloors;
        for (int r = 0; r < 3; ++r)
            parallelFloors.push_back(skipEveryRowOn(paths, threads));
        const double parallelFloor = median(parallelFloors);
        std::vector<double> ui, cpu, wall, growth;
        for (int r = 0; r < runs; ++r) {
            const StartFigures f = listedStart(form, dispatch, true);
            ui.push_back(f.uiMs);
            cpu.push_back(f.cpuMs);
            wall.push_back(f.wallMs);
            growth.push_back(double(f.growthKb) / 1024);
        }
        // How well the workers share the photos: 1 when every worker decodes
        // from the start to the end (more workers than cores share them).
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
        const double spread = median(wall) / (median(cpu) / std::min(threads, cores));
        std::printf("%-8d %14.1f %14.2f %16.2f %12.0f %14.2f %11.1f MB   (goals: <= 40 ms, <= "
                    "1.3, <= 1.5, <= %s)\n",
                    threads, median(ui), median(cpu) / floorMs, median(cpu) / parallelFloor,
                    median(wall), spread, median(growth), progressive ? "400 MB" : "40 MB");
    }

    form.decodeQueue().setThreadCount(windowThreads);
    std::printf("\nthree listed starts in a row, VmHWM:");
    for (int r = 0; r < 3; ++r) {
        const StartFigures f = listedStart(form, dispatch, false);
        std::printf(" %.1f MB", double(f.hwmKb) / 1024);
    }
    std::printf("   (goal: no growth)\n");

    // A restart while the photos decode, into a list of one small picture:
    // the old jobs stop at once, so the queue is idle almost at once.
    {
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        QFile f(QStringLiteral("small.jpg"));
        if (f.open(QIODevice::WriteOnly))
            f.write(writers::writeJpeg(small));
    }
    dispatch([&] { form.Metdoordepcgekozenplaatjesspelen1Click(); });
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // decodes under way
    writeList(root, std::vector<QString>(Photos, QStringLiteral("small.jpg")));
    const long rssBefore = statusKb("VmRSS:");
    const double r0 = wallMs();
    dispatch([&] { form.Metdoordepcgekozenplaatjesspelen1Click(); });
    form.decodeQueue().waitIdle();
    std::printf("restart during decoding: old jobs stopped and queue idle after %.0f ms, RSS %+.1f "
                "MB   (goal: quiet within a second)\n",
                wallMs() - r0, double(statusKb("VmRSS:") - rssBefore) / 1024);
    writeList(root, names);

    writeList(root, metafiles);
    std::vector<double> metaUi;
    for (int r = 0; r < runs; ++r)
        metaUi.push_back(listedStart(form, dispatch, true).uiMs);
    std::printf("17 large metafiles (1000 shapes, ~100 KB): UI busy %.1f ms   (goal: <= 20 ms)\n",
                median(metaUi));
    // A device behind a picture name: read only as far as the format can
    // need, then an error box.
    for (const char* name : {"zero.bmp", "zero.jpg"}) {
        QFile::remove(name);
        QFile::link(QStringLiteral("/dev/zero"), QString::fromLatin1(name));
        writeList(root, {QString::fromLatin1(name)});
        const int errorsBefore = silent.errors;
        const StartFigures f = listedStart(form, dispatch, false);
        std::printf("/dev/zero as %s: %d error box, peak growth %.1f MB   (goal: <= 40 MB)\n", name,
                    silent.errors - errorsBefore, double(f.growthKb) / 1024);
    }
    std::printf("error boxes: %d\n", silent.errors);
    return 0;
}
