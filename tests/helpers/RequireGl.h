#pragma once
// Tests that need a window or an OpenGL context skip where none can be made, unless the run
// requires drawing (CI sets MX_REQUIRE_GL=1): there a missing context fails the test, so a
// machine without GL cannot pass the drawing checks silently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline bool GlRequired() {
    const char* v = std::getenv("MX_REQUIRE_GL");
    return v && *v && std::string(v) != "0";
}

#define MX_SKIP_WITHOUT_GL(why)                  \
    do {                                         \
        if (GlRequired()) GTEST_FAIL() << (why); \
        GTEST_SKIP() << (why);                   \
    } while (0)
