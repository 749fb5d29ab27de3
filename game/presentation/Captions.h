#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
class Text;
}  // namespace host
class GameLanguage;

// Short texts at the bottom of the screen for the sounds that carry meaning (the pig man's steps,
// the pigs' squeals, a door opening, the flies, the fire, a shot), each with a marker of where it
// comes from ("<" left, ">" right, "^" ahead, "v" behind; none for sounds without a place), in the
// chosen language. Shown while the setting Captions is on (RunOptions::captions, larger with
// RunOptions::largeText); each line stays `lifetime` seconds of real time, the newest at the bottom.
class Captions : public host::Component, public host::Updates {
 public:
  host::Ref<host::Text> text;
  float lifetime = 3.0f;
  int maxLines = 3;

  // The caption of a clip (by its name, the file name) in `language`, or "" for a clip without one.
  static std::string CaptionOf(const std::string& clipName, const GameLanguage& language);
  // The marker for a sound at `offset` from the listener, seen along `forward` with `right`.
  static std::string Marker(const glm::vec3& offset, const glm::vec3& forward, const glm::vec3& right);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Line {
    std::string caption;
    std::string marker;
    double until = 0.0;
  };
  void OnSound(const host::AudioSource& source, const host::AudioClip& clip);
  void Refresh();

  std::vector<Line> lines_;
  std::string shown_;
  int baseFontSize_ = 0;
};
