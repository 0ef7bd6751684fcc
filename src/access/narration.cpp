#include "access/narration.h"

#include "core/spoken_texts.h"
#include "game/pairs.h"

#include <QStringList>

namespace duovak {

namespace {

QString pictureOrNone(const BoardSight& sight, int k) {
    const QString& picture = sight.pictures.at(size_t(k - 1));
    return picture.isEmpty() ? spoken::NoPicture : picture;
}

bool isOpen(const BoardSight& sight, int k) {
    return sight.cells.at(size_t(k - 1)) == CellState::Open;
}

} // namespace

QString spokenPicture(const QString& fileName) {
    QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name that is all extension keeps it: there is nothing else to say.
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString spokenPlace(int k, int columns) {
    return spoken::place((k - 1) / columns + 1, (k - 1) % columns + 1);
}

QString spokenState(CellState state, const QString& picture) {
    switch (state) {
    case CellState::Closed:
        return spoken::Closed;
    case CellState::Found:
        return spoken::Found;
    case CellState::Open:
        break;
    }
    return picture.isEmpty() ? spoken::NoPicture : picture;
}

QString spokenCell(int k, int columns, CellState state, const QString& picture) {
    return spoken::cell(spokenPlace(k, columns), spokenState(state, picture));
}

QString spokenChange(const BoardSight& before, const BoardSight& after) {
    const int count = int(after.cells.size());
    if (int(before.cells.size()) != count || int(after.pictures.size()) != count)
        return {};
    QStringList said;
    if (before.turnOver && !after.turnOver)
        said << spoken::TurnEnded;
    // The newest open cell is the one just pressed; the other open one, if
    // any, is the first cell of its turn.
    int opened = 0;
    for (int k = 1; k <= count; ++k)
        if (isOpen(after, k) && !isOpen(before, k))
            opened = k;
    // A pair found in one go, its praise box already closed: the pressed
    // cell went from closed straight to found.
    int foundAtOnce = 0;
    for (int k = 1; k <= count && !opened; ++k)
        if (after.cells.at(size_t(k - 1)) == CellState::Found &&
            before.cells.at(size_t(k - 1)) == CellState::Closed)
            foundAtOnce = k;
    if (foundAtOnce)
        said << spoken::pairFound(after.pictures.at(size_t(foundAtOnce - 1)));
    if (opened) {
        int other = 0;
        for (int k = 1; k <= count; ++k)
            if (k != opened && isOpen(after, k))
                other = k;
        if (!other)
            said << pictureOrNone(after, opened);
        else if (count == CellCount && partnerOf(opened) == other)
            said << spoken::pairFound(after.pictures.at(size_t(opened - 1)));
        else
            said << spoken::noPair(pictureOrNone(after, opened), pictureOrNone(after, other));
    }
    return said.join(QStringLiteral(". "));
}

} // namespace duovak
