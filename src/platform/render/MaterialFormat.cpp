/*
 * Turns the JSON of a scene file's materials into Material objects, one per key of the section.
 * Each value passes through a chain of small readers that check shape and range before storing, so
 * an absent key keeps the default of Material. The readers know only the key at fault;
 * readMaterialSection adds the file and material name on the way out. One bad entry abandons the
 * whole section, and no partial list is returned.
 */
#include "platform/render/MaterialFormat.h"

#include <stdexcept>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneFormat.h"

namespace platform {

using nlohmann::json;

namespace {

// Carries a reader's complaint up to readMaterialSection, which rethrows it as a SceneError, so
// callers need to handle one type.
struct BadMaterial : std::runtime_error {
  using std::runtime_error::runtime_error;
};

glm::vec4 colour(const json& j, const std::string& key) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw BadMaterial(key + ": expected [r, g, b] or [r, g, b, a]");
  // Starting from ones makes a three-number colour opaque: [0.8, 0.9, 1] becomes (0.8, 0.9, 1, 1).
  glm::vec4 c(1.0f);
  for (size_t i = 0; i < j.size(); ++i) {
    auto n = floatOf(j[i]);
    if (!n) throw BadMaterial(key + ": expected numbers");
    const float v = *n;
    // Negating the in-range test rejects NaN as well, which would slip past v < 0 || v > 1.
    if (!(v >= 0.0f && v <= 1.0f)) throw BadMaterial(key + ": each component lies in 0..1");
    c[int(i)] = v;
  }
  return c;
}

glm::vec3 emission(const json& j) {
  if (!j.is_array() || j.size() != 3) throw BadMaterial("emission: expected [r, g, b]");
  glm::vec3 e;
  for (size_t i = 0; i < 3; ++i) {
    auto n = floatOf(j[i]);
    // There is no upper limit here, unlike colours: emission may exceed 1.
    if (!n || !(*n >= 0.0f)) throw BadMaterial("emission: expected numbers of 0 or more");
    e[int(i)] = *n;
  }
  return e;
}

void readChecker(const json& j, Material& m) {
  if (!j.is_object()) throw BadMaterial("checker: expected { \"color\": [...], \"tiles\": n }");
  // The object's presence alone turns the pattern on, so an empty one gives the default second
  // colour and one tile.
  m.texture = MaterialTexture::Checker;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "color") {
      m.checkerColor = colour(it.value(), "checker.color");
    } else if (it.key() == "tiles") {
      auto n = floatOf(it.value());
      if (!n || !(*n > 0.0f)) throw BadMaterial("checker.tiles: expected a number above 0");
      m.checkerTiles = *n;
    } else {
      throw BadMaterial("checker: unknown key '" + it.key() + "'");
    }
  }
}

std::shared_ptr<Material> readMaterial(const json& j) {
  if (!j.is_object()) throw BadMaterial("expected an object of color, checker, emission");
  auto m = std::make_shared<Material>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "color") m->color = colour(it.value(), "color");
    else if (it.key() == "emission") m->emission = emission(it.value());
    else if (it.key() == "checker") readChecker(it.value(), *m);
    else throw BadMaterial("unknown key '" + it.key() + "'");
  }
  return m;
}

}  // namespace

std::vector<std::shared_ptr<Material>> readMaterialSection(const json& section, const std::string& file) {
  if (!section.is_object()) throw SceneError(file + ": section 'materials': expected materials by name");
  std::vector<std::shared_ptr<Material>> out;
  // nlohmann::json keeps object keys sorted, so the result is in name order, not file order.
  for (auto it = section.begin(); it != section.end(); ++it) {
    if (it.key().empty()) throw SceneError(file + ": section 'materials': a material needs a name");
    try {
      auto m = readMaterial(it.value());
      m->name = it.key();
      out.push_back(std::move(m));
    } catch (const BadMaterial& e) {
      throw SceneError(file + ": material '" + it.key() + "': " + e.what());
    }
  }
  return out;
}

}  // namespace platform
