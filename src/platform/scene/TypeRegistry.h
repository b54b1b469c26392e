/*
 * Describes component types at run time, so that scene files and events can set fields and call
 * operations by name. TypeRegistry::add creates a TypeInfo and returns a TypeBuilder that fills it
 * with fields and operations. FieldTraits, chosen by the member's C++ type, supplies the field's
 * description and the conversion to and from Value. The stored functions cast the component
 * without a check, so a TypeInfo may only be used on components of its own type or one derived
 * from it.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/scene/Value.h"

namespace platform {

// valueFromJson handles each kind in a switch; a kind added here without a case there is refused
// as unsupported when a scene is read.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Object, Component, Asset, List, Event };

/// What a field holds, enough to read it from a scene file or a script.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  /// Component and asset fields: the C++ type they need.
  std::type_index refType = typeid(void);
  /// Component fields: whether an object carries a suitable component.
  std::function<bool(const Object&)> accepts;
  /// List fields: the element type.
  std::shared_ptr<FieldType> element;
};

/// Thrown by field setters for a value of the wrong kind.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Declared but not defined, so registering a field of a type without a specialization fails to
// compile.
template <class T, class = void>
struct FieldTraits;

// Fields whose Value alternative is the C++ type itself. They take no conversion: set either finds
// exactly that type or throws and leaves the target as it was.
#define PLATFORM_PLAIN_FIELD(Type, Kind)                                       \
  template <>                                                                  \
  struct FieldTraits<Type> {                                                   \
    static FieldType type() { return {FieldKind::Kind, typeid(void), {}, {}}; } \
    static Value get(const Type& v) { return Value(v); }                       \
    static void set(Type& out, const Value& v) {                               \
      if (auto* p = v.as<Type>()) out = *p;                                    \
      else throw FieldError("expected " #Kind);                                \
    }                                                                          \
  };
PLATFORM_PLAIN_FIELD(bool, Bool)
PLATFORM_PLAIN_FIELD(std::string, String)
PLATFORM_PLAIN_FIELD(Vec2, Vec2)
PLATFORM_PLAIN_FIELD(Vec3, Vec3)
PLATFORM_PLAIN_FIELD(Vec4, Vec4)
PLATFORM_PLAIN_FIELD(ObjectRef, Object)
PLATFORM_PLAIN_FIELD(BindableEvent, Event)
#undef PLATFORM_PLAIN_FIELD

template <>
struct FieldTraits<int> {
  static FieldType type() { return {FieldKind::Int, typeid(void), {}, {}}; }
  static Value get(int v) { return Value(v); }
  static void set(int& out, const Value& v) {
    if (auto* p = v.as<int>()) out = *p;
    else throw FieldError("expected Int");
  }
};

template <>
struct FieldTraits<float> {
  static FieldType type() { return {FieldKind::Float, typeid(void), {}, {}}; }
  static Value get(float v) { return Value(v); }
  // An int is accepted as well, because a number written as 2 may arrive as one; the int field
  // above does not take a float in return.
  static void set(float& out, const Value& v) {
    if (auto* p = v.as<float>()) out = *p;
    else if (auto* i = v.as<int>()) out = float(*i);
    else throw FieldError("expected Float");
  }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static FieldType type() {
    return {FieldKind::Component, typeid(C), [](const Object& o) { return bool(o.getComponent<C>()); }, {}};
  }
  // Only the owning object is kept, not which component was meant. Reading a field and setting it
  // again therefore goes through getComponent on that object.
  static Value get(const Ref<C>& r) { return Value(r ? r->gameObject() : ObjectRef()); }
  static void set(Ref<C>& out, const Value& v) {
    auto* o = v.as<ObjectRef>();
    if (!o) throw FieldError("expected an object path");
    // An empty reference clears the field and is no error.
    if (!*o) {
      out = nullptr;
      return;
    }
    out = (*o)->getComponent<C>();
    // By now the field has been overwritten with null, so a failed set leaves it empty rather than
    // with its old component.
    if (!out) throw FieldError("the object has no component of the field's type");
  }
};

template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static FieldType type() { return {FieldKind::Asset, typeid(A), {}, {}}; }
  static Value get(const std::shared_ptr<A>& a) { return Value(std::shared_ptr<Asset>(a)); }
  static void set(std::shared_ptr<A>& out, const Value& v) {
    auto* p = v.as<std::shared_ptr<Asset>>();
    if (!p) throw FieldError("expected an asset name");
    out = std::dynamic_pointer_cast<A>(*p);
    // A failed cast and an empty asset both give null; only the first is an error, so the incoming
    // pointer is tested too.
    if (*p && !out) throw FieldError("the asset is of another kind");
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static FieldType type() {
    return {FieldKind::List, typeid(void), {}, std::make_shared<FieldType>(FieldTraits<E>::type())};
  }
  static Value get(const std::vector<E>& list) {
    ValueList out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(FieldTraits<E>::get(e));
    return Value(std::move(out));
  }
  static void set(std::vector<E>& out, const Value& v) {
    auto* p = v.as<ValueList>();
    if (!p) throw FieldError("expected a list");
    // Built aside and moved in at the end: if item 3 of 5 has the wrong kind, the exception leaves
    // the old list whole.
    std::vector<E> result(p->size());
    for (size_t i = 0; i < p->size(); ++i) {
      // Set through a local, because an element of std::vector<bool> is a proxy that cannot bind
      // to bool&.
      E e{};
      FieldTraits<E>::set(e, (*p)[i]);
      result[i] = std::move(e);
    }
    out = std::move(result);
  }
};

/// A registered public field.
struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<Value(const Component&)> get;
  // Throws FieldError when the value does not fit the field.
  std::function<void(Component&, const Value&)> set;
};

/// A registered operation callable by name (delayed calls, bound events, animation events).
struct OperationInfo {
  std::string name;
  /// The argument it takes: monostate (none), bool, int, float, std::string or Vec2.
  size_t argumentIndex = 0;
  std::function<void(Component&, const EventArgument&)> call;
};

/// Per-frame hooks a component type overrides, as bits of TypeInfo::hooks.
enum ComponentHook : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookGui = 1u << 2,
  kAllHooks = kHookFixedUpdate | kHookUpdate | kHookGui,
};

/// The per-frame hooks T overrides (or inherits overridden): the frame loop visits nothing else.
template <class T>
constexpr uint32_t hooksOf() {
  // The type of &T::update names the class that declares the function. If T or a base below
  // Component overrides it, the type differs from void (Component::*)() and the bit is set. A type
  // overriding update and onGui gets 2 | 4 = 6; Component itself gets 0.
  uint32_t hooks = 0;
  if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) hooks |= kHookGui;
  return hooks;
}

struct TypeInfo {
  std::string name;
  /// The per-frame hooks the type overrides (ComponentHook bits).
  uint32_t hooks = kAllHooks;
  std::type_index type = typeid(void);
  // Null only at the root, where the searches stop.
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// What this type's components cast to (see Component::as).
  mutable CastCache casts;

  /// Searches this type and its bases.
  const FieldInfo* field(const std::string& fieldName) const;
  const OperationInfo* operation(const std::string& operationName) const;
  bool isA(const std::string& typeName) const;
};

/// Converts an argument for an operation taking `Arg`; throws FieldError when it cannot.
template <class Arg>
Arg operationArgument(const EventArgument& a) {
  // An argument of the exact type is used unchanged; only int and float are converted into each
  // other.
  if (auto* p = std::get_if<Arg>(&a)) return *p;
  if constexpr (std::is_same_v<Arg, float>) {
    if (auto* i = std::get_if<int>(&a)) return float(*i);
  }
  if constexpr (std::is_same_v<Arg, int>) {
    // The fraction is cut off toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return int(*f);
  }
  throw FieldError("the operation takes another kind of argument");
}

template <class T>
class TypeBuilder {
 public:
  // Both references point into the registry, so a builder must not outlive it.
  explicit TypeBuilder(TypeInfo& info, const std::map<std::type_index, TypeInfo*>& known)
      : info_(info), known_(known) {}

  /// Inherits the fields and operations of an already registered base type.
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    // The base must be registered first. Its members are not copied but found through the base
    // link, so those added to it later are found too.
    auto it = known_.find(typeid(B));
    if (it == known_.end()) throw std::logic_error("base type registered after " + info_.name);
    info_.base = it->second;
    return *this;
  }

  template <class C, class F>
  TypeBuilder& field(std::string name, F C::*member) {
    // C may be a base of T, since a pointer to an inherited member has the type of the class that
    // declares it.
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{
        std::move(name), FieldTraits<F>::type(),
        [member](const Component& c) { return FieldTraits<F>::get(static_cast<const T&>(c).*member); },
        [member](Component& c, const Value& v) { FieldTraits<F>::set(static_cast<T&>(c).*member, v); }});
    return *this;
  }

  /// A field read and written through accessors.
  template <class F, class Get, class Set>
  TypeBuilder& property(std::string name, Get get, Set set) {
    info_.fields.push_back(FieldInfo{
        std::move(name), FieldTraits<F>::type(),
        [get](const Component& c) { return FieldTraits<F>::get(get(static_cast<const T&>(c))); },
        [set](Component& c, const Value& v) {
          // Converted completely before the setter runs, so a value of the wrong kind never
          // reaches it.
          F value{};
          FieldTraits<F>::set(value, v);
          set(static_cast<T&>(c), value);
        }});
    return *this;
  }

  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)()) {
    // Index 0 stands for no argument; one passed all the same is ignored.
    info_.operations.push_back(
        {std::move(name), 0, [fn](Component& c, const EventArgument&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C, class Arg>
  TypeBuilder& op(std::string name, void (C::*fn)(Arg)) {
    using A = std::decay_t<Arg>;
    // The index is taken from a default value of the parameter type without const and reference: a
    // float gives 3, a const std::string& gives 4.
    info_.operations.push_back({std::move(name), EventArgument(A{}).index(), [fn](Component& c, const EventArgument& a) {
                                  (static_cast<T&>(c).*fn)(operationArgument<A>(a));
                                }});
    return *this;
  }

 private:
  TypeInfo& info_;
  const std::map<std::type_index, TypeInfo*>& known_;
};

/// Every component type the scene files, bound events and scripts can name.
class TypeRegistry {
 public:
  TypeRegistry();

  template <class T>
  TypeBuilder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->hooks = hooksOf<T>();
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    // The reference stays valid after the move, as the TypeInfo is on the heap and only its owning
    // pointer changes hands.
    TypeInfo& ref = *info;
    insert(std::move(info));
    return TypeBuilder<T>(ref, byType_);
  }

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<std::string> names() const;

 private:
  void insert(std::unique_ptr<TypeInfo> info);

  // Owns the descriptions; the two maps below only point to them. Nothing is removed, so pointers
  // returned by find hold as long as the registry.
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace platform
