#pragma once

#include "game/pairs.h"

#include <array>
#include <cstdint>

namespace duovak {

// One flag per cell, 1 while the cell was opened in the current turn.
// Index 0 is unused so that Opened[k] belongs to cell k.
extern std::array<std::uint8_t, CellCount + 1> Opened;

// Makes the 34 covers visible.
void CoverAll();
// Sets the 34 Opened flags to 0.
void ClearOpened();
// Hides the 34 found markers.
void HideFoundMarkers();

} // namespace duovak
