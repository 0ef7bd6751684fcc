/*
 * Puts test pictures and raw bytes on disk; a write that fails throws std::runtime_error, which
 * ends the test there.
 */
#include "picture_files.h"

#include <QFile>
#include <QImage>
#include <stdexcept>

namespace duovak::testing {

QString writePicture(const QString& path, QSize size, QColor color, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    if (!image.save(path, format))
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // write() returns the number of bytes taken, or -1, so a partial write counts as a failure
    // too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QString writeGarbage(const QString& path) {
    return writeBytes(path, "not a picture at all");
}

} // namespace duovak::testing
