#pragma once

namespace platform {

class AssetLibrary;
class Engine;
class TypeRegistry;

/// Registers MeshRenderer (mesh, material, castShadows), Light (color, intensity, shadows),
/// RenderSettings (fog, fogColor, fogMode, fogDensity, fogStartDistance, fogEndDistance,
/// ambientLight) and DemoFlyCamera (speed, lookDegreesPerUnit).
void registerRenderTypes(TypeRegistry& types);

/// Lets scene files define materials in a "materials" section (see MaterialFormat.h).
void addRenderSections(Engine& engine);

/// Adds the built-in material "Default" (plain light grey).
void addBuiltinMaterials(AssetLibrary& assets);

}  // namespace platform
