#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/soundgen/Loudness.h"

namespace clipreport {

// The measures of one clip as the game would load it, and whether they meet its kind's target.
struct ClipMeasures {
  std::string name;
  soundgen::ClipKind kind = soundgen::ClipKind::Effect;
  bool loop = false;
  double lufs = -70.0;
  double truePeakDb = -200.0;
  double samplePeak = 0.0;            // of the 16-bit samples, 0..1
  soundgen::LoopSeam seam;            // loops only
  std::vector<std::string> problems;  // empty: it passes
};

// Measures the WAV file of `name` (an asset name) as a clip of `kind`. A file the game could not
// load is one problem, with the loader's message.
ClipMeasures Measure(const std::filesystem::path& file, const std::string& name, soundgen::ClipKind kind, bool loop);

// Measures every clip of the generator's catalogue in `contentDir`, writes one line each and a
// summary to `out`, and returns the number of clips that fail.
int ReportAll(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace clipreport
