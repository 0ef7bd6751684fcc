/*
 * Gives the generator programs a common main routine and a file writer whose exceptions that
 * routine turns into a message and exit status 1.
 */
#include "drawing/generator.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

namespace duovak::drawing {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

int runGenerator(int& argc, char** argv, const char* name, const QString& defaultRoot,
                 const std::function<void(const QString& root)>& generate) {
    // Painting needs no window system; the offscreen platform keeps it headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this constructor reads it. Qt also removes the
    // options it recognises from argc and argv, so the root is looked up only afterwards.
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultRoot;
    try {
        generate(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

} // namespace duovak::drawing
