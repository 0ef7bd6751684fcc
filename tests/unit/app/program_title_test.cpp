#include "app/program_title.h"

#include <gtest/gtest.h>

namespace duovak {
namespace {

TEST(ProgramTitle, FromTheProgramFileName) {
    struct Case {
        const char* file;
        const char* title;
    };
    const Case cases[] = {
        {"/opt/spel/KAART.V2.EXE", "Kaart"},
        {"kaart.exe", "kaart"},
        {"/usr/bin/duovak", "duovak"},
        {"/usr/local/bin/Duovak", "Duovak"},
        {"/home/a.b/duovak", "duovak"}, // a dot in a folder does not cut
        {"/home/a.b/DUO.VAK.x", "Duo"}, // only the first dot of the name
        {"/tmp/dUOVAK", "duovak"},      // the first character stays as it is
        {"/tmp/ÉLAN.exe", "Élan"},
        {"/tmp/.hidden", ""},
        {"/tmp/x", "x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programTitleFrom(QString::fromUtf8(c.file)), QString::fromUtf8(c.title))
            << c.file;
}

} // namespace
} // namespace duovak
