#pragma once

namespace host {
class Engine;
}

// The player's options that the game reads as it plays, for this run: kept equal to the settings
// Captions, LargeText and ReducedMotion by OptionsApplier (at each scene's start and whenever the
// options screen changes one). One per engine, made fresh with it (app/GameServices owns the game's)
// and reached through it. The language and the binding overrides are the run's options of their own
// layers: GameLanguage and BindingOverrides.
class RunOptions {
 public:
  // Captions of the sounds that carry meaning are shown (Captions).
  bool captions = false;
  // The captions are drawn larger (the HUD's own texts follow HUDController::SetLargeText).
  bool largeText = false;
  // The player's "reduced camera motion": the handgun stays at rest (WeaponSway).
  bool reducedMotion = false;

  // Joins `engine`: reachable as engine.FindService<RunOptions>().
  void Attach(host::Engine& engine);
  // The options of `engine`'s run: the attached ones, else the defaults (all off).
  static const RunOptions& Of(const host::Engine& engine);
};
