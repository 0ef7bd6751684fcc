/*
 * Translates between a control's name and its role with index, in both directions, by scanning one
 * table of number ranges. A name that one search builds is read back by the other as the same role
 * and index.
 */
#include "app/window/form_roles.h"

namespace duovak {

namespace {

// Controls `prefix`first..`prefix`last have `role`, with indexes from
// firstIndex on (0 for a role without index).
struct NumberedRole {
    const char* prefix;
    int first;
    int last;
    Role role;
    int firstIndex;
};

constexpr NumberedRole table[] = {
    {"Image", 1, 34, Role::CellPicture, 1}, {"Image", 35, 35, Role::Background, 0},
    {"Shape", 1, 34, Role::Cover, 1},       {"Shape", 35, 68, Role::FoundMarker, 1},
    {"Shape", 69, 69, Role::Overlay, 0},    {"label", 1, 1, Role::Seconds, 0},
    {"Label", 2, 2, Role::Caption, 1},      {"Label", 4, 4, Role::Caption, 2},
    {"Label", 3, 3, Role::Title, 0},
};

} // namespace

QString controlName(FormRole role) {
    for (const NumberedRole& row : table) {
        // The marker of cell 9 has offset 8 in its row, giving 35 + 8, "Shape43". Caption has two
        // rows: index 2 overshoots the first and matches at Label4.
        const int offset = role.index - row.firstIndex;
        if (row.role == role.role && offset >= 0 && offset <= row.last - row.first)
            return QString::fromLatin1(row.prefix) + QString::number(row.first + offset);
    }
    return {};
}

std::optional<FormRole> roleOf(const QString& name) {
    for (const NumberedRole& row : table) {
        // The prefix match is case-sensitive, which keeps "label1" apart from "Label2".
        const QString prefix = QString::fromLatin1(row.prefix);
        if (!name.startsWith(prefix))
            continue;
        const QString digits = name.mid(prefix.size());
        bool ok = false;
        const int number = digits.toInt(&ok);
        // "Shape09" is not Shape9: the digits must be the number's own.
        if (ok && number >= row.first && number <= row.last && QString::number(number) == digits)
            return FormRole{row.role, row.firstIndex + number - row.first};
    }
    return std::nullopt;
}

} // namespace duovak
