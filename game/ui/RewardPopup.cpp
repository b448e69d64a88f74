/*
 * Shows a list of rewards and holds back closing until the show has ended. AddReward clones hidden
 * rows into the shared rewards list, and ShowRewards builds a tween sequence over them whose
 * completion starts the ShowParticles coroutine. That coroutine plays the flights, fills
 * cardPackList and finally activates the close button. The button's active state is itself the
 * gate that OnClickClose tests, so no separate flag exists.
 */
#include "game/ui/RewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/RewardData.h"
#include "game/ui/IItemParticleSpawner.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace {

// Both bounds are markers and not packs themselves: CollectCardPacks leaves out the two end
// values.
constexpr int kCardPackStart = static_cast<int>(E_ItemType::CardPack_Start);
constexpr int kCardPackEnd = static_cast<int>(E_ItemType::CardPack_End);

// An amount as a whole number within the int range (rounded up when `up`, else toward zero).
int ToIntRange(const LargeNumber& amount, bool up) {
  double value = amount.ToDouble();
  // NaN is the one value unequal to itself. It would pass through the clamp below, since both
  // comparisons are false, and converting it to int is undefined.
  if (!(value == value)) return 0;
  value = up ? std::ceil(value) : std::trunc(value);
  constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
  // The clamp happens in double, before the cast, because casting a value outside the int range is
  // undefined. An amount of 1e12 becomes 2147483647; within the range, 2.1 gives 3 when rounding
  // up and 2 otherwise.
  return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

}  // namespace

void RewardPopup::Start() {
  PopupRoot::Start();
  if (eng::GameObject* close = closeBtn.TryGet()) close->SetActive(false);
}

// Clones the template under the container, or under the popup itself when no container is set. The
// clone joins rewards only after its Item_Article is found, so the list never receives a null row.
// The name uses the size before the append, so the first row is Reward_0.
Item_Article& RewardPopup::NewRow() {
  Item_Article* prefab = itemPrefab.TryGet();
  if (!prefab) throw std::logic_error("RewardPopup: the popup has no row template");
  eng::Transform* parent = rewardContainer.TryGet();
  eng::GameObject& go = eng::GameObject::Instantiate(prefab->GetGameObject(), parent ? parent : &GetTransform());
  go.SetName("Reward_" + std::to_string(rewards.size()));
  Item_Article* row = go.GetComponent<Item_Article>();
  if (!row) throw std::logic_error("RewardPopup: the row template has no Item_Article");
  rewards.emplace_back(row);
  return *row;
}

void RewardPopup::AddReward(const GameData::RewardData& data) {
  Item_Article& row = NewRow();
  row.SetItem(data);
  row.ShowFanfare(true);
  // The row stays hidden until ShowRewards activates it.
  row.GetGameObject().SetActive(false);
}

void RewardPopup::AddReward(E_ItemType itemType, LargeNumber amount) {
  Item_Article& row = NewRow();
  row.SetItem(itemType, amount);
  row.ShowFanfare(true);
  row.GetGameObject().SetActive(false);
}

void RewardPopup::ShowRewards() {
  eng::Sequence sequence = eng::Tweens::NewSequence();
  for (const auto& ref : rewards) {
    Item_Article* row = ref.TryGet();
    if (!row) continue;
    // Shown at scale 0 at once, so that the layout reserves the row's place.
    row->GetTransform().SetLocalScale(eng::Vector3(0.f));
    row->GetGameObject().SetActive(true);
    // The lambdas hold references instead of pointers, because a row or the popup may be destroyed
    // before its turn in the sequence comes.
    sequence.AppendCallback([ref] {
      if (Item_Article* r = ref.TryGet()) r->GetGameObject().SetActive(true);
    });
    // Appended tweens run one after another, so four rows take 4 * 0.25 = 1 second.
    sequence.Append(eng::Tweens::Scale(row->GetTransform(), ROW_SCALE, ROW_SECONDS).SetEase(eng::Ease::OutBack));
  }
  sequence.SetLink(GetGameObject());
  sequence.OnComplete([self = eng::Ref<RewardPopup>(this)] {
    if (RewardPopup* popup = self.TryGet()) popup->ShowParticles().Forget();
  });
}

// Rows must not be added while this runs: the loop keeps its place in rewards across each
// co_await, and growing the vector could invalidate it. The row and the spawner are looked up anew
// on every pass, since either may have gone during the previous flight.
eng::Task<void> RewardPopup::ShowParticles() {
  for (const auto& ref : rewards) {
    Item_Article* row = ref.TryGet();
    PopupManager* layer = PopupManager::GetInstance();
    IItemParticleSpawner* flights = layer ? layer->GetItemParticleSpawner() : nullptr;
    if (!row || !flights) continue;
    // Read before the await, so the failure log below does not need the row to be alive still.
    const E_ItemType type = row->GetItemType();
    try {
      co_await flights->SpawnItemParticle(type, ToIntRange(row->GetAmount(), false),
                                          dynamic_cast<eng::RectTransform*>(&row->GetTransform()));
    } catch (const eng::OperationCanceled&) {
      // Cancellation is passed on, which ends the whole show; only other failures count as one
      // lost flight.
      throw;
    } catch (...) {
      // A failed effect never leaves the popup without its close button.
      eng::LogFailure(fmt::format("[RewardPopup] The flight of {} failed: ", EnumToString(type)));
    }
  }
  co_await eng::Delay(AFTER_FLIGHT_SECONDS, DestroyToken());
  // The packs are collected before the button appears, so the list is complete by the time the
  // popup can be closed through OnClickClose.
  CollectCardPacks();
  ShowCloseButton();
}

