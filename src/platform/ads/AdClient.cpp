#include "platform/ads/AdClient.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace platform {

namespace {

/// The video screen's close control.
class AdCloseControl : public Component {
 public:
  uint32_t pointerHandlers() const override { return kPointerClick; }
  void onPointerClick(PointerEvent&) override {
    if (AdClient* client = engine().system<AdClient>()) client->closeVideo();
  }
};

// Equal anchors pin a box of the given size to one point of the parent; anchors {0, 0} and {1, 1}
// with size zero make it cover the parent, as the backdrop does.
Ref<RectTransform> placeRect(ObjectRef o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  auto rect = o->addComponent<RectTransform>();
  rect->setAnchorMin(anchorMin);
  rect->setAnchorMax(anchorMax);
  rect->setAnchoredPosition(position);
  rect->setSizeDelta(size);
  return rect;
}

// Taps are off unless asked for, so the decorative shapes do not take presses; the backdrop and
// the close control ask for them.
Ref<UiImage> fill(ObjectRef o, Color color, float corner = 0, bool taps = false) {
  auto image = o->addComponent<UiImage>();
  image->color = color;
  image->cornerRadius = corner;
  image->catchesTaps = taps;
  return image;
}

Ref<Text> write(ObjectRef o, std::string text, float size, TextAlignment alignment) {
  auto label = o->addComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignment = alignment;
  label->wrap = false;
  return label;
}

// Rounds up, so 4.2 seconds left reads "5 s" and "0 s" is not shown while time remains.
std::string countdownText(float secondsLeft) {
  return "Reward in " + std::to_string(int(std::ceil(secondsLeft))) + " s";
}

}  // namespace

// Can be called again: both slots are rebuilt, which drops an ad that was already loaded and
// restarts its delay. The listener's report is queued even when ads are off, with the error list
// copied into the call because this function has returned by the time it runs.
void AdClient::initialize(const std::optional<std::string>& appKey, int adKinds, Ref<Component> listener) {
  initialized_ = true;
  std::vector<std::string> errors;
  if (!appKey) {
    errors.push_back("no application key");
    // A build without an ad account is normal: a detail line, not a warning.
    logDebug(std::string("ads: no application key is set (") + kAdKeyVariable + " or " + kAdKeyFile +
            " in the data folder); ads are off");
  } else if (!validAdKey(*appKey)) {
    errors.push_back("the application key is not valid");
    logLine("ads: the application key is not 48 lowercase hexadecimal characters; ads are off");
  }
  enabled_ = errors.empty();
  // adKinds is a mask: 5 (4 + 1) wants both kinds, 4 the rewarded video alone. An unwanted slot
  // keeps loadIn at -1 and so never loads.
  rewarded_ = Slot{.wanted = enabled_ && (adKinds & kAdRewardedVideo) != 0};
  interstitial_ = Slot{.wanted = enabled_ && (adKinds & kAdInterstitial) != 0};
  if (rewarded_.wanted) rewarded_.loadIn = loadDelaySeconds;
  if (interstitial_.wanted) interstitial_.loadIn = loadDelaySeconds;
  post([this, listener, errors] {
    Component* c = listener.get();
    AdInitListener* l = dynamic_cast<AdInitListener*>(c);
    if (l) engine_.call(*c, "OnInitializationFinished", [&] { l->OnInitializationFinished(errors); });
  });
}

// Compares for one exact kind, not a mask: a combined value such as 5 gives false.
bool AdClient::isLoaded(int adKind) const {
  if (adKind == kAdRewardedVideo) return rewarded_.loaded && !showing_;
  if (adKind == kAdInterstitial) return interstitial_.loaded;
  return false;
}

// A refused show changes no state and only queues the failure report; the running video or the
// pending load carries on.
void AdClient::show(int showStyle) {
  if (showStyle != kShowRewardedVideo || !rewarded_.loaded || showing_) {
    postRewarded([](RewardedVideoListener& l) { l.OnRewardedVideoShowFailed(); });
    return;
  }
  // The ad is used up here, not at the end, so closing early does not give it back.
  rewarded_.loaded = false;
  showing_ = true;
  shownSeconds_ = 0;
  // The level holds still behind the video, as a game sent to the background does.
  engine_.setPaused(true);
  if (auto* audio = engine_.system<AudioSystem>()) {
    // Kept for endVideo to restore. The refusal of a second show above matters here: it would
    // otherwise store the muted volume of 0 as the one to return to.
    mutedVolume_ = audio->masterVolume();
    audio->setMasterVolume(0);
  }
  openScreen();
  postRewarded([](RewardedVideoListener& l) { l.OnRewardedVideoShown(); });
}

float AdClient::secondsLeft() const { return showing_ ? std::max(0.0f, videoSeconds - shownSeconds_) : 0.0f; }

// A second click on the close control, or one after the video ran out, finds nothing showing and
// does nothing, so the close is not reported twice.
void AdClient::closeVideo() {
  if (showing_) endVideo(false);
}

void AdClient::post(std::function<void()> call) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(call));
}

void AdClient::input(Engine&) {
  std::vector<std::function<void()>> due;
  {
    // The lock covers the swap alone. The calls run after it is released, because they may call
    // post themselves, which takes the same mutex.
    std::lock_guard lock(postedMutex_);
    due.swap(posted_);
  }
  // Calls posted while these run wait for the next frame.
  for (auto& call : due) call();
}

