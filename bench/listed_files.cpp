// What a listed start of the real board window costs over 17 given picture
// files, each in its two cells: the CPU of all threads, the user-interface
// thread's CPU, the peak memory beyond the moment before the start, the wall
// time until every picture has been drawn, and the error boxes in the order
// they came. Without files it writes its own set: 17 small progressive JPEGs
// whose frame headers claim pictures of 20 to 30 MP, the kind a fuzzer finds
// in minutes (under a kilobyte each, that once cost seconds in all).
//
//   bench_listed_files [--runs N] [--dir DIR] [FILE...]
#include "app/window/form1.h"
#include "controls/platform/dispatch.h"
#include "core/boxes.h"
#include "process_memory.h"
#include "writers/jpeg_writer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace duovak;

namespace {

constexpr int Lines = 17;

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class RecordingBoxes : public Boxes {
  public:
    void message(const QString&) override {}
    Answer confirm(const QString&) override { return Answer::No; }
    void error(const QString& text) override { errors.push_back(text); }
    std::vector<QString> errors;
};

// A small photo with texture, so every scan of it carries data.
QImage texture(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    unsigned state = seed * 2654435761u + 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y,
                           qRgb((x * 255 / width + int(state >> 27)) & 255, y * 255 / height,
                                int(seed * 40 + x * 3 + y * 5) & 255));
        }
    return image;
}

// Seventeen different files of under a kilobyte, each claiming a frame just
// within what the decoder admits for its scans: Huffman-coded 4:2:0 ones,
// and arithmetic-coded ones sampled 2x2, 1x1, 1x4 with wide frames, as the
// fuzzer finds them.
std::vector<QString> writeClaimingFiles(const QDir& work) {
    std::vector<QString> names;
    for (int i = 0; i < Lines; ++i) {
        writers::JpegOptions options;
        options.progressive = true;
        options.quality = 50 + 2 * i;
        const bool arithmetic = i % 2 == 1;
        options.arithmetic = arithmetic;
        if (arithmetic)
            options.samplingFactors = {{2, 2}, {1, 1}, {1, 4}};
        const QByteArray small =
            writers::writeJpeg(texture(16 + 2 * i, 16 + i, unsigned(i)), options);
        const int width = arithmetic ? 11000 + 64 * i : 4000 + 125 * i;
        const int height = arithmetic ? 2128 : 6000 - 100 * i;
        const QByteArray file = writers::withClaimedSize(small, width, height);
        const QString name = QStringLiteral("claim-%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'));
        QFile out(work.filePath(name));
        if (file.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            std::exit(1);
        names.push_back(work.filePath(name));
    }
    return names;
}

struct Figures {
    double cpuMs = 0, uiMs = 0, wallMs = 0;
    double growthMb = 0;
};

Figures listedStart(TForm1& form, Dispatch& dispatch) {
    QCoreApplication::processEvents();
    const long before = bench::statusKb("VmRSS:");
    bench::resetPeak();
    const double cpu0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), ui0 = cpuMs(CLOCK_THREAD_CPUTIME_ID),
                 wall0 = wallMs();
    dispatch([&] { form.Metdoordepcgekozenplaatjesspelen1Click(); });
    form.surface().repaint();
    QTimer wake;
    wake.start(20);
    while (form.decodeQueue().pending() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    form.surface().repaint();
    Figures f;
    f.cpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    f.uiMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - ui0;
    f.wallMs = wallMs() - wall0;
    f.growthMb = double(bench::statusKb("VmHWM:") - before) / 1024;
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int runs = 3;
    QString dir = QDir::tempPath() + QStringLiteral("/duovak-bench-listed-files");
    std::vector<QString> files;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (option == "--dir" && i + 1 < argc)
            dir = QString::fromLocal8Bit(argv[++i]);
        else if (!option.empty() && option[0] == '-') {
            std::fprintf(stderr, "usage: %s [--runs N] [--dir DIR] [FILE...]\n", argv[0]);
            return 2;
        } else
            files.push_back(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
    }
    QDir root(dir);
    root.mkpath("work");
    const QDir work(root.filePath("work"));
    if (files.empty())
        files = writeClaimingFiles(work);
    qint64 bytes = 0;
    {
        QFile list(root.filePath("plaatjes.txt"));
        if (!list.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < Lines; ++i) {
            const QString& name = files[size_t(i) % files.size()];
            list.write(QFile::encodeName(name) + "\r\n");
            bytes += QFileInfo(name).size();
        }
    }
    QDir::setCurrent(work.path());

    QApplication app(argc, argv);
    RecordingBoxes boxes;
    Dispatch dispatch(boxes);
    TForm1 form(boxes);
    form.surface().resize(form.surface().size());

    std::printf("%d lines naming %zu distinct files, %.1f KB in all\n", Lines, files.size(),
                double(bytes) / 1024);
    std::vector<double> cpu, ui, wall, growth;
    for (int r = 0; r < runs; ++r) {
        boxes.errors.clear();
        const Figures f = listedStart(form, dispatch);
        cpu.push_back(f.cpuMs);
        ui.push_back(f.uiMs);
        wall.push_back(f.wallMs);
        growth.push_back(f.growthMb);
        std::printf("start %d: CPU of all threads %8.1f ms, UI thread %6.1f ms, wall %7.1f ms, "
                    "peak growth %6.1f MB\n",
                    r + 1, f.cpuMs, f.uiMs, f.wallMs, f.growthMb);
    }
    std::printf("median:  CPU of all threads %8.1f ms, UI thread %6.1f ms, wall %7.1f ms, peak "
                "growth %6.1f MB\n",
                median(cpu), median(ui), median(wall), median(growth));
    std::printf("error boxes of the last start: %zu\n", boxes.errors.size());
    for (const QString& e : boxes.errors)
        std::printf("  %s\n", qPrintable(e));
    return 0;
}
