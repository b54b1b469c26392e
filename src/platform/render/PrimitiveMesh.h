#pragma once

#include <optional>
#include <string_view>

#include "platform/render/MeshData.h"

namespace platform {

/// The built-in meshes a mesh renderer can draw.
enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// Every shape, in declaration order (for tables and caches).
inline constexpr PrimitiveShape kAllPrimitiveShapes[] = {
    PrimitiveShape::Cube,     PrimitiveShape::Sphere, PrimitiveShape::Capsule,
    PrimitiveShape::Cylinder, PrimitiveShape::Plane,  PrimitiveShape::Quad};

/// Builds the CPU geometry of the built-in shapes, all centred on the local origin:
/// cube 1 unit on a side; sphere of diameter 1; capsule and cylinder of diameter 1 and height 2
/// along y; plane 10 x 10 units in x-z facing +y (subdivided so per-pixel effects hold up);
/// quad 1 x 1 in x-y facing -z (towards a camera that looks along +z at it).
class PrimitiveMesh {
 public:
  static MeshData build(PrimitiveShape shape);

  /// Name as written in scene files ("Cube", "Sphere", ...).
  static std::string_view name(PrimitiveShape shape);
  /// The shape of a scene-file name; nothing for an unknown name.
  static std::optional<PrimitiveShape> fromName(std::string_view name);
};

}  // namespace platform
