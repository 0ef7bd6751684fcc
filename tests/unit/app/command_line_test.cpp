/*
 * Feeds argument lists to readCommandLine and checks what comes back: whether to play or answer,
 * the status and the text. A table covers the options, the ones left to Qt and the errors; a
 * second test ties the version answer to programVersion.
 */
#include "app/command_line.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace duovak {
namespace {

TEST(CommandLine, AnswersOrPlays) {
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
        int status;
        const char* starts; // what the answer starts with
    };
    using A = CommandLine::Action;
    // The first string of each list is the program's own path, as in argv; /usr/games/duovak still
    // gives a usage line with plain "duovak". Errors carry status 2 and win over a request for
    // help. The value of a Qt option belongs to it, so ":1" after -display is no unexpected
    // argument.
    const Case cases[] = {
        {{"duovak"}, A::Play, 0, ""},
        {{"/usr/games/duovak", "--help"}, A::Answer, 0, "Usage: duovak [options]\n"},
        {{"duovak", "-h"}, A::Answer, 0, "Usage: duovak [options]\n"},
        {{"duovak", "--version"}, A::Answer, 0, "duovak "},
        {{"duovak", "-v"}, A::Answer, 0, "duovak "},
        // Help wins over the version, as in most programs.
        {{"duovak", "--version", "--help"}, A::Answer, 0, "Usage:"},
        // Qt's own options are left for the application object.
        {{"duovak", "-platform", "offscreen"}, A::Play, 0, ""},
        {{"duovak", "--platform=xcb", "-style", "fusion", "-reverse"}, A::Play, 0, ""},
        {{"duovak", "-display", ":1", "--version"}, A::Answer, 0, "duovak "},
        {{"duovak", "--bogus"}, A::Answer, 2, "duovak: Unknown option 'bogus'.\nUsage:"},
        {{"duovak", "-platform"}, A::Answer, 2, "duovak: Missing value after '-platform'."},
        {{"duovak", "zon.jpg"}, A::Answer, 2, "duovak: Unexpected argument 'zon.jpg'."},
        {{"duovak", "--help", "--bogus"}, A::Answer, 2, "duovak: Unknown option"},
    };
    for (const Case& c : cases) {
        const CommandLine line = readCommandLine(c.arguments);
        const QString what = c.arguments.join(u' ');
        EXPECT_EQ(line.action, c.action) << qPrintable(what);
        EXPECT_EQ(line.status, c.status) << qPrintable(what);
        // Every text starts with an empty prefix, so the Play rows need their own check that there
        // is no text at all.
        if (c.action == A::Play)
            EXPECT_TRUE(line.text.isEmpty()) << qPrintable(what);
        else
            EXPECT_TRUE(line.text.startsWith(QString::fromUtf8(c.starts)))
                << qPrintable(what) << ": " << qPrintable(line.text);
    }
}

TEST(CommandLine, VersionLineIsTheProgramsVersion) {
    const CommandLine line = readCommandLine({"duovak", "--version"});
    // The whole text is compared, where the table looks only at its start: one line with one
    // newline and nothing after it.
    EXPECT_EQ(line.text, "duovak " + programVersion() + "\n");
    // Three numbers, as project(VERSION) gives them.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(programVersion()).hasMatch())
        << qPrintable(programVersion());
}

} // namespace
} // namespace duovak
