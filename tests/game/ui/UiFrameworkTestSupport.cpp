/*
 * Prepares the engine fixture for tests of the popup framework. SetUp puts the default settings
 * and the fixture's data folder into the shared Environment, and the helpers add prefabs, a tagged
 * camera or the popup layer when a test asks for them. InitPopupLayer registers the prefabs first,
 * then runs the engine until the popup manager's task completes.
 */
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/GameObject.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fstream>
#include <sstream>

namespace ui_test {

void GameUiTest::SetUp() {
  std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/content/Settings/defaults.toml");
  std::stringstream text;
  text << in.rdbuf();
  auto& environment = eng::Environment::Get();
  environment.SetSettings(eng::Settings::FromString(text.str()));
  eng::DataFolderOptions options;
  options.dataDir = DataFolder();
  environment.SetFolders(eng::DataFolders::Resolve(options));
}

void GameUiTest::TearDown() {}

void GameUiTest::UseGamePrefabs() { PopupPrefabs::RegisterAll(Engine().Service<eng::Assets>()); }

eng::Camera& GameUiTest::MakeMainCamera(const std::string& name) {
  eng::GameObject& go = eng::GameObject::Create(name);
  go.SetTag("MainCamera");
  return go.AddComponent<eng::Camera>();
}

void GameUiTest::InitPopupLayer() {
  UseGamePrefabs();
  eng::Task<void> init = PopupManager::Instance()->Init();
  // On a timeout the assertion leaves only this helper, not the calling test, and Result is not
  // read from an unfinished task.
  ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  init.Result();
}

}  // namespace ui_test
