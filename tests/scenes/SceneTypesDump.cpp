// Prints every component type, field, operation and scene-file section the game registers, and
// the names and numbers of SceneContract.h, as JSON, so the scene generator (scripts/scenes)
// writes only what the engine will accept and builds the room around the level setup's numbers.
//   scene_types_dump > scripts/scenes/types.json

#include <cxxabi.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/scene/Engine.h"
#include "state/SceneContract.h"

namespace {

using platform::FieldKind;
using platform::FieldType;

// __cxa_demangle returns a buffer from malloc that the caller must release, hence the unique_ptr
// with std::free rather than delete. A name it cannot read leaves status nonzero, and the raw name
// is returned instead.
std::string demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// The switch has no default, so a compiler's switch warning can point at an enumerator that has no
// word here. A value outside the cases ends up as "unknown".
std::string kindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Vec4: return "vec4";
    case FieldKind::Object: return "object";
    case FieldKind::Component: return "component";
    case FieldKind::Asset: return "asset";
    case FieldKind::List: return "list";
    case FieldKind::Event: return "event";
  }
  return "unknown";
}

// {"kind": ..., "type": required component or asset class, "element": {...}}
std::string describe(const FieldType& t, const platform::TypeRegistry& types) {
  // The object stays open until the return adds its closing brace, so a branch below can append
  // one more key.
  std::string out = "{\"kind\": \"" + kindName(t.kind) + "\"";
  if (t.kind == FieldKind::Component) {
    // The registry's name is preferred because the "types" object in main is keyed by it, so a
    // reader can look the component up there. A type that is not registered falls back to its C++
    // name.
    const platform::TypeInfo* info = types.find(t.refType);
    out += ", \"type\": \"" + (info ? info->name : demangled(t.refType.name())) + "\"";
  } else if (t.kind == FieldKind::Asset) {
    std::string name = demangled(t.refType.name());
    // Keeps what follows the last "::". For "a::b::Clip" rfind gives 4, and the text from 6 on is
    // "Clip". A name without a namespace stays whole.
    if (auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    out += ", \"type\": \"" + name + "\"";
  } else if (t.kind == FieldKind::List && t.element) {
    // Recurses for the element, so a list of lists nests one object per level. A list without an
    // element type prints only its kind.
    out += ", \"element\": " + describe(*t.element, types);
  }
  return out + "}";
}

/// The shortest text that reads back as the same float.
std::string number(float v) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  // 0.1f comes out as 0.1, not as 0.100000001. Values must be finite, since JSON has no infinity
  // or NaN.
  auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

std::string vec(platform::Vec3 v) { return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]"; }

std::string pose(const LocalPose& p) {
  return "{\"position\": " + vec(p.position) + ", \"rotation\": " + vec(p.rotation) + ", \"scale\": " +
         number(p.scale) + "}";
}

// Nothing is escaped, so s must be free of quotes, backslashes and control characters.
std::string text(const char* s) { return std::string("\"") + s + "\""; }

/// SceneContract.h, one constant a line, by its C++ name.
void printContract() {
  // The rows are written by hand: a constant reaches the JSON only when it has a row here. Each
  // value is already JSON text, with strings quoted by text(), so the loop below prints it as it
  // is.
  const std::pair<const char*, std::string> constants[] = {
      {"kFirstLevel", std::to_string(kFirstLevel)},
      {"kLastLevel", std::to_string(kLastLevel)},
      {"kMenuScene", text(kMenuScene)},
      {"kLevelScene", text(kLevelScene)},
      {"tags::kPlayer", text(tags::kPlayer)},
      {"tags::kLookTarget", text(tags::kLookTarget)},
      {"tags::kMainCamera", text(tags::kMainCamera)},
      {"tags::kZone", text(tags::kZone)},
      {"tags::kDeath", text(tags::kDeath)},
      {"tags::kFinish", text(tags::kFinish)},
      {"tags::kBasket", text(tags::kBasket)},
      {"tags::kBasket2", text(tags::kBasket2)},
      {"tags::kBasket3", text(tags::kBasket3)},
      {"tags::kLastPoint", text(tags::kLastPoint)},
      {"tags::kPickup", text(tags::kPickup)},
      {"tags::kDoor", text(tags::kDoor)},
      {"tags::kKeypad", text(tags::kKeypad)},
      {"tags::kCoin", text(tags::kCoin)},
      {"tags::kRotatables", text(tags::kRotatables)},
      {"names::kPlayerUI", text(names::kPlayerUI)},
      {"names::kSequenceFirst", text(names::kSequenceFirst)},
      {"names::kSequenceSecond", text(names::kSequenceSecond)},
      {"names::kSequenceLast", text(names::kSequenceLast)},
      {"names::kCharacterMotor", text(names::kCharacterMotor)},
      {"kBodyLayer", std::to_string(kBodyLayer)},
      {"kDefaultLayer", std::to_string(kDefaultLayer)},
      {"room::kPlayerRadius", number(room::kPlayerRadius)},
      {"room::kThinPlayerRadius", number(room::kThinPlayerRadius)},
      {"room::kGravity", number(room::kGravity)},
      {"room::kSprintSpeed", number(room::kSprintSpeed)},
      {"room::kRoomRotation", vec(room::kRoomRotation)},
      {"room::kViewPitch", number(room::kViewPitch)},
      {"room::kRedButtonBase", pose(room::kRedButtonBase)},
      {"room::kRedButtonOnWall", pose(room::kRedButtonOnWall)},
      {"room::kRedButtonInSlot", pose(room::kRedButtonInSlot)},
      {"room::kLooseWallRest", vec(room::kLooseWallRest)},
      {"room::kMoonScale", number(room::kMoonScale)},
      {"room::kBigMoonScale", number(room::kBigMoonScale)},
      {"room::kDoorRest", vec(room::kDoorRest)},
      {"room::kDoorOpenTime", number(room::kDoorOpenTime)},
      {"room::kPressingFall", number(room::kPressingFall)},
  };
  std::printf("  \"constants\": {");
  for (size_t i = 0; i < std::size(constants); ++i)
    std::printf("%s\n    \"%s\": %s", i ? "," : "", constants[i].first, constants[i].second.c_str());
  // The comma after the brace is needed because main prints "types" straight after this object.
  std::printf("\n  },\n");
}

}  // namespace

