/*
 * Passes each picture load of a game start on to the control of its cell.
 */
#include "app/cell_loads.h"

#include "controls/picture_control.h"
#include "pictures/decode_queue.h"

namespace duovak {

CellLoads::CellLoads(std::function<PictureControl&(int)> cell, CellPictures::Run run)
    : cell_(std::move(cell)) {
    if (run == CellPictures::Run::Uninterrupted)
        hold_ = std::make_unique<DecodeHold>();
}

// Defined here because unique_ptr needs the complete DecodeHold to delete it, and the header only
// declares it.
CellLoads::~CellLoads() = default;

void CellLoads::load(int cell, const QByteArray& name) {
    LoadPictureFile(cell_(cell), name);
}

} // namespace duovak
