#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

/// The exit door's sounds, called by events in its opening and closing clips.
class AnimationEvents : public platform::Component {
 public:
  /// The door's own source (spatial); the overlay's sound switch sets its volume.
  platform::Ref<platform::AudioSource> _audio;
  std::shared_ptr<platform::AudioClip> _open;
  std::shared_ptr<platform::AudioClip> _close;

  void DoorOpen();
  void DoorClose();
};
