/*
 * Holds 17 byte strings, all empty at start, in one global array.
 */
#include "pictures/listed_start.h"

namespace duovak {

std::array<QByteArray, 17> PictureNames;

void Metdoordepcgekozenplaatjesspelen1Click() {}

} // namespace duovak
