#pragma once

// Other projects' picture files that the conformance tests read from
// ../shared/testdata beside the clone.
#include <QString>

namespace duovak::testing {

// What a test does where a shared suite is missing: a newcomer's clone may
// lack ../shared and skips; under CI (CI=true) it is always there, so its
// absence is a fault.
enum class MissingSuite { Skip, Fail };
MissingSuite whenSuiteMissing(const char* ciVariable);

// Whether the suite at `dir` is there. Where it is not, the current test is
// skipped, or fails under CI, with a message that names the folder; the
// caller then returns.
[[nodiscard]] bool sharedSuitePresent(const QString& dir);

} // namespace duovak::testing
