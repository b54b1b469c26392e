/*
 * Assigns the source renderer's current material to each lamp, every frame.
 */
#include "devices/LightRepeater.h"

#include "platform/render/MeshRenderer.h"

void LightRepeater::update() {
  for (platform::Ref<platform::MeshRenderer>& lamp : _lamps) lamp->material = _source->material;
}
