// Start-up to the greeting: the time from starting the program until its
// first box is on the screen, against an empty Qt 6 program that shows one
// message box. Both run on the offscreen platform unless QT_QPA_PLATFORM
// names another (xcb under Xvfb is the desktop's case); runs alternate so a
// drifting machine moves both alike, and the median ratio is printed.
//
//   bench_startup [RUNS] [PROGRAM]     (PROGRAM defaults to duovak beside this)
//
// Run with `--reference` this program is the empty Qt program itself.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int reference(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Welkom"), QMessageBox::Ok);
    QTimer::singleShot(0, &box, [] {
        std::fprintf(stderr, "DUOVAK-BOX open reference\n");
        std::fflush(stderr);
    });
    return box.exec();
}

// Milliseconds from the start of `program` until it writes its first box
// line on standard error; the process is killed then.
double timeToFirstBox(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DUOVAK_LOG_BOXES"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray seen;
    while (!seen.contains("DUOVAK-BOX open")) {
        if (!process.waitForReadyRead(20000))
            return -1;
        seen += process.readAllStandardError();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    process.kill();
    process.waitForFinished(5000);
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--reference")
        return reference(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    const QString program = args.size() > 2 ? args[2]
                                            : QDir(QCoreApplication::applicationDirPath())
                                                  .absoluteFilePath(QStringLiteral("duovak"));
    // The program starts in a scratch folder: nothing there to load.
    std::vector<double> game, empty, ratios;
    timeToFirstBox(program, {}); // warm the file cache
    timeToFirstBox(self, {QStringLiteral("--reference")});
    for (int i = 0; i < runs; ++i) {
        const double a = timeToFirstBox(program, {});
        const double b = timeToFirstBox(self, {QStringLiteral("--reference")});
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "a program did not show its box\n");
            return 1;
        }
        game.push_back(a);
        empty.push_back(b);
        ratios.push_back(a / b);
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("start-up to the first box, median of %d runs (%s platform)\n", runs,
                platform.isEmpty() ? "offscreen" : platform.constData());
    std::printf("  duovak, to the greeting      %8.1f ms\n", median(game));
    std::printf("  empty Qt program, one box    %8.1f ms\n", median(empty));
    std::printf("  ratio (pairwise median)      %8.2f x\n", median(ratios));
    return 0;
}
