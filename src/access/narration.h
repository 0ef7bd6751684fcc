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
// A cell's place ("2 3": row, column) and what it shows ("dicht", the
// picture, or "gevonden"); the cell as a reader says and brailles it, both
// in one: "2 3 dicht".
QString spokenPlace(int k, int columns);
QString spokenState(CellState state, const QString& picture);
QString spokenCell(int k, int columns, CellState state, const QString& picture);

// What a change of the board says, from one sight to the next: the picture
// of a cell that opened and, for the second cell of a turn, the result; the
// end of a turn. Empty when nothing a player needs to hear has changed.
QString spokenChange(const BoardSight& before, const BoardSight& after);

} // namespace duovak
