#pragma once

#include "game/starts/picture_list.h"

#include <QByteArray>
#include <array>

namespace duovak {

class Board;
class CellPictures;

// "Met door de pc gekozen plaatjes spelen": a game with the pictures that
// ../plaatjes.txt names.
class ListedStart {
  public:
    ListedStart(Board& board, CellPictures& pictures) : board_(board), pictures_(pictures) {}

    void Metdoordepcgekozenplaatjesspelen1Click();

    // The 17 names of the list file, entry i-1 from line i; all 17 are read
    // before the first picture loads.
    std::array<QByteArray, PictureListLines> PictureNames;

  private:
    Board& board_;
    CellPictures& pictures_;
};

} // namespace duovak
