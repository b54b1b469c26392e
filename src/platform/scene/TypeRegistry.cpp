/*
 * Looks up component types and their members by name and links each type to its base. A search
 * starts at the type itself and follows base to the root, so a type's own member hides one of the
 * same name further up. The constructor registers Component first, because insert makes it the
 * default base of later types.
 */
#include "platform/scene/TypeRegistry.h"

namespace platform {

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& operationName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& op : t->operations)
      if (op.name == operationName) return &op;
  return nullptr;
}

bool TypeInfo::isA(const std::string& typeName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

TypeRegistry::TypeRegistry() {
  // The root of every registered type: what all components share.
  add<Component>("Component")
      .property<bool>("enabled", [](const Component& c) { return c.enabled(); },
                      [](Component& c, bool on) { c.setEnabled(on); });
}

void TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  // Checked before anything is stored, so a duplicate leaves the registry unchanged.
  if (byName_.count(info->name)) throw std::logic_error("component type registered twice: " + info->name);
  auto root = byType_.find(typeid(Component));
  // While Component itself is inserted no root is found, so its base stays null and ends every
  // search. TypeBuilder::base may replace the default afterwards.
  if (root != byType_.end()) info->base = root->second;
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_) out.push_back(name);
  return out;
}

}  // namespace platform
