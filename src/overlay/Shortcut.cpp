/*
 * Turns key and pad presses into clicks on on-screen buttons. awake parses each Shortcut's names
 * once; ShortcutKeys then gathers the triggered ones, ranks them by order, picks the clickable
 * winners and presses them last.
 */
#include "overlay/Shortcut.h"

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/script/InputText.h"
#include "platform/script/PlatformHooks.h"
#include "platform/ui/Button.h"

using namespace platform;

void Shortcut::awake() {
  // The assignment inside the condition stores the parsed key; an empty name skips it and logs
  // nothing.
  if (!key.empty() && !(key_ = keyFromName(key)))
    logLine(Engine::pathOf(object()) + ": Shortcut.key \"" + key + "\" is no key; ignored");
  if (!padButton.empty() && !(pad_ = InputText::padButtonFromName(padButton)))
    logLine(Engine::pathOf(object()) + ": Shortcut.padButton \"" + padButton + "\" is no pad button; ignored");
}

bool Shortcut::triggered(const Input& input) const {
  return (key_ && input.keyPressed(*key_)) || (pad_ && input.controllerButtonPressed(*pad_));
}

bool Shortcut::sameTrigger(const Shortcut& other) const { return key_ == other.key_ && pad_ == other.pad_; }

void ShortcutKeys::update() {
  const Input& input = *engine().system<Input>();
  // The shortcuts are looked at only on a frame with a press.
  if (!input.keyOrPadButtonPressed()) return;
  std::vector<Shortcut*> fired;
  for (const Ref<Shortcut>& s : object().getComponentsInChildren<Shortcut>())
    if (s->enabled() && s->triggered(input)) fired.push_back(s.get());
  if (fired.empty()) return;
  // One click per key and frame: a click that opens a panel must not let the panel's own close
  // shortcut act on the same press.
  std::stable_sort(fired.begin(), fired.end(), [](const Shortcut* a, const Shortcut* b) { return a->order > b->order; });
  std::vector<Ref<Button>> clicks;
  std::vector<const Shortcut*> done;
  for (const Shortcut* s : fired) {
    if (std::any_of(done.begin(), done.end(), [&](const Shortcut* d) { return d->sameTrigger(*s); })) continue;
    Ref<Button> button = s->object().getComponent<Button>();
    // A shortcut that cannot be clicked is not added to done, so it does not block a lower one:
    // with order 5 covered and order 0 clickable, order 0 acts.
    if (!button || !uiClickTarget(engine(), s->object()).pointPx) continue;
    clicks.push_back(button);
    done.push_back(s);
  }
  // Pressing waits until all winners are chosen, so no click affects the choice. The references
  // are checked again because an earlier click may have removed a button.
  for (const Ref<Button>& button : clicks)
    if (button) button->Press();
}
