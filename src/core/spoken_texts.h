#pragma once

// What the screen reader says, beside the game's own texts in texts.h:
// names, descriptions, news and what play announces, in Dutch like the rest.

#include <QString>

namespace duovak::spoken {

inline const QString Board = QStringLiteral("Speelveld");
inline const QString Clock = QStringLiteral("Resterende tijd");
inline const QString GameStarted = QStringLiteral("Het spel is begonnen, de tijd loopt");
inline QString gameEnded(const QString& secondsLeft) {
    return QStringLiteral("Het spel is afgelopen, resterende tijd %1 seconden").arg(secondsLeft);
}

// The cells and what play announces, short: a blind player races the same
// clock, and every word costs a fraction of a second at a fast rate. A cell
// is its row and column, then what it shows, in one utterance: "3 5 dicht".
inline QString place(int row, int column) {
    return QStringLiteral("%1 %2").arg(row).arg(column);
}
inline QString cell(const QString& place, const QString& state) {
    return QStringLiteral("%1 %2").arg(place, state);
}
inline const QString Closed = QStringLiteral("dicht");
// An open cell without a picture of its own.
inline const QString NoPicture = QStringLiteral("leeg");
// A found cell is out of play: its picture says nothing the player needs.
inline const QString Found = QStringLiteral("gevonden");
// The second cell of a turn that found a pair; without a picture, only that
// it is found.
inline QString pairFound(const QString& picture) {
    return picture.isEmpty() ? Found : QStringLiteral("%1: %2").arg(Found, picture);
}
// A miss: both pictures, and that the next press only ends the turn.
inline QString noPair(const QString& second, const QString& first) {
    return QStringLiteral("%1, %2, beurt om").arg(second, first);
}
// The press that ends a turn covers its cells again.
inline const QString TurnEnded = Closed;
inline QString gameStarted(int seconds) {
    return QStringLiteral("Spel begonnen, %1 seconden").arg(seconds);
}
inline QString secondsLeft(int seconds) {
    return seconds == 1 ? QStringLiteral("nog 1 seconde")
                        : QStringLiteral("nog %1 seconden").arg(seconds);
}
inline QString clockStopped(int seconds) {
    return QStringLiteral("klok staat stil, %1").arg(secondsLeft(seconds));
}
// The picture-open dialogs say which of them is open.
inline QString pictureDialog(int number, int count) {
    return QStringLiteral("plaatje %1 van %2").arg(number).arg(count);
}
inline const QString PreviewPicture = QStringLiteral("Voorbeeld");
inline const QString PreviewButton = QStringLiteral("Groot voorbeeld");

} // namespace duovak::spoken
