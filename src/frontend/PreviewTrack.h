#pragma once
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/BackStack.h"

class Image;
class Text;
struct TrackModel;

/// The track preview: what the selected track is, the race settings it writes, and the start.
class PreviewTrack : public Component {
public:
    static constexpr float kAdInterval = 180;  // seconds of play between ads before races
    static constexpr float kBannerDelay = 0.1f;
    static constexpr const char* kBannerInvoke = "Show";

    Ref<Image> trackImage;
    Ref<Text> lapText;

    /// The preview text: name, size and riders in free ride; laps, riders and difficulty in career.
    static std::string PreviewText(const TrackModel& t, bool isFreeRide);
    void Setup();
    void Show();
    void StartGame();

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("trackImage", &PreviewTrack::trackImage),
                          field("lapText", &PreviewTrack::lapText)};
    }

private:
    BackHandler back_;  // Escape closes the preview
    static constexpr auto methods() {
        return std::tuple{method("StartGame", &PreviewTrack::StartGame),
                          method("Setup", &PreviewTrack::Setup)};
    }
};
