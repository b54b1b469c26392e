// Captions and feedback in the game's own "Place", with the sound mixed into memory (OpenAL's
// loopback device): each sound a trick or the feedback depends on is captioned when it plays,
// whether it is heard or switched off; the switch and the controls card keep their state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/ButtonTrigger.h"
#include "devices/keypad.h"
#include "overlay/Captions.h"
#include "overlay/ScreenKit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SignalProbe.h"
#include "platform/camera/Camera.h"
#include "platform/object/Object.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerKit.h"
#include "state/Core.h"
#include "state/SceneContract.h"

using namespace platform;
using level_room::Room;

namespace {

// Must match the rate the loopback device mixes at, or `loudness` would cover a different span
// than the `seconds` it is given.
constexpr int kRate = 44100;

// The options are stored settings read when the room starts, so a test picks its state before the
// first frame. For the music and sound keys a stored 1 means off, while for the captions key 0
// means off. `more` is added last, after the entries set here.
level_room::Options listening(int level, bool soundOn, std::vector<std::pair<std::string, int>> more = {}) {
  level_room::Options options = player_kit::atLevel(level);
  options.loopbackAudio = true;
  // The music would drown every other sound's level.
  options.stored.push_back({keys::kMusic, 1});
  if (!soundOn) options.stored.push_back({keys::kSound, 1});
  for (auto& kv : more) options.stored.push_back(kv);
  return options;
}

// The reference points into the room's scene, so it must not outlive `r`. A missing object or
// component is dereferenced here without a check.
Captions& captions(Room& r) { return *r.engine().find("Player UI")->getComponent<Captions>(); }
std::string captionText(Room& r) { return r.engine().find("Player UI/Captions/Text")->getComponent<Text>()->text; }
bool captionShown(Room& r) { return r.engine().find("Player UI/Captions")->activeSelf(); }

/// The loudest the mix gets over the next `seconds`.
double loudness(Room& r, double seconds) {
  // A loopback device mixes only when it is asked to, so this call moves the sound on without
  // running a game frame. Rendering 0.4 s asks for 17640 sample frames, and that stretch is used
  // up afterwards.
  return probe::peak(r.engine().system<AudioSystem>()->device().render(int(seconds * kRate)));
}

// `offset` is added in world space before the projection, to aim away from the object's origin:
// the door is clicked one unit above it. The click takes two frames, one for the press and one for
// the release.
void clickOnWorld(Room& r, const char* path, Vec3 offset = {}) {
  const Vec3 s = Camera::main(r.engine())->worldToScreenPoint(r.engine().find(path)->transform().position() + offset);
  screen_kit::clickAt(r, {s.x, s.y});
}

// One row of the table: `level` is the level to load, `play` sets the sound off in that room, and
// `caption` must match the shown line exactly, brackets included.
struct Sound {
  const char* what;
  int level;
  std::function<void(Room&)> play;
  std::string caption;
};

// Built once and used for both the audible and the muted pass. The functions capture nothing and
// get the room as an argument, so no state passes from one room to the next.
const std::vector<Sound>& sounds() {
  static const std::vector<Sound> all = {
      {"a button press", 1, [](Room& r) { r.core()._btn->Click(); }, "[button clicks]"},
      {"a knock on the door", 11, [](Room& r) { clickOnWorld(r, "Exit/Door", {0, 1.0f, 0}); }, "[knock]"},
      {"the door opening", 2, [](Room& r) { r.core().openDoor(); }, "[door opens]"},
      {"the door closing", 8, [](Room& r) { r.core().closeDoor(); }, "[door closes]"},
      {"a keypad key", 29, [](Room& r) { r.core()._keypadObj->getComponent<keypad>()->ValueEntered("1"); },
       "[keypad beeps]"},
      {"a wrong code", 29,
       [](Room& r) {
         // The keys go in one at a time, as on the pad, to enter 1111. Key presses have a caption
         // of their own, so the beep line may be up together with the buzz.
         for (const char* d : {"1", "1", "1", "1"}) r.core()._keypadObj->getComponent<keypad>()->ValueEntered(d);
       },
       "[error buzz]"},
      {"a death", 1, [](Room& r) { r.player().Dead(); }, "[you died]"},
      {"a finished level", 1, [](Room& r) { r.player().Finish(); }, "[level complete chime]"},
  };
  return all;
}

}  // namespace

