#include "host/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "host/Object.h"
#include "host/audio/AudioClip.h"

namespace host {

namespace {

// Our axes are left-handed with z forward; OpenAL's are right-handed with -z forward.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

template <class F>
F Extension(ALCdevice* device, const char* name) {
  return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

// ALSA's error handler, looked up in the process (OpenAL Soft links libasound) so we need no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Keeps the back-end probes quiet while the default device opens: without a sound card OpenAL Soft's
// ALSA probe prints a page of errors before the service's own single line. A user who sets
// ALSOFT_LOGLEVEL (read once, at OpenAL's first call) asked for the messages and gets them all.
class QuietProbe {
 public:
  QuietProbe() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"));
    if (set_) set_(&IgnoreAlsaError);
  }
  ~QuietProbe() {
    if (set_) set_(nullptr);  // back to ALSA's default handler
  }
  QuietProbe(const QuietProbe&) = delete;
  QuietProbe& operator=(const QuietProbe&) = delete;

 private:
  AlsaSetErrorHandler set_ = nullptr;
};

void SetUpContext() {
  alDistanceModel(AL_NONE);  // the service computes distance fades itself
  alDopplerFactor(0.0f);
}

}  // namespace

// Clips longer than this many bytes keep a buffer only while a voice plays them (the day's ambience,
// the menu's music); shorter ones keep theirs for as long as the clip lives.
constexpr std::size_t kKeptBufferBytes = 512 * 1024;

struct OpenAlOutput::Device {
  struct Buffer {
    std::shared_ptr<LifeToken> token;  // the clip's; its object reads null once the clip is gone
    ALuint name = 0;                   // 0: the clip could not be read; it stays silent
    std::size_t bytes = 0;
    int voices = 0;
  };
  struct Voice {
    ALuint source = 0;
    const LifeToken* clip = nullptr;
    bool seen = false;
    bool paused = false;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  std::unordered_map<const LifeToken*, Buffer> buffers;
  std::unordered_map<std::uint64_t, Voice> voices;
  std::vector<std::string> errors;

  ~Device() {
    if (context) {
      MakeCurrent();
      for (auto& [id, voice] : voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
      }
      for (auto& [key, buffer] : buffers)
        if (buffer.name) alDeleteBuffers(1, &buffer.name);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // The clip's buffer, made from its samples on first use; null when OpenAL has no room for it.
  Buffer* BufferFor(const AudioClip& clip) {
    const auto& token = clip.Token();
    if (auto found = buffers.find(token.get()); found != buffers.end()) return &found->second;
    std::vector<std::int16_t> samples;
    try {
      samples = clip.ReadSamples();
    } catch (const std::exception& error) {
      errors.push_back(std::string(error.what()) + "; the clip '" + clip.Name() + "' stays silent");
      return &buffers.emplace(token.get(), Buffer{token, 0, 0, 0}).first->second;
    }
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    const std::size_t bytes = samples.size() * sizeof(samples[0]);
    alBufferData(name, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(bytes), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &name);
      return nullptr;
    }
    return &buffers.emplace(token.get(), Buffer{token, name, bytes, 0}).first->second;
  }

  void EndVoice(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    if (auto found = buffers.find(voice.clip); found != buffers.end()) --found->second.voices;
  }

  // Buffers of clips that are gone, and of long clips no voice plays.
  void DropUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      const Buffer& buffer = it->second;
      const bool unused = buffer.voices == 0 && (!buffer.token->object || buffer.bytes > kKeptBufferBytes);
      if (!unused) {
        ++it;
        continue;
      }
      alGetError();
      if (buffer.name) alDeleteBuffers(1, &buffer.name);
      if (alGetError() == AL_NO_ERROR)
        it = buffers.erase(it);
      else
        ++it;  // still attached somewhere; tried again next frame
    }
  }
};

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

OpenAlOutput::~OpenAlOutput() = default;

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDefault() {
  auto device = std::make_unique<Device>();
  {
    QuietProbe quiet;
    device->device = alcOpenDevice(nullptr);
  }
  if (!device->device) return nullptr;
  device->context = alcCreateContext(device->device, nullptr);
  if (!device->context) return nullptr;
  device->MakeCurrent();
  SetUpContext();
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(device)));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int frequency) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    throw std::runtime_error("OpenAL has no ALC_SOFT_loopback extension");
  auto open = Extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  auto supported = Extension<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
  auto render = Extension<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
  if (!open || !supported || !render) throw std::runtime_error("OpenAL's loopback functions are missing");
  auto device = std::make_unique<Device>();
  device->render = render;
  device->device = open(nullptr);
  if (!device->device) throw std::runtime_error("OpenAL could not open a loopback device");
  if (!supported(device->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    throw std::runtime_error("OpenAL's loopback device cannot render stereo floats at " + std::to_string(frequency) + " Hz");
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
  device->context = alcCreateContext(device->device, attributes);
  if (!device->context) throw std::runtime_error("OpenAL could not make a context on the loopback device");
  device->MakeCurrent();
  SetUpContext();
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(device)));
}

