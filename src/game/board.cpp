#include "game/board.h"

#include "game/board_form.h"

namespace duovak {

BoardForm* Form1 = nullptr;
std::array<std::uint8_t, CellCount + 1> Opened{};

void CoverAll() {
    for (int k = 1; k <= CellCount; ++k)
        Form1->Shape(k).show();
}

void ClearOpened() {
    for (int k = 1; k <= CellCount; ++k)
        Opened[k] = 0;
}

void HideFoundMarkers() {
    for (int k = 1; k <= CellCount; ++k)
        Form1->Shape(markerOf(k)).hide();
}

} // namespace duovak
