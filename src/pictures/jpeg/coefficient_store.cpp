#include "pictures/jpeg/coefficient_store.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <jerror.h>
#include <new>
#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace duovak {

namespace {

// Bit k set where coefficient k (natural order) is nonzero.
inline std::uint64_t nonzeroMask(const JCOEF* block) {
#if defined(__SSE2__)
    // Written out, not looped: a fuzzing build traces a loop's every
    // comparison, and the wide scans call this for every block.
    const auto* const v = reinterpret_cast<const __m128i*>(block);
    const __m128i zero = _mm_setzero_si128();
    const __m128i q0 = _mm_loadu_si128(v), q1 = _mm_loadu_si128(v + 1);
    const __m128i q2 = _mm_loadu_si128(v + 2), q3 = _mm_loadu_si128(v + 3);
    const __m128i q4 = _mm_loadu_si128(v + 4), q5 = _mm_loadu_si128(v + 5);
    const __m128i q6 = _mm_loadu_si128(v + 6), q7 = _mm_loadu_si128(v + 7);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(q0, q1), _mm_or_si128(q2, q3)),
                                     _mm_or_si128(_mm_or_si128(q4, q5), _mm_or_si128(q6, q7)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF)
        return 0;
    // Bit k of 16 set where coefficient k of the pair (a, b) is nonzero.
    const auto nonzero16 = [zero](__m128i a, __m128i b) {
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        return std::uint64_t(~unsigned(_mm_movemask_epi8(zeros)) & 0xFFFFu);
    };
    return nonzero16(q0, q1) | nonzero16(q2, q3) << 16 | nonzero16(q4, q5) << 32 |
           nonzero16(q6, q7) << 48;
#else
    std::uint64_t mask = 0;
    for (int k = 0; k < DCTSIZE2; ++k)
        mask |= std::uint64_t(block[k] != 0) << k;
    return mask;
#endif
}

// 1 where a coefficient is nonzero, without a comparison.
inline std::uint64_t nonzeroBit(JCOEF v) {
    return std::uint64_t((std::uint32_t(std::uint16_t(v)) + 0xFFFFu) >> 16);
}

// Bit k set where coefficient k (natural order) of `band` is nonzero, looked
// at one by one: for a narrow band, cheaper than the whole block.
inline std::uint64_t nonzeroIn(const JCOEF* block, std::uint64_t band) {
    std::uint64_t mask = 0;
    for (; band; band &= band - 1) {
        const int k = __builtin_ctzll(band);
        mask |= std::uint64_t(block[k] != 0) << k;
    }
    return mask;
}

// A band of at most eight coefficients is lent, looked at and taken back one
// coefficient at a time; a wider one block by block.
inline bool narrowBand(std::uint64_t band) {
    return __builtin_popcountll(band) <= 8;
}

// Natural-order position of each zigzag index.
constexpr int Zigzag[DCTSIZE2] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The coefficients the current scan codes, as natural-order bits: a
// progressive scan's spectral band; a sequential scan codes them all.
std::uint64_t scanBand(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode)
        return ~std::uint64_t(0);
    std::uint64_t band = 0;
    for (int k = std::max(0, info.Ss); k <= std::min(DCTSIZE2 - 1, info.Se); ++k)
        band |= std::uint64_t(1) << Zigzag[k];
    return band ? band : ~std::uint64_t(0);
}

JDIMENSION roundUp(JDIMENSION n, int m) {
    return m > 0 ? (n + JDIMENSION(m) - 1) / JDIMENSION(m) * JDIMENSION(m) : n;
}

JDIMENSION divUp(long long n, long long d) {
    return JDIMENSION((n + d - 1) / d);
}

// Which block rows (or columns) of a component hold the drawn image rows
// (or columns): index in the kept blocks, or -1. A component sampled below
// the frame's factor is upsampled from its neighbouring samples too.
std::vector<int> keptLines(JDIMENSION count, const std::vector<int>& samples, int factor,
                           int maxFactor, int& kept) {
    std::vector<int> map(count, -1);
    const int reach = factor < maxFactor ? 1 : 0;
    for (const int s : samples) {
        const long long y = (long long)s * factor / maxFactor;
        for (long long n = y - reach; n <= y + reach; ++n) {
            const long long block = std::clamp<long long>(n, 0, (long long)count * 8 - 1) / 8;
            map[size_t(block)] = 0;
        }
    }
    kept = 0;
    for (int& m : map)
        if (m == 0)
            m = kept++;
    return map;
}

} // namespace

