/*
 * Plays stored animations as coroutines that launch tweens. Both Play overloads check their
 * argument and reach PlayAnim, which starts Sequence; that walks targets and steps by index and
 * gives each step to StartStep. Awake records the object's rest state, which OnDisable puts back
 * after stopping tweens and coroutines. The authoring methods edit animNames and AnimMainDatas
 * together, because a name is turned into an index shared by both lists.
 */
#include "ui/LeantweenEditor.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
const bool registered = RegisterComponent<LeantweenEditor>("LeantweenEditor");

Vector4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Returns null when any of the three positions is out of range, so it serves as both lookup and
// loop condition. The pointer goes into the vectors, so it must be fetched again after a wait.
const LeantweenDatabase* StepAt(const std::vector<LeantweenMainDataContainer>& anims, int a, size_t c,
                                size_t s) {
    if (a < 0 || size_t(a) >= anims.size()) return nullptr;
    const auto& targets = anims[size_t(a)].data;
    if (c >= targets.size() || s >= targets[c].data.size()) return nullptr;
    return &targets[c].data[s];
}
}  // namespace

void LeantweenEditor::Awake() { CaptureRestState(); }

void LeantweenEditor::OnEnable() {
    if (Otomatis) Play(animasiPlayed);
}

void LeantweenEditor::OnDisable() {
    // Tweens and coroutines stop before the restore, or they could move the object away from its
    // rest state again. Tweens already started on other target objects are not cancelled here.
    if (Tween::IsTweening(gameObject())) Tween::Cancel(gameObject());
    // This also drops a pending DisableLater, so its target stays active.
    StopAllCoroutines();
    RestoreRestState();
}

void LeantweenEditor::CaptureRestState() {
    // The rectangle may not have placed its Transform yet when this component wakes first.
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->ForceUpdateRectTransforms();
    Transform* t = transform();
    restRotation_ = t->rotation();
    restLocalPosition_ = t->localPosition();
    restLocalScale_ = t->localScale();
    // The optional components are remembered with their values, so the restore writes only to
    // those found here and still alive.
    restRect_ = GetComponent<RectTransform>();
    if (restRect_) restSize_ = restRect_->sizeDelta();
    restImage_ = GetComponent<Image>();
    if (restImage_) restColor_ = restImage_->color;
    restGroup_ = GetComponent<CanvasGroup>();
    if (restGroup_) restAlpha_ = restGroup_->alpha;
}

void LeantweenEditor::RestoreRestState() {
    Transform* t = transform();
    t->SetRotation(restRotation_);
    t->SetLocalPosition(restLocalPosition_);
    t->SetLocalScale(restLocalScale_);
    if (CanvasGroup* g = restGroup_.get()) g->alpha = restAlpha_;
    if (RectTransform* rt = restRect_.get()) rt->SetSizeDelta(restSize_);
    if (Image* img = restImage_.get()) img->color = restColor_;
}

void LeantweenEditor::Play(const std::string& animationName) {
    // An inactive object ignores the request without logging.
    if (!gameObject()->activeInHierarchy()) return;
    auto it = std::find(animNames.begin(), animNames.end(), animationName);
    if (it == animNames.end()) {
        Log("NAMA ANIMASI TIDAK ADA");
        return;
    }
    // The name's position is the animation index. If several names are equal, the first one wins.
    PlayAnim(int(it - animNames.begin()));
}

void LeantweenEditor::Play(int index) {
    if (!gameObject()->activeInHierarchy()) return;
    // With two animations, 0 and 1 play, while 2 or -1 is logged and ignored.
    if (index >= 0 && size_t(index) < AnimMainDatas.size()) {
        PlayAnim(index);
        return;
    }
    Log("INDEX LEBIH");
}

// A bad index is harmless here, since Sequence checks the range itself and ends without starting a
// step.
void LeantweenEditor::PlayAnim(int index) { StartCoroutine(Sequence(index)); }

Task LeantweenEditor::Sequence(int index) {
    co_await NextFrame();
    // Read by position after every wait: the lists may change while the sequence waits.
    for (size_t c = 0;; ++c) {
        // Checked for each target, so an animation removed during a wait ends the sequence.
        if (index < 0 || size_t(index) >= AnimMainDatas.size() ||
            c >= AnimMainDatas[size_t(index)].data.size())
            break;
        // Steps start without waiting for one another: two targets with three steps each give six
        // StartStep calls in the same frame when no target is missing.
        for (size_t s = 0; StepAt(AnimMainDatas, index, c, s); ++s) {
            // A missing target gets one frame to appear. This is tested per step, so three steps
            // on an absent object log three times and wait three frames.
            if (!AnimMainDatas[size_t(index)].data[c].theObject) {
                Log("Objek kosong");
                co_await NextFrame();
            }
            // Looked up again because the wait above may have let the lists change; if the step is
            // gone, the loop moves to the next target.
            const LeantweenDatabase* step = StepAt(AnimMainDatas, index, c, s);
            if (!step) break;
            const LeantweenDatabaseContainer& target = AnimMainDatas[size_t(index)].data[c];
            // Still missing after the wait: skip the step and go on with the rest.
            if (GameObject* go = target.theObject.get()) StartStep(go, *step, target.repeatType);
        }
    }
}

