/*
 * Forwards a component's requests to its object and engine, whose full types are needed here.
 * object_ starts null, so apart from typeName() these calls need a component already attached to
 * an object, which rules out its constructor.
 */
#include "platform/object/Component.h"

#include <typeinfo>

#include "platform/object/Object.h"
#include "platform/scene/Engine.h"

namespace platform {

ObjectRef Component::gameObject() const { return object_->ref(); }

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) { object_->engine().setComponentEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

const std::string& Component::typeName() const {
  // Static, so the returned reference stays valid.
  static const std::string unregistered = "unregistered component";
  return type_ ? type_->name : unregistered;
}

void Component::invoke(const std::string& operation, float delaySeconds) {
  object_->engine().invoke(*this, operation, delaySeconds);
}

void Component::startRoutine(Routine routine) { object_->engine().startRoutine(*this, std::move(routine)); }

}  // namespace platform
