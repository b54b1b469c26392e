#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtx/component_wise.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>

#include "platform/camera/Frustum.h"
#include "platform/render/Signature.h"

namespace platform {
namespace {

void writeInstance(InstanceRecord& out, const glm::mat4& world) {
  std::memcpy(out.world, &world[0][0], sizeof out.world);
  const glm::mat3 m(world);
  const float det = glm::determinant(m);
  // A zero scale has no inverse; such an item is flat and its normals hardly matter.
  const glm::mat3 normal = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(m)) : m;
  std::memcpy(out.normal, &normal[0][0], sizeof out.normal);
}

std::array<MeshBounds, std::size(kAllPrimitiveShapes)> makeBounds() {
  std::array<MeshBounds, std::size(kAllPrimitiveShapes)> all;
  for (PrimitiveShape s : kAllPrimitiveShapes) {
    const MeshData mesh = PrimitiveMesh::build(s);
    glm::vec3 edge(0.0f);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k)
        edge = glm::max(edge, glm::abs(mesh.vertices[mesh.indices[t + k]].position -
                                       mesh.vertices[mesh.indices[t + (k + 1) % 3]].position));
    all[size_t(s)] = {mesh.boundsMin(), mesh.boundsMax(), edge};
  }
  return all;
}

/// The light's frame, turning only: x right, y up, z along the way the light travels.
glm::mat3 lightRotation(const glm::vec3& direction) {
  const glm::vec3 forward = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, -1, 0);
  const glm::vec3 upHint = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Left-handed basis like every other camera of ours: right = up x forward.
  const glm::vec3 right = glm::normalize(glm::cross(upHint, forward));
  const glm::vec3 up = glm::cross(forward, right);
  return glm::transpose(glm::mat3(right, up, forward));
}

}  // namespace

RenderQueue::RenderQueue() = default;

const MeshBounds& RenderQueue::bounds(PrimitiveShape shape) {
  static const auto table = makeBounds();  // immutable after first use
  return table[size_t(shape)];
}

bool RenderQueue::isMoving(uint64_t id, const glm::mat4& world) {
  if (id == 0) return false;
  auto [it, added] = motion_.try_emplace(id, Motion{world, frame_, frame_, false});
  Motion& m = it->second;
  if (!added && m.world != world) {
    m.world = world;
    m.lastMoved = frame_;
    m.moved = true;
  }
  m.lastSeen = frame_;
  return m.moved && frame_ - m.lastMoved < kRestFrames;
}

void RenderQueue::addCasterBatches(const RenderFrame& frame, std::vector<uint32_t>& items,
                                   std::vector<RenderBatch>& out) {
  // Only the mesh matters for depth, so one batch per mesh.
  std::stable_sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) {
    return int(frame.items[a].mesh) < int(frame.items[b].mesh);
  });
  for (uint32_t i : items) {
    const DrawItem& item = frame.items[i];
    if (out.empty() || out.back().mesh != item.mesh)
      out.push_back({item.mesh, nullptr, uint32_t(instances_.size()), 0});
    ++out.back().instanceCount;
    writeInstance(instances_.emplace_back(), item.world);
  }
}

void RenderQueue::build(const RenderFrame& frame, int shadowMapSize) {
  ++frame_;
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  resting_.clear();
  moving_.clear();
  cull(frame);
  dropBuried(frame);
  markShadowFree(frame, shadowMapSize);
  markFogPerVertex(frame);
  batchOpaque(frame);
  sortSeeThrough(frame);
  instances_.reserve(instances_.size() + restingItems_.size() + movingItems_.size());
  addCasterBatches(frame, restingItems_, resting_);
  addCasterBatches(frame, movingItems_, moving_);
}