struct Unmap {
    std::size_t bytes;
    void operator()(JBLOCK* p) const { munmap(p, bytes); }
};

// A block row that some scan has written: the undrawn blocks' DC and AC
// nonzero masks, and the drawn blocks in full.
struct RowState {
    std::unique_ptr<std::uint64_t[]> mask;
    std::unique_ptr<JCOEF[]> dc;
    std::unique_ptr<JBLOCK[]> kept;
    // Of the undrawn blocks: every AC coefficient that has ever been nonzero
    // in one of them, and whether a DC value has; a scan whose band meets
    // neither is lent nothing of them.
    std::uint64_t anyMask = 0;
    bool anyDc = false;
    // Every coefficient that has ever been nonzero in a drawn block: a
    // narrow band that meets none is lent nothing of them either.
    std::uint64_t keptAny = 0;
};

// Whether a scratch row of `bytes` (whole blocks) is all zero: its first
// block is, and every block equals the next.
bool allZero(const JBLOCK* row, std::size_t bytes) {
    static const JBLOCK zero{};
    const auto* p = reinterpret_cast<const char*>(row);
    return std::memcmp(p, zero, sizeof(JBLOCK)) == 0 &&
           std::memcmp(p, p + sizeof(JBLOCK), bytes - sizeof(JBLOCK)) == 0;
}

struct CoefficientStore::Array {
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rows = 0;
    JDIMENSION maxAccess = 0;
    std::vector<int> keptRow;
    std::vector<int> keptColumn;
    int keptColumns = 0;
    std::vector<std::pair<JDIMENSION, int>> keptBlocks; // (column, kept index) of a kept row
    std::vector<std::unique_ptr<RowState>> state;
    int lastWritten = -1; // the last block row, from the top, that ever held one
    // The rows lent to libjpeg, zero except while lent: the rows asked for,
    // and Margin rows either side, for libjpeg's smoothing reads the DC
    // values of block rows next to the ones it asked for. The output reads
    // and never writes, and its accesses overlap by most of their rows: a
    // block row it is lent stays in the scratch row numbered by its row
    // modulo their count, for the next output access to find.
    static constexpr JDIMENSION Margin = 4;
    // Mapped, not taken from the heap: its pages cost nothing until written,
    // and most of them never are in a frame larger than its data.
    std::unique_ptr<JBLOCK[], Unmap> scratch;
    std::vector<JBLOCKROW> lent;
    // What each scratch row was lent: nothing (it is zero), or something of
    // its undrawn or of its drawn blocks.
    enum : unsigned char { LentUndrawn = 1, LentKept = 2 };
    std::vector<unsigned char> lentWhat;
    std::vector<long long> holds; // the block row each scratch row holds for the output, or -1
    bool writing = false;
    bool outputHolds = false;   // scratch rows hold what the output was lent
    std::uint64_t lentBand = 0; // of the scan the rows are lent to
    JDIMENSION lentStart = 0;   // block row of the first row asked for
    JDIMENSION lentCount = 0;

    JBLOCKROW scratchRow(JDIMENSION i) const { return scratch.get() + size_t(i) * blocksPerRow; }

    RowState& allocate(JDIMENSION r) {
        auto s = std::make_unique<RowState>();
        s->mask.reset(new std::uint64_t[blocksPerRow]());
        s->dc.reset(new JCOEF[blocksPerRow]());
        if (keptRow[r] >= 0)
            s->kept.reset(new JBLOCK[size_t(keptColumns)]());
        state[r] = std::move(s);
        lastWritten = std::max(lastWritten, int(r));
        return *state[r];
    }

