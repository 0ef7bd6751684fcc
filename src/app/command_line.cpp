/*
 * Turns the argument list into an answer for the caller to give, or into a default CommandLine
 * when there is nothing to answer. The parser works on the list it is handed, so no application
 * object is needed yet. Qt's own options are registered only to be accepted; their values are not
 * read here.
 */
#include "app/command_line.h"

#include "app/version.h"

#include <QCommandLineParser>

namespace duovak {

namespace {

// The options QGuiApplication and QApplication take out of the command line
// themselves; accepted here so they reach them, and kept out of the help.
void addQtOptions(QCommandLineParser& parser) {
    // Each of these takes a value. Listed as a flag instead, -platform would leave xcb behind as a
    // positional argument, which readCommandLine refuses.
    const char* withValue[] = {"platform",        "platformpluginpath",
                               "platformtheme",   "plugin",
                               "qwindowgeometry", "geometry",
                               "qwindowicon",     "icon",
                               "qwindowtitle",    "title",
                               "display",         "name",
                               "session",         "style",
                               "stylesheet",      "qmljsdebugger"};
    const char* flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

QString programVersion() {
    return QStringLiteral(DUOVAK_VERSION);
}

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform xcb).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Duovak, a pairs game: find the 17 pairs among your own pictures before "
                       "the clock runs out.\nThe game is played in its window; see man duovak."));
    // With single-dash words read as long options, -h matches the whole name h, while -hv is
    // looked up as one unknown option hv, not as two flags.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    // Keeps what follows the last slash: /usr/bin/duovak becomes duovak.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("duovak") : arguments.first().section(u'/', -1);
    // The usage line names the program as it was called; the parser's own
    // takes it from the application object, which does not exist yet.
    const QString text = parser.helpText();
    // Swaps the first line of the help text for the new usage line; without a newline indexOf
    // gives -1, and mid(0) keeps the whole text.
    const QString usage =
        QStringLiteral("Usage: %1 [options]\n").arg(program) + text.mid(text.indexOf(u'\n') + 1);

    QString error;
    // parse() reports a failure to its caller, where process() would print the message and exit by
    // itself.
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().constFirst());
    // Errors come first: --help with a stray argument gives the error and 2, with the usage below
    // it.
    if (!error.isEmpty())
        return {CommandLine::Action::Answer,
                QStringLiteral("%1: %2\n%3").arg(program, error, usage), 2};
    // Tested before the version, so help wins when both are given.
    if (parser.isSet(help))
        return {CommandLine::Action::Answer, usage, 0};
    if (parser.isSet(version))
        return {CommandLine::Action::Answer, QStringLiteral("duovak %1\n").arg(programVersion()),
                0};
    return {};
}

} // namespace duovak
