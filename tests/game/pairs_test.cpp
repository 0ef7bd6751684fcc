/*
 * Checks the fixed pairing of the 34 cells from both sides: from a cell to its pair, partner and
 * list line, and from a pair number to its two cells and line. The first two tests hold rules of
 * structure, such as partners pointing at each other. The last two pin actual values, because a
 * table with cells swapped consistently could still meet those rules.
 */
#include "game/pairs.h"

#include <gtest/gtest.h>
#include <set>

namespace duovak {
namespace {

TEST(PairTable, PartnerOfPartnerIsTheCellItselfAndNeverTheCell) {
    for (int k = 1; k <= CellCount; ++k) {
        SCOPED_TRACE(k);
        const int p = partnerOf(k);
        EXPECT_GE(p, 1);
        EXPECT_LE(p, CellCount);
        EXPECT_NE(p, k);
        EXPECT_EQ(partnerOf(p), k);
        EXPECT_EQ(pairOfCell(p), pairOfCell(k));
    }
}

TEST(PairTable, SeventeenPairsHoldEachCellOnceInTheOrderOfTheirFirstCells) {
    // A multiset keeps duplicates, so a cell that sits in two pairs counts as 2 below; a plain set
    // would hide it.
    std::multiset<int> cells;
    std::set<int> lines;
    int previousFirst = 0;
    for (int p = 1; p <= PairCount; ++p) {
        SCOPED_TRACE(p);
        const Pair& pair = pairByNumber(p);
        EXPECT_LT(pair.first, pair.second);
        EXPECT_GT(pair.first, previousFirst);
        previousFirst = pair.first;
        EXPECT_EQ(pairOfCell(pair.first), p);
        EXPECT_EQ(pairOfCell(pair.second), p);
        cells.insert(pair.first);
        cells.insert(pair.second);
        lines.insert(pair.listLine);
    }
    ASSERT_EQ(cells.size(), 34u);
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(cells.count(k), 1u) << "cell " << k;
    // Every line of the list file feeds exactly one pair.
    EXPECT_EQ(lines, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST(PairTable, ListLinesOfCells) {
    struct Case {
        int cell, line;
    };
    // Line 17 goes to pair 13; pairs 14 to 17 take lines 13 to 16; before
    // them pair p takes line p. Both cells of a pair, or one of each.
    const Case cases[] = {{19, 17}, {26, 17}, {20, 13}, {29, 13}, {25, 16}, {28, 16}, {1, 1},
                          {4, 1},   {5, 4},   {6, 4},   {17, 12}, {34, 12}, {21, 14}, {33, 14},
                          {23, 15}, {31, 15}, {2, 2},   {8, 3},   {9, 5},   {24, 6},  {11, 7},
                          {27, 8},  {13, 9},  {16, 10}, {15, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(listLineOfCell(c.cell), c.line) << "cell " << c.cell;
}

TEST(PairTable, PairNumbersByPlaceOnTheBoard) {
    // Read row by row, seven to a row: cell 9 is at row 1, column 1, which holds pair 5. The
    // closing 0 fills the 35th square, which has no cell, and the loop stops before it.
    const int board[5][7] = {
        {1, 2, 3, 1, 4, 4, 2},      {3, 5, 6, 7, 8, 9, 10},    {11, 10, 12, 7, 13, 14, 15},
        {11, 16, 6, 17, 13, 8, 17}, {14, 9, 16, 5, 15, 12, 0},
    };
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(pairOfCell(k), board[(k - 1) / 7][(k - 1) % 7]) << "cell " << k;
}

} // namespace
} // namespace duovak
