// What the player feels of a listed start: the real window with its real
// boxes, the start command and then the explanation key (Alt+P) given at
// once, as a player types them. For the sample set and for 17 honest files
// of each kind below, each set in a process of its own, it prints the time
// from the keys to the explanation box, the user-interface thread's CPU in
// that time, the longest stretch in it without an event handled (a 1-ms
// timer keeps events coming), the longest such stretch from the box until
// every picture is drawn (the workers draw on meanwhile), and the memory the
// process keeps once every picture is drawn, beyond what it held before the
// first start. Each set is
// started twice in its process; the box time is the better of the two.
//
//   bench_listed_probe [--runs N] [--dir DIR] [--sets NAME,NAME...]
//
// The sets are written by the project's writers into a temporary folder
// (removed afterwards), or into DIR, where they are kept and reused. The
// window is offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb
// with a window manager).
#include "app/window/form1.h"
#include "clip_art.h"
#include "controls/platform/qt_boxes.h"
#include "core/texts.h"
#include "process_memory.h"
#include "writers/bmp_writer.h"
#include "writers/jpeg_writer.h"
#include "writers/metafile_writer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace duovak;

namespace {

constexpr int Files = 17;

double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// ---- the sets -------------------------------------------------------------

// Light, colour and sensor noise, different for every seed.
QImage noisyPicture(QSize size, unsigned seed) {
    QImage image(size, QImage::Format_RGB888);
    unsigned state = seed * 747796405u + 2891336453u;
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state & 15);
            line[3 * x] = uchar(40 + 160 * x / size.width() + noise);
            line[3 * x + 1] = uchar(60 + 120 * y / size.height() + noise);
            line[3 * x + 2] = uchar((seed * 29 + unsigned(x + y) / 16) % 200 + noise);
        }
    }
    return image;
}

// Ten-cornered shapes strewn over a 10000 × 10000 drawing, a brush for every
// hundred, as CAD and plotted clip art hold them.
QVector<QPoint> shape(int i, int seed) {
    const int x = (i * 7919 + seed * 131) % 9800, y = (i * 104729 + seed * 17) % 9800;
    QVector<QPoint> points;
    for (int c = 0; c < 10; ++c)
        points.append({x + (c * 37 + i) % 200, y + (c * c * 11 + i) % 200});
    return points;
}

QByteArray emfOfShapes(int shapes, int seed) {
    writers::EmfWriter w(QRect(0, 0, 10000, 10000), QRect(0, 0, 31250, 31250));
    std::uint32_t brush = 0;
    for (int i = 0; i < shapes; ++i) {
        if (i % 100 == 0) {
            if (brush)
                w.deleteObject(brush);
            brush = w.createBrush(0, qRgb((i / 100 * 37 + seed) % 256, i % 256, seed * 53 % 256));
            w.selectObject(brush);
        }
        w.polygon(shape(i, seed));
    }
    return w.finish();
}

QByteArray wmfOfShapes(int shapes, int seed) {
    writers::WmfWriter w(writers::WmfWriter::Placeable{QRect(0, 0, 10000, 10000), 1440});
    w.setWindowOrg(0, 0);
    w.setWindowExt(10000, 10000);
    int brush = -1;
    for (int i = 0; i < shapes; ++i) {
        if (i % 100 == 0) {
            if (brush >= 0)
                w.deleteObject(brush);
            brush = w.createBrush(0, qRgb((i / 100 * 37 + seed) % 256, i % 256, seed * 53 % 256));
            w.selectObject(brush);
        }
        w.polygon(shape(i, seed));
    }
    return w.finish();
}

const QSize TwelveMp(4000, 3000);
const QSize FortyEightMp(8000, 6000);

QByteArray emfWithBitmap(int seed) {
    writers::EmfWriter w(QRect(0, 0, 4000, 3000), QRect(0, 0, 40000, 30000));
    w.stretchDIBits(QRect(0, 0, 4000, 3000), noisyPicture(TwelveMp, unsigned(seed)));
    return w.finish();
}

// A plotter's drawing: one run of 10 000 lines through scattered points
// under a pen a little wider than a pixel in the cell, drawn whole.
QByteArray emfOfLines(int seed) {
    const QRect small(0, 0, 80, 80);
    writers::EmfWriter w(small, QRect(0, 0, 2500, 2500));
    w.selectObject(w.createPen(writers::gdi::PS_SOLID, 1, qRgb(0, 0, 0)));
    w.moveTo({0, 0});
    std::uint32_t state = std::uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < 10000; ++i) {
        state = state * 1664525u + 1013904223u;
        w.lineTo({int((state >> 8) % 80), int((state >> 20) % 80)});
    }
    return w.finish();
}

struct Set {
    const char* name;
    const char* what;
    const char* extension;
    std::function<QByteArray(int)> write;
};

