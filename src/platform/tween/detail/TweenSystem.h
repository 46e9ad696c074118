#pragma once
// Steps the world's tweens once per frame, after every component Update.
#include <deque>

#include "platform/Engine.h"
#include "platform/tween/Tween.h"

struct TweenData {
    uint64_t id = 0;
    Ref<GameObject> target;
    TweenProperty property = TweenProperty::Value;
    Vector4 from{0}, to{0};
    bool hasFrom = false;  // else the current value is read when the delay ends
    bool started = false;
    float time = 1, delay = 0, passed = 0;
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::Once;
    int loopsLeft = 0;  // < 0: without end
    bool forward = true;
    bool unscaled = false;
    bool cancelled = false;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
};

class TweenSystem : public EngineSubsystem {
public:
    /// The current world's tween system (created on first use); null without a world.
    static TweenSystem* Get();

    TweenHandle Start(GameObject* go, TweenProperty property, const Vector4& to, float time);
    TweenData* Find(uint64_t id);
    void Cancel(uint64_t id);
    void CancelObject(const GameObject* go);
    bool IsTweening(const GameObject* go) const;
    int Count() const;

    void Update() override;
    void Shutdown() override { tweens_.clear(); }

private:
    void Step(TweenData& t, float dt);
    void Finish(TweenData& t);
    std::deque<TweenData> tweens_;  // a deque: starting a tween from a callback keeps references valid
    uint64_t nextId_ = 1;
};

/// Reads and writes the tweened values of scene objects.
struct TweenTargets {
    static Vector4 Read(GameObject* go, TweenProperty p);
    static void Write(GameObject* go, TweenProperty p, const Vector4& v);
};
