/*
 * Plays a changing set of voices through OpenAL, on the default device or on a loopback device
 * that renders into memory. A frame is Begin, then Voice for each voice that should sound, then
 * End: Begin clears the seen marks, Voice makes or updates the OpenAL source of an id and marks
 * it, and End ends those left unmarked. Voices of a short clip share one buffer, while each voice
 * of a long clip has its own stream. The values last sent are kept beside each source and the
 * listener, so unchanged ones are not sent again. Problems with clips gather in errors until
 * TakeErrors fetches them.
 */
#include "host/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "host/Object.h"
#include "host/audio/AudioClip.h"
#include "host/audio/OpenAlStream.h"
#include "host/audio/ReverbPreset.h"

namespace host {

namespace {

// Our axes are left-handed with z forward; OpenAL's are right-handed with -z forward.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Flipping z alone turns one system into the other: forward (0, 0, 1) becomes (0, 0, -1), while
  // right and up stay as they are.
  out[2] = -v.z;
}

// Null when OpenAL does not know the name, so callers check the result or store it as "not
// available". A null device serves for functions needed before one is open, such as the loopback
// opener.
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
  // Returning early leaves set_ null, so the destructor then leaves ALSA's handler alone as well.
  QuietProbe() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#if !defined(__EMSCRIPTEN__)  // the browser's OpenAL plays through WebAudio, no ALSA
    // Null when no library in the process has the symbol; the handler is then left untouched.
    set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"));
#endif
    if (set_) set_(&IgnoreAlsaError);
  }
  ~QuietProbe() {
    if (set_) set_(nullptr);  // back to ALSA's default handler
  }
  // A copy's destructor would restore ALSA's handler while the first object is still in use.
  QuietProbe(const QuietProbe&) = delete;
  QuietProbe& operator=(const QuietProbe&) = delete;

 private:
  AlsaSetErrorHandler set_ = nullptr;
};

// These settings belong to the context, so it has to be current already. Without a distance model
// a position gives direction only, and the level comes from the gains passed to Voice.
void SetUpContext() {
  alDistanceModel(AL_NONE);  // the service computes distance fades itself
  // No pitch shift from movement: a voice's pitch is just what its state asks for.
  alDopplerFactor(0.0f);
}

// Sends a voice can have: its zone's reverb and the one it is fading out of.
constexpr ALCint kWantedSends = 2;

// The EFX entry points, found once the context is current; all null without the extension.
struct Efx {
  LPALGENEFFECTS genEffects = nullptr;
  LPALDELETEEFFECTS deleteEffects = nullptr;
  LPALEFFECTI effecti = nullptr;
  LPALEFFECTF effectf = nullptr;
  LPALEFFECTFV effectfv = nullptr;
  LPALGENFILTERS genFilters = nullptr;
  LPALDELETEFILTERS deleteFilters = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;
  LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
  LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
  LPALAUXILIARYEFFECTSLOTF slotf = nullptr;

  // Needs a current context, because alGetProcAddress is asked for the functions. The chain stops
  // at the first one missing and leaves the later pointers null, so they may be called only after
  // this returned true.
  bool Load(ALCdevice* device) {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return false;
    const auto get = [](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(alGetProcAddress(name));
      return function != nullptr;
    };
    return get(genEffects, "alGenEffects") && get(deleteEffects, "alDeleteEffects") && get(effecti, "alEffecti") &&
           get(effectf, "alEffectf") && get(effectfv, "alEffectfv") && get(genFilters, "alGenFilters") &&
           get(deleteFilters, "alDeleteFilters") && get(filteri, "alFilteri") && get(filterf, "alFilterf") &&
           get(genSlots, "alGenAuxiliaryEffectSlots") && get(deleteSlots, "alDeleteAuxiliaryEffectSlots") &&
           get(sloti, "alAuxiliaryEffectSloti") && get(slotf, "alAuxiliaryEffectSlotf");
  }
};

