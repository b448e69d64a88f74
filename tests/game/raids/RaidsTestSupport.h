#pragma once
// What the raid tests share: a player record on the manual clock with the game's terms, a
// recording notifications package, the onboarding written into the record, a seeded engine
// random source, and access to BotHelper's inner steps.
#include "engine/assets/Localization.h"
#include "engine/core/Random.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/raids/BotHelper.h"
#include "game/ui/ArtKeys.h"
#include "sdk/notifications/FakeLocalNotifications.h"
#include "sdk/notifications/Notifications.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct BotHelperTestAccess {
  static BotHelper::State& State() { return BotHelper::GetState(); }
  // The engine's roster state as a new process finds it (the save record stays).
  static void Restart() {
    BotHelper::State& s = State();
    s.botIdCache.clear();
    s.isInitialized = false;
    s.nameListCache.reset();
    s.nameListLoaded = false;
    s.nextBotIndex = 0;
  }
  static std::string GenerateId(const std::string& nickname) { return BotHelper::GenerateId(nickname); }
  static eng::Task<std::vector<std::string>> GenerateManyNicknames(int count) {
    return BotHelper::GenerateManyNicknames(count);
  }
};

namespace raids_test {

// The pictures the loaded scene's meshes and world sprites ask for that `gamedata missing-art`
// would not vouch for: a "Raid_" or "Stage_" material or sprite name (the names that have drawn art)
// missing from the art table or without its file. A material dressed from a file the table does
// not know would draw plain white.
inline std::vector<std::string> UndrawnRaidArt() {
  std::map<std::string, std::string> table;
  for (const ArtKeys::Entry& e : ArtKeys::OutsideAtlases()) table[e.key] = e.group;
  const std::filesystem::path art = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "Art";
  std::set<std::string> out;
  auto check = [&](const std::string& key) {
    if (key.rfind("Raid_", 0) != 0 && key.rfind("Stage_", 0) != 0) return;
    const auto it = table.find(key);
    if (it == table.end() || !std::filesystem::is_regular_file(art / it->second / (key + ".svg"))) out.insert(key);
  };
  for (eng::MeshRenderer* r : eng::GameObject::FindObjectsOfType<eng::MeshRenderer>(true))
    if (const eng::MaterialPtr& m = r->SharedMaterial()) check(m->Texture().empty() ? m->Name() : m->Texture());
  for (eng::SpriteRenderer* r : eng::GameObject::FindObjectsOfType<eng::SpriteRenderer>(true))
    if (r->GetSprite()) check(r->GetSprite()->name);
  return {out.begin(), out.end()};
}

class RaidsTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    eng::Random::InitState(1234);
    Engine().Service<eng::Localization>().LoadFile(
        eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content"));
    Engine().Service<sdk::Notifications>().Use(notifications);
  }

  void CompleteOnboarding() { record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete); }

  // Runs frames until the task ends and gives its result (its failure passes on).
  template <class T>
  T Await(eng::Task<T> task) {
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 10));
    if constexpr (std::is_void_v<T>)
      task.Result();
    else
      return task.Result();
  }

  void InitRoster() { Await(BotHelper::Initialize()); }

  // A roster of plain bots "bot_{i:03}" named "Bot{i}", the first `archenemies` of them archenemies.
  void UseRoster(int count, int archenemies) {
    for (int i = 0; i < count; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "bot_%03d", i);
      record->BotDatabase[id] = BotUserData(id, "Bot" + std::to_string(i), 1 + i % 20, i < archenemies);
    }
  }

  int Archenemies() const {
    int n = 0;
    for (const auto& [id, bot] : record->BotDatabase) n += bot.IsArchenemy ? 1 : 0;
    return n;
  }

  UserData* record = nullptr;
  std::shared_ptr<sdk::FakeLocalNotifications> notifications = std::make_shared<sdk::FakeLocalNotifications>();
};

}  // namespace raids_test
