/*
 * Checks the mapping between control names and roles in both directions, roleOf from name to role
 * and controlName back. A table fixes names at the edges of the numbered ranges, and a sweep takes
 * all 108 names there and back. The last test holds that names outside the form have no role and
 * roles outside it an empty name.
 */
#include "app/window/form_roles.h"
#include "game/pairs.h"

#include <gtest/gtest.h>
#include <set>

namespace duovak {
namespace {

TEST(FormRoles, NamesAndRoles) {
    struct Case {
        const char* name;
        FormRole role;
    };
    // Shape numbers fall into three ranges: 1 to 34 are covers, 35 to 68 are found markers counted
    // from 1 again (Shape43 is marker 43 - 34 = 9), and 69 is the overlay.
    const Case cases[] = {
        {"Image1", {Role::CellPicture, 1}},   {"Image34", {Role::CellPicture, 34}},
        {"Image35", {Role::Background, 0}},   {"Shape1", {Role::Cover, 1}},
        {"Shape34", {Role::Cover, 34}},       {"Shape35", {Role::FoundMarker, 1}},
        {"Shape43", {Role::FoundMarker, 9}},  {"Shape66", {Role::FoundMarker, 32}},
        {"Shape68", {Role::FoundMarker, 34}}, {"Shape69", {Role::Overlay, 0}},
        {"label1", {Role::Seconds, 0}},       {"Label2", {Role::Caption, 1}},
        {"Label4", {Role::Caption, 2}},       {"Label3", {Role::Title, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(roleOf(QString::fromLatin1(c.name)), c.role);
        EXPECT_EQ(controlName(c.role), QString::fromLatin1(c.name));
    }
}

TEST(FormRoles, MarkersOfAPairAsThePairTableListsThem) {
    // Shape60 is marker 60 - 34 = 26 and Shape62 marker 28, so the partner of 19 must be 26 and
    // that of 25 must be 28.
    EXPECT_EQ(controlName({Role::FoundMarker, partnerOf(19)}), "Shape60");
    EXPECT_EQ(controlName({Role::FoundMarker, partnerOf(25)}), "Shape62");
}

TEST(FormRoles, EveryNumberedControlHasOneRoleAndBack) {
    std::set<QString> names;
    auto check = [&](const QString& name) {
        SCOPED_TRACE(name.toStdString());
        const auto role = roleOf(name);
        // A failed ASSERT leaves only the lambda, before the empty optional is read; the loops go
        // on with the next name.
        ASSERT_TRUE(role.has_value());
        // Because each role gives back the name it came from, no two names can share a role.
        EXPECT_EQ(controlName(*role), name);
        EXPECT_TRUE(names.insert(name).second);
    };
    for (int k = 1; k <= 35; ++k)
        check("Image" + QString::number(k));
    for (int k = 1; k <= 69; ++k)
        check("Shape" + QString::number(k));
    for (const char* name : {"label1", "Label2", "Label3", "Label4"})
        check(QString::fromLatin1(name));
}

TEST(FormRoles, NoRoleOutsideTheForm) {
    // Case and digits must match exactly: Label1 and label2 have the wrong first letter, and
    // Shape09 has a leading zero.
    for (const char* name : {"Image0", "Image36", "Shape0", "Shape70", "Shape09", "Label1",
                             "label2", "Label5", "Timer1", "Image", "Shape-1", ""})
        EXPECT_FALSE(roleOf(QString::fromLatin1(name)).has_value()) << name;
    EXPECT_TRUE(controlName({Role::Cover, 0}).isEmpty());
    EXPECT_TRUE(controlName({Role::Cover, 35}).isEmpty());
    EXPECT_TRUE(controlName({Role::Caption, 3}).isEmpty());
    EXPECT_TRUE(controlName({Role::Overlay, 1}).isEmpty());
}

} // namespace
} // namespace duovak
