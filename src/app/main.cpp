#include "app/assets.h"
#include "app/form1.h"
#include "app/program_title.h"
#include "controls/qt_boxes.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    using namespace duovak;
    QApplication app(argc, argv);
    // Every box of the program, the error box of the dispatch included.
    QtBoxes boxes;
    setProgramTitle(programTitleFrom(QCoreApplication::applicationFilePath()));
    // The board window has no caption of its own; where a desktop shows a
    // name for it anyway (title bar, task bar), that is the program title.
    QCoreApplication::setApplicationName(programTitle());
    QGuiApplication::setDesktopFileName(QStringLiteral("nl.duovak.Duovak"));
    try {
        QApplication::setWindowIcon(QIcon(assetPath(QStringLiteral("duovak.ico"))));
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
