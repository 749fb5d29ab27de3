/*
 * Builds the services a run uses and joins them to an engine in stages: the constructor makes them
 * from the config, Attach hands them to the engine and loads the input mapping, and
 * StartTranslation brings the translator up afterwards. The player's binding overrides are laid
 * over the mapping at attach time and again whenever the overrides change. The engine receives
 * pointers to members and a callback that captures this object, so the object must outlive the
 * engine's use of them.
 */
#include "app/GameServices.h"

#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "game/flow/GameSettings.h"
#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "input/BindingOverrides.h"
#include "translation/TranslateMark.h"
#include "translation/TranslatorUtils.h"

namespace app {

// The config is moved into config_, the first member to be initialised, so the later initialisers
// read config_ and not the moved-from parameter.
GameServices::GameServices(host::Logger& log, host::SettingsStore& settings, GameServicesConfig config)
    : config_(std::move(config)),
      log_(log),
      settings_(settings),
      audio(config_.audio, config_.audioOptions),
      input(log),
      resources(config_.contentDir / "Resources", log),
      addresses(config_.addressLauncher, log),
      uiFeed(input.Devices(), ui),
      ads(log),
      translation(log) {
  addresses.SetRecordOnly(config_.recordAddresses);
}

void GameServices::Attach(host::Engine& engine) {
  language.Attach(engine);
  bindings.Attach(engine);
  options.Attach(engine);
  state.Attach(engine);
  screens.Attach(engine);
  menus.Attach(engine);
  input.Attach(engine);
  audio.Attach(engine);
  engine.AttachSettings(&settings_);
  engine.AttachResources(&resources);
  engine.AttachAddressOpener(&addresses);
  // The mapping has to be loaded before the overrides are followed: the apply step returns at once
  // while the mapping is not ready.
  input.LoadMapping(config_.mappingFile.empty() ? config_.contentDir / "input" / "mapping.json" : config_.mappingFile);
  FollowBindingOverrides();
  engine.Assets().SetContentDir(config_.contentDir);
  // A build tree keeps what it generates apart from the hand-made content.
  if (std::error_code missing;
      !config_.generatedContentDir.empty() && std::filesystem::is_directory(config_.generatedContentDir, missing))
    engine.Assets().AddContentDir(config_.generatedContentDir);
  physics.Attach(engine);
  navigation.Attach(engine);
  renderSettings.Attach(engine);
  renderScene.Attach(engine);
  ui.Attach(engine);
  focus.Attach(engine);
  cursor.Attach(engine);
  ads.Attach(engine);
  translation.Attach(engine);
  engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(config_.contentDir));
}

GameServices::~GameServices() = default;

void GameServices::FollowBindingOverrides() {
  std::vector<std::string> problems;
  bindings.Set(BindingOverrides::Parse(GameSettings::GetString(settings_, GameSettings::Bindings), &problems));
  for (const std::string& problem : problems)
    log_.Warning("setting " + std::string(GameSettings::Bindings) + ": " + problem + "; it is left out");
  // Indexing by player id makes an empty entry on a player's first pass; later passes hand ApplyTo
  // that same entry.
  auto apply = [this] {
    if (!input.Mapping().IsReady()) return;
    for (const auto& player : input.Mapping().Players()) bindings.ApplyTo(*player, mappingBuiltIn_[player->Id()]);
  };
  // Set ran before the handler below was added, so the first pass is made by hand. The flag keeps
  // a repeated call from adding the handler twice.
  apply();
  if (!followingBindings_) bindings.changed.Add(apply);
  followingBindings_ = true;
}

void GameServices::StartTranslation(host::Engine& engine) {
  try {
    translation.Init();
  } catch (const std::exception& error) {
    log_.Error(std::string("translation start-up failed: ") + error.what());
  }
  // A saved game compares the scene with its file as the file reads in this language, so that a
  // translated text counts as unchanged and comes back in the language of the day.
  engine.SetBaselinePreparer([this](host::SceneObject& object) {
    if (object.GetComponent<TranslateMark>()) TranslatorUtils::Translate(translation, &object);
  });
}

}  // namespace app
