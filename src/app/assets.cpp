/*
 * Finds the program's data by trying a list of folders in order, the one relative to the
 * executable before the standard locations; the first match wins.
 */
#include "app/assets.h"

#include "core/error.h"
#include "core/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace duovak {

namespace {

QStringList candidates() {
    QStringList dirs;
    // Needs the application object to exist, since applicationDirPath() relies on it.
    dirs << QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                            QStringLiteral(DUOVAK_DATA_FROM_PROGRAM));
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << QDir::cleanPath(dir + QStringLiteral("/duovak"));
    return dirs;
}

} // namespace

QString dataDirectory() {
    for (const QString& dir : candidates())
        if (QFileInfo(dir + QStringLiteral("/assets")).isDir())
            return dir;
    return {};
}

QString assetPath(const QString& file) {
    // Each folder is tried for the file itself, so one missing from the first data folder can
    // still come from a later one.
    for (const QString& dir : candidates()) {
        QString path = dir + QStringLiteral("/assets/") + file;
        if (QFileInfo(path).isFile())
            return path;
    }
    throw Error(texts::assetMissing(file, candidates().join(QStringLiteral(", "))).toStdString());
}

} // namespace duovak
