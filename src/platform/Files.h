#pragma once
// The persistent data folder and whole-file access. Every write replaces the file atomically
// (temporary file, flush, rename), so a crash mid-write leaves the old or the new file.
#include <optional>
#include <string>

struct Files {
    /// $MX_DATA_DIR, else $XDG_DATA_HOME/motocross, else ~/.local/share/motocross.
    static std::string DefaultDataDir();
    static void SetDataDir(const std::string& dir);
    /// The persistent data folder, created on first use.
    static const std::string& DataDir();
    /// Joins a folder and a file name with one separator.
    static std::string Combine(const std::string& dir, const std::string& name);
    static std::string DataPath(const std::string& name) { return Combine(DataDir(), name); }

    static bool Exists(const std::string& path);
    /// Throws std::runtime_error with a readable message when the file cannot be read.
    static std::string ReadAllText(const std::string& path);
    static std::optional<std::string> TryReadAllText(const std::string& path);
    /// Atomic replace; throws std::runtime_error on failure (the old file stays).
    static void WriteAllText(const std::string& path, const std::string& text);
    /// WriteAllText that logs a failure (the exception's message) instead of throwing.
    static bool TryWriteAllText(const std::string& path, const std::string& text);
    static bool Delete(const std::string& path);
    static bool CreateDirectories(const std::string& dir);
};
