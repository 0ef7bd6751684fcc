#include "game/starts/listed_start.h"

#include "pictures/decode_queue.h"

#include "controls/picture_control.h"
#include "game/board.h"
#include "game/board_form.h"
#include "game/clock.h"
#include "game/pairs.h"
#include "game/starts/picture_list.h"
#include "pictures/load_picture_file.h"

namespace duovak {

std::array<QByteArray, PictureListLines> PictureNames;

void Metdoordepcgekozenplaatjesspelen1Click() {
    {
        PictureListFile list(QByteArrayLiteral("../plaatjes.txt"));
        for (auto& name : PictureNames) {
            name = list.reader().readName();
            list.reader().nextLine();
            list.checkRead();
        }
    }
    {
        // Photos decode once all 34 are loaded, not while the loads run.
        const DecodeHold hold;
        // Cell order, not pair order: a failing load leaves the cells before
        // it with their new pictures and the rest as they were.
        for (int k = 1; k <= CellCount; ++k)
            LoadPictureFile(Form1->Image(k), PictureNames[size_t(listLineOfCell(k) - 1)]);
    }
    StartClock();
    CoverAll();
    HideFoundMarkers();
    ClearOpened();
}

} // namespace duovak