void RenderQueue::cull(const RenderFrame& frame) {
  visible_.clear();
  seeThrough_.clear();
  restingItems_.clear();
  movingItems_.clear();
  culled_ = 0;
  const Frustum frustum(frame.camera.viewProjection());
  const glm::vec3 eye = frame.camera.position, forward = frame.camera.forward();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  uint64_t signature = kSignatureSeed;
  centres_.resize(frame.items.size());
  extents_.resize(frame.items.size());
  if (frame.light) signature = mixSignature(signature, &frame.light->direction, sizeof(glm::vec3));

  for (uint32_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    if (!item.material) {
      centres_[i] = extents_[i] = glm::vec3(0.0f);
      ++culled_;
      continue;
    }
    const MeshBounds& b = bounds(item.mesh);
    const glm::vec3 centre = glm::vec3(item.world * glm::vec4((b.min + b.max) * 0.5f, 1.0f));
    const glm::mat3 m(item.world);
    const glm::vec3 half = (b.max - b.min) * 0.5f;
    const glm::vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y +
                             glm::abs(m[2]) * half.z;
    lo = glm::min(lo, centre - extent);
    hi = glm::max(hi, centre + extent);
    centres_[i] = centre;
    extents_[i] = extent;
    const bool seeThrough = item.material->transparent();
    if (item.castShadows && !seeThrough) {
      if (isMoving(item.id, item.world)) {
        movingItems_.push_back(i);
      } else {
        restingItems_.push_back(i);
        signature = mixSignature(signature, &item.mesh, sizeof item.mesh);
        signature = mixSignature(signature, &item.world[0][0], sizeof(glm::mat4));
      }
    }
    if (!frustum.intersectsBox(centre - extent, centre + extent)) {
      ++culled_;
      continue;
    }
    // Opaque items go by the nearest point of their bounds: a wall reaching past the camera is
    // near, whatever its centre. See-through ones by their centre along the view.
    const glm::vec3 outside = glm::max(glm::max(centre - extent - eye, eye - centre - extent), glm::vec3(0.0f));
    const float nearest = glm::length(outside);
    const bool large = glm::compMax(extent) >= kLargeHalfExtent;
    if (seeThrough) seeThrough_.push_back({i, glm::dot(centre - eye, forward), false});
    else visible_.push_back({i, nearest, large});
  }
  restingSignature_ = signature;
  const bool none = lo.x > hi.x;
  sceneMin_ = none ? glm::vec3(0.0f) : glm::floor(lo);
  sceneMax_ = none ? glm::vec3(0.0f) : glm::ceil(hi);
  // Forget what has not been seen for a while (destroyed or switched off).
  if (frame_ % 64 == 0)
    std::erase_if(motion_, [&](const auto& entry) { return frame_ - entry.second.lastSeen > kRestFrames; });
}

namespace {

/// Slack for faces that meet: world transforms leave float noise far below a pixel.
constexpr float kTouch = 1e-4f;

/// A cube whose world matrix only scales and turns by quarter turns: its bounds are the box. A
/// mirrored one is drawn inside out and hides nothing.
bool isAxisBox(const DrawItem& item) {
  if (item.mesh != PrimitiveShape::Cube || glm::determinant(glm::mat3(item.world)) <= 0.0f) return false;
  for (int c = 0; c < 3; ++c) {
    const glm::vec3 column = glm::abs(glm::vec3(item.world[c]));
    const float big = glm::compMax(column);
    if (big <= 0.0f || column.x + column.y + column.z - big > big * 1e-5f) return false;
  }
  return true;
}

/// Whether the eye and the near plane (which reaches `reach` from it) are clear of the box: seen
/// from inside, or cut open by the near plane, a box hides nothing.
bool clearOf(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& eye, float reach) {
  return glm::length(glm::max(glm::max(lo - eye, eye - hi), glm::vec3(0.0f))) > reach;
}

/// Whether box [clo, chi] reaches the plane of a face across `axis` and stands out of it on the
/// side the face looks to; a box only flush with the face would show beside it, not over it.
bool standsInFront(const glm::vec3& clo, const glm::vec3& chi, int axis, int side, float plane) {
  return side > 0 ? clo[axis] <= plane + kTouch && chi[axis] > plane + kTouch
                  : chi[axis] >= plane - kTouch && clo[axis] < plane - kTouch;
}

/// A rectangle in a face's plane, along its two other axes.
struct Rect {
  float a0, a1, b0, b1;
};

/// The cells of `face`, cut along every edge of `rects`, that lie in none of them; the cells of a
/// row that follow each other are merged. With `first`, it stops at the first such cell.
std::vector<Rect> uncoveredCells(const Rect& face, const std::vector<Rect>& rects, bool first) {
  std::vector<float> as{face.a0, face.a1}, bs{face.b0, face.b1};
  for (const Rect& r : rects) {
    as.insert(as.end(), {r.a0, r.a1});
    bs.insert(bs.end(), {r.b0, r.b1});
  }
  for (auto* edges : {&as, &bs}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  std::vector<Rect> cells;
  for (size_t i = 0; i + 1 < as.size(); ++i) {
    bool open = false;  // whether the last cell of this row is still growing
    for (size_t j = 0; j + 1 < bs.size(); ++j) {
      const float ma = (as[i] + as[i + 1]) * 0.5f, mb = (bs[j] + bs[j + 1]) * 0.5f;
      const bool covered = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
        return ma >= r.a0 && ma <= r.a1 && mb >= r.b0 && mb <= r.b1;
      });
      if (covered) {
        open = false;
      } else if (open) {
        cells.back().b1 = bs[j + 1];
      } else {
        cells.push_back({as[i], as[i + 1], bs[j], bs[j + 1]});
        if (first) return cells;
        open = true;
      }
    }
  }
  return cells;
}

