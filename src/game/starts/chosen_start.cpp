#include "game/starts/chosen_start.h"

#include "core/boxes.h"
#include "core/texts.h"
#include "game/board.h"
#include "game/pairs.h"
#include "game/starts/cell_pictures.h"
#include "game/starts/picture_chooser.h"
#include "game/starts/start_reset.h"

#include <QFile>

namespace duovak {

// Runs dialog p and loads a confirmed file into both cells of pair p, the
// second only once the first has loaded. False when nothing was confirmed.
bool ChosenStart::choosePair(CellPictures::Loads& loads, int p) {
    const std::optional<QString> path = chooser_.choose(p);
    if (!path)
        return false;
    const QByteArray name = QFile::encodeName(*path);
    const Pair& pair = pairByNumber(p);
    loads.LoadPictureFile(pair.first, name);
    loads.LoadPictureFile(pair.second, name);
    return true;
}

void ChosenStart::Zelfplaatjeskiezen1Click() {
    if (boxes_.confirm(texts::ChooseQuestion) == Boxes::Answer::Yes) {
        const auto loads = pictures_.beginLoads();
        for (int p = 1; p < PairCount; ++p)
            choosePair(*loads, p);
        if (!choosePair(*loads, PairCount))
            boxes_.message(texts::FileProblem);
    }
    resetBoardAndStartClock(board_, ClockAt::AfterReset);
}

} // namespace duovak
