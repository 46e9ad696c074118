#pragma once
// Waiting routines as C++20 coroutines. A routine belongs to the component that started it and
// ends with it (or when its object is deactivated, or when stopped). They run on the main thread:
//
//     Task Countdown::Run() {
//         co_await WaitForSeconds(1.0f);        // scaled game time
//         co_await WaitUntil([this] { return ready; });
//         co_await OtherRoutine();              // nested routine, runs to its end first
//     }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/Object.h"

struct Routine;

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine* routine = nullptr;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

    // Awaiting a task runs it as a nested routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

enum class WaitKind { None, NextFrame, ScaledTime, UnscaledTime, FixedStep, Until, EndOfFrame };

/// A started routine: the scheduler's record.
struct Routine {
    uint64_t id = 0;
    RefBase owner;
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    int suspendFrame = 0;
    bool finished = false;
    bool stopped = false;
};

/// Handle to a started routine, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace coroutine_detail {
Routine* Current();
void SetCurrent(Routine* r);
void Suspend(std::coroutine_handle<> h, WaitKind kind, double until = 0, std::function<bool()> cond = {});
double ScaledNow();
double UnscaledNow();
}  // namespace coroutine_detail

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

/// Resumes on the next frame, after the frame updates.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
/// Resumes after `seconds` of scaled game time (frozen at time scale 0).
inline WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::ScaledTime, seconds, {}}; }
/// Resumes after `seconds` of unscaled time.
inline WaitAwaiter WaitForSecondsRealtime(float seconds) { return {WaitKind::UnscaledTime, seconds, {}}; }
/// Resumes right after the next physics step.
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedStep, 0, {}}; }
/// Resumes at the end of the frame, after the after-updates.
inline WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
/// Checked once per frame after the frame updates; resumes once the condition holds.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}
