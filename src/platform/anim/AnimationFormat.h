#pragma once

// Reading the animation sections of scene files (private to the engine layer: it sees the JSON
// library).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace platform {

/// The clips of a "clips" section; throws SceneError naming the file, the clip and the place.
std::vector<std::shared_ptr<AnimationClip>> readClipSection(const nlohmann::json& section, const std::string& file);

/// Finds a clip by name for a controller's state; null when there is none.
using ClipLookup = std::function<std::shared_ptr<AnimationClip>(const std::string& name)>;

/// The controllers of a "controllers" section; throws SceneError naming the file, the controller
/// and the place.
std::vector<std::shared_ptr<AnimatorController>> readControllerSection(const nlohmann::json& section,
                                                                       const std::string& file,
                                                                       const ClipLookup& clipNamed);

}  // namespace platform
