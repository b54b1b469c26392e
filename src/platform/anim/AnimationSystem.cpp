#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

bool playsClips(Component& c) { return c.as<Animation>() || c.as<Animator>(); }

}  // namespace

void AnimationSystem::animate(Engine& engine, float dt) {
  // Events may create, destroy or switch off components, or load a scene: collect handles first
  // and look each up again when its turn comes.
  std::vector<Handle> players;
  for (Component* c : engine.list({&playsClips, false}).items())
    if (c->isActiveAndEnabled()) players.push_back(c->handle());
  for (Handle h : players) {
    Component* c = engine.store().components.get(h);
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* player = c->as<Animation>())
      engine.call(*c, "animate", [&] { player->advance(dt); });
    else if (auto* animator = c->as<Animator>())
      engine.call(*c, "animate", [&] { animator->advance(dt); });
  }
}

}  // namespace platform
