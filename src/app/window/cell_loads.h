#pragma once

#include "game/starts/cell_pictures.h"
#include "pictures/load_picture_file.h"

#include <functional>

namespace duovak {

class PictureControl;

// The loads of one game start into the window's picture controls. The cells
// of one file share one loaded picture (one read, one decode), on the
// window's workers.
class CellLoads : public PictureLoads {
  public:
    // `cell` gives the picture control of cell k.
    CellLoads(std::function<PictureControl&(int)> cell, const PictureWorkers& workers);

    void load(int cell, const QByteArray& name) override;

  private:
    std::function<PictureControl&(int)> cell_;
    StartLoads loads_;
};

} // namespace duovak