std::string OpenAlOutput::DeviceName() const {
  const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

bool OpenAlOutput::IsLoopback() const { return device_->render != nullptr; }

void OpenAlOutput::Begin(const glm::vec3& listenerAt, const glm::vec3& forward, const glm::vec3& up, float gain) {
  device_->MakeCurrent();
  for (auto& [id, voice] : device_->voices) voice.seen = false;
  ALfloat position[3];
  ToAl(listenerAt, position);
  ALfloat orientation[6];
  ToAl(forward, orientation);
  ToAl(up, orientation + 3);
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, gain);
}

bool OpenAlOutput::Voice(const VoiceState& state) {
  auto found = device_->voices.find(state.id);
  const bool fresh = found == device_->voices.end();
  if (fresh) {
    if (!state.clip) return false;
    Device::Buffer* buffer = device_->BufferFor(*state.clip);
    if (!buffer) return false;
    if (!buffer->name) return true;  // unreadable: silent, and said once through TakeErrors
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return false;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->name));
    alSourcef(source, AL_MAX_GAIN, 16.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    ++buffer->voices;
    found = device_->voices.emplace(state.id, Device::Voice{source, state.clip->Token().get(), false, false}).first;
  }
  Device::Voice& voice = found->second;
  const ALuint source = voice.source;
  alSourcef(source, AL_GAIN, state.gain);
  alSourcef(source, AL_PITCH, state.pitch);
  alSourcei(source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
  if (state.spatial) {
    ALfloat at[3];
    ToAl(state.at, at);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source, AL_POSITION, at);
  } else {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  if (fresh) {
    if (state.position > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(state.position));
    if (!state.paused) alSourcePlay(source);
    voice.paused = state.paused;
  } else if (state.paused != voice.paused) {
    if (state.paused)
      alSourcePause(source);
    else
      alSourcePlay(source);
    voice.paused = state.paused;
  }
  voice.seen = true;
  return true;
}

void OpenAlOutput::End() {
  for (auto it = device_->voices.begin(); it != device_->voices.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    device_->EndVoice(it->second);
    it = device_->voices.erase(it);
  }
  device_->DropUnusedBuffers();
}

std::vector<std::string> OpenAlOutput::TakeErrors() { return std::exchange(device_->errors, {}); }

std::size_t OpenAlOutput::BufferBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, buffer] : device_->buffers) bytes += buffer.bytes;
  return bytes;
}

std::vector<float> OpenAlOutput::Render(int frames) {
  if (!device_->render) throw std::logic_error("not a loopback device");
  std::vector<float> out(static_cast<std::size_t>(frames > 0 ? frames : 0) * 2);
  if (out.empty()) return out;
  device_->MakeCurrent();
  device_->render(device_->device, out.data(), frames);
  return out;
}

}  // namespace host
