/*
 * Answers time queries from the TimeState of the current engine, looked up anew on each access.
 * Without an engine a single static fallback takes its place, so reads still work and setters
 * still store their value there.
 */
#include "platform/Time.h"

#include "platform/Engine.h"

namespace {
TimeState& T() {
    static TimeState fallback;
    Engine* e = Engine::Current();
    return e ? e->time() : fallback;
}
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The 0.0001 floor keeps the step above zero. A NaN fails the comparison and so ends up at the
// floor as well.
void Time::SetFixedDeltaTime(float dt) { T().fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
float Time::time() { return float(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return float(T().unscaledTime); }
float Time::fixedTime() { return float(T().fixedTime); }
float Time::realtimeSinceStartup() { return float(T().realtime); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
int Time::frameCount() { return T().frameCount; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