// Each row gets a fresh room per pass, so a sound or caption from one row cannot count for
// another.
TEST(Captions, EverySoundATrickNeedsIsCaptionedWhenItPlaysHeardOrMuted) {
  for (bool soundOn : {true, false}) {
    for (const Sound& s : sounds()) {
      SCOPED_TRACE(std::string(s.what) + (soundOn ? ", sound on" : ", sound off"));
      Room r(listening(s.level, soundOn));
      r.run(1.7);  // past what the start played and captioned (level 8's door opens by itself)
      // Renders away whatever the start left in the mix; otherwise it would add to the peak
      // measured below, and the muted pass could fail on it.
      loudness(r, 1.7);
      // A caption still up from the start could pass for the one under test, so the row stops
      // here.
      ASSERT_FALSE(captionShown(r)) << captionText(r);
      s.play(r);
      r.frames(2);
      const std::vector<std::string> shown = captions(r).shown();
      // Looks for the line among those shown rather than comparing the whole list, as one action
      // may caption several sounds.
      EXPECT_NE(std::find(shown.begin(), shown.end(), s.caption), shown.end()) << captionText(r);
      EXPECT_NE(captionText(r).find(s.caption), std::string::npos);
      EXPECT_TRUE(captionShown(r));
      // The two limits lie far apart, 0.02 against 0.0001, so a faint rest in the mix is not taken
      // for the sound, nor a quiet sound for silence.
      const double peak = loudness(r, 0.4);
      if (soundOn) EXPECT_GT(peak, 0.02) << "the sound is heard";
      else EXPECT_LT(peak, 1e-4) << "switched off, only the caption tells";
    }
  }
}

// Counted from the second tone at 1.0 s, the caption is still up after 1.3 s and gone after 1.6 s.
// At the first of these checks the first tone is 2.3 s old, so only the second can be holding the
// line.
TEST(Captions, ACaptionStaysAboutOneAndAHalfSecondsAndTheSameSoundKeepsOneLine) {
  Room r(listening(29, true));
  keypad& pad = *r.core()._keypadObj->getComponent<keypad>();
  pad.ValueEntered("1");
  r.run(1.0);
  pad.ValueEntered("2");
  r.frames(1);
  EXPECT_EQ(captions(r).shown(), std::vector<std::string>{"[keypad beeps]"});
  r.run(1.3);
  EXPECT_TRUE(captionShown(r)) << "the second tone keeps it up";
  r.run(0.3);
  EXPECT_FALSE(captionShown(r));
  EXPECT_EQ(captionText(r), "");
}

TEST(Captions, TheSwitchTurnsThemOffAndIsStored) {
  {
    Room r(listening(1, true));
    EXPECT_TRUE(captions(r).on()) << "on by default";
    // Escape brings up the settings panel; the click after it fails the test if the switch cannot
    // be reached.
    screen_kit::tapKey(r, Key::Escape);
    screen_kit::click(r, "Player UI/SettingsPanel/Captions");
    EXPECT_FALSE(captions(r).on());
    EXPECT_EQ(r.stored(keys::kCaptions), 0);
    // A death is captioned when captions are on, as the table above checks, so an empty display
    // here is down to the switch.
    r.player().Dead();
    r.frames(2);
    EXPECT_FALSE(captionShown(r));
  }
  // The second room gets the stored 0 through its options, which checks that the setting is read
  // at the start and not just written by the click.
  Room again(listening(1, true, {{keys::kCaptions, 0}}));
  EXPECT_FALSE(captions(again).on());
  again.player().Dead();
  again.frames(2);
  EXPECT_FALSE(captionShown(again));
}

