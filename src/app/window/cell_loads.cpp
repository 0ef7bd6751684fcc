/*
 * Loads picture files into cells, passing one StartLoads to every load, made for the size that
 * cell 1 has.
 */
#include "app/window/cell_loads.h"

#include "app/window/form1.h"
#include "controls/picture_control.h"

namespace duovak {

CellLoads::CellLoads(std::function<PictureControl&(int)> cell, const PictureWorkers& workers)
    : cell_(std::move(cell)), loads_(workers, cellRect(1).size()) {}

void CellLoads::load(int cell, const QByteArray& name) {
    LoadPictureFile(cell_(cell), name, loads_);
}

} // namespace duovak