// Loads `preset` into `effect`: the EAX reverb when the device has it, else the standard reverb.
void LoadReverb(const Efx& efx, ALuint effect, const ReverbPreset& preset) {
  // Clears an older error, so that the check below tells whether this device accepted the EAX
  // type.
  alGetError();
  efx.effecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  if (alGetError() == AL_NO_ERROR) {
    efx.effectf(effect, AL_EAXREVERB_DENSITY, preset.density);
    efx.effectf(effect, AL_EAXREVERB_DIFFUSION, preset.diffusion);
    efx.effectf(effect, AL_EAXREVERB_GAIN, preset.gain);
    efx.effectf(effect, AL_EAXREVERB_GAINHF, preset.gainHF);
    efx.effectf(effect, AL_EAXREVERB_GAINLF, preset.gainLF);
    efx.effectf(effect, AL_EAXREVERB_DECAY_TIME, preset.decayTime);
    efx.effectf(effect, AL_EAXREVERB_DECAY_HFRATIO, preset.decayHFRatio);
    efx.effectf(effect, AL_EAXREVERB_DECAY_LFRATIO, preset.decayLFRatio);
    efx.effectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, preset.reflectionsGain);
    efx.effectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, preset.reflectionsDelay);
    efx.effectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, preset.lateReverbGain);
    efx.effectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, preset.lateReverbDelay);
    efx.effectf(effect, AL_EAXREVERB_ECHO_TIME, preset.echoTime);
    efx.effectf(effect, AL_EAXREVERB_ECHO_DEPTH, preset.echoDepth);
    efx.effectf(effect, AL_EAXREVERB_MODULATION_TIME, preset.modulationTime);
    efx.effectf(effect, AL_EAXREVERB_MODULATION_DEPTH, preset.modulationDepth);
    efx.effectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, preset.airAbsorptionGainHF);
    efx.effectf(effect, AL_EAXREVERB_HFREFERENCE, preset.hfReference);
    efx.effectf(effect, AL_EAXREVERB_LFREFERENCE, preset.lfReference);
    efx.effecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, preset.decayHFLimit ? AL_TRUE : AL_FALSE);
    return;
  }
  // The standard reverb has no low-frequency gain or decay ratio, echo, modulation or reference
  // frequencies, so those preset values are dropped here and the room sounds plainer.
  efx.effecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
  efx.effectf(effect, AL_REVERB_DENSITY, preset.density);
  efx.effectf(effect, AL_REVERB_DIFFUSION, preset.diffusion);
  efx.effectf(effect, AL_REVERB_GAIN, preset.gain);
  efx.effectf(effect, AL_REVERB_GAINHF, preset.gainHF);
  efx.effectf(effect, AL_REVERB_DECAY_TIME, preset.decayTime);
  efx.effectf(effect, AL_REVERB_DECAY_HFRATIO, preset.decayHFRatio);
  efx.effectf(effect, AL_REVERB_REFLECTIONS_GAIN, preset.reflectionsGain);
  efx.effectf(effect, AL_REVERB_REFLECTIONS_DELAY, preset.reflectionsDelay);
  efx.effectf(effect, AL_REVERB_LATE_REVERB_GAIN, preset.lateReverbGain);
  efx.effectf(effect, AL_REVERB_LATE_REVERB_DELAY, preset.lateReverbDelay);
  efx.effectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, preset.airAbsorptionGainHF);
  efx.effecti(effect, AL_REVERB_DECAY_HFLIMIT, preset.decayHFLimit ? AL_TRUE : AL_FALSE);
}

}  // namespace

// Clips of more than this many bytes (the day's ambience, the menu's music) are streamed: each voice
// plays them from a few short buffers refilled as it goes. Shorter ones get one buffer, kept for as
// long as the clip lives.
constexpr std::size_t kStreamedBytes = 512 * 1024;

