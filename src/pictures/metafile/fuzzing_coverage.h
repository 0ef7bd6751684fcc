#pragma once

// Marks a function whose steps follow a drawing's geometry, not a file's
// records: under the fuzzer, its hooks on such comparisons take much of a
// heavy drawing's time and tell it nothing about the file, so they are left
// out of its coverage. The sanitizers still check every step.
#if defined(__clang__)
#define DUOVAK_NO_FUZZING_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define DUOVAK_NO_FUZZING_COVERAGE
#endif