void AdClient::endFrame(Engine& engine) {
  const float dt = engine.time().deltaTime();
  // Loads advance before the showing test, so the interstitial keeps loading behind a video. The
  // rewarded slot is normally idle then, as endVideo arms it.
  advanceLoad(rewarded_, dt, true);
  advanceLoad(interstitial_, dt, false);
  if (!showing_) return;
  shownSeconds_ += dt;
  if (shownSeconds_ >= videoSeconds) {
    endVideo(true);
    // endVideo has cleared the screen's handles, so there is nothing left to update.
    return;
  }
  if (Text* t = countdown_.get()) t->text = countdownText(secondsLeft());
  // The bar grows by its right anchor: 2 s into a 5 s video gives 0.4 of the track's width.
  if (RectTransform* bar = progress_.get()) bar->setAnchorMax({shownSeconds_ / videoSeconds, 1.0f});
}

// Takes the listener set at the time of posting, so changing it later does not redirect calls
// already queued. Whether it still exists is tested when the call runs; a null handle or a
// component of another type is skipped.
void AdClient::postRewarded(std::function<void(RewardedVideoListener&)> call) {
  post([this, listener = rewardedListener_, call = std::move(call)] {
    Component* c = listener.get();
    RewardedVideoListener* l = dynamic_cast<RewardedVideoListener*>(c);
    if (l) engine_.call(*c, "rewarded video listener", [&] { call(*l); });
  });
}

void AdClient::postInterstitial(std::function<void(InterstitialListener&)> call) {
  post([this, listener = interstitialListener_, call = std::move(call)] {
    Component* c = listener.get();
    InterstitialListener* l = dynamic_cast<InterstitialListener*>(c);
    if (l) engine_.call(*c, "interstitial listener", [&] { call(*l); });
  });
}

// Counts one slot down and reports once. With loadIn at 0.01 and a frame of 0.016 s the result is
// below zero, so the ad becomes loaded in that frame; setting -1 then stops later frames from
// reporting it again.
void AdClient::advanceLoad(Slot& slot, float dt, bool rewarded) {
  if (slot.loadIn < 0) return;
  slot.loadIn -= dt;
  if (slot.loadIn > 0) return;
  slot.loadIn = -1;
  slot.loaded = true;
  if (rewarded) postRewarded([](RewardedVideoListener& l) { l.OnRewardedVideoLoaded(false); });
  else postInterstitial([](InterstitialListener& l) { l.OnInterstitialLoaded(false); });
}

void AdClient::openScreen() {
  screen_ = engine_.createObject("Ad Video");
  // The video outlives a scene change, since its state is held by the client and not by a scene.
  engine_.dontDestroyOnLoad(screen_);
  auto canvas = screen_->addComponent<Canvas>();
  canvas->sortOrder = 1000;
  canvas->setMatchWidthOrHeight(0.5f);

  // The backdrop takes every press, so nothing under the video is touched while it plays.
  ObjectRef backdrop = engine_.createObject("Backdrop", screen_);
  placeRect(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  fill(backdrop, {0.03f, 0.03f, 0.05f, 1}, 0, true);

  ObjectRef picture = engine_.createObject("Picture", backdrop);
  placeRect(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 520});
  fill(picture, {0.16f, 0.3f, 0.55f, 1}, 40);
  ObjectRef door = engine_.createObject("Door", picture);
  placeRect(door, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {200, 300});
  fill(door, {0.5f, 0.32f, 0.18f, 1}, 12);
  ObjectRef title = engine_.createObject("Title", picture);
  placeRect(title, {0, 1}, {1, 1}, {0, -70}, {0, 90});
  write(title, "A word from our sponsor", 56, TextAlignment::Center);

  ObjectRef count = engine_.createObject("Countdown", backdrop);
  placeRect(count, {0.5f, 0}, {0.5f, 0}, {0, 170}, {800, 80});
  countdown_ = write(count, countdownText(videoSeconds), 48, TextAlignment::Center);

  ObjectRef track = engine_.createObject("Progress", backdrop);
  placeRect(track, {0.5f, 0}, {0.5f, 0}, {0, 90}, {900, 16});
  fill(track, {1, 1, 1, 0.15f}, 8);
  ObjectRef bar = engine_.createObject("Bar", track);
  // Both anchors start at the left edge with no size, so the bar is empty until endFrame moves the
  // right one.
  progress_ = placeRect(bar, {0, 0}, {0, 1}, {0, 0}, {0, 0});
  progress_->setPivot({0, 0.5f});
  fill(bar, {0.968f, 0.843f, 0.294f, 1}, 8);

  ObjectRef close = engine_.createObject("Close", backdrop);
  placeRect(close, {1, 1}, {1, 1}, {-140, -80}, {220, 100});
  fill(close, {1, 1, 1, 0.2f}, 50, true);
  close->addComponent<AdCloseControl>();
  ObjectRef closeLabel = engine_.createObject("Label", close);
  placeRect(closeLabel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  write(closeLabel, "Close", 40, TextAlignment::Center);
}

// Shared end of a video, whether it ran out (finished) or was closed early. The queue keeps its
// order, so a listener hears of the reward before the close; an early close brings only the
// latter, with false.
void AdClient::endVideo(bool finished) {
  showing_ = false;
  engine_.setPaused(false);
  if (auto* audio = engine_.system<AudioSystem>()) audio->setMasterVolume(mutedVolume_);
  if (screen_) engine_.destroy(screen_);
  screen_ = nullptr;
  countdown_ = nullptr;
  progress_ = nullptr;
  if (finished) postRewarded([](RewardedVideoListener& l) { l.OnRewardedVideoFinished(1.0, "hint"); });
  postRewarded([finished](RewardedVideoListener& l) { l.OnRewardedVideoClosed(finished); });
  rewarded_.loadIn = loadDelaySeconds;
}

}  // namespace platform
