#pragma once

// The monkey's choice of moves, private to the monkey.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/script/Script.h"
#include "platform/script/ScriptHooks.h"
#include "platform/script/ScriptVocabulary.h"

namespace platform {

class Engine;

/// Picks one random move at a time from what the game shows now, as console commands. A move of
/// several commands (a key held, a mouse look) is queued and handed out one command at a time.
class MonkeyMoves {
 public:
  enum class Kind {
    Tap, Drag, Key, KeyHold, Stick, Look, ClickUi, TapObject, Wait, FingerHold, FingerLift, MouseLook, Pad, FocusLost,
    Count
  };
  static const char* name(Kind kind);

  MonkeyMoves(uint64_t seed, ScriptVocabulary vocabulary, ScriptHooks hooks);

  /// The next command to run.
  ScriptCommand next(Engine& engine);
  /// Moves made per kind.
  long long made(Kind kind) const { return made_[size_t(kind)]; }

 private:
  /// Queues a move of this kind, or nothing when the scene offers nothing for it.
  void plan(Engine& engine, Kind kind);

  double uniform(double lo, double hi);
  int below(int n);
  glm::dvec2 anyPoint();
  Key anyKey();

  void tap();
  void drag();
  void key(bool hold);
  void stick(Engine& engine);
  void look(Engine& engine);
  void clickUi(Engine& engine);
  void tapObject(Engine& engine);
  void wait();
  void fingerHold();
  void fingerLift();
  void mouseLook();
  void pad();
  void focusLost();

  /// Queues a command of `kind` on one of `paths`, if there is any.
  void onePathOf(CommandKind kind, const std::vector<std::string>& paths);
  std::vector<std::string> clickableElements(Engine& engine) const;
  std::vector<std::string> tappableObjects(Engine& engine) const;

  std::mt19937_64 random_;
  ScriptVocabulary vocabulary_;
  ScriptHooks hooks_;
  std::deque<ScriptCommand> queued_;
  long long made_[size_t(Kind::Count)] = {};
  /// Fingers of the monkey's own held down, by id.
  std::vector<int64_t> held_;
  int64_t nextFinger_;
};

}  // namespace platform
