#pragma once

namespace duovak {

// What a player can tell of a cell: covered, open (cover hidden) or found
// (marker shown, whatever the cover does).
enum class CellState { Closed, Open, Found };

} // namespace duovak
