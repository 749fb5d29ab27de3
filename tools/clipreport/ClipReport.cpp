/*
 * Reads generated clips back from their WAV files, folds them to mono and checks loudness, true
 * peak, full-scale samples and the loop seam against the target for their kind. Measure does the
 * work for one file and adds a line of text for each check that fails. ReportAll runs it over the
 * catalogue in order, prints one row a clip and takes an empty problem list as the pass mark, so a
 * new check only has to add its text there.
 */
#include "tools/clipreport/ClipReport.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "host/audio/AudioClip.h"
#include "tools/soundgen/ClipCatalog.h"

namespace clipreport {

namespace {

// The format must take exactly one double. Text beyond 63 characters is cut, not overrun.
std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

ClipMeasures Measure(const std::filesystem::path& file, const std::string& name, soundgen::ClipKind kind, bool loop) {
  ClipMeasures measures;
  measures.name = name;
  measures.kind = kind;
  measures.loop = loop;
  soundgen::Signal signal;
  // A throw in here ends the measuring with the loader's message as a problem. The loudness and
  // true peak then keep their defaults of -70 and -200, which is what the row shows.
  try {
    const auto clip = host::AudioClip::LoadWav(file, name);
    const std::vector<std::int16_t> samples = clip->ReadSamples();
    const int channels = clip->Channels();
    if (clip->Frequency() != soundgen::kSampleRate)
      measures.problems.push_back("sample rate " + std::to_string(clip->Frequency()) + " Hz, not " +
                                  std::to_string(soundgen::kSampleRate));
    // One mono value for each whole frame; 7 stereo samples give 3 frames and the odd one is
    // dropped.
    signal.resize(samples.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < signal.size(); ++i) {
      double sum = 0.0;
      for (int c = 0; c < channels; ++c)
        sum += samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      // Averages the channels, then scales to -1..1: a stereo frame of 16384 and 0 becomes 0.25.
      signal[i] = static_cast<float>(sum / channels / 32768.0);
      measures.samplePeak = std::max(measures.samplePeak, std::abs(double(signal[i])));
    }
  } catch (const std::exception& error) {
    measures.problems.push_back(error.what());
    return measures;
  }
  const soundgen::LoudnessTarget target = soundgen::TargetFor(kind);
  measures.lufs = soundgen::IntegratedLoudness(signal, loop);
  measures.truePeakDb = soundgen::Decibels(soundgen::TruePeak(signal, loop));
  // The largest positive 16-bit value is 32767, so the limit sits there and not at 1.0, which only
  // -32768 reaches.
  if (measures.samplePeak >= 32767.0 / 32768.0) measures.problems.push_back("clips (a sample at full scale)");
  if (measures.truePeakDb > target.truePeakCeiling + 0.05)
    measures.problems.push_back("true peak " + Format("%.2f", measures.truePeakDb) + " dBTP above " +
                                Format("%.1f", target.truePeakCeiling));
  if (target.byLoudness) {
    // A quiet clip whose peak is already at the ceiling cannot be turned up, so it is excused.
    // With a target of -20 ± 1 and a ceiling of -1, a clip at -24 LUFS passes with a true peak of
    // -1.1 but fails with -3. Too loud is not excused.
    const bool heldByCeiling = measures.truePeakDb > target.truePeakCeiling - 0.2 && measures.lufs < target.lufs;
    if (std::abs(measures.lufs - target.lufs) > target.tolerance && !heldByCeiling)
      measures.problems.push_back("loudness " + Format("%.1f", measures.lufs) + " LUFS, target " +
                                  Format("%.0f", target.lufs) + " ±" + Format("%.0f", target.tolerance));
  }
  if (loop) {
    measures.seam = soundgen::MeasureSeam(signal);
    if (measures.seam.seam > measures.seam.typical + soundgen::kSeamTolerance)
      measures.problems.push_back("loop seam step " + Format("%.4f", measures.seam.seam) +
                                  " above the clip's typical " + Format("%.4f", measures.seam.typical));
  }
  return measures;
}

int ReportAll(const std::filesystem::path& contentDir, std::ostream& out) {
  int failed = 0;
  char line[256];
  std::snprintf(line, sizeof line, "%-28s %-9s %8s %8s %7s %17s  %s\n", "clip", "kind", "LUFS", "target", "dBTP",
                "seam/typical", "verdict");
  out << line;
  for (const soundgen::ClipRecipe& recipe : soundgen::Catalog()) {
    const soundgen::ClipKind kind = soundgen::KindOf(recipe.name);
    const ClipMeasures m = Measure(contentDir / (recipe.name + ".wav"), recipe.name, kind, recipe.loop);
    const soundgen::LoudnessTarget target = soundgen::TargetFor(kind);
    const std::string targetText = target.byLoudness ? Format("%.0f", target.lufs) : "peak";
    const std::string seamText =
        recipe.loop ? Format("%.4f", m.seam.seam) + "/" + Format("%.4f", m.seam.typical) : std::string("-");
    std::string verdict = "ok";
    if (!m.problems.empty()) {
      // Counts clips, not problems, so the summary's subtraction holds.
      ++failed;
      verdict = "FAIL:";
      for (const std::string& problem : m.problems) verdict += " " + problem + ";";
    }
    // Drops the leading "audio/" from the name; a name shorter than six characters would make
    // substr throw.
    std::snprintf(line, sizeof line, "%-28s %-9s %8.1f %8s %7.2f %17s  ", recipe.name.substr(6).c_str(),
                  soundgen::KindName(kind), m.lufs, targetText.c_str(), m.truePeakDb, seamText.c_str());
    // The verdict goes to the stream directly because its length grows with the problems, while
    // the line buffer is fixed.
    out << line << verdict << "\n";
  }
  out << soundgen::Catalog().size() - static_cast<std::size_t>(failed) << " of " << soundgen::Catalog().size()
      << " clips meet their targets\n";
  return failed;
}

}  // namespace clipreport
