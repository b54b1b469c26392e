#pragma once

namespace platform {

class TypeRegistry;

/// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody and
/// CharacterController (and their base Collider) with their fields.
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace platform
