#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/RenderFrame.h"

namespace platform {

/// Per-instance data as the vertex shader reads it: the world matrix, then the normal matrix
/// (inverse transpose of its 3x3 part, so scaled boxes keep correct normals).
struct InstanceRecord {
  float world[16];
  float normal[9];
};

/// How a batch finds out whether the light reaches it.
enum class ShadowLookup : uint8_t {
  Map,       ///< per pixel, in the shadow map
  Lit,       ///< no other caster lies between it and the light
  InShadow,  ///< wholly behind one caster (a roof), so the light never reaches it
};

/// Consecutive instances of one mesh with one material, drawn in one instanced call.
struct RenderBatch {
  PrimitiveShape mesh = PrimitiveShape::Cube;
  const Material* material = nullptr;  ///< null for shadow-caster batches
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  ShadowLookup shadow = ShadowLookup::Map;
  /// With fog on: blended per vertex, its faces being too shallow for it to show.
  bool fogPerVertex = false;
};

/// The resting casters' shadow map read back into memory, with what it was drawn for.
struct RestingDepth {
  int size = 0;              ///< texels a side
  std::vector<float> depth;  ///< size x size, bottom row first, as the map compares it (0..1)
  glm::mat4 lightMatrix{1.0f};
  float normalOffset = 0.0f;  ///< how far off the surface the lookups are made (world units)
  uint64_t casters = 0;       ///< RenderQueue::restingSignature() of the casters drawn
  uint64_t generation = 0;    ///< counts the read-backs, so kept answers know a new map
};

/// How far below the least depth a box's lookups compare with every texel must lie: more than a
/// 16-bit map's step and the float rounding of the interpolated coordinate.
inline constexpr float kRestingDepthSlack = 1.0f / 4096.0f;

/// Whether every shadow lookup made from inside the world box [lo, hi] finds a texel nearer the
/// light than itself, so the GPU would find all of it in shadow. Every texel the lookups can reach
/// (the box in the light's view, grown by the normal offset and a texel for rounding) must hold a
/// depth below the least one any of them compares with, by a margin; a footprint not wholly inside
/// the map, or a light matrix that is not orthographic, answers false.
bool wholeInRestingShadow(const RestingDepth& map, const glm::vec3& lo, const glm::vec3& hi);

/// A face of an axis box, or a piece of one.
struct FacePart {
  glm::vec3 lo, hi;  ///< flat across `axis`
  int axis = 0;
  int side = 1;  ///< which way the face looks along `axis`: -1 or 1
};

/// The pieces of the faces of box [lo, hi] whose pixels may be drawn with the light on them:
/// faces turned to the eye (back faces are culled) and not turned from the light (`toLight`,
/// unit length), less what lies inside `covers`, opaque boxes standing in front of a face, each
/// drawn in the same pass and clear of the eye and of the near plane (which reaches `nearReach`
/// from it): their nearer faces hide it. Where a cover's edge lies inside a face the two depths
/// come too close to trust, so `keep` of the face under the cover is kept. A face with more than
/// 32 covers is left whole.
std::vector<FacePart> visibleLitFaces(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& eye,
                                      float nearReach, const glm::vec3& toLight,
                                      const std::vector<std::pair<glm::vec3, glm::vec3>>& covers, float keep);

/// Whether every shadow lookup made from these face pieces (off each along its face's normal by
/// the map's normal offset) finds a texel nearer the light, as wholeInRestingShadow asks of a box.
/// No pieces need no map; without a map that can be trusted, any piece answers false.
bool facesInRestingShadow(const RestingDepth* map, const std::vector<FacePart>& parts);

/// Local bounds of a mesh, for culling.
struct MeshBounds {
  glm::vec3 min{-0.5f}, max{0.5f};
  /// The longest step any triangle edge makes along each axis (local units).
  glm::vec3 edge{1.0f};
};

/// The CPU half of a frame: culls the items against the camera, groups what is left by mesh
/// and material into instanced batches, orders opaque batches near to far by the nearest point
/// of their bounds (so the depth test rejects hidden pixels early), large pieces such as walls
/// each a batch of its own after the small ones, see-through items far to near, and lists the
/// shadow casters,
/// split into resting ones (their shadows can be kept) and moving ones. A caster with an id is
/// moving from the frame its world matrix changes until it has rested for kRestFrames frames;
/// casters without an id always count as resting.
class RenderQueue {
 public:
  static constexpr uint64_t kRestFrames = 30;
  /// An opaque item whose bounds reach this far from their centre on some axis (units) is drawn
  /// as a batch of its own.
  static constexpr float kLargeHalfExtent = 2.0f;

  RenderQueue();

  /// Rebuilds every list from the frame; each call is one frame for the motion tracking.
  /// `shadowMapSize` (texels a side) sets how far round a caster its shadow may reach.
  void build(const RenderFrame& frame, int shadowMapSize = 1024);

  /// The resting shadow map's depth, for items no single caster covers (null: none). Used only
  /// while it matches the frame's resting casters, light and map size; must outlive build().
  void setRestingDepth(const RestingDepth* depth) { restingDepth_ = depth; }