/// A face turned this little toward the light (its cosine) may still be turned from it: the
/// normals of isAxisBox's boxes may lean off the axis by its tolerance.
constexpr float kTurnedAway = 1e-3f;

/// Beyond this many covers on one face it is left whole: cutting it up costs the cube of the count.
constexpr size_t kMostCovers = 32;

/// Whether the face of box [lo, hi] across `axis` on `side` may be drawn with the light on it.
bool faceAsked(const glm::vec3& lo, const glm::vec3& hi, int axis, int side, const glm::vec3& eye,
               const glm::vec3& toLight) {
  const float plane = side > 0 ? hi[axis] : lo[axis];
  // Back faces are culled. An eye on the plane sees the face edge-on: counted as seen.
  if (side > 0 ? eye[axis] < plane - kTouch : eye[axis] > plane + kTouch) return false;
  // A face turned from the light gets no direct light, so the map's answer adds nothing there.
  return float(side) * toLight[axis] >= -kTurnedAway;
}

/// faceAsked for each face, a bit each: axis * 2 + (side > 0).
uint8_t facesAsked(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& eye, const glm::vec3& toLight) {
  uint8_t mask = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (int side : {-1, 1})
      if (faceAsked(lo, hi, axis, side, eye, toLight)) mask |= uint8_t(1u << (axis * 2 + (side > 0)));
  return mask;
}

}  // namespace

std::vector<FacePart> visibleLitFaces(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& eye,
                                      float nearReach, const glm::vec3& toLight,
                                      const std::vector<std::pair<glm::vec3, glm::vec3>>& covers, float keep) {
  std::vector<FacePart> parts;
  for (int axis = 0; axis < 3; ++axis)
    for (int side : {-1, 1}) {
      if (!faceAsked(lo, hi, axis, side, eye, toLight)) continue;
      const float plane = side > 0 ? hi[axis] : lo[axis];
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      const Rect face{lo[a], hi[a], lo[b], hi[b]};
      // Where a cover stands in front of the face, its own nearer faces hide the face from the
      // eye. Where a cover's edge lies inside the face the two depths meet, so `keep` of it stays.
      std::vector<Rect> rects;
      for (const auto& [clo, chi] : covers) {
        if (!clearOf(clo, chi, eye, nearReach) || !standsInFront(clo, chi, axis, side, plane)) continue;
        const Rect r{clo[a] > face.a0 + kTouch ? clo[a] + keep : face.a0,
                     chi[a] < face.a1 - kTouch ? chi[a] - keep : face.a1,
                     clo[b] > face.b0 + kTouch ? clo[b] + keep : face.b0,
                     chi[b] < face.b1 - kTouch ? chi[b] - keep : face.b1};
        if (r.a0 < r.a1 && r.b0 < r.b1) rects.push_back(r);
      }
      if (rects.size() > kMostCovers) rects.clear();  // a floor under a heap of crates
      for (const Rect& c : uncoveredCells(face, rects, false)) {
        FacePart part{lo, hi, axis, side};
        part.lo[axis] = part.hi[axis] = plane;
        part.lo[a] = c.a0;
        part.hi[a] = c.a1;
        part.lo[b] = c.b0;
        part.hi[b] = c.b1;
        parts.push_back(part);
      }
    }
  return parts;
}

