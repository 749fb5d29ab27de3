/*
 * Keeps the list of voices a source is playing and works out each position from the engine's
 * unscaled clock, without asking a device. Play, PlayOneShot, Pause, UnPause and seeking first
 * call AdvanceTo, which moves the voices by the time passed since clock_ at the rate in force
 * until then, and only afterwards change the list or the pause flag. The main voice, when there is
 * one, is at the front of voices_ and one-shots follow, oldest first. Enabling registers the
 * source with the audio service if the engine has one; disabling ends its voices and unregisters
 * it.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/registry/TypeBuilder.h"
#include "host/platform/FloatChars.h"

namespace host {

namespace {

// Shared by all sources. A Voice's default id is 0, so counting starts at 1.
std::uint64_t nextVoiceId = 1;

// NaN and both infinities give `low`: a pitch of +infinity counts as 0, while a pitch of 7 counts
// as 3.
float Clamp(float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : low; }

// The double closest to the shortest decimal form of `value` (0.9f is written 0.9, not 0.899999976).
double Tidy(float value) {
  char buffer[32];
  const auto result = host::ToChars(buffer, buffer + sizeof buffer, value);
  const double tidy = std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
  // The reread number is used only when it rounds back to the same float; otherwise the float is
  // widened as it is.
  return static_cast<float>(tidy) == value ? tidy : static_cast<double>(value);
}

}  // namespace

// Leaves voices_, clock_, paused_ and service_ at their defaults, so a copy is silent and
// unregistered until its own OnEnable. A new setting has to be added to this list, or copies lose
// it.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      output(other.output),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      rolloffMode(other.rolloffMode),
      mute(other.mute),
      reverbZoneMix(other.reverbZoneMix),
      occludable(other.occludable) {}

// The service is handed a reference to this object, so it must be told before the object goes.
// After OnDisable or OnDestroy this does nothing.
AudioSource::~AudioSource() { Unregister(); }

double AudioSource::Now() const { return GetEngine().Time().UnscaledTimeExact(); }

// Const because queries call it; it changes only the mutable voices_ and clock_. Example: with
// clock_ at 10, a time of 10.5 and pitch 2, a voice at 1.5 s of a 2 s clip moves by 1 s to 2.5;
// looping it wraps to 0.5, otherwise it ends. The clock moves on while paused too, so a pause is
// not caught up later.
void AudioSource::AdvanceTo(double unscaledTime) const {
  const double elapsed = unscaledTime - clock_;
  clock_ = unscaledTime;
  const double rate = paused_ ? 0.0 : Clamp(pitch, 0.0f, 3.0f);
  const AudioClip* current = clip.Get();
  std::erase_if(voices_, [&](Voice& voice) {
    const AudioClip* playing = voice.clip.Get();
    // A clip that is gone ends its voices; a new `clip` ends the main voice.
    if (!playing || playing->FrameCount() == 0 || (!voice.oneShot && playing != current)) return true;
    // Comes after the clip check, so a voice whose clip is gone is dropped even while paused or
    // when no time has passed.
    if (elapsed <= 0.0 || rate <= 0.0) return false;
    const double length = playing->LengthExact();
    voice.position += elapsed * rate;
    if (!voice.oneShot && loop) {
      voice.position = std::fmod(voice.position, length);
      return false;
    }
    // The tolerance ends a voice that rounding in the summed steps left a hair short of the end.
    return voice.position + kTimeEpsilon >= length;
  });
}

// Returns the live list, not a copy: a later Play, Stop or advance changes it under the caller.
const std::vector<AudioSource::Voice>& AudioSource::Voices() const {
  AdvanceTo(Now());
  return voices_;
}

bool AudioSource::CanPlay(const char* what, const AudioClip* played) const {
  if (!played) {
    GetEngine().LogWarning(std::string("AudioSource on '") + GetOwner().name + "': " + what + " without a clip");
    return false;
  }
  if (!IsActiveAndEnabled()) {
    GetEngine().LogWarning(std::string("AudioSource on '") + GetOwner().name + "': cannot " + what +
                           " while disabled or inactive (clip '" + played->Name() + "')");
    return false;
  }
  return true;
}

// Called last by Play and PlayOneShot, so a handler of `started` finds the new voice already in
// the list. The volume reported leaves out mute, mixers and distance.
void AudioSource::Emit(const AudioClip& played, float playedVolume, bool oneShot) const {
  GetEngine().Emit("sound", {{"clip", played.Name()},
                             {"volume", Tidy(playedVolume)},
                             {"pitch", Tidy(Clamp(pitch, 0.0f, 3.0f))},
                             {"source", GetOwner().name},
                             {"oneShot", oneShot}});
  started.Raise(*this, played);
}

void AudioSource::PlayLooped(const Ref<AudioClip>& loopClip, float loopVolume) {
  clip = loopClip;
  volume = loopVolume;
  loop = true;
  Play();
}

// Advancing first brings clock_ up to now, so the new voice is not charged with time from before
// it started. A refused call leaves paused_ and the remaining voices alone.
void AudioSource::Play() {
  AdvanceTo(Now());
  AudioClip* played = clip.Get();
  if (!CanPlay("play", played)) return;
  std::erase_if(voices_, [](const Voice& voice) { return !voice.oneShot; });
  Voice voice;
  voice.id = nextVoiceId++;
  voice.clip = played;
  // The front is the main voice's place; PlaybackTime and SetPlaybackTime look for it nowhere
  // else.
  voices_.insert(voices_.begin(), std::move(voice));
  paused_ = false;
  Emit(*played, Clamp(volume, 0.0f, 1.0f), false);
}

// The scale has no upper limit: volume 0.5 with scale 3 is reported as 1.5. The pause flag stays
// as it is, so a one-shot on a paused source waits for UnPause or Play.
void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
  AdvanceTo(Now());
  AudioClip* played = oneShot.Get();
  if (!CanPlay("play a one-shot", played)) return;
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  const auto isOneShot = [](const Voice& voice) { return voice.oneShot; };
  // One-shots are appended, so the first one found is the oldest.
  if (static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), isOneShot)) >= kMaxOneShots)
    voices_.erase(std::find_if(voices_.begin(), voices_.end(), isOneShot));
  Voice voice;
  voice.id = nextVoiceId++;
  voice.clip = played;
  voice.volumeScale = scale;
  voice.oneShot = true;
  voices_.push_back(std::move(voice));
  Emit(*played, Clamp(volume, 0.0f, 1.0f) * scale, true);
}

void AudioSource::Stop() {
  voices_.clear();
  paused_ = false;
}

// Advances before setting the flag, so the time up to now still counts at the playing rate.
void AudioSource::Pause() {
  AdvanceTo(Now());
  paused_ = true;
}

// Advances while still paused, at rate 0: paused at 12 and resumed at 20, the voices have not
// moved.
void AudioSource::UnPause() {
  AdvanceTo(Now());
  paused_ = false;
}

bool AudioSource::IsPlaying() const { return !paused_ && !Voices().empty(); }

float AudioSource::PlaybackTime() const {
  const auto& voices = Voices();
  return !voices.empty() && !voices.front().oneShot ? static_cast<float>(voices.front().position) : 0.0f;
}

// Seeking to the very end leaves the voice in the list until time next moves on; then it ends, or
// wraps when looping.
void AudioSource::SetPlaybackTime(float seconds) {
  AdvanceTo(Now());
  if (voices_.empty() || voices_.front().oneShot) return;
  Voice& main = voices_.front();
  const double length = main.clip->LengthExact();
  main.position = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  main.id = nextVoiceId++;  // the device restarts the voice at the new place
}

// Without a service service_ stays null and the voices are tracked all the same.
void AudioSource::OnEnable() {
  service_ = GetEngine().FindService<AudioService>();
  if (service_) service_->AddSource(*this);
  clock_ = Now();
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Unregister();
}

void AudioSource::OnDestroy() { Unregister(); }

// Clearing service_ makes repeated calls harmless; disabling, destroying and the destructor may
// all come here.
void AudioSource::Unregister() {
  if (service_) service_->RemoveSource(*this);
  service_ = nullptr;
}

}  // namespace host

// "isPlaying" gets no setter, while writing "time" goes through SetPlaybackTime and so seeks.
HOST_REGISTER_NAMED(host::AudioSource, "AudioSource") {
  using host::AudioSource;
  type.Base<host::Component>()
      .Field("clip", &AudioSource::clip)
      .Field("output", &AudioSource::output)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("rolloffMode", &AudioSource::rolloffMode)
      .Field("mute", &AudioSource::mute)
      .Field("reverbZoneMix", &AudioSource::reverbZoneMix)
      .Field("occludable", &AudioSource::occludable)
      .Property("isPlaying", &AudioSource::IsPlaying)
      .Property("time", &AudioSource::PlaybackTime, &AudioSource::SetPlaybackTime)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}
