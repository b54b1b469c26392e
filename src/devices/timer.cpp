/*
 * Derives the time left from the scene's age and, at zero, starts a coroutine that plays the
 * sound, waits and loads scene 0.
 */
#include "devices/timer.h"

#include "devices/Countdown.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

Routine endRoutine(Engine& engine, Ref<AudioSource> sound) {
  sound->Play();
  co_await WaitSeconds{5.0f};
  engine.loadScene(0);
}

}  // namespace

void timer::start() {
  stopTimer = false;
  playDieAudio = false;
}

void timer::update() {
  const float remaining = timerTotal - float(engine().time().timeSinceLevelLoad());
  const std::string text = countdownText(remaining);
  if (remaining <= 0) {
    stopTimer = true;
    // This branch is reached on every frame after zero; the flag keeps the routine from starting
    // again.
    if (!playDieAudio) {
      playDieAudio = true;
      LoadMainScreen();
    }
  }
  // Past zero the text would go wrong: -0.01 s formats as "-1:59".
  if (!stopTimer) textArea->text = text;
}

void timer::LoadMainScreen() { startRoutine(endRoutine(engine(), dieSound)); }
