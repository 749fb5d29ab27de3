/*
 * Turns started sounds into timed caption lines. The event AudioSource::started reaches OnSound,
 * which looks up the caption, works out a direction marker and stores a line; OnUpdate drops lines
 * whose time is up, and both call Refresh to rebuild the label from lines_. Lines hold finished
 * text, so a change of language shows only in captions added later.
 */
#include "game/presentation/Captions.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include <glm/geometric.hpp>

#include "game/flow/GameSettings.h"
#include "game/flow/RunOptions.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/OptionsCatalog.h"
#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"
#include "translation/GameLanguage.h"

namespace {

// Clip names (the file name, as the "sound" event gives it; a name ending in "_" covers its numbered
// variants) and their captions.
const std::vector<std::pair<std::string_view, OptionText>>& CaptionTable() {
  static const std::vector<std::pair<std::string_view, OptionText>> table = {
      {"footsteps", {"Heavy footsteps", "沉重的脚步声"}},
      {"attack", {"A roar", "一声咆哮"}},
      {"death", {"A dying scream", "临死的惨叫"}},
      {"squeal_loop", {"Pigs squealing", "猪在尖叫"}},
      {"slaughter", {"A pig squeals", "猪的惨叫"}},
      {"pen_grunts", {"Pigs grunting", "猪在哼哼"}},
      {"creak_", {"A door creaks open", "门吱呀一声开了"}},
      {"gate", {"The gate creaks", "大门吱呀作响"}},
      {"flies", {"Flies buzzing", "苍蝇嗡嗡作响"}},
      {"crackle", {"Fire crackling", "火噼啪作响"}},
      {"shot", {"A gunshot", "一声枪响"}},
  };
  return table;
}

}  // namespace

// The first match in the table wins. "creak_2" is found through the prefix "creak_", while "gate2"
// finds nothing, because a name without the trailing underscore has to match exactly.
std::string Captions::CaptionOf(const std::string& clipName, const GameLanguage& language) {
  for (const auto& [name, caption] : CaptionTable())
    if (name.ends_with('_') ? clipName.starts_with(name) : clipName == name) return caption.Get(language);
  return {};
}

// Projects the offset onto the listener's right and forward axes, which must have unit length for
// the distance test to hold. A sound 3 units right and 1 ahead gives atan2(3, 1), about 72
// degrees, and so ">". The limits of 45 and 135 degrees themselves count as ahead and behind.
std::string Captions::Marker(const glm::vec3& offset, const glm::vec3& forward, const glm::vec3& right) {
  const glm::vec2 flat(glm::dot(offset, right), glm::dot(offset, forward));
  if (glm::length(flat) < 1.0f) return {};                       // at the listener: no side to show
  const float angle = glm::degrees(std::atan2(flat.x, flat.y));  // 0 ahead, 90 right
  if (std::abs(angle) <= 45.0f) return "^";
  if (std::abs(angle) >= 135.0f) return "v";
  return angle > 0.0f ? ">" : "<";
}

void Captions::OnEnable() {
  // The stored settings are copied to RunOptions on enabling; the other methods read only that
  // copy.
  if (RunOptions* options = GetEngine().FindService<RunOptions>()) {
    options->captions = GameSettings::GetBool(GetEngine().Settings(), GameSettings::Captions);
    options->largeText = GameSettings::GetBool(GetEngine().Settings(), GameSettings::LargeText);
  }
  host::AudioSource::started.Add(this, &Captions::OnSound);
}

void Captions::OnDisable() { host::AudioSource::started.Remove(this, &Captions::OnSound); }

void Captions::OnSound(const host::AudioSource& source, const host::AudioClip& clip) {
  // The event is raised by every source in the process; a game captions only its own.
  if (&source.GetEngine() != &GetEngine() || !RunOptions::Of(GetEngine()).captions) return;
  std::string caption = CaptionOf(clip.Name(), GameLanguage::Of(GetEngine()));
  if (caption.empty()) return;
  std::string marker;
  // A source that is less than half spatial, or a scene without the tagged camera, gives a caption
  // without a marker.
  if (source.spatialBlend >= 0.5f)
    if (const host::SceneObject* listener = GetEngine().FindWithTag("MainCamera")) {
      const host::Transform& view = listener->GetTransform();
      marker = Marker(source.GetTransform().Position() - view.Position(), view.Forward(), view.Right());
    }
  const double until = Time().UnscaledTimeExact() + lifetime;
  // The same sound again refreshes its line instead of adding one.
  std::erase_if(lines_, [&](const Line& line) { return line.caption == caption; });
  // The erase above has to come first, since it compares against caption, which is moved away
  // here. A repeated sound therefore lands at the end as the newest line. In the loop below a
  // maxLines under 1 counts as 1.
  lines_.push_back({std::move(caption), std::move(marker), until});
  while (static_cast<int>(lines_.size()) > std::max(maxLines, 1)) lines_.erase(lines_.begin());
  Refresh();
}

void Captions::OnUpdate() {
  const double now = Time().UnscaledTimeExact();
  const size_t before = lines_.size();
  const bool enabled = RunOptions::Of(GetEngine()).captions;
  // Switching captions off clears all lines at the next update, whatever time they have left.
  std::erase_if(lines_, [&](const Line& line) { return line.until <= now || !enabled; });
  if (lines_.size() != before) Refresh();
}

void Captions::Refresh() {
  host::Text* label = text.Get();
  if (!label) return;
  // The first size seen is kept, so each call scales the original and not an already enlarged
  // font.
  if (baseFontSize_ == 0) baseFontSize_ = label->fontSize;
  const float scale = RunOptions::Of(GetEngine()).largeText ? HUDController::kLargeTextScale : 1.0f;
  label->fontSize = static_cast<int>(std::lround(static_cast<float>(baseFontSize_) * scale));
  std::string shown;
  for (const Line& line : lines_) {
    if (!shown.empty()) shown += '\n';
    if (line.marker == "<") shown += "< ";
    if (line.marker == "^" || line.marker == "v") shown += line.marker + " ";
    shown += line.caption;
    if (line.marker == ">") shown += " >";
  }
  // The font size above is applied even when the text is the same, but the label and the event are
  // not touched again: a single line refreshed with the same marker emits nothing.
  if (shown == shown_) return;
  shown_ = shown;
  label->SetText(shown);
  if (!shown.empty()) GetEngine().Emit("caption", {{"text", shown}});
}

HOST_REGISTER(Captions) {
  type.Base<host::Component>()
      .Field("text", &Captions::text)
      .Field("lifetime", &Captions::lifetime)
      .Field("maxLines", &Captions::maxLines);
}
