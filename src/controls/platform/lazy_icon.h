#pragma once

#include <QIcon>

namespace duovak {

// The icon of an image file, read the first time it is drawn or asked about.
// Reading an icon file goes through Qt's image plugins and decodes every
// size in it; a platform that shows no window icons never needs that.
// Otherwise it answers exactly as QIcon(path) would.
QIcon lazyFileIcon(const QString& path);

} // namespace duovak
