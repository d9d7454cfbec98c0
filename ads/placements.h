// The four ad placements, by the names the ad plugin knows them by.
//
//   ads::plugin::AdMob::show(ads::kBannerPlacement);
#pragma once

#include <string_view>

namespace ads {

inline constexpr std::string_view kBannerPlacement = "banner";
inline constexpr std::string_view kInterstitialPlacement = "interstitial";
inline constexpr std::string_view kRewardedVideoPlacement = "rewarded-video";
inline constexpr std::string_view kHomePlacement = "home";

} // namespace ads
