// libFuzzer entry: one binary per target, chosen when it is built (-DMX_FUZZ_TARGET="profile").
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

namespace {
const FuzzTarget* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = FindFuzzTarget(MX_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", MX_FUZZ_TARGET);
        std::abort();
    }
    FuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target->run(data, size);
    return 0;
}
