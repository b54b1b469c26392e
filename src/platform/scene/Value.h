#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/scene/Asset.h"
#include "platform/scene/BindableEvent.h"

namespace platform {

struct Value;
using ValueList = std::vector<Value>;

/// A field value in type-erased form: what scene files, template copies and scripts exchange.
/// Component references travel as the ObjectRef of their owner.
struct Value {
  std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, ObjectRef,
               std::shared_ptr<Asset>, ValueList, BindableEvent>
      data;

  Value() = default;
  template <class T>
  Value(T v) : data(std::move(v)) {}

  template <class T>
  const T* as() const {
    return std::get_if<T>(&data);
  }
};

}  // namespace platform
