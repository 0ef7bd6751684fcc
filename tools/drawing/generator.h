#pragma once

// What the asset and sample-set generators share: their command line
// (`NAME [SOURCE_ROOT]`), a Qt that paints without a window system, and how
// they write files and report a failure.
#include <QByteArray>
#include <QString>

#include <functional>

namespace duovak::drawing {

// Writes all of `bytes` to `path`, or throws std::runtime_error.
void writeFile(const QString& path, const QByteArray& bytes);

// Runs `generate` on the source root given as the first argument, else
// `defaultRoot`. A std::exception is printed as "NAME: message" and makes the
// exit status 1.
int runGenerator(int& argc, char** argv, const char* name, const QString& defaultRoot,
                 const std::function<void(const QString& root)>& generate);

} // namespace duovak::drawing
