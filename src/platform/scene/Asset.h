#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

/// Shared data that scene files reference by name: materials, audio clips, animation clips.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

/// Named assets by type. Assets a scene file defines are dropped when the next scene loads
/// (objects that still hold them keep them alive).
class AssetLibrary {
 public:
  void add(std::shared_ptr<Asset> asset, bool sceneLocal = false);

  template <class T>
  std::shared_ptr<T> find(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(find(typeid(T), name));
  }
  /// The asset of exactly or derived from `type` with this name, or null.
  std::shared_ptr<Asset> find(std::type_index type, const std::string& name) const;
  /// Every asset that is a T, by name.
  template <class T>
  std::vector<std::shared_ptr<T>> all() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& [name, entry] : byName_)
      if (auto t = std::dynamic_pointer_cast<T>(entry.asset)) out.push_back(std::move(t));
    return out;
  }

  void dropSceneLocal();

 private:
  struct Entry {
    std::shared_ptr<Asset> asset;
    bool sceneLocal;
  };
  std::multimap<std::string, Entry> byName_;
};

}  // namespace platform
