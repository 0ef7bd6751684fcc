#pragma once

#include <QString>

namespace duovak {

// The folder of the program's own data (assets/, examples/), found relative
// to the program (../share/duovak) or in the standard data folders.
// Empty when none is found.
QString dataDirectory();

// The full path of an asset file; raises an Error naming the file and where
// it was looked for when it is missing.
QString assetPath(const QString& file);

} // namespace duovak
