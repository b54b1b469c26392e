/*
 * Connects the names and values written in scripts to live engine state. A component and field
 * name first become a Slot, which carries the field's type and says how to reach it: through the
 * type registry, or through a local table for Transform. Validation stops at the slot and the
 * value text, so it needs no scene, while evaluate and write resolve the slot again and then look
 * up the object or component. Reads yield a typed Value that is compared with the parsed script
 * text and formatted for messages.
 */
#include "platform/script/ScriptChecks.h"

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

using Kind = ScriptExpression::Kind;

// One Transform pseudo-field with its accessors. Slot::transformField is an index into the table
// of these.
struct TransformField {
  const char* name;
  Vec3 (*get)(const Transform&);
  void (*set)(Transform&, Vec3);
};

// The transform is no registered component, but where things are is what scripts check most.
const TransformField kTransformFields[] = {
    {"position", [](const Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.setPosition(v); }},
    {"localPosition", [](const Transform& t) { return t.localPosition(); },
     [](Transform& t, Vec3 v) { t.setLocalPosition(v); }},
    {"eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
     [](Transform& t, Vec3 v) { t.setEulerAngles(v); }},
    {"localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
     [](Transform& t, Vec3 v) { t.setLocalEulerAngles(v); }},
    {"localScale", [](const Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.setLocalScale(v); }},
};

// The script word, for messages, with a pointer into the caller's vocabulary, which must outlive
// it.
struct Shorthand {
  const char* word;
  const ScriptVocabulary::Field* field;
};

// Opposite checks share one field: door open and door closed both read doorOpen and differ in the
// value they want. Kinds that are not shorthands give nullopt.
std::optional<Shorthand> shorthand(Kind kind, const ScriptVocabulary& words) {
  switch (kind) {
    case Kind::Level: return Shorthand{"level", &words.level};
    case Kind::DoorOpen:
    case Kind::DoorClosed: return Shorthand{"door", &words.doorOpen};
    case Kind::PlayerDead:
    case Kind::PlayerAlive: return Shorthand{"player", &words.playerDead};
    default: return std::nullopt;
  }
}

ScriptChecks::Slot shorthandSlot(const Shorthand& s, const TypeRegistry& types) {
  // Both conditions are tested before slot() so that the message speaks of the word the script
  // used, not of a component its writer never mentioned.
  if (!s.field->named())
    throw std::runtime_error(std::string(s.word) + " needs the game to name its field, which this build does not");
  if (!types.find(s.field->type))
    throw std::runtime_error(std::string(s.word) + " needs the game's " + s.field->type +
                             " component, which this build does not register");
  return ScriptChecks::slot(types, s.field->type, s.field->field);
}

// The live component of a type: the last one created, as the game's singletons are.
Component* instanceOf(Engine& engine, const std::string& type) {
  Component* found = nullptr;
  // Runs through the whole list without stopping, so a later match replaces an earlier one.
  // Objects being destroyed are skipped, otherwise a dying instance could hide the live one.
  for (Component* c : engine.components())
    if (c->typeInfo() && c->typeInfo()->isA(type) && !c->object().isBeingDestroyed()) found = c;
  if (!found) throw MissingTarget("no " + type + " in the scene");
  return found;
}

// Gives a float for a single axis and a Vec3 for a whole Transform field. componentOut is filled
// for registered fields and left untouched for Transform ones.
Value read(Object& object, const ScriptChecks::Slot& s, Component** componentOut = nullptr) {
  if (s.transformField >= 0) {
    const Vec3 v = kTransformFields[s.transformField].get(object.transform());
    return s.axis >= 0 ? Value(v[s.axis]) : Value(v);
  }
  Component* c = object.getComponentByTypeName(s.component);
  if (!c) throw MissingTarget("'" + Engine::pathOf(object) + "' has no " + s.component);
  if (componentOut) *componentOut = c;
  return s.info->get(*c);
}

// Lets value text name scene objects and assets. The lambdas hold the engine by reference, so the
// resolver must not outlive it.
FieldText::Resolver resolverFor(Engine& engine) {
  return {[&engine](const std::string& path) { return engine.find(path); },
          [&engine](std::type_index type, const std::string& name) { return engine.assets().find(type, name); }};
}

void checkValue(const ScriptChecks::Slot& s, const std::string& value) {
  if (auto why = FieldText::check(value, s.type))
    throw std::runtime_error(s.component + "." + s.field + ": '" + value + "': " + *why);
}

