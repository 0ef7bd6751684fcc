/*
 * Holds the fixed pairing of the 34 cells and answers lookups by pair or by cell. Cell lookups go
 * through a table built from the pairs at compile time, so the two cannot disagree.
 */
#include "game/pairs.h"

#include <cassert>

namespace duovak {

namespace {

constexpr std::array<Pair, PairCount> pairs = {{
    {1, 4, 1},
    {2, 7, 2},
    {3, 8, 3},
    {5, 6, 4},
    {9, 32, 5},
    {10, 24, 6},
    {11, 18, 7},
    {12, 27, 8},
    {13, 30, 9},
    {14, 16, 10},
    {15, 22, 11},
    {17, 34, 12},
    {19, 26, 17},
    {20, 29, 13},
    {21, 33, 14},
    {23, 31, 15},
    {25, 28, 16},
}};

constexpr std::array<int, CellCount + 1> pairOfCellTable = [] {
    std::array<int, CellCount + 1> table{};
    for (int p = 0; p < PairCount; ++p) {
        table[pairs[p].first] = p + 1;
        table[pairs[p].second] = p + 1;
    }
    return table;
}();

} // namespace

const Pair& pairByNumber(int pair) {
    assert(pair >= 1 && pair <= PairCount);
    return pairs[pair - 1];
}

int pairOfCell(int cell) {
    assert(cell >= 1 && cell <= CellCount);
    return pairOfCellTable[cell];
}

int partnerOf(int cell) {
    const Pair& pair = pairByNumber(pairOfCell(cell));
    return pair.first == cell ? pair.second : pair.first;
}

int listLineOfCell(int cell) {
    return pairByNumber(pairOfCell(cell)).listLine;
}

} // namespace duovak
