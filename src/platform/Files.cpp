/*
 * Persistent data lives in one folder, resolved lazily: DataDir picks the default if none was set,
 * creates the folder and sweeps leftover temporaries once, then returns the cached path. The
 * folder and its ready flag are function-local statics shared with SetDataDir. Reads load the
 * whole file into a string. Writes go to a temporary beside the target, which is flushed and then
 * renamed over it.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
std::string& DataDirSetting() {
    static std::string dir;
    return dir;
}
bool& DataDirReady() {
    static bool ready = false;
    return ready;
}

// A write killed before its rename leaves "<file>.tmp<pid>" behind; once that process is gone
// nobody will finish it, and the real file still holds the last whole save.
void RemoveStaleTemporaries(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // For "save.json.tmp4321", the mark is at 9 and the text from 13 on is "4321". A name
        // ending in plain ".tmp" or with non-digits after it is left alone.
        const auto mark = name.rfind(".tmp");
        if (mark == std::string::npos || mark + 4 >= name.size()) continue;
        const std::string pid = name.substr(mark + 4);
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // A live process may still be writing its temporary, so only files of vanished processes
        // go.
        if (fs::exists("/proc/" + pid, ec) || pid == std::to_string(getpid())) continue;
        fs::remove(entry.path(), ec);
    }
}
}  // namespace

std::string Files::DefaultDataDir() {
    // A variable set to an empty string counts as unset. This one is used as given, with no
    // "motocross" appended.
    if (const char* d = std::getenv("MX_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return Combine(x, "motocross");
    const char* home = std::getenv("HOME");
    return Combine(Combine(home && *home ? home : ".", ".local/share"), "motocross");
}

void Files::SetDataDir(const std::string& dir) {
    DataDirSetting() = dir;
    // Makes the next DataDir call create and sweep the new folder. An empty dir brings back the
    // default lookup.
    DataDirReady() = false;
}

const std::string& Files::DataDir() {
    std::string& dir = DataDirSetting();
    if (dir.empty()) dir = DefaultDataDir();
    if (!DataDirReady()) {
        CreateDirectories(dir);
        RemoveStaleTemporaries(dir);
        DataDirReady() = true;
    }
    return dir;
}

std::string Files::Combine(const std::string& dir, const std::string& name) {
    // Without this, an empty folder would turn "a.txt" into "/a.txt", a path at the root.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Files::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not read file '" + path + "': " + std::strerror(errno));
    std::ostringstream ss;
    // An empty file sets failbit on ss, which is not checked, so it reads as an empty string and
    // not as an error.
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Could not read file '" + path + "'");
    return ss.str();
}

std::optional<std::string> Files::TryReadAllText(const std::string& path) {
    try {
        return ReadAllText(path);
    } catch (...) {
        return std::nullopt;
    }
}

void Files::WriteAllText(const std::string& path, const std::string& text) {
    fs::path target(path);
    if (target.has_parent_path()) CreateDirectories(target.parent_path().string());
    // Same folder as the target, because rename cannot cross file systems. The process id is what
    // RemoveStaleTemporaries looks for.
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("Could not write file '" + path + "': " + std::strerror(errno));
    const char* p = text.data();
    size_t left = text.size();
    // write may take only part of the data: if 4096 of 10000 bytes go out, the loop continues with
    // 5904. Empty text skips it and leaves an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close and unlink may overwrite errno.
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw std::runtime_error("Could not write file '" + path + "': " + std::strerror(err));
        }
        p += n;
        left -= size_t(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("Could not write file '" + path + "': " + std::strerror(err));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("Could not replace file '" + path + "': " + std::strerror(err));
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool Files::TryWriteAllText(const std::string& path, const std::string& text) {
    try {
        WriteAllText(path, text);
        return true;
    } catch (const std::exception& e) {
        Log(e.what());
        return false;
    }
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    // False both when nothing was there and when removal failed.
    return fs::remove(path, ec);
}

bool Files::CreateDirectories(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code.
    return !ec;
}
