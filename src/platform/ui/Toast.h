#pragma once
// Short information texts shown over everything for a few seconds ("Your money is not enough").
// Newest last; each disappears after its duration of real time, whatever the time scale.
#include <string>
#include <vector>

struct ToastMessage {
    std::string text;
    float remaining = 0;  // seconds
};

struct Toast {
    static constexpr float kShort = 2.0f;
    static constexpr float kLong = 3.5f;
    static void Show(const std::string& text, float seconds = kShort);
    /// The messages showing now, for the renderer.
    static std::vector<ToastMessage> Active();
    static void Clear();
};
