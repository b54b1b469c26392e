/*
 * Turns the clip and controller sections of a scene file from JSON into shared assets, stopping at
 * the first fault. Both public functions go through one section reader, which walks the entries by
 * name, builds each asset and names it after its key. The helpers below it check values as they
 * read them and throw a local exception that says where inside the entry the fault lies; the
 * section reader turns it into a SceneError with the file, kind and entry name in front.
 * Controllers reach clips only through the lookup they are given, so the clips they name must be
 * available to it by then.
 */
#include "platform/anim/AnimationFormat.h"
#include "platform/scene/SceneFormat.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/scene/Engine.h"

namespace platform {

using nlohmann::json;

namespace {

// A fault at a place inside one clip or controller; the section reader adds the file and name.
struct BadAnimation : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty place means the entry itself, and the message then goes without a prefix. Being
// noreturn, it also lets value-returning helpers end in a call to it.
[[noreturn]] void bad(const std::string& where, const std::string& what) {
  throw BadAnimation(where.empty() ? what : where + ": " + what);
}

// Stream formatting drops trailing zeros: 1.5 reads "1.5" in a message, where std::to_string would
// give "1.500000".
std::string text(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Together with dot this builds the path of a fault: at("tracks", 2) gives "tracks[2]", and dot of
// that with "path" gives "tracks[2].path". Indices count from 0.
std::string at(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

std::string dot(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

// Makes a misspelt key such as "lenght" an error instead of a setting silently ignored. Callers
// must have checked that j is an object, since only its members have keys.
void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      bad(where, "unknown key '" + it.key() + "'");
}

// Two separate checks: the JSON type first, then whether floatOf could give a float for it.
float number(const json& j, const std::string& where) {
  if (!j.is_number()) bad(where, "expected a number");
  auto f = floatOf(j);
  if (!f) bad(where, "number out of range");
  return *f;
}

bool flag(const json& j, const std::string& where) {
  if (!j.is_boolean()) bad(where, "expected true or false");
  return j.get<bool>();
}

// Returns a reference into the JSON value, not a copy, so it is valid only as long as j is alive
// and unchanged. An empty string is refused.
const std::string& name(const json& j, const std::string& where) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) bad(where, "expected a name");
  return j.get_ref<const std::string&>();
}

// Both ends are allowed: in a clip of 2 s, times 0 and 2 pass and 2.1 fails. The clip's length
// must therefore be read before its tracks and events.
float clipTime(const json& j, const std::string& where, float length) {
  float t = number(j, where);
  if (t < 0 || t > length) bad(where, "time " + text(t) + " s lies outside the clip (0.." + text(length) + " s)");
  return t;
}

// Reads one channel. A key [1, 0, 90, 0] becomes time 1 and the vector (0, 90, 0), which convert
// turns into the stored type: unchanged for position and scale, from Euler angles for rotation.
// The result is never empty and is in time order, as AnimationClip::sample requires.
template <class T, class Convert>
std::vector<Keyframe<T>> readKeys(const json& j, const std::string& where, float length, Convert convert) {
  if (!j.is_array() || j.empty()) bad(where, "expected a list of keys [t, x, y, z]");
  std::vector<Keyframe<T>> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& k = j[i];
    std::string place = at(where, i);
    if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); }))
      bad(place, "expected a key [t, x, y, z]");
    float t = clipTime(k[0], place, length);
    // Equal times pass on purpose of the strict comparison: keys at 0, 1, 1 and 2 make the value
    // jump at 1, because sampling there starts from the later of the two.
    if (!keys.empty() && t < keys.back().time) bad(place, "keys must be in time order");
    keys.push_back({t, convert(Vec3(number(k[1], place), number(k[2], place), number(k[3], place)))});
  }
  return keys;
}

// The type of the JSON value picks the type of the argument, so the order of tests matters:
// is_number is also true for integers, and testing it first would make 3 a float. As it stands 3
// becomes an int and 3.0 a float. Null, objects and lists of another shape are refused.
EventArgument argument(const json& j, const std::string& where) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) {
    auto i = intOf(j);
    if (!i) bad(where, "number out of range");
    return *i;
  }
  if (j.is_number()) return number(j, where);
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
    return Vec2(number(j[0], where), number(j[1], where));
  bad(where, "an argument is a bool, a number, a string or [x, y]");
}

