#pragma once

#include "game/starts/cell_pictures.h"

#include <functional>
#include <memory>

namespace duovak {

class DecodeHold;
class PictureControl;

// The loads of one game start into the window's picture controls.
class CellLoads : public PictureLoads {
  public:
    // `cell` gives the picture control of cell k.
    CellLoads(std::function<PictureControl&(int)> cell, CellPictures::Run run);
    ~CellLoads() override;

    void load(int cell, const QByteArray& name) override;

  private:
    std::function<PictureControl&(int)> cell_;
    // Held while an uninterrupted run loads: photos decode once all are in,
    // not while the loads run.
    std::unique_ptr<DecodeHold> hold_;
};

} // namespace duovak
