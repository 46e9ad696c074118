#pragma once
// The menu's "Quick race" panel: shows the next open career track and starts it.
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class QuickRace : public Component {
public:
    Ref<Text> trackName;
    Ref<Image> trackImage;

    /// Starts the next open career track through the loader.
    void Play();
    void OnEnable() override;

    static constexpr auto fields() {
        return std::tuple{field("trackName", &QuickRace::trackName), field("trackImage", &QuickRace::trackImage)};
    }
    static constexpr auto methods() { return std::tuple{method("Play", &QuickRace::Play)}; }
};
