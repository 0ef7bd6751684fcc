#pragma once

#include <QStringList>

namespace duovak {

// Marks an access key ("&") in each caption of one menu level that has none:
// before the first character whose upper-case form is a digit or a letter
// A to Z not yet used on that level.
QStringList withAccessKeys(const QStringList& captions);

} // namespace duovak