void RewardPopup::CollectCardPacks() {
  // Starting from an empty list keeps a repeated call from adding the same packs twice.
  cardPackList.clear();
  for (const auto& ref : rewards) {
    const Item_Article* row = ref.TryGet();
    if (!row) continue;
    const E_ItemType type = row->GetItemType();
    eng::Log::Info("[RewardPopup] Checking reward: {0} (CardPack range: {1} ~ {2})", EnumToString(type), kCardPackStart,
                   kCardPackEnd);
    const int value = static_cast<int>(type);
    if (value <= kCardPackStart || value >= kCardPackEnd) continue;
    // Rounds up, so an amount of 1.2 gives two entries. Zero or a negative amount gives none.
    const int count = ToIntRange(row->GetAmount(), true);
    for (int i = 0; i < count; ++i) cardPackList.push_back(type);
    eng::Log::Info("[RewardPopup] Added {0} card packs of type {1}", count > 0 ? count : 0, EnumToString(type));
  }
  eng::Log::Info("[RewardPopup] Total card packs collected: {0}", cardPackList.size());
}

void RewardPopup::ShowCloseButton() {
  eng::GameObject* close = closeBtn.TryGet();
  if (!close) return;
  // The scale is set to zero before activation so that the button does not appear at full size
  // first. Closing is possible from the activation on, even while the button is still growing.
  close->GetTransform().SetLocalScale(eng::Vector3(0.f));
  close->SetActive(true);
  eng::Tweens::Scale(close->GetTransform(), 1.f, CLOSE_BUTTON_SECONDS).SetEase(eng::Ease::OutBack).SetLink(*close);
}

bool RewardPopup::IsCloseButtonShown() const {
  const eng::GameObject* close = closeBtn.TryGet();
  return close && close->ActiveSelf();
}

void RewardPopup::OnClickClose() {
  if (!IsCloseButtonShown()) return;
  PopupRoot::OnClickClose();
}

eng::GameObject& RewardPopup::Build(eng::Transform* parent) {
  return BuildTitled(parent, ScriptLocalization::Popup::Popup_Reward_Title());
}

eng::GameObject& RewardPopup::BuildStageClear(eng::Transform* parent) {
  return BuildTitled(parent, ScriptLocalization::Popup::Popup_StageClear_Title());
}

eng::GameObject& RewardPopup::BuildTitled(eng::Transform* parent, const std::string& title) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 1000.f});
  eng::Text& titleText = PopupPrefabs::AddText(panel, "Title", {0.f, 410.f}, {620.f, 100.f});
  titleText.SetText(title);
  titleText.SetFontSize(60.f);
  titleText.SetAlignment(eng::TextAnchor::MiddleCenter);
  titleText.SetWordWrap(false);
  eng::RectTransform& list = eng::RectTransform::Create("Rewards", &panel);
  list.SetSizeDelta({760.f, 700.f});
  list.SetAnchoredPosition({0.f, 60.f});
  // The rows grow to 1.5 times their size, and a later row's fanfare is drawn over the rows before
  // it: the spacing keeps each fanfare off its neighbours' icons and amounts (at 1.5 times, a row
  // reaches 135 to each side of its icon's centre and its fanfare 180; a row spans 45 + 180 above
  // its centre and 195 below).
  auto& grid = list.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize({150.f, 180.f});
  // The pitch matches the reaches given above: 150 + 165 = 315 = 135 + 180 across, and 180 + 240 =
  // 420 = 225 + 195 down. A change to ROW_SCALE or to the cell size needs these sums worked out
  // again.
  grid.SetSpacing({165.f, 240.f});
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(3);
  grid.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  // The template sits under the panel and not under the list, so the grid does not give it a cell.
  Item_Article& prefab = Item_Article::Build(panel, "ItemPrefab", {0.f, 0.f});
  prefab.GetGameObject().SetActive(false);
  eng::Button& close = PopupPrefabs::AddButton(panel, "CloseButton", {0.f, -390.f}, {360.f, 120.f});
  close.GetGameObject().SetTag(PopupRoot::CLOSE_TAG);
  eng::Text& closeLabel = PopupPrefabs::AddText(close.GetTransform(), "Label", {0.f, 4.f}, {320.f, 90.f});
  closeLabel.SetText(ScriptLocalization::Common::Common_Get_Reward());
  closeLabel.SetFontSize(48.f);
  closeLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  closeLabel.SetWordWrap(false);
  // Inactive from the beginning, so OnClickClose ignores requests even before Start has run.
  close.GetGameObject().SetActive(false);
  auto& popup = root.AddComponent<RewardPopup>();
  // NewRow and the close gate rely on these references; without itemPrefab, adding a reward
  // throws.
  popup.rewardContainer = &list;
  popup.itemPrefab = &prefab;
  popup.closeBtn = &close.GetGameObject();
  return root;
}