    // Fills scratch row `i` with block row `r`: for a scan, the coefficients
    // of its band, the only ones it reads or writes (of an undrawn block, a
    // nonzero one reads as 1: a later scan's parsing asks only whether it is
    // nonzero); for the output, the drawn blocks and every DC value. The
    // undrawn blocks are visited only when the band meets what they hold,
    // and the drawn ones too for a narrow band.
    void lend(JDIMENSION i, JDIMENSION r, std::uint64_t band, bool scan) {
        const RowState* s = state[r].get();
        if (!s)
            return;
        JBLOCKROW row = scratchRow(i);
        // The undrawn blocks first: a drawn block's mask and DC there are
        // zero, and its own coefficients are lent after them.
        if ((band & 1) ? s->anyDc : (s->anyMask & band) != 0) {
            lentWhat[i] |= LentUndrawn;
            const JCOEF* const dc = s->dc.get();
            const std::uint64_t* const mask = s->mask.get();
            if (band & 1)
                for (JDIMENSION j = 0; j < blocksPerRow; ++j)
                    row[j][0] = dc[j];
            const std::uint64_t ac = band & s->anyMask & ~std::uint64_t(1);
            if (narrowBand(ac)) {
                // Coefficient by coefficient, without a branch a block.
                for (std::uint64_t bits = ac; bits; bits &= bits - 1) {
                    const int c = __builtin_ctzll(bits);
                    for (JDIMENSION j = 0; j < blocksPerRow; ++j)
                        row[j][c] = JCOEF((mask[j] >> c) & 1);
                }
            } else {
                for (JDIMENSION j = 0; j < blocksPerRow; ++j)
                    for (std::uint64_t bits = mask[j] & ac; bits; bits &= bits - 1)
                        row[j][__builtin_ctzll(bits)] = 1;
            }
        }
        const bool narrow = scan && narrowBand(band);
        if (keptRow[r] < 0 || (narrow && !(s->keptAny & band)))
            return;
        lentWhat[i] |= LentKept;
        for (const auto& [j, k] : keptBlocks) {
            const JCOEF* kept = s->kept[size_t(k)];
            if (!narrow) {
                std::memcpy(row[j], kept, sizeof(JBLOCK));
                continue;
            }
            for (std::uint64_t bits = band; bits; bits &= bits - 1)
                row[j][__builtin_ctzll(bits)] = kept[__builtin_ctzll(bits)];
        }
    }

    // Takes back scratch row `i` as block row `r` after a scan of `band`,
    // and zeroes it. A scan writes only its band: of an undrawn block only
    // the band is looked at and zeroed, and a row that was lent nothing of
    // its undrawn blocks and holds nothing now is not looked at block by
    // block. So a scan's work is what it codes and what it changes.
    void takeBack(JDIMENSION i, JDIMENSION r, std::uint64_t band) {
        const std::size_t rowBytes = sizeof(JBLOCK) * blocksPerRow;
        JBLOCKROW row = scratchRow(i);
        // Lent nothing, and left so: in a file of many thin scans, most rows
        // of most scans.
        if (!lentWhat[i] && allZero(row, rowBytes))
            return;
        RowState* s = state[r].get();
        const bool narrow = narrowBand(band);
        if (keptRow[r] >= 0 && narrow) {
            // Coefficient by coefficient, without a branch a block.
            if (!s)
                s = &allocate(r);
            std::uint64_t seen = 0;
            for (std::uint64_t bits = band; bits; bits &= bits - 1) {
                const int c = __builtin_ctzll(bits);
                for (const auto& [j, k] : keptBlocks) {
                    JCOEF& v = row[j][c];
                    s->kept[size_t(k)][c] = v;
                    seen |= nonzeroBit(v) << c;
                    v = 0;
                }
            }
            s->keptAny |= seen;
        } else if (keptRow[r] >= 0) {
            const bool lentKept = lentWhat[i] & LentKept;
            for (const auto& [j, k] : keptBlocks) {
                JCOEF* block = row[j];
                const std::uint64_t nz = nonzeroMask(block);
                // Zero before the scan (not lent) and after it.
                if (!nz && !lentKept)
                    continue;
                if (!s)
                    s = &allocate(r);
                s->keptAny |= nz;
                std::memcpy(s->kept[size_t(k)], block, sizeof(JBLOCK));
                std::memset(block, 0, sizeof(JBLOCK));
            }
        }
        if (!(lentWhat[i] & LentUndrawn) && allZero(row, rowBytes))
            return;
        // The drawn blocks are zero by now: their mask and DC here stay zero.
        // The row holds something of its undrawn blocks: written by the scan,
        // or lent to it, which needs a row state. A DC scan's or a narrow
        // band's coefficients are taken back coefficient by coefficient,
        // without a branch a block: a file of many thin scans spends its
        // time here.
        if (band == 1 || (narrow && !(band & 1))) {
            takeBackBand(row, s ? *s : allocate(r), band);
            return;
        }
        for (JDIMENSION j = 0; j < blocksPerRow; ++j) {
            JCOEF* block = row[j];
            const std::uint64_t nz = (narrow ? nonzeroIn(block, band) : nonzeroMask(block)) & band;
            if (!nz) {
                if (s) {
                    s->mask[j] &= ~band;
                    if (band & 1)
                        s->dc[j] = 0;
                }
                continue;
            }
            if (!s)
                s = &allocate(r);
            if (band & 1) {
                s->dc[j] = block[0];
                s->anyDc = s->anyDc || block[0] != 0;
            }
            const std::uint64_t ac = nz & ~std::uint64_t(1);
            s->mask[j] = (s->mask[j] & ~band) | ac;
            s->anyMask |= ac;
            if (narrow) {
                for (std::uint64_t bits = nz; bits; bits &= bits - 1)
                    block[__builtin_ctzll(bits)] = 0;
            } else {
                std::memset(block, 0, sizeof(JBLOCK));
            }
        }
    }

