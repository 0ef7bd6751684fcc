// What a file costs per byte it holds, per decoder: the CPU and the peak
// memory growth of loading it and drawing it into a board cell, for real
// files (photos, clip art, the sample set, other projects' test files) and
// for the worst small files we know (the fuzz corpora and files our writers
// make to hurt a decoder), with the ratio worst / real. Each file is
// measured in a process of its own, so one file's memory never counts
// against another's.
//
//   bench_cost_per_byte [--testdata DIR] [--cache DIR] [--limit SECONDS]
//   bench_cost_per_byte --one FILE      (one file: prints "cpu_ns peak_kb")
#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/fitting.h"
#include "process_memory.h"
#include "writers/bmp_writer.h"
#include "writers/ico_writer.h"
#include "writers/jpeg_writer.h"
#include "writers/metafile_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace duovak;

namespace {

// CPU time of the whole process, all threads together, in nanoseconds. Time spent waiting does not
// count, so a busy machine distorts it less than elapsed time would.
double processNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The decoder a file goes to: by extension, and for the metafile corpus by
// content (an EMF starts with record type 1).
std::string decoderOf(const QString& path, const QByteArray& bytes) {
    // A known extension wins over the folder, so a file named x.bmp goes to the bitmap decoder
    // wherever it lies.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "bmp")
        return "bmp";
    if (ext == "ico")
        return "ico";
    if (ext == "jpg" || ext == "jpeg")
        return "jpeg";
    if (ext == "emf")
        return "emf";
    if (ext == "wmf")
        return "wmf";
    // Without a known extension the name of the containing folder decides, which is how the fuzz
    // corpora are sorted.
    const QString dir = QFileInfo(path).dir().dirName();
    // The length 4 is given because the literal contains zero bytes and would otherwise end at the
    // first one. Anything shorter than four bytes counts as WMF.
    if (dir == "metafile")
        return bytes.size() >= 4 && bytes.startsWith(QByteArray("\x01\0\0\0", 4)) ? "emf" : "wmf";
    if (dir == "bmp" || dir == "ico" || dir == "jpeg")
        return dir.toStdString();
    // An empty name means no decoder: addFolder leaves such a file out and measureOne exits with
    // 2.
    return {};
}

// EMF and WMF share one decoder, which gets only the bytes; their two names just keep the figures
// apart. Any name not tested here ends up there too.
std::unique_ptr<Picture> decode(const std::string& decoder, const QByteArray& bytes) {
    if (decoder == "bmp")
        return decodeBitmap(bytes);
    if (decoder == "ico")
        return decodeIcon(bytes, QSize(97, 97)); // a board cell
    if (decoder == "jpeg")
        return decodeJpeg(bytes);
    return decodeMetafile(bytes);
}

// Loads and draws into a cell as a board cell shows it.
void loadAndDraw(const std::string& decoder, const QByteArray& bytes) {
    // Decoding and drawing are both inside the try, since a file may be refused at either step. An
    // exception of another type ends the process, and the parent then reports the file as failed
    // to measure.
    try {
        const auto picture = decode(decoder, bytes);
        QImage cell(97, 97, QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::gray);
        QPainter painter(&cell);
        picture->draw(painter,
                      QRect(QPoint(0, 0), fitPicture(picture->naturalSize(), QSize(97, 97))));
    } catch (const Error&) {
        // A refused file costs what it took to refuse it.
    }
}

// Runs in the child process. The order matters: the file is read first, so its own bytes are
// already part of the memory baseline, then the libraries are warmed up, and only then are the
// counters started around a single loadAndDraw.
int measureOne(const QString& path) {
    const QByteArray bytes = readAll(path);
    const std::string decoder = decoderOf(path, bytes);
    if (decoder.empty())
        return 2;
    // Fonts, the font database and the image plug-ins loaded before
    // measuring: they are the program's, not the file's.
    {
        // The text record is what brings in the fonts; a picture of shapes alone would leave that
        // cost to the first measured file with text.
        writers::EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 2646, 2646));
        w.selectObject(w.createFont(-20, QStringLiteral("Sans Serif")));
        w.textOut(QPoint(10, 10), QStringLiteral("warm"));
        loadAndDraw("emf", w.finish());
        QImage tiny(8, 8, QImage::Format_RGB32);
        tiny.fill(Qt::red);
        loadAndDraw("jpeg", writers::writeJpeg(tiny));
        loadAndDraw("bmp", writers::writeBmp(tiny));
    }
    // The baseline is the memory resident now, while the result is a high-water mark. The mark is
    // reset after the warm-up, because an earlier, higher peak would otherwise be charged to the
    // file.
    const long before = bench::statusKb("VmRSS:");
    bench::resetPeak();
    const double cpu0 = processNs();
    loadAndDraw(decoder, bytes);
    const double cpu = processNs() - cpu0;
    const long peak = bench::statusKb("VmHWM:") - before;
    // This line is the whole protocol with measureInChild, which scans it for two numbers. The
    // growth is held at 0 or more, so it cannot be mistaken for the -1 that marks a file killed at
    // the limit.
    std::printf("%.0f %ld\n", cpu, std::max(0L, peak));
    return 0;
}

