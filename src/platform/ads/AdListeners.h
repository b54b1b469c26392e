#pragma once

#include <string>
#include <vector>

namespace platform {

/// Ad kinds, as bits of the mask given to AdClient::initialize.
enum AdKind : int {
  kAdInterstitial = 1,
  kAdRewardedVideo = 4,
};
/// The show style of a rewarded video.
inline constexpr int kShowRewardedVideo = 32;

/// Told when the client's initialisation ended. A component that implements it is registered
/// by handle, so one destroyed in the meantime is simply not called.
class AdInitListener {
 public:
  virtual ~AdInitListener() = default;
  virtual void OnInitializationFinished(const std::vector<std::string>& /*errors*/) {}
};

/// Told about rewarded videos: loaded, shown, watched to the end, closed (finished or not).
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void OnRewardedVideoLoaded(bool /*isPrecache*/) {}
  virtual void OnRewardedVideoFailedToLoad() {}
  virtual void OnRewardedVideoShowFailed() {}
  virtual void OnRewardedVideoShown() {}
  virtual void OnRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}
  virtual void OnRewardedVideoClosed(bool /*finished*/) {}
  virtual void OnRewardedVideoExpired() {}
  virtual void OnRewardedVideoClicked() {}
};

/// Told about interstitials (loaded; none is ever shown by this client unless asked).
class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void OnInterstitialLoaded(bool /*isPrecache*/) {}
  virtual void OnInterstitialFailedToLoad() {}
  virtual void OnInterstitialShowFailed() {}
  virtual void OnInterstitialShown() {}
  virtual void OnInterstitialClosed() {}
  virtual void OnInterstitialClicked() {}
  virtual void OnInterstitialExpired() {}
};

}  // namespace platform
