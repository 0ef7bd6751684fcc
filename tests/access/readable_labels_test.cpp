// The clock labels stay readable under every desktop style, and the title
// fits its label whatever font the desktop has.
#include "access/readable_colour.h"
#include "controls/platform/fonts.h"
#include "support/board_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

namespace duovak::testing {
namespace {

const QColor Yellow(255, 255, 0);

TEST(ReadableColour, ContrastRatios) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {Qt::black, Yellow, 19.56},
        {Qt::white, Yellow, 1.07},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_NEAR(contrastRatio(c.b, c.a), c.ratio, 0.01) << c.a.name().toStdString();
    }
}

TEST(ReadableColour, TextKeepsItsColourOnlyWhereItReads) {
    struct Case {
        QColor text;
        QColor shown;
    };
    const Case cases[] = {
        {Qt::black, Qt::black},
        {QColor(0, 0, 128), QColor(0, 0, 128)},               // navy reads on yellow
        {Qt::white, Qt::black},                               // a dark style's text
        {QColor(0xee, 0xee, 0xec), Qt::black},                // Adwaita-Dark's
        {QColor(0x80, 0x80, 0x80), Qt::black},                // grey: 3.9 on yellow
        {QColor(0x6e, 0x6e, 0x00), QColor(0x6e, 0x6e, 0x00)}, // 4.6: just readable
    };
    for (const Case& c : cases)
        EXPECT_EQ(readableOn(c.text, Yellow), c.shown) << c.text.name().toStdString();
}

// The board made under a given window-text colour.
class StyledBoard : public BoardFixture {
  protected:
    void makeWith(QColor windowText) {
        previous_ = QApplication::palette();
        QPalette palette = previous_;
        palette.setColor(QPalette::WindowText, windowText);
        palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        QApplication::setPalette(palette);
        BoardFixture::SetUp();
    }
    void SetUp() override {}
    void TearDown() override {
        BoardFixture::TearDown();
        QApplication::setPalette(previous_);
    }
    // The pixels of label1's rectangle that are not its yellow.
    std::vector<QRgb> secondsInk() {
        form().label1().setCaption(QStringLiteral("119"));
        const QImage board =
            form().surface().grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<QRgb> ink;
        const QRect rect = form().label1().rect().adjusted(0, 17, 0, 0); // below Label4
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (board.pixel(x, y) != Yellow.rgb())
                    ink.push_back(board.pixel(x, y));
        return ink;
    }
    QPalette previous_;
};

TEST_F(StyledBoard, UnderADarkStyleTheSecondsAreDrawnDark) {
    makeWith(QColor(0xee, 0xee, 0xec));
    const std::vector<QRgb> ink = secondsInk();
    ASSERT_GT(ink.size(), 50u) << "no seconds drawn";
    int dark = 0;
    int stray = 0;
    for (QRgb c : ink) {
        // Black on yellow, and the smoothing between them.
        stray += qRed(c) != qGreen(c) || qBlue(c) != 0;
        dark += qRed(c) < 96;
    }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(dark, 20);
}

TEST_F(StyledBoard, AReadableWindowTextColourIsKept) {
    makeWith(QColor(0, 0, 128));
    const std::vector<QRgb> ink = secondsInk();
    ASSERT_GT(ink.size(), 50u);
    // Navy on yellow: the ink's blue comes from the text alone.
    int navy = 0;
    for (QRgb c : ink)
        navy += qBlue(c) > 64 && qRed(c) < 96;
    EXPECT_GT(navy, 20);
    for (LabelControl* label : {&form().label1(), &form().Label2(), &form().Label4()})
        EXPECT_EQ(label->style().text, QColor(0, 0, 128)) << label->name().toStdString();
    // The title keeps its yellow on the window-frame colour.
    EXPECT_EQ(form().Label3().style().text, Yellow);
}

// How far "Duovak" reaches from the left edge in the font.
int reach(const QFont& font) {
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(QStringLiteral("Duovak")),
                    metrics.boundingRect(QStringLiteral("Duovak")).right() + 1);
}

TEST(TitleFont, AWideFallbackIsMadeSmallerUntilTheTitleFits) {
    // DejaVu Sans is what fontconfig gives here when no Comic font is
    // installed: at a 50-pixel cell it is wider than the label.
    const QFont wide = fontWithCellHeight(QStringLiteral("DejaVu Sans"), 50);
    if (reach(wide) <= 137)
        GTEST_SKIP() << "this system's fallback already fits";
    const QFont fitted = fitToWidth(wide, QStringLiteral("Duovak"), 137);
    EXPECT_LE(reach(fitted), 137);
    EXPECT_LT(fitted.pixelSize(), wide.pixelSize());
    // The largest that fits: one pixel more no longer does.
    QFont larger = fitted;
    larger.setPixelSize(fitted.pixelSize() + 1);
    EXPECT_GT(reach(larger), 137);
}

TEST(TitleFont, AFontThatFitsIsLeftAsItIs) {
    const QFont comic = fontWithCellHeight(comicFamily(), 50);
    if (reach(comic) > 137)
        GTEST_SKIP() << "the labels' family is missing here";
    EXPECT_EQ(fitToWidth(comic, QStringLiteral("Duovak"), 137), comic);
}

TEST_F(StyledBoard, TheTitleFitsItsLabel) {
    makeWith(Qt::black);
    EXPECT_LE(reach(form().Label3().style().font), form().Label3().rect().width());
}

} // namespace
} // namespace duovak::testing
