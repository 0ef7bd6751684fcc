#include "game/starts/listed_start.h"

#include "game/board.h"
#include "game/pairs.h"
#include "game/starts/cell_pictures.h"
#include "game/starts/start_reset.h"

#include <vector>

namespace duovak {

void ListedStart::Metdoordepcgekozenplaatjesspelen1Click() {
    {
        PictureListFile list(QByteArrayLiteral("../plaatjes.txt"));
        for (auto& name : PictureNames) {
            name = list.reader().readName();
            list.reader().nextLine();
            list.checkRead();
        }
    }
    {
        std::vector<QByteArray> names;
        for (int k = 1; k <= CellCount; ++k)
            names.push_back(PictureNames[size_t(listLineOfCell(k) - 1)]);
        const auto loads = pictures_.beginLoads();
        loads->expect(names);
        // Cell order, not pair order: a failing load leaves the cells before
        // it with their new pictures and the rest as they were.
        for (int k = 1; k <= CellCount; ++k)
            loads->LoadPictureFile(k, names[size_t(k - 1)]);
    }
    resetBoardAndStartClock(board_, ClockAt::BeforeReset);
}

} // namespace duovak
