// A cell showing a JPEG whose size is no multiple of the MCU paints exactly
// the full decode shrunk by dropping rows and columns, from its top-left
// corner, with the board beneath showing around it.
#include "controls/board_surface.h"
#include "controls/control_list.h"
#include "controls/picture_control.h"
#include "pictures/decoders.h"
#include "pictures/sampling.h"
#include "support/jpeg_reference.h"
#include "support/scripted_boxes.h"
#include "writers/jpeg_writer.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace duovak;

namespace {

TEST(JpegCell, PaintsTheFullDecodeDroppedToTheFittedSize) {
    const struct {
        QSize photo;
        writers::JpegOptions::Subsampling subsampling;
        bool progressive;
        QSize fitted;
    } cases[] = {
        {{1001, 743}, writers::JpegOptions::Subsampling::S420, false, {97, 71}},
        {{515, 1237}, writers::JpegOptions::Subsampling::S422, true, {40, 97}},
    };
    for (const auto& c : cases) {
        writers::JpegOptions options;
        options.subsampling = c.subsampling;
        options.progressive = c.progressive;
        const QByteArray file = writers::writeJpeg(
            jpegfixtures::photoLike(c.photo.width(), c.photo.height(), 7), options);

        ControlList controls;
        auto& cell = controls.add<PictureControl>("Image1", QRect(96, 88, 97, 97),
                                                  PictureControl::Placement::Fit);
        duovak::testing::ScriptedBoxes boxes;
        BoardSurface surface(controls, {300, 300}, Dispatch(boxes));
        QPalette palette = surface.palette();
        palette.setColor(QPalette::Window, QColor(128, 128, 0));
        surface.setPalette(palette);
        surface.setAutoFillBackground(true);
        cell.setPicture(decodeJpeg(file));
        ASSERT_EQ(cell.pictureRect().size(), c.fitted);

        const QImage shot = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = sampleImage(jpegfixtures::fullDecode(file), c.fitted);
        EXPECT_EQ(shot.copy(QRect(QPoint(96, 88), c.fitted)), expected);
        // Outside the fitted rectangle but inside the cell, the olive beneath.
        EXPECT_EQ(shot.pixel(96 + 96, 88 + 96), qRgb(128, 128, 0));
    }
}

} // namespace
