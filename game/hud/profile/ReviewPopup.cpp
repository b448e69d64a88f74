/*
 * Asks for a store review and gives a one-time dice reward. The two paths are independent: Start
 * sets off the reward after a short delay whether or not the player rates, and the rate button
 * runs the review request. The reward is guarded by a flag in the user record, so opening the
 * popup again does not pay twice.
 */
#include "game/hud/profile/ReviewPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/FormatComposite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/RewardData.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "sdk/review/InAppReview.h"

#include <string>

void ReviewPopup::Start() {
  PopupRoot::Start();
  const std::string max = eng::FormatComposite("+{0}", Balancing::GetMaxDiceCount());
  for (auto& text : maxDiceText)
    if (auto* t = text.TryGet()) t->SetText(max);
  CheckAddDice().Forget();
}

// The wait carries no destroy token, and what follows uses only the user record and the managers,
// no member of the popup.
eng::Task<void> ReviewPopup::CheckAddDice() {
  co_await eng::Delay(REWARD_DELAY_SECONDS, eng::TimeKind::Scaled);
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  // The flag is checked after the wait, and nothing suspends between the check and setting it. If
  // two of these tasks overlap, the second finds the flag set and stops.
  if (!uds || !uds->userData || uds->userData->HasReceivedReviewDiceReward) co_return;
  uds->userData->HasReceivedReviewDiceReward = true;
  GameData::RewardData reward;
  reward.type = E_ItemType::Dice;
  reward.amount = Balancing::GetMaxDiceCount();
  // The callback needs only the number, so it captures a copy instead of the whole reward.
  const int amount = reward.amount;
  if (PopupManager* popups = PopupManager::GetInstance())
    popups->ShowRewardPoup(reward,
                           [amount] { eng::Log::Info("[ReviewPopup] 리뷰 주사위 보상 지급 완료: {0}개", amount); });
  uds->AddItem(reward);
  // Saving comes last so that the flag and the dice are both in place when it runs.
  uds->Save(false);
}

void ReviewPopup::OnClickRate() {
  PopupManager::Instance()->ShowLoading();
  // The loading cover is lifted first, whatever the result. On success the review info from the
  // request starts the review itself; otherwise the store page is the fallback.
  sdk::InAppReview::Current().RequestReviewFlow([](const sdk::ReviewRequestResult& result) {
    if (PopupManager* popups = PopupManager::GetInstance()) popups->HideLoading();
    if (result.ok) {
      sdk::InAppReview::Current().LaunchReviewFlow(result.reviewInfo);
      return;
    }
    eng::Log::Warning("[ReviewPopup] The in-app review is not available ({}); opening the store page", result.error);
    const std::string url = sdk::InAppReview::StorePageUrl();
    // The fallback address is checked before it is opened; if it fails the check, the tap ends
    // with a warning in the log.
    if (!sdk::IsStorePageAddress(url)) {
      eng::Log::Warning("[ReviewPopup] The store page is not an https address; it is not opened: '{}'", url);
      return;
    }
    sdk::InAppReview::Current().OpenStorePage(url);
  });
}

eng::GameObject& ReviewPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 700.f});
  PlayerPopupPrefabs::AddLabel(panel, "Message", {0.f, 180.f}, {760.f, 200.f})
      .SetText("Enjoying the game? Leave a review! Here are free dice.");
  eng::Text& max = PlayerPopupPrefabs::AddLabel(panel, "MaxDiceText", {0.f, 0.f}, {400.f, 100.f});
  eng::Button& rate = PopupPrefabs::AddButton(panel, "RateButton", {0.f, -220.f}, {400.f, 120.f});
  PlayerPopupPrefabs::AddLabel(rate.GetTransform(), "Label", {0.f, 0.f}, {380.f, 100.f}).SetText("Rate");
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<ReviewPopup>();
  // Start writes the maximum into every text in this list, so another label showing it only has to
  // be added here.
  popup.maxDiceText.emplace_back(&max);
  eng::Ref<ReviewPopup> self(&popup);
  rate.onClick.AddPersistentListener("ReviewPopup", "OnClickRate", [self] {
    if (auto* p = self.TryGet()) p->OnClickRate();
  });
  return root;
}
