/*
 * Creates, copies, activates and destroys scene objects and runs their components' lifecycle
 * callbacks. Staged and template objects get no callbacks and stay out of the update order;
 * commitStaged turns staged, non-template ones live. Going live means registerComponent, then
 * refreshActive, which handles switching off, then activate, which runs awake and onEnable.
 * Destruction is queued by destroy and carried out in destroyPending. Callbacks may change the
 * scene while it is being walked, so state flags are set before a callback runs and child lists
 * are copied where callbacks can run.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "platform/log/Failures.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace platform {

namespace {

// A component without type info counts as having the hook, so an unregistered type still gets into
// the per-frame lists.
template <uint32_t Hook>
bool hasHook(Component& c) {
  return !c.typeInfo() || (c.typeInfo()->hooks & Hook);
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  if (!config_.dataDir.empty()) settings_ = std::make_unique<SettingsStore>(config_.dataDir);
  // Order matters: these become lists 0, 1 and 2, the places kept for the per-frame hooks. They
  // start empty because no component is registered yet.
  list({&hasHook<kHookFixedUpdate>, false});
  list({&hasHook<kHookUpdate>, false});
  list({&hasHook<kHookGui>, false});
}

SettingsStore& Engine::settings() {
  if (!settings_) throw std::logic_error("this engine has no settings store");
  return *settings_;
}

Engine::~Engine() {
  destroyingAll_ = true;
  // Components may reach other objects from onDestroy, so every callback runs before any delete;
  // newest first, so what was made later (a dead body) still finds what it leans on (the level
  // state, made with the scene).
  for (auto o = objects_.rbegin(); o != objects_.rend(); ++o)
    if (!(*o)->staged_ && !(*o)->template_ && (*o)->activeInHierarchy_)
      for (auto& c : (*o)->components_)
        if (c->enableCalled_) call(*c, "onDisable", [&] { c->onDisable(); });
  for (auto o = objects_.rbegin(); o != objects_.rend(); ++o)
    if (!(*o)->staged_ && !(*o)->template_)
      for (auto& c : (*o)->components_)
        if (c->awoken_) call(*c, "onDestroy", [&] { c->onDestroy(); });
  for (auto& o : objects_)
    for (auto& c : o->components_) scheduler_.endRoutines(c->handle_);
  // These hold raw pointers to components, so they are emptied before objects_ frees what they
  // point to.
  components_.clear();
  for (auto& l : lists_) l->clear();
  objects_.clear();
}

void Engine::reportFailure(const Component& component, const char* callback, const char* what) {
  std::string line = component.typeName() + "." + callback + " on " + pathOf(component.object()) + ": " + what;
  logLine(line);
  failures::report(component.typeName(), callback, line);
}

// Builds the path from the leaf upwards: Handle, then Door/Handle, then Room/Door/Handle. The @ on
// a template is the prefix that find accepts.
std::string Engine::pathOf(const Object& object) {
  std::string path = object.name;
  for (const Object* p = object.transform().parentObject(); p; p = p->transform().parentObject())
    path = p->name + "/" + path;
  return object.isTemplate() ? "@" + path : path;
}

// Objects -----------------------------------------------------------------------------------------

Object* Engine::newObject(std::string name, Object* parent, bool staged) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object* o = owned.get();
  o->handle_ = store_.objects.add(o);
  o->order_ = ++nextObjectOrder_;
  // A staged object already sits in objects_, but find, the tag look-ups and roots pass over it
  // until commitStaged clears this flag.
  o->staged_ = staged;
  if (parent) {
    o->template_ = parent->template_;
    o->transform_.parent_ = parent;
    parent->transform_.children_.push_back(o);
  }
  objects_.push_back(std::move(owned));
  return o;
}

ObjectRef Engine::createObject(std::string name, ObjectRef parent) {
  Object* o = newObject(std::move(name), parent.get(), parent && parent->staged_);
  if (!o->staged_ && !o->template_) refreshActive(*o, o->transform_.parent_ ? o->transform_.parent_->activeInHierarchy_ : true);
  return o->ref();
}

void Engine::attachComponent(Object& object, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = &object;
  c->store_ = &store_;
  // Resolved before registerComponent, because the hook filters read the type info. typeid on the
  // dereferenced pointer gives the most derived class.
  c->type_ = types_.find(typeid(*c));
  c->casts_ = c->type_ ? &c->type_->casts : nullptr;
  c->handle_ = store_.components.add(c);
  object.components_.push_back(std::move(component));
  if (object.staged_ || object.template_) return;
  registerComponent(object, *c);
  if (object.activeInHierarchy_) activate(object);
}

// Gives the component the next place in update order and records in a bit mask which lists accept
// it: matching lists 0 and 2 gives binary 101, or 5. Lists of active components are filled later,
// by setEnableCalled.
void Engine::registerComponent(Object&, Component& component) {
  component.order_ = ++nextOrder_;
  components_.push_back(&component);
  component.lists_ = 0;
  for (size_t i = 0; i < lists_.size(); ++i) {
    ComponentList& list = *lists_[i];
    if (!list.filter_.matches(component)) continue;
    component.lists_ |= 1u << i;
    if (list.filter_.includeInactive) list.insert(component);
  }
  pendingStart_.push_back(component.handle_);
  startsMayRun_ = true;
}

// Must run while the component still exists, since the lists find it by reading its order_.
void Engine::unregisterComponent(Component& component) {
  std::erase(components_, &component);
  for (size_t i = 0; i < lists_.size(); ++i)
    if (component.lists_ & (1u << i)) lists_[i]->erase(component);
  component.lists_ = 0;
}

void Engine::setEnableCalled(Component& component, bool called) {
  component.enableCalled_ = called;
  for (size_t i = 0; i < lists_.size(); ++i) {
    ComponentList& list = *lists_[i];
    if (!(component.lists_ & (1u << i)) || list.filter_.includeInactive) continue;
    if (called) list.insert(component);
    else list.erase(component);
  }
}

// Filters compare by function pointer and flag, so the same pair gets the same list. The reference
// outlives growth of lists_, which stores pointers.
const ComponentList& Engine::list(ComponentFilter filter) const {
  for (const auto& l : lists_)
    if (l->filter_ == filter) return *l;
  // A list takes one bit of a 32-bit mask, so bit 31 belongs to the last list that fits.
  if (lists_.size() >= 32) throw std::logic_error("too many component lists");
  auto made = std::make_unique<ComponentList>();
  made->filter_ = filter;
  const uint32_t bit = 1u << lists_.size();
  for (Component* c : components_) {
    if (!filter.matches(*c)) continue;
    c->lists_ |= bit;
    // components_ is in update order, so appending keeps the list sorted, as the binary searches
    // in insert and erase require.
    if (filter.includeInactive || c->enableCalled_) made->items_.push_back(c);
  }
  lists_.push_back(std::move(made));
  return *lists_.back();
}

void Engine::activate(Object& object) {
  if (!object.activeInHierarchy_ || object.staged_ || object.template_) return;
  // A creation or enable step may switch objects off or add components: re-check each time.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (!object.activeInHierarchy_) return;
    if (!c->awoken_) {
      // Set before the call, so a nested activate does not run awake again and an awake that
      // throws is not retried.
      c->awoken_ = true;
      call(*c, "awake", [&] { c->awake(); });
    }
    // Tested after awake, which may have disabled the component, switched the object off or asked
    // for the component's destruction.
    if (object.activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && !c->destroying_) {
      setEnableCalled(*c, true);
      startsMayRun_ = true;
      call(*c, "onEnable", [&] { c->onEnable(); });
    }
  }
  std::vector<Object*> children = object.transform_.children_;
  for (Object* child : children)
    if (store_.objects.get(child->handle_) == child) activate(*child);
}

// Recomputes activity down the subtree and runs the switching-off side at once. Switching on just
// sets the flag; awake and onEnable are left to activate. A child with activeSelf_ true under an
// inactive parent comes out inactive.
void Engine::refreshActive(Object& object, bool parentActive) {
  bool now = parentActive && object.activeSelf_;
  bool was = object.activeInHierarchy_;
  object.activeInHierarchy_ = now;
  if (was && !now) {
    for (auto& c : object.components_) {
      scheduler_.endRoutines(c->handle_);
      if (c->enableCalled_) {
        setEnableCalled(*c, false);
        call(*c, "onDisable", [&] { c->onDisable(); });
      }
    }
  }
  // The stored flag is passed down instead of the local value, since an onDisable above may have
  // changed it.
  std::vector<Object*> children = object.transform_.children_;
  for (Object* child : children)
    if (store_.objects.get(child->handle_) == child) refreshActive(*child, object.activeInHierarchy_);
}

void Engine::setObjectActive(Object& object, bool active) {
  object.activeSelf_ = active;
  if (object.staged_ || object.template_) return;
  Object* parent = object.transform_.parent_;
  bool wasActive = object.activeInHierarchy_;
  refreshActive(object, parent ? parent->activeInHierarchy_ : true);
  if (!wasActive && object.activeInHierarchy_) activate(object);
  else if (object.activeInHierarchy_) activate(object);  // re-parenting under an active branch
}

void Engine::setComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  Object& o = *c.object_;
  // Storing enabled_ is enough here: activate reads it when the object becomes active and runs
  // onEnable then.
  if (o.staged_ || o.template_ || !o.activeInHierarchy_ || !c.awoken_) return;
  if (enabled && !c.enableCalled_) {
    setEnableCalled(c, true);
    startsMayRun_ = true;
    call(c, "onEnable", [&] { c.onEnable(); });
  } else if (!enabled && c.enableCalled_) {
    setEnableCalled(c, false);
    call(c, "onDisable", [&] { c.onDisable(); });
  }
}

// Marks the whole subtree now, so find and the tag look-ups skip it from here on, but queues just
// the top; destroyNow takes the children along.
void Engine::destroy(ObjectRef object) {
  Object* o = object.get();
  if (!o || o->destroying_) return;
  std::function<void(Object&)> mark = [&](Object& x) {
    x.destroying_ = true;
    for (Object* child : x.transform_.children_) mark(*child);
  };
  mark(*o);
  pendingDestroy_.push_back(object);
}

void Engine::destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  pendingComponentDestroy_.push_back(&component);
}

void Engine::dontDestroyOnLoad(ObjectRef object) {
  Object* o = object.get();
  if (!o) return;
  o->transform_.root()->survives_ = true;
}

void Engine::destroyNow(Object& object) {
  // Walks a copy, because a child erases itself from children_ as it is destroyed.
  std::vector<Object*> children = object.transform_.children_;
  for (Object* child : children) destroyNow(*child);
  bool live = !object.staged_ && !object.template_;
  if (live) {
    for (auto& c : object.components_) {
      scheduler_.endRoutines(c->handle_);
      if (c->enableCalled_ && object.activeInHierarchy_) {
        setEnableCalled(*c, false);
        call(*c, "onDisable", [&] { c->onDisable(); });
      }
      if (c->awoken_) call(*c, "onDestroy", [&] { c->onDestroy(); });
    }
  }
  // Children added by the callbacks above go with their parent.
  children = object.transform_.children_;
  for (Object* child : children) destroyNow(*child);
  if (Object* parent = object.transform_.parent_) std::erase(parent->transform_.children_, &object);
  for (auto& c : object.components_) {
    // Handles and list entries go before objects_.erase frees the memory, so neither is left
    // referring to a deleted component.
    store_.components.remove(c->handle_);
    unregisterComponent(*c);
  }
  store_.objects.remove(object.handle_);
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != objects_.end()) objects_.erase(it);
}

void Engine::destroyPending() {
  // onDestroy steps may destroy more; keep going until nothing is left.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Taken out as a batch, so callbacks can queue more destructions without disturbing this walk;
    // the outer loop picks those up.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : comps) {
      // A component whose object is itself being destroyed is left to destroyNow, which runs its
      // callbacks with the rest of the object.
      if (!store_.components.get(c->handle_) || c->object_->destroying_) continue;
      Object& o = *c->object_;
      scheduler_.endRoutines(c->handle_);
      if (c->enableCalled_) {
        setEnableCalled(*c, false);
        call(*c, "onDisable", [&] { c->onDisable(); });
      }
      if (c->awoken_) call(*c, "onDestroy", [&] { c->onDestroy(); });
      store_.components.remove(c->handle_);
      unregisterComponent(*c);
      std::erase_if(o.components_, [&](const auto& p) { return p.get() == c; });
    }
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectRef& ref : objects)
      if (Object* o = ref.get()) destroyNow(*o);
  }
}

// For Room/Door/Handle the root name is Room and the rest is Door/Handle; without a slash the
// whole path is the root name and the rest is empty. Roots may share a name: if the rest is not
// found under one, the next is tried.
ObjectRef Engine::find(std::string_view path) const {
  bool templates = !path.empty() && path.front() == '@';
  if (templates) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform_.parent_ || o->staged_ || o->destroying_ || o->template_ != templates) continue;
    if (o->name != rootName) continue;
    if (ObjectRef found = o->transform_.find(rest)) return found;
  }
  return nullptr;
}

ObjectRef Engine::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy_ && !o->staged_ && !o->template_ && !o->destroying_) return o->ref();
  return nullptr;
}

std::vector<ObjectRef> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<ObjectRef> out;
  for (const auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy_ && !o->staged_ && !o->template_ && !o->destroying_)
      out.push_back(o->ref());
  return out;
}

// Inactive roots are included, and so are roots marked by destroy until they are actually removed.
std::vector<ObjectRef> Engine::roots() const {
  std::vector<ObjectRef> out;
  for (const auto& o : objects_)
    if (!o->transform_.parent_ && !o->staged_ && !o->template_) out.push_back(o->ref());
  return out;
}

// Copies --------------------------------------------------------------------------------------

void Engine::copyTree(const Object& source, Object* parent,
                      std::vector<std::pair<const Object*, Object*>>& pairs) {
  // Made staged, so attachComponent stops before registration and no callback runs on a
  // half-copied tree.
  Object* copy = newObject(source.name, parent, true);
  copy->template_ = false;
  copy->tag = source.tag;
  copy->layer_ = source.layer_;
  copy->activeSelf_ = source.activeSelf_;
  copy->transform_.localPosition_ = source.transform_.localPosition_;
  copy->transform_.localRotation_ = source.transform_.localRotation_;
  copy->transform_.localScale_ = source.transform_.localScale_;
  pairs.emplace_back(&source, copy);
  for (const auto& c : source.components_) {
    const TypeInfo* type = c->typeInfo();
    if (!type || !type->create) {
      logLine("cannot copy an unregistered component on " + pathOf(source));
      continue;
    }
    // The component is fresh from its factory here; instantiate copies the fields once the whole
    // tree exists and references can be remapped.
    attachComponent(*copy, type->create());
  }
  for (const Object* child : source.transform_.children_) copyTree(*child, copy, pairs);
}

namespace {

// Redirects references inside the copied tree: if Room refers to its child Door, the copy of Room
// refers to the copy of Door. A reference to an object outside the tree matches no pair and keeps
// its target.
void remap(Value& value, const std::vector<std::pair<const Object*, Object*>>& pairs) {
  auto mapped = [&](ObjectRef& ref) {
    for (const auto& [from, to] : pairs)
      if (ref.get() == from) {
        ref = to->ref();
        return;
      }
  };
  if (auto* ref = std::get_if<ObjectRef>(&value.data)) mapped(*ref);
  else if (auto* list = std::get_if<ValueList>(&value.data))
    for (Value& v : *list) remap(v, pairs);
  else if (auto* event = std::get_if<BindableEvent>(&value.data))
    for (EventListener& l : event->listeners) mapped(l.target);
}

}  // namespace

ObjectRef Engine::instantiate(ObjectRef original) {
  Object& source = *original;
  return instantiate(original, source.transform_.position(), source.transform_.rotation());
}

ObjectRef Engine::instantiate(ObjectRef original, Vec3 position, Quat rotation, ObjectRef parent) {
  Object& source = *original;
  std::vector<std::pair<const Object*, Object*>> pairs;
  // Copied without a parent and linked below, so a parent that lies inside the source tree does
  // not gain the copy while its children are being walked.
  copyTree(source, nullptr, pairs);
  Object* root = pairs.front().second;
  for (const auto& [from, to] : pairs) {
    for (size_t i = 0; i < from->components_.size() && i < to->components_.size(); ++i) {
      const Component& src = *from->components_[i];
      Component& dst = *to->components_[i];
      dst.enabled_ = src.enabled_;
      for (const TypeInfo* t = src.typeInfo(); t; t = t->base)
        for (const FieldInfo& f : t->fields) {
          if (f.name == "enabled") continue;
          try {
            Value v = f.get(src);
            remap(v, pairs);
            f.set(dst, v);
          } catch (const std::exception& e) {
            logLine("copy of " + pathOf(source) + ": field " + f.name + ": " + e.what());
          }
        }
    }
  }
  if (parent) {
    root->transform_.parent_ = parent.get();
    parent->transform_.children_.push_back(root);
  }
  root->transform_.setPosition(position);
  root->transform_.setRotation(rotation);
  std::vector<Object*> staged;
  for (const auto& [from, to] : pairs) staged.push_back(to);
  // Comes last, so awake and onEnable see the copied fields, the parent and the pose.
  commitStaged(staged);
  return root->ref();
}

// Registers the components of the whole batch before the second loop runs any callback, so an
// awake can already find components of other objects in the batch.
void Engine::commitStaged(const std::vector<Object*>& staged) {
  for (Object* o : staged) {
    o->staged_ = false;
    if (o->template_) continue;
    for (auto& c : o->components_) registerComponent(*o, *c);
  }
  // Only the tops of the staged trees: refreshActive and activate walk the children.
  for (Object* o : staged) {
    Object* parent = o->transform_.parent_;
    if (o->template_ || (parent && std::find(staged.begin(), staged.end(), parent) != staged.end())) continue;
    refreshActive(*o, parent ? parent->activeInHierarchy_ : true);
    activate(*o);
  }
}

// Goes backwards so that, with parents listed first, a child detaches from a parent that still
// exists. No callbacks run, since staged components have not been woken.
void Engine::discardStaged(const std::vector<Object*>& staged) {
  for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
    Object* o = *it;
    if (Object* parent = o->transform_.parent_) std::erase(parent->transform_.children_, o);
    for (auto& c : o->components_) store_.components.remove(c->handle_);
    store_.objects.remove(o->handle_);
    std::erase_if(objects_, [&](const auto& p) { return p.get() == o; });
  }
}

// Delayed calls and routines ------------------------------------------------------------------

void Engine::invoke(Component& component, const std::string& operation, float delaySeconds) {
  const TypeInfo* type = component.typeInfo();
  if (!type || !type->operation(operation)) {
    reportFailure(component, "invoke", ("no operation named " + operation).c_str());
    return;
  }
  // The due time is absolute: a delay of 0.5 requested at time 10 falls due at 10.5.
  scheduler_.addCall(component.handle_, operation, time_.now_ + double(delaySeconds));
}

void Engine::startRoutine(Component& component, Routine routine) {
  // Matches refreshActive, which ends routines when an object goes inactive. The component's own
  // enabled_ is not consulted.
  if (!component.object_->activeInHierarchy_) {
    reportFailure(component, "startRoutine", "the object is inactive");
    return;
  }
  scheduler_.startRoutine(*this, component.handle_, std::move(routine), time_.now_);
}

}  // namespace platform