const std::vector<Set>& sets() {
    static const std::vector<Set> all = {
        {"clipart", "clip-art EMFs of 100 KB", "emf",
         [](int seed) { return bench::clipArt(1000, seed); }},
        {"emf1mb", "EMFs of 1 MB (10 000 polygons)", "emf",
         [](int s) { return emfOfShapes(10000, s); }},
        {"emfbitmap", "EMFs with a 12-MP bitmap inside", "emf", emfWithBitmap},
        {"emflines", "EMFs of 10 000 lines (a plotter's drawing)", "emf", emfOfLines},
        {"wmf1mb", "WMFs of 1 MB", "wmf", [](int s) { return wmfOfShapes(21800, s); }},
        {"wmf10mb", "WMFs of 10 MB", "wmf", [](int s) { return wmfOfShapes(218000, s); }},
        {"emf10mb", "EMFs of 10 MB", "emf", [](int s) { return emfOfShapes(100000, s); }},
        {"bmp12mp", "24-bit bitmaps of 12 MP", "bmp",
         [](int s) { return writers::writeBmp(noisyPicture(TwelveMp, unsigned(s))); }},
        // Decoding goes on after the box: the window must answer meanwhile.
        {"jpeg48p", "progressive photos of 48 MP", "jpg",
         [](int s) {
             writers::JpegOptions options;
             options.progressive = true;
             return writers::writeJpeg(noisyPicture(FortyEightMp, unsigned(s)), options);
         }},
    };
    return all;
}

// Writes the set's missing files into root/NAME/work and its list beside
// that folder; the folder the game runs in.
QString writeSet(const QDir& root, const Set& set) {
    QDir dir(root.filePath(QString::fromLatin1(set.name)));
    dir.mkpath("work");
    std::vector<QString> names;
    for (int i = 0; i < Files; ++i)
        names.push_back(QStringLiteral("%1-%2.%3")
                            .arg(QString::fromLatin1(set.name))
                            .arg(i + 1, 2, 10, QLatin1Char('0'))
                            .arg(QString::fromLatin1(set.extension)));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            for (int i = next++; i < Files; i = next++) {
                const QString path = dir.filePath("work/" + names[size_t(i)]);
                if (QFile::exists(path))
                    continue;
                const QByteArray bytes = set.write(i + 1);
                QFile out(path + ".part");
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                    failed = true;
                out.close();
                QFile::rename(path + ".part", path);
            }
        });
    for (auto& w : writers)
        w.join();
    QFile list(dir.filePath("plaatjes.txt"));
    if (failed || !list.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the set %s\n", set.name);
        std::exit(1);
    }
    for (const auto& n : names)
        list.write(QFile::encodeName(n) + "\r\n");
    return dir.filePath("work");
}

// ---- one set, in a process of its own ---------------------------------------

struct Run {
    double boxMs = -1, uiMs = 0, stretchMs = 0, drawingStretchMs = 0;
};

// Times the gaps between the events the user-interface thread handles.
class EventGaps : public QObject {
  public:
    void begin() {
        longest_ = 0;
        last_ = wallMs();
        on_ = true;
    }
    double end() {
        on_ = false;
        return longest_;
    }

  protected:
    bool eventFilter(QObject*, QEvent*) override {
        if (on_) {
            const double now = wallMs();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        }
        return false;
    }

  private:
    bool on_ = false;
    double last_ = 0, longest_ = 0;
};

void waitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Every picture decoded and drawn, and the window idle for a moment.
void settle(TForm1& form) {
    waitFor([&] { return form.decodeQueue().pending() == 0; });
    for (int i = 0; i < 3; ++i) {
        form.surface().repaint();
        QTest::qWait(50);
    }
}

