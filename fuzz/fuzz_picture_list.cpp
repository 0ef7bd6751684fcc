// The list-file reader on any bytes: it ends, and its names keep the
// reading rules whatever the reads hand out at a time.
#include "game/starts/picture_list.h"

#include <QList>
#include <cstdint>
#include <cstdlib>

using namespace duovak;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The rules read straight off the bytes, without buffers.
std::array<QByteArray, PictureListLines> reference(const QByteArray& bytes) {
    std::array<QByteArray, PictureListLines> names;
    qsizetype at = 0;
    const qsizetype n = bytes.size();
    for (auto& name : names) {
        while (at < n) {
            const char c = bytes[at];
            if (c == '\n' || (c == '\r' && at + 1 < n && bytes[at + 1] == '\n'))
                break;
            ++at;
            if (c == '\x1a')
                break;
            if (c != '\r')
                name += c;
        }
        while (at < n && bytes[at] != '\x1a')
            if (bytes[at++] == '\n')
                break;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks how many bytes each read hands out.
    const qsizetype chunk = data[0] % 16 + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const auto names = readPictureNames(bytes, chunk);
    check(names == readPictureNames(bytes));
    check(names == reference(bytes));
    qsizetype total = 0;
    for (const QByteArray& name : names) {
        check(!name.contains('\n'));
        check(!name.contains('\r'));
        check(!name.contains('\x1a'));
        total += name.size();
    }
    check(total <= bytes.size());
    // Without CR and Ctrl-Z the names are the first 17 lines.
    if (!bytes.contains('\r') && !bytes.contains('\x1a')) {
        const QList<QByteArray> lines = bytes.split('\n');
        for (int i = 0; i < PictureListLines; ++i)
            check(names[size_t(i)] == (i < lines.size() ? lines[i] : QByteArray()));
    }
    return 0;
}
