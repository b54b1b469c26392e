/*
 * Turns scene text into live objects and switches the engine from one scene to the next.
 * SceneBuilder parses the text, lets registered readers turn their sections into assets, creates
 * objects and components in the staged state and queues the component fields. Only when the whole
 * file has been walked are the queued values converted by valueFromJson and set, so a path may
 * point forward or into a template. loadScene merely notes a name; the engine's frame picks it up
 * at its end through loadSceneNow and loadSceneText. The old scene is unloaded only after the new
 * one was built without an exception.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFormat.h"
#include "platform/store/SettingsStore.h"

namespace platform {

using nlohmann::json;

std::optional<float> floatOf(const json& j) {
  if (!j.is_number()) return std::nullopt;
  double d = j.get<double>();
  // Checked before the cast: a double beyond float range has no float value.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
  // The cast may lose precision but not range: 0.1 becomes the nearest float, while 1e39 was
  // refused above.
  return float(d);
}

std::optional<int> intOf(const json& j) {
  // is_number_integer is also true for unsigned numbers, so these are handled first and compared
  // as uint64_t. Read as int64_t, 18446744073709551615 would become -1 and pass the range check
  // below.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
    return int(j.get<uint64_t>());
  }
  // A number stored as floating point is refused even when it is whole, so 3.0 is no int.
  if (!j.is_number_integer()) return std::nullopt;
  int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return int(v);
}

namespace {

// Scene files nest about 15 levels; the bound keeps the readers' recursion far from the stack's end.
constexpr size_t kMaxDepth = 128;

// The member a step leads to, if it was read.
const json* member(const json* j, const json_reader::Step& s) {
  // Null in gives null out, so calls can be nested and a step that was not reached ends the chain.
  if (!j) return nullptr;
  if (s.isIndex) return j->is_array() && s.index < j->size() ? &(*j)[s.index] : nullptr;
  if (!j->is_object()) return nullptr;
  auto it = j->find(s.key);
  return it == j->end() ? nullptr : &*it;
}

// Used while an error is being reported, so a missing parent, key or string gives the fallback
// instead of a second exception.
std::string stringMember(const json* j, const char* key, const std::string& otherwise) {
  if (!j || !j->is_object()) return otherwise;
  auto it = j->find(key);
  return it != j->end() && it->is_string() ? it->get<std::string>() : otherwise;
}

// floatOf gives the same nullopt for a wrong type and for a number that is too large; testing the
// type first keeps the two messages apart.
float fittingFloat(const json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  auto f = floatOf(j);
  if (!f) throw FieldError("number out of range: " + json_reader::describe(j));
  return *f;
}

template <int N>
glm::vec<N, float> vectorFromJson(const json& j) {
  if (!j.is_array() || j.size() != N) throw FieldError("expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) {
    if (!j[size_t(i)].is_number()) throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    v[i] = fittingFloat(j[size_t(i)]);
  }
  return v;
}

// The caller must have checked that the number is whole: a nullopt is reported as out of range,
// which would be the wrong reason for 1.5 or a string.
int fittingInt(const json& j) {
  auto i = intOf(j);
  if (!i) throw FieldError("number out of range: " + json_reader::describe(j));
  return *i;
}

EventArgument argumentFromJson(const json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Whole numbers come before the general number test, which they would pass too: 3 becomes an int
  // argument, 3.0 a float.
  if (j.is_number_integer()) return fittingInt(j);
  if (j.is_number()) return fittingFloat(j);
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array() && j.size() == 2) return vectorFromJson<2>(j);
  throw FieldError("an event argument is a bool, a number, a string or [x, y]");
}

}  // namespace

Value valueFromJson(const json& j, const FieldType& type, const ValueResolver& resolve) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) throw FieldError("expected true or false");
      return j.get<bool>();
    case FieldKind::Int:
      if (!j.is_number_integer()) throw FieldError("expected a whole number");
      return fittingInt(j);
    case FieldKind::Float: return fittingFloat(j);
    case FieldKind::String:
      if (!j.is_string()) throw FieldError("expected a string");
      return j.get<std::string>();
    case FieldKind::Vec2: return vectorFromJson<2>(j);
    case FieldKind::Vec3: return vectorFromJson<3>(j);
    case FieldKind::Vec4: return vectorFromJson<4>(j);
    case FieldKind::Object:
    case FieldKind::Component: {
      // null is a valid value that clears the reference, whereas a path that finds no object is an
      // error.
      if (j.is_null()) return ObjectRef();
      if (!j.is_string()) throw FieldError("expected an object path");
      ObjectRef o = resolve.object(j.get<std::string>());
      if (!o) throw FieldError("path '" + j.get<std::string>() + "' resolves to nothing");
      // The value stays an object reference even for a component field. The field's setter fetches
      // the component, so this check only makes the failure name the path.
      if (type.kind == FieldKind::Component && !type.accepts(*o))
        throw FieldError("'" + j.get<std::string>() + "' has no component of the field's type");
      return o;
    }
    case FieldKind::Asset: {
      if (j.is_null()) return std::shared_ptr<Asset>();
      if (!j.is_string()) throw FieldError("expected an asset name");
      auto a = resolve.asset(type.refType, j.get<std::string>());
      if (!a) throw FieldError("no asset named '" + j.get<std::string>() + "' of the field's kind");
      return a;
    }
    case FieldKind::List: {
      if (!j.is_array()) throw FieldError("expected a list");
      ValueList list;
      for (size_t i = 0; i < j.size(); ++i) {
        try {
          list.push_back(valueFromJson(j[i], *type.element, resolve));
        } catch (const FieldError& e) {
          // Each level of nesting adds its position: in a list of float lists, [[1], ["a"]]
          // reports "item 1: item 0: expected a number".
          throw FieldError("item " + std::to_string(i) + ": " + e.what());
        }
      }
      return list;
    }
    case FieldKind::Event: {
      if (!j.is_array()) throw FieldError("expected a list of listeners");
      BindableEvent event;
      for (size_t i = 0; i < j.size(); ++i) {
        const json& l = j[i];
        std::string where = "listener " + std::to_string(i) + ": ";
        if (!l.is_object() || !l.contains("target") || !l.contains("component") || !l.contains("operation"))
          throw FieldError(where + "needs target, component and operation");
        // An unknown key is refused because a misspelt "argument" would otherwise be dropped
        // silently and the operation called without it.
        for (auto it = l.begin(); it != l.end(); ++it)
          if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
            throw FieldError(where + "unknown key '" + it.key() + "'");
        EventListener listener;
        listener.target = resolve.object(l["target"].get<std::string>());
        if (!listener.target) throw FieldError(where + "path '" + l["target"].get<std::string>() + "' resolves to nothing");
        listener.component = l["component"].get<std::string>();
        listener.operation = l["operation"].get<std::string>();
        // The component and operation are looked up while loading, so a wrong name refuses the
        // scene instead of surfacing when the event fires. The listener itself keeps only the
        // names.
        Component* c = listener.target->getComponentByTypeName(listener.component);
        if (!c) throw FieldError(where + "no " + listener.component + " on '" + l["target"].get<std::string>() + "'");
        const OperationInfo* op = c->typeInfo()->operation(listener.operation);
        if (!op) throw FieldError(where + listener.component + " has no operation " + listener.operation);
        if (l.contains("argument")) {
          listener.argument = argumentFromJson(l["argument"]);
          // Indexes 2 and 3 are int and float, which operationArgument converts into each other at
          // the call. So 2 fits an operation taking a float (given 2, wanted 3), while "2" has
          // index 4 and is refused.
          bool numeric = op->argumentIndex == 2 || op->argumentIndex == 3;
          bool givenNumeric = listener.argument.index() == 2 || listener.argument.index() == 3;
          if (op->argumentIndex != listener.argument.index() && !(numeric && givenNumeric))
            throw FieldError(where + "the argument does not fit " + listener.operation);
        }
        event.listeners.push_back(std::move(listener));
      }
      return event;
    }
  }
  throw FieldError("unsupported field kind");
}

void addSceneSection(Engine& engine, const std::string& key, SceneSectionReader reader) {
  // Registering a key again replaces its reader. A reader must be in place before a scene that
  // uses its section is loaded, since build refuses unknown sections.
  engine.sceneSections()[key] = std::make_shared<SceneSection>(SceneSection{std::move(reader)});
}

/// Builds a scene file's objects in the staged state (no callbacks), so a refused file leaves the
/// running scene untouched.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  // The parsed root lives only as long as this call, and the queued fields point into it, so they
  // must be assigned before it returns.
  void build(const std::string& text) {
    json root;
    json_reader::Failure failure;
    // On failure root holds what was read so far, which failAt needs to find the names.
    if (!json_reader::parse(text, kMaxDepth, root, failure)) failAt(root, failure);
    if (!root.is_object()) fail("", "", "the file must hold a JSON object");
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& key = it.key();
      // Objects wait until the loop is over, so the assets of every section are known whatever the
      // order of the keys.
      if (key == "objects" || key == "templates") continue;
      auto section = engine_.sceneSections_.find(key);
      if (section == engine_.sceneSections_.end()) fail("", "", "unknown section '" + key + "'");
      try {
        for (auto& asset : section->second->read(it.value(), file_)) assets_.push_back(asset);
      } catch (const SceneError&) {
        // A reader's SceneError already names file and entry; wrapping it again would repeat them.
        // Other exceptions get the file and the section key added.
        throw;
      } catch (const std::exception& e) {
        fail("", key, e.what());
      }
    }
    if (root.contains("objects")) readList(root["objects"], nullptr, "", false);
    // The "@" prefix keeps template paths apart from scene paths: a template Door is reached as
    // "@Door", a scene object Door as "Door".
    if (root.contains("templates")) readList(root["templates"], nullptr, "@", true);
    for (const PendingField& p : fields_) assign(p);
  }

  const std::vector<Object*>& staged() const { return staged_; }
  std::vector<std::shared_ptr<Asset>>& assets() { return assets_; }

 private:
  // A component field whose value waits until all paths are known. It owns nothing but the path,
  // which is kept for error messages.
  struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string objectPath;
  };

  // Empty parts are left out. With all parts the message reads "file: object 'Door/Handle': field
  // 'Hinge.speed': reason".
  [[noreturn]] void fail(const std::string& objectPath, const std::string& field, const std::string& what) const {
    std::string message = file_;
    if (!objectPath.empty()) message += ": object '" + objectPath + "'";
    if (!field.empty()) message += ": field '" + field + "'";
    throw SceneError(message + ": " + what);
  }

  // Names the object and field the text failed in, from what was read before the failure.
  [[noreturn]] void failAt(const json& partial, const json_reader::Failure& f) const {
    // Follows the steps to the failure. For objects, 2, children, 0, components, 1, speed: item 2
    // is named Door, so the path is "Door"; child 0 is Handle, giving "Door/Handle"; component 1
    // has type Hinge, so the field becomes "Hinge.speed".
    const auto& w = f.where;
    std::string objectPath, field;
    if (!w.empty() && !w[0].isIndex && (w[0].key == "objects" || w[0].key == "templates")) {
      std::string parentPath = w[0].key == "templates" ? "@" : "";
      const json* list = member(&partial, w[0]);
      for (size_t i = 1; i < w.size() && w[i].isIndex; ++i) {
        const json* o = member(list, w[i]);
        if (!o) break;  // the object itself could not be opened: its parent is named
        // The failure may come before the name was read; the object is then shown by its position,
        // such as "#2".
        std::string name = stringMember(o, "name", "#" + std::to_string(w[i].index));
        objectPath = parentPath.empty() || parentPath == "@" ? parentPath + name : parentPath + "/" + name;
        parentPath = objectPath;
        // Moves to the step below the object. If there is none, or it is an index, the object
        // alone is reported.
        if (++i >= w.size() || w[i].isIndex) break;
        if (w[i].key == "children") {
          list = member(o, w[i]);
          continue;
        }
        field = w[i].key;
        if (field == "components" && i + 1 < w.size() && w[i + 1].isIndex) {
          const json* c = member(member(o, w[i]), w[i + 1]);
          // Without a type read so far the component is shown by position, as "component 1".
          field = stringMember(c, "type", "component " + std::to_string(w[i + 1].index));
          if (i + 2 < w.size() && !w[i + 2].isIndex) field += "." + w[i + 2].key;
        }
        break;
      }
    } else if (!w.empty() && !w[0].isIndex) {
      // A failure in another top-level section can name only the section's key.
      field = w[0].key;
    }
    fail(objectPath, field, f.what);
  }

  void readList(const json& list, Object* parent, const std::string& parentPath, bool templates) {
    if (!list.is_array()) fail(parentPath, "", "objects must be a list");
    for (const json& o : list) readObject(o, parent, parentPath, templates);
  }

  void readObject(const json& j, Object* parent, const std::string& parentPath, bool templates) {
    // The name is needed before all else, since the path in later messages is built from it; until
    // then the parent is reported.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
      fail(parentPath, "", "every object needs a string name");
    std::string name = j["name"].get<std::string>();
    // A root gets no slash: "" and "Door" give "Door", "@" and "Door" give "@Door", and a child
    // Handle below that gives "@Door/Handle".
    std::string path = parentPath.empty() || parentPath == "@" ? parentPath + name : parentPath + "/" + name;
    Object* o = engine_.newObject(name, parent, true);
    o->template_ = templates;
    // Recorded before anything else can fail, so that a refused file has this object discarded
    // too. Parents come before their children in this list.
    staged_.push_back(o);
    // emplace keeps the first entry: when siblings share a name, both objects are created but the
    // path leads to the one read first.
    paths_.emplace(path, o);
    // The empty resolver is enough because the string, int and bool conversions below look nothing
    // up. The result of as is not null, as valueFromJson returns the requested kind or throws.
    ValueResolver none;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      try {
        if (key == "name" || key == "children" || key == "components") continue;
        if (key == "tag") o->tag = *valueFromJson(v, FieldTraits<std::string>::type(), none).as<std::string>();
        else if (key == "layer") {
          int layer = *valueFromJson(v, FieldTraits<int>::type(), none).as<int>();
          // Layers 0 to 31 are accepted; -1 and 32 refuse the file.
          if (layer < 0 || layer > 31) throw FieldError("a layer is 0..31");
          o->layer_ = layer;
        } else if (key == "active") o->activeSelf_ = *valueFromJson(v, FieldTraits<bool>::type(), none).as<bool>();
        else if (key == "survive") o->survives_ = *valueFromJson(v, FieldTraits<bool>::type(), none).as<bool>();
        else if (key == "position") o->transform_.setLocalPosition(vectorFromJson<3>(v));
        else if (key == "rotation") o->transform_.setLocalEulerAngles(vectorFromJson<3>(v));
        else if (key == "scale") o->transform_.setLocalScale(vectorFromJson<3>(v));
        else fail(path, key, "unknown key");
      } catch (const FieldError& e) {
        fail(path, key, e.what());
      }
    }
    if (j.contains("components")) {
      const json& list = j["components"];
      if (!list.is_array()) fail(path, "components", "must be a list");
      for (const json& c : list) readComponent(c, *o, path);
    }
    if (j.contains("children")) readList(j["children"], o, path, templates);
  }

  // Attaches the component now but only queues its fields, because they may name objects further
  // down the file.
  void readComponent(const json& j, Object& o, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      fail(path, "", "every component needs a string type");
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = engine_.types().find(typeName);
    if (!type || !type->create) fail(path, "", "unknown component type '" + typeName + "'");
    auto component = type->create();
    // The plain pointer is taken before ownership moves to the engine, as the queued fields need
    // it afterwards.
    Component* c = component.get();
    engine_.attachComponent(o, std::move(component));
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type") continue;
      const FieldInfo* field = type->field(it.key());
      if (!field) fail(path, typeName + "." + it.key(), "unknown field");
      // Nothing is converted yet. The JSON library keeps object keys sorted, so a component's
      // fields are queued and later set in key order, not file order.
      fields_.push_back({c, field, &it.value(), path});
    }
  }

  void assign(const PendingField& p) {
    ValueResolver resolve;
    // Searches only this file's objects, never the running scene, so a reference cannot reach an
    // object that is about to be unloaded.
    resolve.object = [&](const std::string& target) -> ObjectRef {
      auto it = paths_.find(target);
      return it == paths_.end() ? ObjectRef() : it->second->ref();
    };
    resolve.asset = [&](std::type_index type, const std::string& name) -> std::shared_ptr<Asset> {
      // Walks backwards, so of two assets with equal name and type the later one wins, and this
      // file's assets hide those in the engine's store.
      for (auto it = assets_.rbegin(); it != assets_.rend(); ++it) {
        const Asset& a = **it;
        // The exact class must match; an asset of a derived class is passed over.
        if ((*it)->name == name && std::type_index(typeid(a)) == type) return *it;
      }
      return engine_.assets().find(type, name);
    };
    std::string fieldName = p.component->typeName() + "." + p.field->name;
    try {
      p.field->set(*p.component, valueFromJson(*p.value, p.field->type, resolve));
    } catch (const std::exception& e) {
      // Catches more than FieldError, since the JSON library and the setters may throw their own
      // exceptions; all leave here with object and field named.
      fail(p.objectPath, fieldName, e.what());
    }
  }

  Engine& engine_;
  std::string file_;
  std::vector<Object*> staged_;
  // Object paths of the file, scene objects and templates together; filled by readObject and read
  // by assign.
  std::map<std::string, Object*> paths_;
  std::vector<PendingField> fields_;
  std::vector<std::shared_ptr<Asset>> assets_;
};

// Scene loading on the engine -------------------------------------------------------------------

void Engine::loadSceneList() {
  std::filesystem::path file = config_.assetDir / "scenes" / "scenes.json";
  std::ifstream in(file);
  if (!in) throw SceneError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  json list;
  json_reader::Failure failure;
  if (!json_reader::parse(text.str(), kMaxDepth, list, failure)) throw SceneError(file.string() + ": " + failure.what);
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
    throw SceneError(file.string() + ": needs a list 'scenes' of {name, file}");
  sceneNames_.clear();
  sceneFiles_.clear();
  for (const json& s : list["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() || !s["file"].is_string())
      throw SceneError(file.string() + ": every scene needs a name and a file");
    std::string sceneFile = s["file"].get<std::string>();
    // The list names files inside scenes/ only.
    if (sceneFile.find('/') != std::string::npos || sceneFile.find("..") != std::string::npos)
      throw SceneError(file.string() + ": scene file '" + sceneFile + "' must be a plain file name");
    // The two lists run in parallel: loadSceneNow uses the position of a name to find its file, so
    // they must grow together.
    sceneNames_.push_back(s["name"].get<std::string>());
    sceneFiles_.push_back(sceneFile);
  }
}

// Only notes the wish, so the caller's own scene stays alive until the end of the frame. A later
// call in the same frame replaces the name, and an unknown name shows up only when the load is
// tried.
void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

void Engine::loadScene(int index) {
  // With three scenes, 0 to 2 are valid; with an empty list every index throws here, at the
  // caller.
  if (index < 0 || index >= int(sceneNames_.size()))
    throw std::out_of_range("scene index " + std::to_string(index) + " outside the scene list");
  pendingScene_ = sceneNames_[size_t(index)];
}

void Engine::loadSceneNow(const std::string& name) {
  // When a name is listed twice, the first entry is used.
  auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
  if (it == sceneNames_.end()) throw SceneError("no scene named '" + name + "' in the scene list");
  std::filesystem::path file = config_.assetDir / "scenes" / sceneFiles_[size_t(it - sceneNames_.begin())];
  std::ifstream in(file);
  if (!in) throw SceneError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  loadSceneText(file.string(), text.str(), name);
}

// Everything that can refuse the text happens in build; up to that point the current scene is
// still in place and an exception leaves it so.
void Engine::loadSceneText(const std::string& fileLabel, const std::string& text, const std::string& sceneName) {
  SceneBuilder builder(*this, fileLabel);
  try {
    builder.build(text);
  } catch (...) {
    // Objects staged before the failure already belong to the engine and must be removed from it.
    discardStaged(builder.staged());
    throw;
  }
  // Objects destroyed before a load at once (two loads before the first frame) go now: left
  // for the end of the next frame, they would start against the scene this load removes.
  destroyPending();
  if (settings_) settings_->flush();
  if (beforeSceneLoad) beforeSceneLoad();
  // The staged objects are in the engine's list by now; unloadScene skips them by their flag, so
  // they must not be committed before this call.
  unloadScene();
  assets_.dropSceneLocal();
  for (auto& a : builder.assets()) assets_.add(a, true);
  sceneName_ = sceneName;
  // The scene's name and start time are set before the commit, so code that runs during the commit
  // already sees the new scene.
  time_.sceneStart_ = time_.now_;
  std::vector<Object*> staged = builder.staged();
  commitStaged(staged);
  forEachSystem([&](System& s) { s.sceneLoaded(*this); });
}

void Engine::unloadScene() {
  forEachSystem([&](System& s) { s.sceneUnloading(*this); });
  // Only roots are gathered, without survivors and staged objects. References are held rather than
  // pointers, because destroying one root may take another with it; a reference that has become
  // null is skipped below.
  std::vector<ObjectRef> doomed;
  for (const auto& o : objects_)
    if (!o->transform_.parent_ && !o->survives_ && !o->staged_) doomed.push_back(o->ref());
  for (ObjectRef& r : doomed)
    if (Object* o = r.get()) destroyNow(*o);
  // Entries whose object is gone are dropped; a surviving object that was already waiting to be
  // destroyed stays listed.
  std::erase_if(pendingDestroy_, [](const ObjectRef& r) { return !r; });
}

}  // namespace platform