// Owns the OpenAL objects and remembers what was last sent to them. The open functions fill it
// step by step, and its destructor copes with a half-filled one, so an early return or a throw
// there closes whatever was opened.
struct OpenAlOutput::Device {
  struct Buffer {
    // Holding the token also keeps its address from being reused while that address is the key in
    // `buffers`.
    std::shared_ptr<LifeToken> token;  // the clip's; its object reads null once the clip is gone
    ALuint name = 0;                   // 0: the clip could not be read; it stays silent
    std::size_t bytes = 0;
    // Playing voices attached to this buffer; DropUnusedBuffers leaves it alone until this is 0.
    int voices = 0;
  };
  struct Voice {
    ALuint source = 0;
    // The key with which EndVoice finds the buffer whose count it lowers.
    const LifeToken* clip = nullptr;
    bool seen = false;
    bool paused = false;
    // What OpenAL was last told.
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    glm::vec3 at{0.0f};
    // EFX only: the direct path's filter and one filter per send, with what they were last set to.
    ALuint direct = 0;
    ALuint sendFilters[kWantedSends] = {0, 0};
    // No wanted gain is negative, so the first comparison in ApplyEffects differs and the filter
    // gets set.
    float directGain = -1.0f;
    float directGainHF = -1.0f;
    Send sends[kWantedSends];
    // False until the first ApplyEffects, which then sets every send even where the wanted one
    // equals a blank Send.
    bool sendsSet = false;
    std::unique_ptr<OpenAlStream> stream;  // a long clip's; null for one played from a whole buffer
  };
  struct Slot {
    ALuint slot = 0;
    ALuint effect = 0;
  };
  // What the listener was last set to.
  struct Listener {
    glm::vec3 at{0.0f};
    glm::vec3 forward{0.0f};
    glm::vec3 up{0.0f};
    float gain = 0.0f;
    bool set = false;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Filled for a loopback device only; IsLoopback and Render go by it.
  LPALCRENDERSAMPLESSOFT render = nullptr;
  // Null when the device lacks the HRTF extension; SetHrtf then returns false.
  LPALCRESETDEVICESOFT reset = nullptr;
  std::vector<ALCint> formatAttributes;  // the loopback's format, repeated on every reset
  Efx efx;
  bool effects = false;
  int sends = 0;
  std::unordered_map<std::uint64_t, Voice> voices;
  std::unordered_map<const LifeToken*, Buffer> buffers;
  std::unordered_map<const ReverbPreset*, Slot> slots;
  Listener listener;
  std::vector<std::string> errors;

