#pragma once

#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/StaticEvent.h"
#include "host/Ref.h"
#include "host/audio/AudioRolloff.h"

namespace host {

class AudioClip;
class AudioMixer;
class AudioService;

// Plays clips at its scene object: one main voice (Play, with `clip`) and any number of overlapping
// one-shot voices (PlayOneShot). What plays is tracked here on unscaled (real) time, with or without
// an audio service or device, so IsPlaying and Time read the same headless and with sound. A paused
// game (time scale 0) does not pause sounds: the pause menu mutes the mixer instead. Every Play and
// PlayOneShot emits a "sound" event (docs/events.md). Settings are plain fields, read every frame.
class AudioSource : public Component {
 public:
  // One voice that is sounding (or paused with its source).
  struct Voice {
    std::uint64_t id = 0;  // unique in the process; new for every start or seek
    Ref<AudioClip> clip;
    double position = 0.0;     // seconds into the clip
    float volumeScale = 1.0f;  // one-shot scale (1 for the main voice)
    bool oneShot = false;
  };

  // Raised with the source and the clip whenever Play or PlayOneShot starts a clip (after the
  // "sound" event), for listeners such as captions.
  static inline StaticEvent<const AudioSource&, const AudioClip&> started;

  // One-shots a source keeps at once; a further one ends the oldest.
  static constexpr std::size_t kMaxOneShots = 32;

  AudioSource() = default;
  // Copies the settings, not what plays.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  Ref<AudioClip> clip;        // played by Play
  Ref<AudioMixer> output;     // mixer the source goes through before the master; none: master only
  float volume = 1.0f;        // 0..1 (values outside count as the nearest end)
  float pitch = 1.0f;         // playback rate, 0..3 (below 0 counts as 0)
  bool loop = false;          // the main voice starts again at its end
  bool playOnAwake = true;    // Play (with a clip) each time the source is enabled
  float spatialBlend = 0.0f;  // 0: 2D (no position, no distance fade) .. 1: fully 3D
  float minDistance = 1.0f;   // full volume up to here (3D)
  float maxDistance = 500.0f;
  AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
  bool mute = false;           // plays on silently
  float reverbZoneMix = 1.0f;  // how much of it reaches its zone's reverb, 0..1 (0: always dry)
  bool occludable = true;      // a 3D source is muffled when walls stand between it and the listener

  // Starts `clip` on the main voice from its beginning (restarting it) and resumes a paused source.
  // Warns and does nothing without a clip or while the source is disabled.
  void Play();
  // Sets `loopClip` as the clip, `loopVolume` as the volume and looping on, then plays it.
  void PlayLooped(const Ref<AudioClip>& loopClip, float loopVolume);
  // Plays `clip` once on a voice of its own at volume × volumeScale; voices already playing go on.
  void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Ends every voice of the source, one-shots included.
  void Stop();
  // Holds every voice where it is; Play or UnPause resumes.
  void Pause();
  void UnPause();

  // True while any voice sounds (not while paused).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the main voice's clip (0 when it is not playing).
  float PlaybackTime() const;
  // Moves the main voice to `seconds` into its clip (clamped to the clip); nothing when it is not playing.
  void SetPlaybackTime(float seconds);
  // The voices sounding now, main voice first.
  const std::vector<Voice>& Voices() const;

  // Advances the voices to the engine's unscaled time, ending those that are done. Called by queries
  // and by the audio service every frame.
  void AdvanceTo(double unscaledTime) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double Now() const;
  void Emit(const AudioClip& played, float playedVolume, bool oneShot) const;
  bool CanPlay(const char* what, const AudioClip* played) const;
  void Unregister();

  mutable std::vector<Voice> voices_;
  mutable double clock_ = 0.0;  // unscaled time the voices are advanced to
  bool paused_ = false;
  AudioService* service_ = nullptr;
};

}  // namespace host