void RenderQueue::dropBuried(const RenderFrame& frame) {
  const glm::vec3 eye = frame.camera.position;
  // How far the near plane reaches from the eye: a box nearer than that may be cut open by it.
  const float t = std::tan(glm::radians(frame.camera.fieldOfViewDegrees) * 0.5f);
  const float aspect = frame.camera.aspect();
  const float reach = frame.camera.nearClip * std::sqrt(1.0f + t * t * (1.0f + aspect * aspect));
  nearReach_ = reach;
  covers_.clear();
  buried_.assign(frame.items.size(), 0);
  for (uint32_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    if (!item.material || item.material->transparent() || !isAxisBox(item)) continue;
    const glm::vec3 lo = centres_[i] - extents_[i], hi = centres_[i] + extents_[i];
    if (clearOf(lo, hi, eye, reach)) covers_.push_back(i);
  }
  bool any = false;
  for (const Visible& v : visible_) {
    if (!v.large || !isAxisBox(frame.items[v.item])) continue;
    const glm::vec3 lo = centres_[v.item] - extents_[v.item], hi = centres_[v.item] + extents_[v.item];
    // With the eye inside, every face turns away and back-face culling draws nothing anyway.
    bool hidden = glm::any(glm::greaterThan(eye, hi)) || glm::any(glm::lessThan(eye, lo));
    for (int axis = 0; axis < 3 && hidden; ++axis) {
      if (eye[axis] > hi[axis]) hidden = faceCovered(v.item, axis, 1);
      else if (eye[axis] < lo[axis]) hidden = faceCovered(v.item, axis, -1);
    }
    if (hidden) buried_[v.item] = 1;
    any = any || hidden;
  }
  if (!any) return;
  const size_t before = visible_.size();
  std::erase_if(visible_, [&](const Visible& v) { return buried_[v.item] != 0; });
  culled_ += int(before - visible_.size());
}

bool RenderQueue::faceCovered(uint32_t item, int axis, int side) const {
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  const glm::vec3 lo = centres_[item] - extents_[item], hi = centres_[item] + extents_[item];
  const float plane = side > 0 ? hi[axis] : lo[axis];
  std::vector<Rect> rects;
  for (uint32_t c : covers_) {
    if (c == item || buried_[c]) continue;
    const glm::vec3 clo = centres_[c] - extents_[c], chi = centres_[c] + extents_[c];
    if (!standsInFront(clo, chi, axis, side, plane)) continue;
    const Rect r{std::max(clo[a] - kTouch, lo[a]), std::min(chi[a] + kTouch, hi[a]),
                 std::max(clo[b] - kTouch, lo[b]), std::min(chi[b] + kTouch, hi[b])};
    if (r.a0 < r.a1 && r.b0 < r.b1) rects.push_back(r);
  }
  return !rects.empty() && uncoveredCells({lo[a], hi[a], lo[b], hi[b]}, rects, true).empty();
}

