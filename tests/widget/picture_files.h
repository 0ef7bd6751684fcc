#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace duovak::testing {

// Writes a one-colour picture file in the format `format` ("bmp", "ico",
// "jpg") and returns its path.
QString writePicture(const QString& path, QSize size, QColor color, const char* format = "bmp");
// Writes the bytes as they are.
QString writeBytes(const QString& path, const QByteArray& bytes);
// Writes bytes that no decoder takes.
QString writeGarbage(const QString& path);

} // namespace duovak::testing
