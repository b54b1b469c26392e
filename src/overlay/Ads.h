#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdListeners.h"
#include "platform/object/Component.h"

/// The glue to the ad network's rewarded videos: the first SaveFile's instance starts the client
/// and listens to it; a video watched to the end reveals the current level's hint at the next
/// frame step.
class Ads : public platform::Component,
            public platform::AdInitListener,
            public platform::RewardedVideoListener,
            public platform::InterstitialListener {
 public:
  /// A rewarded video was watched to the end and its hint is not revealed yet.
  bool videoFinished = false;

  /// Starts the client with the key from the settings, if this is the registered SaveFile's.
  void start() override;
  /// Reveals the hint after a finished video.
  void update() override;

  /// Shows a rewarded video if one is ready; otherwise does nothing.
  void AdRewardShow();

  void OnInitializationFinished(const std::vector<std::string>& errors) override;
  void OnRewardedVideoLoaded(bool isPrecache) override;
  void OnRewardedVideoShown() override;
  void OnRewardedVideoFinished(double amount, const std::string& name) override;
  void OnRewardedVideoExpired() override;
  void OnRewardedVideoClicked() override;
  void OnInterstitialLoaded(bool isPrecache) override;
  void OnInterstitialFailedToLoad() override;
  void OnInterstitialShowFailed() override;
  void OnInterstitialShown() override;
  void OnInterstitialClosed() override;
  void OnInterstitialClicked() override;
  void OnInterstitialExpired() override;

  /// The outcomes of the device's tracking-permission request; each only logs.
  void TrackingNotDetermined();
  void TrackingRestricted();
  void TrackingDenied();
  void TrackingAuthorized();
};