void RenderQueue::markShadowFree(const RenderFrame& frame, int shadowMapSize) {
  if (!frame.light || !frame.light->shadows || glm::length(frame.light->direction) <= 0) {
    lookups_.clear();
    return;
  }
  // Bounds against bounds, per item. Every built-in mesh is convex, so an item shades itself only
  // on faces turned from the light, which the light does not reach anyway; its own depth is left
  // out. The margin covers the lookup's offset off the surface and the map's texels: four texels,
  // a texel being at most the scene's diagonal over the map size.
  const glm::vec3 d = glm::normalize(frame.light->direction);
  const float margin = 4.0f * glm::length(sceneMax_ - sceneMin_) / float(std::max(shadowMapSize, 1));
  // The stretch [t0, t1] of t where p + t * d lies inside [lo, hi] along each axis, narrowed in
  // place; false once it is empty.
  auto clip = [&](const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& p, float& t0, float& t1) {
    for (int k = 0; k < 3; ++k) {
      if (std::abs(d[k]) < 1e-6f) {
        if (p[k] < lo[k] || p[k] > hi[k]) return false;
        continue;
      }
      float a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    return true;
  };
  // Whether the caster, slid along the light, meets the receiver grown by the margin.
  auto reaches = [&](uint32_t caster, uint32_t receiver) {
    const glm::vec3 grow = extents_[receiver] + extents_[caster] + margin;
    float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
    return clip(centres_[receiver] - grow, centres_[receiver] + grow, centres_[caster], t0, t1);
  };
  // Whether every point of the receiver, grown by the margin, looks toward the light through the
  // caster at least a margin's length away. The caster slid along the light is convex, so the
  // receiver's corners decide.
  auto covers = [&](uint32_t caster, uint32_t receiver) {
    const glm::vec3 lo = centres_[caster] - extents_[caster], hi = centres_[caster] + extents_[caster];
    const glm::vec3 reach = extents_[receiver] + margin;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      float t0 = -std::numeric_limits<float>::max(), t1 = -margin;
      if (!clip(lo, hi, centres_[receiver] + sign * reach, t0, t1)) return false;
    }
    return true;
  };
  // The read-back map, when it holds this frame's resting casters under this frame's light.
  const RestingDepth* depth = restingDepth_;
  if (depth && (depth->size != shadowMapSize || depth->casters != restingSignature_ ||
                depth->lightMatrix != lightViewProjection(frame.light->direction, sceneMin_, sceneMax_)))
    depth = nullptr;
  // Against the resting casters: a moving one is only asked whether it reaches the item. Where
  // no single caster covers it, the map may show that several do together (a ceiling and a wall).
  auto lookup = [&](uint32_t item) {
    bool reached = false;
    for (uint32_t c : restingItems_) {
      if (c == item || !reaches(c, item)) continue;
      if (covers(c, item)) return ShadowLookup::InShadow;
      reached = true;
    }
    if (!reached) return ShadowLookup::Lit;
    if (depth && wholeInRestingShadow(*depth, centres_[item] - extents_[item], centres_[item] + extents_[item]))
      return ShadowLookup::InShadow;
    return ShadowLookup::Map;
  };
  // An answer follows from the light, the margin, the resting casters and the item's own bounds:
  // while those stay, it is kept, and only items coming into view or moving are tested again.
  // That spares testing every item against every caster on each frame, a moving one among them.
  uint64_t signature = mixSignature(kSignatureSeed, &d, sizeof d);
  signature = mixSignature(signature, &margin, sizeof margin);
  const uint64_t generation = depth ? depth->generation : 0;
  signature = mixSignature(signature, &generation, sizeof generation);
  for (uint32_t c : restingItems_) {
    signature = mixSignature(signature, &c, sizeof c);
    signature = mixSignature(signature, &centres_[c], sizeof(glm::vec3));
    signature = mixSignature(signature, &extents_[c], sizeof(glm::vec3));
  }
  if (signature != lookupSignature_ || lookups_.size() != frame.items.size()) {
    lookups_.assign(frame.items.size(), std::nullopt);
    lookupSignature_ = signature;
  }
  // A large opaque box the whole-box answer leaves on the map is asked again about the pieces
  // of its faces the eye can see lit. Those follow from the faces turned to the eye and the
  // covers round the box, so the answer is kept with those. Only large pieces (walls, floors):
  // the covers round each are sought every frame. Moving covers are left out, or a crate sliding
  // along a wall would have the wall asked again on every frame. Without a read-back map the
  // answers stay as the bounds give them.
  const glm::vec3 eye = frame.camera.position;
  std::vector<std::pair<glm::vec3, glm::vec3>> near;
  std::vector<uint8_t> moving;
  auto byFaces = [&](uint32_t item, KnownLookup& known) {
    const glm::vec3 lo = centres_[item] - extents_[item], hi = centres_[item] + extents_[item];
    if (moving.empty()) {
      moving.assign(frame.items.size(), 0);
      for (uint32_t c : movingItems_) moving[c] = 1;
    }
    const uint8_t faces = facesAsked(lo, hi, eye, -d);
    uint64_t round = mixSignature(kSignatureSeed, &faces, sizeof faces);
    near.clear();
    for (uint32_t c : covers_) {
      if (c == item || buried_[c] || moving[c]) continue;
      const glm::vec3 clo = centres_[c] - extents_[c], chi = centres_[c] + extents_[c];
      if (!glm::all(glm::lessThanEqual(clo, hi + kTouch)) || !glm::all(glm::greaterThanEqual(chi, lo - kTouch)))
        continue;
      near.emplace_back(clo, chi);
      round = mixSignature(round, &near.back(), sizeof near.back());
    }
    if (!known.asked || known.round != round) {
      known.asked = true;
      known.round = round;
      known.facesDark = facesInRestingShadow(depth, visibleLitFaces(lo, hi, eye, nearReach_, -d, near, margin));
    }
    return known.facesDark;
  };
  auto answer = [&](Visible& v, bool opaque) {
    std::optional<KnownLookup>& known = lookups_[v.item];
    if (!known || known->centre != centres_[v.item] || known->extent != extents_[v.item])
      known = KnownLookup{lookup(v.item), centres_[v.item], extents_[v.item]};
    // Where a moving caster reaches, the light is no longer sure to get through.
    const bool mover = known->shadow == ShadowLookup::Lit &&
                       std::any_of(movingItems_.begin(), movingItems_.end(),
                                   [&](uint32_t c) { return c != v.item && reaches(c, v.item); });
    v.shadow = mover ? ShadowLookup::Map : known->shadow;
    if (v.shadow == ShadowLookup::Map && opaque && v.large && depth && isAxisBox(frame.items[v.item]) &&
        byFaces(v.item, *known))
      v.shadow = ShadowLookup::InShadow;
  };
  for (Visible& v : visible_) answer(v, true);
  for (Visible& v : seeThrough_) answer(v, false);
}

