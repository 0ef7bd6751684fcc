// What a picture-open dialog's preview costs for the files named on the
// command line: the pane shows each file, then its "Preview" tool window
// opens, both drawn once their worker has finished. Prints the CPU of all
// threads and the peak memory growth of each file, the file's own bytes
// included.
//
//   bench_preview_memory FILE...
#include "app/dialogs/picture_preview.h"
#include "pictures/loading/decode_queue.h"
#include "process_memory.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <cstdio>
#include <ctime>

namespace {

double processMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    std::printf("%-40s %10s %12s %14s  %s\n", "file", "bytes", "CPU (ms)", "peak growth", "shown");
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        duovak::PicturePreview pane;
        pane.resize(220, 320);
        pane.show();
        QCoreApplication::processEvents();
        const long before = duovak::bench::statusKb("VmRSS:");
        duovak::bench::resetPeak();
        const double cpu0 = processMs();
        pane.showFile(path);
        pane.view().repaint();
        pane.decodeQueue().waitIdle();
        pane.view().repaint();
        if (pane.picture()) {
            pane.openPreviewWindow();
            pane.previewWindow()->repaint();
            pane.decodeQueue().waitIdle();
            pane.previewWindow()->repaint();
        }
        const double cpu = processMs() - cpu0;
        const long growth = duovak::bench::statusKb("VmHWM:") - before;
        std::printf("%-40s %10lld %12.1f %11.1f MB  %s\n", qPrintable(QFileInfo(path).fileName()),
                    static_cast<long long>(QFileInfo(path).size()), cpu, double(growth) / 1024,
                    qPrintable(pane.caption()));
    }
    return 0;
}
