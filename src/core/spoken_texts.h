#pragma once

// What the screen reader says of the board, beside the game's own texts in
// texts.h: names, descriptions and news, in Dutch like the rest.

#include <QString>

namespace duovak::spoken {

inline const QString Board = QStringLiteral("Speelveld");
inline const QString TurnOver =
    QStringLiteral("De beurt is om: druk nog een keer om de vakken om te draaien");
inline QString cellName(int cell, int row, int column) {
    return QStringLiteral("Vak %1, rij %2 kolom %3").arg(cell).arg(row).arg(column);
}
inline const QString CellClosed = QStringLiteral("dicht");
inline const QString CellFound = QStringLiteral("gevonden");
inline const QString CellOpenWithoutPicture = QStringLiteral("open, geen plaatje");
inline QString cellOpen(const QString& picture) {
    return QStringLiteral("open, plaatje %1").arg(picture);
}
inline const QString Clock = QStringLiteral("Resterende tijd");
inline const QString GameStarted = QStringLiteral("Het spel is begonnen, de tijd loopt");
inline QString gameEnded(const QString& secondsLeft) {
    return QStringLiteral("Het spel is afgelopen, resterende tijd %1 seconden").arg(secondsLeft);
}

} // namespace duovak::spoken
