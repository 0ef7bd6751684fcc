#include "controls/platform/access_keys.h"

#include <gtest/gtest.h>

namespace duovak {
namespace {

TEST(AccessKeys, MenuLevels) {
    struct Case {
        QStringList captions, expected;
    };
    const Case cases[] = {
        {{"Start", "Speluitleg", "Exit"}, {"&Start", "S&peluitleg", "&Exit"}},
        {{"Zelf plaatjes kiezen", "Met door de pc gekozen plaatjes spelen"},
         {"&Zelf plaatjes kiezen", "&Met door de pc gekozen plaatjes spelen"}},
        // Lower case counts by its upper-case form; spaces and signs are skipped.
        {{"abc", "ABC", "a b c"}, {"&abc", "A&BC", "a b &c"}},
        // Digits are keys too.
        {{"1 x", "1 y"}, {"&1 x", "1 &y"}},
        // A caption with its own key keeps it, and the key is taken.
        {{"Open", "&Out"}, {"O&pen", "&Out"}},
        // "&&" is a literal ampersand, not a key.
        {{"&&Co", "Co"}, {"&&&Co", "C&o"}},
        // No character left: the caption stays as it is.
        {{"ab", "ba", "a-b"}, {"&ab", "&ba", "a-b"}},
        {{"é x", "?"}, {"é &x", "?"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withAccessKeys(c.captions).join(u'|').toStdString(),
                  c.expected.join(u'|').toStdString());
}

} // namespace
} // namespace duovak
