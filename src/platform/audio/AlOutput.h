#pragma once

#include <memory>
#include <string>

// Private to the audio module: owns one OpenAL device and its context. These are the tags behind
// OpenAL's ALCdevice and ALCcontext typedefs, so the AL headers stay out of this one.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

class AlOutput {
 public:
  /// The system's default output; null (with the reason in `error`) when none opens.
  static std::unique_ptr<AlOutput> openDefault(std::string& error);
  /// A device with no backend that mixes only when render() is called: stereo float at the rate.
  static std::unique_ptr<AlOutput> openLoopback(int sampleRateHz, std::string& error);

  ~AlOutput();
  AlOutput(const AlOutput&) = delete;
  AlOutput& operator=(const AlOutput&) = delete;

  /// Makes this context current so the following AL calls reach it (several outputs may coexist).
  void makeCurrent() const;
  bool isLoopback() const { return loopback_; }
  int sampleRate() const { return sampleRate_; }
  const std::string& deviceName() const { return name_; }
  /// Mixes `frames` stereo frames into `out` (2 * frames floats, left then right). Loopback only.
  void render(float* out, int frames);

 private:
  AlOutput(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int sampleRate, std::string name);

  using RenderFn = void (*)(ALCdevice_struct*, void*, int);

  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  RenderFn render_ = nullptr;
  bool loopback_;
  int sampleRate_;
  std::string name_;
};

}  // namespace platform
