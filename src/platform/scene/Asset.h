#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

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

  void dropSceneLocal();

 private:
  struct Entry {
    std::shared_ptr<Asset> asset;
    bool sceneLocal;
  };
  std::multimap<std::string, Entry> byName_;
};

}  // namespace platform
