/*
 * Supplies a click handler whose body is empty, so calling it does nothing.
 */
#include "pictures/chosen_start.h"

namespace duovak {

void Zelfplaatjeskiezen1Click() {}

} // namespace duovak
