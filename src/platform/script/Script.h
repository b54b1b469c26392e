#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/InputEvent.h"
#include "platform/script/FieldText.h"

namespace platform {

/// A script that cannot run: a bad command or argument, an unknown name. what() reads
/// "FILE:LINE: message" (just "FILE: message" when no line applies).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  /// The message without the FILE:LINE prefix.
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

/// A check as written after `expect` or `wait-until`.
struct ScriptExpression {
  enum class Kind {
    Field,        ///< PATH COMPONENT.FIELD OP VALUE
    Active,       ///< active PATH
    Inactive,     ///< inactive PATH
    Pref,         ///< pref KEY OP VALUE
    Scene,        ///< scene OP NAME (== or !=)
    LogContains,  ///< log contains TEXT
    Level,        ///< level OP N: the game's current level
    DoorOpen,     ///< door open
    DoorClosed,   ///< door closed
    PlayerDead,   ///< player dead
    PlayerAlive,  ///< player alive
  };
  Kind kind = Kind::Field;
  std::string path;
  std::string component;
  std::string field;
  CompareOp op = CompareOp::Eq;
  /// The right-hand side as written: a value, a number, a scene name or the text to find.
  std::string value;
  /// The whole expression as written (quotes restored), for messages.
  std::string text;
};

enum class CommandKind {
  Input,         ///< one input event (key, axis, button, mouse, touch, pad, focus)
  KeyTap,        ///< key down, one frame, key up
  Tap,           ///< a free finger down and up at a point, a few frames apart
  Drag,          ///< a finger dragged between two points over time
  TapObject,     ///< tap at an object's screen point
  ClickUi,       ///< tap at the centre of a UI element
  Stick,         ///< hold the on-screen move stick deflected
  StickRelease,  ///< let the move stick go
  Look,          ///< drag across the touch-look area
  Teleport,      ///< cheat: move the player to an object plus an offset
  Set,           ///< cheat: write a registered field
  PrefSet,       ///< cheat: store an int or float setting
  PrefDelete,    ///< cheat: remove a setting
  PrefClear,     ///< cheat: remove every setting
  LoadScene,     ///< cheat: load a scene as the game's restart does
  Expect,        ///< a check
  WaitUntil,     ///< advance until a check holds, or fail after a timeout
  Wait,          ///< advance game time by seconds
  Frames,        ///< advance a number of frames
  Step,          ///< advance one frame of a given duration (what recordings are made of)
  Screenshot,    ///< a PNG of this frame
  Echo,          ///< print a line
  Seed,          ///< seed the random numbers (before time advances)
  Window,        ///< the window size in pixels (before time advances)
};

/// One parsed line. Only the members its kind uses are set.
struct ScriptCommand {
  int line = 0;
  CommandKind kind = CommandKind::Echo;
  /// Input: the event. Pointer positions are filled in from `point` when `atPoint` is set.
  InputEvent event;
  bool atPoint = false;
  /// Screen points are window fractions, x from the left and y from the top (Input, Tap, Drag);
  /// stick units (Stick); pixels, x right and y up (Look).
  glm::dvec2 point{0.0};
  glm::dvec2 to{0.0};
  /// Wait, Drag, Stick and Look durations; WaitUntil timeout; Step frame duration (s).
  double seconds = 0;
  bool hasSeconds = false;
  long long count = 0;  ///< Frames
  int64_t finger = 0;   ///< Drag
  Key key = Key::Unknown;
  glm::vec3 offset{0.0f};  ///< Teleport
  glm::ivec2 size{0};      ///< Window
  uint64_t seed = 0;       ///< Seed
  /// Object path (TapObject, ClickUi, Teleport, Set), scene name (LoadScene), settings key (Pref*),
  /// file (Screenshot), text (Echo).
  std::string path;
  std::string component;  ///< Set
  std::string field;      ///< Set
  std::string value;      ///< Set: the value as written
  bool prefFloat = false;  ///< PrefSet: float rather than int
  int32_t prefInt = 0;
  float prefFloatValue = 0;
  ScriptExpression expr;  ///< Expect, WaitUntil
};

/// A parsed script file.
struct Script {
  /// The file name as given, printed in front of every message.
  std::string file;
  std::vector<ScriptCommand> commands;
};

/// "FILE:LINE", or just FILE when the line is 0.
std::string scriptLocation(const std::string& file, int line);

/// True for the commands that let game time pass; `seed` and `window` must come before the first.
bool advancesTime(CommandKind kind);

}  // namespace platform