  // The order matters: OpenAL refuses to delete a buffer attached to a source or an effect slot a
  // source sends to, so voices go first. The context is released before it is destroyed, and the
  // device closes last.
  ~Device() {
    if (context) {
      MakeCurrent();
      for (auto& [id, voice] : voices) {
        alSourceStop(voice.source);
        DeleteVoice(voice);
      }
      for (auto& [preset, slot] : slots) {
        efx.deleteSlots(1, &slot.slot);
        efx.deleteEffects(1, &slot.effect);
      }
      for (auto& [key, buffer] : buffers)
        if (buffer.name) alDeleteBuffers(1, &buffer.name);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // Builds name and value pairs closed by a single 0. For the default device formatAttributes is
  // empty, so the list holds just the HRTF and send pairs.
  std::vector<ALCint> Attributes(bool hrtf) const {
    std::vector<ALCint> attributes = formatAttributes;
    attributes.insert(attributes.end(),
                      {ALC_HRTF_SOFT, hrtf ? ALC_TRUE : ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, kWantedSends, 0});
    return attributes;
  }

  // Finds EFX once the context is current; reads how many sends a source has.
  void SetUpEffects() {
    effects = efx.Load(device);
    if (!effects) return;
    ALCint count = 0;
    alcGetIntegerv(device, ALC_MAX_AUXILIARY_SENDS, 1, &count);
    // The number asked for in Attributes is a request. A device granting 1 leaves each voice one
    // reverb, 0 turns effects off altogether, and anything above 2 is cut to the size of the
    // per-voice arrays.
    sends = std::clamp<int>(count, 0, kWantedSends);
    effects = sends > 0;
  }

  // The reverb slot of `preset`, made on first use; null when EFX has no room for it.
  const Slot* SlotFor(const ReverbPreset& preset) {
    // Keyed by the preset's address and kept until the device closes, so a preset must stay where
    // it is that long. Its values are read once; later changes to them are not heard.
    if (auto found = slots.find(&preset); found != slots.end()) return &found->second;
    alGetError();
    Slot slot;
    efx.genSlots(1, &slot.slot);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    efx.genEffects(1, &slot.effect);
    if (alGetError() != AL_NO_ERROR) {
      // Gives the slot back, so a failed attempt uses up nothing.
      efx.deleteSlots(1, &slot.slot);
      return nullptr;
    }
    // Attaching copies the effect's settings into the slot, so the effect has to be filled first.
    LoadReverb(efx, slot.effect, preset);
    efx.sloti(slot.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(slot.effect));
    return &slots.emplace(&preset, slot).first->second;
  }

  // Returns 0 on failure, which callers read as "no filter yet" and may try again.
  ALuint NewLowPass() {
    alGetError();
    ALuint filter = 0;
    efx.genFilters(1, &filter);
    if (alGetError() != AL_NO_ERROR) return 0;
    efx.filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    return filter;
  }

  // Sets the voice's direct filter and sends, touching OpenAL only where something changed.
  void ApplyEffects(Voice& voice, const VoiceState& state) {
    if (!effects) return;
    if (!voice.direct) voice.direct = NewLowPass();
    if (voice.direct && (voice.directGain != state.directGain || voice.directGainHF != state.directGainHF)) {
      // A source copies the filter's values when the filter is set on it. Changing the filter
      // alone would not be heard, so it is set on the source again after every change.
      efx.filterf(voice.direct, AL_LOWPASS_GAIN, state.directGain);
      efx.filterf(voice.direct, AL_LOWPASS_GAINHF, state.directGainHF);
      alSourcei(voice.source, AL_DIRECT_FILTER, static_cast<ALint>(voice.direct));
      voice.directGain = state.directGain;
      voice.directGainHF = state.directGainHF;
    }
    for (int i = 0; i < sends; ++i) {
      const Send& send = state.sends[i];
      Send& was = voice.sends[i];
      if (voice.sendsSet && send.preset == was.preset && send.gain == was.gain) continue;
      // A send at gain 0 gets no slot, so a preset that is not heard does not take one from the
      // device.
      const Slot* slot = send.preset && send.gain > 0.0f ? SlotFor(*send.preset) : nullptr;
      if (slot && !voice.sendFilters[i]) voice.sendFilters[i] = NewLowPass();
      if (slot && voice.sendFilters[i]) {
        efx.filterf(voice.sendFilters[i], AL_LOWPASS_GAIN, std::clamp(send.gain, 0.0f, 1.0f));
        efx.filterf(voice.sendFilters[i], AL_LOWPASS_GAINHF, 1.0f);
        alSource3i(voice.source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot->slot), i,
                   static_cast<ALint>(voice.sendFilters[i]));
      } else {
        // Disconnects send i, both when nothing is wanted there and when no slot or filter could
        // be made.
        alSource3i(voice.source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, i, AL_FILTER_NULL);
      }
      // Recorded even when no slot could be had, so the next attempt comes when the preset or the
      // gain changes, not every frame.
      was = send;
    }
    voice.sendsSet = true;
  }

  // The buffer is detached before its source is deleted, and a stream is released after the
  // source, when nothing plays from its buffers any more. Filters are made only with effects on,
  // hence the early return.
  void DeleteVoice(Voice& voice) {
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    voice.stream.reset();
    if (!effects) return;
    if (voice.direct) efx.deleteFilters(1, &voice.direct);
    for (ALuint filter : voice.sendFilters)
      if (filter) efx.deleteFilters(1, &filter);
  }

  void MakeCurrent() const {
    // OpenAL calls act on whichever context is current, and other code in the process may have
    // changed that. Comparing first avoids a needless switch.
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
      // Remembers the failure as a buffer named 0, so the clip is not read again and its error is
      // reported once.
      return &buffers.emplace(token.get(), Buffer{token, 0, 0, 0}).first->second;
    }
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Two bytes per sample: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
    const std::size_t bytes = samples.size() * sizeof(samples[0]);
    alBufferData(name, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(bytes), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
      // Nothing is stored for the clip here, so the next call starts over instead of finding an
      // empty buffer.
      alDeleteBuffers(1, &name);
      return nullptr;
    }
    return &buffers.emplace(token.get(), Buffer{token, name, bytes, 0}).first->second;
  }

  // Streamed voices were never counted in a buffer, so the lookup may find nothing. The caller
  // removes the voice from the map.
  void EndVoice(Voice& voice) {
    alSourceStop(voice.source);
    DeleteVoice(voice);
    if (auto found = buffers.find(voice.clip); found != buffers.end()) --found->second.voices;
  }

  // Buffers of clips that are gone, and of long clips no voice plays.
  void DropUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      const Buffer& buffer = it->second;
      // Both must hold: no voice is attached and the clip itself is gone. A living clip keeps its
      // buffer between plays, so playing it again needs no new read.
      const bool unused = buffer.voices == 0 && !buffer.token->object;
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

// Defined here because the unique_ptr needs the complete Device to destroy it.
OpenAlOutput::~OpenAlOutput() = default;

// Returns null when there is no device or no context; the half-filled Device then closes what it
// had opened.
std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDefault(bool hrtf) {
  auto device = std::make_unique<Device>();
  {
    // The block restores ALSA's handler as soon as the device has been opened or refused.
    QuietProbe quiet;
    device->device = alcOpenDevice(nullptr);
  }
  if (!device->device) return nullptr;
  device->context = alcCreateContext(device->device, device->Attributes(hrtf).data());
  if (!device->context) return nullptr;
  device->MakeCurrent();
  SetUpContext();
  device->SetUpEffects();
  if (alcIsExtensionPresent(device->device, "ALC_SOFT_HRTF"))
    device->reset = Extension<LPALCRESETDEVICESOFT>(device->device, "alcResetDeviceSOFT");
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(device)));
}

