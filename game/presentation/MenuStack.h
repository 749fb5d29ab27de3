#pragma once

#include <vector>

namespace host {
class Engine;
}
class MenuNavigation;

// The menus up in one world (MenuNavigation), in the order they came up: the last one takes the keys.
// One per engine, made fresh with it (app/GameServices owns the game's) and reached through it.
class MenuStack {
 public:
  MenuStack() = default;
  MenuStack(const MenuStack&) = delete;
  MenuStack& operator=(const MenuStack&) = delete;

  // Joins `engine`: reachable as engine.FindService<MenuStack>().
  void Attach(host::Engine& engine);

  void Push(const MenuNavigation& menu);
  void Remove(const MenuNavigation& menu);
  // The menu that came up last, or null when none is up.
  const MenuNavigation* Top() const { return menus_.empty() ? nullptr : menus_.back(); }

 private:
  std::vector<const MenuNavigation*> menus_;
};
