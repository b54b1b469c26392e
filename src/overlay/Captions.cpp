/*
 * Turns clip starts reported by the audio system into short text lines on screen. The play
 * listener set up in start calls heard, which adds or renews a line with an expiry time; update
 * drops expired lines, and redraw rebuilds the label and the box from lines_. The listener stays
 * registered while captions are off, and on_ decides whether heard acts.
 */
#include "overlay/Captions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "overlay/SwitchLook.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/BuiltinSounds.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {

/// At most this many captions at once; an older one gives way.
constexpr size_t kMostLines = 3;

// Keyed by the clip's name, so a clip missing here plays without a caption.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kCaptions{{
    {BuiltinSounds::kButtonClick, "[button clicks]"},
    {BuiltinSounds::kKnock, "[knock]"},
    {BuiltinSounds::kDoorOpen, "[door opens]"},
    {BuiltinSounds::kDoorClose, "[door closes]"},
    {BuiltinSounds::kKeypadTone, "[keypad beeps]"},
    {BuiltinSounds::kErrorTone, "[error buzz]"},
    {BuiltinSounds::kDeath, "[you died]"},
    {BuiltinSounds::kVictory, "[level complete chime]"},
}};

}  // namespace

std::string_view Captions::captionFor(std::string_view clipName) {
  for (const auto& [name, caption] : kCaptions)
    if (name == clipName) return caption;
  return {};
}

void Captions::start() {
  const SettingsStore& store = engine().settings();
  // A missing key would read as 0, the same as switched off, so hasKey is asked first to make
  // captions start on.
  on_ = !store.hasKey(keys::kCaptions) || store.getInt(keys::kCaptions) != 0;
  if (_switch) showSwitch(*_switch, on_);
  if (AudioSystem* audio = engine().system<AudioSystem>())
    listener_ = audio->addPlayListener([this](const AudioClip& clip, const AudioSource&) { heard(clip); });
  redraw();
}

// The listener captures this, so it must be removed before the component goes; 0 means none is
// registered.
void Captions::onDestroy() {
  if (AudioSystem* audio = engine().system<AudioSystem>(); audio && listener_) audio->removePlayListener(listener_);
  listener_ = 0;
}

void Captions::heard(const AudioClip& clip) {
  std::string_view caption = captionFor(clip.name);
  if (!on_ || caption.empty()) return;
  // The same sound again (keypad tones in a row) keeps its one line up longer.
  std::erase_if(lines_, [&](const Line& l) { return l.text == caption; });
  // With three different captions up, a fourth removes the first, which is the oldest because new
  // and renewed lines go to the back.
  if (lines_.size() >= kMostLines) lines_.erase(lines_.begin());
  // With the default 1.5 s, a sound at 10.0 stays until the first update at or after 11.5.
  lines_.push_back({std::string(caption), engine().time().time() + _seconds});
  redraw();
}

void Captions::update() {
  const double now = engine().time().time();
  const size_t before = lines_.size();
  std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
  // Lines are only removed here, so an equal count means the text is unchanged.
  if (lines_.size() != before) redraw();
}

void Captions::redraw() {
  std::string text;
  for (const Line& l : lines_) text += (text.empty() ? "" : "\n") + l.text;
  _label->text = text;
  _box->setActive(!lines_.empty());
}

void Captions::Toggle() {
  on_ = !on_;
  engine().settings().setInt(keys::kCaptions, on_ ? 1 : 0);
  if (_switch) showSwitch(*_switch, on_);
  if (!on_) lines_.clear();
  redraw();
}

std::vector<std::string> Captions::shown() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) out.push_back(l.text);
  return out;
}
