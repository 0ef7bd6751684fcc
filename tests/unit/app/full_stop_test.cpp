/*
 * Checks when withFullStop adds a stop to a message, by the last character alone, and that an
 * empty message stays empty.
 */
#include "controls/platform/dispatch.h"

#include <gtest/gtest.h>

namespace duovak {
namespace {

TEST(ErrorBoxText, FullStopWhenTheLastCharacterSortsAfterTheStop) {
    struct Case {
        std::string message, shown;
    };
    // The double quote, ")", "-" and the space lie below "." in ASCII; digits and letters lie
    // above it. The last byte of the UTF-8 é is 0xA9, which compared as a signed char would rank
    // below.
    const Case cases[] = {
        {"abc", "abc."},
        {"(.x)", "(.x)"}, // ")" sorts before "."
        {"x.", "x."},
        {"a)", "a)"},
        {"a-", "a-"},
        {"a ", "a "},
        {"a/", "a/."}, // "/" is the first character after "."
        {"7", "7."},
        {"JPEG error #42", "JPEG error #42."},
        {"Cannot open file \"/x\". No such file or directory",
         "Cannot open file \"/x\". No such file or directory."},
        {"quoted\"", "quoted\""},
        {"caf\xc3\xa9", "caf\xc3\xa9."}, // a non-ASCII last character
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withFullStop(c.message), c.shown) << c.message;
}

} // namespace
} // namespace duovak
