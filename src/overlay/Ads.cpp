/*
 * Runs the ad client from a single Ads instance and turns a finished rewarded video into a
 * revealed hint. Starting the client leads to OnInitializationFinished, which registers this
 * component for the video and interstitial events. A finished video only sets videoFinished; the
 * next update passes it on to the overlay's HintShow. The other events log, set the master volume
 * back to 1, or do both.
 */
#include "overlay/Ads.h"

#include "overlay/PlayerUI.h"
#include "platform/ads/AdClient.h"
#include "platform/ads/AdKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {

// Throws instead of returning null, so callers can use the result directly.
AdClient& client(Engine& engine) {
  AdClient* c = engine.system<AdClient>();
  if (!c) throw NullReference("no ad client");
  return *c;
}

// Sets full volume, not an earlier value; without an audio system it does nothing.
void restoreVolume(Engine& engine) {
  if (auto* audio = engine.system<AudioSystem>()) audio->setMasterVolume(1);
}

}  // namespace

void Ads::start() {
  // Each visit to the menu makes another SaveFile with its own Ads; only the kept one's starts
  // the client, once.
  if (!SaveFile::I || SaveFile::I->_ad.get() != this) return;
  AdClient& ads = client(engine());
  // Set before initialize, so the setting is in place when the client starts.
  ads.muteVideosIfCallsMuted(true);
  ads.initialize(readAdKey(engine().config().dataDir).key, kAdInterstitial | kAdRewardedVideo, selfRef<Component>());
}

void Ads::update() {
  if (!videoFinished) return;
  // Without an overlay this fails before the flag is cleared, and so tries again next frame.
  engine().find(names::kPlayerUI)->getComponent<PlayerUI>()->HintShow();
  videoFinished = false;
}

void Ads::AdRewardShow() {
  AdClient& ads = client(engine());
  if (ads.isLoaded(kAdRewardedVideo)) ads.show(kShowRewardedVideo);
}

// The callbacks are registered here rather than in start, so they wait for the client to report
// back, whatever the error list holds.
void Ads::OnInitializationFinished(const std::vector<std::string>&) {
  client(engine()).setRewardedVideoCallbacks(selfRef<Component>());
  client(engine()).setInterstitialCallbacks(selfRef<Component>());
}

void Ads::OnRewardedVideoLoaded(bool) { logDebug("Video loaded"); }
void Ads::OnRewardedVideoShown() { logDebug("Video shown"); }
// The amount and the name play no part: one finished video is worth one hint.
void Ads::OnRewardedVideoFinished(double, const std::string&) { videoFinished = true; }
void Ads::OnRewardedVideoExpired() { logDebug("Video expired"); }
void Ads::OnRewardedVideoClicked() { logDebug("Video clicked"); }
void Ads::OnInterstitialLoaded(bool) { logDebug("Interstitial loaded"); }
void Ads::OnInterstitialFailedToLoad() { logDebug("Interstitial failed"); }
void Ads::OnInterstitialShowFailed() { logDebug("Interstitial show failed"); }
void Ads::OnInterstitialShown() {
  logDebug("Interstitial opened");
  restoreVolume(engine());
}
void Ads::OnInterstitialClosed() { restoreVolume(engine()); }
void Ads::OnInterstitialClicked() { restoreVolume(engine()); }
void Ads::OnInterstitialExpired() { logDebug("Interstitial expired"); }

void Ads::TrackingNotDetermined() { logDebug("Tracking: not determined"); }
void Ads::TrackingRestricted() { logDebug("Tracking: restricted"); }
void Ads::TrackingDenied() { logDebug("Tracking: denied"); }
void Ads::TrackingAuthorized() { logDebug("Tracking: authorised"); }