std::shared_ptr<AnimationClip> readClip(const json& j) {
  if (!j.is_object()) bad("", "a clip is an object with length, loop, tracks and events");
  onlyKeys(j, {"length", "loop", "tracks", "events"}, "");
  auto clip = std::make_shared<AnimationClip>();
  if (!j.contains("length")) bad("", "needs a length in seconds");
  clip->length = number(j["length"], "length");
  // Zero is allowed for a clip that does not loop; its keys and events can then lie only at time
  // 0.
  if (clip->length < 0) bad("length", "must not be negative");
  if (j.contains("loop")) clip->loop = flag(j["loop"], "loop");
  if (clip->loop && clip->length <= 0) bad("length", "a looping clip needs a length above 0");

  if (j.contains("tracks")) {
    const json& tracks = j["tracks"];
    if (!tracks.is_array()) bad("tracks", "expected a list of tracks");
    // Catches two tracks for one object. A missing path counts as the empty path, the player's own
    // object, so two tracks without a path clash as well.
    std::set<std::string> paths;
    for (size_t i = 0; i < tracks.size(); ++i) {
      const json& t = tracks[i];
      std::string where = at("tracks", i);
      if (!t.is_object()) bad(where, "a track is an object with path, position, rotation and scale");
      onlyKeys(t, {"path", "position", "rotation", "scale"}, where);
      AnimationTrack track;
      if (t.contains("path")) {
        if (!t["path"].is_string()) bad(dot(where, "path"), "expected a path relative to the player's object");
        track.path = t["path"].get<std::string>();
      }
      if (!paths.insert(track.path).second) bad(dot(where, "path"), "a second track for '" + track.path + "'");
      auto same = [](Vec3 v) { return v; };
      if (t.contains("position")) track.position = readKeys<Vec3>(t["position"], dot(where, "position"), clip->length, same);
      if (t.contains("rotation"))
        track.rotation = readKeys<Quat>(t["rotation"], dot(where, "rotation"), clip->length, eulerToQuat);
      if (t.contains("scale")) track.scale = readKeys<Vec3>(t["scale"], dot(where, "scale"), clip->length, same);
      // readKeys refuses an empty list, so an empty channel here means that its key was absent; a
      // track with none of the three would move nothing.
      if (track.position.empty() && track.rotation.empty() && track.scale.empty())
        bad(where, "has no position, rotation or scale keys");
      clip->tracks.push_back(std::move(track));
    }
  }

  if (j.contains("events")) {
    const json& events = j["events"];
    if (!events.is_array()) bad("events", "expected a list of events");
    for (size_t i = 0; i < events.size(); ++i) {
      const json& e = events[i];
      std::string where = at("events", i);
      if (!e.is_object()) bad(where, "an event is an object with time, operation and argument");
      onlyKeys(e, {"time", "operation", "argument"}, where);
      if (!e.contains("time") || !e.contains("operation")) bad(where, "needs a time and an operation");
      AnimationEvent event;
      event.time = clipTime(e["time"], dot(where, "time"), clip->length);
      event.operation = name(e["operation"], dot(where, "operation"));
      if (e.contains("argument")) event.argument = argument(e["argument"], dot(where, "argument"));
      clip->events.push_back(std::move(event));
    }
    // Events may be written in any order, unlike keys, and are sorted here because the clip
    // promises time order. The stable sort keeps events at the same time in file order: times 2,
    // 1, 1 become the two at 1 as written, then the one at 2.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  return clip;
}

// Reads the states first and then resolves the names in default and transitions to indices, so
// these may refer to any state of the layer. The controller's parameters must already be filled
// in, because conditions are resolved against them.
AnimatorLayer readLayer(const json& j, const std::string& where, const AnimatorController& controller,
                        const ClipLookup& clipNamed) {
  if (!j.is_object()) bad(where, "a layer is an object with name, default, states and transitions");
  onlyKeys(j, {"name", "default", "states", "transitions"}, where);
  AnimatorLayer layer;
  if (j.contains("name")) layer.name = name(j["name"], dot(where, "name"));
  std::string statesAt = dot(where, "states");
  if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
    bad(statesAt, "expected states by name");
  // nlohmann::json keeps object members sorted by key, so state indices follow the names and not
  // the order in the file: "Open" written before "Closed" still gets index 1.
  for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
    std::string stateAt = statesAt + " '" + it.key() + "'";
    const json& s = it.value();
    if (!s.is_object()) bad(stateAt, "a state is an object with a clip");
    onlyKeys(s, {"clip"}, stateAt);
    AnimatorState state{it.key(), nullptr};
    // A state with no clip, or with null, is valid and keeps a null clip; a name the lookup does
    // not find is an error.
    if (s.contains("clip") && !s["clip"].is_null()) {
      const std::string& clipName = name(s["clip"], dot(stateAt, "clip"));
      state.clip = clipNamed(clipName);
      if (!state.clip) bad(dot(stateAt, "clip"), "no clip named '" + clipName + "'");
    }
    layer.states.push_back(std::move(state));
  }
  // Turns a state's name into its index in this layer. It reads the layer by reference, so it may
  // be used only once all states are in.
  auto stateOf = [&](const json& v, const std::string& place) {
    const std::string& stateName = name(v, place);
    int index = layer.stateIndex(stateName);
    if (index < 0) bad(place, "no state '" + stateName + "' in this layer");
    return index;
  };
  if (!j.contains("default")) bad(where, "needs a default state");
  layer.defaultState = stateOf(j["default"], dot(where, "default"));

  if (j.contains("transitions")) {
    const json& list = j["transitions"];
    std::string listAt = dot(where, "transitions");
    if (!list.is_array()) bad(listAt, "expected a list of transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      const json& t = list[i];
      std::string tAt = at(listAt, i);
      if (!t.is_object()) bad(tAt, "a transition is an object with from, to, conditions and atEnd");
      onlyKeys(t, {"from", "to", "conditions", "atEnd"}, tAt);
      if (!t.contains("from") || !t.contains("to")) bad(tAt, "needs from and to");
      AnimatorTransition transition;
      // "*" is special only in from, where it is tested before the state names, so a state called
      // "*" cannot be singled out there. In to it is looked up like any other name.
      bool any = t["from"].is_string() && t["from"].get<std::string>() == "*";
      transition.from = any ? AnimatorTransition::kAnyState : stateOf(t["from"], dot(tAt, "from"));
      transition.to = stateOf(t["to"], dot(tAt, "to"));
      if (t.contains("atEnd")) transition.atEnd = flag(t["atEnd"], dot(tAt, "atEnd"));
      // An empty list counts the same as no list, so such a transition still needs atEnd.
      if (t.contains("conditions")) {
        const json& conditions = t["conditions"];
        std::string cAt = dot(tAt, "conditions");
        if (!conditions.is_array()) bad(cAt, "expected a list of conditions");
        for (size_t k = 0; k < conditions.size(); ++k) {
          const json& c = conditions[k];
          std::string place = at(cAt, k);
          if (!c.is_object() || !c.contains("parameter") || !c.contains("value"))
            bad(place, "a condition is { \"parameter\": name, \"value\": bool }");
          onlyKeys(c, {"parameter", "value"}, place);
          const std::string& parameterName = name(c["parameter"], dot(place, "parameter"));
          int index = controller.parameterIndex(parameterName);
          if (index < 0) bad(dot(place, "parameter"), "no parameter '" + parameterName + "'");
          // Stores the parameter's index and the wanted value, not its name, so the parameter list
          // must keep its order from here on.
          transition.conditions.push_back({index, flag(c["value"], dot(place, "value"))});
        }
      }
      // Without either it would fire every frame.
      if (transition.conditions.empty() && !transition.atEnd) bad(tAt, "needs conditions or atEnd");
      layer.transitions.push_back(std::move(transition));
    }
  }
  return layer;
}