float RenderQueue::fogVertexError(const FogSettings& fog, float range, float nearest) {
  // Depth is affine over a triangle, so the per-vertex blend is the fog curve's chord there; the
  // chord strays from the curve by at most max|f''| range^2 / 8, and by slope * range / 4 across
  // the kinks of the linear ramp.
  const float a = std::max(fog.density, 0.0f);
  switch (fog.mode) {
    case FogMode::Linear:
      return range / (4.0f * std::max(fog.endDistance - fog.startDistance, 1e-4f));
    case FogMode::Exponential:
      // exp(-a d) bends most at its nearest depth; a clipped triangle's corners may lie behind.
      return a * a * std::exp(-a * std::min(nearest, 0.0f)) * range * range / 8.0f;
    case FogMode::ExponentialSquared:
      return 2.0f * a * a * range * range / 8.0f;  // |f''| <= 2 a^2 everywhere
  }
  return std::numeric_limits<float>::infinity();
}

void RenderQueue::markFogPerVertex(const RenderFrame& frame) {
  if (!frame.fog.enabled || !fogPerVertex_) return;
  const glm::vec3 eye = frame.camera.position, forward = frame.camera.forward();
  // Allowed: half a level of 8-bit colour, over the widest gap between the fog and any colour.
  const float gap = glm::compMax(glm::max(frame.fog.color, 1.0f - frame.fog.color));
  const float allowed = 0.5f / 255.0f / std::max(gap, 1e-3f);
  auto decide = [&](Visible& v) {
    const DrawItem& item = frame.items[v.item];
    const glm::vec3 edge = bounds(item.mesh).edge;
    const glm::mat3 m(item.world);
    const float range = std::abs(glm::dot(forward, m[0])) * edge.x + std::abs(glm::dot(forward, m[1])) * edge.y +
                        std::abs(glm::dot(forward, m[2])) * edge.z;
    const float nearest = glm::dot(centres_[v.item] - eye, forward) - glm::dot(glm::abs(forward), extents_[v.item]);
    v.fogPerVertex = fogVertexError(frame.fog, range, nearest) <= allowed;
  };
  for (Visible& v : visible_) decide(v);
  for (Visible& v : seeThrough_) decide(v);
}

