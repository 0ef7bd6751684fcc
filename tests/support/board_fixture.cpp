/*
 * Builds the board window for each test and drives it with mouse events. SetUp wires boxes and
 * timer into the form, proves the greeting came, then empties the log; TearDown fails a test that
 * leaves scripted steps unused.
 */
#include "support/board_fixture.h"

#include "core/texts.h"

#include <QTest>

namespace duovak::testing {

QPoint cellCentre(int k) {
    return cellRect(k).center();
}

void BoardFixture::SetUp() {
    bool greeted = false;
    boxes_.setDefault([&](const ShownBox& box) {
        if (box.kind == ShownBox::Kind::Message && box.text == texts::Greeting)
            greeted = true;
    });
    auto timer = std::make_unique<TestTimer>(Dispatch(boxes_));
    // Kept before the move: the form takes ownership, so this pointer is good only while the form
    // lives.
    timer_ = timer.get();
    form_ = std::make_unique<TForm1>(boxes_, std::move(timer));
    ASSERT_TRUE(greeted) << "the window was made without its greeting";
    // Drops the callback, which refers to a local of this function.
    boxes_.setDefault({});
    boxes_.clear();
}

void BoardFixture::TearDown() {
    form_.reset();
    EXPECT_EQ(boxes_.pending(), 0u) << "scripted boxes that never opened";
}

void BoardFixture::press(QPoint point, Qt::MouseButton button) {
    QTest::mousePress(&form_->surface(), button, {}, point);
    QTest::mouseRelease(&form_->surface(), button, {}, point);
}

void BoardFixture::doubleClick(QPoint point, Qt::MouseButton button) {
    QWidget* surface = &form_->surface();
    QTest::mousePress(surface, button, {}, point);
    QTest::mouseRelease(surface, button, {}, point);
    QTest::mouseDClick(surface, button, {}, point);
    QTest::mouseRelease(surface, button, {}, point);
}

int BoardFixture::visibleCovers() {
    int n = 0;
    for (int k = 1; k <= 34; ++k)
        n += form_->cover(k).visible();
    return n;
}

int BoardFixture::visibleMarkers() {
    int n = 0;
    for (int k = 1; k <= 34; ++k)
        n += form_->marker(k).visible();
    return n;
}

// Sums the flag bytes, so it is a count only while each flag is 0 or 1.
int BoardFixture::openedFlags() {
    int n = 0;
    for (int k = 1; k <= 34; ++k)
        n += arrange(board()).opened(k);
    return n;
}

// The overlay is not reset: if it was up, it stays up.
void BoardFixture::resetBoardAsStart() {
    board().CoverAll();
    board().HideFoundMarkers();
    board().ClearOpened();
}

} // namespace duovak::testing
