/*
 * Turns a program path into a display title: "/opt/DUOVAK.bin" becomes "Duovak", and ".x" an empty
 * title.
 */
#include "app/program_title.h"

namespace duovak {

QString programTitleFrom(const QString& programFile) {
    QString name = programFile.mid(programFile.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

} // namespace duovak
