#pragma once

#include "pictures/byte_reader.h"

namespace duovak::metafile {

// A record whose content does not hold what it claims: a read past its end,
// or a count its bytes cannot back. The player stops on it; at load it makes
// the file invalid.
using BadRecord = BytesEnded;

} // namespace duovak::metafile