const SettingsStore& store(const SettingsStore* settings) {
  if (!settings) throw std::runtime_error("pref needs the settings store, which this run does not have");
  return *settings;
}

Value numberValue(const std::string& text) {
  // Whole numbers up to 2147483647 in size become int and the rest float: "3" is an int, "3.5" and
  // "3000000000" are floats. The text must already be known to be a number, as the float path
  // dereferences the result without a test.
  if (auto w = FieldText::toWhole(text); w && std::abs(*w) <= 0x7fffffffLL) return Value(int(*w));
  return Value(float(*FieldText::toNumber(text)));
}

}  // namespace

ScriptChecks::Slot ScriptChecks::slot(const TypeRegistry& types, const std::string& component,
                                      const std::string& field) {
  Slot s;
  s.component = component;
  s.field = field;
  if (component == "Transform") {
    // "position.z": one coordinate, a number that orders (how far something went).
    std::string name = field;
    static const char* const kAxes[] = {".x", ".y", ".z"};
    for (int a = 0; a < 3; ++a)
      if (name.size() > 2 && name.compare(name.size() - 2, 2, kAxes[a]) == 0) {
        // "position.y" ends in ".y", so axis becomes 1 and the name shrinks to "position" for the
        // table lookup below.
        s.axis = a;
        name.resize(name.size() - 2);
      }
    for (size_t i = 0; i < std::size(kTransformFields); ++i)
      if (name == kTransformFields[i].name) {
        // info stays null on this path; callers tell the two sorts of slot apart by transformField
        // being 0 or more.
        s.transformField = int(i);
        s.type = s.axis >= 0 ? FieldTraits<float>::type() : FieldTraits<Vec3>::type();
        return s;
      }
    throw std::runtime_error("Transform has no field '" + field +
                             "' (position, localPosition, eulerAngles, localEulerAngles, localScale, "
                             "each also as NAME.x, .y or .z)");
  }
  const TypeInfo* type = types.find(component);
  if (!type) throw std::runtime_error("unknown component type '" + component + "'");
  s.info = type->field(field);
  if (!s.info) throw std::runtime_error(component + " has no field '" + field + "'");
  s.type = s.info->type;
  return s;
}

void ScriptChecks::validate(const ScriptExpression& e, const TypeRegistry& types, const SettingsStore* settings,
                            const ScriptVocabulary& words) {
  // Shorthands carry no component or field of their own in the expression, so they are checked
  // through the vocabulary and finish here.
  if (auto sh = shorthand(e.kind, words)) {
    shorthandSlot(*sh, types);
    return;
  }
  switch (e.kind) {
    case Kind::Field: {
      Slot s = slot(types, e.component, e.field);
      // The operator is tested against the field's type before the value, as an ordering may make
      // no sense for some types.
      if (!FieldText::supports(s.type.kind, e.op))
        throw std::runtime_error(e.component + "." + e.field + " cannot be compared with " +
                                 std::string(compareOpText(e.op)));
      checkValue(s, e.value);
      break;
    }
    case Kind::Pref: store(settings); break;
    // Object paths and scene names pass unchecked, since whether they exist depends on the moment
    // the check runs.
    default: break;
  }
}

void ScriptChecks::validateSet(const ScriptCommand& c, const TypeRegistry& types) {
  Slot s = slot(types, c.component, c.field);
  checkValue(s, c.value);
}