void RenderQueue::batchOpaque(const RenderFrame& frame) {
  // Small items group by material and mesh, nearest first inside a group, groups by their
  // nearest. A large piece (a wall, the floor) is a batch of its own, drawn after the small ones:
  // its nearest point says little (a floor starts under the camera), and most of it lies behind
  // the props, whose pixels then hide it before it is shaded.
  auto key = [&](const Visible& v) {
    const DrawItem& item = frame.items[v.item];
    return std::make_tuple(v.large ? v.item : UINT32_MAX, item.material, int(item.mesh), v.shadow, v.fogPerVertex);
  };
  std::sort(visible_.begin(), visible_.end(), [&](const Visible& a, const Visible& b) {
    const auto ka = key(a), kb = key(b);
    if (std::get<0>(ka) != std::get<0>(kb)) return std::get<0>(ka) < std::get<0>(kb);
    if (std::get<1>(ka) != std::get<1>(kb)) return std::less<const Material*>{}(std::get<1>(ka), std::get<1>(kb));
    if (std::get<2>(ka) != std::get<2>(kb)) return std::get<2>(ka) < std::get<2>(kb);
    if (std::get<3>(ka) != std::get<3>(kb)) return std::get<3>(ka) < std::get<3>(kb);
    if (std::get<4>(ka) != std::get<4>(kb)) return std::get<4>(kb);
    return a.depth < b.depth;
  });
  groups_.clear();
  for (size_t i = 0; i < visible_.size(); ++i) {
    if (groups_.empty() || key(visible_[groups_.back().begin]) != key(visible_[i]))
      groups_.push_back({i, i + 1, visible_[i].depth, visible_[i].large});
    else
      groups_.back().end = i + 1;
  }
  std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
    return a.large != b.large ? b.large : a.nearest < b.nearest;
  });
  instances_.reserve(visible_.size() + seeThrough_.size());
  for (const Group& g : groups_) {
    const DrawItem& first = frame.items[visible_[g.begin].item];
    opaque_.push_back({first.mesh, first.material, uint32_t(instances_.size()), uint32_t(g.end - g.begin),
                       visible_[g.begin].shadow, visible_[g.begin].fogPerVertex});
    for (size_t i = g.begin; i < g.end; ++i)
      writeInstance(instances_.emplace_back(), frame.items[visible_[i].item].world);
  }
}

void RenderQueue::sortSeeThrough(const RenderFrame& frame) {
  // One at a time, far to near, so blending composes correctly.
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
  for (const Visible& v : seeThrough_) {
    const DrawItem& item = frame.items[v.item];
    transparent_.push_back({item.mesh, item.material, uint32_t(instances_.size()), 1, v.shadow, v.fogPerVertex});
    writeInstance(instances_.emplace_back(), item.world);
  }
}

