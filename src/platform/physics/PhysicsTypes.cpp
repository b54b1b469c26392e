/*
 * Describes the physics components to the type registry: a name for each type, then typed
 * properties, each made of a lambda that reads and one that writes. The writing lambdas go through
 * the component's own setters, so a value set by name meets the same limits as one set from code.
 * Collider carries the shared properties, and the shapes and the character controller name it as
 * their base.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

void registerPhysicsTypes(TypeRegistry& types) {
  // center and isTrigger are listed only here; the types below that name Collider as their base
  // list just what they add.
  types.add<Collider>("Collider")
      .property<Vec3>("center", [](const Collider& c) { return c.center(); },
                      [](Collider& c, Vec3 v) { c.setCenter(v); })
      .property<bool>("isTrigger", [](const Collider& c) { return c.isTrigger(); },
                      [](Collider& c, bool v) { c.setIsTrigger(v); });
  types.add<BoxCollider>("BoxCollider")
      .base<Collider>()
      .property<Vec3>("size", [](const BoxCollider& c) { return c.size(); },
                      [](BoxCollider& c, Vec3 v) { c.setSize(v); });
  types.add<SphereCollider>("SphereCollider")
      .base<Collider>()
      .property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                       [](SphereCollider& c, float v) { c.setRadius(v); });
  // direction passes through as a plain int with no range at this level, so a limit on it belongs
  // in setDirection.
  types.add<CapsuleCollider>("CapsuleCollider")
      .base<Collider>()
      .property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                       [](CapsuleCollider& c, float v) { c.setRadius(v); })
      .property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                       [](CapsuleCollider& c, float v) { c.setHeight(v); })
      .property<int>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                     [](CapsuleCollider& c, int v) { c.setDirection(v); });
  types.add<MeshCollider>("MeshCollider")
      .base<Collider>()
      .property<std::string>("mesh", [](const MeshCollider& c) { return c.mesh(); },
                             [](MeshCollider& c, std::string v) { c.setMesh(v); });
  // Has no base, since a body is not a collider. A value may be changed on the way in: writing a
  // mass of 0 makes setMass store 0.0001. Velocities are not listed, so only settings go through
  // the registry, not motion.
  types.add<Rigidbody>("Rigidbody")
      .property<float>("mass", [](const Rigidbody& b) { return b.mass(); },
                       [](Rigidbody& b, float v) { b.setMass(v); })
      .property<bool>("isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
                      [](Rigidbody& b, bool v) { b.setIsKinematic(v); })
      .property<bool>("useGravity", [](const Rigidbody& b) { return b.useGravity(); },
                      [](Rigidbody& b, bool v) { b.setUseGravity(v); });
  // Builds on Collider, not on CapsuleCollider, so radius and height are separate properties with
  // their own setters despite the shared names.
  types.add<CharacterController>("CharacterController")
      .base<Collider>()
      .property<float>("radius", [](const CharacterController& c) { return c.radius(); },
                       [](CharacterController& c, float v) { c.setRadius(v); })
      .property<float>("height", [](const CharacterController& c) { return c.height(); },
                       [](CharacterController& c, float v) { c.setHeight(v); })
      .property<float>("skinWidth", [](const CharacterController& c) { return c.skinWidth(); },
                       [](CharacterController& c, float v) { c.setSkinWidth(v); })
      .property<float>("stepOffset", [](const CharacterController& c) { return c.stepOffset(); },
                       [](CharacterController& c, float v) { c.setStepOffset(v); })
      .property<float>("slopeLimit", [](const CharacterController& c) { return c.slopeLimit(); },
                       [](CharacterController& c, float v) { c.setSlopeLimit(v); });
}

}  // namespace platform
