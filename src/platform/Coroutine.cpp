/*
 * Links coroutine suspension to the scheduler's Routine records. A wait stores its resume point
 * and condition in the current routine, while a nested task passes control straight to its parent
 * when it ends. The current routine must therefore be set while a coroutine runs.
 */
#include "platform/Coroutine.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
Routine* gCurrent = nullptr;
}

namespace coroutine_detail {
Routine* Current() { return gCurrent; }
void SetCurrent(Routine* r) { gCurrent = r; }
double ScaledNow() { return Engine::Current() ? Engine::Current()->time().time : 0.0; }
double UnscaledNow() { return Engine::Current() ? Engine::Current()->time().unscaledTime : 0.0; }
}  // namespace coroutine_detail

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested task resumes its parent directly; one without a parent is the outermost and marks
    // the routine finished.
    if (p.continuation) return p.continuation;
    if (p.routine) p.routine->finished = true;
    return std::noop_coroutine();
}

// The exception ends here, so a parent awaiting a failed task carries on as if it had completed.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log("routine failed: unknown exception");
    }
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().routine = gCurrent;
    return handle_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    Routine* r = gCurrent;
    if (!r) {
        Log("a wait was awaited outside a started routine; it never resumes");
        return;
    }
    // This is the innermost waiting coroutine, which may be a nested task rather than the
    // routine's root.
    r->resumePoint = h;
    if (Engine* e = Engine::Current()) r->suspendFrame = e->time().frameCount;
    r->wait = kind;
    r->condition = std::move(condition);
    // The deadline is absolute: a 1.5 second wait begun at time 10 ends at 11.5.
    if (kind == WaitKind::ScaledTime) r->until = coroutine_detail::ScaledNow() + seconds;
    if (kind == WaitKind::UnscaledTime) r->until = coroutine_detail::UnscaledNow() + seconds;
}
