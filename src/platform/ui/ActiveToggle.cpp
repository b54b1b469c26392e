#include "platform/ui/ActiveToggle.h"

#include "platform/object/Object.h"

namespace platform {

std::vector<ObjectRef> ActiveToggle::chosen() const {
  return targets.empty() ? std::vector<ObjectRef>{gameObject()} : targets;
}

void ActiveToggle::SetActive(bool on) {
  // A missing target is a scene fault: the null reference ends the call, as elsewhere.
  for (ObjectRef& target : chosen()) target->setActive(on);
}

void ActiveToggle::Toggle() {
  for (ObjectRef& target : chosen()) target->setActive(!target->activeSelf());
}

}  // namespace platform