  /// Whether build() may mark items for fog blended per vertex (default on).
  void setFogPerVertex(bool allowed) { fogPerVertex_ = allowed; }

  const std::vector<InstanceRecord>& instances() const { return instances_; }
  const std::vector<RenderBatch>& opaque() const { return opaque_; }
  const std::vector<RenderBatch>& transparent() const { return transparent_; }
  /// Batches of the shadow-casting opaque items, one per mesh, camera culling not applied
  /// (things out of view still cast into it); their material is null.
  const std::vector<RenderBatch>& restingCasters() const { return resting_; }
  const std::vector<RenderBatch>& movingCasters() const { return moving_; }

  /// Items left out because the camera cannot see them (or without material).
  int culledCount() const { return culled_; }
  /// World bounds of all items with a material, rounded out to whole units so that small
  /// movements keep them (for fitting the shadow camera).
  glm::vec3 sceneMin() const { return sceneMin_; }
  glm::vec3 sceneMax() const { return sceneMax_; }
  /// Changes whenever the resting casters (which, where, what mesh) or the light direction
  /// change; moving casters leave it alone.
  uint64_t restingSignature() const { return restingSignature_; }

  /// Local bounds of each built-in mesh.
  static const MeshBounds& bounds(PrimitiveShape shape);

  /// The most by which fog's share of a colour, blended per vertex over a triangle whose depth
  /// along the view spans `range` units and starts at `nearest` or later, can differ from the
  /// same blend worked out per pixel.
  static float fogVertexError(const FogSettings& fog, float range, float nearest);

 private:
  std::vector<InstanceRecord> instances_;
  struct Motion {
    glm::mat4 world;
    uint64_t lastMoved = 0;
    uint64_t lastSeen = 0;
    bool moved = false;
  };
  bool isMoving(uint64_t id, const glm::mat4& world);
  /// Sorts the frame's items into visible opaque and see-through ones and the shadow casters;
  /// works out the scene bounds and the resting casters' signature.
  void cull(const RenderFrame& frame);
  /// The opaque batches, near to far.
  void batchOpaque(const RenderFrame& frame);
  /// The see-through items, far to near, one draw each.
  void sortSeeThrough(const RenderFrame& frame);
  void addCasterBatches(const RenderFrame& frame, std::vector<uint32_t>& items, std::vector<RenderBatch>& out);
  /// Leaves out of the colour pass the large boxes the camera sees nothing of: each face turned
  /// to it lies against opaque boxes standing in front of it (a slab under the floor). They still
  /// cast shadows.
  void dropBuried(const RenderFrame& frame);
  /// Whether the face of box `item` across `axis` on the side `side` (-1 or 1) is covered by the
  /// union of the boxes in covers_ other than itself and those already dropped.
  bool faceCovered(uint32_t item, int axis, int side) const;
  /// Marks the visible items that need no shadow lookup: the light reaches all of them or none.
  void markShadowFree(const RenderFrame& frame, int shadowMapSize);
  /// Marks the visible items whose fog can be blended per vertex without a visible change.
  void markFogPerVertex(const RenderFrame& frame);

  std::vector<RenderBatch> opaque_, transparent_, resting_, moving_;
  int culled_ = 0;
  glm::vec3 sceneMin_{0.0f}, sceneMax_{0.0f};
  uint64_t restingSignature_ = 0;
  uint64_t frame_ = 0;
  bool fogPerVertex_ = true;
  const RestingDepth* restingDepth_ = nullptr;
  std::unordered_map<uint64_t, Motion> motion_;

  struct Visible {
    uint32_t item;
    float depth;  ///< opaque: distance to the nearest point of the bounds; see-through: along the view
    bool large;
    ShadowLookup shadow = ShadowLookup::Map;
    bool fogPerVertex = false;
  };
  struct Group {
    size_t begin, end;
    float nearest;
    bool large;
  };
  std::vector<Visible> visible_, seeThrough_;
  std::vector<Group> groups_;
  std::vector<uint32_t> restingItems_, movingItems_;
  std::vector<uint32_t> covers_;  // opaque boxes along the axes, the eye and near plane outside them
  std::vector<uint8_t> buried_;   // by item index
  float nearReach_ = 0.0f;        // how far the near plane reaches from the eye
  std::vector<glm::vec3> centres_, extents_;  // world bounds of every item, by index
  // Shadow lookups worked out so far against the resting casters, by item index, each with the
  // bounds it was worked out for.
  struct KnownLookup {
    ShadowLookup shadow;
    glm::vec3 centre, extent;
    // For a large opaque box the whole-box answer leaves on the map: whether its faces were
    // asked about, what they were asked with (the faces turned to the eye and the covers round
    // it, hashed) and whether all was found dark.
    bool asked = false;
    bool facesDark = false;
    uint64_t round = 0;
  };
  std::vector<std::optional<KnownLookup>> lookups_;
  uint64_t lookupSignature_ = 0;
};

/// An orthographic light camera looking along `direction` that holds the box [min, max]:
/// world to GL clip space, z nearest the light = -1.
glm::mat4 lightViewProjection(const glm::vec3& direction, const glm::vec3& min,
                              const glm::vec3& max);

}  // namespace platform
