#pragma once

#include <QString>
#include <QStringList>

namespace duovak {

// What the command line asks for. It is read before the application object
// exists, so --help, --version and a wrong option are answered without a
// window or a display.
struct CommandLine {
    enum class Action { Play, Answer };
    Action action = Action::Play;
    QString text;   // what to print when answering
    int status = 0; // 0 for --help and --version, 2 for a usage error
};

// Reads the arguments (the program's own name first). Qt's own options
// (-platform, -display, -style, ...) are left for the application object.
CommandLine readCommandLine(const QStringList& arguments);

// The program's version, from the build.
QString programVersion();

} // namespace duovak
