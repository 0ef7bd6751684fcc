// Draws the sample picture set in examples/pictures/ and its list file
// examples/plaatjes.txt. Run by hand (scripts/generate); the output is kept
// in the tree.
//
//   duovak_examples_generator [SOURCE_ROOT]
//
// SOURCE_ROOT defaults to the tree the program was built from.
#include "clipart.h"
#include "colour_reduction.h"
#include "drawing/generator.h"
#include "metafile_art.h"
#include "photo.h"
#include "writers/bmp_writer.h"
#include "writers/ico_writer.h"
#include "writers/jpeg_writer.h"

#include <QDir>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace duovak;
using writers::BmpCompression;
using writers::BmpOptions;
using writers::IcoImage;
using writers::JpegOptions;

// The drawing is stretched to fill the whole size, so the scale is size over design space: a 100 x
// 100 drawing at 120 x 120 grows by 1.2. Without smoothing no blended edge colours arise.
QImage render(const drawing::Drawing& d, QSize size, bool smooth) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. This fill also leaves transparent whatever a drawing
    // without a background does not cover.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    drawing::paint(d, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

QImage smooth(const drawing::Drawing& d, QSize size) {
    return render(d, size, true);
}

QByteArray bmp(const QImage& image, BmpOptions options) {
    return writers::writeBmp(image, options);
}

QByteArray jpeg(const QImage& image, JpegOptions options) {
    return writers::writeJpeg(image, options);
}

// One file of the set: its name on disk, a description for the printed report, and the function
// that produces its bytes. Nothing is drawn until make is called.
struct Sample {
    const char* name;
    const char* what;
    std::function<QByteArray()> make;
};

