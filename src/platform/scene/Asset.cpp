#include "platform/scene/Asset.h"

namespace platform {

void AssetLibrary::add(std::shared_ptr<Asset> asset, bool sceneLocal) {
  if (!asset) return;
  std::string key = asset->name;
  byName_.emplace(std::move(key), Entry{std::move(asset), sceneLocal});
}

std::shared_ptr<Asset> AssetLibrary::find(std::type_index type, const std::string& name) const {
  auto [begin, end] = byName_.equal_range(name);
  // Newest first: a scene's own asset shadows a built-in one of the same name.
  for (auto it = end; it != begin;) {
    --it;
    const Asset& a = *it->second.asset;
    if (type == typeid(Asset) || std::type_index(typeid(a)) == type) return it->second.asset;
  }
  return nullptr;
}

void AssetLibrary::dropSceneLocal() {
  std::erase_if(byName_, [](const auto& entry) { return entry.second.sceneLocal; });
}

}  // namespace platform
