#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/scene/TypeRegistry.h"
#include "platform/scene/Value.h"

namespace platform {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

/// "==", "!=", "<", "<=", ">", ">="; empty for anything else.
std::optional<CompareOp> compareOpFromText(std::string_view text);
std::string_view compareOpText(CompareOp op);

/// A value a script names is missing at the moment: an object path that resolves to nothing,
/// an object without the component. Scripts treat it as an error; wait-until keeps waiting.
class MissingTarget : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Field values as scripts write them: true/false, whole numbers, numbers, strings, vectors as
/// x,y,z, object paths (or null), asset names. Lists and events have no script form.
class FieldText {
 public:
  /// Numbers (and vector components) within this of each other compare equal.
  static constexpr double kTolerance = 1e-4;

  struct Resolver {
    /// The object at a scene path, or null.
    std::function<ObjectRef(const std::string& path)> object;
    /// The asset of a type by name, or null.
    std::function<std::shared_ptr<Asset>(std::type_index type, const std::string& name)> asset;
  };

  /// Why `text` cannot be a value of this type, or nothing when it can (references are not
  /// looked up). For checking a script before it runs.
  static std::optional<std::string> check(std::string_view text, const FieldType& type);

  /// The value `text` stands for. Throws FieldError when it does not fit the type and
  /// MissingTarget when a path or asset name resolves to nothing.
  static Value parse(std::string_view text, const FieldType& type, const Resolver& resolve);

  /// The script form of a value ("true", "3", "0.5", "1,2,3", "Room/Door", "null").
  static std::string format(const Value& value);

  /// Whether scripts can compare values of this kind with the operator: order needs numbers;
  /// every kind with a script form takes == and !=.
  static bool supports(FieldKind kind, CompareOp op);

  /// actual OP expected, numbers within kTolerance counting as equal.
  static bool compare(const Value& actual, CompareOp op, const Value& expected);

  /// Strict whole-token number parsing shared by the script parser: finite only, a leading +
  /// allowed.
  static std::optional<double> toNumber(std::string_view text);
  static std::optional<long long> toWhole(std::string_view text);
  /// Shortest text that reads back as exactly the same number.
  static std::string number(double value);
  static std::string number(float value);
};

}  // namespace platform
