#include "access/narration.h"

#include "access/spoken_texts.h"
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
    const QString shown = picture.isEmpty() ? spoken::NoPicture : picture;
    switch (state) {
    case CellState::Closed:
        return spoken::Closed;
    case CellState::Found:
        return spoken::found(shown);
    case CellState::Open:
        break;
    }
    return shown;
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
    if (opened) {
        int other = 0;
        for (int k = 1; k <= count; ++k)
            if (k != opened && isOpen(after, k))
                other = k;
        const QString picture = pictureOrNone(after, opened);
        if (!other)
            said << picture;
        else if (count == CellCount && partnerOf(opened) == other)
            said << spoken::pairFound(picture);
        else
            said << spoken::noPair(picture, pictureOrNone(after, other));
    }
    return said.join(QStringLiteral(". "));
}

} // namespace duovak
