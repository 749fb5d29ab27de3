/*
 * Makes white, pink and brown samples from one shared random stream, so calling one colour shifts
 * what the others draw next, while their filter states stay separate.
 */
#include "tools/soundgen/Noise.h"

namespace soundgen {

double Noise::White() { return random_.Bipolar(); }

double Noise::Pink() {
  const double white = random_.Bipolar();
  b0_ = 0.99886 * b0_ + white * 0.0555179;
  b1_ = 0.99332 * b1_ + white * 0.0750759;
  b2_ = 0.96900 * b2_ + white * 0.1538520;
  b3_ = 0.86650 * b3_ + white * 0.3104856;
  b4_ = 0.55000 * b4_ + white * 0.5329522;
  b5_ = -0.7616 * b5_ - white * 0.0168980;
  const double pink = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + white * 0.5362;
  // Set after the sum, so this term reaches the output one sample late.
  b6_ = white * 0.115926;
  return pink * 0.11;
}

double Noise::Brown() {
  brown_ = 0.996 * brown_ + 0.06 * random_.Bipolar();
  return brown_ * 1.5;
}

}  // namespace soundgen
