// The same room as the world benchmark, built from components: one physics step through the
// PhysicsSystem (transform polling, write-back, dispatch) plus the player's controller move.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>

#include "RoomLayout.h"

#include <cmath>

using namespace platform;

namespace {

struct SceneRoom {
  Engine engine;
  // The engine has to be declared before this reference, because members initialise in order and
  // this one calls addSystem on it. The refs below are released before the engine is destroyed.
  PhysicsSystem& physics = engine.addSystem<PhysicsSystem>(engine);
  std::vector<Ref<Rigidbody>> bodies;
  Ref<CharacterController> player;
  float angle = 0;

  void box(Vec3 centre, Vec3 size, bool trigger = false) {
    ObjectRef o = engine.createObject("Box");
    o->transform().setPosition(centre);
    auto c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
  }

  SceneRoom() {
    forEachRoomBox([this](glm::vec3 centre, glm::vec3 size, bool trigger) { box(centre, size, trigger); });
    for (int i = 0; i < 20; ++i) {
      ObjectRef o = engine.createObject("Body");
      // Five columns by four rows: i = 7 is column 2, row 1, which gives (0, 0.65, 0.5). Odd
      // numbers become spheres, even ones boxes.
      o->transform().setPosition({-7.0f + (i % 5) * 3.5f, 0.6f + (i / 5) * 0.05f, -2.0f + (i / 5) * 2.5f});
      if (i % 2) o->addComponent<SphereCollider>()->setRadius(0.4f);
      else o->addComponent<BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
      bodies.push_back(o->addComponent<Rigidbody>());
    }
    ObjectRef p = engine.createObject("Player");
    p->transform().setPosition({1.75f, 0.05f, 8.5f});
    player = p->addComponent<CharacterController>();
    player->setCenter({0, 1, 0});
  }

  void walkAndStep() {
    // The heading turns 0.04 rad a step, so a full circle takes about 157 steps; the constant -2
    // pushes the player down towards the floor.
    angle += 0.04f;
    Vec3 v(std::cos(angle) * 2, -2, std::sin(angle) * 2);
    player->move(v * kFixedStepSeconds);
    // Called directly instead of through engine.frame(), so one call here is one step of fixed
    // length.
    physics.physicsStep(engine, kFixedStepSeconds);
  }
};

void BM_SceneStep(benchmark::State& state) {
  setLogEcho(false);
  SceneRoom room;
  for (int i = 0; i < 400; ++i) room.walkAndStep();
  bool awake = state.range(0) != 0;
  int sleeping = 0;
  for (auto& b : room.bodies) sleeping += b->isSleeping();
  // SkipWithError keeps the timed loop from running, so no figure for sleeping bodies is reported
  // while some are still awake.
  if (!awake && sleeping != int(room.bodies.size())) state.SkipWithError("bodies did not fall asleep");
  for (auto _ : state) {
    // Repeated before each step so that no body stays asleep; the wakeUp() calls are part of the
    // measured time.
    if (awake)
      for (auto& b : room.bodies) b->wakeUp();
    room.walkAndStep();
  }
}
// Argument: 0 with the bodies asleep, 1 with all of them kept awake.
BENCHMARK(BM_SceneStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
