#include "platform/anim/AnimationTypes.h"

#include <map>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationFormat.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFormat.h"

namespace platform {

void registerAnimationTypes(TypeRegistry& types) {
  types.add<Animation>("Animation")
      .field("clip", &Animation::clip)
      .field("playAutomatically", &Animation::playAutomatically)
      .op("Play", &Animation::play)
      .op("Stop", &Animation::stop);
  types.add<Animator>("Animator")
      .property<std::shared_ptr<AnimatorController>>(
          "controller", [](const Animator& a) { return a.controller(); },
          [](Animator& a, std::shared_ptr<AnimatorController> c) { a.setController(std::move(c)); })
      .op("Play", &Animator::play);
}

void addAnimationSections(Engine& engine) {
  // The clips the latest "clips" section defined, so that the controllers of the same file can
  // name them before the file's assets reach the library. Scene files are read in key order,
  // "clips" before "controllers". Weak: the clips of a refused file are gone with it.
  struct RecentClips {
    std::string file;
    std::map<std::string, std::weak_ptr<AnimationClip>> byName;
  };
  auto recent = std::make_shared<RecentClips>();

  addSceneSection(engine, "clips", [recent](const nlohmann::json& section, const std::string& file) {
    std::vector<std::shared_ptr<AnimationClip>> clips = readClipSection(section, file);
    recent->file = file;
    recent->byName.clear();
    for (const auto& clip : clips) recent->byName[clip->name] = clip;
    return std::vector<std::shared_ptr<Asset>>(clips.begin(), clips.end());
  });

  Engine* owner = &engine;
  addSceneSection(engine, "controllers", [recent, owner](const nlohmann::json& section, const std::string& file) {
    ClipLookup clipNamed = [&](const std::string& name) -> std::shared_ptr<AnimationClip> {
      if (recent->file == file)
        if (auto it = recent->byName.find(name); it != recent->byName.end())
          if (auto clip = it->second.lock()) return clip;
      return owner->assets().find<AnimationClip>(name);
    };
    auto controllers = readControllerSection(section, file, clipNamed);
    return std::vector<std::shared_ptr<Asset>>(controllers.begin(), controllers.end());
  });
}

}  // namespace platform
