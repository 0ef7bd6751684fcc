#include "app/assets.h"
#include "app/form1.h"
#include "app/program_title.h"
#include "controls/boxes.h"
#include "controls/dispatch.h"
#include "game/starts/listed_start.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    using namespace duovak;
    QApplication app(argc, argv);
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
    auto form = std::make_unique<TForm1>();
    form->show();
    const int status = QApplication::exec();
    form.reset();
    for (auto& name : PictureNames)
        name.clear();
    return status;
}
