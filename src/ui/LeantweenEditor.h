#pragma once
// Data-driven UI animation sequencer. Holds named animations; an animation is a list of target
// objects, each with a repeat mode and a list of tween steps. Playing an animation starts all of
// its steps at once (one frame after the call, so step data set right after creating the object
// still counts); each step's delay makes the sequence. Disabling the component stops its
// sequences and the tweens on its own object and puts the object back to its rest state.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"
#include "platform/tween/Easing.h"

class RectTransform;
class Image;
class CanvasGroup;

enum class TargetAnimation {
    NONE = 0,
    MOVE = 1,
    ROTATION = 2,
    SCALE = 3,
    COLOR = 4,
    COLORTEXT = 5,
    DISABLEOBJECT = 6,
    CANVAS_ALPHA = 7,
    RECT = 8
};

enum class RepeatType { NONE = 0, CLAMP = 1, PingPong = 2 };

/// One step: a tween of one property, or a delayed deactivation.
struct LeantweenDatabase {
    TargetAnimation typeOfAnimation = TargetAnimation::NONE;
    Ease typeEase = Ease::NotUsed;
    Vector3 fromPosition{0}, toPosition{0};  // RECT: size from fromPosition to toPosition (x, y)
    Vector3 fromRotation{0}, toRotation{0};  // Euler degrees
    Vector3 fromScale{0}, toScale{0};
    Color fromColor{0, 0, 0, 0}, toColor{0, 0, 0, 0};
    Color fromColorText{0, 0, 0, 0}, toColorText{0, 0, 0, 0};
    float time = 0;   // seconds
    float delay = 0;  // seconds
    float fromA = 0, toA = 0;

    static constexpr auto fields() {
        return std::tuple{field("typeOfAnimation", &LeantweenDatabase::typeOfAnimation),
                          field("typeEase", &LeantweenDatabase::typeEase),
                          field("fromPosition", &LeantweenDatabase::fromPosition),
                          field("toPosition", &LeantweenDatabase::toPosition),
                          field("fromRotation", &LeantweenDatabase::fromRotation),
                          field("toRotation", &LeantweenDatabase::toRotation),
                          field("fromScale", &LeantweenDatabase::fromScale),
                          field("toScale", &LeantweenDatabase::toScale),
                          field("fromColor", &LeantweenDatabase::fromColor),
                          field("toColor", &LeantweenDatabase::toColor),
                          field("fromColorText", &LeantweenDatabase::fromColorText),
                          field("toColorText", &LeantweenDatabase::toColorText),
                          field("time", &LeantweenDatabase::time),
                          field("delay", &LeantweenDatabase::delay),
                          field("fromA", &LeantweenDatabase::fromA),
                          field("toA", &LeantweenDatabase::toA)};
    }
};

/// One target object of an animation with its steps.
struct LeantweenDatabaseContainer {
    Ref<GameObject> theObject;
    RepeatType repeatType = RepeatType::NONE;
    std::vector<LeantweenDatabase> data;

    static constexpr auto fields() {
        return std::tuple{field("theObject", &LeantweenDatabaseContainer::theObject),
                          field("repeatType", &LeantweenDatabaseContainer::repeatType),
                          field("data", &LeantweenDatabaseContainer::data)};
    }
};

/// One animation.
struct LeantweenMainDataContainer {
    std::string animationName;  // informative; playing looks names up in animNames
    std::vector<LeantweenDatabaseContainer> data;

    static constexpr auto fields() {
        return std::tuple{field("animationName", &LeantweenMainDataContainer::animationName),
                          field("data", &LeantweenMainDataContainer::data)};
    }
};

class LeantweenEditor : public Component {
public:
    bool Otomatis = false;               // play animasiPlayed on every enable
    std::string animasiPlayed;           // name of the animation played automatically
    std::vector<std::string> animNames;  // index-aligned with AnimMainDatas
    std::vector<LeantweenMainDataContainer> AnimMainDatas;

    void Play(const std::string& animationName);
    void Play(int index);
    /// Starts the sequence of animation `index` without checks on the name or activity.
    void PlayAnim(int index);

    // Authoring (editing tools).
    void AddAnimation();
    void DeleteAnimation();
    void DuplicateGroupAnimation();
    void ClearAllAnimationAndCache();
    void AddAnimationState(int index);
    void DeleteAnimationState(int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("Otomatis", &LeantweenEditor::Otomatis),
                          field("animasiPlayed", &LeantweenEditor::animasiPlayed),
                          field("animNames", &LeantweenEditor::animNames),
                          field("AnimMainDatas", &LeantweenEditor::AnimMainDatas)};
    }
    // Scene events pass one argument: a number plays by index, a text by name.
    void PlayByName(const std::string& animationName) { Play(animationName); }
    void PlayByIndex(int index) { Play(index); }
    static constexpr auto methods() {
        return std::tuple{method("Play", &LeantweenEditor::PlayByName),
                          method("PlayIndex", &LeantweenEditor::PlayByIndex),
                          method("PlayAnim", &LeantweenEditor::PlayAnim)};
    }

private:
    Task Sequence(int index);
    Task DisableLater(Ref<GameObject> target, float delay);
    void StartStep(GameObject* target, const LeantweenDatabase& step, RepeatType repeat);
    void CaptureRestState();
    void RestoreRestState();

    // Rest state, captured when the component is created.
    Quaternion restRotation_{1, 0, 0, 0};
    Vector3 restLocalPosition_{0};
    Vector3 restLocalScale_{1};
    Ref<RectTransform> restRect_;
    Vector2 restSize_{0};
    Ref<Image> restImage_;
    Color restColor_;
    Ref<CanvasGroup> restGroup_;
    float restAlpha_ = 1;
};