int main() {
  platform::Engine engine;
  // Both registrations must come before the registry and the sections are read; no scene has to be
  // loaded for that.
  platform::installPlatform(engine);
  registerGameTypes(engine.types());
  const platform::TypeRegistry& types = engine.types();

  std::printf("{\n  \"sections\": [");
  bool first = true;
  for (const auto& [key, section] : engine.sceneSections()) {
    std::printf("%s\"%s\"", first ? "" : ", ", key.c_str());
    first = false;
  }
  std::printf("],\n");
  printContract();
  std::printf("  \"types\": {\n");
  std::vector<std::string> names = types.names();
  for (size_t i = 0; i < names.size(); ++i) {
    const platform::TypeInfo* info = types.find(names[i]);
    // The quoted base name is a temporary string that lives until the whole printf statement ends,
    // so its c_str() stays valid for the call. A type without a base prints a bare null.
    std::printf("    \"%s\": {\"base\": %s, \"creatable\": %s,\n      \"fields\": {", names[i].c_str(),
                info->base ? ("\"" + info->base->name + "\"").c_str() : "null", info->create ? "true" : "false");
    for (size_t f = 0; f < info->fields.size(); ++f)
      std::printf("%s\n        \"%s\": %s", f ? "," : "", info->fields[f].name.c_str(),
                  describe(info->fields[f].type, types).c_str());
    std::printf("},\n      \"operations\": {");
    for (size_t o = 0; o < info->operations.size(); ++o)
      std::printf("%s\"%s\": %zu", o ? ", " : "", info->operations[o].name.c_str(), info->operations[o].argumentIndex);
    // The first brace closes the operations, the second the type. The last type gets no comma, as
    // JSON allows none there.
    std::printf("}}%s\n", i + 1 < names.size() ? "," : "");
  }
  std::printf("  }\n}\n");
  return 0;
}
