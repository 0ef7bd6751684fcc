#pragma once

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace duovak {

// The whole-image coefficient buffers of a file of several scans, kept for a
// decode that draws only some rows and columns. libjpeg would hold every
// coefficient of the frame; the store holds them in full only for the blocks
// under the drawn pixels (with the neighbours upsampling reads). Of every
// other block it keeps what the later scans' parsing and libjpeg's block
// smoothing read: the DC value and which AC coefficients are nonzero, ten
// bytes instead of 128. Block rows no scan has written hold nothing.
//
// It takes over libjpeg's virtual block arrays through the memory manager:
// an access lends a scratch row set, filled from the store (the nonzero AC
// coefficients of an undrawn block read as 1), and the next access to the
// same array takes back what the decoder wrote. libjpeg's own arrays are
// still requested, never touched, so its memory limit and its errors stay
// as they are.
class CoefficientStore {
  public:
    // Installs the store in `info` (created, header read, before
    // jpeg_start_decompress); `rows` and `columns` are the image's rows and
    // columns whose pixels are drawn. The store must outlive the
    // decompressor's use of it.
    CoefficientStore(jpeg_decompress_struct& info, const std::vector<int>& rows,
                     const std::vector<int>& columns);
    ~CoefficientStore();
    CoefficientStore(const CoefficientStore&) = delete;
    CoefficientStore& operator=(const CoefficientStore&) = delete;

    // Once the input is absorbed: the first image row from which every row
    // decodes to the same pixels, because no block a row reads, or its
    // neighbours', has a nonzero coefficient (a frame larger than its data).
    // INT_MAX when there is none.
    int uniformFrom();

    // What a decode drawing these image `rows` and `columns` holds at most in
    // the store, for a frame of `frame` with these sampling factors (h, v per
    // component).
    static std::size_t bound(QSize frame, const std::vector<std::pair<int, int>>& sampling,
                             const std::vector<int>& rows, const std::vector<int>& columns);

    struct Array;

  private:
    static jvirt_barray_ptr requestArray(j_common_ptr common, int pool, boolean preZero,
                                         JDIMENSION blocksPerRow, JDIMENSION rows,
                                         JDIMENSION maxAccess);
    static void realizeArrays(j_common_ptr common);
    static JBLOCKARRAY accessArray(j_common_ptr common, jvirt_barray_ptr handle,
                                   JDIMENSION startRow, JDIMENSION rows, boolean writable);
    bool realize() noexcept;
    static JBLOCKARRAY lendRows(Array& a, JDIMENSION startRow, JDIMENSION rows,
                                std::uint64_t band) noexcept;

    jpeg_decompress_struct& info_;
    std::vector<int> rows_;
    std::vector<int> columns_;
    std::vector<std::unique_ptr<Array>> arrays_;
    jvirt_barray_ptr (*request_)(j_common_ptr, int, boolean, JDIMENSION, JDIMENSION,
                                 JDIMENSION) = nullptr;
    void (*realize_)(j_common_ptr) = nullptr;
    bool mapped_ = true; // every array matched its component
};

} // namespace duovak
