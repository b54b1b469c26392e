/*
 * Draws a RenderFrame with OpenGL. Each frame the queue sorts the items into batches over one
 * shared instance buffer; the shadow maps are then brought up to date, and the opaque and after
 * them the transparent batches are drawn, either straight to the window or into a smaller target
 * that is blown up onto it. Programs are compiled when a variant is first needed, and the depth of
 * resting casters is kept between frames under a signature. All of it needs the GL context
 * current, from construction on.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <cstring>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Signature.h"

namespace platform {
namespace {

/// Where the scene is drawn when it is drawn smaller than the screen: a colour and a depth
/// texture, blown up onto the window afterwards.
class ScaledTarget {
 public:
  // Needs a size of at least 1 by 1. It changes the texture and framebuffer bindings and leaves
  // framebuffer 0 bound, so the caller binds framebuffer() before drawing. The textures are only
  // attached and blitted, never sampled, hence no filter settings.
  explicit ScaledTarget(glm::ivec2 size)
      : size_(size),
        color_(GlObject::create(GlObject::Kind::Texture)),
        depth_(GlObject::create(GlObject::Kind::Texture)),
        framebuffer_(GlObject::create(GlObject::Kind::Framebuffer)) {
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("scaled scene framebuffer is incomplete");
  }
  glm::ivec2 size() const { return size_; }
  GLuint framebuffer() const { return framebuffer_.id(); }

 private:
  glm::ivec2 size_;
  GlObject color_, depth_, framebuffer_;
};

/// The pixels the instances of a batch can reach on a framebuffer of `size`: the corners of their
/// bounds projected, rounded out by a pixel; all of it when one lies behind the camera.
PixelRect screenBounds(const RenderBatch& b, const std::vector<InstanceRecord>& instances, const glm::mat4& viewProjection,
                       glm::ivec2 size) {
  const PixelRect all{glm::ivec2(0), size};
  const MeshBounds& local = RenderQueue::bounds(b.mesh);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
    const glm::mat4 clip = viewProjection * glm::make_mat4(instances[i].world);
    // The three bits of the number choose min or max per axis: corner 5 is binary 101, so max x,
    // min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec4 p = clip * glm::vec4(corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                                           corner & 4 ? local.max.z : local.min.z, 1.0f);
      // Dividing by a w near zero or below it would throw the point far off or mirror it, making
      // the bounds too small. Written as a negation so that NaN also takes this way out.
      if (!(p.w > 1e-4f)) return all;
      const glm::vec2 ndc = glm::vec2(p) / p.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
  }
  const glm::vec2 half = glm::vec2(size) * 0.5f;
  // Maps -1..1 to pixels. On a width of 800, x from -0.5 to 0.25 becomes 200 to 500, and with the
  // extra pixel 199 to 501.
  const glm::vec2 from = glm::floor((lo + 1.0f) * half) - 1.0f, to = glm::ceil((hi + 1.0f) * half) + 1.0f;
  // Floats this large, or NaN, must not reach the integer conversion below, so such a batch counts
  // as covering everything.
  if (!(glm::all(glm::greaterThan(from, glm::vec2(-1e6f))) && glm::all(glm::lessThan(to, glm::vec2(1e6f))))) return all;
  return PixelRect{glm::ivec2(from), glm::ivec2(to)}.clippedTo(size);
}

}  // namespace

// Settles on a single rectangle, the largest after clipping, because bandsAround can only go round
// one. It is dropped when it covers less than one part in kMinHiddenShare of the framebuffer,
// where the extra draws would not pay.
PixelRect Renderer::hiddenArea(const std::vector<PixelRect>& hidden, glm::ivec2 framebufferPixels, float scale) {
  // Drawn smaller, a scene pixel is blown up over several window pixels, some of them uncovered.
  if (!(scale >= 1.0f)) return {};
  PixelRect best;
  for (const PixelRect& h : hidden) {
    const PixelRect on = h.clippedTo(framebufferPixels);
    if (on.area() > best.area()) best = on;
  }
  const long long screen = (long long)framebufferPixels.x * framebufferPixels.y;
  // The empty test matters for a framebuffer of zero size, where 0 >= 0 would pass.
  return best.area() * kMinHiddenShare >= screen && !best.empty() ? best : PixelRect{};
}

// Expects a rectangle already clipped to the framebuffer. Hiding (100, 200)..(500, 400) on 800 x
// 600 gives full-width bands for y 0..200 and 400..600, and between them x 0..100 and 500..800.
// The bands must not overlap: a transparent surface would be blended twice where they did.
std::vector<PixelRect> Renderer::bandsAround(const PixelRect& hidden, glm::ivec2 framebufferPixels) {
  const glm::ivec2 fb = framebufferPixels;
  const PixelRect h = hidden;
  std::vector<PixelRect> bands{{{0, 0}, {fb.x, h.min.y}},
                               {{0, h.max.y}, fb},
                               {{0, h.min.y}, {h.min.x, h.max.y}},
                               {{h.max.x, h.min.y}, {fb.x, h.max.y}}};
  // A rectangle touching an edge leaves a band without area; with the whole framebuffer hidden no
  // band is left.
  std::erase_if(bands, [](const PixelRect& b) { return b.empty(); });
  return bands;
}

struct Renderer::Impl {
  float scale = 1.0f;
  std::optional<ScaledTarget> scaled;
  // Indexed by the shape's enum value, like flatFaces, so kAllPrimitiveShapes must list the shapes
  // in enum order.
  std::vector<GpuMesh> meshes;
  std::vector<bool> flatFaces;  // by mesh
  // One slot per ShaderVariant::index(), empty until that variant is first drawn.
  std::array<std::unique_ptr<GlProgram>, ShaderVariant::kCount> lit;
  GlProgram depth{RenderShaders::depthVertex(), RenderShaders::depthFragment()};
  GlObject instanceBuffer = GlObject::create(GlObject::Kind::Buffer);
  RenderQueue queue;
  RenderStats stats;
  int shadowSize = 1024;
  // Resting casters' depth, kept while they rest; moving casters are drawn each frame over a
  // copy of it, so a walking player does not cost a whole shadow pass.
  std::optional<ShadowMap> restingMap, frameMap;
  std::optional<uint64_t> restingSignature;  // what restingMap holds; empty when stale
  // restingMap's depth in memory, so the queue can find items that several casters together
  // keep in shadow. GL ES cannot read depth back.
  RestingDepth restingDepth;
  // The first says whether the context can read depth, the second whether the caller allows it;
  // both must hold.
  bool depthReadable = false, depthReadback = true;
  unsigned long long frameNumber = 0;
  std::vector<PixelRect> reach;  // by batch, while drawing in bands
  std::vector<bool> drawn;

  Impl() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // GL ES contexts start their version string with these nine characters, desktop ones with the
    // number. A null string counts as not readable.
    depthReadable = version && std::strncmp(version, "OpenGL ES", 9) != 0;
    for (PrimitiveShape s : kAllPrimitiveShapes) {
      const MeshData data = PrimitiveMesh::build(s);
      meshes.emplace_back(data);
      flatFaces.push_back(data.facesAreFlat());
    }
  }

  // Variants that compile to the same source share a slot, because index() uses the derived fog
  // and flat flags: a flat-faced mesh with folded vertex fog lands where a round one does. A
  // filled slot is never replaced, so the returned reference stays good.
  GlProgram& program(const ShaderVariant& v) {
    auto& slot = lit[size_t(v.index())];
    if (!slot)
      slot = std::make_unique<GlProgram>(RenderShaders::litVertex(v), RenderShaders::litFragment(v));
    return *slot;
  }

  void drawCasters(const ShadowMap& map, const std::vector<RenderBatch>& casters, const glm::mat4& lightMatrix,
                   bool clear) {
    map.beginPass();
    // Skipped for moving casters, whose map already holds the copied depth of the resting ones.
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, so that a lit surface does not shadow itself
    // through rounding.
    glPolygonOffset(1.5f, 2.0f);
    depth.use();
    depth.set("uLightViewProjection", lightMatrix);
    for (const RenderBatch& b : casters) {
      const GpuMesh& mesh = meshes[size_t(b.mesh)];
      mesh.bind(instanceBuffer.id(), b.firstInstance);
      mesh.draw(b.instanceCount);
      ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats.shadowPass = true;
  }

  /// Brings the shadow maps up to date; returns the one to sample.
  void readRestingDepth(const glm::mat4& lightMatrix, float normalOffset) {
    // Reading back makes the CPU wait for the GPU, so this runs only after the resting map was
    // redrawn, not each frame.
    const int size = restingMap->size();
    restingDepth.depth.resize(size_t(size) * size_t(size));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, restingMap->framebuffer());
    // Set here because capture() leaves it at 1. Rows of 4-byte floats have no padding either way,
    // so the vector is filled without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, restingDepth.depth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    restingDepth.size = size;
    restingDepth.lightMatrix = lightMatrix;
    restingDepth.normalOffset = normalOffset;
    restingDepth.casters = queue.restingSignature();
    // Marks the contents as new once the depth and everything describing it are in place.
    ++restingDepth.generation;
  }

  const ShadowMap& updateShadows(const glm::mat4& lightMatrix, float normalOffset) {
    // The resting map depends on its casters, the light matrix and the map size, so all three go
    // into the signature. A light matrix that changes with the scene's bounds therefore forces a
    // redraw even if no resting caster moved.
    uint64_t signature = queue.restingSignature();
    signature = mixSignature(signature, &lightMatrix[0][0], sizeof lightMatrix);
    signature = mixSignature(signature, &shadowSize, sizeof shadowSize);
    if (!restingMap) restingMap.emplace(shadowSize);
    // An empty signature differs from every value, which is how the setters force a redraw.
    if (restingSignature != signature) {
      drawCasters(*restingMap, queue.restingCasters(), lightMatrix, true);
      restingSignature = signature;
      if (depthReadable && depthReadback) readRestingDepth(lightMatrix, normalOffset);
    }
    // With nothing moving the resting map is sampled directly, and the copy is saved.
    if (queue.movingCasters().empty()) return *restingMap;
    if (!frameMap) frameMap.emplace(shadowSize);
    frameMap->copyFrom(*restingMap);
    drawCasters(*frameMap, queue.movingCasters(), lightMatrix, false);
    return *frameMap;
  }

  /// Draws the batches, or with `bands` only inside them: each band scissored, each batch only in
  /// the bands its bounds reach, in the same order.
  void drawBatches(const std::vector<RenderBatch>& batches, const RenderFrame& frame,
                   bool shadows, const glm::mat4& lightMatrix, float normalOffset,
                   const std::vector<PixelRect>& bands, glm::ivec2 framebufferPixels) {
    // No bands means no restriction: each batch is drawn once and counted.
    if (bands.empty()) {
      for (const RenderBatch& b : batches) drawBatch(b, frame, shadows, lightMatrix, normalOffset, true);
      return;
    }
    reach.clear();
    drawn.assign(batches.size(), false);
    for (const RenderBatch& b : batches)
      reach.push_back(screenBounds(b, queue.instances(), frame.camera.viewProjection(), framebufferPixels));
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& band : bands) {
      // GL wants a width and height here, not the far corner.
      glScissor(band.min.x, band.min.y, band.max.x - band.min.x, band.max.y - band.min.y);
      for (size_t i = 0; i < batches.size(); ++i)
        if (reach[i].overlaps(band)) {
          // Counted only in the first band it reaches. Keeping the batch order inside each band
          // keeps blending right, since no pixel belongs to two bands.
          drawBatch(batches[i], frame, shadows, lightMatrix, normalOffset, !drawn[i]);
          drawn[i] = true;
        }
    }
    // Left on, the scissor would also cut the blit and the next frame's clears.
    glDisable(GL_SCISSOR_TEST);
  }

  /// One batch; `tally` counts it in the stats (a batch drawn in several bands counts once).
  void drawBatch(const RenderBatch& b, const RenderFrame& frame, bool shadows, const glm::mat4& lightMatrix,
                 float normalOffset, bool tally) {
    const Material& m = *b.material;
    ShaderVariant v;
    // When the frame has no shadows both flags stay off whatever the queue chose, and the batch is
    // fully lit. Otherwise at most one is set, so a batch known to be in shadow pays for no
    // lookup.
    v.shadows = shadows && b.shadow == ShadowLookup::Map;
    v.inShadow = shadows && b.shadow == ShadowLookup::InShadow;
    v.fog = frame.fog.enabled;
    v.fogMode = frame.fog.mode;
    v.fogPerVertex = b.fogPerVertex;
    v.checker = m.texture == MaterialTexture::Checker;
    v.flatFaces = flatFaces[size_t(b.mesh)];
    GlProgram& p = program(v);
    p.use();
    // Uniforms keep their values in the program, so those shared by the whole frame are set by the
    // first batch that uses it. Ten batches of one variant set them once.
    if (p.frameStamp != frameNumber) {
      p.frameStamp = frameNumber;
      p.set("uViewProjection", frame.camera.viewProjection());
      const bool lit = frame.light.has_value();
      // A zero direction cannot be normalised without giving NaN, so it falls back to straight
      // down.
      const glm::vec3 dir = lit && glm::length(frame.light->direction) > 0
                                ? glm::normalize(frame.light->direction)
                                : glm::vec3(0, -1, 0);
      p.set("uToLight", -dir);
      // Without a light its colour is black, which leaves ambient and emission.
      p.set("uLightColor", lit ? frame.light->color * frame.light->intensity : glm::vec3(0));
      p.set("uAmbient", frame.ambient);
      p.set("uFogColor", frame.fog.color);
      p.set("uFogParams", glm::vec3(frame.fog.density, frame.fog.startDistance,
                                    frame.fog.endDistance));
      if (shadows) {
        p.set("uLightViewProjection", lightMatrix);
        p.set("uShadowNormalOffset", normalOffset);
        // The texture unit that render() binds the shadow map to.
        p.set("uShadowMap", 0);
      }
    }
    p.set("uColor", m.color);
    p.set("uEmission", m.emission);
    if (v.checker) {
      p.set("uCheckerColor", m.checkerColor);
      p.set("uCheckerTiles", m.checkerTiles);
    }
    const GpuMesh& mesh = meshes[size_t(b.mesh)];
    mesh.bind(instanceBuffer.id(), b.firstInstance);
    mesh.draw(b.instanceCount);
    ++stats.drawCalls;
    // A batch of 12 instances drawn in three bands adds 3 draw calls but only 12 instances.
    if (!tally) return;
    stats.instances += int(b.instanceCount);
    if (v.fogAtVertices()) ++stats.fogPerVertex;
    if (v.inShadow) ++stats.inShadow;
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

const RenderStats& Renderer::lastStats() const { return impl_->stats; }

// Out-of-range sizes are clamped, so 8192 becomes 4096. The old maps are dropped and made anew
// when next needed; the signature goes with them, as the new map starts without any casters in it.
void Renderer::setShadowMapSize(int pixels) {
  const int size = std::clamp(pixels, 64, 4096);
  if (size == impl_->shadowSize) return;
  impl_->shadowSize = size;
  impl_->restingMap.reset();
  impl_->frameMap.reset();
  impl_->restingSignature.reset();
}

void Renderer::setFogPerVertex(bool allowed) { impl_->queue.setFogPerVertex(allowed); }

void Renderer::setShadowDepthReadback(bool allowed) {
  if (allowed == impl_->depthReadback) return;
  impl_->depthReadback = allowed;
  // The readback happens only when the resting map is redrawn, so the signature has to go.
  impl_->restingSignature.reset();  // read it on the next frame, or forget it
  impl_->restingDepth = {};
}

void Renderer::finish() { glFinish(); }

void Renderer::render(const RenderFrame& frame, glm::ivec2 framebufferPixels) {
  Impl& r = *impl_;
  ++r.frameNumber;
  r.stats = {};
  // The queue works with depth read in an earlier frame, because updateShadows() runs after the
  // build. Null tells it there is none.
  r.queue.setRestingDepth(r.depthReadable && r.depthReadback ? &r.restingDepth : nullptr);
  r.queue.build(frame, r.shadowSize);
  r.stats.culled = r.queue.culledCount();

  const auto& instances = r.queue.instances();
  glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer.id());
  // Uploaded before the shadow pass, since casters and visible batches both draw from this buffer
  // by their firstInstance.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceRecord)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The depth clear further down obeys this mask, so it must be on by then.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  const bool shadows = frame.light && frame.light->shadows &&
                       !(r.queue.restingCasters().empty() && r.queue.movingCasters().empty());
  glm::mat4 lightMatrix(1.0f);
  float normalOffset = 0.0f;
  const ShadowMap* shadowMap = nullptr;
  if (shadows) {
    lightMatrix = lightViewProjection(frame.light->direction, r.queue.sceneMin(), r.queue.sceneMax());
    // One texel of the map in world units, from the orthographic scale.
    const glm::vec3 row0(lightMatrix[0][0], lightMatrix[1][0], lightMatrix[2][0]);
    // The row's length is the scale from world units to clip space, which is 2 wide. A length of
    // 0.1 means the map spans 20 units, so at 1024 pixels a texel is about 0.0195 and the offset
    // 0.029.
    const float texel = 2.0f / std::max(glm::length(row0), 1e-6f) / float(r.shadowSize);
    normalOffset = texel * 1.5f;
    shadowMap = &r.updateShadows(lightMatrix, normalOffset);
  }

  // Below full scale the scene is drawn into a smaller target and blown up afterwards; the
  // screen UI is drawn after this, at the window's own resolution.
  const glm::ivec2 scenePixels =
      r.scale < 1.0f ? glm::max(glm::ivec2(glm::vec2(framebufferPixels) * r.scale + 0.5f), glm::ivec2(1))
                     : framebufferPixels;
  // A window of 1280 x 720 at scale 0.7 is drawn at 896 x 504. A tiny window can round back to its
  // own size, and is then drawn directly.
  if (scenePixels != framebufferPixels) {
    if (!r.scaled || r.scaled->size() != scenePixels) r.scaled.emplace(scenePixels);
    glBindFramebuffer(GL_FRAMEBUFFER, r.scaled->framebuffer());
  } else {
    // Besides freeing the textures, this tells the end of the frame that there is nothing to blow
    // up.
    r.scaled.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, scenePixels.x, scenePixels.y);
  glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, frame.clearColor.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (shadows) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap->texture());
  }
  // Where the screen UI covers the picture opaquely the scene is not drawn at all: the batches go
  // in bands round it, which costs a few more draws and saves shading every pixel under it.
  const PixelRect hidden = scenePixels == framebufferPixels ? hiddenArea(frame.hidden, framebufferPixels, r.scale)
                                                            : PixelRect{};
  const std::vector<PixelRect> bands = hidden.empty() ? std::vector<PixelRect>{} : bandsAround(hidden, framebufferPixels);
  r.stats.hiddenPixels = hidden.area();
  r.drawBatches(r.queue.opaque(), frame, shadows, lightMatrix, normalOffset, bands, framebufferPixels);
  if (!r.queue.transparent().empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth, but do not hide one another.
    glDepthMask(GL_FALSE);
    r.drawBatches(r.queue.transparent(), frame, shadows, lightMatrix, normalOffset, bands, framebufferPixels);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  if (r.scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.scaled->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering is allowed for colour only, so the depth stays behind.
    glBlitFramebuffer(0, 0, scenePixels.x, scenePixels.y, 0, 0, framebufferPixels.x, framebufferPixels.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, framebufferPixels.x, framebufferPixels.y);
    // The window's own depth never received this scene, so old values are removed before anything
    // else draws.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

void Renderer::setRenderScale(float scale) {
  // Zero or less gives kMinRenderScale; NaN and infinity give full scale.
  impl_->scale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

float Renderer::renderScale() const { return impl_->scale; }

// Reads the window's framebuffer, so with a smaller scene target the picture is only there once
// render() has blitted it.
Image Renderer::capture(glm::ivec2 size) const {
  Image image(size.x, size.y);
  if (image.empty()) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> rows(image.bytes().size());
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; the image keeps the top row first.
  const size_t stride = size_t(size.x) * 4;
  // With three rows, GL's row 0 goes to image row 2.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(image.bytes().data() + size_t(size.y - 1 - y) * stride, rows.data() + size_t(y) * stride,
                stride);
  // Blending may leave the framebuffer's alpha below one; a screenshot is opaque.
  for (size_t i = 3; i < image.bytes().size(); i += 4) image.bytes()[i] = 255;
  return image;
}

}  // namespace platform
