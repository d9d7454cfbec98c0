// How the ad plugin layer is configured: the four placements and the audience settings every ad request
// carries. This app is for young children, so every request is child-directed, asks for non-personalised ads
// only and caps content at the most restrictive rating. Plain data; the plugin reads it, nothing changes it.
//
//   const ads::plugin::PlacementConfig* p = ads::plugin::findPlacement("home");   // null when not configured
//   if (ads::plugin::kAudience.childDirected) ...
#pragma once

#include "ads/placements.h"

#include <array>
#include <string_view>

namespace ads::plugin {

enum class AdFormat { Banner, Interstitial, RewardedVideo, NativeBanner };

// Where a placement's ad sits on screen; full-screen formats cover it all.
enum class AdPosition { Bottom, Centre, FullScreen };

struct PlacementConfig {
    std::string_view name;
    AdFormat format;
    AdPosition position;
};

struct AudienceConfig {
    bool childDirected;              // treat every request as directed at children
    bool underAgeOfConsent;          // the user is below the age of consent: no consent-based tracking
    bool nonPersonalisedAdsOnly;     // never ask for ads personalised from the user's data
    std::string_view maxContentRating;  // "G": suitable for all audiences, the most restrictive rating
};

inline constexpr AudienceConfig kAudience{true, true, true, "G"};

inline constexpr std::array<PlacementConfig, 4> kPlacements{{
    {kBannerPlacement, AdFormat::Banner, AdPosition::Bottom},
    {kInterstitialPlacement, AdFormat::Interstitial, AdPosition::FullScreen},
    {kRewardedVideoPlacement, AdFormat::RewardedVideo, AdPosition::FullScreen},
    {kHomePlacement, AdFormat::NativeBanner, AdPosition::Centre},
}};

constexpr const PlacementConfig* findPlacement(std::string_view name) {
    for (const PlacementConfig& placement : kPlacements) {
        if (placement.name == name) return &placement;
    }
    return nullptr;
}

} // namespace ads::plugin
