#pragma once

#include <string>

#include "platform/render/RenderFrame.h"

namespace platform {

/// Which features a lit program is compiled with. Each feature is compiled in or out rather
/// than branched on, so a software rasteriser pays only for what a frame uses.
struct ShaderVariant {
  bool shadows = false;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  bool checker = false;
  /// Wholly in a caster's shadow: the light adds nothing, no map lookup needed.
  bool inShadow = false;
  /// Fog blended per vertex (with fog on): for faces whose depth range is small enough.
  bool fogPerVertex = false;
  /// A mesh whose triangles each have one normal (MeshData::facesAreFlat): the colour terms
  /// worked out per vertex are passed flat, not interpolated. Ignored where fog per vertex is
  /// folded into them, as it differs from corner to corner.
  bool flatFaces = false;

  /// The fog is folded into the vertex terms.
  bool fogAtVertices() const { return fog && fogPerVertex; }
  /// The colour terms are passed flat. A checker keeps its per-vertex fog apart from its two
  /// colours (the pixel picks one), so they stay flat with it.
  bool flatTerms() const { return flatFaces && (checker || !fogAtVertices()); }

  /// 0..127, for a table of compiled programs.
  int index() const {
    return (shadows ? 1 : 0) | (checker ? 2 : 0) | (fog ? 4 + 4 * int(fogMode) : 0) | (inShadow ? 16 : 0) |
           (fogAtVertices() ? 32 : 0) | (flatTerms() ? 64 : 0);
  }
  static constexpr int kCount = 128;
};

/// GLSL sources of the renderer's programs without their version line, which GlProgram puts
/// first for the context (GLSL 330 core or ES 300); the bodies keep to what both have.
class RenderShaders {
 public:
  static std::string litVertex(const ShaderVariant& variant);
  static std::string litFragment(const ShaderVariant& variant);
  static std::string depthVertex();
  static std::string depthFragment();
};

}  // namespace platform
