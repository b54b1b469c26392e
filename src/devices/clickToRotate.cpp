/*
 * On a pointer press, casts a ray from the main camera through the pointer and gives the object
 * hit a quarter turn if it has the selectable tag and a renderer.
 */
#include "devices/clickToRotate.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

using namespace platform;

void clickToRotate::update() {
  const Input& input = *engine().system<Input>();
  if (!input.pointerPressed()) return;
  const Ray ray = Camera::main(engine())->screenPointToRay(input.pointerPosition());
  std::optional<RaycastHit> hit = engine().system<PhysicsSystem>()->raycast(ray.origin, ray.direction);
  if (!hit) return;
  if (hit->object->tag != selectableTag || !hit->object->getComponent<MeshRenderer>()) return;
  Transform& tile = hit->collider->transform();
  // Multiplying on the right turns the tile about its own axis; four presses bring it round again.
  tile.setLocalRotation(tile.localRotation() * angleAxis(90.0f, kForward));
}
