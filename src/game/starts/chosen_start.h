#pragma once

#include "game/starts/cell_pictures.h"

namespace duovak {

class Board;
class Boxes;
class PictureChooser;

// "Zelf plaatjes kiezen": a game with 17 pictures the player picks.
class ChosenStart {
  public:
    ChosenStart(Board& board, Boxes& boxes, PictureChooser& chooser, CellPictures& pictures)
        : board_(board), boxes_(boxes), chooser_(chooser), pictures_(pictures) {}

    void Zelfplaatjeskiezen1Click();

  private:
    bool choosePair(CellPictures::Loads& loads, int p);

    Board& board_;
    Boxes& boxes_;
    PictureChooser& chooser_;
    CellPictures& pictures_;
};

} // namespace duovak
