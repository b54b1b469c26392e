#pragma once

#include "platform/scene/System.h"

namespace platform {

/// The application as a whole: a request to end it, which the frame loop honours before the next
/// frame.
class Application : public System {
 public:
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Takes a request back before the loop honours it (a monkey pressing Quit plays on).
  void withdrawQuit() { quitRequested_ = false; }
  /// False where the platform ends apps itself (the browser), so a game offers no Quit there.
  static constexpr bool canQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
  }

 private:
  bool quitRequested_ = false;
};

}  // namespace platform
