/*
 * Holds the icon as one list of vector shapes, added back to front and coloured by palette index,
 * and rasterises that list at whatever size is asked for.
 */
#include "icon_art.h"

#include <QPainter>

namespace duovak {

using namespace drawing;

const std::array<QRgb, 16> kIconPalette{
    qRgb(0, 0, 0),      qRgb(255, 255, 255), qRgb(192, 220, 192), qRgb(128, 0, 0),
    qRgb(128, 128, 0),  qRgb(255, 255, 0),   qRgb(222, 20, 40),   qRgb(255, 105, 180),
    qRgb(160, 226, 24), qRgb(46, 107, 30),   qRgb(128, 128, 128), qRgb(192, 192, 192),
    qRgb(77, 77, 0),    qRgb(255, 153, 0),   qRgb(255, 255, 170), qRgb(90, 0, 0),
};

namespace {

// The index is not checked and must lie in 0 to 15.
QColor colour(int index) {
    return QColor(kIconPalette[index]);
}

} // namespace

Drawing iconDrawing() {
    Drawing d;
    d.size = QSizeF(32, 32);
    // Face-down card behind: the maroon of a found pair, with a yellow star.
    d.add(roundedRect(1, 1, 19, 23, 2.5), colour(0));
    // Inset by one unit on each side (2 to 19 across, inside 1 to 20), so the black shape below
    // stays visible as a thin outline.
    d.add(roundedRect(2, 2, 17, 21, 1.5), colour(3));
    d.add(roundedRect(3.5, 3.5, 14, 18, 1), colour(15));
    d.add(roundedRect(4.5, 4.5, 12, 16, 0.5), colour(3));
    d.add(star(8.5, 9, 5.4, 2.2, 5), colour(5));
    // Face-up card in front: white inside the cover's mint-green border.
    d.add(roundedRect(10, 8, 21, 23, 2.5), colour(0));
    d.add(roundedRect(11, 9, 19, 21, 1.5), colour(2));
    d.add(rect(13, 11, 15, 17), colour(1));
    d.add(heart(20.5, 19.5, 11), colour(6));
    return d;
}

QImage paintIcon(int size, bool smooth) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the area around the cards has to be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    paint(iconDrawing(), painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

} // namespace duovak