// One file to measure: `worst` picks the set it is counted in, `path` goes to the child process
// and `label` is only printed.
struct Input {
    std::string decoder;
    bool worst = false;
    QString path;
    QString label;
};

// Three outcomes share this type: ok is true for a full measurement; ok false with peakKb -1 means
// killed at the limit, with the limit as cpuNs; ok false with any other peakKb means there are no
// figures.
struct Figures {
    bool ok = false;
    double cpuNs = 0;
    long peakKb = 0;
    qint64 bytes = 0;
};

// Runs this program on one file, killed after `limit` seconds.
Figures measureInChild(const char* self, const QString& path, int limit) {
    Figures f;
    f.bytes = QFileInfo(path).size();
    int out[2];
    if (pipe(out) != 0)
        return f;
    // Encoded before the fork, so that the child has nothing but plain system calls to make until
    // it becomes the new program.
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output becomes the pipe, so what measureOne prints arrives in the
        // parent.
        dup2(out[1], 1);
        close(out[0]);
        // Qt's notes about the session are no figures.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
            dup2(quiet, 2);
        // A pending alarm survives exec, and its signal ends the process by default. It counts
        // elapsed time, start-up and warm-up included.
        alarm(unsigned(limit));
        // The path under /proc finds this same program whatever directory or name it was started
        // with; `self` only fills in argv[0].
        execl("/proc/self/exe", self, "--one", file.constData(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the stdio buffers copied from the parent,
        // whose pending output would otherwise be printed twice.
        _exit(127);
    }
    // The parent has to give up its own write end, or the read loop below would never see the end
    // of the data.
    close(out[1]);
    std::string text;
    char buffer[256];
    // Reads until the child has closed its end, and only then waits for it; the other way round, a
    // child with a full pipe would block for ever.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Figures count only after a clean exit with both numbers present. A crash or a non-zero exit
    // matches neither branch and leaves ok false with peakKb 0.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "%lf %ld", &f.cpuNs, &f.peakKb) == 2)
        f.ok = true;
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        f.cpuNs = double(limit) * 1e9, f.peakKb = -1; // over the limit: a floor
    return f;
}

// Written under a temporary name and renamed once complete, so an interrupted run leaves no half
// file under the final name, which later runs would accept as finished.
void writeFile(const QString& path, const QByteArray& bytes) {
    if (QFile::exists(path))
        return;
    QFile f(path + ".part");
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) {
        f.close();
        QFile::rename(path + ".part", path);
    }
}

