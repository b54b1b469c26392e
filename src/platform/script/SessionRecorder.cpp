/*
 * Turns a running session into script lines in a file. Input events arrive through an observer
 * between frames' ends and wait in a queue, which the end of each frame empties ahead of that
 * frame's duration. One write path remembers the first stream failure and silences all later
 * output. The closing pass walks the object tree once the observer is gone, so the checks come
 * after the last recorded step.
 */
#include "platform/script/SessionRecorder.h"

#include <functional>
#include <stdexcept>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/FieldText.h"
#include "platform/script/InputText.h"
#include "platform/script/ScriptParser.h"
#include "platform/store/SettingsFile.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

std::string vector3(Vec3 v) {
  return FieldText::number(v.x) + "," + FieldText::number(v.y) + "," + FieldText::number(v.z);
}

}  // namespace

SessionRecorder::SessionRecorder(std::filesystem::path file) : path_(std::move(file)) {
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) throw std::runtime_error(path_.string() + ": cannot be written");
}

SessionRecorder::~SessionRecorder() { detach(); }

// The observer installed by begin() captures this recorder, so it must be cleared before the
// recorder dies. Nulling input_ makes a second call harmless, as when the destructor follows
// finish().
void SessionRecorder::detach() {
  if (input_) input_->setEventObserver({});
  input_ = nullptr;
}

// The stream is buffered, so an error may surface only lines later or at a flush. failed_ then
// stays set, which limits the log to one message.
void SessionRecorder::writeLine(const std::string& line) {
  if (failed_) return;
  out_ << line << '\n';
  if (!out_) {
    failed_ = true;
    logLine("recording " + path_.string() + ": write failed; the rest of the session is not recorded");
  }
}

void SessionRecorder::begin(Engine& engine, SettingsStore* settings, uint64_t seed) {
  Input* input = engine.system<Input>();
  if (!input) throw std::runtime_error("recording needs the engine's Input system");
  glm::ivec2 screen = input->screenSize();
  writeLine("# 52 Doors session: play it back with --replay " + ScriptParser::quote(path_.string()));
  writeLine("seed " + std::to_string(seed));
  // With seed 7 and a 1280 by 720 screen, the file now holds "seed 7" and "window 1280 720".
  writeLine("window " + std::to_string(screen.x) + " " + std::to_string(screen.y));
  // Settings go before load-scene so that a replay has them in place when the scene loads.
  if (settings) writeSettings(*settings);
  if (!engine.sceneName().empty()) writeLine("load-scene " + ScriptParser::quote(engine.sceneName()));
  out_.flush();
  input_ = input;
  lastMousePx_ = input->mousePosition();
  input->setEventObserver([this](const InputEvent& e) { observe(e); });
}

void SessionRecorder::writeSettings(SettingsStore& settings) {
  // The store shows no list of its keys, but its file holds all of them once flushed.
  SettingsStore::Values values;
  settings_file::ReadResult r;
  if (settings.flush())
    r = settings_file::read(settings.file(), SettingsStore::kMaxFileBytes, SettingsStore::kMaxKeyBytes);
  else
    r.kind = settings_file::ReadResult::Kind::Bad, r.error = "the store could not be written";
  if (r.kind == settings_file::ReadResult::Kind::Bad) {
    logLine("recording " + path_.string() + ": the settings at the start are not recorded: " + r.error);
    writeLine("# the settings at the start could not be read: " + r.error);
    return;
  }
  // A store with no file yet reads as Missing with no values, so this line alone is written and
  // the replay starts from empty settings.
  writeLine("pref clear");
  for (const auto& [key, value] : r.values) {
    // The type is written too, because getInt() and getFloat() return their fallback for a value
    // of the other type.
    if (auto* i = std::get_if<std::int32_t>(&value))
      writeLine("pref set " + ScriptParser::quote(key) + " int " + std::to_string(*i));
    else
      writeLine("pref set " + ScriptParser::quote(key) + " float " + FieldText::number(std::get<float>(value)));
  }
}

void SessionRecorder::observe(const InputEvent& e) {
  // lastMousePx_ must still hold the position before this event here; it is updated only
  // afterwards.
  if (auto line = InputText::line(e, input_->screenSize(), lastMousePx_)) pending_.push_back(std::move(*line));
  if (e.type == InputEventType::MouseMove || e.type == InputEventType::MouseButtonDown ||
      e.type == InputEventType::MouseButtonUp)
    lastMousePx_ = e.position;
}

void SessionRecorder::endFrame(double seconds) {
  for (const std::string& line : pending_) writeLine(line);
  pending_.clear();
  writeLine("step " + FieldText::number(seconds));
  ++frames_;
  // A session often ends in a crash worth reproducing; keep what is recorded on disk.
  out_.flush();
}

void SessionRecorder::finish(Engine& engine) {
  if (finished_) return;
  finished_ = true;
  detach();
  writeLine("# where everything ended up");
  std::function<void(Object&)> visit = [&](Object& o) {
    if (o.isBeingDestroyed()) return;
    std::string path = Engine::pathOf(o);
    // A path shared by siblings reaches only the first of them.
    if (engine.find(path).get() == &o) {
      std::string quoted = ScriptParser::quote(path);
      writeLine("expect " + quoted + " Transform.position == " + vector3(o.transform().position()));
      writeLine(std::string("expect ") + (o.activeInHierarchy() ? "active " : "inactive ") + quoted);
    }
    for (int i = 0; i < o.transform().childCount(); ++i) visit(*o.transform().child(i));
  };
  for (ObjectRef root : engine.roots()) visit(*root);
  out_.flush();
  // Catches an error that only the last flush brought out, which writeLine() had no chance to
  // report.
  if (!out_ && !failed_) logLine("recording " + path_.string() + ": write failed");
}

}  // namespace platform
