/*
 * Supplies shape builders and a test fixture that owns a physics world, so tests can place props
 * in one line and compare trigger events as text. Builders fill descriptors and hand them to the
 * world, which returns the ids used for later changes. Tags given here come back in query hits and
 * events, which is how tests recognise a prop. GoogleTest builds a new fixture for each test, so
 * no props carry over.
 */
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace platform;

inline ShapeDesc box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.size = size;
  s.center = center;
  return s;
}

inline ShapeDesc sphere(float radius) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  return s;
}

inline ShapeDesc capsule(float radius, float height) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

// GLM's quaternion constructor takes w first, so this is the identity rotation.
inline Pose at(glm::vec3 p) { return Pose{p, glm::quat(1, 0, 0, 0)}; }

/// A world plus shorthands for the usual props. Tags are small integers so events print well.
struct World : ::testing::Test {
  PhysicsWorld world;

  // No body is set on the descriptor, which makes the collider static.
  ColliderId staticBox(glm::vec3 centre, glm::vec3 size, uint64_t tag = 0, int layer = 0) {
    ColliderDesc d;
    d.shape = box(size);
    d.pose = at(centre);
    d.userTag = tag;
    d.layer = layer;
    return world.addCollider(d);
  }

  /// Floor whose top face is at y = 0.
  ColliderId floor(uint64_t tag = 1) { return staticBox({0, -0.5f, 0}, {40, 1, 40}, tag); }

  ColliderId trigger(glm::vec3 centre, glm::vec3 size, uint64_t tag, int layer = 0) {
    ColliderDesc d;
    d.shape = box(size);
    d.pose = at(centre);
    d.trigger = true;
    d.userTag = tag;
    d.layer = layer;
    return world.addCollider(d);
  }

  // Both ids are kept because tests change, disable or remove the body and its collider
  // independently.
  struct Body {
    BodyId body;
    ColliderId collider;
  };

  Body dynamicBody(glm::vec3 position, ShapeDesc shape, uint64_t tag, bool kinematic = false,
                   int layer = 0) {
    BodyDesc b;
    b.pose = at(position);
    b.kinematic = kinematic;
    b.layer = layer;
    b.userTag = tag;
    // The body must exist first, as the collider refers to it by id. The collider's pose keeps its
    // default, because it is relative to the body.
    BodyId body = world.addBody(b);
    ColliderDesc c;
    c.shape = shape;
    c.body = body;
    c.userTag = tag;
    c.layer = layer;
    return {body, world.addCollider(c)};
  }

  // Joins the events of all steps in order, without marking which step each came from.
  std::vector<TriggerEvent> run(int steps) {
    std::vector<TriggerEvent> all;
    for (int i = 0; i < steps; ++i) {
      auto events = world.step();
      all.insert(all.end(), events.begin(), events.end());
    }
    return all;
  }

  /// "enter 10/20" per event, for readable comparisons of whole sequences.
  static std::vector<std::string> describe(const std::vector<TriggerEvent>& events) {
    std::vector<std::string> out;
    for (const TriggerEvent& e : events)
      out.push_back(std::string(e.phase == TriggerPhase::Enter ? "enter " : "leave ") +
                    std::to_string(e.triggerTag) + "/" + std::to_string(e.otherTag));
    return out;
  }
};

}  // namespace physics_test
