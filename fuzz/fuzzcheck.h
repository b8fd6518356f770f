#pragma once

#include <cstdio>
#include <cstdlib>

// A property of a reader that the input broke: told on stderr, then the program aborts,
// which the fuzzer records as a crash and the replay run as a failed test.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
