/*
 * Looks for a shared test folder and, where it is absent, marks the running test as skipped or
 * failed according to the CI environment variable.
 */
#include "support/shared_testdata.h"

#include <QDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace duovak::testing {

MissingSuite whenSuiteMissing(const char* ciVariable) {
    // Only the exact text "true" selects Fail; an unset variable, "1" or "TRUE" skips.
    return ciVariable != nullptr && std::strcmp(ciVariable, "true") == 0 ? MissingSuite::Fail
                                                                         : MissingSuite::Skip;
}

bool sharedSuitePresent(const QString& dir) {
    if (QDir(dir).exists())
        return true;
    const std::string where = dir.toStdString();
    // GTEST_SKIP returns without a value, which would not compile in a function returning bool;
    // the lambda absorbs that return.
    if (whenSuiteMissing(std::getenv("CI")) == MissingSuite::Fail)
        ADD_FAILURE() << "shared test data not found at " << where
                      << "; under CI (CI=true) ../shared must lie beside the clone";
    else
        [&] { GTEST_SKIP() << "shared test data not found at " << where; }();
    return false;
}

} // namespace duovak::testing
