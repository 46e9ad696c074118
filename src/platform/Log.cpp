/*
 * Copies each line to standard error, to an optional file and to every living LogCapture. The
 * captures form a chain through previous_, newest first, so they must be destroyed in reverse
 * order of creation.
 */
#include "platform/Log.h"

#include <cstdio>

namespace {
struct LogState {
    FILE* file = nullptr;
    bool echo = true;
    LogCapture* capture = nullptr;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log(const std::string& line) {
    LogState& s = State();
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushing per line keeps what was already logged if the program crashes.
        std::fflush(s.file);
    }
    for (LogCapture* c = s.capture; c; c = c->previous_) c->lines_.push_back(line);
}

void LogSettings::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    // Appends to an existing file; a failed open leaves null, which turns file output off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void LogSettings::SetEchoToStderr(bool on) { State().echo = on; }

LogCapture::LogCapture() : previous_(State().capture) { State().capture = this; }
LogCapture::~LogCapture() { State().capture = previous_; }

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
