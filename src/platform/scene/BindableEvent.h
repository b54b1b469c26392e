#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {

/// A fixed argument bound with a listener in the scene file.
using EventArgument = std::variant<std::monostate, bool, int, float, std::string, Vec2>;

/// One listener: an operation of a component (by type name) on a target object.
struct EventListener {
  ObjectRef target;
  std::string component;
  std::string operation;
  EventArgument argument;
};

/// A list of listeners bound in a scene file, invoked in order. A listener's fixed argument, when
/// it has one, replaces the argument of the invocation.
class BindableEvent {
 public:
  std::vector<EventListener> listeners;

  void invoke() const { dispatch(std::monostate{}); }
  void invoke(bool value) const { dispatch(value); }
  void invoke(float value) const { dispatch(value); }
  void invoke(Vec2 value) const { dispatch(value); }
  void invoke(const std::string& value) const { dispatch(value); }

 private:
  void dispatch(const EventArgument& argument) const;
};

}  // namespace platform
