/*
 * Fills small frames, builds them and reads back the batches, instances, shadow casters and
 * signatures that come out. The fixture owns the materials, the frame and one queue; that queue
 * carries state from build to build, so the number and order of builds matter wherever casters
 * move or shadow answers are kept. Tests without the fixture call the functions beneath directly:
 * the fog error bound, the light matrix, and the checks whether a box or a face lies wholly in
 * resting shadow. Expected values come from geometry on unit cubes or from working the answer out
 * a second way.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The scale applies first, about the origin, so `p` stays the centre of the shape. On the unit
// cube the scale is therefore the size: at({0, 5, 10}, {10, 0.5f, 10}) spans y from 4.75 to 5.25.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1)) {
  return glm::scale(glm::translate(glm::mat4(1), p), scale);
}

// The matrix is stored by columns, so element 14 is column 3, row 2: the z of the translation. `i`
// counts over all instances of the queue, which is why callers add a batch's firstInstance.
float instanceZ(const RenderQueue& q, uint32_t i) { return q.instances()[i].world[14]; }

// Items and batches refer to materials by address, so the materials live here beside the frame and
// tests compare pointers rather than colours.
struct RenderQueueTest : ::testing::Test {
  Material red{"Red", {1, 0, 0, 1}};
  Material blue{"Blue", {0, 0, 1, 1}};
  // The alpha of 0.5 is what sends items of this material to the transparent list and keeps them
  // out of the shadow casters.
  Material glass{"Glass", {1, 1, 1, 0.5f}};
  RenderFrame frame;
  RenderQueue queue;

  // The camera stays at its default rotation, which looks along +z: items with positive z are
  // ahead and those with negative z behind. The light has to be set, because darkMap() and many
  // tests reach into it without asking.
  RenderQueueTest() {
    frame.camera.position = {0, 0, 0};
    frame.camera.farClip = 100;
    frame.light = DirectionalLight{};
  }
  // The item's id is left at its default. Such an item counts as resting even when its matrix
  // changes between builds; tests of moving casters have to set an id.
  void add(PrimitiveShape mesh, const Material* m, glm::vec3 p, bool casts = true) {
    frame.items.push_back({mesh, m, at(p), casts});
  }
  /// Builds the frame; the shadow answer of the first opaque batch of `m` (Lit if none).
  ShadowLookup lookupOf(const Material* m, int mapSize) {
    // Every call is a full build and so one more frame for the queue, and it replaces the batches
    // read earlier.
    queue.build(frame, mapSize);
    for (const RenderBatch& b : queue.opaque())
      if (b.material == m) return b.shadow;
    return ShadowLookup::Lit;
  }
  /// A read-back map for what the queue last built, every texel nearer the light than anything.
  RestingDepth darkMap(int size) const {
    // The light matrix and the caster signature are taken from the last build, so a build of the
    // same frame has to come first; otherwise the queue would not accept the map as its own. Depth
    // 0 is the nearest there is, which puts everything in shadow.
    RestingDepth map;
    map.size = size;
    map.depth.assign(size_t(size) * size_t(size), 0.0f);
    map.lightMatrix = lightViewProjection(frame.light->direction, queue.sceneMin(), queue.sceneMax());
    map.casters = queue.restingSignature();
    map.generation = 1;
    return map;
  }
};

}  // namespace

// The red cubes are added at z = 30, 10 and 3 with other items between them, and must come out as
// one run of instances in the order 3, 10, 30. A group takes its place from its nearest member, so
// the red cube at 30 is still in the first batch, ahead of the blue cube at 5.
TEST_F(RenderQueueTest, GroupsByMaterialAndMeshNearestFirst) {
  add(PrimitiveShape::Cube, &red, {0, 0, 30});
  add(PrimitiveShape::Cube, &blue, {0, 0, 5});
  add(PrimitiveShape::Cube, &red, {1, 0, 10});
  add(PrimitiveShape::Sphere, &red, {0, 1, 20});
  add(PrimitiveShape::Cube, &red, {-1, 0, 3});
  add(PrimitiveShape::Cube, &blue, {0, 0, -10});  // behind the camera
  queue.build(frame);

  ASSERT_EQ(queue.opaque().size(), 3u);
  EXPECT_EQ(queue.culledCount(), 1);
  // Groups in order of their nearest member: red cubes (3), blue cube (5), red sphere (20).
  const RenderBatch& first = queue.opaque()[0];
  EXPECT_EQ(first.material, &red);
  EXPECT_EQ(first.mesh, PrimitiveShape::Cube);
  ASSERT_EQ(first.instanceCount, 3u);
  EXPECT_FLOAT_EQ(instanceZ(queue, first.firstInstance), 3);
  EXPECT_FLOAT_EQ(instanceZ(queue, first.firstInstance + 1), 10);
  EXPECT_FLOAT_EQ(instanceZ(queue, first.firstInstance + 2), 30);
  EXPECT_EQ(queue.opaque()[1].material, &blue);
  EXPECT_EQ(queue.opaque()[1].instanceCount, 1u);
  EXPECT_EQ(queue.opaque()[2].mesh, PrimitiveShape::Sphere);
}

// The floor shares mesh and material with the small cubes, so only its size keeps it out of their
// batch. It spans z from 0 to 50 and its nearest point is less than a unit from the eye; sorted by
// that alone it would be drawn first. Among the large pieces the nearest point decides: the floor
// comes before the wall, which begins at z = 11.5.
TEST_F(RenderQueueTest, LargePiecesComeAfterTheSmallOnesEachInABatchOfItsOwn) {
  add(PrimitiveShape::Cube, &red, {0, 0, 6});
  add(PrimitiveShape::Cube, &red, {1, 0, 8});
  // A floor reaching from under the camera far ahead: its centre is far, its nearest point is not.
  frame.items.push_back({PrimitiveShape::Cube, &red, at({0, -1, 25}, {4, 0.2f, 50}), true});
  // A wall across the view beyond the cubes.
  frame.items.push_back({PrimitiveShape::Cube, &blue, at({0, 0, 12}, {30, 30, 1}), true});
  queue.build(frame);

  ASSERT_EQ(queue.opaque().size(), 3u);
  EXPECT_EQ(queue.opaque()[0].instanceCount, 2u) << "the small red cubes first, one batch";
  EXPECT_EQ(queue.opaque()[1].instanceCount, 1u) << "then the floor alone: its nearest point is nearer";
  // Only the floor has its centre at z = 25, so this tells it from the other red items.
  EXPECT_FLOAT_EQ(instanceZ(queue, queue.opaque()[1].firstInstance), 25);
  EXPECT_EQ(queue.opaque()[2].material, &blue) << "the wall last";
}

// The quads share mesh and material but must not be merged: blending gives the right picture only
// when what lies farther is drawn first. They are added as 4, 12, 7 and expected as 12, 7, 4.
TEST_F(RenderQueueTest, SeeThroughItemsComeOneByOneFarToNear) {
  add(PrimitiveShape::Quad, &glass, {0, 0, 4});
  add(PrimitiveShape::Quad, &glass, {0, 0, 12});
  add(PrimitiveShape::Cube, &red, {0, 0, 8});
  add(PrimitiveShape::Quad, &glass, {0, 0, 7});
  queue.build(frame);
  ASSERT_EQ(queue.transparent().size(), 3u);
  ASSERT_EQ(queue.opaque().size(), 1u);
  const float expected[] = {12, 7, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(queue.transparent()[i].instanceCount, 1u);
    EXPECT_FLOAT_EQ(instanceZ(queue, queue.transparent()[i].firstInstance), expected[i]);
  }
  // The quads were added with the casting flag on, so it is their see-through material that keeps
  // them out of this list. The cube at z = 8 is the one item left.
  for (const RenderBatch& b : queue.restingCasters())
    for (uint32_t i = 0; i < b.instanceCount; ++i)
      EXPECT_FLOAT_EQ(instanceZ(queue, b.firstInstance + i), 8) << "only the opaque cube casts";
}

// Five items go in. The plane has its flag off and the last cube has no material, which leaves two
// cubes and a sphere to cast: two batches, three instances. The cube at z = -20 must be among them
// although the camera does not see it.
TEST_F(RenderQueueTest, ShadowCastersIgnoreTheCameraButHonourTheFlag) {
  add(PrimitiveShape::Cube, &red, {0, 0, 5});
  add(PrimitiveShape::Cube, &blue, {0, 0, -20});  // out of view, still casts into it
  add(PrimitiveShape::Sphere, &red, {3, 0, 6});
  add(PrimitiveShape::Plane, &blue, {0, -1, 0}, false);
  add(PrimitiveShape::Cube, nullptr, {0, 0, 5});  // no material: nothing at all
  queue.build(frame);
  ASSERT_EQ(queue.restingCasters().size(), 2u) << "one batch per mesh, materials ignored";
  int total = 0;
  for (const RenderBatch& b : queue.restingCasters()) {
    EXPECT_EQ(b.material, nullptr);
    total += int(b.instanceCount);
  }
  EXPECT_EQ(total, 3);
  EXPECT_EQ(queue.culledCount(), 2);  // the one behind and the one without material
  // The bounds take in items out of view and are widened to whole units: the cube at z = -20
  // reaches -20.5, giving -21, and the sphere at z = 6 reaches 6.5, giving 7. In x the plane
  // reaches 5, beyond the sphere's 3.5.
  EXPECT_FLOAT_EQ(queue.sceneMin().z, -21.0f);
  EXPECT_FLOAT_EQ(queue.sceneMax().z, 7.0f);
  EXPECT_FLOAT_EQ(queue.sceneMax().x, 5.0f) << "the 10-unit plane counts too";
}

// From the starting eye point only the top of the slab, at y = -1.5, can face the viewer. The two
// ledges cover z from 5 to 11 on either side, the glow covers the gap between them, and the walls
// cover the rim, so together they leave no part of the top open. Each later case breaks one
// condition of that reasoning, and the slab has to be drawn again.
TEST_F(RenderQueueTest, ABoxWhoseFacesInViewAllLieUnderOtherBoxesIsNotDrawnButStillCasts) {
  // A room built of boxes: a slab under the whole room, two ledges on it, a thin glow on it
  // between them, side and end walls standing on it. The eye is over the near ledge.
  Material slab{"Slab", {0.3f, 0.3f, 0.3f, 1}};
  // Takes opposite corners instead of a centre and a size, so that boxes meant to touch can share
  // the very same coordinate.
  auto box = [](glm::vec3 lo, glm::vec3 hi) { return at((lo + hi) * 0.5f, hi - lo); };
  struct Case {
    const char* what;
    std::function<void(RenderFrame&)> change;
    bool drawn;
  };
  // The changes address the glow as items[3], which relies on the order in which the loop below
  // adds the boxes. In the second case the glow ends at x = 7 while the wall starts at 8, leaving
  // a strip of the slab's top open. A cover flush with the top, turned, mirrored or see-through
  // does not count as hiding it.
  const Case cases[] = {
      {"under the ledges, the glow and the walls", [](RenderFrame&) {}, false},
      {"the glow a unit short of the east wall",
       [&](RenderFrame& f) { f.items[3].world = box({-8, -1.5f, -5}, {7, -1.48f, 5}); }, true},
      {"the glow see-through", [&](RenderFrame& f) { f.items[3].material = &glass; }, true},
      {"the glow sunk into the slab, its top flush with the slab's",
       [&](RenderFrame& f) { f.items[3].world = box({-8, -1.52f, -5}, {8, -1.5f, 5}); }, true},
      {"the glow turned a little",
       [&](RenderFrame& f) { f.items[3].world = glm::rotate(f.items[3].world, 0.1f, glm::vec3(0, 1, 0)); }, true},
      {"the glow mirrored", [&](RenderFrame& f) { f.items[3].world = glm::scale(f.items[3].world, {-1, 1, 1}); },
       true},
      {"the near plane cutting into the ledge under the eye",
       [](RenderFrame& f) { f.camera.position = {0, 0.1f, -8}; }, true},
      {"seen from outside the east wall, its side in view",
       [](RenderFrame& f) { f.camera.position = {12, 1, -20}; }, true},
  };
  // The room is rebuilt for each case, the eye included, so that a change does not carry over into
  // the next one.
  for (const Case& c : cases) {
    frame.items.clear();
    frame.camera.position = {0, 1.7f, -8};
    frame.items.push_back({PrimitiveShape::Cube, &slab, box({-8.5f, -2, -11.5f}, {8.5f, -1.5f, 11.5f}), true});
    frame.items.push_back({PrimitiveShape::Cube, &red, box({-8, -1.5f, -11}, {8, 0, -5}), true});
    frame.items.push_back({PrimitiveShape::Cube, &red, box({-8, -1.5f, 5}, {8, 0, 11}), true});
    frame.items.push_back({PrimitiveShape::Cube, &blue, box({-8, -1.5f, -5}, {8, -1.48f, 5}), false});
    for (float x : {-8.5f, 8.0f})
      frame.items.push_back({PrimitiveShape::Cube, &blue, box({x, -2, -11.5f}, {x + 0.5f, 9.5f, 11.5f}), true});
    for (float z : {-11.5f, 11.0f})
      frame.items.push_back({PrimitiveShape::Cube, &blue, box({-8, -2, z}, {8, 9.5f, z + 0.5f}), true});
    c.change(frame);
    queue.build(frame);
    const bool drawn = std::any_of(queue.opaque().begin(), queue.opaque().end(),
                                   [&](const RenderBatch& b) { return b.material == &slab; });
    EXPECT_EQ(drawn, c.drawn) << c.what;
    // Both lists are counted because the glow moves to the transparent one when it turns
    // see-through. Shown and culled together must give all eight boxes, whichever list they land
    // in.
    uint32_t shown = 0, casters = 0;
    for (const auto* batches : {&queue.opaque(), &queue.transparent()})
      for (const RenderBatch& b : *batches) shown += b.instanceCount;
    EXPECT_EQ(shown + uint32_t(queue.culledCount()), frame.items.size()) << c.what << ": a box left out counts as culled";
    for (const RenderBatch& b : queue.restingCasters()) casters += b.instanceCount;
    // Eight boxes less the glow, which has its casting flag off. Leaving the slab out of the
    // picture must not take it out of the shadow map.
    EXPECT_EQ(casters, 7u) << c.what << ": every opaque caster, the slab too";
  }
}

// The signature tells whether a kept shadow map still fits. It has to hold still when something
// that casts nothing moves, or the map would be redrawn for no gain, and it has to change with a
// caster or the light, or old shadows would stay.
TEST_F(RenderQueueTest, RestingSignatureFollowsCastersAndLightOnly) {
  add(PrimitiveShape::Cube, &red, {0, 0, 5});
  add(PrimitiveShape::Cube, &red, {2, 0, 5}, false);
  queue.build(frame);
  const uint64_t base = queue.restingSignature();

  frame.items[1].world = at({2, 1, 5});  // a non-caster moves
  queue.build(frame);
  EXPECT_EQ(queue.restingSignature(), base);

  frame.items[0].world = at({0, 0.01f, 5});  // a caster without an id moves: it stays resting
  queue.build(frame);
  EXPECT_NE(queue.restingSignature(), base);
  EXPECT_TRUE(queue.movingCasters().empty());
  const uint64_t moved = queue.restingSignature();

  frame.light->direction = {0, -1, 0.1f};
  queue.build(frame);
  EXPECT_NE(queue.restingSignature(), moved);
}

TEST_F(RenderQueueTest, RestingSignatureChangesWithEveryNumberOfACasterAndTheLight) {
  // The smallest change each number can make, one number at a time: none may leave the kept
  // shadow map in place.
  add(PrimitiveShape::Cube, &red, {0, 0, 5});
  add(PrimitiveShape::Cube, &blue, {2, 0, 5});
  // The turn gives the second cube a matrix with fractional entries off the diagonal, so the
  // nudges below also hit numbers other than 0, 1 and whole positions.
  frame.items[1].world = glm::rotate(frame.items[1].world, 0.3f, glm::vec3(0, 1, 0));
  queue.build(frame);
  const uint64_t base = queue.restingSignature();
  const RenderFrame original = frame;
  // Steps to the next float above `v`. The target 2|v| + 1 is greater than any finite `v`, so the
  // step goes upward for zero and for negative values too: from 0 it gives the smallest positive
  // float. A signature made from rounded numbers would miss such a step.
  auto nudged = [](float v) { return std::nextafter(v, 2.0f * std::abs(v) + 1.0f); };
  for (size_t item = 0; item < 2; ++item)
    for (int entry = 0; entry < 16; ++entry) {
      // Going back to the original frame first means that one number alone differs from the base.
      // Otherwise earlier nudges would pile up and hide an entry that the signature ignores.
      frame = original;
      // The first index is the column and the second the row: entry 13 is column 3, row 1, the y
      // of the translation.
      float& v = frame.items[item].world[entry / 4][entry % 4];
      v = nudged(v);
      queue.build(frame);
      EXPECT_NE(queue.restingSignature(), base) << "item " << item << ", matrix entry " << entry;
    }
  for (int axis = 0; axis < 3; ++axis) {
    frame = original;
    frame.light->direction[axis] = nudged(frame.light->direction[axis]);
    queue.build(frame);
    EXPECT_NE(queue.restingSignature(), base) << "light direction " << axis;
  }
  frame = original;
  frame.items[1].mesh = PrimitiveShape::Cylinder;
  queue.build(frame);
  EXPECT_NE(queue.restingSignature(), base) << "mesh";
  // The signature must depend on the present frame and not on the builds in between, so the
  // untouched frame has to give the first value again.
  frame = original;
  queue.build(frame);
  EXPECT_EQ(queue.restingSignature(), base) << "the same casters again";
}

// With an id, the queue can follow an item from frame to frame and see that it moved. The sphere
// then goes from the resting list to the moving one, and the resting signature covers the cube
// alone. It changes once when the sphere leaves and once when it comes back, and holds still in
// between.
TEST_F(RenderQueueTest, MovingCastersLeaveTheRestingShadowsAloneUntilTheyRest) {
  add(PrimitiveShape::Cube, &red, {0, 0, 5});
  add(PrimitiveShape::Sphere, &red, {2, 0, 5});
  frame.items[0].id = 1;
  frame.items[1].id = 2;
  queue.build(frame);
  EXPECT_TRUE(queue.movingCasters().empty()) << "new items start resting";
  const uint64_t resting = queue.restingSignature();

  uint64_t firstStep = 0;
  for (int step = 1; step <= 10; ++step) {
    // The height differs at every step, so the sphere counts as moved in each of these builds.
    frame.items[1].world = at({2, 0.1f * float(step), 5});
    queue.build(frame);
    ASSERT_EQ(queue.movingCasters().size(), 1u) << "step " << step;
    EXPECT_EQ(queue.movingCasters()[0].mesh, PrimitiveShape::Sphere);
    ASSERT_EQ(queue.restingCasters().size(), 1u);
    EXPECT_EQ(queue.restingCasters()[0].mesh, PrimitiveShape::Cube);
    if (step == 1) firstStep = queue.restingSignature();
    EXPECT_EQ(queue.restingSignature(), firstStep) << "steady while it moves, step " << step;
  }
  const uint64_t whileMoving = queue.restingSignature();
  EXPECT_NE(whileMoving, resting);
  // The first build without a change counts as still frame 1. The loop runs through kRestFrames -
  // 1 of them, all of which must keep the sphere moving; the build after the loop is number
  // kRestFrames and brings it to rest.
  for (uint64_t still = 1; still < RenderQueue::kRestFrames; ++still) {
    queue.build(frame);
    ASSERT_EQ(queue.movingCasters().size(), 1u) << "still moving " << still << " frames after it stopped";
    EXPECT_EQ(queue.restingSignature(), whileMoving);
  }
  queue.build(frame);
  EXPECT_TRUE(queue.movingCasters().empty()) << "rested long enough";
  EXPECT_EQ(queue.restingCasters().size(), 2u);
  EXPECT_NE(queue.restingSignature(), whileMoving) << "the kept shadows are redrawn once with it";
}

// The roof spans x from -5 to 5. With light straight down, a box at x = 0 lies wholly under it and
// one at x = 8 wholly beside it, while one at x = 5 straddles the edge. The box at 5.55 starts at
// 5.05, clear of the roof by 0.05, yet must still use the map because the blur of the lookup
// reaches that far. Slanted light moves the shadow one unit in x for each unit it falls.
TEST_F(RenderQueueTest, ShadowLookupIsLeftOutWhereTheLightReachesAllOrNothing) {
  // A roof ten units wide, its underside at y = 4.75, over boxes at y = 0.
  struct Case {
    const char* what;
    glm::vec3 light;
    glm::vec3 box;
    bool roofCasts;
    ShadowLookup expected;
  };
  const Case cases[] = {
      {"under the roof, light straight down", {0, -1, 0}, {0, 0, 10}, true, ShadowLookup::InShadow},
      {"beside the roof", {0, -1, 0}, {8, 0, 10}, true, ShadowLookup::Lit},
      {"under the roof's edge", {0, -1, 0}, {5, 0, 10}, true, ShadowLookup::Map},
      {"just past the edge, within the map's blur", {0, -1, 0}, {5.55f, 0, 10}, true, ShadowLookup::Map},
      {"over the roof", {0, -1, 0}, {0, 8, 10}, true, ShadowLookup::Lit},
      {"under a roof that casts no shadow", {0, -1, 0}, {0, 0, 10}, false, ShadowLookup::Lit},
      // Slanted light: the roof's shadow falls five units toward +x at y = 0.
      {"slanted: where the shadow falls", {1, -1, 0}, {6, 0, 10}, true, ShadowLookup::InShadow},
      {"slanted: under the roof, yet half lit", {1, -1, 0}, {0, 0, 10}, true, ShadowLookup::Map},
      {"slanted: on the side the light comes from", {1, -1, 0}, {-6, 0, 10}, true, ShadowLookup::Lit},
  };
  // Moving the eye back brings the boxes at x = 8 and y = 8 into view; a culled box would leave no
  // batch to read its answer from.
  frame.camera.position = {0, 0, -20};  // far enough back to see every case
  for (const Case& c : cases) {
    frame.items.clear();
    frame.light->direction = c.light;
    frame.items.push_back({PrimitiveShape::Cube, &blue, at({0, 5, 10}, {10, 0.5f, 10}), c.roofCasts});
    frame.items.push_back({PrimitiveShape::Cube, &red, at(c.box), true});
    // The ball stands two units behind the box in z. The roof runs from z = 5 to 15 and the light
    // has no z part, so the ball gets the same answer as the box.
    frame.items.push_back({PrimitiveShape::Sphere, &glass, at(c.box + glm::vec3(0, 0, 2)), false});
    queue.build(frame);
    ShadowLookup box = ShadowLookup::Lit, roof = ShadowLookup::Map;
    // Assigns to whichever of the two variables the material picks. The box starts as Lit and the
    // roof as Map.
    for (const RenderBatch& b : queue.opaque()) (b.material == &red ? box : roof) = b.shadow;
    EXPECT_EQ(int(box), int(c.expected)) << c.what;
    ASSERT_EQ(queue.transparent().size(), 1u) << c.what;
    EXPECT_EQ(int(queue.transparent()[0].shadow), int(c.expected)) << c.what << ": the see-through ball beside the box";
    // The box is in the roof's way only when the roof is lit from below.
    EXPECT_EQ(int(roof), int(c.box.y > 5 ? ShadowLookup::Map : ShadowLookup::Lit)) << c.what << ": the roof";
  }
}

// The roof here spans only x from -2 to 2, so one red cube is wholly under it and the two near x =
// 8 are wholly beside it. The lookup is a property of the batch, which forces the cubes apart
// although mesh and material agree.
TEST_F(RenderQueueTest, OneMaterialSplitsIntoBatchesByShadowLookup) {
  frame.light->direction = {0, -1, 0};
  frame.items.push_back({PrimitiveShape::Cube, &blue, at({0, 5, 10}, {4, 0.5f, 4}), true});
  add(PrimitiveShape::Cube, &red, {0, 0, 10});
  add(PrimitiveShape::Cube, &red, {8, 0, 10});
  add(PrimitiveShape::Cube, &red, {8.2f, 0, 12});
  queue.build(frame);
  std::vector<std::pair<ShadowLookup, uint32_t>> red_batches;
  for (const RenderBatch& b : queue.opaque())
    if (b.material == &red) red_batches.push_back({b.shadow, b.instanceCount});
  ASSERT_EQ(red_batches.size(), 2u);
  // Sorting makes the comparison independent of the order in which the batches are drawn.
  std::sort(red_batches.begin(), red_batches.end());
  EXPECT_EQ(red_batches[0], std::make_pair(ShadowLookup::Lit, 2u));
  EXPECT_EQ(red_batches[1], std::make_pair(ShadowLookup::InShadow, 1u));

  // With shadows off every batch gets the same lookup, so the lookup no longer gives a reason to
  // split.
  frame.light->shadows = false;
  queue.build(frame);
  for (const RenderBatch& b : queue.opaque())
    EXPECT_EQ(int(b.shadow), int(ShadowLookup::Map)) << "without shadows nothing is worked out";
}

// The long-lived queue may reuse answers from earlier frames, while a new queue has none to reuse.
// Comparing the two after each change finds an answer that was kept too long, without writing down
// what each answer should be.
TEST_F(RenderQueueTest, ShadowLookupsKeptFromEarlierFramesAreThoseANewQueueWorksOut) {
  frame.light->direction = {0, -1, 0};
  frame.camera.position = {0, 0, -20};
  frame.items.push_back({PrimitiveShape::Cube, &blue, at({0, 5, 10}, {10, 0.5f, 10}), true});
  add(PrimitiveShape::Cube, &red, {0, 0, 10});
  add(PrimitiveShape::Cube, &red, {8, 0, 10});
  add(PrimitiveShape::Cube, &red, {5, 0, 12});
  frame.items.push_back({PrimitiveShape::Sphere, &glass, at({0, 0, 8}), false});
  // Reduces a queue to material, lookup and instance count, sorted. Draw order is left out on
  // purpose, since this test is about the answers alone.
  auto answers = [](const RenderQueue& q) {
    std::vector<std::tuple<const Material*, ShadowLookup, uint32_t>> out;
    for (const auto* list : {&q.opaque(), &q.transparent()})
      for (const RenderBatch& b : *list) out.emplace_back(b.material, b.shadow, b.instanceCount);
    std::sort(out.begin(), out.end());
    return out;
  };
  struct Step {
    const char* what;
    std::function<void(RenderFrame&)> change;
    int mapSize = 1024;
  };
  // The changes add up: each step starts from the frame the last one left, so a step depends on
  // its place in the list. After the swap, items[3] is the box that began under the roof, and that
  // is the one later moved to x = 5.55. The ball has to be the last item for pop_back() to remove
  // it.
  const Step steps[] = {
      {"the same frame", [](RenderFrame&) {}},
      {"the roof moves off", [](RenderFrame& f) { f.items[0].world = at({20, 5, 10}, {10, 0.5f, 10}); }},
      {"and back", [](RenderFrame& f) { f.items[0].world = at({0, 5, 10}, {10, 0.5f, 10}); }},
      {"a box slides from beside the roof to under it", [](RenderFrame& f) { f.items[2].world = at({0, 0, 14}); }},
      {"the light turns", [](RenderFrame& f) { f.light->direction = {1, -1, 0}; }},
      {"the roof stops casting", [](RenderFrame& f) { f.items[0].castShadows = false; }},
      {"and casts again", [](RenderFrame& f) { f.items[0].castShadows = true; }},
      {"the camera turns away", [](RenderFrame& f) { f.camera.rotation = glm::angleAxis(3.14159f, glm::vec3(0, 1, 0)); }},
      {"and back", [](RenderFrame& f) { f.camera.rotation = glm::quat(1, 0, 0, 0); }},
      {"two boxes swap places in the list", [](RenderFrame& f) { std::swap(f.items[1], f.items[3]); }},
      {"the ball leaves the list", [](RenderFrame& f) { f.items.pop_back(); }},
      {"a box that casts nothing slides under the roof",
       [](RenderFrame& f) {
         f.items[2].castShadows = false;
         f.items[2].world = at({1, 0, 10});
       }},
      {"a coarser shadow map widens the margin", [](RenderFrame& f) { f.items[3].world = at({5.55f, 0, 10}); }, 64},
      {"and a finer one", [](RenderFrame&) {}, 1024},
      {"shadows off", [](RenderFrame& f) { f.light->shadows = false; }},
      {"and on", [](RenderFrame& f) { f.light->shadows = true; }},
  };
  queue.build(frame);
  for (const Step& s : steps) {
    s.change(frame);
    queue.build(frame, s.mapSize);
    // The comparison with a new queue is fair because no item here has an id. A caster with an id
    // would count as moving in the old queue and as resting in the new one, and the answers could
    // rightly differ.
    RenderQueue fresh;
    fresh.build(frame, s.mapSize);
    EXPECT_EQ(answers(queue), answers(fresh)) << s.what;
  }
}

// An answer worked out from the bounds of a moving caster would be out of date in the next frame,
// so what such a caster reaches is left to the map. The slab spans x from 7 to 9 over a box from
// 7.5 to 8.5, which makes the box wholly dark as long as the slab rests.
TEST_F(RenderQueueTest, AMovingCasterLeavesWhatItReachesToTheShadowMapUntilItRests) {
  frame.light->direction = {0, -1, 0};
  frame.camera.position = {0, 0, -20};
  add(PrimitiveShape::Cube, &red, {8, 0, 10});
  frame.items.push_back({PrimitiveShape::Cube, &blue, at({8, 3, 10}, {2, 0.5f, 2}), true, 7});
  auto box = [&] {
    for (const RenderBatch& b : queue.opaque())
      if (b.material == &red) return b.shadow;
    return ShadowLookup::Map;
  };
  queue.build(frame);
  EXPECT_EQ(int(box()), int(ShadowLookup::InShadow)) << "a new caster starts resting";
  float y = 3;
  // The height grows a little with every call, so that the slab counts as moved even when `x`
  // stays the same.
  auto step = [&](float x) {
    y += 0.01f;
    frame.items[1].world = at({x, y, 10}, {2, 0.5f, 2});
    queue.build(frame);
  };
  for (int i = 0; i < 3; ++i) {
    step(8);
    EXPECT_EQ(int(box()), int(ShadowLookup::Map)) << "moving over the box, frame " << i;
  }
  // The slab is still moving but now far from the box, so the box need not wait for it to rest and
  // is known to be lit at once.
  step(30);
  EXPECT_EQ(int(box()), int(ShadowLookup::Lit)) << "moving far off";
  step(8);
  EXPECT_EQ(int(box()), int(ShadowLookup::Map)) << "back over the box";
  // These builds repeat the last frame without a change, exactly as many as a caster needs to come
  // to rest.
  for (uint64_t still = 0; still < RenderQueue::kRestFrames; ++still) queue.build(frame);
  ASSERT_TRUE(queue.movingCasters().empty());
  EXPECT_EQ(int(box()), int(ShadowLookup::InShadow)) << "at rest over the box";
}

// Fog worked out at the corners and blended across a triangle is exact only where fog changes
// linearly with depth. What matters is thus how deep a face reaches, not how large it is: the wall
// across the view is 20 units wide but 0.2 deep and passes, while the same wall turned along the
// view spans z from 5 to 25 and fails. Linear fog depends on its length too: a one-unit box takes
// up a thousandth of 1000 units but a tenth of 10.
TEST_F(RenderQueueTest, FogIsBlendedPerVertexOnlyWhereTheFacesAreTooShallowForItToShow) {
  struct Case {
    const char* what;
    PrimitiveShape mesh;
    glm::vec3 position, scale;
    FogMode mode;
    float density, end;
    bool perVertex;
  };
  const FogMode kExp2 = FogMode::ExponentialSquared;
  const Case cases[] = {
      {"a small box", PrimitiveShape::Cube, {0, 0, 10}, {1, 1, 1}, kExp2, 0.05f, 0, true},
      {"a wall across the view", PrimitiveShape::Cube, {0, 0, 15}, {20, 4, 0.2f}, kExp2, 0.05f, 0, true},
      {"a wall along the view", PrimitiveShape::Cube, {3, 0, 15}, {0.2f, 4, 20}, kExp2, 0.05f, 0, false},
      {"a floor of one quad in thin fog", PrimitiveShape::Plane, {0, -1, 10}, {2, 1, 2}, kExp2, 0.005f, 0, true},
      {"the same floor in the room's fog", PrimitiveShape::Plane, {0, -1, 10}, {2, 1, 2}, kExp2, 0.05f, 0, false},
      {"a small box in thick fog", PrimitiveShape::Cube, {0, 0, 10}, {1, 1, 1}, kExp2, 0.5f, 0, false},
      {"a ball", PrimitiveShape::Sphere, {0, 0, 10}, {1, 1, 1}, FogMode::Exponential, 0.05f, 0, true},
      {"a small box, linear fog over 1000 units", PrimitiveShape::Cube, {0, 0, 10}, {1, 1, 1}, FogMode::Linear, 0,
       1000, true},
      {"a small box, linear fog over 10 units", PrimitiveShape::Cube, {0, 0, 10}, {1, 1, 1}, FogMode::Linear, 0, 10,
       false},
  };
  frame.light.reset();
  for (const Case& c : cases) {
    // The assignment drops the items of the last case. The see-through twin one unit behind checks
    // that the transparent list follows the same rule.
    frame.items = {{c.mesh, &red, at(c.position, c.scale), true}};
    frame.items.push_back({c.mesh, &glass, at(c.position + glm::vec3(0, 0, 1), c.scale), false});
    frame.fog = {true, {0.5f, 0.5f, 0.5f}, c.mode, c.density, 0.0f, c.end};
    queue.build(frame);
    ASSERT_EQ(queue.opaque().size(), 1u) << c.what;
    ASSERT_EQ(queue.transparent().size(), 1u) << c.what;
    EXPECT_EQ(queue.opaque()[0].fogPerVertex, c.perVertex) << c.what;
    EXPECT_EQ(queue.transparent()[0].fogPerVertex, c.perVertex) << c.what << ", see-through";
    // With fog off the flag must be false even for the shapes that passed above, so that the flag
    // alone never asks for fog.
    frame.fog.enabled = false;
    queue.build(frame);
    EXPECT_FALSE(queue.opaque()[0].fogPerVertex) << c.what << ", fog off";
  }
  frame.fog.enabled = true;
  frame.items = {{PrimitiveShape::Cube, &red, at({0, 0, 10}), true}};
  queue.setFogPerVertex(false);
  queue.build(frame);
  EXPECT_FALSE(queue.opaque()[0].fogPerVertex) << "not allowed";
}

// The long box runs from z = -3 to 27 and needs its fog per pixel, while the two unit cubes do
// not. All three share mesh and material, so the fog blend is what splits them.
TEST_F(RenderQueueTest, OneMaterialSplitsIntoBatchesByHowItsFogIsBlended) {
  // Without a light the shadow lookup gives no second reason to split the batches.
  frame.light.reset();
  frame.fog = {true, {0.5f, 0.5f, 0.5f}, FogMode::ExponentialSquared, 0.05f};
  add(PrimitiveShape::Cube, &red, {0, 0, 10});
  frame.items.push_back({PrimitiveShape::Cube, &red, at({0, 0, 12}, {0.2f, 1, 30}), true});
  add(PrimitiveShape::Cube, &red, {1, 0, 11});
  queue.build(frame);
  std::vector<std::pair<bool, uint32_t>> batches;
  for (const RenderBatch& b : queue.opaque()) batches.push_back({b.fogPerVertex, b.instanceCount});
  // False sorts before true, which puts the single long box ahead of the pair of cubes.
  std::sort(batches.begin(), batches.end());
  const std::vector<std::pair<bool, uint32_t>> expected{{false, 1u}, {true, 2u}};
  EXPECT_EQ(batches, expected);
}

TEST(FogVertexError, BoundsTheWorstBlendOfATriangleAndIsNotFarAboveIt) {
  // Depth is affine over a triangle, so its corners' depths and barycentric weights give every
  // depth inside it; the worst is the largest gap between the blend of the corners' fog and the
  // fog at the blended depth.
  auto keep = [](const FogSettings& f, float d) {
    // Returns the share of the surface colour that is left at depth `d`: 1 is no fog and 0 is full
    // fog. Only the linear mode is clamped, which gives it a bend at the start and at the end of
    // the fog.
    switch (f.mode) {
      case FogMode::Linear: return std::clamp((f.endDistance - d) / (f.endDistance - f.startDistance), 0.0f, 1.0f);
      case FogMode::Exponential: return std::exp(-f.density * d);
      case FogMode::ExponentialSquared: return std::exp(-(f.density * d) * (f.density * d));
    }
    return 0.0f;
  };
  struct Case {
    const char* what;
    FogSettings fog;
    // The depth of the nearest corner and how much deeper the farthest one lies. fogVertexError()
    // takes them the other way round, the range first.
    float nearest, range;
  };
  auto fog = [](FogMode mode, float density, float start = 0, float end = 0) {
    return FogSettings{true, glm::vec3(0.5f), mode, density, start, end};
  };
  const Case cases[] = {
      {"exp2 at the camera", fog(FogMode::ExponentialSquared, 0.05f), 0, 2},
      {"exp2 far off", fog(FogMode::ExponentialSquared, 0.05f), 25, 2},
      {"exp2, thick", fog(FogMode::ExponentialSquared, 0.3f), 1, 1},
      {"exp at the camera", fog(FogMode::Exponential, 0.1f), 0, 3},
      {"exp, clipped: a corner behind the camera", fog(FogMode::Exponential, 0.1f), -4, 6},
      {"linear, across the start", fog(FogMode::Linear, 0, 5, 25), 4, 2},
      {"linear, across the end", fog(FogMode::Linear, 0, 5, 25), 24, 2},
      {"linear, across both", fog(FogMode::Linear, 0, 5, 10), 0, 20},
  };
  // Finds the true error by trying many blends and compares it with the bound. For squared fog of
  // density 0.05 over depths 0 to 2, the corners keep 1 and 0.9900. Halfway, their blend is 0.9950
  // while the fog at depth 1 keeps 0.9975, so the gap is about 0.0025.
  for (const Case& c : cases) {
    float worst = 0;
    // Corners at the range's ends and one in between; every blend of them.
    for (int mid = 0; mid <= 10; ++mid) {
      const float d[3] = {c.nearest, c.nearest + c.range, c.nearest + c.range * float(mid) / 10};
      // Walks the weights in steps of 1/40. The third weight is what the first two leave, so they
      // always add up to 1 and the point stays inside the triangle.
      for (int i = 0; i <= 40; ++i)
        for (int j = 0; i + j <= 40; ++j) {
          const float w[3] = {float(i) / 40, float(j) / 40, float(40 - i - j) / 40};
          const float depth = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
          const float blended = w[0] * keep(c.fog, d[0]) + w[1] * keep(c.fog, d[1]) + w[2] * keep(c.fog, d[2]);
          worst = std::max(worst, std::abs(blended - keep(c.fog, depth)));
        }
    }
    const float bound = RenderQueue::fogVertexError(c.fog, c.range, c.nearest);
    // The bound may never fall below the error found, apart from float rounding, or visible errors
    // would pass as small. The upper limit of three times the error keeps the bound useful.
    EXPECT_GE(bound + 1e-6f, worst) << c.what;
    EXPECT_LT(bound, 3.0f * worst + 1e-6f) << c.what << ": so loose that the per-vertex blend is seldom used";
  }
}

// The cube spans x from -0.3 to 0.7, y from -0.2 to 0.8 and z from 4.6 to 5.6. Lower bounds round
// down and upper ones up, which gives -1, -1, 4 and 1, 1, 6. Moving it by 0.05 in x changes no
// rounded number.
TEST_F(RenderQueueTest, SceneBoundsAreRoundedToWholeUnits) {
  add(PrimitiveShape::Cube, &red, {0.2f, 0.3f, 5.1f});
  queue.build(frame);
  EXPECT_EQ(queue.sceneMin(), glm::vec3(-1, -1, 4));
  EXPECT_EQ(queue.sceneMax(), glm::vec3(1, 1, 6));
  frame.items[0].world = at({0.25f, 0.3f, 5.1f});
  queue.build(frame);
  EXPECT_EQ(queue.sceneMax(), glm::vec3(1, 1, 6)) << "a small move keeps the shadow camera";
}

// Normals need the inverse of the scale to stay at right angles to a stretched surface, so a scale
// of 2, 1, 4 must give 0.5, 1, 0.25. These stand at 0, 4 and 8, the diagonal of a 3 by 3 matrix
// stored as nine floats in a row.
TEST_F(RenderQueueTest, NormalMatrixUndoesNonUniformScale) {
  frame.items.push_back({PrimitiveShape::Cube, &red, at({0, 0, 5}, {2, 1, 4}), true});
  queue.build(frame);
  const float* n = queue.instances()[queue.opaque()[0].firstInstance].normal;
  EXPECT_FLOAT_EQ(n[0], 0.5f);
  EXPECT_FLOAT_EQ(n[4], 1.0f);
  EXPECT_FLOAT_EQ(n[8], 0.25f);
  EXPECT_FLOAT_EQ(n[1], 0.0f);
}

TEST(LightViewProjection, HoldsTheBoxAndOrdersDepthAlongTheLight) {
  const glm::vec3 lo(-10, 0, -10), hi(10, 4, 10);
  // Straight down is the direction to watch: it runs along the y axis, where a view built with y
  // as its up vector breaks down.
  for (glm::vec3 dir : {glm::vec3(0.4f, -1, 0.6f), glm::vec3(0, -1, 0), glm::vec3(1, 0, 0)}) {
    const glm::mat4 m = lightViewProjection(dir, lo, hi);
    for (int c = 0; c < 8; ++c) {
      // The three bits of `c` choose the corner: 5, binary 101, takes the high x, the low y and
      // the high z.
      const glm::vec3 p(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
      const glm::vec4 q = m * glm::vec4(p, 1);
      // The values are compared without dividing by w, which is right for an orthographic matrix
      // because w stays 1. Depth is held to the range -1 to 1 like the other two axes.
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(q[k], -1.0f) << k;
        EXPECT_LE(q[k], 1.0f) << k;
      }
    }
    // The middle of the box from `lo` to `hi`. One point lies a unit toward the light and the
    // other a unit away from it; both stay inside the box's depth range only in the sense of
    // order, which is all that is compared.
    const glm::vec3 centre(0, 2, 0);
    const float nearer = (m * glm::vec4(centre - glm::normalize(dir), 1)).z;
    const float farther = (m * glm::vec4(centre + glm::normalize(dir), 1)).z;
    EXPECT_LT(nearer, farther) << "depth grows in the light's direction of travel";
  }
}

namespace {

// A 16-texel map under the identity light matrix: world x, y in [-1, 1] span the map, a texel
// is 1/8 of a unit; stored depth is z * 0.5 + 0.5.
RestingDepth flatMap(float depth) {
  RestingDepth map;
  map.size = 16;
  map.depth.assign(16 * 16, depth);
  return map;
}

}  // namespace

TEST(WholeInRestingShadow, EveryTexelTheLookupsReachMustLieNearerThanTheirLeastDepth) {
  // The box spans texels 6..10 on both axes; its least stored-depth coordinate is 0.6.
  const glm::vec3 lo(-0.25f, -0.25f, 0.2f), hi(0.25f, 0.25f, 0.4f);
  // A stored depth counts as nearer only if it beats the box's least depth by more than this
  // slack, so the cases sit half a slack and two slacks away from the limit.
  const float eps = kRestingDepthSlack;
  struct Texel {
    int x, y;
    float depth;
  };
  struct Case {
    const char* what;
    float fill;
    float normalOffset;
    std::vector<Texel> texels;
    glm::vec3 shift;  // the box moved by this
    bool expected;
  };
  // A lit texel at 11 blocks the answer and one at 12 does not, so the check looks one texel past
  // the footprint of 6 to 10. An offset of 0.25 is two texels and moves that limit outward by two.
  // In depth an offset of 0.02 counts half, 0.01, which lowers the least depth from 0.6 to 0.59: a
  // fill of 0.595 then fails. Whatever reaches outside the map gets no for an answer, since
  // nothing is known there.
  const Case cases[] = {
      {"every texel nearer", 0.3f, 0, {}, {}, true},
      {"nothing drawn: the cleared map", 1.0f, 0, {}, {}, false},
      {"one texel lit in the middle", 0.3f, 0, {{8, 8, 1.0f}}, {}, false},
      {"one texel lit just past the footprint: rounding may reach it", 0.3f, 0, {{11, 8, 1.0f}}, {}, false},
      {"one texel lit below the footprint", 0.3f, 0, {{8, 5, 1.0f}}, {}, false},
      {"a lit texel two past the footprint is out of reach", 0.3f, 0, {{12, 8, 1.0f}, {8, 3, 1.0f}}, {}, true},
      {"a caster level with the box's top, within the slack", 0.6f - 0.5f * eps, 0, {}, {}, false},
      {"a caster just above the slack", 0.6f - 2.0f * eps, 0, {}, {}, true},
      {"the offset lowers the least depth", 0.6f - 0.005f, 0.02f, {}, {}, false},
      {"below the offset's depth reach", 0.6f - 0.01f - 2.0f * eps, 0.02f, {}, {}, true},
      {"the offset reaches two texels further", 0.3f, 0.25f, {{12, 8, 1.0f}}, {}, false},
      {"past the offset's reach", 0.3f, 0.25f, {{14, 8, 1.0f}}, {}, true},
      {"the footprint's rounding reaches the map's edge", 0.3f, 0, {}, {0.7f, 0, 0}, false},
      {"past the map's edge", 0.3f, 0, {}, {1.0f, 0, 0}, false},
      {"past the map's lower edge", 0.3f, 0, {}, {0, -0.9f, 0}, false},
      {"wholly inside, near the edge", 0.3f, 0, {}, {0.55f, -0.55f, 0}, true},
  };
  for (const Case& c : cases) {
    RestingDepth map = flatMap(c.fill);
    map.normalOffset = c.normalOffset;
    // Texels are stored row by row, so y is multiplied by the size of the map.
    for (const Texel& t : c.texels) map.depth[size_t(t.y * map.size + t.x)] = t.depth;
    EXPECT_EQ(wholeInRestingShadow(map, lo + c.shift, hi + c.shift), c.expected) << c.what;
  }
}

TEST(WholeInRestingShadow, AnswersNoWhereTheMapCannotBeTrusted) {
  const glm::vec3 lo(-0.25f), hi(0.25f);
  RestingDepth map = flatMap(0.0f);
  // The unchanged map has to say yes first; only then does each no below show that the one thing
  // altered was noticed.
  ASSERT_TRUE(wholeInRestingShadow(map, lo, hi));
  RestingDepth perspective = map;
  // Column 2, row 3 makes w depend on z, so the matrix now has a perspective divide and the box's
  // footprint could no longer be read off directly.
  perspective.lightMatrix[2][3] = -1.0f;
  EXPECT_FALSE(wholeInRestingShadow(perspective, lo, hi)) << "not an orthographic light";
  RestingDepth cut = map;
  // The size still says 16, which calls for 256 depths. Reading on with only 10 present would run
  // past the end of the vector.
  cut.depth.resize(10);
  EXPECT_FALSE(wholeInRestingShadow(cut, lo, hi)) << "fewer texels than the size says";
  EXPECT_FALSE(wholeInRestingShadow(RestingDepth{}, lo, hi)) << "no map";
  EXPECT_FALSE(wholeInRestingShadow(map, glm::vec3(NAN), hi)) << "bounds that are not numbers";
  // The sampler clamps references to [0, 1]: a box beyond the far plane compares as 1.
  RestingDepth far = flatMap(1.0f);
  // At z = 1.5 the stored-depth coordinate is 1.25. Without the clamp the cleared depth of 1 would
  // seem nearer and the box would pass as dark; clamped to 1 it does not.
  EXPECT_FALSE(wholeInRestingShadow(far, glm::vec3(-0.25f, -0.25f, 1.5f), glm::vec3(0.25f, 0.25f, 2.0f)));
}

// The roof alone gives no clear answer here, so the result rests on the depths read back from the
// map. They may be used only while the map was drawn for the same casters, light matrix and size
// as the present build.
TEST_F(RenderQueueTest, TheReadBackMapPutsInShadowWhatNoSingleCasterCoversWhileItHoldsTheseCasters) {
  // Slanted light: under the roof, yet the roof alone leaves the box half lit.
  frame.light->direction = {1, -1, 0};
  frame.camera.position = {0, 0, -20};
  frame.items.push_back({PrimitiveShape::Cube, &blue, at({0, 5, 10}, {10, 0.5f, 10}), true});
  add(PrimitiveShape::Cube, &red, {0, 0, 10});
  constexpr int kSize = 64;
  // The map size passed to the build must equal the size of the map, or the queue refuses it, as
  // one of the changes below shows.
  auto box = [&] { return lookupOf(&red, kSize); };
  ASSERT_EQ(int(box()), int(ShadowLookup::Map));
  // A map as if a wall closed the side the light comes in by: every texel nearer than the box.
  RestingDepth map = darkMap(kSize);
  // The queue keeps the pointer, not a copy: later edits to `map` take effect without another
  // call. The map therefore has to stay alive for as long as builds may read it.
  queue.setRestingDepth(&map);
  EXPECT_EQ(int(box()), int(ShadowLookup::InShadow)) << "the kept answer is worked out again";

  RestingDepth lit = map;
  lit.depth.assign(kSize * kSize, 1.0f);
  // A new generation number tells the queue that the depths were redrawn, though casters, light
  // and size are the same as before.
  lit.generation = 2;
  queue.setRestingDepth(&lit);
  EXPECT_EQ(int(box()), int(ShadowLookup::Map)) << "a redrawn map refreshes the kept answer";

  queue.setRestingDepth(&map);
  // A number the queue has not met yet, so that the answer kept from the lit map is dropped on the
  // return to this one.
  map.generation = 3;
  ASSERT_EQ(int(box()), int(ShadowLookup::InShadow));
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // None of these changes touches the generation, so the queue has to compare the caster
  // signature, the matrix and the size itself at each build. The smaller map has a matching number
  // of depths, so it is refused for its size and not for being cut short.
  const Change changes[] = {
      {"drawn for other casters", [&] { map.casters ^= 1; }},
      {"drawn under another light", [&] { map.lightMatrix[3][0] += 0.01f; }},
      {"another map size", [&] { map.size = kSize / 2; map.depth.resize(kSize * kSize / 4); }},
  };
  for (const Change& c : changes) {
    // The copy is assigned back into the same object, which keeps the pointer held by the queue
    // valid.
    const RestingDepth keep = map;
    c.apply();
    EXPECT_EQ(int(box()), int(ShadowLookup::Map)) << c.what;
    map = keep;
    EXPECT_EQ(int(box()), int(ShadowLookup::InShadow)) << c.what << ", then back";
  }
  // A resting caster slid away no longer matches the map the renderer drew.
  frame.items[0].world = at({0.5f, 5, 10}, {10, 0.5f, 10});
  EXPECT_EQ(int(box()), int(ShadowLookup::Map)) << "the roof moved";
}

namespace {

using Covers = std::vector<std::pair<glm::vec3, glm::vec3>>;

// Multiplies the two extents that lie in the part's plane. For axis 2 the indices wrap round to 0
// and 1, so x and y are used.
float area(const FacePart& p) {
  const glm::vec3 size = p.hi - p.lo;
  return size[(p.axis + 1) % 3] * size[(p.axis + 2) % 3];
}

}  // namespace

// Only what the eye can see and the light can reach needs a shadow lookup, so this function cuts
// the faces of a box down to those parts. Wherever it is unsure, more of a face must be left in
// and never less, because a part left out is never looked up.
TEST(VisibleLitFaces, OnlyFacesTurnedToTheEyeAndTheLightLessWhatCoversHide) {
  // The box [-1, 1]^3; its +x face spans y and z in [-1, 1]. Light comes from +x, a little from
  // above, so +x and +y are the faces it can reach.
  const glm::vec3 lo(-1), hi(1);
  // This vector points toward the light, the opposite sense to a light's `direction`, which is the
  // way the light travels.
  const glm::vec3 fromPlusX = glm::normalize(glm::vec3(1, 0.2f, 0));
  // `keep` is the strip left visible along the inside of a cover's edge. `reach` is the distance
  // around the eye within which the near plane may cut into a cover: the one ending at 2.9 is 0.1
  // from the eye at 3 and so hides nothing.
  const float keep = 0.1f, reach = 0.2f;
  struct Case {
    const char* what;
    glm::vec3 eye;
    Covers covers;
    std::vector<int> faces;  // axis * 2 + (side > 0), of each part, in order
    float area;              // of all parts together
  };
  // Each face measures 2 by 2, so its area is 4. The cover on the top half begins at y = 0 but
  // hides only from 0.1 up, leaving 2 * 1.1 = 2.2. The cover in the middle is one unit square and
  // hides 0.8 by 0.8, leaving 3.36 in four parts round the hole.
  const Case cases[] = {
      {"eye inside every plane: nothing drawn", {0, 0, 0}, {}, {}, 0},
      {"eye beyond +x: that face", {3, 0, 0}, {}, {1}, 4},
      {"eye beyond +x and +y: both", {3, 3, 0}, {}, {1, 3}, 8},
      {"eye on the +x plane: seen edge-on, counted", {1, 0, 0}, {}, {1}, 4},
      {"eye beyond -x: turned from the light", {-3, 0, 0}, {}, {}, 0},
      {"eye beyond -y and +z: -y turned from the light, +z edge-on to it and still asked", {0, -3, 3}, {}, {5}, 4},
      {"a cover on the top half of +x: the lower half and a strip under it",
       {3, 0, 0}, {{{0.5f, 0, -2}, {2, 2, 2}}}, {1}, 2 * (1 + keep)},
      {"a cover past the whole face: nothing left", {3, 0, 0}, {{{0.5f, -2, -2}, {2, 2, 2}}}, {}, 0},
      {"a cover in the middle: the ring round it",
       {3, 0, 0}, {{{0.5f, -0.5f, -0.5f}, {2, 0.5f, 0.5f}}}, {1, 1, 1, 1}, 4 - (1 - 2 * keep) * (1 - 2 * keep)},
      {"a cover standing on the face hides all of it", {3, 0, 0}, {{{1, -2, -2}, {2, 2, 2}}}, {}, 0},
      {"a cover ending in the face's plane hides none of it", {3, 0, 0}, {{{0, -2, -2}, {1, 2, 2}}}, {1}, 4},
      {"a cover behind the face's plane hides none of it", {3, 0, 0}, {{{-0.5f, -2, -2}, {0.5f, 2, 2}}}, {1}, 4},
      {"a cover the eye is inside hides nothing", {3, 0, 0}, {{{0.5f, -2, -2}, {4, 2, 2}}}, {1}, 4},
      {"a cover the near plane cuts hides nothing", {3, 0, 0}, {{{0.5f, -2, -2}, {2.9f, 2, 2}}}, {1}, 4},
      {"a cover on -x, the face the eye cannot see, changes nothing",
       {3, 0, 0}, {{{-2, -2, -2}, {-0.5f, 2, 2}}}, {1}, 4},
  };
  // The covers are copies of one another, so any after the first adds nothing to what is hidden,
  // and 32 of them must leave the same 2.2 as a single one.
  const Covers topHalf(32, {{0.5f, 0, -2}, {2, 2, 2}});
  // One more than the limit. The covers are then ignored and the whole face of area 4 comes back,
  // which costs a longer lookup but cannot give a wrong answer.
  Covers tooMany = topHalf;
  tooMany.push_back(topHalf[0]);
  const Case more[] = {
      {"32 covers are sorted through", {3, 0, 0}, topHalf, {1}, 2 * (1 + keep)},
      {"past 32 the face is left whole", {3, 0, 0}, tooMany, {1}, 4},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(more), std::end(more));
  for (const Case& c : all) {
    const std::vector<FacePart> parts = visibleLitFaces(lo, hi, c.eye, reach, fromPlusX, c.covers, keep);
    // The faces are collected in the order returned, so the comparison below also fixes the order
    // of the axes.
    std::vector<int> faces;
    float total = 0;
    for (const FacePart& p : parts) {
      faces.push_back(p.axis * 2 + (p.side > 0));
      total += area(p);
      EXPECT_EQ(p.lo[p.axis], p.hi[p.axis]) << c.what << ": flat across its axis";
      EXPECT_EQ(p.lo[p.axis], p.side > 0 ? hi[p.axis] : lo[p.axis]) << c.what << ": in the face's plane";
    }
    EXPECT_EQ(faces, c.faces) << c.what;
    EXPECT_NEAR(total, c.area, 1e-5f) << c.what;
  }
  // The lower half is exact: the strip runs `keep` under the cover's edge, not past the face.
  const auto half = visibleLitFaces(lo, hi, {3, 0, 0}, reach, fromPlusX, {{{0.5f, 0, -2}, {2, 2, 2}}}, keep);
  ASSERT_EQ(half.size(), 1u);
  EXPECT_EQ(half[0].lo, glm::vec3(1, -1, -1));
  EXPECT_EQ(half[0].hi, glm::vec3(1, keep, 1));
}

// A lookup starts a little off the surface, along the normal of its face. For a known face the
// shift goes one way only, so a lit texel on the other side need not matter, unlike for a whole
// box, where every side has to be allowed for.
TEST(FacesInRestingShadow, EachPieceIsLookedUpOffItsOwnFaceOnly) {
  // flatMap: the light travels along +z, a texel is 1/8 of a unit. A square piece spanning texels
  // 6..10 in x and y, in the plane z = 0.4 (stored depth 0.7), looked up 0.02 off it.
  const float eps = kRestingDepthSlack;
  // The last two numbers are the axis the face is flat across and the side it looks to. Side -1
  // here looks toward the light, so its lookups lie nearer by 0.01 in stored depth, at 0.69; side
  // 1 looks away and they lie at 0.71.
  auto square = [](int side) { return FacePart{{-0.25f, -0.25f, 0.4f}, {0.25f, 0.25f, 0.4f}, 2, side}; };
  // A piece across x at x = 0.25 (texel 10), looked up 0.4 off it: texel 13 or texel 6.
  auto across = [](int side) { return FacePart{{0.25f, -0.25f, 0.2f}, {0.25f, 0.25f, 0.4f}, 0, side}; };
  struct Case {
    const char* what;
    float fill;
    int litX;  // a lit texel in row 8 (-1: none)
    FacePart part;
    float offset;
    bool expected;
  };
  // For the pieces across x, the offset of 0.4 is 3.2 texels: from 10 the lookups land at 13.2 or
  // at 6.8. A lit texel at 13 therefore stops the face looking toward +x and leaves the other one
  // alone.
  const Case cases[] = {
      {"toward the light: the lookups are nearer by the offset", 0.7f - 0.01f + eps, -1, square(-1), 0.02f, false},
      {"toward the light, below that", 0.7f - 0.01f - 2 * eps, -1, square(-1), 0.02f, true},
      {"away from the light: the lookups are deeper", 0.7f - 2 * eps, -1, square(1), 0.02f, true},
      {"a lit texel where the offset along +x takes the lookups", 0.3f, 13, across(1), 0.4f, false},
      {"the same texel, from the face looking -x", 0.3f, 13, across(-1), 0.4f, true},
      {"a lit texel where the offset along -x takes them", 0.3f, 6, across(-1), 0.4f, false},
      {"the face's own texel, which no lookup comes from", 0.3f, 10, across(-1), 0.4f, true},
  };
  for (const Case& c : cases) {
    RestingDepth map = flatMap(c.fill);
    map.normalOffset = c.offset;
    if (c.litX >= 0) map.depth[size_t(8 * map.size + c.litX)] = 1.0f;
    EXPECT_EQ(facesInRestingShadow(&map, {c.part}), c.expected) << c.what;
  }
  RestingDepth dark = flatMap(0.0f);
  dark.normalOffset = 0.02f;
  EXPECT_TRUE(facesInRestingShadow(&dark, {square(-1), across(1)}));
  // With no part to look up the answer is yes even without a map, since no visible lit surface
  // could contradict it. A single part is enough to make the map necessary.
  EXPECT_TRUE(facesInRestingShadow(nullptr, {})) << "nothing to look up";
  EXPECT_FALSE(facesInRestingShadow(nullptr, {square(-1)})) << "no map";
  RestingDepth perspective = dark;
  perspective.lightMatrix[2][3] = -1.0f;
  EXPECT_FALSE(facesInRestingShadow(&perspective, {square(-1)})) << "not an orthographic light";
  RestingDepth cut = dark;
  cut.depth.resize(10);
  EXPECT_FALSE(facesInRestingShadow(&cut, {square(-1)})) << "fewer texels than the size says";
}

// The answer for the floor depends on more than the map: it also relies on the block hiding the
// lit patch. The queue must therefore drop a kept answer when such a cover moves, turns
// see-through or no longer hides anything from the eye, even though the map and its casters are
// the same.
TEST_F(RenderQueueTest, AnAnswerFromTheFacesHoldsWhileTheCoversItLeftOutStand) {
  // Light straight down on a floor slab. A block standing on it (casting no shadow, so the map
  // holds whatever it does) hides the one lit patch of the map from the eye above; a small caster
  // above the floor keeps the floor off the bounds-only answers.
  frame.light->direction = {0, -1, 0};
  frame.camera.position = {0, 5, -8};
  frame.items.push_back({PrimitiveShape::Cube, &blue, at({0, -0.5f, 0}, {20, 1, 20}), true});
  frame.items.push_back({PrimitiveShape::Cube, &red, at({-6, 3, 0}), true});
  // The block spans x and z from -2 to 2 and its underside lies in the plane of the floor's top,
  // so it hides well past the lit patch, which runs from -1 to 1.
  frame.items.push_back({PrimitiveShape::Cube, &red, at({0, 1, 0}, {4, 2, 4}), false});
  // Two markers widen the scene, so that the floor's edges lie inside the map.
  frame.items.push_back({PrimitiveShape::Cube, &red, at({-12, -0.5f, -12}), false});
  frame.items.push_back({PrimitiveShape::Cube, &red, at({12, -0.5f, 12}), false});
  constexpr int kSize = 256;
  auto floor = [&] { return lookupOf(&blue, kSize); };
  ASSERT_EQ(int(floor()), int(ShadowLookup::Map));
  RestingDepth map = darkMap(kSize);
  // The floor's top lit over x, z in [-1, 1], under the block.
  glm::vec2 lo(kSize), hi(0.0f);
  // Carries the corners of the patch through the light matrix to texel coordinates and takes their
  // least and greatest values. All corners are needed because the map's axes need not run the same
  // way as the world's.
  for (glm::vec3 p : {glm::vec3(-1, 0, -1), glm::vec3(1, 0, 1), glm::vec3(-1, 0, 1), glm::vec3(1, 0, -1)}) {
    const glm::vec2 q = (glm::vec2(map.lightMatrix * glm::vec4(p, 1)) * 0.5f + 0.5f) * float(kSize);
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  for (int y = int(lo.y); y <= int(hi.y); ++y)
    for (int x = int(lo.x); x <= int(hi.x); ++x) map.depth[size_t(y * kSize + x)] = 1.0f;
  queue.setRestingDepth(&map);
  ASSERT_EQ(int(floor()), int(ShadowLookup::InShadow)) << "the lit patch is under the block";

  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  // This reference points into the vector of items, so nothing may be added to or removed from the
  // list while the changes below use it.
  DrawItem& block = frame.items[2];
  // The block casts no shadow, so neither moving it nor changing its material alters the caster
  // signature, and the map stays valid throughout. What turns the answer back to Map is the lit
  // patch coming into the part of the floor that has to be looked up.
  const Change changes[] = {
      {"the block slid aside", [&] { block.world = at({5, 1, 0}, {4, 2, 4}); },
       [&] { block.world = at({0, 1, 0}, {4, 2, 4}); }},
      {"the block became see-through", [&] { block.material = &glass; }, [&] { block.material = &red; }},
      {"the eye inside the block", [&] { frame.camera.position = {0, 1, -1}; },
       [&] { frame.camera.position = {0, 5, -8}; }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(int(floor()), int(ShadowLookup::Map)) << c.what;
    // Once the cover is back, the answer must return to InShadow with the same map, so a dropped
    // answer is worked out anew and not lost for good.
    c.undo();
    EXPECT_EQ(int(floor()), int(ShadowLookup::InShadow)) << c.what << ", then back";
  }
}
