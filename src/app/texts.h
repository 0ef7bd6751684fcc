/*
 * Holds Dutch texts for the player: a greeting, the rules of the game and the question before
 * stopping.
 */
#pragma once

#include <QString>

namespace duovak::texts {

inline const QString Greeting = QStringLiteral(
    "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!");
// The 60 seconds are plain words in this string; they do not follow the clock, so a different
// playing time needs a change here too.
inline const QString Explanation = QStringLiteral(
    "Het doel van het spel is om twee gelijke paren bij elkaar te zoeken. Dit doe je door op "
    "twee vakken te klikken. Zijn ze hetzelfde, dan verschijnt er een rood vlak op de twee "
    "plaatjes, ten teken dat je die al geraden hebt. Zijn ze niet hetzelfde, dan blijven ze "
    "openstaan totdat je nog een keer ergens op het speelveld klikt. Zijn ze eenmaal "
    "teruggedraaid, dan kan je opnieuw twee plaatjes openklikken. Je hebt 60 seconden de tijd "
    "het spel te spelen, en die tijd gaat lopen als je de plaatjes hebt gekozen. Succes!");
inline const QString ExitQuestion = QStringLiteral("Weet je zeker dat je wilt stoppen?");

} // namespace duovak::texts
