#pragma once

#include <array>

namespace duovak {

inline constexpr int CellCount = 34;
inline constexpr int PairCount = 17;

struct Pair {
    int first;    // the lower cell
    int second;   // the higher cell
    int listLine; // line of the picture list file that fills it
};

// The fixed pairs, numbered 1 to 17 in the order of their first cells.
const Pair& pairByNumber(int pair);
// The pair number of cell k (1..34).
int pairOfCell(int cell);
// The other cell of cell k's pair.
int partnerOf(int cell);
// The list-file line that feeds cell k.
int listLineOfCell(int cell);

} // namespace duovak
