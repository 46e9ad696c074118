#pragma once
// The tween engine: values of scene objects moved from a start to an end value over a time, after
// a delay, along an easing curve, once or repeated (restart or ping-pong). Tweens are stepped by
// the TweenSystem once per frame after every component Update, on scaled time (frozen at time
// scale 0) or unscaled time. A tween belongs to its target object: it stops when the object is
// destroyed, and Tween::Cancel(object) stops every tween on it.
//
//     Tween::Scale(tile, Vector3(1), 0.3f).SetFrom(Vector3(0)).SetEase(Ease::EaseOutBack).SetDelay(0.04f);
#include <cstdint>
#include <functional>

#include "platform/Mathf.h"
#include "platform/tween/Easing.h"

class GameObject;
class RectTransform;
class TweenSystem;

enum class TweenLoop { Once = 0, Restart = 1, PingPong = 2 };

enum class TweenProperty {
    LocalPosition,
    LocalEuler,
    LocalScale,
    Color,      // the object's graphic colour, else its renderer's tint
    TextColor,  // the object's text (or its first child text)
    CanvasAlpha,
    Size,  // the rectangle's sizeDelta
    Value  // a plain number handed to a callback
};

/// Handle to a started tween; setters do nothing once the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}
    uint64_t id() const { return id_; }
    bool IsAlive() const;

    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetTime(float seconds);
    TweenHandle& SetFrom(const Vector4& from);
    TweenHandle& SetFrom(const Vector3& from) { return SetFrom(Vector4(from, 0)); }
    TweenHandle& SetFrom(const Vector2& from) { return SetFrom(Vector4(from, 0, 0)); }
    TweenHandle& SetFrom(float from) { return SetFrom(Vector4(from, 0, 0, 0)); }
    TweenHandle& SetFrom(const ::Color& from) { return SetFrom(Vector4(from.r, from.g, from.b, from.a)); }
    /// Repeats: count < 0 without end.
    TweenHandle& SetLoop(TweenLoop loop, int count = -1);
    TweenHandle& SetLoopClamp() { return SetLoop(TweenLoop::Restart); }
    TweenHandle& SetLoopPingPong() { return SetLoop(TweenLoop::PingPong); }
    TweenHandle& SetIgnoreTimeScale(bool unscaled);
    TweenHandle& SetOnComplete(std::function<void()> fn);
    TweenHandle& SetOnUpdate(std::function<void(float)> fn);
    void Cancel();

private:
    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
};

struct Tween {
    static TweenHandle MoveLocal(GameObject* go, const Vector3& to, float time);
    /// Euler angles in degrees, blended per axis.
    static TweenHandle RotateLocal(GameObject* go, const Vector3& toEuler, float time);
    static TweenHandle Scale(GameObject* go, const Vector3& to, float time);
    static TweenHandle ColorTo(GameObject* go, const ::Color& to, float time);
    static TweenHandle TextColor(GameObject* go, const ::Color& to, float time);
    static TweenHandle CanvasAlpha(GameObject* go, float to, float time);
    static TweenHandle Size(GameObject* go, const Vector2& to, float time);
    /// A number from `from` to `to` handed to `onUpdate` every step.
    static TweenHandle Value(GameObject* go, float from, float to, float time,
                             std::function<void(float)> onUpdate);

    /// Stops every tween on the object (their values stay where they are).
    static void Cancel(GameObject* go);
    static bool IsTweening(const GameObject* go);
    /// Number of running tweens in the world.
    static int Count();
};
