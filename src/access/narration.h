#pragma once

#include "game/cell_state.h"

#include <QString>
#include <vector>

namespace duovak {

// What a player can tell of the board at one moment: each cell's state and
// picture (as spoken), and whether the turn is over.
struct BoardSight {
    std::vector<CellState> cells; // cell k at k - 1
    std::vector<QString> pictures;
    bool turnOver = false;
};

// A picture file's name as spoken: without its folder and extension; empty
// for no file.
QString spokenPicture(const QString& fileName);
// A cell's place ("rij 2, kolom 3") and what it shows ("dicht", the
// picture, "gevonden" and the picture).
QString spokenPlace(int k, int columns);
QString spokenState(CellState state, const QString& picture);

// What a change of the board says, from one sight to the next: the picture
// of a cell that opened and, for the second cell of a turn, the result; the
// end of a turn. Empty when nothing a player needs to hear has changed.
QString spokenChange(const BoardSight& before, const BoardSight& after);

} // namespace duovak
