// From a plain start to the home screen's first drawn frame: the first scene's objects, the
// profile and the catalogue, the home screen's pictures and fonts, one frame drawn on the hidden
// software-GL window. Everything is loaded afresh each time, as a new run of the game does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchWindow.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/RenderSystem.h"

namespace {
void LaunchToHomeScreen(benchmark::State& state) {
    if (!OpenBenchWindow()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto data = std::filesystem::temp_directory_path() / ("mx-launch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Files::SetDataDir(data.string());
    LogCapture quiet;
    for (auto _ : state) {
        Resources::Clear();
        Engine engine;
        RenderSystem* renderer = engine.GetSubsystem<RenderSystem>();
        renderer->Initialize();
        renderer->SetScreenSize(Window::width(), Window::height());
        AppOptions plain;
        App::LoadStartScene(plain);
        engine.Frame(0);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        renderer->ReadScreen(pixels, w, h);  // waits until the frame is really drawn
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(LaunchToHomeScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
