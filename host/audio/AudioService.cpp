/*
 * Tracks the registered sources, listeners and reverb zones, and once per frame turns them into
 * voice states for the sound output. Attach must come first: it hooks Present into the engine's
 * frame. Present advances each source's clock, takes a snapshot of the zones, then works out gain,
 * reverb sends and occlusion per source and hands each voice to the output between Begin and End.
 * Reverb fades and ray results live in acoustics_ from frame to frame, keyed by source, while the
 * source has voices. Without an output, sources still advance, silently.
 */
#include "host/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioReverbZone.h"
#include "host/audio/AudioSource.h"
#include "host/audio/OpenAlOutput.h"
#include "host/audio/ReverbPreset.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/LayerTable.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"

namespace host {

namespace {

// Infinities and NaN become `low`, not the nearer bound; std::clamp alone would let NaN through.
float Clamp(float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : low; }

// Blend works gradually on the distance fade in SourceGain, but placement, zone choice and
// occlusion need a yes or no, taken at one half.
bool IsSpatial(const AudioSource& source) { return Clamp(source.spatialBlend, 0.0f, 1.0f) >= 0.5f; }

// A hit this close to the source (metres) is the floor or the table it stands on.
constexpr float kOcclusionMargin = 0.3f;

// Beyond this distance (metres) a source's occlusion rays come half as often.
constexpr float kFarOcclusionDistance = 20.0f;

// Mixer groups feed one another at most this deep; a longer chain is a loop in the mixer files.
constexpr int kMaxMixerChain = 8;

// Rays for occlusion see walls, not the creatures or the player.
LayerMask OcclusionMask(const LayerTable& layers) {
  LayerMask mask = LayerMask::DefaultRaycastLayers();
  for (const char* body : {"Player", "PigMan"})
    if (const std::optional<int> layer = layers.IndexOf(body)) mask = mask & ~LayerMask::Only(*layer);
  return mask;
}

// True when `hit` is the source's own object, a part of it or what it is a part of.
bool IsPartOf(const SceneObject* hit, const SceneObject& source) {
  if (!hit) return false;
  // Both directions are walked because either object may be the parent. Siblings under one parent
  // are not part of each other, so one can still hide the other.
  for (const Transform* t = &source.GetTransform(); t; t = t->Parent())
    if (&t->GetOwner() == hit) return true;
  for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
    if (&t->GetOwner() == &source) return true;
  return false;
}

}  // namespace

AudioService::AudioService(AudioOutput output, AudioServiceOptions options) : mode_(output), options_(options) {
  if (output == AudioOutput::DefaultDevice) output_ = OpenAlOutput::OpenDefault(options.hrtf);
  if (output == AudioOutput::Loopback) output_ = OpenAlOutput::OpenLoopback(kLoopbackFrequency, options.hrtf);
}

AudioService::~AudioService() = default;

void AudioService::Attach(Engine& engine) {
  engine_ = &engine;
  engine.AttachService<AudioService>(this);
  // The handler keeps a bare `this`, so the service must outlive the engine's last Present phase.
  engine.AddPhaseHandler(FramePhase::Present, [this] { Present(); });
  for (const std::string& text : unattachedWarnings_) engine.LogWarning(text);
  unattachedWarnings_.clear();
  if (mode_ == AudioOutput::DefaultDevice && !output_)
    engine.LogInfo("audio: no sound device found; sounds play silently");
  if (output_ && !EffectsActive())
    engine.LogInfo("audio: no EFX effects on this device; sounds play dry (no room reverb, no muffling by walls)");
}

bool AudioService::EffectsActive() const { return output_ && options_.effects && output_->HasEffects(); }

bool AudioService::SetHrtf(bool on) {
  options_.hrtf = on;
  return output_ && output_->SetHrtf(on);
}

bool AudioService::HrtfActive() const { return output_ && output_->HrtfActive(); }

std::size_t AudioService::DeviceBufferBytes() const { return output_ ? output_->BufferBytes() : 0; }

std::string AudioService::DeviceName() const { return output_ ? output_->DeviceName() : std::string(); }

AudioMixer& AudioService::MasterMixer() {
  // A mixer set or loaded earlier wins, then the content's asset, then a built-in one at 0 dB.
  // masterMissing_ remembers a failed load, so it is tried and reported once rather than each
  // frame.
  if (AudioMixer* mixer = master_.Get()) return *mixer;
  // The content's master mixer is looked for once the service has an engine to load it from.
  if (!masterExplicit_ && !masterMissing_ && engine_) {
    try {
      AudioMixer& loaded = engine_->Assets().Get<AudioMixer>(kMasterMixerName);
      master_ = &loaded;
      return loaded;
    } catch (const std::exception& error) {
      masterMissing_ = true;
      Warn("audio: no master mixer (" + std::string(error.what()) + "); the master level stays 0 dB");
    }
  }
  if (!fallbackMaster_) {
    fallbackMaster_ = std::make_unique<AudioMixer>();
    fallbackMaster_->name = "Master";
    fallbackMaster_->Expose(std::string(AudioMixer::kVolume), 0.0f);
  }
  return *fallbackMaster_;
}

void AudioService::SetMasterMixer(AudioMixer* mixer) {
  master_ = mixer;
  // Null lifts the override: the next MasterMixer call looks for the content's mixer again unless
  // that load has failed before.
  masterExplicit_ = mixer != nullptr;
}

float AudioService::MasterGain() { return MasterMixer().VolumeGain(); }

glm::vec3 AudioService::ListenerPosition() const {
  if (AudioListener* listener = ActiveListener()) return listener->GetTransform().Position();
  return glm::vec3(0.0f);
}

// Multiplies the levels from `output` up the chain and stops before the master, whose gain Present
// passes to Begin for everything; counting it here would apply it twice.
float AudioService::MixerChainGain(AudioMixer& output) {
  AudioMixer* master = &MasterMixer();
  float gain = 1.0f;
  AudioMixer* mixer = &output;
  for (int depth = 0; mixer && mixer != master; ++depth) {
    // Eight groups have been counted by now. Two groups feeding each other would otherwise keep
    // this loop running forever.
    if (depth == kMaxMixerChain) {
      if (!warnedMixerChain_ && engine_)
        engine_->LogWarning("audio: the mixer '" + output.name +
                            "' feeds a loop of mixer groups; its level is cut there");
      warnedMixerChain_ = true;
      break;
    }
    gain *= mixer->VolumeGain();
    // The name is looked up once and the result kept in `output`. On failure the name is cleared,
    // so the chain ends here and the lookup is not repeated each frame.
    if (!mixer->output && !mixer->outputName.empty()) {
      try {
        if (!engine_) throw std::runtime_error("the audio service is not attached to an engine");
        mixer->output = &engine_->Assets().Get<AudioMixer>(mixer->outputName);
      } catch (const std::exception& error) {
        if (engine_)
          engine_->LogWarning("audio: the mixer '" + mixer->name + "' feeds no group (" + error.what() + ")");
        mixer->outputName.clear();
      }
    }
    mixer = mixer->output.Get();
  }
  return gain;
}

float AudioService::SourceGain(const AudioSource& source) {
  if (source.mute) return 0.0f;
  float gain = Clamp(source.volume, 0.0f, 1.0f);
  if (AudioMixer* output = source.output.Get()) gain *= MixerChainGain(*output);
  const float blend = Clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend > 0.0f) {
    const float distance = glm::distance(ListenerPosition(), source.GetTransform().Position());
    const float fade = RolloffGain(source.rolloffMode, source.minDistance, source.maxDistance, distance);
    // Mixes the unfaded and the faded level: volume 0.8, blend 0.5 and fade 0.5 give 0.8 * (0.5 +
    // 0.25) = 0.6, before any mixer group.
    gain *= (1.0f - blend) + blend * fade;
  }
  return gain;
}