    // Takes back the coefficients of `band` (the DC alone, or a narrow band
    // of AC coefficients) from the undrawn blocks of `row` into `s`, and
    // zeroes them.
    void takeBackBand(JBLOCKROW row, RowState& s, std::uint64_t band) {
        // The loops step one pointer a block and shift nothing: what each
        // step costs is what a fuzzing build checks in it.
        JCOEF* const first = row[0];
        JCOEF* const end = first + std::size_t(blocksPerRow) * DCTSIZE2;
        if (band == 1) {
            JCOEF* dc = s.dc.get();
            std::uint64_t any = 0;
            for (JCOEF* p = first; p != end; p += DCTSIZE2, ++dc) {
                *dc = *p;
                any |= nonzeroBit(*p);
                *p = 0;
            }
            s.anyDc = s.anyDc || any != 0;
            return;
        }
        // Each coefficient's bit is cleared and set in one pass.
        std::uint64_t* const masks = s.mask.get();
        std::uint64_t seen = 0;
        for (std::uint64_t bits = band; bits; bits &= bits - 1) {
            const int c = __builtin_ctzll(bits);
            const std::uint64_t bit = std::uint64_t(1) << c;
            std::uint64_t* m = masks;
            for (JCOEF* p = first + c; p < end; p += DCTSIZE2, ++m) {
                const std::uint64_t set = nonzeroBit(*p) * bit;
                *m = (*m & ~bit) | set;
                seen |= set;
                *p = 0;
            }
        }
        s.anyMask |= seen;
    }

    // Ends the last lending: what was written is taken back, the rest of
    // the scratch rows zeroed; but what the output was lent stays for the
    // output.
    void settle(bool forOutput) {
        if (writing) {
            // A scan is lent the rows it asks for alone, and leaves them zero.
            for (JDIMENSION i = Margin; i < Margin + lentCount; ++i) {
                takeBack(i, lentStart + i - Margin, lentBand);
                lentWhat[i] = 0;
            }
            writing = false;
            lentCount = 0;
        }
        if (forOutput || !outputHolds)
            return;
        for (JDIMENSION i = 0; i < JDIMENSION(lentWhat.size()); ++i) {
            clear(i);
            holds[i] = -1;
        }
        outputHolds = false;
    }

    void clear(JDIMENSION i) {
        if (lentWhat[i])
            std::memset(scratchRow(i), 0, sizeof(JBLOCK) * blocksPerRow);
        lentWhat[i] = 0;
    }

    // Lends block rows `start - Margin` to `start + count + Margin` to the
    // output, each from the scratch row that holds it or is given it.
    JBLOCKARRAY lendToOutput(JDIMENSION start, JDIMENSION count) {
        outputHolds = true;
        const auto ringRows = (long long)lent.size();
        for (JDIMENSION i = 0; i < count + 2 * Margin; ++i) {
            const long long r = (long long)start + i - Margin;
            const auto slot = JDIMENSION((r + ringRows) % ringRows);
            const long long held = r >= 0 && r < (long long)rows ? r : -1;
            if (holds[slot] != held) {
                clear(slot);
                if (held >= 0)
                    lend(slot, JDIMENSION(held), 1, false);
                holds[slot] = held;
            }
            lent[i] = scratchRow(slot);
        }
        return lent.data() + Margin;
    }

