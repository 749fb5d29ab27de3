#pragma once

#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// A room: eight damped feedback combs in parallel, then four all-passes in series (the classic
// Schroeder-Moorer design). Mono in, mono wet out.
class Reverb {
 public:
  // `size` 0..1 scales the delay lengths (small room .. barn); `decay` 0..1 the feedback (tail
  // length); `damping` 0..1 how quickly the highs die away.
  Reverb(double size, double decay, double damping);

  float Process(float x);
  // Mixes the room into `signal` in place: dry × `dry` + wet × `wet`.
  void Apply(Signal& signal, float dry, float wet);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t at = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> buffer;
    std::size_t at = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_;
  float damping_;
};

}  // namespace soundgen
