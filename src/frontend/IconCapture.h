#pragma once
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"

class Texture;

/// Developer tool for item icons (works only with --dev): Space draws `cam` into a picture the size
/// of the screen and writes it as "Resources/<n>.JPG" in the data folder, n counting up from the
/// preference "ccc".
class IconCapture : public Component {
public:
    Ref<Camera> cam;

    static constexpr const char* kCounterKey = "ccc";
    static constexpr int kQuality = 100;

    void Update() override;
    /// Starts a capture now (Space does this); the picture is written on the next frame.
    void Capture();
    /// Where capture `n` goes.
    static std::string PathOf(int n);

    static constexpr auto fields() { return std::tuple{field("cam", &IconCapture::cam)}; }
    static constexpr auto methods() { return std::tuple{method("Capture", &IconCapture::Capture)}; }

private:
    void Finish();
    std::shared_ptr<Texture> pending_;
    std::shared_ptr<Texture> previousTarget_;
};
