// The tests keep one GL window for the whole run; the software GL driver's own buffers are still
// held at exit, which is no leak of ours. Sanitizer builds read these suppressions.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libGLX_mesa.so\n"; }
#endif
