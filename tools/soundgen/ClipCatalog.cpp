/*
 * Builds the clip list once from the family functions, then finds, renders or writes clips. Render
 * seeds its generator from the clip's name alone, so adding or reordering clips leaves the random
 * draws of the others unchanged, while renaming a clip can change its sound.
 */
#include "tools/soundgen/ClipCatalog.h"

#include <stdexcept>

#include "tools/soundgen/Families.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/WavFile.h"

namespace soundgen {

const std::vector<ClipRecipe>& Catalog() {
  static const std::vector<ClipRecipe> clips = [] {
    std::vector<ClipRecipe> all;
    for (auto add : {AddFootsteps, AddPigs, AddChores, AddHousehold, AddFire, AddAmbience, AddPigMan, AddHandgun,
                     AddStingers, AddMusic, AddTension})
      add(all);
    return all;
  }();
  return clips;
}

// The pointer stays valid for the rest of the program, because the catalogue is a static that is
// never modified after it is built.
const ClipRecipe* FindClip(const std::string& name) {
  for (const ClipRecipe& clip : Catalog())
    if (clip.name == name) return &clip;
  return nullptr;
}

Signal Render(const ClipRecipe& clip) {
  Random random(Random::SeedFrom(clip.name));
  Signal signal = clip.make(random);
  signal.resize(Frames(clip.seconds), 0.0f);
  if (clip.loop) {
    signal = ProcessLooped(signal, RemoveRumble);
  } else {
    RemoveRumble(signal);
    FadeEdges(signal, 0.001, 0.02);
  }
  // Checked before NormalizeLoudness because no gain can lift silence to a target.
  if (Peak(signal) <= 0.0f) throw std::runtime_error("clip " + clip.name + " came out silent");
  NormalizeLoudness(signal, KindOf(clip.name), clip.loop, clip.peak);
  return signal;
}

void WriteAll(const std::filesystem::path& contentDir, const std::function<void(const ClipRecipe&)>& progress) {
  for (const ClipRecipe& clip : Catalog()) {
    WriteWav(contentDir / (clip.name + ".wav"), Render(clip));
    if (progress) progress(clip);
  }
}

}  // namespace soundgen
