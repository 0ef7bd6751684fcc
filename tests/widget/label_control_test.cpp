/*
 * Checks that a label can put off making its font until it is needed without any visible
 * difference. A label given its font at once serves as the model, and both are painted into images
 * and compared pixel by pixel.
 */
#include "controls/label_control.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace duovak {
namespace {

QImage painted(const LabelControl& label) {
    QImage image(label.rect().size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this fill, spots the label leaves unpainted
    // could differ between two equal labels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    label.paint(painter);
    return image;
}

QFont wideFont() {
    QFont font;
    font.setPixelSize(23);
    return font;
}

LabelControl::Style plainStyle() {
    return {QFont(), Qt::black, Qt::yellow, Qt::AlignLeft | Qt::AlignTop};
}

// A label whose font is made on first use is made once, when painted or
// asked for, and looks exactly as one given that font up front.
TEST(LabelControl, MakesItsFontOnceOnFirstUseAndPaintsAsWithItUpFront) {
    LabelControl::Style given = plainStyle();
    given.font = wideFont();
    const LabelControl upFront(QStringLiteral("Given"), QRect(0, 0, 97, 33),
                               QStringLiteral("Resterende"), given);
    for (const bool paintFirst : {true, false}) {
        SCOPED_TRACE(paintFirst ? "painted first" : "asked first");
        int made = 0;
        const LabelControl label(QStringLiteral("Made"), QRect(0, 0, 97, 33),
                                 QStringLiteral("Resterende"), plainStyle(), [&made] {
                                     // Counts the calls, which the pictures alone could not
                                     // reveal.
                                     ++made;
                                     return wideFont();
                                 });
        EXPECT_EQ(made, 0);
        if (paintFirst) {
            EXPECT_EQ(painted(label), painted(upFront));
        }
        EXPECT_EQ(label.style().font, wideFont());
        EXPECT_EQ(painted(label), painted(upFront));
        // Still one after painting and asking, whichever came first.
        EXPECT_EQ(made, 1);
    }
}

} // namespace
} // namespace duovak
