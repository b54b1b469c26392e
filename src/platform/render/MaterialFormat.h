#pragma once

// Reading the "materials" section of scene files (private to the engine layer: it sees the JSON
// library).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Material.h"

namespace platform {

/// The materials of a "materials" section, an object of materials by name:
///   "materials": {
///     "Floor": { "color": [0.75, 0.75, 0.72], "checker": { "color": [0.45, 0.45, 0.43], "tiles": 20 } },
///     "Lamp":  { "color": [1, 0.9, 0.6], "emission": [0.8, 0.7, 0.3] },
///     "Glass": { "color": [0.8, 0.9, 1, 0.4] }
///   }
/// Colours are [r, g, b] or [r, g, b, a] in 0..1 (alpha below 1 is see-through); emission is
/// [r, g, b], 0 or more; every key is optional. Throws SceneError naming the file, the material
/// and the key.
std::vector<std::shared_ptr<Material>> readMaterialSection(const nlohmann::json& section, const std::string& file);

}  // namespace platform
