#pragma once
#include <span>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class Camera;
class MeshRenderer;

/// The level of detail each camera chose last, so a threshold's hysteresis holds per camera: the
/// choice code of every level-of-detail user (LODGroup, PartBatch).
class LevelChoices {
public:
    /// The level `camera` draws in pass `pass` (chosen once a pass: `pass` changes between passes)
    /// for `thresholds` (see LODGroup::ChooseLevel); `screenHeight()` is asked only when choosing.
    template <class Height>
    int For(const Camera* camera, uint64_t pass, std::span<const float> thresholds, float hysteresis,
            Height&& screenHeight) {
        Choice& choice = ChoiceFor(camera);
        if (choice.pass != pass) {
            choice.pass = pass;
            choice.level = Choose(thresholds, screenHeight(), choice.level, hysteresis);
        }
        return choice.level;
    }
    void Clear() { choices_.clear(); }

private:
    struct Choice {
        const Camera* camera = nullptr;
        uint64_t pass = 0;
        int level = -1;
    };
    std::vector<Choice> choices_;
    Choice& ChoiceFor(const Camera* camera);
    static int Choose(std::span<const float> thresholds, float screenHeight, int previous, float hysteresis);
};

/// Draws one of several versions of an object, chosen by how tall it stands on each camera's
/// image: `levels[i]` (the renderers on that object and below it) while the object covers at least
/// `screenHeights[i]` of the view's height, nothing once it is smaller than the last of them. A
/// last height of 0 never hides the object. Heights go down from the finest level to the coarsest.
class LODGroup : public Component {
public:
    std::vector<Ref<GameObject>> levels;
    std::vector<float> screenHeights;
    /// The object's size in metres; 0 takes the largest side of the first level's bounds.
    float size = 0;
    /// A level changes only once the height is this share past its threshold, so an object near a
    /// threshold does not flicker between two levels.
    float hysteresis = 0.1f;

    void OnEnable() override;
    void OnDisable() override;
    /// Links the levels' renderers again, after `levels` changed on an enabled group.
    void Refresh();

    /// Whether a renderer of level `level` is drawn by `camera` this frame: `eye` is its position,
    /// `focal` its projection's vertical scale (1 / tan of half the field of view, or 1 / the
    /// orthographic half height). Chosen once a camera pass (`pass` changes between passes).
    bool Shows(int level, const Camera* camera, uint64_t pass, const Vector3& eye, float focal);
    /// The object's height as a share of the view's height.
    float ScreenHeight(const Vector3& eye, float focal, bool orthographic) const;
    /// The same for any object `size` metres tall whose middle is `distance` from the eye.
    static float HeightOnScreen(float size, float distance, float focal, bool orthographic);
    /// The level for a screen height (`thresholds.size()`: nothing drawn), given the level chosen
    /// last time (-1: none yet).
    static int ChooseLevel(std::span<const float> thresholds, float screenHeight, int previous,
                           float hysteresis);

    static constexpr auto fields() {
        return std::tuple{field("levels", &LODGroup::levels),
                          field("screenHeights", &LODGroup::screenHeights), field("size", &LODGroup::size),
                          field("hysteresis", &LODGroup::hysteresis)};
    }

private:
    void Link();
    void Unlink();
    std::vector<Ref<MeshRenderer>> linked_;
    LevelChoices choices_;
    Vector3 localCentre_{0};
    float size_ = 0;  // `size`, or the one measured
};
