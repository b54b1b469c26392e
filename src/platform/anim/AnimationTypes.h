#pragma once

namespace platform {

class Engine;
class TypeRegistry;

/// Registers the component types "Animation" (clip player: fields clip, playAutomatically;
/// operations Play, Stop) and "Animator" (field controller; operation Play with a state name).
void registerAnimationTypes(TypeRegistry& types);

/// Lets scene files define animation assets in two top-level sections:
///   "clips": { "Name": { "length": s, "loop": bool,
///              "tracks": [ { "path": "" or "Child/Grandchild",
///                            "position": [[t, x, y, z], ...],
///                            "rotation": [[t, ex, ey, ez], ...] (Euler degrees),
///                            "scale": [[t, x, y, z], ...] } ],
///              "events": [ { "time": t, "operation": "Name", "argument": value } ] } }
///   "controllers": { "Name": { "parameters": { "run": false, ... },
///              "layers": [ { "name": "Base", "default": "idle",
///                            "states": { "idle": { "clip": "Idle" }, "run": { "clip": "Run" } },
///                            "transitions": [ { "from": "idle" or "*", "to": "run",
///                                               "conditions": [ { "parameter": "run", "value": true } ],
///                                               "atEnd": false } ] } ] } }
/// A controller's states name clips of the same file or of the asset library. A malformed entry
/// refuses the file with a message naming the file, the clip or controller and the place in it.
void addAnimationSections(Engine& engine);

}  // namespace platform
