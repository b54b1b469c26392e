#pragma once

namespace platform {

class TypeRegistry;

/// Registers Camera (fieldOfView, nearClipPlane, farClipPlane, backgroundColor, depth) and
/// VirtualCamera (follow, priority, cameraDistance, dampingIntoCollision, dampingFromCollision,
/// cameraRadius, collideAgainst, dutch).
void registerCameraTypes(TypeRegistry& types);

}  // namespace platform
