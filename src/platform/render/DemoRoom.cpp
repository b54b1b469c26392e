/*
 * Writes the demo scene as JSON text in one pass: materials, lighting, sun, a fixed table of
 * props, a variable number of crates and finally the camera. Props and crates share writeProp, and
 * the text is streamed in document order, so each step must leave the brackets and commas as the
 * next one expects them.
 */
#include "platform/render/DemoRoom.h"

#include <iterator>
#include <sstream>

namespace platform {
namespace {

// One object with a single MeshRenderer. The material must be a key in kMaterials, and yaw is in
// degrees.
struct Prop {
  const char* name;
  const char* mesh;
  const char* material;
  glm::vec3 position, scale;
  float yaw = 0.0f;
  bool castShadows = true;
};

std::ostream& operator<<(std::ostream& out, glm::vec3 v) { return out << '[' << v.x << ", " << v.y << ", " << v.z << ']'; }

// Ends without a comma or newline, since only the caller knows whether another object follows. The
// name is a separate argument because crate names are built at run time. Names are written
// unescaped, so they must not contain quotes or backslashes.
void writeProp(std::ostream& out, const Prop& p, const std::string& name) {
  out << "      { \"name\": \"" << name << "\", \"position\": " << p.position << ", \"rotation\": [0, " << p.yaw
      << ", 0], \"scale\": " << p.scale << ",\n        \"components\": [ { \"type\": \"MeshRenderer\", \"mesh\": \""
      << p.mesh << "\", \"material\": \"" << p.material << '"' << (p.castShadows ? "" : ", \"castShadows\": false")
      << " } ] }";
}

// The text ends with a comma, so another member has to follow it directly.
constexpr const char* kMaterials = R"(  "materials": {
    "Floor": { "color": [0.75, 0.75, 0.72], "checker": { "color": [0.45, 0.45, 0.43], "tiles": 20 } },
    "Wall": { "color": [0.55, 0.6, 0.7] },
    "Red": { "color": [0.85, 0.08, 0.06] },
    "Wood": { "color": [0.6, 0.42, 0.25] },
    "Teal": { "color": [0.1, 0.55, 0.5] },
    "Lamp": { "color": [1, 0.9, 0.6], "emission": [0.8, 0.7, 0.3] },
    "Crate": { "color": [0.8, 0.75, 0.3] }
  },
)";

}  // namespace

std::string DemoRoom::sceneText(int extraBoxes) {
  // Used for both the fog and the camera's background, so that distant surfaces fade into the
  // colour behind them.
  const glm::vec3 f = kFogColor;
  std::ostringstream s;
  s << "{\n" << kMaterials << "  \"objects\": [\n";
  s << "    { \"name\": \"Lighting\", \"components\": [ { \"type\": \"RenderSettings\", \"fog\": true,\n"
    << "      \"fogColor\": [" << f.x << ", " << f.y << ", " << f.z << ", 1], \"fogMode\": \"ExponentialSquared\","
    << " \"fogDensity\": 0.05, \"ambientLight\": [0.28, 0.3, 0.34, 1] } ] },\n";
  // Pitch 53.19 and yaw 33.69 point the sun's forward along (0.4, -1, 0.6).
  s << "    { \"name\": \"Sun\", \"rotation\": [53.19, 33.69, 0], \"components\": [ { \"type\": \"Light\","
    << " \"color\": [1, 0.96, 0.9, 1], \"intensity\": 0.85, \"shadows\": true } ] },\n";

  // Positions are centres. A wall at 10.1 that is 0.2 thick has its inner face at 10, the floor's
  // edge, and the 20.4 long walls reach 10.2 to cover the corners.
  const Prop props[] = {
      // The plane is 10 x 10: scale 2 makes the 20 x 20 floor.
      {"Floor", "Plane", "Floor", {0, 0, 0}, {2, 1, 2}, 0, false},
      {"Wall North", "Cube", "Wall", {0, 2, 10.1f}, {20.4f, 4, 0.2f}},
      {"Wall South", "Cube", "Wall", {0, 2, -10.1f}, {20.4f, 4, 0.2f}},
      {"Wall East", "Cube", "Wall", {10.1f, 2, 0}, {0.2f, 4, 20}},
      {"Wall West", "Cube", "Wall", {-10.1f, 2, 0}, {0.2f, 4, 20}},
      {"Red Box", "Cube", "Red", kRedBoxCentre, {1, 1, 1}},
      {"Pillar", "Cube", "Teal", {kPillarTop.x, 1, kPillarTop.z}, {0.6f, 2, 0.6f}},
      {"Bench", "Cube", "Wood", {0.5f, 0.35f, 4}, {1.6f, 0.7f, 0.8f}, 30},
      {"Lamp", "Sphere", "Lamp", {-4, 0.6f, 5}, {1.2f, 1.2f, 1.2f}},
      {"Post", "Capsule", "Teal", {5.5f, 1, 6}, {0.8f, 1, 0.8f}},
      {"Drum", "Cylinder", "Wood", {-6.5f, 0.5f, 1}, {1, 0.5f, 1}},
  };
  s << "    { \"name\": \"Room\", \"children\": [\n";
  for (size_t i = 0; i < std::size(props); ++i) {
    writeProp(s, props[i], props[i].name);
    s << (i + 1 < std::size(props) ? ",\n" : "\n");
  }
  s << "    ] },\n    { \"name\": \"Crates\", \"children\": [\n";
  // Rows of small crates over the middle of the room, clear of the props above.
  for (int i = 0; i < extraBoxes; ++i) {
    // Crate 25 falls in row 1, column 5, which gives x -4.25, z -5.4 and a yaw of 925 % 90 = 25. A
    // count of zero or less leaves the list empty.
    const int row = i / 20, col = i % 20;
    const Prop crate{"", "Cube", "Crate", {-9.0f + 0.95f * float(col), 0.2f, -6.5f + 1.1f * float(row)},
                     glm::vec3(0.4f), float((i * 37) % 90)};
    writeProp(s, crate, "Crate " + std::to_string(i));
    s << (i + 1 < extraBoxes ? ",\n" : "\n");
  }
  s << "    ] },\n";
  // The camera is the last object, so it closes without a comma; anything added after it needs one
  // here.
  s << "    { \"name\": \"Main Camera\", \"tag\": \"MainCamera\", \"position\": [0, 1.6, -9], \"rotation\": [8, 0, 0],\n"
    << "      \"components\": [ { \"type\": \"Camera\", \"fieldOfView\": 60, \"nearClipPlane\": 0.1, \"farClipPlane\": 100,\n"
    << "        \"backgroundColor\": [" << f.x << ", " << f.y << ", " << f.z << ", 1] }, { \"type\": \"DemoFlyCamera\" } ] }\n";
  s << "  ]\n}\n";
  return s.str();
}

}  // namespace platform
