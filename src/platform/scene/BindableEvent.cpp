/*
 * Calls bound listeners in order, finding each target's component and operation by name; a failed
 * look-up throws, so the listeners after it are not called.
 */
#include "platform/scene/BindableEvent.h"

#include "platform/scene/Engine.h"

namespace platform {

void BindableEvent::dispatch(const EventArgument& argument) const {
  for (const EventListener& listener : listeners) {
    Object& target = *listener.target;
    Component* component = target.getComponentByTypeName(listener.component);
    if (!component) throw NullReference("no " + listener.component + " on " + Engine::pathOf(target));
    const TypeInfo* type = component->typeInfo();
    const OperationInfo* op = type ? type->operation(listener.operation) : nullptr;
    if (!op) throw FieldError(listener.component + " has no operation " + listener.operation);
    // Index 0 is std::monostate, meaning the listener has no fixed argument.
    const EventArgument& given = listener.argument.index() != 0 ? listener.argument : argument;
    op->call(*component, given);
  }
}

}  // namespace platform