// Throws where OpenDefault would return null. The functions are looked up without a device, since
// one of them is what opens it.
std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int frequency, bool hrtf) {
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
  // Asked before the context is made, because this same format goes into the attributes that
  // create it.
  if (!supported(device->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    throw std::runtime_error("OpenAL's loopback device cannot render stereo floats at " + std::to_string(frequency) +
                             " Hz");
  device->formatAttributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,           ALC_FREQUENCY,   frequency};
  device->context = alcCreateContext(device->device, device->Attributes(hrtf).data());
  if (!device->context) throw std::runtime_error("OpenAL could not make a context on the loopback device");
  device->MakeCurrent();
  SetUpContext();
  device->SetUpEffects();
  if (alcIsExtensionPresent(device->device, "ALC_SOFT_HRTF"))
    device->reset = Extension<LPALCRESETDEVICESOFT>(device->device, "alcResetDeviceSOFT");
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(device)));
}

std::string OpenAlOutput::DeviceName() const {
  const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
  // A std::string cannot be built from a null pointer, so a missing name becomes an empty one.
  return name ? name : "";
}

bool OpenAlOutput::IsLoopback() const { return device_->render != nullptr; }

bool OpenAlOutput::HasEffects() const { return device_->effects; }

bool OpenAlOutput::SetHrtf(bool on) {
  if (!device_->reset) return false;
  device_->MakeCurrent();
  // A reset can succeed and still leave HRTF as it was, so the state is read back: asking for on
  // and getting off returns false.
  return device_->reset(device_->device, device_->Attributes(on).data()) == ALC_TRUE && HrtfActive() == on;
}

bool OpenAlOutput::HrtfActive() const {
  ALCint active = ALC_FALSE;
  alcGetIntegerv(device_->device, ALC_HRTF_SOFT, 1, &active);
  return active == ALC_TRUE;
}

// Starts a frame and has to come before its Voice calls: it makes the context current for them and
// clears the marks End goes by.
void OpenAlOutput::Begin(const glm::vec3& listenerAt, const glm::vec3& forward, const glm::vec3& up, float gain) {
  device_->MakeCurrent();
  for (auto& [id, voice] : device_->voices) voice.seen = false;
  Device::Listener& was = device_->listener;
  // `set` is false only before the first frame, which therefore sends position, orientation and
  // gain whatever their values.
  if (!was.set || listenerAt != was.at) {
    ALfloat position[3];
    ToAl(listenerAt, position);
    alListenerfv(AL_POSITION, position);
  }
  if (!was.set || forward != was.forward || up != was.up) {
    // OpenAL takes both directions in one array: forward in the first three floats, up in the last
    // three.
    ALfloat orientation[6];
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
  }
  if (!was.set || gain != was.gain) alListenerf(AL_GAIN, gain);
  was = {listenerAt, forward, up, gain, true};
}

