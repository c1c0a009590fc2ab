#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test. Aborting makes libFuzzer keep the
// input that broke it, as it does for a crash.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);              \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
