// SDL2 backend: the window with its OpenGL 3.3 core context, event polling into Input, and the
// windowed run loop that App::Main uses when --headless is absent.
// Depends on SDL2 (video, events, game controller) and libepoxy (GL entry points).
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/FrameProfiler.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toast.h"
#include "platform/window/Window.h"

namespace {
// State shared by the Window functions and the event handlers. Outside Open and Close, window and
// context are either both set or both null.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool vsync = true;
    bool closeRequested = false;
    // True when Open started the SDL subsystems itself. Close quits them in that case alone, so
    // SDL video started elsewhere keeps running.
    bool sdlOwned = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // Keyed by SDL's finger id; the Touch inside carries the small fingerId that the game sees.
    std::map<SDL_FingerID, Touch> fingers;
    // Counts up with each press and returns to 0 once no finger is left, so a new gesture starts
    // at 0 again.
    int nextFingerId = 0;
};
WindowState& W() {
    static WindowState s;
    return s;
}

// Scancodes stand for positions on the keyboard, not letters, so W, A, S and D keep their places
// on other layouts. Unlisted keys become Key::None.
Key KeyOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_F12:
            return Key::F12;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        default:
            return Key::None;
    }
}

float StickValue(Sint16 raw) {
    // A small dead zone keeps a resting stick from steering.
    float v = std::max(-1.0f, float(raw) / 32767.0f);
    // The raw range is -32768 to 32767, hence the clamp at -1 above. Values beyond the dead zone
    // are not rescaled: raw 4000 is about 0.12 and gives 0, raw 8192 gives about 0.25.
    return std::fabs(v) < 0.15f ? 0.0f : v;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// PadAxis without a mapping. SdlButton is built the same way.
SDL_GameControllerAxis SdlAxis(PadAxis a) {
    switch (a) {
        case PadAxis::LeftX:
            return SDL_CONTROLLER_AXIS_LEFTX;
        case PadAxis::LeftY:
            return SDL_CONTROLLER_AXIS_LEFTY;
        case PadAxis::RightX:
            return SDL_CONTROLLER_AXIS_RIGHTX;
        case PadAxis::RightY:
            return SDL_CONTROLLER_AXIS_RIGHTY;
        case PadAxis::TriggerLeft:
            return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        case PadAxis::TriggerRight:
            return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

SDL_GameControllerButton SdlButton(PadButton b) {
    switch (b) {
        case PadButton::A:
            return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B:
            return SDL_CONTROLLER_BUTTON_B;
        case PadButton::X:
            return SDL_CONTROLLER_BUTTON_X;
        case PadButton::Y:
            return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Back:
            return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Start:
            return SDL_CONTROLLER_BUTTON_START;
        case PadButton::LeftShoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::DpadUp:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DpadDown:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DpadLeft:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DpadRight:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Per pad: the stick with the largest deflection, then pressed buttons override it.
float PadValue(const AxisBinding& b, SDL_GameController* pad, float value) {
    // Compares magnitudes but keeps the sign. On a tie the earlier value stays: 0.5 followed by
    // -0.5 remains 0.5.
    auto biggest = [](float a, float c) { return std::fabs(c) > std::fabs(a) ? c : a; };
    for (const AxisBinding::Stick& s : b.sticks)
        value = biggest(value, s.scale * StickValue(SDL_GameControllerGetAxis(pad, SdlAxis(s.axis))));
    // The last pressed button in the binding wins, even over a larger stick value or with a value
    // of 0.
    for (const AxisBinding::Button& button : b.buttons)
        if (SDL_GameControllerGetButton(pad, SdlButton(button.button))) value = button.value;
    return value;
}

void FeedControllerAxes() {
    for (const AxisBinding& b : Input::axisBindings()) {
        float value = 0;
        // The value passes from pad to pad. With sticks at 0.4 on the first and -0.7 on the second
        // the result is -0.7, while a button pressed on a later pad replaces whatever came before.
        for (auto& [id, pad] : W().controllers) value = PadValue(b, pad, value);
        // Written even when no pad is connected. The value is then 0, so an axis held while its
        // pad was unplugged is released.
        Input::SetAxisSource(b.axis, "controller", value);
    }
}

// Screen positions follow the game's convention: pixels from the bottom-left corner.
Vector2 ScreenPoint(float x, float y) { return {x, float(Window::height()) - y}; }

void OnFinger(const SDL_TouchFingerEvent& e) {
    auto& fingers = W().fingers;
    // SDL gives finger positions as fractions of the window with y pointing down. At a height of
    // 1080, an e.y of 0.25 is 270 pixels from the top and so becomes 810 from the bottom.
    Vector2 p = ScreenPoint(e.x * float(Window::width()), e.y * float(Window::height()));
    if (e.type == SDL_FINGERDOWN) {
        Touch t;
        t.fingerId = W().nextFingerId++;
        t.position = p;
        t.phase = TouchPhase::Began;
        fingers[e.fingerId] = t;
        return;
    }
    auto it = fingers.find(e.fingerId);
    // A move or lift without a known press is ignored, for instance when Close has emptied the map
    // in between.
    if (it == fingers.end()) return;
    // One poll can bring several moves, so their steps add up: 3 and then 4 pixels make 7.
    // AgeTouches resets the sum before the next poll.
    it->second.deltaPosition += p - it->second.position;
    it->second.position = p;
    // A finger that is pressed and then moved within one poll stays Began, so the game still gets
    // to see the press.
    if (e.type == SDL_FINGERUP)
        it->second.phase = TouchPhase::Ended;
    else if (it->second.phase != TouchPhase::Began)
        it->second.phase = TouchPhase::Moved;
}

void PublishTouches() {
    std::vector<Touch> list;
    for (auto& [id, t] : W().fingers) list.push_back(t);
    // The map is ordered by SDL's ids, which need not follow the order of presses. fingerId rises
    // with each press while fingers are down, so this sort puts the oldest touch first.
    std::sort(list.begin(), list.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    Input::SetTouches(std::move(list));
}

// Ended touches were reported once; the rest become stationary until they move again.
void AgeTouches() {
    auto& fingers = W().fingers;
    for (auto it = fingers.begin(); it != fingers.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
            // erase returns the next element; stepping the erased iterator forward would be
            // undefined.
            it = fingers.erase(it);
            continue;
        }
        // This covers Began too, so a press is reported as new for one poll.
        it->second.phase = TouchPhase::Stationary;
        it->second.deltaPosition = Vector2(0);
        ++it;
    }
    if (fingers.empty()) W().nextFingerId = 0;
}

// SDL announces a new pad by device index but a removed one by instance id. The map therefore uses
// the instance id, which is known once the pad is open.
void OnControllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts how often a pad is opened, so this extra open is balanced by a close and the
    // stored pad remains usable.
    if (W().controllers.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    W().controllers[id] = pad;
    Log(std::string("game controller connected: ") +
        (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void OnControllerRemoved(SDL_JoystickID id) {
    auto it = W().controllers.find(id);
    if (it == W().controllers.end()) return;
    SDL_GameControllerClose(it->second);
    W().controllers.erase(it);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            W().closeRequested = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats from a held key are dropped, so a press reaches Input once. Repeated
            // characters for text fields still arrive through SDL_TEXTINPUT.
            if (!e.key.repeat) Input::SetKey(KeyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            // Text comes as UTF-8 with keyboard layout and Shift already applied, which the
            // scancodes above cannot give.
            InputField::TypeText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            Input::SetMousePosition(ScreenPoint(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Game buttons: 0 left, 1 right, 2 middle.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // The position goes in before the button, so the press counts at the place where it
            // happened even if no motion event came first.
            Input::SetMousePosition(ScreenPoint(float(e.button.x), float(e.button.y)));
            Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel means the system has reversed the amounts; the factor -1 turns them
            // back.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::AddMouseScroll(Vector2(float(e.wheel.x), float(e.wheel.y)) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            Input::SetTouchSupported(true);
            OnFinger(e.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OnControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            OnControllerRemoved(e.cdevice.which);
            break;
        default:
            break;
    }
}
}  // namespace

// Does nothing but return true when a window is already open, whatever the config says. A failure
// after SDL has started goes through Close, which releases what exists so far and lets Open be
// tried again.
bool Window::Open(const WindowConfig& config) {
    WindowState& s = W();
    if (s.window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            Log(std::string("window: SDL video could not start: ") + SDL_GetError());
            return false;
        }
        s.sdlOwned = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The world is drawn into the renderer's own target, which has its depth; the window only takes
    // the finished picture and the interface on top, so it needs no depth or stencil of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // With high DPI allowed, the drawable can have more pixels than the configured width and
    // height, which is why width() and height() ask for the drawable size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The desktop variant covers the screen at its present resolution and does not switch the
    // display mode.
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                config.width, config.height, flags);
    if (!s.window) {
        // The error is logged before Close, whose own SDL calls could replace the message.
        Log(std::string("window: could not be created: ") + SDL_GetError());
        Close();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    s.fullscreen = config.fullscreen;
    // A request left over from an earlier window would end the new run loop before its first
    // frame.
    s.closeRequested = false;
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SetVsync(config.vsync);
    TouchScreenKeyboard::SetAvailable(SDL_HasScreenKeyboardSupport() == SDL_TRUE);
    // SDL sends SDL_TEXTINPUT events while text input is on; HandleEvent relies on them for typing
    // into fields.
    SDL_StartTextInput();
    Logf("window: {}x{}, {}", width(), height(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Also cleans up after a half-finished Open, so context and window are tested one by one, and a
// second call finds nothing to release. The context goes before its window, and SDL is quit last
// because the calls before it still need it.
void Window::Close() {
    WindowState& s = W();
    for (auto& [id, pad] : s.controllers) SDL_GameControllerClose(pad);
    s.controllers.clear();
    s.fingers.clear();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    if (s.sdlOwned) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    s.sdlOwned = false;
}

bool Window::IsOpen() { return W().window != nullptr; }

// A context is current per thread, so the answer holds for the calling thread.
bool Window::hasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// Gives drawable pixels, the unit GL works in, and 0 without a window. height() does the same.
int Window::width() {
    int w = 0, h = 0;
    if (W().window) SDL_GL_GetDrawableSize(W().window, &w, &h);
    return w;
}

int Window::height() {
    int w = 0, h = 0;
    if (W().window) SDL_GL_GetDrawableSize(W().window, &w, &h);
    return h;
}

void Window::SetFullscreen(bool on) {
    if (!W().window) return;
    // The flag changes when SDL reports success, so after a refused switch fullscreen() still
    // tells the real state and F11 tries the same switch again.
    if (SDL_SetWindowFullscreen(W().window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) W().fullscreen = on;
}

bool Window::fullscreen() { return W().fullscreen; }

void Window::SetVsync(bool on) {
    W().vsync = on;
    if (!W().context) return;
    // Adaptive sync first; plain sync when the driver has no adaptive mode.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // With on true, this is reached after the driver has refused the adaptive mode.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::PollEvents() {
    // Ageing must come before the new events: it drops touches already reported as ended and
    // zeroes the movement that the coming events add to. Publishing after the events then hands
    // Input the result of the whole poll.
    AgeTouches();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    PublishTouches();
    // Axes are fed last, so they reflect the keys and pads as this poll left them.
    Input::FeedKeyboardAxes();
    FeedControllerAxes();
}

bool Window::closeRequested() { return W().closeRequested; }

void Window::Swap() {
    // The software GL finishes the frame's pixels here: the driver's share of the frame.
    FrameProfiler::Scope driver(FramePhase::Driver);
    if (W().window) SDL_GL_SwapWindow(W().window);
}

bool Window::SetClipboardText(const std::string& text) {
    if (!W().window) return false;
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log(std::string("clipboard: ") + SDL_GetError());
    return false;
}

std::optional<std::string> Window::clipboardText() {
    if (!W().window) return std::nullopt;
    char* text = SDL_GetClipboardText();  // an empty string, never null, when it holds no text
    if (!text) return std::nullopt;
    // The buffer belongs to SDL and has to be released with SDL_free, hence the copy first.
    std::string copy = text;
    SDL_free(text);
    return copy;
}

// ---- the windowed run loop ------------------------------------------------------------------

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kFixedStep = 1.0f / 60;

// maxFps < 0 follows the game's own frame-rate target; 0 draws as fast as the machine can.
void LimitFrameRate(Clock::time_point frameStart, int maxFps) {
    int fps = maxFps < 0 ? Time::targetFrameRate() : maxFps;
    if (fps <= 0) return;
    auto budget = std::chrono::duration<double>(1.0 / fps);
    auto spent = Clock::now() - frameStart;
    // At 60 frames a second the budget is about 16.7 ms, so a frame that took 10 ms sleeps about
    // 6.7 ms. A frame over budget does not sleep, and its delay is not made up later.
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

// Never beside the binary or in the folder the game was started from: that may be read-only or "/".
void SaveScreenshotToDataFolder(RenderSystem& renderer) {
    const std::string folder = Files::DataPath("screenshots");
    Files::CreateDirectories(folder);
    // Dividing one duration by another gives a plain count, here of milliseconds, so the file
    // names sort by time.
    auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
    const std::string path = Files::Combine(folder, fmt::format("screenshot-{}.png", stamp));
    if (renderer.SaveScreenshot(path)) Toast::Show("Screenshot saved to " + path, Toast::kLong);
}

// Runs between PollEvents and Input::EndFrame, so it sees the key presses of the present poll.
void HandleWindowKeys(RenderSystem& renderer) {
    if (Input::GetKeyDown(Key::F11)) Window::SetFullscreen(!Window::fullscreen());
    if (Input::GetKeyDown(Key::F12)) SaveScreenshotToDataFolder(renderer);
}

// Where a run's frames went on the game's thread, for comparing builds beside the frame time.
void LogPhases() {
    const FrameSummary f = FrameProfiler::SinceStart();
    // The shares are fractions of the mean frame: a share of 0.25 at a mean of 16 ms prints 4.00
    // ms.
    Logf(
        "a frame: physics {:.2f} ms, logic {:.2f} ms, drawing {:.2f} ms, GL driver {:.2f} ms; worst frame "
        "{:.1f} ms",
        f.physicsShare * f.meanMs, f.logicShare * f.meanMs, f.drawingShare * f.meanMs,
        f.driverShare * f.meanMs, f.worstMs);
}

// The drawing that used to end the engine's frame still counts as the engine's work.
void AsEngineWork(RenderSystem& renderer, void (RenderSystem::*step)()) {
    // The scope lasts until the function returns, so the time of this one step is booked to the
    // Engine phase.
    FrameProfiler::Scope engine(FramePhase::Engine);
    (renderer.*step)();
}

// Returns 2 when the window, the renderer or the start scene fails, and 1 when the requested
// screenshot cannot be saved. Closing the window gives 0, and a quit by the game gives the game's
// own code.
int RunWindowed(const AppOptions& o) {
    WindowConfig config;
    config.fullscreen = o.Has("--fullscreen");
    config.vsync = !o.Has("--no-vsync");
    std::string screenshot = o.Get("--screenshot");
    int screenshotFrame = int(o.GetNumber("--frames", 30));
    // -1 stands for an absent option and leaves the limit to the game's target. A negative number
    // given by the user is raised to 0, which means no cap.
    const int maxFps = o.Has("--max-fps") ? std::max(0, int(o.GetNumber("--max-fps", 0))) : -1;
    // With a fixed step and a seed, two runs draw the same frames, so two builds compare frame for
    // frame; a clock-driven run's race goes differently each time, and so does its cost.
    const bool fixedStep = o.Has("--fixed-step");
    const int timeFrom = std::max(0, int(o.GetNumber("--time-from", 0)));
    if (!Window::Open(config)) return 2;
    int code = 0;
    // Without a sound card the race still runs, silent, after one log line.
    AudioDevice::Open();
    {
        // The enclosing braces destroy the engine, and the renderer it owns, before the audio
        // device and the window are closed, so GL objects can be released while their context
        // still exists.
        Engine engine;
        RenderSystem* renderer = engine.GetSubsystem<RenderSystem>();
        renderer->SetRenderScale(float(o.GetNumber("--render-scale", 1)));
        // Each frame is drawn after the world's update and shown after the next one's, so software
        // GL rasterises it while the game works out the next.
        renderer->SetShowFramesLate(true);
        if (!renderer->Initialize()) {
            Log("window: the renderer could not start");
            code = 2;
        } else if (!App::LoadStartScene(o)) {
            code = 2;
        } else {
            auto last = Clock::now(), runStart = last;
            double cpuStart = FrameProfiler::ProcessCpuSeconds();
            int frames = 0, timedFrames = 0;
            while (!App::quitRequested() && !Window::closeRequested()) {
                auto start = Clock::now();
                Window::PollEvents();
                HandleWindowKeys(*renderer);
                // The size is read anew each frame, because the window can be resized and F11 may
                // have switched it just above.
                renderer->SetScreenSize(Window::width(), Window::height());
                Screen::SetResolution(Window::width(), Window::height());
                Screen::sleepTimeout == SleepTimeout::NeverSleep ? SDL_DisableScreenSaver()
                                                                 : SDL_EnableScreenSaver();
                // The measured step runs from one frame's start to the next, so it includes the
                // drawing and any sleep of the frame before.
                float dt = fixedStep ? kFixedStep : std::chrono::duration<float>(start - last).count();
                last = start;
                // The first frame advances no time, as no frame came before it. With a fixed step,
                // 61 frames therefore make exactly one second of game time.
                engine.Frame(frames == 0 ? 0.0f : dt);
                // The first pass has no earlier picture to show. In the second pass the world
                // updates, the first picture is shown and swapped, and then the second is
                // rendered.
                if (frames > 0) {
                    AsEngineWork(*renderer, &RenderSystem::ShowFrame);
                    Window::Swap();
                }
                AsEngineWork(*renderer, &RenderSystem::RenderFrame);
                ++frames;
                ++timedFrames;
                // With --time-from 100 the timing restarts once frame 100 is rendered, so frame
                // 101 is the first one counted. The default 0 never matches, since frames is at
                // least 1 here, and the whole run is timed.
                if (frames == timeFrom) {
                    glFinish();  // the earlier frames' pixels are theirs, not the timed frames'
                    runStart = Clock::now();
                    cpuStart = FrameProfiler::ProcessCpuSeconds();
                    FrameProfiler::Reset();
                    timedFrames = 0;
                }
                // Closes the input frame after the world's update has read it and before the next
                // poll brings new events.
                Input::EndFrame();
                // The present frame is already counted, so --frames 30 saves the thirtieth. A
                // value of 0 or less saves the first.
                if (!screenshot.empty() && frames >= screenshotFrame) {
                    AsEngineWork(
                        *renderer,
                        &RenderSystem::ShowFrame);  // into the back buffer, which is read before any swap
                    code = renderer->SaveScreenshot(screenshot) ? 0 : 1;
                    break;
                }
                // Measured from the start of this pass, so the sleep fills up what polling, update
                // and drawing left of the budget.
                LimitFrameRate(start, maxFps);
            }
            double seconds = std::chrono::duration<double>(Clock::now() - runStart).count();
            // This also keeps the divisions below away from zero, as timedFrames is 0 when the run
            // ends right at --time-from. As an example, 300 frames in 6 s give 20 ms a frame.
            if (timedFrames > 1) {
                Logf("{} frames in {:.1f} s: {:.1f} ms a frame, {:.1f} ms of CPU a frame", timedFrames,
                     seconds, seconds * 1000.0 / timedFrames,
                     (FrameProfiler::ProcessCpuSeconds() - cpuStart) * 1000.0 / timedFrames);
                LogPhases();
            }
            // Comes after the loop and the failure branches, so a quit by the game replaces a code
            // set there.
            if (App::quitRequested()) code = App::exitCode();
        }
    }
    AudioDevice::Close();
    Window::Close();
    return code;
}

// The lambda runs during static initialisation, so the options and the windowed runner are in
// place before App::Main needs them. The flag after the name tells whether the option takes a
// value: RunWindowed reads numbers or a path from those marked true and merely tests the others
// with Has.
const bool installed = [] {
    App::RegisterOption("--screenshot", true, "save the frame as a PNG after --frames frames, then quit");
    App::RegisterOption("--frames", true, "frames to run before --screenshot (default 30)");
    App::RegisterOption("--fullscreen", false, "start in full screen (F11 toggles)");
    App::RegisterOption("--no-vsync", false, "do not wait for the display's refresh");
    App::RegisterOption("--max-fps", true,
                        "cap the frame rate at N for this run instead of the frame-rate setting (0: no cap)");
    App::RegisterOption(
        "--fixed-step", false,
        "advance the game 1/60 s a frame whatever the clock says (with --seed: the same frames "
        "every run)");
    App::RegisterOption("--time-from", true, "time the run's frames from frame N on (default: all)");
    App::RegisterOption("--render-scale", true,
                        "resolution of the 3D view against the window, 0.25 to 1 (default 1)");
    App::SetWindowedRunner(RunWindowed);
    return true;
}();
}  // namespace
