// One physics step of a room-sized scene: about 200 static boxes, 20 dynamic bodies, 10 triggers
// and a character controller walking in a circle every step.
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include "RoomLayout.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace platform;

namespace {

struct Room {
  PhysicsWorld world;
  std::vector<BodyId> bodies;
  ControllerId player;
  float angle = 0;

  void box(glm::vec3 centre, glm::vec3 size, bool trigger = false) {
    ColliderDesc d;
    d.shape.size = size;
    d.pose.position = centre;
    d.trigger = trigger;
    world.addCollider(d);
  }

  Room() {
    forEachRoomBox([this](glm::vec3 centre, glm::vec3 size, bool trigger) { box(centre, size, trigger); });
    for (int i = 0; i < 20; ++i) {
      BodyDesc b;
      b.pose.position = {-7.0f + (i % 5) * 3.5f, 0.6f + (i / 5) * 0.05f, -2.0f + (i / 5) * 2.5f};
      BodyId id = world.addBody(b);
      ColliderDesc c;
      c.body = id;
      if (i % 2) {
        c.shape.type = ShapeType::Sphere;
        c.shape.radius = 0.4f;
      } else {
        c.shape.size = {0.8f, 0.8f, 0.8f};
      }
      world.addCollider(c);
      bodies.push_back(id);
    }
    ControllerDesc p;
    p.position = {1.75f, 0.05f, 8.5f};  // its circle keeps clear of the bodies
    p.center = {0, 1, 0};
    player = world.addController(p);
  }

  void walkAndStep(bool walk = true) {
    angle += 0.04f;
    glm::vec3 v(std::cos(angle) * 2, -2, std::sin(angle) * 2);
    if (walk) world.moveController(player, v * kFixedStepSeconds, kFixedStepSeconds);
    benchmark::DoNotOptimize(world.step());
  }
};

void BM_RoomStepBodiesAsleep(benchmark::State& state) {
  Room room;
  for (int i = 0; i < 400; ++i) room.walkAndStep();  // 8 s: everything settles and sleeps
  int awake = 0;
  for (BodyId b : room.bodies) awake += room.world.bodyAwake(b);
  if (awake) state.SkipWithError("bodies did not fall asleep");
  for (auto _ : state) room.walkAndStep();
}
BENCHMARK(BM_RoomStepBodiesAsleep)->Unit(benchmark::kMicrosecond);

void BM_RoomStepBodiesAwake(benchmark::State& state) {
  Room room;
  for (int i = 0; i < 400; ++i) room.walkAndStep();
  for (auto _ : state) {
    for (BodyId b : room.bodies) room.world.wakeBody(b);
    room.walkAndStep(state.range(0) != 0);
  }
}
// Argument: whether the controller walks (0 shows the step alone).
BENCHMARK(BM_RoomStepBodiesAwake)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

/// One controller move in the same room, on its own.
void BM_RoomControllerMove(benchmark::State& state) {
  Room room;
  for (int i = 0; i < 400; ++i) room.walkAndStep();
  float angle = 0;
  for (auto _ : state) {
    angle += 0.04f;
    glm::vec3 v(std::cos(angle) * 2, -2, std::sin(angle) * 2);
    benchmark::DoNotOptimize(room.world.moveController(room.player, v * kFixedStepSeconds, kFixedStepSeconds));
  }
}
BENCHMARK(BM_RoomControllerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
