/*
 * Turns the command line into one run of the program: a registered command, the headless loop or
 * the installed windowed runner. Main parses against the option table, answers --help, applies the
 * common options and then picks the run, whose result becomes the exit code. Commands, options,
 * start listeners and the quit request share one process-wide AppState. Modules must register
 * their options before Main runs, because Parse refuses a flag missing from the table.
 */
#include "platform/App.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/audio/AudioDevice.h"

namespace {
struct KnownOption {
    std::string flag;
    bool takesValue;
    std::string help;
};

struct AppState {
    std::vector<AppCommand> commands;
    std::vector<KnownOption> options = {
        {"--headless", false, "run without window or audio, at a fixed frame time, as fast as possible"},
        {"--fps", true, "frames per second of the headless run (default 60)"},
        {"--scene", true, "scene to start in (default: the first scene)"},
        {"--seconds", true, "stop after this much game time"},
        {"--seed", true, "seed of the random generator, for reproducible runs"},
        {"--data-dir", true, "folder of the player's data (default: $XDG_DATA_HOME/motocross)"},
        {"--assets", true, "content folder (default: the assets folder of the game)"},
        {"--dev", false,
         "development shortcuts and aids (Space reloads the first scene, road measuring markers)"},
        {"--help", false, "show this text"},
    };
    std::function<int(const AppOptions&)> windowed;
    std::vector<std::function<void(const AppOptions&)>> startListeners;
    bool quit = false;
    bool dev = false;
    bool inWindow = false;
    int exitCode = 0;
};
// The state is built on first use, so a module can register from a static initialiser whatever
// order the source files are initialised in.
AppState& S() {
    static AppState s;
    return s;
}

// glibc raises its mmap threshold to the largest block freed so far (up to 32 MB), after which
// textures, buffers and font bitmaps come from the heap and leave holes it cannot give back; the
// race's memory then only ratchets up. A fixed threshold hands blocks of 1 MB and more straight back
// on free; the high trim threshold keeps the software GL's per-frame scene blocks from being
// returned and faulted in again every frame. Settings in the environment are left as they are.
void TuneAllocator() {
#if defined(__GLIBC__)
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_")) mallopt(M_MMAP_THRESHOLD, 1 << 20);
    if (!std::getenv("MALLOC_TRIM_THRESHOLD_")) mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

// The result points into the options vector, so a later RegisterOption can invalidate it; use it
// at once and don't store it.
const KnownOption* FindOption(const std::string& flag) {
    for (auto& o : S().options)
        if (o.flag == flag) return &o;
    return nullptr;
}
}  // namespace

bool AppOptions::Has(const std::string& name) const {
    if (values.count(name)) return true;
    for (auto& f : flags)
        if (f == name) return true;
    return false;
}

std::string AppOptions::Get(const std::string& name, const std::string& def) const {
    auto it = values.find(name);
    return it == values.end() ? def : it->second;
}

double AppOptions::GetNumber(const std::string& name, double def) const {
    auto it = values.find(name);
    if (it == values.end()) return def;
    try {
        // std::stod throws for text that doesn't start with a number and for values out of range,
        // and both give def. Trailing text is ignored, so "30x" reads as 30.
        return std::stod(it->second);
    } catch (...) {
        return def;
    }
}

void App::RegisterCommand(AppCommand cmd) {
    // This copies the strings out of cmd, so it has to come before the line that moves cmd away.
    RegisterOption(cmd.flag, cmd.takesValue, cmd.help);
    S().commands.push_back(std::move(cmd));
}

void App::RegisterOption(const std::string& flag, bool takesValue, const std::string& help) {
    // The first registration of a flag wins; a repeated one leaves its takesValue and help text
    // unchanged.
    if (!FindOption(flag)) S().options.push_back({flag, takesValue, help});
}

void App::SetWindowedRunner(std::function<int(const AppOptions&)> runner) {
    S().windowed = std::move(runner);
}

std::string App::HelpText() {
    std::string out = "usage: motocross [options]\n";
    for (auto& o : S().options) {
        std::string left = "  " + o.flag + (o.takesValue ? " VALUE" : "");
        // Pads the left column so the help texts line up: "  --fps VALUE" has 13 characters and
        // gets 13 spaces. A longer entry is kept whole and pushes its help text right.
        if (left.size() < 26) left.resize(26, ' ');
        out += left + " " + o.help + "\n";
    }
    return out;
}

std::optional<AppOptions> App::Parse(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const KnownOption* option = FindOption(a);
        if (!option) {
            std::fprintf(stderr, "unknown option: %s\n%s", a.c_str(), HelpText().c_str());
            return std::nullopt;
        }
        if (option->takesValue) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "option %s needs a value\n", a.c_str());
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like, so "--scene --dev"
            // asks for a scene named "--dev". When an option is repeated, the last value stands.
            o.values[a] = argv[++i];
        } else {
            o.flags.push_back(a);
        }
    }
    return o;
}

