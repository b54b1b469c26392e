#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Collider;
class VirtualCamera;
}  // namespace platform

class Steps;

/// The character rig's configuration: ragdoll colliders, footsteps, the follow camera. Before the
/// first frame it makes the footsteps non-spatial and switches on its scripts and objects.
class r_CharacterConfig : public platform::Component {
 public:
  /// The model's ragdoll colliders, each with a rigid body on its object.
  std::vector<platform::Ref<platform::Collider>> _ragdoll;
  platform::Ref<Steps> _steps;
  /// Components enabled and objects activated before the first frame.
  std::vector<platform::Ref<platform::Component>> m_script;
  std::vector<platform::ObjectRef> m_LocalObjects;
  /// The character's follow camera: the level setup sets its roll.
  platform::Ref<platform::VirtualCamera> _cameraVirtual;

  void start() override;
};
