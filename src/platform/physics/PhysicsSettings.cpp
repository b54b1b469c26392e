/*
 * Reads the "physics" section of a scene from JSON into one PhysicsSettings asset and applies such
 * an asset to a physics world. Reading is strict: an unknown key or a malformed value throws.
 * Absent keys keep the defaults, so an empty object is valid.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneFormat.h"

#include <stdexcept>

namespace platform {
namespace {

std::shared_ptr<Asset> readSection(const nlohmann::json& section) {
  if (!section.is_object()) throw std::runtime_error("expected an object");
  auto settings = std::make_shared<PhysicsSettings>();
  settings->name = kPhysicsSettingsName;
  for (auto it = section.begin(); it != section.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (it.key() == "gravity") {
      if (!v.is_array() || v.size() != 3 || !floatOf(v[0]) || !floatOf(v[1]) || !floatOf(v[2]))
        throw std::runtime_error("gravity: expected three numbers");
      settings->gravity = {*floatOf(v[0]), *floatOf(v[1]), *floatOf(v[2])};
    } else if (it.key() == "ignoreLayerCollisions") {
      if (!v.is_array()) throw std::runtime_error("ignoreLayerCollisions: expected a list of pairs");
      for (const nlohmann::json& pair : v) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer())
          throw std::runtime_error("ignoreLayerCollisions: expected pairs of layers");
        // An integer for which intOf gives no value becomes -1, which the range check then
        // rejects.
        int a = intOf(pair[0]).value_or(-1), b = intOf(pair[1]).value_or(-1);
        if (a < 0 || a > 31 || b < 0 || b > 31)
          throw std::runtime_error("ignoreLayerCollisions: layers are 0 to 31");
        settings->ignoredLayerPairs.emplace_back(a, b);
      }
    } else {
      throw std::runtime_error("unknown field '" + it.key() + "'");
    }
  }
  return settings;
}

}  // namespace

void PhysicsSettings::applyTo(PhysicsWorld& world) const {
  world.setGravity(gravity);
  // Starting b at a visits each unordered pair once, a layer with itself included: 32 * 33 / 2 =
  // 528 calls. All pairs go on first, so those ignored by an earlier scene do not linger.
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) world.setLayersCollide(a, b, true);
  for (auto [a, b] : ignoredLayerPairs) world.setLayersCollide(a, b, false);
}

void addPhysicsSection(Engine& engine) {
  addSceneSection(engine, "physics", [](const nlohmann::json& section, const std::string&) {
    return std::vector<std::shared_ptr<Asset>>{readSection(section)};
  });
}

}  // namespace platform