void App::ApplyCommonOptions(const AppOptions& o) {
    // The folders are set first, since the log path and the content folder reported below are
    // asked for afterwards.
    if (o.Has("--data-dir")) Files::SetDataDir(o.Get("--data-dir"));
    if (o.Has("--assets")) Resources::SetRoot(o.Get("--assets"));
    S().dev = o.dev();
    PlayerPrefs::Reload();
    LogSettings::SetFile(Files::DataPath("motocross.log"));
    Log("content folder: " + Resources::Root());
    // With --seed 7 each run starts from 7; a value that isn't a number falls back to 0. Without
    // the option the seed comes from the system and differs between runs.
    Random::InitState(uint32_t(o.Has("--seed") ? o.GetNumber("--seed", 0) : double(std::random_device{}())));
}

bool App::LoadStartScene(const AppOptions& o) {
    std::string scene = o.Get("--scene", SceneManager::SceneNameAt(0));
    if (scene.empty()) {
        Log("no scenes are listed in scenes/scenes.json");
        return false;
    }
    if (!SceneManager::LoadSceneNow(scene)) return false;
    // Listeners run in the order they were added, and only once the scene has loaded, so they can
    // rely on its being there.
    for (auto& listener : S().startListeners) listener(o);
    return true;
}

void App::AddStartListener(std::function<void(const AppOptions&)> listener) {
    S().startListeners.push_back(std::move(listener));
}

int App::RunWindowed(const AppOptions& o) {
    if (!S().windowed) {
        Log("this build has no window backend; run with --headless");
        return 2;
    }
    S().inWindow = true;
    const int code = S().windowed(o);
    S().inWindow = false;
    return code;
}

void App::Quit(int code) {
    // This only records the request. RunHeadless checks it between frames, so the frame in
    // progress still runs to its end.
    S().quit = true;
    S().exitCode = code;
}
bool App::devMode() { return S().dev; }
bool App::windowed() { return S().inWindow; }
void App::SetDevMode(bool on) { S().dev = on; }
void App::ResetQuit() {
    S().quit = false;
    S().exitCode = 0;
}
bool App::quitRequested() { return S().quit; }
int App::exitCode() { return S().exitCode; }

int App::RunHeadless(const AppOptions& o) {
    double fps = o.GetNumber("--fps", 60);
    // Zero or a negative rate would give an endless or backward time step, so it falls back to 60.
    if (fps <= 0) fps = 60;
    double seconds = o.GetNumber("--seconds", -1);
    AudioDevice::RunSilent("headless run");
    Engine engine;
    if (!LoadStartScene(o)) return 2;
    float dt = float(1.0 / fps);
    S().quit = false;
    while (!S().quit) {
        engine.Frame(dt);
        // The check comes after the frame, so --seconds 0 still runs one frame. The default of -1
        // disables the limit and leaves Quit as the way out.
        if (seconds >= 0 && engine.time().unscaledTime + 1e-9 >= seconds) break;
    }
    return S().exitCode;
}

int App::Main(int argc, char** argv) {
    TuneAllocator();
    auto parsed = Parse(argc, argv);
    if (!parsed) return 2;
    const AppOptions& o = *parsed;
    // Help is answered before the common options are applied, so asking for it neither reloads the
    // preferences nor sets up the log file.
    if (o.Has("--help")) {
        std::printf("%s", HelpText().c_str());
        return 0;
    }
    ApplyCommonOptions(o);
    // A command replaces the run loops. If several are given, the one registered first runs,
    // whatever their order on the command line.
    for (auto& c : S().commands)
        if (o.Has(c.flag)) return c.run(o);
    if (o.headless()) return RunHeadless(o);
    return RunWindowed(o);
}