    // `scanBand`: the coefficients the scan that asks codes (natural order),
    // or 0 for the output.
    JBLOCKARRAY lendRows(JDIMENSION start, JDIMENSION count, std::uint64_t scanBand) {
        const bool writable = scanBand != 0;
        settle(!writable);
        if (count == 0)
            return lent.data() + Margin;
        if (!writable)
            return lendToOutput(start, count);
        for (JDIMENSION i = 0; i < count + 2 * Margin; ++i)
            lent[i] = scratchRow(i);
        // Only the output reads beyond what it asked for.
        for (JDIMENSION i = 0; i < count; ++i)
            lend(Margin + i, start + i, scanBand, true);
        writing = true;
        lentBand = scanBand;
        lentStart = start;
        lentCount = count;
        return lent.data() + Margin;
    }
};

CoefficientStore::CoefficientStore(jpeg_decompress_struct& info, const std::vector<int>& rows,
                                   const std::vector<int>& columns)
    : info_(info), rows_(rows), columns_(columns) {
    request_ = info.mem->request_virt_barray;
    realize_ = info.mem->realize_virt_arrays;
    info.mem->request_virt_barray = requestArray;
    info.mem->realize_virt_arrays = realizeArrays;
    info.mem->access_virt_barray = accessArray;
    info.client_data = this;
}

CoefficientStore::~CoefficientStore() = default;

jvirt_barray_ptr CoefficientStore::requestArray(j_common_ptr common, int pool, boolean,
                                                JDIMENSION blocksPerRow, JDIMENSION rows,
                                                JDIMENSION maxAccess) {
    auto* store = static_cast<CoefficientStore*>(common->client_data);
    if (pool != JPOOL_IMAGE)
        ERREXIT1(common, JERR_BAD_POOL_ID, pool);
    // libjpeg's own array, never accessed: its pages are never touched, and
    // it counts against the memory limit as it always did.
    store->request_(common, pool, FALSE, blocksPerRow, rows, maxAccess);
    auto array = std::make_unique<Array>();
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    array->maxAccess = maxAccess;
    store->arrays_.push_back(std::move(array));
    return reinterpret_cast<jvirt_barray_ptr>(store->arrays_.back().get());
}

// libjpeg's errors jump over these callbacks' frames, and nothing may be
// thrown through libjpeg's: each does its work in a function of its own and
// raises the error once that has returned.

void CoefficientStore::realizeArrays(j_common_ptr common) {
    auto* store = static_cast<CoefficientStore*>(common->client_data);
    store->realize_(common);
    if (!store->realize())
        ERREXIT1(common, JERR_OUT_OF_MEMORY, 4);
}

