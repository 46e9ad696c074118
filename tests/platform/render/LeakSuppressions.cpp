// The tests keep one GL window for the whole run; the software GL driver's own buffers are still
// held at exit, which is no leak of ours. Sanitizer builds read these suppressions.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libGLX_mesa.so\n"; }

namespace {
// The driver is unloaded when the last context goes; its allocations then show as an unknown
// module that no suppression can name. Pinning it keeps its frames named at the leak check.
const bool driverPinned = [] {
    const char* paths[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"};
    for (const char* path : paths)
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL)) return true;
    return false;
}();
}  // namespace
#endif
