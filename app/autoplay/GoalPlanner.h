#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/autoplay/Goal.h"
#include "host/Ref.h"

namespace host {
class Engine;
class SceneObject;
}  // namespace host

namespace app::autoplay {

struct FarmIndex;

// Chooses the bot's next goal from what the game shows: the main menu's buttons, the day's chores
// and what is left of them, the objects that serve them (the bread, the trough, a stalk of wheat,
// the nearest pig), the notes and screens on view, and on the last night the way out of the farm
// and, for the second ending, the buried handgun and the pig man. It reads the game's state only;
// it never changes it.
class GoalPlanner {
 public:
  // `ending`: 1 (caught on the road) or 2 (the pig man shot).
  explicit GoalPlanner(int ending);

  // The goal for this frame. `current` is the goal being worked on: a choice among equals (which
  // stalk, which pig) keeps it while it still serves.
  Goal Next(host::Engine& engine, const FarmIndex& farm, const Goal& current);

  // The ending the game showed, once it has.
  std::optional<int> EndingReached() const { return ending_; }
  // The run cannot go on the way it should (the wrong ending, the menu back without one).
  const std::optional<std::string>& Problem() const { return problem_; }
  // The day of the game scene, 0 outside it.
  int Day() const { return day_; }
  // A text that changes whenever the game moves on (a chore done, a day begun, an item taken, a
  // note read, a door opened, a scene loaded): the bot's measure of progress.
  std::string StateSignature(const host::Engine& engine, const FarmIndex& farm) const;

 private:
  Goal Menu(const FarmIndex& farm);
  Goal InGame(const host::Engine& engine, const FarmIndex& farm, const Goal& current);
  std::optional<Goal> Chores(const FarmIndex& farm, const Goal& current);
  std::optional<Goal> Dinner(const FarmIndex& farm);
  std::optional<Goal> Bedtime(const FarmIndex& farm);
  std::optional<Goal> LastNight(const FarmIndex& farm);

  int wanted_;
  bool startedGame_ = false;
  std::optional<int> ending_;
  std::optional<std::string> problem_;
  int day_ = 0;
  glm::vec3 playerAt_{0.0f};
  std::vector<host::Ref<host::SceneObject>> lettersRead_;
  bool noteOpen_ = false;
  double noteOpenedAt_ = 0.0;
};

}  // namespace app::autoplay
