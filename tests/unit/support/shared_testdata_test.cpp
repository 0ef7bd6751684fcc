// The conformance tests' rule for a missing shared suite: skip in a
// newcomer's clone, fail under CI.
#include "support/shared_testdata.h"

#include <QtGlobal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace duovak::testing {
namespace {

TEST(SharedTestdata, AMissingSuiteFailsOnlyUnderCi) {
    const struct {
        const char* ci;
        MissingSuite expected;
    } cases[] = {
        {nullptr, MissingSuite::Skip}, {"", MissingSuite::Skip},     {"false", MissingSuite::Skip},
        {"0", MissingSuite::Skip},     {"true", MissingSuite::Fail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ci ? c.ci : "(unset)");
        EXPECT_EQ(whenSuiteMissing(c.ci), c.expected);
    }
}

TEST(SharedTestdata, UnderCiAMissingFolderIsAFailureThatNamesIt) {
    const QByteArray before = qgetenv("CI");
    const bool wasSet = qEnvironmentVariableIsSet("CI");
    qputenv("CI", "true");
    bool present = true;
    EXPECT_NONFATAL_FAILURE(present = sharedSuitePresent(QStringLiteral("/nonexistent/bmpsuite")),
                            "not found at /nonexistent/bmpsuite");
    EXPECT_FALSE(present);
    // A suite that is there is used, under CI as anywhere.
    EXPECT_TRUE(sharedSuitePresent(QStringLiteral(DUOVAK_SOURCE_DIR)));
    if (wasSet)
        qputenv("CI", before);
    else
        qunsetenv("CI");
}

} // namespace
} // namespace duovak::testing
