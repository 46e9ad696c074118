#pragma once
// Runs the game binary built with the tests and collects what it prints.
#include <cstdio>
#include <filesystem>
#include <string>

/// `args` after --data-dir DIR; `streams` is appended to the shell command ("2>&1" folds the log
/// in, "2>/dev/null" keeps standard output alone). `rc` gets the exit status as pclose reports it.
inline std::string RunGame(const std::string& args, const std::filesystem::path& dir, int& rc,
                           const std::string& streams = "2>&1") {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of operator+ here.
    std::string cmd = "'";
    for (const std::string& piece : {std::string(MX_GAME_BINARY), std::string("' --data-dir '"), dir.string(),
                                     std::string("' "), args, std::string(" "), streams})
        cmd += piece;
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    rc = pclose(p);
    return out;
}
