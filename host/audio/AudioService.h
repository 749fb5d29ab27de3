#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "host/Ref.h"
#include "host/physics/LayerMask.h"

namespace host {

class AudioListener;
class AudioMixer;
class AudioReverbZone;
class AudioSource;
class Engine;
class OpenAlOutput;
class PhysicsWorld;
struct ReverbPreset;

// Where the audio service sends sound.
enum class AudioOutput {
  None,           // no device: every source keeps its state, nothing is heard (headless runs)
  DefaultDevice,  // the system's default OpenAL device; without one, as None
  Loopback,       // an OpenAL Soft loopback device that renders only when asked (tests)
};

// How the device renders.
struct AudioServiceOptions {
  // Head-related rendering for headphones (ALC_SOFT_HRTF); off by default.
  bool hrtf = false;
  // Reverb zones and occlusion filters through EFX; false plays everything dry, as on a device
  // without EFX.
  bool effects = true;
};

// The sound engine on OpenAL Soft: mirrors the sources' voices onto an output device, places them
// relative to the active listener and applies the master mixer. Made before the engine and destroyed
// after it (sources registered with it unregister when they are disabled or destroyed); one with a
// device at a time. Attach it to the engine; components find it with FindService<AudioService>().
//
// Sound model: the master mixer (asset kMasterMixerName unless SetMasterMixer names another) scales
// everything through its "Volume" parameter; a source's gain is volume × its output mixer's "Volume"
// (when that is not the master) × distance fade blended by spatialBlend. See docs/audio.md.
class AudioService {
 public:
  // Asset name of the master mixer (content/audio/mixers/Master.json).
  static constexpr std::string_view kMasterMixerName = "audio/mixers/Master";
  // Sample rate of the loopback device.
  static constexpr int kLoopbackFrequency = 44100;

  // Seconds between two occlusion rays of one source (they alternate between two lines).
  static constexpr double kOcclusionInterval = 0.25;
  // Seconds over which a source's reverb moves from one zone's to the next.
  static constexpr float kZoneCrossfade = 0.6f;
  // Time constant in seconds of the occlusion filter following what the rays found.
  static constexpr float kOcclusionSmoothing = 0.12f;
  // A fully occluded source: its level and its highs (at 5 kHz) are scaled by these.
  static constexpr float kOccludedGain = 0.4f;
  static constexpr float kOccludedGainHF = 0.08f;

  // Opens the output. Loopback throws std::runtime_error when OpenAL Soft cannot give one; a missing
  // default device is not an error (the service runs without one and says so once attached).
  explicit AudioService(AudioOutput output = AudioOutput::DefaultDevice, AudioServiceOptions options = {});
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;
  ~AudioService();

  // Registers with the engine and updates voices, listener and levels in its Present phase.
  void Attach(Engine& engine);
  // True when sound reaches an OpenAL device (default or loopback).
  bool HasDevice() const { return output_ != nullptr; }
  // The device's name, empty without one.
  std::string DeviceName() const;
  // True when the device applies reverb and occlusion filters (EFX present and not switched off).
  bool EffectsActive() const;
  // Switches head-related rendering on or off (resets the device); false when the device refuses
  // or there is none. HrtfActive says what the device does now.
  bool SetHrtf(bool on);
  bool HrtfActive() const;
  // Bytes of sample data the device holds (0 without one): short clips once played, long ones while
  // they play.
  std::size_t DeviceBufferBytes() const;

  // The master mixer: the one set with SetMasterMixer, else the asset kMasterMixerName from the global
  // asset store; when that cannot be loaded, a mixer of the service's own with "Volume" at 0 dB (with a
  // warning once).
  AudioMixer& MasterMixer();
  // Uses `mixer` (owned by the caller or an asset store; null returns to the default) as the master.
  void SetMasterMixer(AudioMixer* mixer);
  // Linear factor of the master mixer's "Volume".
  float MasterGain();
  // Gain of `source`'s voices before the master mixer and a one-shot's volume scale: volume, mute, the
  // output mixer and the distance fade from the active listener.
  float SourceGain(const AudioSource& source);

  // The zone holding `point` (the smallest where zones overlap), or null.
  AudioReverbZone* ZoneAt(const glm::vec3& point) const;
  // The reverb preset `source` sends to now (its zone's; a 2D source's is the listener's), or null.
  const ReverbPreset* SourcePreset(const AudioSource& source) const;
  // How much walls muffle `source` now, 0 (clear) to 1 (fully behind a wall); followed smoothly.
  float SourceOcclusion(const AudioSource& source) const;

  // The listener that hears (the one enabled last), or null: then the world origin, facing +z, hears.
  AudioListener* ActiveListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  // Renders `frames` stereo frames of the loopback device as interleaved floats (left, right). Throws
  // std::logic_error on a service without a loopback device.
  std::vector<float> RenderLoopback(int frames);

  // Called by the components when they are enabled and disabled.
  void AddSource(AudioSource& source);
  void RemoveSource(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  void AddZone(AudioReverbZone& zone);
  void RemoveZone(AudioReverbZone& zone);
  // Logs a warning (once per name) when the zone's preset is neither empty nor a known one.
  void CheckPreset(const AudioReverbZone& zone);

 private:
  // Logs through the engine, or once attached when the service is not yet.
  void Warn(const std::string& text);
  // What the service keeps per source between frames for its effects.
  struct Acoustics {
    const ReverbPreset* preset = nullptr;    // the zone's reverb it sends to
    const ReverbPreset* previous = nullptr;  // the one it is leaving
    float blend = 1.0f;                      // 0 (all previous) .. 1 (all preset)
    float occlusion = 0.0f;                  // smoothed
    float blocked[2] = {0.0f, 0.0f};         // what the last ray of each line found
    int nextLine = 0;
    double nextRay = 0.0;
    bool fresh = true;
  };

  // A zone as seen this frame: its box in its own space and its preset, worked out once a frame.
  struct ZoneView {
    glm::mat4 worldToLocal{1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f};
    float volume = 0.0f;
    const ReverbPreset* preset = nullptr;
  };

  void Present();
  glm::vec3 ListenerPosition() const;
  const ReverbPreset* PresetAt(const glm::vec3& point) const;
  void RefreshZoneViews();
  const ReverbPreset* ViewedPresetAt(const glm::vec3& point) const;
  void UpdateAcoustics(const AudioSource& source, Acoustics& acoustics, const glm::vec3& listener, double now,
                       float dt);
  float MixerChainGain(AudioMixer& output);

  AudioOutput mode_;
  AudioServiceOptions options_;
  std::unique_ptr<OpenAlOutput> output_;
  Engine* engine_ = nullptr;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<AudioReverbZone*> zones_;
  std::vector<ZoneView> zoneViews_;
  const PhysicsWorld* framePhysics_ = nullptr;  // this frame's collision world, for the rays
  LayerMask occlusionMask_;
  bool occlusionMaskSet_ = false;
  std::unordered_map<const AudioSource*, Acoustics> acoustics_;
  double lastPresent_ = -1.0;
  bool warnedMixerChain_ = false;
  std::vector<std::string> warnedPresets_;
  std::vector<std::string> unattachedWarnings_;
  Ref<AudioMixer> master_;
  std::unique_ptr<AudioMixer> fallbackMaster_;
  bool masterExplicit_ = false;
  bool masterMissing_ = false;  // the content has no master mixer (looked for once)
  bool warnedVoices_ = false;
};

}  // namespace host
