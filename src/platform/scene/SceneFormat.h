#pragma once

// Scene-file reading shared inside the engine layer (the JSON library stays out of public headers).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

class Engine;

/// Reads one top-level section of a scene file ("materials", "clips") into assets. Throws
/// SceneError naming the file and the entry when the section is malformed.
using SceneSectionReader =
    std::function<std::vector<std::shared_ptr<Asset>>(const nlohmann::json& section, const std::string& file)>;

struct SceneSection {
  SceneSectionReader read;
};

/// Lets a module read its own section of every scene file.
void addSceneSection(Engine& engine, const std::string& key, SceneSectionReader reader);

/// How a value's references are looked up while it is read.
struct ValueResolver {
  std::function<ObjectRef(const std::string& path)> object;
  std::function<std::shared_ptr<Asset>(std::type_index type, const std::string& name)> asset;
  std::function<const TypeInfo*(const std::string& name)> type;
};

/// The number as a float when it is one and fits (a double beyond float range has no float value).
std::optional<float> floatOf(const nlohmann::json& json);
/// The number as an int when it is a whole number that fits.
std::optional<int> intOf(const nlohmann::json& json);

/// Converts JSON to a field value of the given type; throws FieldError with a short reason.
Value valueFromJson(const nlohmann::json& json, const FieldType& type, const ValueResolver& resolve);

}  // namespace platform
