/*
 * Implements the Object members that lean on Engine, which carries out activation and attachment,
 * alongside layer clamping, lookup by type name and the ancestry test.
 */
#include "platform/object/Object.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace platform {

Object::Object(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

Object::~Object() = default;

ObjectRef Object::ref() const { return ObjectRef(&engine_->store(), handle_); }

void Object::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logLine("layer " + std::to_string(layer) + " of " + Engine::pathOf(*this) + " is outside 0..31; clamped");
    layer = layer < 0 ? 0 : 31;
  }
  layer_ = layer;
}

void Object::setActive(bool active) { engine_->setObjectActive(*this, active); }

// Registered types match through isA, so a base's name finds a derived component; unregistered
// ones need their exact C++ name. The object keeps ownership of the result.
Component* Object::getComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->typeInfo() ? c->typeInfo()->isA(std::string(typeName)) : c->typeName() == typeName) return c.get();
  return nullptr;
}

void Object::attach(std::unique_ptr<Component> component) { engine_->attachComponent(*this, std::move(component)); }

// The walk starts at `o` itself, so within(x, x) is true, and ends at a root, whose parent is
// null.
bool within(const Object& o, const Object& ancestor) {
  for (const Object* p = &o; p; p = p->transform().parent().get())
    if (p == &ancestor) return true;
  return false;
}

}  // namespace platform
