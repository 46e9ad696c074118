#pragma once
// The video network's placement names of the game's ad account.
namespace AdPlacements {
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kBanner = "banner";
}  // namespace AdPlacements