int probeSet(int argc, char** argv, const QString& name, const QString& folder, int runs) {
    QDir::setCurrent(folder);
    QApplication app(argc, argv);
    QtBoxes boxes(QStringLiteral("Duovak"));
    EventGaps gaps;
    app.installEventFilter(&gaps);
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.start(1);

    // Every box is answered as soon as it runs; the explanation box is
    // timed, any other box is counted (an honest set shows none).
    double explained = -1, explainedUi = 0, stretch = 0;
    int otherBoxes = 0;
    bool started = false;
    QtBoxes::setOpenedHook([&](QMessageBox& box) {
        if (started && box.text() == texts::Explanation && explained < 0) {
            explained = wallMs();
            explainedUi = threadMs();
            stretch = gaps.end();
        } else if (started) {
            ++otherBoxes;
            std::fprintf(stderr, "%s: box \"%s\"\n", qPrintable(name), qPrintable(box.text()));
        }
        box.defaultButton()->click();
    });

    TForm1 form(boxes); // the greeting comes and goes
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        return 1;
    QTest::qWait(100);
    const long before = bench::statusKb("VmRSS:");
    QAction* listed = form.menuItem(QStringLiteral("Metdoordepcgekozenplaatjesspelen1"));

    std::vector<Run> all;
    for (int r = 0; r < runs; ++r) {
        // The keys go to the active window, as a player's do.
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return 1;
        started = true;
        explained = -1;
        const double t0 = wallMs(), ui0 = threadMs();
        gaps.begin();
        // Both keys wait in the queue, as a player's keys wait for the
        // window: the start's menu command, then Alt+P on the board.
        QMetaObject::invokeMethod(
            &app, [listed] { listed->trigger(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &app, [&form] { QTest::keyClick(&form.surface(), Qt::Key_P, Qt::AltModifier); },
            Qt::QueuedConnection);
        waitFor([&] { return explained >= 0; });
        gaps.begin();
        waitFor([&] { return form.decodeQueue().pending() == 0; });
        all.push_back({explained - t0, explainedUi - ui0, stretch, gaps.end()});
        settle(form);
        started = false;
    }
    const double keptMb = double(bench::statusKb("VmRSS:") - before) / 1024;
    const Run best = *std::min_element(all.begin(), all.end(),
                                       [](auto& a, auto& b) { return a.boxMs < b.boxMs; });
    double drawing = 0;
    for (const Run& r : all)
        drawing = std::max(drawing, r.drawingStretchMs);
    std::printf("FIGURES %.1f %.1f %.1f %.1f %.1f %d", best.boxMs, best.uiMs, best.stretchMs,
                drawing, keptMb, otherBoxes);
    for (const Run& r : all)
        std::printf(" %.0f", r.boxMs);
    std::printf("\n");
    return 0;
}

// ---- the table ------------------------------------------------------------

struct Row {
    bool ok = false;
    double boxMs = 0, uiMs = 0, stretchMs = 0, drawingStretchMs = 0, keptMb = 0;
    int otherBoxes = 0;
    std::string runs;
};

Row runChild(const char* self, const QString& name, const QString& folder, int runs) {
    const std::string command = std::string("'") + self + "' --child '" + name.toStdString() +
                                "' '" + QFile::encodeName(folder).toStdString() + "' --runs " +
                                std::to_string(runs);
    Row row;
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return row;
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
        char rest[256] = "";
        if (std::sscanf(line, "FIGURES %lf %lf %lf %lf %lf %d %255[^\n]", &row.boxMs, &row.uiMs,
                        &row.stretchMs, &row.drawingStretchMs, &row.keptMb, &row.otherBoxes,
                        rest) >= 6) {
            row.ok = true;
            row.runs = rest;
        }
    }
    row.ok = pclose(child) == 0 && row.ok;
    return row;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int runs = 2;
    QString dir;
    QStringList only;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--child" && i + 2 < argc) {
            const QString name = QString::fromLocal8Bit(argv[i + 1]);
            const QString folder = QString::fromLocal8Bit(argv[i + 2]);
            for (int j = i + 3; j + 1 < argc; ++j)
                if (std::string(argv[j]) == "--runs")
                    runs = std::max(1, std::atoi(argv[j + 1]));
            int qtArgc = 1;
            return probeSet(qtArgc, argv, name, folder, runs);
        }
        if (option == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (option == "--dir" && i + 1 < argc)
            dir = QString::fromLocal8Bit(argv[++i]);
        else if (option == "--sets" && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','));
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--dir DIR] [--sets NAME,NAME...]\nsets:", argv[0]);
            for (const Set& s : sets())
                std::fprintf(stderr, " %s", s.name);
            std::fprintf(stderr, "\n");
            return 2;
        }
    }
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/duovak-probe-XXXXXX"));
    const QDir root(dir.isEmpty() ? temporary.path() : dir);
    root.mkpath(".");

    std::printf("%d files a set, best of %d starts, %s window\n", Files, runs,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("%-34s %9s %9s %9s %12s %14s %9s %7s  %s\n", "set", "box (ms)", "- sample",
                "UI CPU", "no event for", "then, drawing", "kept (MB)", "boxes",
                "each start's box (ms)");
    const QString samples = QStringLiteral(DUOVAK_SOURCE_ROOT "/examples/pictures");
    const Row sample = runChild(argv[0], "sample", samples, runs);
    auto print = [&](const char* what, const Row& row) {
        if (!row.ok) {
            std::printf("%-34s failed\n", what);
            return;
        }
        std::printf("%-34s %9.0f %+9.0f %9.1f %9.0f ms %11.0f ms %+9.1f %7d  %s\n", what, row.boxMs,
                    row.boxMs - sample.boxMs, row.uiMs, row.stretchMs, row.drawingStretchMs,
                    row.keptMb - sample.keptMb, row.otherBoxes, row.runs.c_str());
        std::fflush(stdout);
    };
    std::printf("%-34s %9.0f %9s %9.1f %9.0f ms %11.0f ms %9.1f %7d  %s\n", "sample set",
                sample.boxMs, "", sample.uiMs, sample.stretchMs, sample.drawingStretchMs,
                sample.keptMb, sample.otherBoxes, sample.runs.c_str());
    std::fflush(stdout);
    for (const Set& set : sets()) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(set.name)))
            continue;
        const QString folder = writeSet(root, set);
        print(set.what, runChild(argv[0], QString::fromLatin1(set.name), folder, runs));
        if (dir.isEmpty())
            QDir(root.filePath(QString::fromLatin1(set.name))).removeRecursively();
    }
    std::printf("(- sample: the box's time beyond the sample set's; kept: beyond the sample "
                "set's; goals: <= 100 ms and, for the bitmaps, <= 40 MB)\n");
    return sample.ok ? 0 : 1;
}
