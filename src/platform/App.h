#pragma once
// Command line and the run loops. Modules add their own commands (for example a track dump)
// and the window backend installs the windowed runner.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::map<std::string, std::string> values;  // "--name value"
    std::vector<std::string> flags;             // "--name" without a value
    bool Has(const std::string& name) const;
    std::string Get(const std::string& name, const std::string& def = "") const;
    double GetNumber(const std::string& name, double def) const;
    bool headless() const { return Has("--headless"); }
    bool dev() const { return Has("--dev"); }
};

struct AppCommand {
    std::string flag;  // e.g. "--dump-track"
    bool takesValue;   // "--dump-track NAME"
    std::string help;
    std::function<int(const AppOptions&)> run;  // exit code
};

struct App {
    /// Parses argv; returns nullopt and prints the problem for a bad command line.
    static std::optional<AppOptions> Parse(int argc, char** argv);
    static int Main(int argc, char** argv);
    static void RegisterCommand(AppCommand cmd);
    /// Options that only change how a run behaves (e.g. "--laps N"); listed in the help text.
    static void RegisterOption(const std::string& flag, bool takesValue, const std::string& help);
    /// Installed by the window backend.
    static void SetWindowedRunner(std::function<int(const AppOptions&)> runner);
    /// Runs the frame loop without window or audio at a fixed frame time, as fast as possible,
    /// for `--seconds` (forever when absent) or until Quit. Returns the exit code.
    static int RunHeadless(const AppOptions& options);
    /// Applies --data-dir, --assets and --seed, and opens the log file.
    static void ApplyCommonOptions(const AppOptions& options);
    /// Loads the start scene: --scene NAME, else the first listed scene; then tells the start
    /// listeners (the game's front end decides there what a plain start leads to).
    static bool LoadStartScene(const AppOptions& options);
    static void AddStartListener(std::function<void(const AppOptions&)> listener);
    /// Runs the installed windowed runner; 2 with a log line when the build has none.
    static int RunWindowed(const AppOptions& options);
    /// A windowed run is under way (RunWindowed): the services of a desktop session apply.
    static bool windowed();
    /// `--dev` was given: development shortcuts are on (set by ApplyCommonOptions).
    static bool devMode();
    static void SetDevMode(bool on);
    static void Quit(int exitCode = 0);
    /// Forgets a quit request (a run loop starting, tests).
    static void ResetQuit();
    static bool quitRequested();
    static int exitCode();
    static std::string HelpText();
};
