/*
 * Animates properties of scene objects over time. A call on the Tween front packs its goal into a
 * Vector4 and hands it to the current world's system, which queues a record and returns a handle;
 * the handle's setters then change that record by id for as long as it lives. Update steps the
 * records, writes the eased value into the component and runs the callbacks. Cancelling only sets
 * a flag, which lookups and counts skip, and flagged records are erased at the end of Update. Two
 * tweens on one property both write, so the one started last wins once it runs.
 */
#include "platform/tween/detail/TweenSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
Vector4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// Text on the object itself wins over one in its children, so a button can be passed in place of
// its label. HasTarget, Read and Write all search through here and so agree on the component.
Text* TextOf(GameObject* go) {
    if (Text* t = go->GetComponent<Text>()) return t;
    return go->GetComponentInChildren<Text>(true);
}

// Whether the object has what the property needs; logs once per start when it has not.
bool HasTarget(GameObject* go, TweenProperty p) {
    const char* missing = nullptr;
    switch (p) {
        case TweenProperty::Color:
            if (!go->GetComponent<Graphic>() && !go->GetComponent<MeshRenderer>())
                missing = "image or renderer";
            break;
        case TweenProperty::TextColor:
            if (!TextOf(go)) missing = "text";
            break;
        case TweenProperty::CanvasAlpha:
            if (!go->GetComponent<CanvasGroup>()) missing = "canvas group";
            break;
        case TweenProperty::Size:
            if (!go->GetComponent<RectTransform>()) missing = "rectangle";
            break;
        // Transform properties need no extra component and Value writes to none, so both pass.
        default:
            break;
    }
    if (missing) Log("tween: " + go->name + " has no " + missing + " to animate");
    return !missing;
}
}  // namespace

// Packs the current value into a Vector4 so that one interpolation serves all properties. Unused
// parts are 0: an alpha of 0.4 becomes (0.4, 0, 0, 0). Components are looked up anew on each call,
// and one that has gone since Start gives zeros.
Vector4 TweenTargets::Read(GameObject* go, TweenProperty p) {
    Transform* t = go->transform();
    switch (p) {
        case TweenProperty::LocalPosition:
            return Vector4(t->localPosition(), 0);
        case TweenProperty::LocalEuler:
            return Vector4(t->localEulerAngles(), 0);
        case TweenProperty::LocalScale:
            return Vector4(t->localScale(), 0);
        case TweenProperty::Color:
            if (Graphic* g = go->GetComponent<Graphic>()) return FromColor(g->color);
            if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) return FromColor(r->tint);
            break;
        case TweenProperty::TextColor:
            if (Text* text = TextOf(go)) return FromColor(text->color);
            break;
        case TweenProperty::CanvasAlpha:
            if (CanvasGroup* cg = go->GetComponent<CanvasGroup>()) return Vector4(cg->alpha, 0, 0, 0);
            break;
        case TweenProperty::Size:
            if (RectTransform* rt = go->GetComponent<RectTransform>()) return Vector4(rt->sizeDelta(), 0, 0);
            break;
        case TweenProperty::Value:
            break;
    }
    return Vector4(0);
}

// Searches in the same order as Read, Graphic before MeshRenderer, so a value goes back to where
// it came from. A missing component is skipped without a log.
void TweenTargets::Write(GameObject* go, TweenProperty p, const Vector4& v) {
    Transform* t = go->transform();
    switch (p) {
        case TweenProperty::LocalPosition:
            t->SetLocalPosition(Vector3(v));
            break;
        case TweenProperty::LocalEuler:
            t->SetLocalEulerAngles(Vector3(v));
            break;
        case TweenProperty::LocalScale:
            t->SetLocalScale(Vector3(v));
            break;
        case TweenProperty::Color:
            if (Graphic* g = go->GetComponent<Graphic>())
                g->color = ToColor(v);
            else if (MeshRenderer* r = go->GetComponent<MeshRenderer>())
                r->tint = ToColor(v);
            break;
        case TweenProperty::TextColor:
            if (Text* text = TextOf(go)) text->color = ToColor(v);
            break;
        case TweenProperty::CanvasAlpha:
            if (CanvasGroup* cg = go->GetComponent<CanvasGroup>()) cg->alpha = v.x;
            break;
        case TweenProperty::Size:
            if (RectTransform* rt = go->GetComponent<RectTransform>()) rt->SetSizeDelta(Vector2(v));
            break;
        // A Value tween reaches its user through onUpdate only.
        case TweenProperty::Value:
            break;
    }
}

TweenSystem* TweenSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<TweenSystem>() : nullptr;
}

