/*
 * Describes the render components to the type registry, teaches the engine to read materials from
 * scene files and supplies one material that exists without any scene. Plain members are bound by
 * pointer, while the mesh shape and fog mode go through a getter and a setter that translate
 * between the enum and its name. A name that matches nothing raises a FieldError before the object
 * is touched, so it keeps its earlier value.
 */
#include "platform/render/RenderTypes.h"

#include <string>

#include "platform/render/DemoFlyCamera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialFormat.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFormat.h"

namespace platform {

namespace {

// Builds the list for the error message from kAllPrimitiveShapes, so a new shape there shows up
// without an edit here.
std::string meshNames() {
  std::string names;
  for (PrimitiveShape s : kAllPrimitiveShapes) names += (names.empty() ? "" : ", ") + std::string(PrimitiveMesh::name(s));
  return names;
}

FogMode fogModeFromName(const std::string& name) {
  // The match is exact, so "linear" is refused. A new mode has to be added both to this list and
  // to the message below, or its name could not be read back.
  for (FogMode m : {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared})
    if (name == fogModeName(m)) return m;
  throw FieldError("unknown fog mode '" + name + "'; one of Linear, Exponential, ExponentialSquared");
}

}  // namespace

void registerRenderTypes(TypeRegistry& types) {
  types.add<MeshRenderer>("MeshRenderer")
      .property<std::string>(
          "mesh", [](const MeshRenderer& r) { return std::string(PrimitiveMesh::name(r.mesh)); },
          [](MeshRenderer& r, const std::string& name) {
            auto shape = PrimitiveMesh::fromName(name);
            if (!shape) throw FieldError("unknown mesh '" + name + "'; one of " + meshNames());
            r.mesh = *shape;
          })
      .field("material", &MeshRenderer::material)
      .field("castShadows", &MeshRenderer::castShadows);
  types.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows);
  types.add<RenderSettings>("RenderSettings")
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .property<std::string>(
          "fogMode", [](const RenderSettings& s) { return std::string(fogModeName(s.fogMode)); },
          [](RenderSettings& s, const std::string& name) { s.fogMode = fogModeFromName(name); })
      .field("fogDensity", &RenderSettings::fogDensity)
      .field("fogStartDistance", &RenderSettings::fogStartDistance)
      .field("fogEndDistance", &RenderSettings::fogEndDistance)
      .field("ambientLight", &RenderSettings::ambientLight);
  types.add<DemoFlyCamera>("DemoFlyCamera")
      .field("speed", &DemoFlyCamera::speed)
      .field("lookDegreesPerUnit", &DemoFlyCamera::lookDegreesPerUnit);
}

void addRenderSections(Engine& engine) {
  addSceneSection(engine, "materials", [](const nlohmann::json& section, const std::string& file) {
    auto materials = readMaterialSection(section, file);
    // A vector of material pointers does not convert to a vector of asset pointers, so each
    // pointer is converted through the iterator range.
    return std::vector<std::shared_ptr<Asset>>(materials.begin(), materials.end());
  });
}

void addBuiltinMaterials(AssetLibrary& assets) {
  // Added without the scene-local flag, so dropSceneLocal() keeps it. A scene's own "Default",
  // added later, is found first.
  assets.add(std::make_shared<Material>("Default", glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)));
}

}  // namespace platform
