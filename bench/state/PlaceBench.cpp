// Headless frames of the shipped level scene "Place": every level from 1 to 50 with the player
// standing, the same with thousands of idle components added, and level 38 with its dead bodies
// piled up and at rest. Compare with the reference physics step through scripts/bench.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

namespace {

/// Does nothing any frame: what a scene holds many of (markers, colliders' companions).
class Idle : public platform::Component {};

/// Times `frames` frames of the room as it stands; seconds per frame.
double timeFrames(level_room::Room& room, int frames) {
  const auto t0 = std::chrono::steady_clock::now();
  room.frames(frames);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

/// Levels 1 to 50 in turn, each settled for a second before its frames are timed; one iteration is
/// one level's frames, reported per frame. Argument: idle components added to the room.
void BM_PlaceFrame(benchmark::State& state) {
  platform::setLogEcho(false);
  level_room::Room room;
  room.engine().types().add<Idle>("BenchIdle");
  for (int i = 0; i < int(state.range(0)); ++i)
    room.engine().createObject("Idle " + std::to_string(i))->addComponent<Idle>();
  int level = 0;
  for (auto _ : state) {
    room.enter(level % 50 + 1);
    room.run(1.0);
    state.SetIterationTime(timeFrames(room, 60));
    ++level;
  }
  state.counters["levels"] = double(std::min(level, 50));
}
BENCHMARK(BM_PlaceFrame)->ArgName("idle")->Arg(0)->Arg(10000)->Iterations(100)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// One level at a time, to find the dear ones.
void BM_PlaceLevel(benchmark::State& state) {
  platform::setLogEcho(false);
  static auto room = std::make_unique<level_room::Room>();
  room->enter(int(state.range(0)));
  room->run(1.0);
  for (auto _ : state) state.SetIterationTime(timeFrames(*room, 1));
}
BENCHMARK(BM_PlaceLevel)->ArgName("level")->DenseRange(1, 50)->UseManualTime()->MinTime(0.05)
    ->Unit(benchmark::kMicrosecond);

/// Level 38 with `range(0)` dead bodies left by deaths along the start, then at rest.
void BM_Level38Bodies(benchmark::State& state) {
  platform::setLogEcho(false);
  level_room::Room room;
  room.enter(38);
  room.run(1.0);
  PlayerController& player = room.player();
  const platform::Vec3 start = player.transform().position();
  for (int i = 0; i < int(state.range(0)); ++i) {
    player.transform().setPosition(start + platform::Vec3(float(i % 6) * 0.9f - 2.0f, 0.5f, float(i / 6) * 0.9f));
    player.Dead();
    room.run(0.5);  // respawned and in control again
  }
  // The player waits by the door, off the pile: a controller touching a body keeps it awake.
  const platform::Vec3 door = Core::I->_door->transform().position();
  player.transform().setPosition(platform::Vec3(door.x, start.y, door.z) + 0.25f * (start - door));
  room.run(8.0);  // the pile comes to rest
  for (auto _ : state) state.SetIterationTime(timeFrames(room, 1));
  state.counters["bodies"] = double(Core::I->_playerDead.size());
  int awake = 0;
  for (const platform::ObjectRef& body : Core::I->_playerDead)
    if (body && !body->getComponent<platform::Rigidbody>()->isSleeping()) ++awake;
  state.counters["awake"] = awake;
}
BENCHMARK(BM_Level38Bodies)->ArgName("bodies")->Arg(0)->Arg(10)->Arg(30)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
