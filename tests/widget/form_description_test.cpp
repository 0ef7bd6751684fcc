/*
 * Compares the form as it stands before any game starts with a fixed description written out here:
 * its controls, their stacking, places, styles and captions, and the menu. The fixture supplies
 * the form, and the tests read it without changing it, so none depends on another. Two ways of
 * reaching a control are used: walking the control list, which shows what really exists, and the
 * numbered accessors, which show that a number leads to the right one. Expected values are
 * literals wherever possible, so a change to the form must be repeated here on purpose.
 */
#include "support/board_fixture.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <set>

namespace duovak::testing {
namespace {

using FormDescription = BoardFixture;

// Where each control lies in the stack, bottom 0, by name.
std::map<QString, size_t> stackPlaces(const ControlList& controls) {
    // The list runs from bottom to top, so a smaller index means further below. On a duplicate
    // name emplace keeps the first place and reports no insertion, which fails the test with that
    // name but lets the walk go on.
    std::map<QString, size_t> places;
    for (size_t i = 0; i < controls.all().size(); ++i)
        EXPECT_TRUE(places.emplace(controls.all()[i]->name(), i).second)
            << "twice: " << controls.all()[i]->name().toStdString();
    return places;
}

TEST_F(FormDescription, EveryControlOfTheFormOnce) {
    std::set<QString> expected;
    for (int k = 1; k <= 35; ++k)
        expected.insert("Image" + QString::number(k));
    for (int k = 1; k <= 69; ++k)
        expected.insert("Shape" + QString::number(k));
    for (const char* name : {"label1", "Label2", "Label3", "Label4"})
        expected.insert(QString::fromLatin1(name));
    // Comparing whole sets catches a missing control as well as an extra one: 35 images, 69 shapes
    // and 4 labels, 108 names in all. Timer1 is not expected among them, so it must stay out of
    // the control list.
    std::set<QString> names;
    for (const auto& [name, place] : stackPlaces(form().controls()))
        names.insert(name);
    EXPECT_EQ(names, expected);
}

// What the game relies on in the stacking order; the order of controls
// that never overlap does not show.
TEST_F(FormDescription, StackingRelations) {
    const auto places = stackPlaces(form().controls());
    auto place = [&](const QString& name) {
        // An unknown name fails here and then counts as place 0, so the end iterator is never
        // dereferenced; a stacking failure reported right after it may be no more than a
        // consequence.
        const auto it = places.find(name);
        EXPECT_NE(it, places.end()) << name.toStdString();
        return it == places.end() ? size_t(0) : it->second;
    };
    auto expectBelow = [&](const QString& lower, const QString& upper) {
        EXPECT_LT(place(lower), place(upper))
            << lower.toStdString() << " must lie below " << upper.toStdString();
    };
    const QString overlay = form().overlay().name();
    // Image35 is the backdrop and must lie below every other control; it is skipped itself, since
    // no place is less than itself.
    for (const auto& [name, at] : places)
        if (name != "Image35")
            expectBelow("Image35", name);
    // Within a cell the order is picture, cover, marker, with the overlay above them all. A cover
    // below its picture would hide nothing.
    for (int k = 1; k <= CellCount; ++k) {
        SCOPED_TRACE(k);
        expectBelow(form().picture(k).name(), form().cover(k).name());
        expectBelow(form().cover(k).name(), form().marker(k).name());
        expectBelow(form().marker(k).name(), overlay);
    }
    for (const char* below : {"label1", "Label2"})
        expectBelow(QString::fromLatin1(below), overlay);
    for (const char* above : {"Label3", "Label4"})
        expectBelow(overlay, QString::fromLatin1(above));
    // "tijd" hides the edges of the other two clock labels.
    expectBelow("label1", "Label4");
    expectBelow("Label2", "Label4");
}

TEST_F(FormDescription, RectanglesVisibilityAndHandlers) {
    struct Expected {
        QRect rect;
        bool visible;
        bool handler;
    };
    const QRect board(0, 0, 937, 641);
    auto expected = [&](const QString& name) -> Expected {
        // "Image" and "Shape" both have five letters, so the rest is the number: "Shape40" gives
        // 40. For the labels the result means nothing, but they return before k is used.
        const int k = name.mid(5).toInt();
        if (name == "Image35")
            return {board, true, false};
        if (name == "Shape69")
            return {board, false, true};
        if (name == "label1")
            return {{720, 552, 97, 45}, true, false};
        if (name == "Label2")
            return {{720, 504, 97, 33}, true, false};
        if (name == "Label4")
            return {{720, 528, 97, 41}, true, false};
        if (name == "Label3")
            return {{392, 24, 137, 49}, true, false};
        if (name.startsWith("Image"))
            return {cellRect(k), true, false};
        // Shapes 1 to 34 cover the cells and 35 to 68 mark them, so Shape40 belongs to cell 40 -
        // 34 = 6. Shape69 must be handled earlier, or it would be taken for the marker of a cell
        // 35.
        if (k <= 34)
            return {cellRect(k), true, true};    // a cover
        return {cellRect(k - 34), false, false}; // a found marker
    };
    // This walks the controls that exist, so a missing one goes unnoticed here; the test of the
    // names catches that.
    for (const auto& control : form().controls().all()) {
        SCOPED_TRACE(control->name().toStdString());
        const Expected e = expected(control->name());
        EXPECT_EQ(control->rect(), e.rect);
        EXPECT_EQ(control->visible(), e.visible);
        EXPECT_EQ(control->hasPressHandler(), e.handler);
    }
    // The corners the board grid is known by.
    EXPECT_EQ(form().Image(1).rect().topLeft(), QPoint(96, 88));
    // The loop above measures against cellRect alone. These literal points also pin cellRect down
    // at its first and last cell, where an error shared with the form would otherwise pass.
    EXPECT_EQ(form().Shape(35).rect().topLeft(), QPoint(96, 88));
    EXPECT_EQ(form().Shape(68).rect().topLeft(), QPoint(616, 504));
    EXPECT_EQ(form().Image(34).rect().topLeft(), QPoint(616, 504));
}

// Numbers start at 1, as in the names; an accessor that is off by one would return a neighbour and
// fail on its name.
TEST_F(FormDescription, ReachedByNumberUnderTheirOwnNames) {
    for (int k = 1; k <= 35; ++k)
        EXPECT_EQ(form().Image(k).name(), "Image" + QString::number(k));
    for (int k = 1; k <= 69; ++k)
        EXPECT_EQ(form().Shape(k).name(), "Shape" + QString::number(k));
    EXPECT_EQ(form().label1().name(), "label1");
    EXPECT_EQ(form().Label2().name(), "Label2");
    EXPECT_EQ(form().Label3().name(), "Label3");
    EXPECT_EQ(form().Label4().name(), "Label4");
    EXPECT_EQ(form().Timer1().name(), "Timer1");
}

TEST_F(FormDescription, ShapeStyles) {
    for (int k = 1; k <= 34; ++k) {
        SCOPED_TRACE(k);
        const auto& cover = form().Shape(k).style();
        // A missing fill has to end the test here, because the next line dereferences it.
        ASSERT_TRUE(cover.fill.has_value());
        EXPECT_EQ(*cover.fill, QColor(255, 255, 255));
        EXPECT_EQ(cover.pen, QColor(192, 220, 192));
        EXPECT_EQ(cover.penWidth, 6);
        const auto& marker = form().Shape(k + 34).style();
        ASSERT_TRUE(marker.fill.has_value());
        EXPECT_EQ(*marker.fill, QColor(128, 0, 0));
        EXPECT_EQ(marker.pen, QColor(0, 0, 0));
        EXPECT_EQ(marker.penWidth, 1);
    }
    const auto& overlay = form().Shape(69).style();
    EXPECT_FALSE(overlay.fill.has_value());
    EXPECT_EQ(overlay.pen, QColor(0, 0, 0));
    EXPECT_EQ(overlay.penWidth, 1);
}

TEST_F(FormDescription, Labels) {
    struct Case {
        LabelControl* label;
        const char* caption;
        Qt::Alignment alignment;
        QColor background;
    };
    const QColor yellow(255, 255, 0);
    const Case cases[] = {
        {&form().label1(), "", Qt::AlignHCenter | Qt::AlignVCenter, yellow},
        {&form().Label2(), "Resterende", Qt::AlignHCenter | Qt::AlignTop, yellow},
        {&form().Label4(), "tijd", Qt::AlignHCenter | Qt::AlignTop, yellow},
        {&form().Label3(), "Duovak", Qt::AlignLeft | Qt::AlignTop, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->name().toStdString());
        EXPECT_EQ(c.label->caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.label->style().alignment, c.alignment);
        EXPECT_EQ(c.label->style().background, c.background);
        EXPECT_FALSE(c.label->style().font.bold());
        EXPECT_FALSE(c.label->style().font.italic());
        // The title differs in colour and font size, and is checked after the loop.
        if (c.label != &form().Label3()) {
            // The text colour follows the form's palette, so no fixed colour can be expected.
            EXPECT_EQ(c.label->style().text, form().palette().color(QPalette::WindowText));
            EXPECT_EQ(c.label->style().font.pixelSize(), 16);
        }
    }
    EXPECT_EQ(form().Label3().style().text, yellow);
    // The title's font is sized by its cell height, leading included.
    EXPECT_EQ(QFontMetrics(form().Label3().style().font).height(), 50);
}

TEST_F(FormDescription, StateAtStart) {
    for (int k = 1; k <= 34; ++k) {
        EXPECT_EQ(form().Image(k).picture(), nullptr) << k;
        EXPECT_EQ(arrange(board()).opened(k), 0) << k;
    }
    EXPECT_FALSE(form().Timer1().enabled());
    EXPECT_EQ(form().Timer1().interval(), 1000);
    EXPECT_TRUE(form().windowTitle().isEmpty());
    EXPECT_EQ(form().color(), QColor(128, 128, 0));
    EXPECT_EQ(form().surface().size(), QSize(937, 641));
    EXPECT_FALSE(form().isVisible()) << "the window shows when the event loop starts";
}

TEST_F(FormDescription, MenuWithAccessKeys) {
    QMenuBar& bar = form().MainMenu1();
    QStringList top;
    for (QAction* action : bar.actions())
        top << action->objectName() + "=" + action->text();
    // The ampersand marks the access key. Start takes S, so Speluitleg uses its second letter; a
    // shared key would no longer pick one entry directly.
    EXPECT_EQ(top.join(u' ').toStdString(), "Start1=&Start Speluitleg1=S&peluitleg Exit1=&Exit");

    QAction* start = form().menuItem("Start1");
    // Both checks must stop the test, since the submenu is dereferenced below.
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->menu(), nullptr);
    QStringList sub;
    for (QAction* action : start->menu()->actions())
        sub << action->objectName() + "=" + action->text();
    // Joined with a bar because these captions contain spaces themselves.
    EXPECT_EQ(sub.join(u'|').toStdString(),
              "Zelfplaatjeskiezen1=&Zelf plaatjes kiezen|"
              "Metdoordepcgekozenplaatjesspelen1=&Met door de pc gekozen plaatjes spelen");
    EXPECT_EQ(form().menuItem("Speluitleg1")->menu(), nullptr);
    EXPECT_EQ(form().menuItem("Exit1")->menu(), nullptr);

    QList<QAction*> all = bar.actions() + start->menu()->actions();
    for (QAction* action : all) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_TRUE(action->isEnabled());
        EXPECT_TRUE(action->isVisible());
        EXPECT_FALSE(action->isSeparator());
        EXPECT_FALSE(action->isCheckable());
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_TRUE(action->icon().isNull());
    }
}

} // namespace
} // namespace duovak::testing
