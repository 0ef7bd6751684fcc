#include "game/starts/listed_start.h"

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
        // Cell order, not pair order: a failing load leaves the cells before
        // it with their new pictures and the rest as they were. The cells of
        // one file share its picture.
        StartLoads loads(Form1->pictureWorkers());
        for (int k = 1; k <= CellCount; ++k)
            LoadPictureFile(Form1->Image(k), PictureNames[size_t(listLineOfCell(k) - 1)], loads);
    }
    StartClock();
    CoverAll();
    HideFoundMarkers();
    ClearOpened();
}

} // namespace duovak