// The table fixes both the order in which files are written and the order of the list file.
// Drawings that set no background (star, heart and key) go into icons, which can hold
// transparency; the JPEG entries use pictures that cover their whole area.
std::vector<Sample> samples() {
    using namespace clipart;
    return {
        {"ZON.JPG", "sun, JPEG baseline 4:2:0, 120 x 120, upper-case name",
         [] {
             return jpeg(smooth(sun(), {120, 120}), {});
         }},
        {"huis.bmp", "house, BMP 24 bits, 97 x 97",
         [] {
             // The width of 97 is on purpose of use: a row takes 97 * 3 = 291 bytes, which BMP
             // pads to 292, a multiple of four.
             return bmp(smooth(house(), {97, 97}), {});
         }},
        {"boom.bmp", "tree, BMP 8-bit palette, 80 x 110",
         [] {
             BmpOptions o;
             o.bitsPerPixel = 8;
             // Smoothed edges can give more colours than a palette holds, so the image is reduced
             // first. The count must fit the depth: 8 bits index 256 colours.
             return bmp(reduceColours(smooth(tree(), {80, 110}), 256), o);
         }},
        {"vis.bmp", "fish, BMP 4 bits RLE, 140 x 90",
         [] {
             BmpOptions o;
             o.bitsPerPixel = 4;
             o.compression = BmpCompression::Rle4;
             // Four bits index 16 colours, hence the lower count than for the tree.
             return bmp(reduceColours(smooth(fish(), {140, 90}), 16), o);
         }},
        {"auto.bmp", "car, BMP 32 bits with bit fields, 160 x 100",
         [] {
             BmpOptions o;
             o.bitsPerPixel = 32;
             o.compression = BmpCompression::Bitfields;
             return bmp(smooth(car(), {160, 100}), o);
         }},
        {"ster.ico",
         "star, icon with three images: 16 x 16 4 bits, 32 x 32 8 bits, 48 x 48 32 bits",
         [] {
             // Each entry gives the image, its bit depth and whether it is stored as PNG. The 16 x
             // 16 one is drawn without smoothing, so blended edges do not use up its 16 colours.
             // The 32-bit one needs no reduction.
             return writers::writeIco({
                 {reduceColours(render(star(), {16, 16}, false), 16), 4, false},
                 {reduceColours(smooth(star(), {32, 32}), 256), 8, false},
                 {smooth(star(), {48, 48}), 32, false},
             });
         }},
        {"hart.ico", "heart, icon with one PNG-compressed image, 96 x 96",
         [] {
             return writers::writeIco({{smooth(heart(), {96, 96}), 32, true}});
         }},
        {"bloem.jpeg", "flower, JPEG progressive, 110 x 110",
         [] {
             JpegOptions o;
             o.progressive = true;
             return jpeg(smooth(flower(), {110, 110}), o);
         }},
        {"boot.wmf", "boat, placeable Windows metafile, 100 x 100 at 96 dpi",
         [] {
             // Metafiles take the drawing itself and not a rendered image: the shapes are replayed
             // as drawing calls, and the size sets the extent they are scaled to.
             return placeableWmf(boat(), {100, 100});
         }},
        {"poes.emf", "cat face, enhanced metafile, 100 x 100",
         [] {
             return emf(catFace(), {100, 100});
         }},
        {"bal.jpg", "ball, JPEG with EXIF orientation 6 (rotated), 90 x 90",
         [] {
             JpegOptions o;
             o.exifOrientation = 6;
             return jpeg(smooth(ball(), {90, 90}), o);
         }},
        {"maan.jpg", "moon, JPEG greyscale, 100 x 100",
         [] {
             JpegOptions o;
             o.model = JpegOptions::Model::Grey;
             return jpeg(smooth(moon(), {100, 100}), o);
         }},
        {"paraplu.wmf", "umbrella, standard Windows metafile (no placeable header), 100 x 100",
         [] {
             return standardWmf(umbrella(), {100, 100});
         }},
        {"kopje.emf", "cup, enhanced metafile, 120 x 120",
         [] {
             // The design space is 100 x 100, so the shapes are scaled by 1.2 on the way.
             return emf(cup(), {120, 120});
         }},
        {"sleutel.ico", "key, icon 32 x 32 in 16 colours (4 bits)",
         [] {
             // Drawn at its design size and without smoothing, so a unit is a pixel and the
             // colours stay few enough for 4 bits.
             return writers::writeIco(
                 {{reduceColours(render(key(), {32, 32}, false), 16), 4, false}});
         }},
        {"appel.bmp", "apple, BMP 16 bits 5-6-5 with bit fields, top-down rows, 72 x 72",
         [] {
             BmpOptions o;
             o.bitsPerPixel = 16;
             o.compression = BmpCompression::Bitfields;
             o.rgb565 = true;
             o.topDown = true;
             return bmp(smooth(apple(), {72, 72}), o);
         }},
        {"vlieger.jpg", "kite, photo-like JPEG baseline 4:2:0, 1600 x 1200",
         [] {
             JpegOptions o;
             o.quality = 80;
             return jpeg(kitePhoto({1600, 1200}), o);
         }},
    };
}

// Every sample into examples/pictures/, each named in examples/plaatjes.txt.
void writeSamples(const QString& root) {
    const QString dir = root + "/examples/pictures";
    // Creates missing parent folders too, and does no harm when the folder is already there.
    QDir().mkpath(dir);
    QByteArray list;
    qint64 total = 0;
    for (const Sample& sample : samples()) {
        // The picture is drawn and encoded here, one at a time, so just one file's bytes are held
        // at once.
        const QByteArray bytes = sample.make();
        drawing::writeFile(dir + '/' + sample.name, bytes);
        total += bytes.size();
        std::printf("%-12s %7lld bytes  %s\n", sample.name, static_cast<long long>(bytes.size()),
                    sample.what);
        // The list file is read on Windows' terms: one name a line, CR LF.
        list += QByteArray(sample.name) + "\r\n";
    }
    // Written after the loop, when the list holds the name of each sample in table order.
    drawing::writeFile(root + "/examples/plaatjes.txt", list);
    std::printf("%lld bytes in all\n", static_cast<long long>(total));
}

} // namespace

// The work is handed over as a callback: writeSamples receives the root folder. The default root
// is a macro that has to be defined when this file is compiled.
int main(int argc, char** argv) {
    return drawing::runGenerator(argc, argv, "duovak_examples_generator",
                                 QStringLiteral(DUOVAK_SOURCE_ROOT), writeSamples);
}
