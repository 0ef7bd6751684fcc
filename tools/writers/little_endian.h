#pragma once

// Appending little-endian fields, as the bitmap and icon writers lay out
// their headers.
#include <QByteArray>

namespace duovak::writers {

inline void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace duovak::writers
