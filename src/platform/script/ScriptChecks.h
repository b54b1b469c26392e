#pragma once

#include <string>

#include "platform/scene/TypeRegistry.h"
#include "platform/script/Script.h"
#include "platform/script/ScriptVocabulary.h"

namespace platform {

class Engine;
class SettingsStore;

/// What scripts read and write in the running game: objects by scene path, registered fields
/// (plus Transform.position, localPosition, eulerAngles, localEulerAngles, localScale), the
/// settings store and the shorthands (level, door, player) for the fields the game's vocabulary
/// names.
///
/// A script mistake throws std::runtime_error with the reason; a target that is not there at the
/// moment (no object at a path, no such component on it) throws MissingTarget.
class ScriptChecks {
 public:
  /// A field a script names, found in the registry.
  struct Slot {
    const FieldInfo* info = nullptr;  ///< null for the Transform pseudo-fields
    int transformField = -1;
    /// One coordinate (0 x, 1 y, 2 z) of the Transform pseudo-field ("position.y"); -1 for all.
    int axis = -1;
    FieldType type;
    std::string component;
    std::string field;
  };

  struct Outcome {
    bool holds = false;
    /// What was found, for "expected ..., got ..." ("2.5", "inactive", "closed").
    std::string got;
  };

  /// The field `component.field`; throws when the type or the field is not registered.
  static Slot slot(const TypeRegistry& types, const std::string& component, const std::string& field);

  /// Checks an expression's names and value against the registry before the script runs.
  static void validate(const ScriptExpression& e, const TypeRegistry& types, const SettingsStore* settings,
                       const ScriptVocabulary& words);
  /// Checks a `set` before the script runs.
  static void validateSet(const ScriptCommand& c, const TypeRegistry& types);

  static Outcome evaluate(const ScriptExpression& e, Engine& engine, const SettingsStore* settings,
                          const ScriptVocabulary& words);
  /// Writes `value` (script text) into the field of the object at `path`.
  static void write(Engine& engine, const ScriptCommand& c);

  /// The object at a scene path; inactive objects count, destroyed ones do not.
  static Object& object(Engine& engine, const std::string& path);
  /// The first object tagged `tag`, active or not.
  static Object* tagged(Engine& engine, const std::string& tag);
};

}  // namespace platform