// Smooth light, a soft shape and sensor noise, as a camera's encoder sees.
QImage photo(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // State of a xorshift generator, which gives the same noise for the same seed on every run. It
    // must not be 0, since the shifts would then yield 0 for ever.
    unsigned state = seed * 747796405u + 2891336453u;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The low four bits give noise from -8 to 7.
            const int noise = int(state & 15) - 8;
            const double dx = x - width * 0.4, dy = y - height * 0.6;
            // A disc whose area grows with the picture: at 4000 x 3000 the bound is 1,080,000, a
            // radius of about 1039 pixels around (1600, 1800).
            const bool inside = dx * dx + dy * dy < 0.09 * width * height;
            // qRgb keeps only the low eight bits of a channel, so a value outside 0 to 255 would
            // wrap round to a wrong colour instead of saturating.
            auto c = [](int v) { return std::clamp(v, 0, 255); };
            line[x] = qRgb(c(40 + 160 * x / width + (inside ? 40 : 0) + noise),
                           c(60 + 120 * y / height + noise),
                           c((inside ? 200 - 100 * y / height : 90) + noise));
        }
    }
    return image;
}

// Of every ten shapes five are polygons, four ellipses and one is text, each with a brush of its
// own.
QByteArray clipArt(int shapes) {
    writers::EmfWriter w(QRect(0, 0, 1000, 1000), QRect(0, 0, 26458, 26458));
    w.selectObject(w.createFont(-40, QStringLiteral("Sans Serif")));
    for (int i = 0; i < shapes; ++i) {
        const auto brush = w.createBrush(0, qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256));
        w.selectObject(brush);
        // Positions repeat after 900 shapes, as 900 * 97 and 900 * 61 are both multiples of 900.
        // The 10000-shape file therefore paints the same places about eleven times over.
        const int x = i * 97 % 900, y = i * 61 % 900;
        if (i % 10 == 9)
            w.textOut(QPoint(x, y), QStringLiteral("Duovak"));
        else if (i % 2)
            w.ellipse(QRect(x, y, 100, 80));
        else
            w.polygon({{x, y}, {x + 100, y + 20}, {x + 40, y + 90}, {x + 10, y + 50}});
        w.deleteObject(brush);
    }
    return w.finish();
}

// The WMF counterpart of clipArt, without text. The corners stay below 1800 and no shape is larger
// than 200 x 180, so everything falls inside the 2000-unit window.
QByteArray wmfClipArt(int shapes) {
    writers::WmfWriter w(writers::WmfWriter::Placeable{QRect(0, 0, 2000, 2000), 1440});
    w.setWindowOrg(0, 0);
    w.setWindowExt(2000, 2000);
    for (int i = 0; i < shapes; ++i) {
        const int brush = w.createBrush(0, qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256));
        w.selectObject(brush);
        const int x = i * 97 % 1800, y = i * 61 % 1800;
        if (i % 2)
            w.ellipse(QRect(x, y, 200, 160));
        else
            w.polygon({{x, y}, {x + 200, y + 40}, {x + 80, y + 180}});
        w.deleteObject(brush);
    }
    return w.finish();
}

// One text record of `count` characters in a cell-sized picture.
QByteArray longText(int count) {
    writers::EmfWriter w(QRect(0, 0, 100, 100), QRect(0, 0, 2646, 2646));
    w.selectObject(w.createFont(-12, QStringLiteral("Sans Serif")));
    QString s(count, QChar(u'W'));
    // Nothing breaks the line, so nearly all the characters lie beyond the right edge of the
    // 100-unit picture, although the record holds every one of them.
    w.textOut(QPoint(0, 50), s);
    return w.finish();
}

