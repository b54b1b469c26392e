#pragma once
// Internal to the renderer (includes the GL loader).

#include "platform/render/GlObject.h"
#include "platform/render/MeshData.h"

namespace platform {

/// A mesh in GL buffers with its vertex array. Attributes 0..2 are position, normal and uv;
/// 3..9 are read per instance from the renderer's instance buffer (see InstanceRecord).
class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);

  /// Binds the vertex array and points the instance attributes at `instanceBuffer` from the
  /// record `firstInstance` on.
  void bind(GLuint instanceBuffer, unsigned firstInstance) const;
  /// Draws `count` instances of the bound mesh.
  void draw(unsigned count) const;

 private:
  GlObject vertexArray_, vertices_, indices_;
  GLsizei indexCount_ = 0;
};

}  // namespace platform
