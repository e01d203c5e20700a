/*
 * Provides an assertion that prints the condition, message and source position to stderr and
 * aborts; NDEBUG does not switch it off.
 */
#pragma once
// Asserts are for programming errors only; game code logs and carries on.
#include <cstdio>
#include <cstdlib>

// The do/while (0) makes the macro a single statement, so it can stand before an `else`.
#define CL_ASSERT(cond, msg)                                                                              \
    do {                                                                                                  \
        if (!(cond)) {                                                                                    \
            std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", #cond, msg, __FILE__, __LINE__); \
            std::abort();                                                                                 \
        }                                                                                                 \
    } while (0)