// False means there was no clip or OpenAL had no room; nothing was kept, so calling again with the
// same id tries afresh. True also covers a clip that cannot be read and stays silent.
bool OpenAlOutput::Voice(const VoiceState& state) {
  auto found = device_->voices.find(state.id);
  const bool fresh = found == device_->voices.end();
  if (fresh) {
    // The clip is needed only to start a voice; one already playing is updated without it.
    if (!state.clip) return false;
    // Worked out from the clip's figures without reading samples. For 16-bit stereo, 131072 frames
    // make exactly 524288 bytes and still get a whole buffer; one frame more is streamed.
    const bool streamed =
        state.clip->FrameCount() * static_cast<std::size_t>(state.clip->Channels()) * sizeof(std::int16_t) >
        kStreamedBytes;
    Device::Buffer* buffer = streamed ? nullptr : device_->BufferFor(*state.clip);
    if (!streamed && !buffer) return false;
    if (buffer && !buffer->name) return true;  // unreadable: silent, and said once through TakeErrors
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return false;
    std::unique_ptr<OpenAlStream> stream;
    if (streamed) {
      try {
        stream = std::make_unique<OpenAlStream>(*state.clip, source, state.position, state.loop);
      } catch (const std::exception& error) {
        alDeleteSources(1, &source);
        device_->errors.push_back(std::string(error.what()) + "; the clip '" + state.clip->Name() + "' stays silent");
        return true;
      }
    } else {
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->name));
      // Counted only once the source exists, and taken back in EndVoice.
      ++buffer->voices;
    }
    // OpenAL caps a source's gain at 1 by default, which would flatten a one-shot whose volume
    // scale asks for more.
    alSourcef(source, AL_MAX_GAIN, 16.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    found = device_->voices.emplace(state.id, Device::Voice{source, state.clip->Token().get(), false, false}).first;
    found->second.stream = std::move(stream);
  }
  Device::Voice& voice = found->second;
  const ALuint source = voice.source;
  // Only what changed reaches OpenAL: every call queues an update of the whole source.
  if (fresh || state.gain != voice.gain) alSourcef(source, AL_GAIN, state.gain);
  if (fresh || state.pitch != voice.pitch) alSourcef(source, AL_PITCH, state.pitch);
  // OpenAL's own looping on a streamed source would repeat the few buffers in its queue, not the
  // clip, so a stream is told about looping itself.
  if (!voice.stream && (fresh || state.loop != voice.loop))
    alSourcei(source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
  // A voice that is not spatial is placed relative to the listener at distance zero, so it stays
  // centred wherever the listener goes or turns.
  if (fresh || state.spatial != voice.spatial)
    alSourcei(source, AL_SOURCE_RELATIVE, state.spatial ? AL_FALSE : AL_TRUE);
  const glm::vec3 at = state.spatial ? state.at : glm::vec3(0.0f);
  if (fresh || state.spatial != voice.spatial || at != voice.at) {
    ALfloat position[3];
    ToAl(at, position);
    alSourcefv(source, AL_POSITION, position);
  }
  voice.gain = state.gain;
  voice.pitch = state.pitch;
  voice.loop = state.loop;
  voice.spatial = state.spatial;
  voice.at = at;
  device_->ApplyEffects(voice, state);
  // A new stream has just received its position and loop setting from its constructor; updates
  // begin with the next frame.
  if (voice.stream && !fresh) {
    const std::string problem = voice.stream->Update(state.loop, state.paused);
    if (!problem.empty()) device_->errors.push_back(problem);
  }
  if (fresh) {
    // Set before the source starts, so the beginning of the clip is not heard first. A stream got
    // its starting position when it was made.
    if (state.position > 0.0 && !voice.stream) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(state.position));
    // A voice that arrives paused is set up but not started; the first frame without the pause
    // plays it from the offset given above.
    if (!state.paused) alSourcePlay(source);
    voice.paused = state.paused;
  } else if (state.paused != voice.paused) {
    if (state.paused)
      alSourcePause(source);
    else
      alSourcePlay(source);
    voice.paused = state.paused;
  }
  // The early returns above leave no entry in the map, so only a voice that has a source needs the
  // mark.
  voice.seen = true;
  return true;
}

// Ends the voices not reported since Begin. A seek in AudioSource gives its voice a new id, so the
// old one ends here while the new one already plays from the new place.
void OpenAlOutput::End() {
  for (auto it = device_->voices.begin(); it != device_->voices.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    device_->EndVoice(it->second);
    it = device_->voices.erase(it);
  }
  // Runs after the loop, which has just lowered the counts it looks at.
  device_->DropUnusedBuffers();
}

// Hands the messages over and leaves the list empty, so each is reported once.
std::vector<std::string> OpenAlOutput::TakeErrors() { return std::exchange(device_->errors, {}); }

// A shared buffer counts once however many voices play it, while each stream adds its own.
// Unreadable clips add 0.
std::size_t OpenAlOutput::BufferBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, buffer] : device_->buffers) bytes += buffer.bytes;
  for (const auto& [id, voice] : device_->voices)
    if (voice.stream) bytes += voice.stream->Bytes();
  return bytes;
}

std::vector<float> OpenAlOutput::Render(int frames) {
  if (!device_->render) throw std::logic_error("not a loopback device");
  // Two floats per frame, left then right: 512 frames give 1024 values. Zero or a negative count
  // gives an empty result without touching the device.
  std::vector<float> out(static_cast<std::size_t>(frames > 0 ? frames : 0) * 2);
  if (out.empty()) return out;
  device_->MakeCurrent();
  device_->render(device_->device, out.data(), frames);
  return out;
}

}  // namespace host
