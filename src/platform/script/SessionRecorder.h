#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class Engine;
class Input;
class SettingsStore;
struct InputEvent;

/// Writes a played session as a script in the console language that plays it back: the seed, the
/// window size, the settings store at the start and the start scene, then for every frame its
/// input events and its duration (`step SECONDS`), and at the end a check of every object's
/// position and active state, so a replay that drifts fails. Numbers are written so they read
/// back exactly.
///
/// Usage: begin() once the start scene is loaded and before the first frame, endFrame() after
/// each frame, finish() before the engine goes away.
class SessionRecorder {
 public:
  /// Creates (replaces) the file. Throws std::runtime_error when it cannot be written.
  explicit SessionRecorder(std::filesystem::path file);
  /// Stops listening to Input if finish() was not called (the engine must still exist then).
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  /// Writes the start of the session and starts receiving the engine's input events. `settings`
  /// may be null (nothing is written about it then); `seed` is what the engine's random numbers
  /// were seeded with.
  void begin(Engine& engine, SettingsStore* settings, uint64_t seed);
  /// Writes the frame just run: the events Input applied in it, then its duration in seconds.
  void endFrame(double seconds);
  /// Writes the closing checks and stops receiving events.
  void finish(Engine& engine);

  long long framesWritten() const { return frames_; }
  const std::filesystem::path& file() const { return path_; }

 private:
  void observe(const InputEvent& event);
  void writeLine(const std::string& line);
  void writeSettings(SettingsStore& settings);
  void detach();

  std::filesystem::path path_;
  std::ofstream out_;
  Input* input_ = nullptr;
  std::vector<std::string> pending_;
  glm::vec2 lastMousePx_{0.0f};
  long long frames_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace platform