ScriptChecks::Outcome ScriptChecks::evaluate(const ScriptExpression& e, Engine& engine, const SettingsStore* settings,
                                              const ScriptVocabulary& words) {
  switch (e.kind) {
    case Kind::Field: {
      Slot s = slot(engine.types(), e.component, e.field);
      // Throws MissingTarget when the object or component is absent, which lets a wait-until keep
      // trying.
      Value actual = read(object(engine, e.path), s);
      // Parsed on each evaluation, because an object or asset named in the value is looked up in
      // the engine as it is now.
      Value expected = FieldText::parse(e.value, s.type, resolverFor(engine));
      return {FieldText::compare(actual, e.op, expected), FieldText::format(actual)};
    }
    case Kind::Active:
    case Kind::Inactive: {
      bool active = object(engine, e.path).activeInHierarchy();
      // One comparison serves both kinds: for an inactive object, Active compares false with true
      // and fails, Inactive compares false with false and holds.
      return {active == (e.kind == Kind::Active), active ? "active" : "inactive"};
    }
    case Kind::Pref: {
      const SettingsStore& st = store(settings);
      Value actual = Value(st.getInt(e.path));
      std::string got = st.hasKey(e.path) ? "" : " (not set)";
      // NAN serves as the "no float here" default: any other result replaces the int read above. A
      // missing key is still compared, using what the getters return, and the message marks it as
      // not set.
      if (float f = st.getFloat(e.path, NAN); !std::isnan(f)) actual = Value(f);
      return {FieldText::compare(actual, e.op, numberValue(e.value)), FieldText::format(actual) + got};
    }
    case Kind::Scene: {
      bool same = engine.sceneName() == e.value;
      // Every operator other than Eq counts as "not equal" here.
      return {e.op == CompareOp::Eq ? same : !same, engine.sceneName().empty() ? "no scene" : engine.sceneName()};
    }
    case Kind::LogContains: return {logContains(e.value), "no such line in the log"};
    case Kind::Level: {
      // Dereferencing the optional relies on shorthand() having a case for this kind; the door and
      // player kinds below depend on the same.
      Slot s = shorthandSlot(*shorthand(e.kind, words), engine.types());
      Value actual = s.info->get(*instanceOf(engine, s.component));
      return {FieldText::compare(actual, e.op, numberValue(e.value)), FieldText::format(actual)};
    }
    case Kind::DoorOpen:
    case Kind::DoorClosed:
    case Kind::PlayerDead:
    case Kind::PlayerAlive: {
      Slot s = shorthandSlot(*shorthand(e.kind, words), engine.types());
      Value value = s.info->get(*instanceOf(engine, s.component));
      const bool* flag = value.as<bool>();
      if (!flag) throw std::runtime_error(s.component + "." + s.field + " is not true or false");
      // The open and dead checks want the flag true, closed and alive want it false. With doorOpen
      // true, "door closed" reports "open" and does not hold.
      bool wantSet = e.kind == Kind::DoorOpen || e.kind == Kind::PlayerDead;
      bool door = e.kind == Kind::DoorOpen || e.kind == Kind::DoorClosed;
      const char* got = door ? (*flag ? "open" : "closed") : (*flag ? "dead" : "alive");
      return {*flag == wantSet, got};
    }
  }
  // Each Kind returns from the switch, so this serves only a value outside the enum and yields a
  // check that does not hold.
  return {};
}

void ScriptChecks::write(Engine& engine, const ScriptCommand& c) {
  Slot s = slot(engine.types(), c.component, c.field);
  Object& o = object(engine, c.path);
  // Parsing comes before any setter, so a value that cannot be read throws with the object
  // unchanged.
  Value v = FieldText::parse(c.value, s.type, resolverFor(engine));
  if (s.transformField >= 0) {
    const TransformField& f = kTransformFields[s.transformField];
    if (s.axis < 0) {
      f.set(o.transform(), *v.as<Vec3>());
    } else {
      // The setter takes a whole vector, so the other two coordinates are read back first: setting
      // position.y to 5 on (1, 2, 3) writes (1, 5, 3).
      Vec3 all = f.get(o.transform());
      all[s.axis] = *v.as<float>();
      f.set(o.transform(), all);
    }
    return;
  }
  Component* component = nullptr;
  // Called for the component it finds and for its MissingTarget error; the value read is dropped.
  read(o, s, &component);
  try {
    s.info->set(*component, v);
  } catch (const FieldError& err) {
    // Adds the component and field to the setter's reason, so that the message shows which field
    // refused the value.
    throw std::runtime_error(c.component + "." + c.field + ": " + err.what());
  }
}

Object& ScriptChecks::object(Engine& engine, const std::string& path) {
  ObjectRef o = engine.find(path);
  if (!o) throw MissingTarget("unknown object path '" + path + "'");
  return *o;
}

Object* ScriptChecks::tagged(Engine& engine, const std::string& tag) {
  // A std::function because the lambda calls itself. The search is depth first, a parent before
  // its children and children in order, so "first" means hierarchy order. An object being
  // destroyed is passed over, but its children are still searched.
  std::function<Object*(Object&)> search = [&](Object& o) -> Object* {
    if (o.tag == tag && !o.isBeingDestroyed()) return &o;
    for (int i = 0; i < o.transform().childCount(); ++i)
      if (Object* found = search(*o.transform().child(i))) return found;
    return nullptr;
  };
  for (ObjectRef root : engine.roots())
    if (Object* found = search(*root)) return found;
  return nullptr;
}

}  // namespace platform
