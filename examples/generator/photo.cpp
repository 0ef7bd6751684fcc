#include "photo.h"

#include "clipart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace duovak {

namespace {

// One pass of a running-sum box blur along rows (or, transposed, columns)
// of a 32-bit image, each channel on its own.
void boxBlurRows(QImage& image, int radius) {
    const int w = image.width();
    std::vector<int> sums(static_cast<size_t>(w + 1) * 4);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                sums[(x + 1) * 4 + c] = sums[x * 4 + c] + line[4 * x + c];
        for (int x = 0; x < w; ++x) {
            const int from = std::max(0, x - radius);
            const int to = std::min(w, x + radius + 1);
            for (int c = 0; c < 4; ++c)
                line[4 * x + c] =
                    static_cast<uchar>((sums[to * 4 + c] - sums[from * 4 + c]) / (to - from));
        }
    }
}

// A soft, even blur: three box passes each way come close to a Gaussian.
QImage outOfFocus(const QImage& source, int radius) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass)
        boxBlurRows(image, radius);
    image = image.transformed(QTransform(0, 1, 1, 0, 0, 0));
    for (int pass = 0; pass < 3; ++pass)
        boxBlurRows(image, radius);
    return image.transformed(QTransform(0, 1, 1, 0, 0, 0));
}

} // namespace

QImage kitePhoto(QSize size) {
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    QImage scenery(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&scenery);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0.0, QColor(30, 95, 190));
        sky.setColorAt(0.75, QColor(150, 200, 240));
        sky.setColorAt(1.0, QColor(200, 225, 245));
        p.fillRect(frame, sky);
        drawing::paint(clipart::kiteScenery(), p, frame);
        // Hills lit from above: darker towards the bottom edge.
        QLinearGradient shade(0, size.height() * 0.78, 0, size.height());
        shade.setColorAt(0.0, QColor(0, 0, 0, 0));
        shade.setColorAt(1.0, QColor(0, 40, 0, 90));
        p.fillRect(frame, shade);
    }
    QImage photo = outOfFocus(scenery, size.width() / 160);
    {
        QPainter p(&photo);
        p.setRenderHint(QPainter::Antialiasing);
        drawing::paint(clipart::kiteSubject(), p, frame);
        // Sunlight from the top left and a darker rim, as a lens gives them.
        QRadialGradient sun(size.width() * 0.12, size.height() * 0.05, size.width() * 0.6);
        sun.setColorAt(0.0, QColor(255, 250, 220, 110));
        sun.setColorAt(1.0, QColor(255, 250, 220, 0));
        p.fillRect(frame, sun);
        QRadialGradient rim(frame.center(), std::hypot(size.width(), size.height()) * 0.55);
        rim.setColorAt(0.6, QColor(0, 0, 0, 0));
        rim.setColorAt(1.0, QColor(0, 0, 0, 80));
        p.fillRect(frame, rim);
    }
    // Film grain from a fixed seed; only raw generator output is used, since
    // the standard distributions differ between libraries.
    QImage result = photo.convertToFormat(QImage::Format_RGB888);
    std::mt19937 random(20260101u);
    for (int y = 0; y < result.height(); ++y) {
        uchar* line = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            const int grain = static_cast<int>(random() % 9) - 4;
            for (int c = 0; c < 3; ++c)
                line[3 * x + c] = static_cast<uchar>(std::clamp(line[3 * x + c] + grain, 0, 255));
        }
    }
    return result;
}

} // namespace duovak
