#pragma once

#include <QString>

namespace duovak {

// The title from the program file's name: after the last "/", cut at the
// first ".", every character after the first in lower case.
QString programTitleFrom(const QString& programFile);

} // namespace duovak
