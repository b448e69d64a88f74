/*
 * Brings up enough of the game for a popup to open, be pressed and close without a scene of its
 * own. SetUp goes from the ground up: record, network state, ad and review fakes, main camera,
 * texts, prefabs, hooks, and last the popup layer, whose start it waits for. A test then calls
 * Open, reaches objects with Part and Press, reads Alerts, and uses CloseAll between popups. The
 * prefabs must be registered before the first Open, since popups are requested by key.
 */
#pragma once
// The player popups' tests: a player record, the popup layer with the game's and the player's
// popups, the popup hooks on the popup layer, and fakes for the rewarded ad and the in-app review.
#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/camera/Camera.h"
#include "engine/config/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boot/PopupLayerPresenter.h"
#include "game/core/PopupHooks.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/services/FakeAdsSupport.h"
#include "sdk/review/FakeInAppReview.h"
#include "sdk/review/InAppReview.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace profile_test {

class PlayerPopupTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    // The network state is a process-wide override, so the tests do not depend on the machine's
    // connection; TearDown lifts it again.
    eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    ad = ads_test::InstallStartedAds(Engine());
    Engine().Service<sdk::InAppReview>().Use(review);
    eng::GameObject& camera = eng::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    eng::Assets& assets = Engine().Service<eng::Assets>();
    auto& terms = Engine().Service<eng::Localization>();
    // Loads the terms only when no language is present yet, so terms that are already loaded are
    // kept.
    if (terms.Languages().empty()) terms.LoadFile(eng::Localization::DefaultTermsFile(assets.ContentPath()));
    PopupPrefabs::RegisterAll(assets);
    PlayerPopupPrefabs::RegisterAll(assets);
    PopupHooks::Connect(std::make_shared<PopupLayerPresenter>());
    eng::Task<void> init = Layer().Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  }
  void TearDown() override {
    PopupHooks::Connect(nullptr);
    eng::Device::SetReachabilityOverride(std::nullopt);
  }

  PopupManager& Layer() { return *PopupManager::Instance(); }

  // Opens the popup under `key` and runs until it has started.
  template <class T>
  T* Open(const std::string& key) {
    eng::Task<T*> open = Layer().Add<T>(key, E_PopupType::Default);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3)) << key;
    Frames(2);
    // The result is read only from a finished task. A popup that did not open in time gives null
    // after a recorded failure, which is why callers assert on the pointer.
    return open.IsCompleted() ? open.Result() : nullptr;
  }
  // The object at `path` under the popup's panel.
  static eng::GameObject* Part(const eng::Component& popup, const std::string& path) {
    eng::Transform* found = popup.GetGameObject().GetTransform().Find("Panel/" + path);
    return found ? &found->GetGameObject() : nullptr;
  }
  // Presses the button component directly, with no pointer event, so a popup lying in front does
  // not get in the way. The assertion ends only this helper; the calling test goes on.
  static void Press(const eng::Component& popup, const std::string& path) {
    eng::GameObject* go = Part(popup, path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<eng::Button>()->Press();
  }
  // The texts of the alerts open now, front first.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    // The layer lists its popups back to front, so walking it in reverse gives the front one
    // first. Entries without an object, and popups that are not alerts, are passed over.
    for (auto it = Layer().Popups().rbegin(); it != Layer().Popups().rend(); ++it) {
      eng::GameObject* go = (*it)->GetPopup();
      if (!go) continue;
      if (auto* alert = go->GetComponent<AlertPopup>(); alert && alert->contentText)
        texts.push_back(alert->contentText->GetText());
    }
    return texts;
  }
  // Closing takes a number of frames, and these let it finish before the next popup is opened.
  void CloseAll() {
    Layer().CloseAllPopup();
    Frames(30);
  }

  UserData* record = nullptr;
  std::shared_ptr<sdk::FakeAdMediation> ad;
  std::shared_ptr<sdk::FakeInAppReview> review = std::make_shared<sdk::FakeInAppReview>();
};

}  // namespace profile_test
