/*
 * Prepares an engine for the game, then loads the splash scene. Register first settles the content
 * folder, because the catalogue, the art keys and the localization terms are all located through
 * it. Prefab registration and the scene builders follow. The builders are only stored here and run
 * when their scene is loaded, so the objects of a scene do not exist yet while Register runs.
 */
#include "game/boot/GameStartup.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/boot/GameLinks.h"
#include "game/boot/SplashScene.h"
#if defined(QUILLFEN_CHEATS)
#include "game/cheats/CheatPopupLauncher.h"
#endif
#include "game/drops/PoolManager.h"
#include "game/drops/UIParticlePrefabs.h"
#include "game/events/EventPrefabs.h"
#include "game/events/UI_PrestigeRoom.h"
#include "game/hud/HudPrefabs.h"
#include "game/hud/UI_Stage.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/hud/star/StarPrefabs.h"
#include "game/minigames/CollectionPrefabs.h"
#include "game/minigames/EggDropPrefabs.h"
#include "game/minigames/TreasureHunterScene.h"
#include "game/raids/AttackScene.h"
#include "game/raids/RaidPrefabs.h"
#include "game/raids/StealScene.h"
#include "game/slot/SlotManager.h"
#include "game/stage/StageLayers.h"
#include "game/stage/StageScene.h"
#include "game/tutorial/TutorialPrefabs.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupPrefabs.h"

#include <filesystem>

void GameStartup::Register(eng::Engine& engine) {
  eng::SortingLayer::Define("UI");
  StageLayers::Register();
  eng::Assets& assets = engine.Service<eng::Assets>();
  const auto& environment = eng::Environment::Get();
  // Paths from the environment take precedence over the engine's own content path. Without
  // configured folders the present path stays in use.
  if (environment.HasFolders() && assets.ContentPath() != environment.Folders().ContentPath())
    assets.SetContentPath(environment.Folders().ContentPath());
  const std::filesystem::path catalog = assets.ContentPath() / CATALOG_FILE;
  std::error_code ec;
  // The sound "bgm_main" serves as the mark of a loaded catalogue, so a catalogue without it would
  // be read again on each call. With the error code overload, a path that cannot be examined
  // counts as absent instead of throwing.
  if (!assets.Contains("bgm_main") && std::filesystem::exists(catalog, ec)) assets.LoadCatalog(catalog);
  ArtKeys::Register(engine.Service<eng::SpriteRegistry>(), assets.ContentPath());

  auto& terms = engine.Service<eng::Localization>();
  const auto termsFile = eng::Localization::DefaultTermsFile(assets.ContentPath());
  if (terms.Languages().empty() && std::filesystem::exists(termsFile, ec)) terms.LoadFile(termsFile);

  PopupPrefabs::RegisterAll(assets);
  UIParticlePrefabs::RegisterAll(assets);
  StarPrefabs::RegisterAll(assets);
  HudPrefabs::RegisterAll(assets);
  EventPrefabs::RegisterAll(assets);
  PlayerPopupPrefabs::RegisterAll(assets);
  RaidPrefabs::RegisterAll(assets);
  TutorialPrefabs::RegisterAll(assets);
  CollectionPrefabs::RegisterAll(assets);
  EggDropPrefabs::RegisterAll(assets);
  TreasureHunterScene::Register(engine, assets);
  GameLinks::ConnectCloudBackend();
  if (!engine.HasScene(SPLASH_SCENE)) engine.RegisterScene(SPLASH_SCENE, &SplashScene::Build);
  if (!engine.HasScene(StealScene::NAME))
    engine.RegisterScene(StealScene::NAME, [](eng::Scene& scene) {
      StealScene::Build(scene);
      PoolManager::Build();
    });
  AttackScene::RegisterScene(engine);
  if (!engine.HasScene(UI_PrestigeRoom::SCENE_NAME))
    engine.RegisterScene(UI_PrestigeRoom::SCENE_NAME, &UI_PrestigeRoom::BuildScene);
  if (!engine.HasScene(STAGE_SCENE))
    engine.RegisterScene(STAGE_SCENE, [](eng::Scene& scene) {
      // The stage is built before the parts that are added to it. The cheat button, where compiled
      // in, looks its canvas up by name and is left out when none is found.
      StageScene::Build(scene);
      UI_Stage::Build();
      CollectionPrefabs::AddStageButtons();
      SlotManager::Build();
#if defined(QUILLFEN_CHEATS)
      if (eng::GameObject* canvas = eng::GameObject::Find(StageScene::CANVAS_NAME))
        CheatPopupLauncher::BuildButton(canvas->GetTransform());
#endif
    });
}

void GameStartup::Start(eng::Engine& engine) {
  Register(engine);
  // Clears the result of an earlier run before the load, so that the status queries do not report
  // it while the splash scene is still pending.
  SplashScene::ResetStartupState();
  engine.LoadScene(SPLASH_SCENE);
}