bool CoefficientStore::realize() noexcept {
    try {
        // libjpeg asks for one array per component, in component order.
        mapped_ = int(arrays_.size()) == info_.num_components;
        for (size_t c = 0; c < arrays_.size(); ++c) {
            Array& a = *arrays_[c];
            bool matched = false;
            if (mapped_) {
                const jpeg_component_info& component = info_.comp_info[c];
                matched =
                    a.blocksPerRow == roundUp(component.width_in_blocks, component.h_samp_factor) &&
                    a.rows == roundUp(component.height_in_blocks, component.v_samp_factor);
                if (matched) {
                    int keptRows = 0;
                    a.keptRow = keptLines(a.rows, rows_, component.v_samp_factor,
                                          info_.max_v_samp_factor, keptRows);
                    a.keptColumn = keptLines(a.blocksPerRow, columns_, component.h_samp_factor,
                                             info_.max_h_samp_factor, a.keptColumns);
                }
            }
            if (!matched) {
                // Unknown layout: every block is kept.
                mapped_ = false;
                a.keptRow.resize(a.rows);
                a.keptColumn.resize(a.blocksPerRow);
                for (JDIMENSION i = 0; i < a.rows; ++i)
                    a.keptRow[i] = int(i);
                for (JDIMENSION j = 0; j < a.blocksPerRow; ++j)
                    a.keptColumn[j] = int(j);
                a.keptColumns = int(a.blocksPerRow);
            }
            a.state.resize(a.rows);
            const size_t lentRows = size_t(a.maxAccess) + 2 * size_t(Array::Margin);
            const size_t bytes = lentRows * a.blocksPerRow * sizeof(JBLOCK);
            void* mapped =
                mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                return false;
            a.scratch =
                std::unique_ptr<JBLOCK[], Unmap>(static_cast<JBLOCK*>(mapped), Unmap{bytes});
            a.lent.resize(lentRows);
            a.lentWhat.resize(lentRows);
            a.holds.assign(lentRows, -1);
            for (JDIMENSION j = 0; j < a.blocksPerRow; ++j)
                if (a.keptColumn[j] >= 0)
                    a.keptBlocks.emplace_back(j, a.keptColumn[j]);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

JBLOCKARRAY CoefficientStore::accessArray(j_common_ptr common, jvirt_barray_ptr handle,
                                          JDIMENSION startRow, JDIMENSION rows, boolean writable) {
    auto* a = reinterpret_cast<Array*>(handle);
    if (!a->scratch || rows > a->maxAccess || startRow > a->rows || rows > a->rows - startRow)
        ERREXIT(common, JERR_BAD_VIRTUAL_ACCESS);
    const std::uint64_t band = writable ? scanBand(*reinterpret_cast<j_decompress_ptr>(common)) : 0;
    JBLOCKARRAY lent = lendRows(*a, startRow, rows, band);
    if (!lent)
        ERREXIT1(common, JERR_OUT_OF_MEMORY, 4);
    return lent;
}

JBLOCKARRAY CoefficientStore::lendRows(Array& a, JDIMENSION startRow, JDIMENSION rows,
                                       std::uint64_t band) noexcept {
    try {
        return a.lendRows(startRow, rows, band);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int CoefficientStore::uniformFrom() {
    // What the last scan wrote comes back with the next access: now (an
    // access of no rows).
    for (auto& a : arrays_)
        if (!lendRows(*a, 0, 0, 0))
            return INT_MAX;
    if (!mapped_ || arrays_.empty())
        return INT_MAX;
    long long from = 0;
    for (size_t c = 0; c < arrays_.size(); ++c) {
        const Array& a = *arrays_[c];
        if (a.lastWritten < 0)
            continue;
        const jpeg_component_info& component = info_.comp_info[c];
        // Three block rows of margin: upsampling reads a sample row beyond,
        // smoothing the DC values two block rows beyond.
        const long long sampleRow = 8LL * (a.lastWritten + 3) + 1;
        from = std::max(from, (sampleRow * info_.max_v_samp_factor + component.v_samp_factor - 1) /
                                  component.v_samp_factor);
    }
    return from >= (long long)info_.image_height ? INT_MAX : int(from);
}

std::size_t CoefficientStore::bound(QSize frame, const std::vector<std::pair<int, int>>& sampling,
                                    const std::vector<int>& rows, const std::vector<int>& columns) {
    int maxH = 1, maxV = 1;
    for (const auto& [h, v] : sampling)
        maxH = std::max(maxH, h), maxV = std::max(maxV, v);
    std::size_t bytes = 0;
    for (const auto& [h, v] : sampling) {
        const JDIMENSION width = divUp((long long)frame.width() * h, maxH);
        const JDIMENSION height = divUp((long long)frame.height() * v, maxV);
        const JDIMENSION blocksPerRow = roundUp(divUp(width, 8), h);
        const JDIMENSION blockRows = roundUp(divUp(height, 8), v);
        // The blocks kept in full, counted as the store will choose them.
        int keptRows = 0, keptColumns = 0;
        keptLines(blockRows, rows, v, maxV, keptRows);
        keptLines(blocksPerRow, columns, h, maxH, keptColumns);
        bytes += std::size_t(blockRows) * (blocksPerRow * (sizeof(std::uint64_t) + sizeof(JCOEF)) +
                                           sizeof(RowState) + sizeof(void*));
        bytes += std::size_t(keptRows) * std::size_t(keptColumns) * sizeof(JBLOCK);
        bytes += std::size_t(5 * v + 8) * blocksPerRow * sizeof(JBLOCK); // lent rows
    }
    return bytes;
}

} // namespace duovak
