#pragma once

#include "platform/audio/AudioClip.h"

#include <string_view>
#include <vector>

namespace platform {

/// The game's sounds, synthesised by our own code at start-up (no sound files ship). Each clip is
/// mono float; scenes reference them by these names.
class BuiltinSounds {
 public:
  static constexpr std::string_view kButtonClick = "button_click";
  static constexpr std::string_view kKnock = "knock";
  static constexpr std::string_view kDoorOpen = "door_open";
  static constexpr std::string_view kDoorClose = "door_close";
  static constexpr std::string_view kDeath = "death";
  static constexpr std::string_view kKeypadTone = "keypad_tone";
  static constexpr std::string_view kErrorTone = "error_tone";
  /// Footsteps on stone come in kStoneSteps variants: "step_stone_1" .. "step_stone_4".
  static constexpr std::string_view kStepStonePrefix = "step_stone_";
  static constexpr int kStoneSteps = 4;
  static constexpr std::string_view kJump = "jump";
  static constexpr std::string_view kVictory = "victory";
  /// The calm music loop (loop it: its end runs seamlessly into its start).
  static constexpr std::string_view kMusic = "music_calm";

  /// Makes every clip above. Effects at `sampleRateHz`, the music at half that rate (it holds
  /// nothing above a few kHz). Deterministic: the same samples on every run.
  static std::vector<ClipPtr> make(int sampleRateHz = 44100);
  /// The same clips, each synthesised when its samples are first asked for (the same samples).
  static std::vector<ClipPtr> onDemand(int sampleRateHz = 44100);

  static ClipPtr buttonClick(int sampleRateHz);
  static ClipPtr knock(int sampleRateHz);
  static ClipPtr doorOpen(int sampleRateHz);
  static ClipPtr doorClose(int sampleRateHz);
  static ClipPtr death(int sampleRateHz);
  static ClipPtr keypadTone(int sampleRateHz);
  static ClipPtr errorTone(int sampleRateHz);
  /// Variant 1..kStoneSteps.
  static ClipPtr stepStone(int sampleRateHz, int variant);
  static ClipPtr jump(int sampleRateHz);
  static ClipPtr victory(int sampleRateHz);
};

}  // namespace platform
