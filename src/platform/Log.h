#pragma once
// Plain log lines (no levels) to standard error and to the log file in the data folder.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

void Log(const std::string& line);

template <class... A>
void Logf(fmt::format_string<A...> f, A&&... args) {
    Log(fmt::format(f, std::forward<A>(args)...));
}

struct LogSettings {
    static void SetFile(const std::string& path);  // empty closes the file
    static void SetEchoToStderr(bool on);
};

/// Collects every line logged while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(const std::string&);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};
