#include "game/starts/chosen_start.h"

#include "app/picture_dialog.h"
#include "controls/boxes.h"
#include "controls/picture_control.h"
#include "game/board.h"
#include "game/board_form.h"
#include "game/clock.h"
#include "pictures/load_picture_file.h"

#include <QFile>

namespace duovak {

namespace {

// Runs dialog p and loads a confirmed file into both cells of pair p, the
// second only once the first has loaded. False when nothing was confirmed.
bool choosePair(int p, StartLoads& loads) {
    const std::optional<QString> path = OpenPictureDialog(p).execute();
    if (!path)
        return false;
    const QByteArray name = QFile::encodeName(*path);
    const Pair& pair = pairByNumber(p);
    LoadPictureFile(Form1->Image(pair.first), name, loads);
    LoadPictureFile(Form1->Image(pair.second), name, loads);
    return true;
}

} // namespace

void Zelfplaatjeskiezen1Click() {
    const QString question =
        QStringLiteral("Kies zometeen 17 plaatjes uit waarmee je het spel wil spelen. Let op "
                       "dat je niet dezelfde plaatjes uitkiest! Weet je zeker dat je wil "
                       "doorgaan?");
    if (boxes().confirm(question) == Boxes::Answer::Yes) {
        // The cells of one file share its picture, also across dialogs.
        StartLoads loads(Form1->pictureWorkers());
        for (int p = 1; p < PairCount; ++p)
            choosePair(p, loads);
        if (!choosePair(PairCount, loads))
            boxes().message(QStringLiteral("File Problem"));
    }
    CoverAll();
    HideFoundMarkers();
    ClearOpened();
    StartClock();
}

} // namespace duovak