// Checks the target, then queues a record. Nothing is written to the object until Update steps it,
// which leaves the caller time to chain setters. Ids count up from 1 and are not reused, so an old
// handle cannot reach a newer tween.
TweenHandle TweenSystem::Start(GameObject* go, TweenProperty property, const Vector4& to, float time) {
    if (!go) {
        Log("tween: no target object");
        return {};
    }
    if (!HasTarget(go, property)) return {};
    TweenData t;
    t.id = nextId_++;
    t.target = go;
    t.property = property;
    t.to = to;
    t.time = time;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

// Linear search that hides cancelled records, so the handle of a finished tween goes dead at once
// although its record stays until the end of Update. Use the pointer immediately: the erase in
// Update can invalidate it.
TweenData* TweenSystem::Find(uint64_t id) {
    for (TweenData& t : tweens_)
        if (t.id == id && !t.cancelled) return &t;
    return nullptr;
}

// Leaves the record in place, because a callback may call this while Update walks the deque. No
// callback runs, and the property keeps the value written last.
void TweenSystem::Cancel(uint64_t id) {
    if (TweenData* t = Find(id)) t->cancelled = true;
}

void TweenSystem::CancelObject(const GameObject* go) {
    if (!go) return;
    for (TweenData& t : tweens_)
        if (t.target.get() == go) t.cancelled = true;
}

bool TweenSystem::IsTweening(const GameObject* go) const {
    for (const TweenData& t : tweens_)
        if (!t.cancelled && t.target.get() == go) return true;
    return false;
}

// Tweens still waiting for their delay count too.
int TweenSystem::Count() const {
    return int(
        std::count_if(tweens_.begin(), tweens_.end(), [](const TweenData& t) { return !t.cancelled; }));
}

void TweenSystem::Update() {
    Engine* e = Engine::Current();
    if (!e) return;
    const float scaled = e->time().deltaTime, unscaled = e->time().unscaledDeltaTime;
    // Tweens started during this pass wait for the next frame.
    size_t n = tweens_.size();
    // Goes by index because a push_back from a callback invalidates deque iterators, though not
    // references.
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].cancelled) continue;
        // The target is gone: the tween ends without onUpdate or onComplete.
        if (!tweens_[i].target) {
            tweens_[i].cancelled = true;
            continue;
        }
        Step(tweens_[i], tweens_[i].unscaled ? unscaled : scaled);
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenData& t) { return t.cancelled; }),
        tweens_.end());
}

// Advances one tween by dt seconds: first the delay, then whole passes, then the value within the
// current pass. Relies on Update having checked the target.
void TweenSystem::Step(TweenData& t, float dt) {
    if (!t.started) {
        // With 0.01 s of delay left and a frame of 0.03 s, delay becomes -0.02 and the tween
        // starts 0.02 s in. Without a delay the whole frame counts.
        t.delay -= dt;
        if (t.delay > 0) return;
        dt = -t.delay;  // the part of the frame after the delay ran out
        t.delay = 0;
        t.started = true;
        // Read only now, so a change made to the object during the delay becomes the starting
        // point.
        if (!t.hasFrom) t.from = TweenTargets::Read(t.target.get(), t.property);
    }
    // Keeps a zero time out of the division below. Such a tween ends on its first step, even with
    // loops set.
    if (t.time <= 0) {
        Finish(t);
        return;
    }
    t.passed += dt;
    // A long frame can cover several passes. An endless PingPong of 0.5 s given 1.2 s goes 1.2,
    // 0.7, 0.2 and flips twice, so it runs forward at ratio 0.4.
    while (t.passed >= t.time) {
        if (t.loop == TweenLoop::Once || t.loopsLeft == 0) {
            Finish(t);
            return;
        }
        t.passed -= t.time;
        // A negative count is left alone and so never reaches 0.
        if (t.loopsLeft > 0) --t.loopsLeft;
        if (t.loop == TweenLoop::PingPong) t.forward = !t.forward;
    }
    float ratio = t.passed / t.time;
    if (!t.forward) ratio = 1 - ratio;
    // Each component is interpolated on its own, euler angles too: from 350 to 10 degrees an eased
    // ratio of 0.5 gives 180, not the short way through 0.
    Vector4 v = t.from + (t.to - t.from) * Easing::Evaluate(t.ease, ratio);
    TweenTargets::Write(t.target.get(), t.property, v);
    if (t.onUpdate) {
        // The copy also keeps the function alive if it replaces itself through SetOnUpdate.
        auto fn = t.onUpdate;  // the callback may start tweens
        fn(v.x);
    }
}

// Writes the value at the end of the last pass, whatever the overshoot: the ease at 1 when running
// forward, at 0 when a PingPong ends on its way back.
void TweenSystem::Finish(TweenData& t) {
    float end = t.forward ? 1.0f : 0.0f;
    Vector4 v = t.from + (t.to - t.from) * Easing::Evaluate(t.ease, end);
    TweenTargets::Write(t.target.get(), t.property, v);
    // Set before the callbacks, so inside them the tween is no longer alive and cancelling it
    // changes nothing; onComplete still follows onUpdate.
    t.cancelled = true;
    auto update = t.onUpdate;
    auto complete = t.onComplete;
    if (update) update(v.x);
    if (complete) complete();
}

