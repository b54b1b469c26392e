#include "platform/audio/AlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include "platform/audio/AlExt.h"
#include <dlfcn.h>

#include <cstdlib>

#include "platform/log/Log.h"

namespace platform {
namespace {

extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the OpenAL library and the ALSA library under it each print several
// lines before the open fails; the player needs only the one line the device logs. --verbose
// keeps their own output. A user's ALSOFT_LOGLEVEL wins.
void quietAudioLibraries() {
  static bool done = false;
  if (done || logVerbose()) return;
  done = true;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__
  // OpenAL loads libasound by name at run time; the error handler belongs to that one copy.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
  }
#endif
}

// One place to set the listener-wide state both kinds of device share.
void setCommonState() {
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);
}

}  // namespace

AlOutput::AlOutput(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate,
                   std::string name)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate),
      name_(std::move(name)) {
  if (loopback_)
    render_ = reinterpret_cast<RenderFn>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
}

AlOutput::~AlOutput() {
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

std::unique_ptr<AlOutput> AlOutput::openDefault(std::string& error) {
  quietAudioLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    error = "could not create a context on the default device";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  setCommonState();
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return std::unique_ptr<AlOutput>(
      new AlOutput(device, context, false, int(rate), name ? name : "default"));
}

std::unique_ptr<AlOutput> AlOutput::openLoopback(int sampleRateHz, std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "the OpenAL library has no loopback device";
    return nullptr;
  }
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatOk = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  ALCdevice* device = openLoop ? openLoop(nullptr) : nullptr;
  if (!device) {
    error = "could not open a loopback device";
    return nullptr;
  }
  if (!formatOk || !formatOk(device, sampleRateHz, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    error = "the loopback device cannot render stereo float at " + std::to_string(sampleRateHz);
    alcCloseDevice(device);
    return nullptr;
  }
  // Plain panning, no limiter: what a test measures is what the sources asked for.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRateHz,
                               ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    error = "could not create a context on the loopback device";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  setCommonState();
  return std::unique_ptr<AlOutput>(new AlOutput(device, context, true, sampleRateHz, "loopback"));
}

void AlOutput::makeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlOutput::render(float* out, int frames) {
  if (!render_ || frames <= 0) return;
  makeCurrent();
  render_(device_, out, frames);
}

}  // namespace platform