// Parameters come before layers whatever their order in the file, since the layers' conditions
// look them up by name.
std::shared_ptr<AnimatorController> readController(const json& j, const ClipLookup& clipNamed) {
  if (!j.is_object()) bad("", "a controller is an object with parameters and layers");
  onlyKeys(j, {"parameters", "layers"}, "");
  auto controller = std::make_shared<AnimatorController>();
  if (j.contains("parameters")) {
    const json& p = j["parameters"];
    if (!p.is_object()) bad("parameters", "expected bool parameters by name with their defaults");
    for (auto it = p.begin(); it != p.end(); ++it)
      controller->parameters.push_back({it.key(), flag(it.value(), "parameters '" + it.key() + "'")});
  }
  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
    bad("layers", "expected a list of at least one layer");
  for (size_t i = 0; i < j["layers"].size(); ++i)
    controller->layers.push_back(readLayer(j["layers"][i], at("layers", i), *controller, clipNamed));
  return controller;
}

// Shared by both sections; readOne builds one asset from its JSON value. The first fault throws,
// so a caller gets either the whole section or nothing. Assets come out in the order of their
// names, as the JSON object holds them.
template <class T, class ReadOne>
std::vector<std::shared_ptr<T>> readSection(const json& section, const std::string& file, const std::string& key,
                                            const std::string& kind, ReadOne readOne) {
  if (!section.is_object()) throw SceneError(file + ": section '" + key + "': expected " + kind + "s by name");
  std::vector<std::shared_ptr<T>> out;
  for (auto it = section.begin(); it != section.end(); ++it) {
    std::string label = file + ": " + kind + " '" + it.key() + "'";
    if (it.key().empty()) throw SceneError(file + ": section '" + key + "': a " + kind + " needs a name");
    // Only faults raised through bad are given the label, for example "clip 'Open':
    // tracks[0].path: ..." after the file name; other exceptions pass through unchanged.
    try {
      std::shared_ptr<T> asset = readOne(it.value());
      asset->name = it.key();
      out.push_back(std::move(asset));
    } catch (const BadAnimation& e) {
      throw SceneError(label + ": " + e.what());
    }
  }
  return out;
}

}  // namespace

std::vector<std::shared_ptr<AnimationClip>> readClipSection(const json& section, const std::string& file) {
  return readSection<AnimationClip>(section, file, "clips", "clip", readClip);
}

std::vector<std::shared_ptr<AnimatorController>> readControllerSection(const json& section, const std::string& file,
                                                                       const ClipLookup& clipNamed) {
  // The lambda adds the clip lookup to the one-argument form readSection expects. It holds
  // clipNamed by reference, which is enough because it is used only during this call.
  return readSection<AnimatorController>(section, file, "controllers", "controller",
                                         [&](const json& j) { return readController(j, clipNamed); });
}

}  // namespace platform