// ---- handle and front ----------------------------------------------------------------------

bool TweenHandle::IsAlive() const { return system_ && system_->Find(id_); }

// Runs expr on the live record t and returns the handle for chaining. Without a system or a live
// tween it does nothing, so a chain after a refused Start has no effect. A comma outside
// parentheses would split the argument, hence the semicolons in SetFrom and SetLoop.
#define MX_TWEEN_SET(expr)                                       \
    if (TweenData* t = system_ ? system_->Find(id_) : nullptr) { \
        expr;                                                    \
    }                                                            \
    return *this

TweenHandle& TweenHandle::SetEase(Ease e) { MX_TWEEN_SET(t->ease = e); }
// Has no effect once the tween has started, since Step looks at the delay only before that.
TweenHandle& TweenHandle::SetDelay(float s) { MX_TWEEN_SET(t->delay = s); }
TweenHandle& TweenHandle::SetTime(float s) { MX_TWEEN_SET(t->time = s); }
TweenHandle& TweenHandle::SetFrom(const Vector4& from) { MX_TWEEN_SET(t->from = from; t->hasFrom = true); }
// count is the number of passes after the first: PingPong with 1 goes out and back and ends at the
// start value. 0 plays once, and a negative count repeats until cancelled.
TweenHandle& TweenHandle::SetLoop(TweenLoop loop, int count) {
    MX_TWEEN_SET(t->loop = loop; t->loopsLeft = loop == TweenLoop::Once ? 0 : count);
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool unscaled) { MX_TWEEN_SET(t->unscaled = unscaled); }
TweenHandle& TweenHandle::SetOnComplete(std::function<void()> fn) {
    MX_TWEEN_SET(t->onComplete = std::move(fn));
}
TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> fn) {
    MX_TWEEN_SET(t->onUpdate = std::move(fn));
}
#undef MX_TWEEN_SET

void TweenHandle::Cancel() {
    if (system_) system_->Cancel(id_);
}

namespace {
TweenHandle StartTween(GameObject* go, TweenProperty p, const Vector4& to, float time) {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->Start(go, p, to, time) : TweenHandle{};
}
}  // namespace

TweenHandle Tween::MoveLocal(GameObject* go, const Vector3& to, float time) {
    return StartTween(go, TweenProperty::LocalPosition, Vector4(to, 0), time);
}
TweenHandle Tween::RotateLocal(GameObject* go, const Vector3& to, float time) {
    return StartTween(go, TweenProperty::LocalEuler, Vector4(to, 0), time);
}
TweenHandle Tween::Scale(GameObject* go, const Vector3& to, float time) {
    return StartTween(go, TweenProperty::LocalScale, Vector4(to, 0), time);
}
TweenHandle Tween::ColorTo(GameObject* go, const ::Color& to, float time) {
    return StartTween(go, TweenProperty::Color, FromColor(to), time);
}
TweenHandle Tween::TextColor(GameObject* go, const ::Color& to, float time) {
    return StartTween(go, TweenProperty::TextColor, FromColor(to), time);
}
TweenHandle Tween::CanvasAlpha(GameObject* go, float to, float time) {
    return StartTween(go, TweenProperty::CanvasAlpha, Vector4(to, 0, 0, 0), time);
}
TweenHandle Tween::Size(GameObject* go, const Vector2& to, float time) {
    return StartTween(go, TweenProperty::Size, Vector4(to, 0, 0), time);
}
// The object serves as owner: it must not be null, and the tween ends when it is destroyed.
// SetFrom is needed because Read has no current value to give for this property.
TweenHandle Tween::Value(GameObject* go, float from, float to, float time,
                         std::function<void(float)> onUpdate) {
    return StartTween(go, TweenProperty::Value, Vector4(to, 0, 0, 0), time)
        .SetFrom(from)
        .SetOnUpdate(std::move(onUpdate));
}

// Goes through FindSubsystem rather than Get, so that cancelling does not create a tween system
// just to find it empty.
void Tween::Cancel(GameObject* go) {
    if (Engine* e = Engine::Current())
        if (TweenSystem* s = e->FindSubsystem<TweenSystem>()) s->CancelObject(go);
}

bool Tween::IsTweening(const GameObject* go) {
    Engine* e = Engine::Current();
    TweenSystem* s = e ? e->FindSubsystem<TweenSystem>() : nullptr;
    return s && s->IsTweening(go);
}

int Tween::Count() {
    Engine* e = Engine::Current();
    TweenSystem* s = e ? e->FindSubsystem<TweenSystem>() : nullptr;
    return s ? s->Count() : 0;
}
