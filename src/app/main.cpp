#include "access/late_alt_press.h"
#include "app/assets.h"
#include "app/command_line.h"
#include "app/program_title.h"
#include "app/window/form1.h"
#include "controls/platform/lazy_icon.h"
#include "controls/platform/qt_boxes.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    using namespace duovak;
    // Answered before the application object exists, which needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const CommandLine line = readCommandLine(arguments);
        line.action == CommandLine::Action::Answer) {
        std::fputs(line.text.toLocal8Bit().constData(), line.status == 0 ? stdout : stderr);
        return line.status;
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(programVersion());
    LateAltPressFilter lateAltPress;
    app.installEventFilter(&lateAltPress);
    // Every box of the program, the error box of the dispatch included, with
    // the program title as their caption.
    QtBoxes boxes(programTitleFrom(QCoreApplication::applicationFilePath()));
    // The board window has no caption of its own; where a desktop shows a
    // name for it anyway (title bar, task bar), that is the program title.
    QCoreApplication::setApplicationName(boxes.title());
    QGuiApplication::setDesktopFileName(QStringLiteral("nl.duovak.Duovak"));
    // Read when a window first shows it: not before the greeting where no
    // window shows icons (offscreen).
    try {
        QApplication::setWindowIcon(lazyFileIcon(assetPath(QStringLiteral("duovak.ico"))));
    } catch (const std::exception&) {
        // The board still works without its icon.
    }

    // Creating the window runs FormCreate, which shows the greeting first.
    auto form = std::make_unique<TForm1>(boxes);
    form->show();
    const int status = QApplication::exec();
    // The window owns the game with its picture names; all goes with it.
    form.reset();
    return status;
}
