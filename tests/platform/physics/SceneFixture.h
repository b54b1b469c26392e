#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_scene_test {

using namespace platform;

/// Writes "<object> enter|leave <other object>" and keeps controller hits; optional handlers
/// let a test change the world from inside a callback.
class Contacts : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::function<void(Collider&)> onEnter;
  std::vector<ControllerHit> hits;

  void onTriggerEnter(Collider& other) override {
    note("enter", other);
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(Collider& other) override { note("leave", other); }
  void onControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }

 private:
  void note(const char* what, Collider& other) {
    if (journal) journal->push_back(object().name + " " + what + " " + other.object().name);
  }
};

/// An engine with the physics system and a few builders for props.
struct Scene : ::testing::Test {
  testing_support::TestEngine t;
  Engine& engine = t.engine;
  PhysicsSystem& physics = engine.addSystem<PhysicsSystem>(engine);
  std::vector<std::string> journal;

  Scene() {
    registerPhysicsTypes(engine.types());
    Contacts::journal = &journal;
  }
  ~Scene() override { Contacts::journal = nullptr; }

  ObjectRef object(const std::string& name, Vec3 position, ObjectRef parent = nullptr) {
    ObjectRef o = engine.createObject(name, parent);
    o->transform().setPosition(position);
    return o;
  }

  Ref<BoxCollider> box(ObjectRef o, Vec3 size, bool trigger = false) {
    auto c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return c;
  }

  ObjectRef wall(const std::string& name, Vec3 centre, Vec3 size, bool trigger = false) {
    ObjectRef o = object(name, centre);
    box(o, size, trigger);
    return o;
  }

  ObjectRef floor() { return wall("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

  ObjectRef body(const std::string& name, Vec3 position, Vec3 size, bool kinematic = false) {
    ObjectRef o = object(name, position);
    box(o, size);
    auto rb = o->addComponent<Rigidbody>();
    rb->setIsKinematic(kinematic);
    return o;
  }

  /// The player: a controller with its pivot at its feet, a kinematic body and a trigger
  /// capsule on the same object.
  ObjectRef player(Vec3 feet) {
    ObjectRef o = object("Player", feet);
    auto cc = o->addComponent<CharacterController>();
    cc->setCenter({0, 1, 0});
    cc->setSkinWidth(0.02f);
    auto capsule = o->addComponent<CapsuleCollider>();
    capsule->setCenter({0, 1, 0});
    capsule->setIsTrigger(true);
    auto rb = o->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    o->addComponent<Contacts>();
    return o;
  }

  /// Frames of 0.02 s with one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02, 1);
  }

  std::vector<std::string> take() { return std::exchange(journal, {}); }
};

}  // namespace physics_scene_test
