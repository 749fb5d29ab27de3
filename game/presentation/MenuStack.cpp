/*
 * Keeps plain pointers to the menus, so each must be removed before it is destroyed.
 */
#include "game/presentation/MenuStack.h"

#include "host/Engine.h"

void MenuStack::Attach(host::Engine& engine) { engine.AttachService<MenuStack>(this); }

void MenuStack::Push(const MenuNavigation& menu) { menus_.push_back(&menu); }

void MenuStack::Remove(const MenuNavigation& menu) { std::erase(menus_, &menu); }
