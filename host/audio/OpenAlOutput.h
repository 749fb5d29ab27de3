#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace host {

class AudioClip;
struct ReverbPreset;

// The OpenAL side of the audio service (internal to host/audio): a device and context, one OpenAL
// source per voice and one buffer per clip (a long clip's only while it plays). Positions are in the
// game's left-handed axes (z forward) and converted here. Owned by AudioService.
class OpenAlOutput {
 public:
  // What a voice should sound like this frame.
  struct Send {
    const ReverbPreset* preset = nullptr;  // none: no send
    float gain = 0.0f;
  };
  struct VoiceState {
    std::uint64_t id = 0;
    const AudioClip* clip = nullptr;
    double position = 0.0;  // seconds into the clip, used when the voice starts
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;  // placed at `at`; else heard at the listener
    glm::vec3 at{0.0f};
    bool paused = false;
    // The direct path's low-pass (walls between): its level and its level at 5 kHz (EFX only).
    float directGain = 1.0f;
    float directGainHF = 1.0f;
    // Sends to reverbs (EFX only): the zone's, and the one being faded out.
    Send sends[2];
  };

  // The default device, or null when there is none.
  static std::unique_ptr<OpenAlOutput> OpenDefault(bool hrtf);
  // A loopback device rendering stereo floats at `frequency`; throws std::runtime_error when unavailable.
  static std::unique_ptr<OpenAlOutput> OpenLoopback(int frequency, bool hrtf);
  ~OpenAlOutput();

  std::string DeviceName() const;
  bool IsLoopback() const;
  // True when the device has EFX (reverb slots and filters).
  bool HasEffects() const;
  // Resets the device with head-related rendering on or off; false when it refuses.
  bool SetHrtf(bool on);
  bool HrtfActive() const;

  // One frame's update: Begin, then Voice for every sounding voice, then End, which ends the voices
  // not named since Begin and frees the buffers of clips that are gone.
  void Begin(const glm::vec3& listenerAt, const glm::vec3& forward, const glm::vec3& up, float gain);
  // Starts or updates a voice; false when OpenAL could not give it a source (it is then silent).
  bool Voice(const VoiceState& voice);
  void End();
  // Clips that could not be read since the last call (each once; they stay silent).
  std::vector<std::string> TakeErrors();
  // Bytes of sample data held by the device's buffers (of short clips, and of each voice streaming a
  // long one).
  std::size_t BufferBytes() const;

  // Renders `frames` interleaved stereo frames (loopback only).
  std::vector<float> Render(int frames);

 private:
  struct Device;
  explicit OpenAlOutput(std::unique_ptr<Device> device);
  std::unique_ptr<Device> device_;
};

}  // namespace host
