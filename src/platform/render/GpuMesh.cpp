/*
 * Uploads a mesh once into static buffers, then draws batches of instances whose data come from a
 * buffer owned elsewhere. The constructor records the per-vertex layout in the vertex array, bind
 * adds the instance pointers for one batch, and draw relies on that vertex array still being
 * bound.
 */
#include "platform/render/GpuMesh.h"

#include <cstddef>

#include "platform/render/RenderQueue.h"

namespace platform {

GpuMesh::GpuMesh(const MeshData& data)
    : vertexArray_(GlObject::create(GlObject::Kind::VertexArray)),
      vertices_(GlObject::create(GlObject::Kind::Buffer)),
      indices_(GlObject::create(GlObject::Kind::Buffer)),
      indexCount_(GLsizei(data.indices.size())) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so it has to be made while that
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = GLsizei(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
  // pointers are set only in bind, so draw must not run before it.
  for (GLuint a = 3; a < 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

void GpuMesh::bind(GLuint instanceBuffer, unsigned firstInstance) const {
  glBindVertexArray(vertexArray_.id());
  // glVertexAttribPointer captures the buffer bound here, so this has to precede the calls below.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // No base-instance draw in GL 3.3 / GLES 3: move the attribute pointers instead.
  const auto stride = GLsizei(sizeof(InstanceRecord));
  const size_t base = size_t(firstInstance) * sizeof(InstanceRecord);
  // An attribute holds at most four floats, so world is fed as four vectors 16 bytes apart, to
  // locations 3..6.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceRecord, world) +
                                                  c * 4 * sizeof(float)));
  // normal goes to locations 7..9 as three vectors 12 bytes apart; padding between them in the
  // record would break these offsets.
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceRecord, normal) +
                                                  c * 3 * sizeof(float)));
}

void GpuMesh::draw(unsigned count) const {
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

}  // namespace platform
