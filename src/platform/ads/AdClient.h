#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdListeners.h"
#include "platform/object/Ref.h"
#include "platform/scene/System.h"

namespace platform {

class Component;
class RectTransform;
class Text;

/// The ad network's client, run locally: no network. After initialisation it "loads" a rewarded
/// video and an interstitial after `loadDelaySeconds` of game time; a shown rewarded video is a
/// full-screen screen UI with a countdown and a close control, the game paused (Engine::setPaused)
/// and its master volume muted while it plays. Every listener call is posted and runs on the main thread at the start of the
/// next frame (a report from another thread waits the same way); listeners are held as handles,
/// so a destroyed one is never called.
class AdClient : public System {
 public:
  explicit AdClient(Engine& engine) : engine_(engine) {}

  /// Seconds of game time from initialisation (and from the end of each show) to a loaded ad.
  float loadDelaySeconds = 3.0f;
  /// Length of a rewarded video in seconds.
  float videoSeconds = 5.0f;

  /// Asks videos to play muted while the device's call volume is muted. The desktop has no call
  /// volume, so the flag is only kept.
  void muteVideosIfCallsMuted(bool mute) { muteIfCallsMuted_ = mute; }
  bool mutesVideosIfCallsMuted() const { return muteIfCallsMuted_; }

  /// Starts the client for the ad kinds in `adKinds` (AdKind bits) and reports to `listener` (an
  /// AdInitListener) when done. A missing key (one detail line) or one that is not 48 lowercase
  /// hexadecimal characters (one warning line, never showing the key) leaves ads off; the
  /// initialisation is still reported, with the reason as its error.
  void initialize(const std::optional<std::string>& appKey, int adKinds, Ref<Component> listener);
  /// The component (a RewardedVideoListener) told about rewarded videos; null stops the calls.
  void setRewardedVideoCallbacks(Ref<Component> listener) { rewardedListener_ = listener; }
  /// The component (an InterstitialListener) told about interstitials.
  void setInterstitialCallbacks(Ref<Component> listener) { interstitialListener_ = listener; }

  bool initialized() const { return initialized_; }
  /// False once initialised without a valid key: no ad will ever load.
  bool enabled() const { return enabled_; }
  Ref<Component> rewardedVideoListener() const { return rewardedListener_; }
  /// True when an ad of the kind is ready to show.
  bool isLoaded(int adKind) const;
  /// Shows a rewarded video (style kShowRewardedVideo). One that is not loaded, or a show while
  /// another plays, is reported as a failed show.
  void show(int showStyle);
  bool showing() const { return showing_; }
  /// Seconds the shown video has left; 0 when none plays.
  float secondsLeft() const;
  /// The close control: ends the shown video now. Before its end it counts as closed, not
  /// finished.
  void closeVideo();

  /// Runs `call` on the main thread at the start of the next frame. Safe from any thread.
  void post(std::function<void()> call);

  void input(Engine& engine) override;
  void endFrame(Engine& engine) override;

 private:
  struct Slot {
    bool wanted = false;
    bool loaded = false;
    /// Seconds until the load completes; negative when no load is under way.
    float loadIn = -1;
  };
  void postRewarded(std::function<void(RewardedVideoListener&)> call);
  void postInterstitial(std::function<void(InterstitialListener&)> call);
  void advanceLoad(Slot& slot, float dt, bool rewarded);
  void openScreen();
  void endVideo(bool finished);

  Engine& engine_;
  bool muteIfCallsMuted_ = false;
  bool initialized_ = false;
  bool enabled_ = false;
  Ref<Component> rewardedListener_;
  Ref<Component> interstitialListener_;
  Slot rewarded_;
  Slot interstitial_;

  bool showing_ = false;
  float shownSeconds_ = 0;
  float mutedVolume_ = 1;
  ObjectRef screen_;
  Ref<Text> countdown_;
  Ref<RectTransform> progress_;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace platform
