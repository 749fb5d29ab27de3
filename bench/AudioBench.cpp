// The sound's share of a farm frame, on OpenAL Soft's loopback device (no sound card needed): the
// occlusion rays, the reverb zones' lookups and crossfades, the EFX filter updates and the voices'
// own updates. The budget is the counter "sound_us": how much longer the frame's sound phase takes
// with a device and its effects than headless (<= 2 us for the farm as it plays, argument 0). The
// phase is timed from the end of the navigation phase to the end of the present phase, where the
// audio service does all of its work; the whole frames' medians are reported beside it.
// Argument 1 sets every source of the farm sounding a loop at once (more than it ever plays). Rendering the device's
// samples (the mixer's own work, on its own thread in a real game) is left out of the timing, and done a second at a
// time between timed frames so that its reverb lines do not leave every timed frame with cold caches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/GameServices.h"
#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/physics/CharacterController.h"
#include "support/TestWorld.h"

namespace {

// The shipped farm on day 1, the player in the yard by the pen; with `everySource`, every source of
// the farm sounds a loop.
struct LoudFarm {
  LoudFarm(host::AudioOutput output, bool everySource) : world({.audio = output, .capture = false}) {
    engine.LoadSceneNow("Game");
    for (int frame = 0; frame < 240; ++frame) Step();
    if (host::SceneObject* player = engine.FindWithTag("Player")) {
      auto* controller = player->GetComponent<host::CharacterController>();
      controller->SetEnabled(false);
      player->GetTransform().SetPosition({8.0f, 0.1f, -6.0f});
      controller->SetEnabled(true);
    }
    host::AudioClip& loop = engine.Assets().Get<host::AudioClip>("audio/fire/crackle");
    for (host::SceneObject* object : engine.Objects())
      for (host::AudioSource* source : object->GetComponents<host::AudioSource>())
        if (everySource && source->IsActiveAndEnabled() && !source->IsPlaying()) {
          if (!source->clip) source->clip = &loop;
          source->loop = true;
          source->Play();
        }
    for (int frame = 0; frame < 60; ++frame) Step();
    engine.AddPhaseHandler(host::FramePhase::Navigation, [this] { soundStart_ = std::chrono::steady_clock::now(); });
    engine.AddPhaseHandler(host::FramePhase::Present, [this] {
      soundMicros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - soundStart_).count());
    });
  }
  void Step() {
    engine.Step(1.0f / 60);
    if (services.audio.HasDevice()) services.audio.RenderLoopback(host::AudioService::kLoopbackFrequency / 60);
  }
  // One frame, timed without the device's rendering.
  double TimedStep() {
    const auto start = std::chrono::steady_clock::now();
    engine.Step(1.0f / 60);
    const auto end = std::chrono::steady_clock::now();
    if (services.audio.HasDevice() && ++untimed_ == 60) {
      services.audio.RenderLoopback(host::AudioService::kLoopbackFrequency);
      untimed_ = 0;
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
  }
  int Voices() const {
    int voices = 0;
    for (host::SceneObject* object : engine.Objects())
      for (host::AudioSource* source : object->GetComponents<host::AudioSource>())
        voices += source->IsPlaying() ? 1 : 0;
    return voices;
  }

  testing_support::TestWorld world;
  app::GameServices& services = world.services;
  host::Engine& engine = world.engine;
  std::vector<double> soundMicros;  // the sound phase of every frame since the set-up
  int untimed_ = 0;
  std::chrono::steady_clock::time_point soundStart_;
};

double Mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double value : values) sum += value;
  return values.empty() ? 0.0 : sum / double(values.size());
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_AudioFrameCost(benchmark::State& state) {
  const bool everySource = state.range(0) != 0;
  std::vector<double> withSound, headless, sound, headlessSound;
  int voices = 0;
  {
    LoudFarm farm(host::AudioOutput::Loopback, everySource);
    if (!farm.services.audio.EffectsActive()) {
      state.SkipWithError("the loopback device has no EFX");
      return;
    }
    voices = farm.Voices();
    for (auto _ : state) {
      state.PauseTiming();
      const double micros = farm.TimedStep();
      withSound.push_back(micros);
      state.SetIterationTime(micros * 1e-6);
      state.ResumeTiming();
    }
    sound = farm.soundMicros;
  }
  {
    LoudFarm farm(host::AudioOutput::None, everySource);
    for (std::size_t i = 0; i < withSound.size(); ++i) headless.push_back(farm.TimedStep());
    headlessSound = farm.soundMicros;
  }
  state.counters["voices"] = voices;
  state.counters["median_us"] = Median(withSound);
  state.counters["headless_median_us"] = Median(headless);
  state.counters["sound_phase_us"] = Median(sound);
  state.counters["headless_sound_phase_us"] = Median(headlessSound);
  state.counters["sound_us"] = Median(sound) - Median(headlessSound);
  // The rays fall on some frames only: the mean counts them in full.
  state.counters["sound_mean_us"] = Mean(sound) - Mean(headlessSound);
}
BENCHMARK(BM_AudioFrameCost)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
