#include "input/ModalScreen.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

std::vector<ModalScreen::Entry>& ModalScreen::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

bool ModalScreen::WorldInputBlocked(const host::Engine& engine) {
  const std::uint64_t frame = engine.Time().FrameCount();
  for (const Entry& entry : Entries())
    if (entry.engine == &engine && (entry.up || entry.closedFrame == frame)) return true;
  return false;
}

ModalScreen::Entry& ModalScreen::EntryOf(const ModalScreen& screen) {
  std::vector<Entry>& entries = Entries();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.screen == &screen; });
  if (found != entries.end()) return *found;
  return entries.emplace_back(Entry{&screen, &screen.GetEngine(), false, kNever});
}

void ModalScreen::OnEnable() { EntryOf(*this).up = true; }

void ModalScreen::OnDisable() {
  Entry& entry = EntryOf(*this);
  entry.up = false;
  entry.closedFrame = Time().FrameCount();
}

void ModalScreen::OnDestroy() {
  std::erase_if(Entries(), [this](const Entry& e) { return e.screen == this; });
}

HOST_REGISTER(ModalScreen) { type.Base<host::Component>(); }