namespace {

/// Whether the map can answer for lookups at all: the texels all there, the light orthographic.
bool trustworthy(const RestingDepth& map) {
  const glm::mat4& m = map.lightMatrix;
  return map.size > 0 && map.depth.size() == size_t(map.size) * size_t(map.size) && m[0][3] == 0.0f &&
         m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
}

/// For one box of a size that keeps its footprint tight: whether lookups made from inside it, or
/// off it by at most `reach` (map coordinates) each way, all find a nearer texel.
bool cellInRestingShadow(const RestingDepth& map, const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& reach) {
  const glm::mat4& m = map.lightMatrix;
  // Map coordinates (x, y in texels, z as stored) of the box's corners, as the shader makes them.
  const float size = float(map.size);
  glm::vec3 least(std::numeric_limits<float>::max()), most(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
    const glm::vec3 q = glm::vec3(m * glm::vec4(p, 1.0f)) * 0.5f + 0.5f;
    least = glm::min(least, q);
    most = glm::max(most, q);
  }
  // One more texel each side: the interpolated coordinate may round into its neighbour.
  const float x0 = std::floor((least.x - reach.x) * size) - 1.0f, x1 = std::floor((most.x + reach.x) * size) + 1.0f;
  const float y0 = std::floor((least.y - reach.y) * size) - 1.0f, y1 = std::floor((most.y + reach.y) * size) + 1.0f;
  if (!(x0 >= 0.0f && y0 >= 0.0f && x1 < size && y1 < size)) return false;  // NaN fails too
  // The sampler clamps the reference to [0, 1]; below that by the slack, rounding cannot make a
  // texel compare as lit.
  const float below = std::clamp(least.z - reach.z, 0.0f, 1.0f) - kRestingDepthSlack;
  for (int y = int(y0); y <= int(y1); ++y) {
    const float* row = map.depth.data() + size_t(y) * size_t(map.size);
    for (int x = int(x0); x <= int(x1); ++x)
      if (!(row[x] < below)) return false;
  }
  return true;
}

/// The box cut into cells some 16 texels across, each answered by cellInRestingShadow.
bool cellsInRestingShadow(const RestingDepth& map, const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& reach) {
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(lo[k]) || !std::isfinite(hi[k]) || lo[k] > hi[k]) return false;
  // A large box seen slanted by the light covers only part of the rectangle round its footprint,
  // and its least depth lies far above most of it.
  const glm::mat3 turn = glm::transpose(glm::mat3(map.lightMatrix));
  const float texel = 2.0f / (float(map.size) * std::max({glm::length(turn[0]), glm::length(turn[1]), 1e-12f}));
  const float cell = 16.0f * texel;
  glm::ivec3 cells;
  for (int k = 0; k < 3; ++k) cells[k] = int(std::clamp(std::ceil((hi[k] - lo[k]) / cell), 1.0f, 64.0f));
  const glm::vec3 step = (hi - lo) / glm::vec3(cells);
  for (int i = 0; i < cells.x; ++i)
    for (int j = 0; j < cells.y; ++j)
      for (int k = 0; k < cells.z; ++k) {
        const glm::vec3 c0 = lo + step * glm::vec3(i, j, k);
        // The last cell ends exactly on the box, whatever the rounding of the steps.
        const glm::vec3 c1(i + 1 == cells.x ? hi.x : c0.x + step.x, j + 1 == cells.y ? hi.y : c0.y + step.y,
                           k + 1 == cells.z ? hi.z : c0.z + step.z);
        if (!cellInRestingShadow(map, c0, c1, reach)) return false;
      }
  return true;
}

}  // namespace

bool wholeInRestingShadow(const RestingDepth& map, const glm::vec3& lo, const glm::vec3& hi) {
  if (!trustworthy(map)) return false;
  // The lookup is made off the surface by the normal offset, which may point any way: it moves
  // each coordinate by at most the offset times that row's length.
  const glm::mat3 turn = glm::transpose(glm::mat3(map.lightMatrix));
  const glm::vec3 reach = std::max(map.normalOffset, 0.0f) * 0.5f *
                          glm::vec3(glm::length(turn[0]), glm::length(turn[1]), glm::length(turn[2]));
  return cellsInRestingShadow(map, lo, hi, reach);
}

bool facesInRestingShadow(const RestingDepth* map, const std::vector<FacePart>& parts) {
  if (parts.empty()) return true;
  if (!map || !trustworthy(*map)) return false;
  // Each lookup is made off its face along the face's own normal, so the part moves as a whole.
  return std::all_of(parts.begin(), parts.end(), [&](const FacePart& p) {
    glm::vec3 off(0.0f);
    off[p.axis] = float(p.side) * std::max(map->normalOffset, 0.0f);
    return cellsInRestingShadow(*map, p.lo + off, p.hi + off, glm::vec3(0.0f));
  });
}

glm::mat4 lightViewProjection(const glm::vec3& direction, const glm::vec3& min,
                              const glm::vec3& max) {
  const glm::mat4 view(lightRotation(direction));
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                      corner & 4 ? max.z : min.z);
    const glm::vec3 q = glm::vec3(view * glm::vec4(p, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const glm::vec3 pad(0.05f);  // keep surfaces on the border inside the map
  lo -= pad;
  hi += pad;
  glm::mat4 ortho(1.0f);
  ortho[0][0] = 2.0f / (hi.x - lo.x);
  ortho[1][1] = 2.0f / (hi.y - lo.y);
  ortho[2][2] = 2.0f / (hi.z - lo.z);
  ortho[3][0] = -(hi.x + lo.x) / (hi.x - lo.x);
  ortho[3][1] = -(hi.y + lo.y) / (hi.y - lo.y);
  ortho[3][2] = -(hi.z + lo.z) / (hi.z - lo.z);
  return ortho * view;
}

}  // namespace platform
