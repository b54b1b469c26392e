#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/object/Object.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/System.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Random.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace platform {

/// A scene file was refused: the message names the file, the object path and the field.
struct SceneSection;
class SceneBuilder;
class SettingsStore;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EngineConfig {
  /// Folder holding scenes/ (the scene list and the scene files).
  std::filesystem::path assetDir = DOORS_ASSET_DIR;
  uint64_t seed = 5489u;
  /// Folder of the settings store; empty: no store (settings() then fails).
  std::filesystem::path dataDir;
};

/// Owns the scene objects and runs the frame loop. One frame, in order:
///   1. input events (systems' input)
///   2. pointer and UI events (systems' pointer)
///   3. 0..5 fixed physics steps of 0.02 s: components' fixedUpdate, then systems' physicsStep
///      (simulation, then the step's trigger events, leaves before enters)
///   4. components' update, in a stable order (scene-file order, new objects appended)
///   5. delayed calls and timed routines that are due
///   6. the GUI pass, twice (layout, repaint)
///   7. animation (systems' animate), then the camera rig (systems' cameraRig)
///   8. render (systems' render)
///   9. destruction of the objects destroyed this frame (their onDestroy runs)
///  10. systems' endFrame (audio takes the listener's and sources' state, a requested
///      screenshot is written)
///  11. the settings store's coalesced write, then a pending scene load (which writes the store
///      first)
/// Start steps run before a component's first pointer event, fixedUpdate or update. While paused
/// (setPaused) steps 3 to 7 are left out and game time stands still.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  TypeRegistry& types() { return types_; }
  AssetLibrary& assets() { return assets_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  const ObjectStore& store() const { return store_; }
  const EngineConfig& config() const { return config_; }
  /// The persistent settings store; throws std::logic_error when the engine was made without a
  /// data folder.
  SettingsStore& settings();
  /// The settings store, or null when the engine has none.
  SettingsStore* settingsIfAny() { return settings_.get(); }

  // Objects -------------------------------------------------------------------------------------

  /// A new active object at the origin, under `parent` (a root when null). Exists at once.
  ObjectRef createObject(std::string name, ObjectRef parent = nullptr);
  /// A copy of an object or template with its children and components; references inside the
  /// copied tree point into the copy. Placed at the given world pose. Its creation steps run now.
  ObjectRef instantiate(ObjectRef original, Vec3 position, Quat rotation, ObjectRef parent = nullptr);
  ObjectRef instantiate(ObjectRef original);
  /// Destroys the object and its children at the end of this frame.
  void destroy(ObjectRef object);
  /// Destroys one component at the end of this frame.
  void destroy(Component& component);
  /// Keeps the object's root alive through scene loads.
  void dontDestroyOnLoad(ObjectRef object);

  /// An object by path from the scene root ("Room/Door"); "@Name/child" reaches templates.
  ObjectRef find(std::string_view path) const;
  ObjectRef findWithTag(std::string_view tag) const;
  std::vector<ObjectRef> findAllWithTag(std::string_view tag) const;
  /// The first active component of type T in creation order.
  template <class T>
  Ref<T> findComponent() const {
    for (Component* c : components_)
      if (auto* t = c->as<T>(); t && !c->destroying_ && c->object().activeInHierarchy())
        return t->template selfRef<T>();
    return nullptr;
  }
  std::vector<ObjectRef> roots() const;
  /// Path from the root, "Room/Door"; what scene errors and scripts print.
  static std::string pathOf(const Object& object);

  // Scenes --------------------------------------------------------------------------------------

  /// Reads scenes/scenes.json: the names and files of the scene list, in order.
  void loadSceneList();
  const std::vector<std::string>& sceneNames() const { return sceneNames_; }
  /// Loads a scene at the end of this frame (the latest request wins).
  void loadScene(const std::string& name);
  void loadScene(int index);
  /// Loads at once; throws SceneError (the current scene stays) when the file is refused.
  void loadSceneNow(const std::string& name);
  /// Loads scene text at once, as if read from `fileLabel`.
  void loadSceneText(const std::string& fileLabel, const std::string& text, const std::string& sceneName);
  const std::string& sceneName() const { return sceneName_; }
  bool sceneLoadPending() const { return pendingScene_.has_value(); }
  /// Called just before a scene load, after the settings store has written its pending changes
  /// and before the old scene is unloaded.
  std::function<void()> beforeSceneLoad;

  // Loop ----------------------------------------------------------------------------------------

  /// Runs one frame of `seconds` with `physicsSteps` fixed steps.
  void frame(double seconds, int physicsSteps);
  /// Runs one frame of `seconds`; the physics steps come from an internal FrameClock, which also
  /// cuts a frame longer than five steps.
  void frame(double seconds);
  /// While paused (a full-screen video over the game) game time stands still and the game does
  /// not run: no physics steps, frame steps, delayed calls, routines, GUI passes, animation or
  /// camera rig. Input, pointer events, starts, render and the systems' end of frame go on, so
  /// a screen over the game still works; `Time::runTime` keeps counting.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back({typeid(T), std::move(owned)});
    return ref;
  }
  template <class T>
  T* system() const {
    // The exact type first: systems are looked up many times a frame.
    for (const auto& s : systems_)
      if (s.type == typeid(T)) return static_cast<T*>(s.system.get());
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
    return nullptr;
  }

  /// Runs `fn` for a component's callback; a failure is logged as one line naming the component's
  /// type, the callback and the failure. Returns false when it failed.
  template <class F>
  bool call(Component& component, const char* callback, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      reportFailure(component, callback, e.what());
    } catch (...) {
      reportFailure(component, callback, "unknown failure");
    }
    return false;
  }
  void reportFailure(const Component& component, const char* callback, const char* what);

  /// Readers of module sections in scene files, by key (see SceneFormat.h).
  std::map<std::string, std::shared_ptr<SceneSection>>& sceneSections() { return sceneSections_; }

  /// Every live component in update order (for look-ups by name; frame stages use the lists below).
  const std::vector<Component*>& components() const { return components_; }
  /// The active and enabled components that are a T, in update order, kept up to date by the
  /// engine: what a system visits every frame.
  template <class T>
  const ComponentList& active() const {
    return list({&isComponentOf<T>, false});
  }
  /// The live components that are a T, inactive and disabled ones included, in update order.
  template <class T>
  const ComponentList& live() const {
    return list({&isComponentOf<T>, true});
  }
  /// The list of components `filter` selects; made (from the live components) when first asked for.
  const ComponentList& list(ComponentFilter filter) const;

  // Used by Component -------------------------------------------------------------------------
  void invoke(Component& component, const std::string& operation, float delaySeconds);
  void startRoutine(Component& component, Routine routine);
  void setComponentEnabled(Component& component, bool enabled);
  void setObjectActive(Object& object, bool active);
  void attachComponent(Object& object, std::unique_ptr<Component> component);

 private:
  friend class SceneBuilder;
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<System> system;
  };

  Object* newObject(std::string name, Object* parent, bool staged);
  void registerComponent(Object& object, Component& component);
  /// Takes a component out of the update order and every list (it is being deleted).
  void unregisterComponent(Component& component);
  /// Marks the component's enable step as run (or undone) and moves it into (out of) the lists of
  /// active components.
  void setEnableCalled(Component& component, bool called);
  /// Runs `callback` on the started, active and enabled components of a per-frame hook's list.
  void runHook(const ComponentList& list, const char* callback, void (Component::*hook)());
  /// Creation and enable steps for the subtree's components that are now active.
  void activate(Object& object);
  void refreshActive(Object& object, bool parentActive);
  void runPendingStarts();
  void runPhysicsStep();
  void destroyPending();
  void destroyNow(Object& object);
  void unloadScene();
  void commitStaged(const std::vector<Object*>& staged);
  void discardStaged(const std::vector<Object*>& staged);
  void copyTree(const Object& source, Object* parent, std::vector<std::pair<const Object*, Object*>>& pairs);
  void forEachSystem(const std::function<void(System&)>& fn);

  EngineConfig config_;
  TypeRegistry types_;
  AssetLibrary assets_;
  ObjectStore store_;
  Time time_;
  bool paused_ = false;
  Random random_;
  Scheduler scheduler_;
  std::unique_ptr<SettingsStore> settings_;
  FrameClock stepClock_;

  /// Every object (live, staged and templates) in creation order.
  std::vector<std::unique_ptr<Object>> objects_;
  /// Live components in update order.
  std::vector<Component*> components_;
  uint64_t nextOrder_ = 0;
  uint64_t nextObjectOrder_ = 0;
  /// The component lists; the first three are the fixedUpdate, update and onGui hooks'.
  mutable std::vector<std::unique_ptr<ComponentList>> lists_;
  std::vector<Handle> pendingStart_;
  /// Something may have become startable since the last pass (a registration or an enable).
  bool startsMayRun_ = false;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<SystemEntry> systems_;

  std::map<std::string, std::shared_ptr<SceneSection>> sceneSections_;
  std::vector<std::string> sceneNames_;
  std::vector<std::string> sceneFiles_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  bool destroyingAll_ = false;
};

}  // namespace platform
