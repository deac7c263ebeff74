#pragma once

#include <cstdio>
#include <cstdlib>

// A fuzz target's comparison: a mismatch aborts, so libFuzzer keeps the input as a finding. Unlike
// assert(), it stays in optimised builds.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