// The writer-made files: real ones (photos, clip art, an icon, a bitmap)
// and hostile ones.
std::vector<Input> madeFiles(const QString& dir) {
    QDir().mkpath(dir);
    std::vector<Input> in;
    // `make` is passed as a function because building a 12-megapixel photo is slow; it runs only
    // when the file is absent. The cache goes by name alone, so after a change to a generator the
    // old file must be deleted or the name changed.
    auto add = [&](const char* decoder, bool worst, const QString& name, auto make) {
        const QString path = dir + "/" + name;
        if (!QFile::exists(path))
            writeFile(path, make());
        in.push_back({decoder, worst, path, "made: " + name});
    };
    add("jpeg", false, "photo-12mp.jpg", [] { return writers::writeJpeg(photo(4000, 3000, 1)); });
    add("jpeg", false, "photo-12mp-progressive.jpg", [] {
        writers::JpegOptions o;
        o.progressive = true;
        return writers::writeJpeg(photo(4000, 3000, 2), o);
    });
    add("jpeg", false, "photo-2mp.jpg", [] { return writers::writeJpeg(photo(1600, 1200, 3)); });
    add("bmp", false, "photo-640x480.bmp", [] { return writers::writeBmp(photo(640, 480, 4)); });
    add("ico", false, "icon-three-sizes.ico", [] {
        return writers::writeIco({{photo(16, 16, 5), 32, false},
                                  {photo(32, 32, 6), 24, false},
                                  {photo(48, 48, 7), 32, false}});
    });
    add("emf", false, "clipart-1000.emf", [] { return clipArt(1000); });
    add("emf", false, "clipart-10000.emf", [] { return clipArt(10000); });
    add("wmf", false, "clipart-1000.wmf", [] { return wmfClipArt(1000); });
    add("emf", true, "text-1e6-chars.emf", [] { return longText(1000000); });
    add("emf", true, "text-1e4-chars.emf", [] { return longText(10000); });
    // A small picture whose last scan is repeated 200 times: each repeat adds few bytes but can
    // ask for another pass over the image.
    add("jpeg", true, "progressive-repeated-scan.jpg", [] {
        writers::JpegOptions o;
        o.progressive = true;
        return writers::withRepeatedLastScan(writers::writeJpeg(photo(256, 256, 8), o), 200);
    });
    return in;
}