Task LeantweenEditor::DisableLater(Ref<GameObject> target, float delay) {
    co_await WaitForSeconds(delay);
    // The target may have been destroyed during the delay, so the reference is resolved only now.
    if (GameObject* go = target.get()) go->SetActive(false);
}

// Turns one step into a tween that begins at the step's own from value, not at the object's
// current one. Delay and looping are applied once at the end for all tween kinds.
void LeantweenEditor::StartStep(GameObject* go, const LeantweenDatabase& step, RepeatType repeat) {
    TweenHandle h;
    switch (step.typeOfAnimation) {
        case TargetAnimation::NONE:
            return;
        case TargetAnimation::MOVE:
            h = Tween::MoveLocal(go, step.toPosition, step.time)
                    .SetEase(step.typeEase)
                    .SetFrom(step.fromPosition);
            break;
        case TargetAnimation::ROTATION:
            h = Tween::RotateLocal(go, step.toRotation, step.time)
                    .SetEase(step.typeEase)
                    .SetFrom(step.fromRotation);
            break;
        case TargetAnimation::SCALE:
            h = Tween::Scale(go, step.toScale, step.time).SetEase(step.typeEase).SetFrom(step.fromScale);
            break;
        case TargetAnimation::COLOR:
            h = Tween::ColorTo(go, step.toColor, step.time)
                    .SetEase(step.typeEase)
                    .SetFrom(ToVec(step.fromColor));
            break;
        case TargetAnimation::COLORTEXT:
            h = Tween::TextColor(go, step.toColorText, step.time)
                    .SetEase(step.typeEase)
                    .SetFrom(ToVec(step.fromColorText));
            break;
        case TargetAnimation::DISABLEOBJECT:
            // No tween is involved, so this returns before the shared settings; the step's time
            // and the target's repeat mode have no effect.
            StartCoroutine(DisableLater(Ref<GameObject>(go), step.delay));
            return;
        case TargetAnimation::CANVAS_ALPHA:
            // typeEase is not applied to alpha steps.
            h = Tween::CanvasAlpha(go, step.toA, step.time).SetFrom(step.fromA);
            break;
        case TargetAnimation::RECT:
            // Reuses the position fields as width and height; z is ignored.
            h = Tween::Size(go, Vector2(step.toPosition.x, step.toPosition.y), step.time)
                    .SetEase(step.typeEase)
                    .SetFrom(Vector2(step.fromPosition.x, step.fromPosition.y));
            break;
    }
    // Tweens keep their pace when the game's time scale changes, even at 0.
    h.SetDelay(step.delay).SetIgnoreTimeScale(true);
    if (repeat == RepeatType::CLAMP) h.SetLoopClamp();
    if (repeat == RepeatType::PingPong) h.SetLoopPingPong();
}

// ---- authoring ------------------------------------------------------------------------------

void LeantweenEditor::AddAnimation() {
    // Both lists grow together, so the new blank name and the new animation share an index.
    AnimMainDatas.emplace_back();
    animNames.emplace_back();
}

void LeantweenEditor::DeleteAnimation() {
    // Each list is checked separately, as loaded data may give them different lengths.
    if (!AnimMainDatas.empty()) AnimMainDatas.pop_back();
    if (!animNames.empty()) animNames.pop_back();
}

void LeantweenEditor::DuplicateGroupAnimation() {
    // A copy: an alias would make every later edit of one animation change the other as well.
    if (!AnimMainDatas.empty()) AnimMainDatas.push_back(AnimMainDatas.back());
    // The name is copied too, and a lookup finds the first match, so the copy plays only by index
    // until it is renamed.
    if (!animNames.empty()) animNames.push_back(animNames.back());
}

void LeantweenEditor::ClearAllAnimationAndCache() {
    AnimMainDatas.clear();
    animNames.clear();
}

void LeantweenEditor::AddAnimationState(int index) {
    if (index < 0 || size_t(index) >= AnimMainDatas.size()) {
        Log("INDEX LEBIH");
        return;
    }
    LeantweenDatabaseContainer target;
    // A new target starts as this component's own object, with no steps and no repeat.
    target.theObject = gameObject();
    AnimMainDatas[size_t(index)].data.push_back(std::move(target));
}

void LeantweenEditor::DeleteAnimationState(int index) {
    if (index < 0 || size_t(index) >= AnimMainDatas.size()) {
        Log("INDEX LEBIH");
        return;
    }
    auto& targets = AnimMainDatas[size_t(index)].data;
    // Removes the last target with all its steps; an empty animation stays as it is.
    if (!targets.empty()) targets.pop_back();
}