TEST(ControlsCard, OpensAtTheFirstStartUntilClosedAndTheSettingsShowItAgain) {
  const char* card = "Player UI/ControlsCard";
  {
    Room r(listening(1, true));
    ASSERT_TRUE(r.engine().find(card)->activeSelf()) << "a first start shows the controls";
    screen_kit::click(r, "Player UI/ControlsCard/Close");
    EXPECT_FALSE(r.engine().find(card)->activeSelf());
    EXPECT_EQ(r.stored(keys::kControlsSeen), 1);
  }
  Room later(listening(1, true, {{keys::kControlsSeen, 1}}));
  EXPECT_FALSE(later.engine().find(card)->activeSelf()) << "seen once, it stays closed";
  screen_kit::tapKey(later, Key::Escape);
  screen_kit::click(later, "Player UI/SettingsPanel/Controls");
  EXPECT_TRUE(later.engine().find(card)->activeSelf());
  EXPECT_FALSE(later.engine().find("Player UI/SettingsPanel")->activeSelf()) << "the card takes the panel's place";
}

TEST(ControlsCard, ShowsAloneWithTheHintPanelEitherWayRound) {
  const char* card = "Player UI/ControlsCard";
  const char* hint = "Player UI/HintPanel";
  {
    // A first start: the card is open and the player asks for the hint before closing it.
    Room r(listening(1, true));
    ASSERT_TRUE(r.engine().find(card)->activeSelf());
    screen_kit::click(r, "Player UI/HUD/Hint");
    EXPECT_TRUE(r.engine().find(hint)->activeSelf());
    EXPECT_FALSE(r.engine().find(card)->activeSelf()) << "the hint panel takes the card's place";
    // Checks that the key is absent, not that it is 0: only the card's own Close button may record
    // it as seen.
    EXPECT_FALSE(r.engine().settings().hasKey(keys::kControlsSeen)) << "put away, not closed by the player";
    screen_kit::click(r, "Player UI/HintPanel/Close");
    EXPECT_FALSE(r.engine().find(hint)->activeSelf());
  }
  {
    Room again(listening(1, true));
    EXPECT_TRUE(again.engine().find(card)->activeSelf()) << "the next start shows the card again";
  }
  // The card opened from the settings while the hint panel is open.
  Room later(listening(1, true, {{keys::kControlsSeen, 1}}));
  screen_kit::click(later, "Player UI/HUD/Hint");
  ASSERT_TRUE(later.engine().find(hint)->activeSelf());
  // The hint panel is still open at this point, so this click also needs the HUD's button to stay
  // reachable beside it.
  screen_kit::click(later, "Player UI/HUD/Options");
  screen_kit::click(later, "Player UI/SettingsPanel/Controls");
  EXPECT_TRUE(later.engine().find(card)->activeSelf());
  EXPECT_FALSE(later.engine().find(hint)->activeSelf()) << "the card takes the hint panel's place";
}

// The card hides everything under it, so what tells the player about a death, a finished level or
// a sound must be drawn after it.
TEST(ControlsCard, TheFlashTheBannerAndTheCaptionsAreDrawnOverIt) {
  Room r(listening(1, true));
  ASSERT_TRUE(r.engine().find("Player UI/ControlsCard")->activeSelf());
  r.player().Dead();
  r.frames(2);
  // Returns the place in the draw list of the object's own graphic, not of its children, or -1 if
  // it is not drawn. A later place is drawn on top.
  auto firstDrawn = [&](const char* path) {
    const Object* object = r.engine().find(path).get();
    const std::vector<UiDrawItem> list = r.engine().system<UiSystem>()->drawList(r.engine());
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].graphic && &list[i].graphic->object() == object) return int(i);
    return -1;
  };
  const int card = firstDrawn("Player UI/ControlsCard");
  ASSERT_GE(card, 0);
  for (const char* over : {"Player UI/Flash", "Player UI/Captions"}) {
    const int at = firstDrawn(over);
    ASSERT_GE(at, 0) << over << " shows after a death";
    EXPECT_GT(at, card) << over;
  }
  r.player().Finish();
  r.frames(2);
  const int banner = firstDrawn("Player UI/Banner");
  ASSERT_GE(banner, 0) << "a finished level shows its banner";
  // The card's place is looked up again because the list may have changed since `card` was read,
  // before the banner appeared.
  EXPECT_GT(banner, firstDrawn("Player UI/ControlsCard"));
}