// Adds the files of a folder that have a decoder; a folder that is missing or empty adds nothing.
void addFolder(std::vector<Input>& in, const QString& dir, bool worst, bool recursive) {
    QDirIterator it(dir, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    std::vector<QString> paths;
    while (it.hasNext())
        paths.push_back(it.next());
    // The iterator promises no order, so sorting keeps the rows of two runs comparable.
    std::sort(paths.begin(), paths.end());
    for (const QString& path : paths) {
        // Four bytes are all decoderOf looks at, so the child, which passes the whole file,
        // arrives at the same decoder.
        const std::string decoder = decoderOf(path, readAll(path).left(4));
        if (!decoder.empty())
            in.push_back({decoder, worst, path, QDir(dir).relativeFilePath(path)});
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QGuiApplication is made, which reads it to choose its platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The child's mode, handled before anything else so that it neither makes files nor starts
    // children of its own.
    if (argc == 3 && std::string(argv[1]) == "--one") {
        QGuiApplication app(argc, argv);
        return measureOne(QString::fromLocal8Bit(argv[2]));
    }
    QString testdata = QStringLiteral("/work/shared/testdata");
    QString cache = QDir::tempPath() + QStringLiteral("/duovak-bench-cost");
    int limit = 60;
    // Options come in pairs of name and value; a pair with an unknown name is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--testdata")
            testdata = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--cache")
            cache = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--limit")
            limit = std::max(1, std::atoi(argv[i + 1]));
    }
    // The program name and whole pairs make an odd count, so an even one means an option without
    // its value, such as --one with no file.
    if (argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: %s [--testdata DIR] [--cache DIR] [--limit SECONDS]\n"
                     "       %s --one FILE\n",
                     argv[0], argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString root = QStringLiteral(DUOVAK_SOURCE_ROOT);
    std::vector<Input> inputs = madeFiles(cache);
    addFolder(inputs, root + "/examples/pictures", false, false);
    if (QDir(testdata).exists()) {
        addFolder(inputs, testdata + "/bmpsuite/g", false, false);
        addFolder(inputs, testdata + "/metafiles/emf", false, false);
        addFolder(inputs, testdata + "/metafiles/wmf", false, false);
        // Broken files of other projects: hostile, not honest.
        addFolder(inputs, testdata + "/bmpsuite/b", true, false);
        addFolder(inputs, testdata + "/metafiles/emf-corrupted", true, false);
    } else {
        std::printf("skipped: no test files of other projects in %s\n", qPrintable(testdata));
    }
    // These folder names are also what decoderOf goes by for files without a known extension, so
    // the two lists have to agree.
    for (const char* corpus : {"bmp", "ico", "jpeg", "metafile"})
        addFolder(inputs, root + "/fuzz/corpus/" + corpus, true, false);

    // The two maxima are kept independently and may come from different files, hence a name for
    // each.
    struct Extreme {
        double cpu = 0, memory = 0; // per byte
        QString cpuFile, memoryFile;
        int files = 0;
    };
    std::map<std::string, Extreme> real, worst;
    std::printf("%-5s %-5s %10s %12s %10s %10s %10s  %s\n", "kind", "set", "bytes", "CPU ms",
                "ns/B", "peak KB", "peak B/B", "file");
    // Files are measured one after another, so they do not compete for the processor. A file
    // without figures is listed but kept out of the extremes.
    for (const Input& input : inputs) {
        const Figures f = measureInChild(argv[0], input.path, limit);
        if (!f.ok && f.peakKb != -1) {
            std::printf("%-5s %-5s %10lld   (failed to measure)  %s\n", input.decoder.c_str(),
                        input.worst ? "worst" : "real", static_cast<long long>(f.bytes),
                        qPrintable(input.label));
            continue;
        }
        // An empty file is counted as one byte, which avoids dividing by zero.
        const double bytes = std::max<double>(1, double(f.bytes));
        const double cpuPerByte = f.cpuNs / bytes;
        // Kilobytes become bytes first: a peak of 500 KB for a 1000-byte file is 512 bytes per
        // byte. A killed file has no peak and counts as 0, so it can lead in CPU but not in
        // memory.
        const double memoryPerByte = f.peakKb < 0 ? 0 : double(f.peakKb) * 1024 / bytes;
        std::printf("%-5s %-5s %10lld %12.2f %10.1f %10ld %10.1f  %s%s\n", input.decoder.c_str(),
                    input.worst ? "worst" : "real", static_cast<long long>(f.bytes), f.cpuNs / 1e6,
                    cpuPerByte, f.peakKb, memoryPerByte, qPrintable(input.label),
                    f.ok ? "" : "  (killed at the limit)");
        // One file can take as long as the limit, so each row is pushed out at once even when the
        // output goes to a file or pipe.
        std::fflush(stdout);
        Extreme& e = (input.worst ? worst : real)[input.decoder];
        ++e.files;
        // Strictly greater, so on a tie the file measured first keeps its place.
        if (cpuPerByte > e.cpu)
            e.cpu = cpuPerByte, e.cpuFile = input.label;
        if (memoryPerByte > e.memory)
            e.memory = memoryPerByte, e.memoryFile = input.label;
    }
    std::printf("\nper decoder: the most per byte among real files and among the worst "
                "files, and worst / real\n");
    std::printf("%-5s %12s %12s %10s %14s %14s %10s\n", "kind", "real ns/B", "worst ns/B",
                "CPU ratio", "real peak B/B", "worst peak B/B", "mem ratio");
    for (const char* d : {"bmp", "ico", "wmf", "emf", "jpeg"}) {
        // Looking up a decoder with no results creates an empty entry, whose count of 0 leads to
        // the short row below.
        const Extreme& r = real[d];
        const Extreme& w = worst[d];
        if (!r.files || !w.files) {
            std::printf("%-5s (no %s files)\n", d, r.files ? "worst" : "real");
            continue;
        }
        // The tiny lower bound stands in for a divisor of 0, as when no real file raised the peak.
        // The ratio then becomes huge: 2 against 0 prints as 2000000000.
        std::printf("%-5s %12.1f %12.1f %10.1f %14.1f %14.1f %10.1f\n", d, r.cpu, w.cpu,
                    w.cpu / std::max(r.cpu, 1e-9), r.memory, w.memory,
                    w.memory / std::max(r.memory, 1e-9));
        std::printf("      worst CPU: %s; worst memory: %s\n", qPrintable(w.cpuFile),
                    qPrintable(w.memoryFile));
    }
    return 0;
}
