#pragma once

// Every fixed text the player sees or reads, in one place, named after its
// use; the screen reader's are in spoken_texts.h. They are the game's own
// words, byte for byte: change none without its maker. The messages of the
// picture decoders stay with the codec library, which knows no game.

#include <QString>
#include <cstdint>

namespace duovak::texts {

// The board window.
inline const QString Title = QStringLiteral("Duovak");
inline const QString ClockCaptionTop = QStringLiteral("Resterende");
inline const QString ClockCaptionBottom = QStringLiteral("tijd");
inline const QString MenuStart = QStringLiteral("Start");
inline const QString MenuChosenStart = QStringLiteral("Zelf plaatjes kiezen");
inline const QString MenuListedStart = QStringLiteral("Met door de pc gekozen plaatjes spelen");
inline const QString MenuExplanation = QStringLiteral("Speluitleg");
inline const QString MenuExit = QStringLiteral("Exit");

// Start-up, explanation and exit.
inline const QString Greeting = QStringLiteral(
    "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!");
inline const QString Explanation = QStringLiteral(
    "Het doel van het spel is om twee gelijke paren bij elkaar te zoeken. Dit doe je door op "
    "twee vakken te klikken. Zijn ze hetzelfde, dan verschijnt er een rood vlak op de twee "
    "plaatjes, ten teken dat je die al geraden hebt. Zijn ze niet hetzelfde, dan blijven ze "
    "openstaan totdat je nog een keer ergens op het speelveld klikt. Zijn ze eenmaal "
    "teruggedraaid, dan kan je opnieuw twee plaatjes openklikken. Je hebt 60 seconden de tijd "
    "het spel te spelen, en die tijd gaat lopen als je de plaatjes hebt gekozen. Succes!");
inline const QString ExitQuestion = QStringLiteral("Weet je zeker dat je wilt stoppen?");

// The boxes: the plain and error boxes' one button, the confirmation box.
inline const QString OkButton = QStringLiteral("OK");
inline const QString ConfirmCaption = QStringLiteral("Confirm");
inline const QString YesButton = QStringLiteral("&Yes");
inline const QString NoButton = QStringLiteral("&No");

// Turns and the clock.
inline const QString PairFound = QStringLiteral("goedzo je hebt er een!");
inline const QString TimeUp = QStringLiteral("Helaas, de tijd is om");
inline QString gameWon(std::int32_t secondsUsed) {
    return QStringLiteral("Gefeliciteerd, je hebt gewonnen!Je hebt er ") +
           QString::number(secondsUsed) + QStringLiteral(" seconden over gedaan.");
}
inline constexpr char NotEnoughTimers[] = "Not enough timers available";

// The player-chosen start.
inline const QString ChooseQuestion =
    QStringLiteral("Kies zometeen 17 plaatjes uit waarmee je het spel wil spelen. Let op "
                   "dat je niet dezelfde plaatjes uitkiest! Weet je zeker dat je wil "
                   "doorgaan?");
inline const QString FileProblem = QStringLiteral("File Problem");

// The list file that cannot be read, by the system's reason.
inline constexpr char FileNotFound[] = "File not found";
inline constexpr char InvalidFilename[] = "Invalid filename";
inline constexpr char TooManyOpenFiles[] = "Too many open files";
inline constexpr char FileAccessDenied[] = "File access denied";
inline constexpr char IoErrorPrefix[] = "I/O error ";

// A file the program ships is not where it was looked for.
inline QString assetMissing(const QString& file, const QString& foldersLookedIn) {
    return QStringLiteral("The asset file \"%1\" is missing; looked in %2")
        .arg(file, foldersLookedIn);
}

// The picture-open dialogs and their preview.
inline const QString AllFileTypes = QStringLiteral("All");
inline const QString Preview = QStringLiteral("Preview");
inline const QString PreviewNoPicture = QStringLiteral("(None)");
inline const QString PreviewCaption = QStringLiteral("Picture:");
// Put after the caption once a picture shows.
inline QString previewSize(int width, int height) {
    return QStringLiteral(" (%1x%2)").arg(width).arg(height);
}

} // namespace duovak::texts