std::vector<float> AudioService::RenderLoopback(int frames) {
  if (!output_ || !output_->IsLoopback()) throw std::logic_error("the audio service has no loopback device");
  return output_->Render(frames);
}

void AudioService::AddSource(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioService::RemoveSource(AudioSource& source) {
  std::erase(sources_, &source);
  // The map is keyed by address, so an entry left behind could pass to a new source created at the
  // same place.
  acoustics_.erase(&source);
}

void AudioService::AddZone(AudioReverbZone& zone) {
  if (std::find(zones_.begin(), zones_.end(), &zone) == zones_.end()) zones_.push_back(&zone);
}

void AudioService::RemoveZone(AudioReverbZone& zone) { std::erase(zones_, &zone); }

AudioReverbZone* AudioService::ZoneAt(const glm::vec3& point) const {
  AudioReverbZone* best = nullptr;
  float bestVolume = 0.0f;
  for (AudioReverbZone* zone : zones_) {
    if (!zone->Contains(point)) continue;
    const float volume = zone->Volume();
    // On equal volumes the zone registered first stays.
    if (!best || volume < bestVolume) {
      best = zone;
      bestVolume = volume;
    }
  }
  return best;
}

const ReverbPreset* AudioService::PresetAt(const glm::vec3& point) const {
  AudioReverbZone* zone = ZoneAt(point);
  return zone ? ReverbPreset::Find(zone->preset) : nullptr;
}

void AudioService::Warn(const std::string& text) {
  if (engine_)
    engine_->LogWarning(text);
  else
    unattachedWarnings_.push_back(text);
}

void AudioService::CheckPreset(const AudioReverbZone& zone) {
  if (zone.preset.empty() || ReverbPreset::Find(zone.preset)) return;
  // Warned once per preset name, not per zone, since RefreshZoneViews asks again every frame.
  if (std::find(warnedPresets_.begin(), warnedPresets_.end(), zone.preset) != warnedPresets_.end()) return;
  warnedPresets_.push_back(zone.preset);
  std::string known;
  for (const ReverbPreset& each : ReverbPreset::Presets()) known += (known.empty() ? "" : ", ") + each.name;
  const std::string text = "audio: the reverb zone '" + zone.GetOwner().name + "' names no known preset '" +
                           zone.preset + "' (known: " + known + "); sounds in it play dry";
  Warn(text);
}

void AudioService::RefreshZoneViews() {
  // Inverse matrices, volumes and presets are worked out once per frame here instead of once per
  // source. Presets are checked again because code may change them after OnEnable.
  zoneViews_.clear();
  for (AudioReverbZone* zone : zones_) {
    ZoneView view;
    view.worldToLocal = zone->GetTransform().WorldToLocal();
    view.center = zone->center;
    view.half = glm::abs(zone->size) * 0.5f;
    view.volume = zone->Volume();
    view.preset = ReverbPreset::Find(zone->preset);
    if (!view.preset) CheckPreset(*zone);
    zoneViews_.push_back(view);
  }
}

const ReverbPreset* AudioService::ViewedPresetAt(const glm::vec3& point) const {
  const ZoneView* best = nullptr;
  for (const ZoneView& view : zoneViews_) {
    // The same box test as AudioReverbZone::Contains, on the snapshot; the two must agree, or
    // SourcePreset would report another preset than the one heard.
    const glm::vec3 local = glm::vec3(view.worldToLocal * glm::vec4(point, 1.0f)) - view.center;
    if (std::abs(local.x) > view.half.x || std::abs(local.y) > view.half.y || std::abs(local.z) > view.half.z) continue;
    if (!best || view.volume < best->volume) best = &view;
  }
  return best ? best->preset : nullptr;
}

const ReverbPreset* AudioService::SourcePreset(const AudioSource& source) const {
  return PresetAt(IsSpatial(source) ? source.GetTransform().Position() : ListenerPosition());
}

float AudioService::SourceOcclusion(const AudioSource& source) const {
  auto found = acoustics_.find(&source);
  return found == acoustics_.end() ? 0.0f : found->second.occlusion;
}

void AudioService::UpdateAcoustics(const AudioSource& source, Acoustics& acoustics, const glm::vec3& listener,
                                   double now, float dt) {
  const bool spatial = IsSpatial(source);
  const glm::vec3 at = source.GetTransform().Position();
  const ReverbPreset* preset = ViewedPresetAt(spatial ? at : listener);
  // A new sound starts in its room at full level; a fade is for crossing between zones.
  if (acoustics.fresh) {
    acoustics.preset = preset;
    acoustics.blend = 1.0f;
  } else if (preset != acoustics.preset) {
    // Turning back mid-fade swaps the roles of the two presets: 0.3 of the way in becomes 0.7 of
    // the way back, so both levels carry on without a jump.
    if (preset == acoustics.previous) {
      acoustics.blend = 1.0f - acoustics.blend;
    } else {
      acoustics.blend = 0.0f;
    }
    acoustics.previous = acoustics.preset;
    acoustics.preset = preset;
  }
  acoustics.blend = std::min(1.0f, acoustics.blend + dt / kZoneCrossfade);
  if (acoustics.blend >= 1.0f) acoustics.previous = nullptr;

  // Two lines from the ears, to the source and to a point beside it, tested in turn.
  float target = 0.0f;
  // When this is skipped the target stays 0, so switching occlusion off fades the muffling out.
  if (spatial && source.occludable) {
    const PhysicsWorld* physics = framePhysics_;
    if (physics && now >= acoustics.nextRay) {
      const glm::vec3 across = at - listener;
      // Far sounds change less as the player moves: their rays come half as often.
      const bool far = glm::dot(across, across) > kFarOcclusionDistance * kFarOcclusionDistance;
      acoustics.nextRay = now + kOcclusionInterval * (far ? 2.0 : 1.0);
      glm::vec3 to = at;
      if (acoustics.nextLine == 1) {
        // Perpendicular to the line of sight in the horizontal plane, 0.35 aside and then 0.25 up.
        // With the source straight above or below the listener that direction has no length, so
        // the x axis stands in.
        glm::vec3 side(-across.z, 0.0f, across.x);
        const float length = glm::length(side);
        to += length > 1e-4f ? side * (0.35f / length) : glm::vec3(0.35f, 0.0f, 0.0f);
        to.y += 0.25f;
      }
      const glm::vec3 line = to - listener;
      const float distance = glm::length(line);
      float blocked = 0.0f;
      // Guards the division below: at the listener's own position there is no direction to cast
      // in.
      if (distance > 0.05f) {
        // For a source 10 m away a wall hit at 9.5 m blocks, one at 9.8 m falls within the margin
        // and does not.
        const auto hit = physics->Raycast(listener, line / distance, distance, occlusionMask_);
        // What the source stands on or is part of does not hide it.
        const bool hides =
            hit && hit->distance < distance - kOcclusionMargin && !IsPartOf(hit->object.Get(), source.GetOwner());
        blocked = hides ? 1.0f : 0.0f;
      }
      acoustics.blocked[acoustics.nextLine] = blocked;
      // The first ray answers for both lines, so a new sound starts clear or blocked rather than
      // half occluded by an untested line.
      if (acoustics.fresh) acoustics.blocked[1 - acoustics.nextLine] = blocked;
      acoustics.nextLine = 1 - acoustics.nextLine;
    }
    target = 0.5f * (acoustics.blocked[0] + acoustics.blocked[1]);
  }
  // The exponential makes the approach independent of frame rate: after kOcclusionSmoothing
  // seconds about 63% of the gap is closed, however many frames that took.
  if (acoustics.fresh)
    acoustics.occlusion = target;
  else
    acoustics.occlusion += (target - acoustics.occlusion) * (1.0f - std::exp(-dt / kOcclusionSmoothing));
  // Settled: the filters stop changing, so the device is not told again every frame.
  if (std::abs(target - acoustics.occlusion) < 0.002f) acoustics.occlusion = target;
  acoustics.fresh = false;
}

void AudioService::AddListener(AudioListener& listener) {
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioService::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioService::Present() {
  const double now = engine_->Time().UnscaledTimeExact();
  // Comes before the output check so that playback time also passes without a device.
  for (AudioSource* source : sources_) source->AdvanceTo(now);
  if (!output_) return;
  const float dt = lastPresent_ < 0.0 ? 0.0f : static_cast<float>(std::max(0.0, now - lastPresent_));
  lastPresent_ = now;
  const bool effects = EffectsActive();
  const glm::vec3 listener = ListenerPosition();
  RefreshZoneViews();
  framePhysics_ = engine_->FindService<PhysicsWorld>();
  if (framePhysics_ && !occlusionMaskSet_) {
    occlusionMask_ = OcclusionMask(engine_->Layers());
    occlusionMaskSet_ = true;
  }

  glm::vec3 forward(0.0f, 0.0f, 1.0f);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (AudioListener* listener = ActiveListener()) {
    forward = listener->GetTransform().Forward();
    up = listener->GetTransform().Up();
  }
  output_->Begin(listener, forward, up, MasterGain());
  bool allVoiced = true;
  for (AudioSource* source : sources_) {
    // A source with no voices gives up its entry, so its next sound starts without a leftover fade
    // or occlusion.
    if (source->Voices().empty()) {
      acoustics_.erase(source);
      continue;
    }
    float gain = SourceGain(*source);
    const float pitch = Clamp(source->pitch, 0.0f, 3.0f);
    const bool spatial = IsSpatial(*source);
    const glm::vec3 at = source->GetTransform().Position();
    Acoustics& acoustics = acoustics_[source];
    UpdateAcoustics(*source, acoustics, listener, now, dt);
    // Linear between 1 in the clear and kOccludedGain when fully blocked; the high frequencies
    // follow the same way.
    const float occludedGain = 1.0f - (1.0f - kOccludedGain) * acoustics.occlusion;
    const float occludedHF = 1.0f - (1.0f - kOccludedGainHF) * acoustics.occlusion;
    OpenAlOutput::VoiceState state;
    // With effects, occlusion acts on the direct path and the reverb is lowered by at most 30%, so
    // a blocked sound is still heard through its room. Without them the whole voice gets quieter.
    if (effects) {
      state.directGain = occludedGain;
      state.directGainHF = occludedHF;
      // Equal power across the crossfade: two reverbs' tails do not add up coherently.
      const float send = Clamp(source->reverbZoneMix, 0.0f, 1.0f) * (1.0f - 0.3f * acoustics.occlusion);
      const float angle = acoustics.blend * 1.5707963f;
      // Halfway, both factors are about 0.71 and their squares add up to 1.
      state.sends[0] = {acoustics.preset, send * std::sin(angle)};
      state.sends[1] = {acoustics.previous, send * std::cos(angle)};
    } else {
      gain *= occludedGain;
    }
    for (const AudioSource::Voice& voice : source->Voices()) {
      state.id = voice.id;
      state.clip = voice.clip.Get();
      state.position = voice.position;
      state.gain = gain * voice.volumeScale;
      state.pitch = pitch;
      state.loop = !voice.oneShot && source->loop;
      state.spatial = spatial;
      state.at = at;
      state.paused = source->IsPaused();
      // Voice must stay on the left of &&: the other way round, one refused voice would keep all
      // later ones from being sent.
      allVoiced = output_->Voice(state) && allVoiced;
    }
  }
  output_->End();
  for (const std::string& error : output_->TakeErrors()) engine_->LogWarning("audio: " + error);
  if (!allVoiced && !warnedVoices_) {
    warnedVoices_ = true;
    engine_->LogWarning("audio: the device has no free voice left; some sounds are silent");
  }
}

}  // namespace host
