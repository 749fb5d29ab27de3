#include "host/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/audio/OpenAlOutput.h"
#include "host/platform/Logger.h"

namespace host {

namespace {

float Clamp(float value, float low, float high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

bool IsSpatial(const AudioSource& source) { return Clamp(source.spatialBlend, 0.0f, 1.0f) >= 0.5f; }

}  // namespace

AudioService::AudioService(AudioOutput output) : mode_(output) {
  if (output == AudioOutput::DefaultDevice) output_ = OpenAlOutput::OpenDefault();
  if (output == AudioOutput::Loopback) output_ = OpenAlOutput::OpenLoopback(kLoopbackFrequency);
}

AudioService::~AudioService() = default;

void AudioService::Attach(Engine& engine) {
  engine_ = &engine;
  engine.AttachService<AudioService>(this);
  engine.AddPhaseHandler(FramePhase::Present, [this] { Present(); });
  if (mode_ == AudioOutput::DefaultDevice && !output_)
    engine.LogInfo("audio: no sound device found; sounds play silently");
}

std::size_t AudioService::DeviceBufferBytes() const { return output_ ? output_->BufferBytes() : 0; }

std::string AudioService::DeviceName() const { return output_ ? output_->DeviceName() : std::string(); }

AudioMixer& AudioService::MasterMixer() {
  if (AudioMixer* mixer = master_.Get()) return *mixer;
  if (!masterExplicit_ && !fallbackMaster_) {
    try {
      AudioMixer& loaded = AssetStore::Global().Get<AudioMixer>(kMasterMixerName);
      master_ = &loaded;
      return loaded;
    } catch (const std::exception& error) {
      const std::string text = "audio: no master mixer (" + std::string(error.what()) + "); the master level stays 0 dB";
      if (engine_)
        engine_->LogWarning(text);
      else
        Logger::Global().Warning(text);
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
  masterExplicit_ = mixer != nullptr;
}

float AudioService::MasterGain() { return MasterMixer().VolumeGain(); }

glm::vec3 AudioService::ListenerPosition() const {
  if (AudioListener* listener = ActiveListener()) return listener->GetTransform().Position();
  return glm::vec3(0.0f);
}

float AudioService::SourceGain(const AudioSource& source) {
  if (source.mute) return 0.0f;
  float gain = Clamp(source.volume, 0.0f, 1.0f);
  if (AudioMixer* output = source.output.Get(); output && output != &MasterMixer()) gain *= output->VolumeGain();
  const float blend = Clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend > 0.0f) {
    const float distance = glm::distance(ListenerPosition(), source.GetTransform().Position());
    const float fade = RolloffGain(source.rolloffMode, source.minDistance, source.maxDistance, distance);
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

void AudioService::RemoveSource(AudioSource& source) { std::erase(sources_, &source); }

void AudioService::AddListener(AudioListener& listener) {
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioService::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioService::Present() {
  const double now = engine_->Time().UnscaledTimeExact();
  for (AudioSource* source : sources_) source->AdvanceTo(now);
  if (!output_) return;

  glm::vec3 forward(0.0f, 0.0f, 1.0f);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (AudioListener* listener = ActiveListener()) {
    forward = listener->GetTransform().Forward();
    up = listener->GetTransform().Up();
  }
  output_->Begin(ListenerPosition(), forward, up, MasterGain());
  bool allVoiced = true;
  for (AudioSource* source : sources_) {
    const float gain = SourceGain(*source);
    const float pitch = Clamp(source->pitch, 0.0f, 3.0f);
    const bool spatial = IsSpatial(*source);
    const glm::vec3 at = source->GetTransform().Position();
    for (const AudioSource::Voice& voice : source->Voices()) {
      OpenAlOutput::VoiceState state;
      state.id = voice.id;
      state.clip = voice.clip.Get();
      state.position = voice.position;
      state.gain = gain * voice.volumeScale;
      state.pitch = pitch;
      state.loop = !voice.oneShot && source->loop;
      state.spatial = spatial;
      state.at = at;
      state.paused = source->IsPaused();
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
