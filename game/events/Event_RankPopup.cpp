/*
 * Builds the rank race popup and drives it while it is open. Build lays out the widgets and hands
 * them to the component as handles, so those fields must be filled before Start runs. Start then
 * launches two independent flows: a detached task that brings the race up to date and creates the
 * rows, and a one-second timer for the reset label. The rows come first and UpdateUI last, because
 * both read the state that Event_RankUtils has just refreshed. Coroutines and listeners hold an
 * eng::Ref to the popup instead of a bare pointer, since it may be destroyed while they wait.
 */
#include "game/events/Event_RankPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/reactive/Observables.h"
#include "engine/time/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/EventData.h"
#include "game/data/RewardData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventRewardProgressBase.h"
#include "game/events/EventWidgets.h"
#include "game/events/Event_RankItem.h"
#include "game/events/Event_RankUtils.h"
#include "game/events/UI_PrestigeRoom.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/TimeLeftText.h"

#include <exception>

// The coroutine lambda takes the handle as a parameter, not as a capture: the closure is a
// temporary that dies at the end of the statement, while a parameter lives in the coroutine's own
// frame across its suspensions.
void Event_RankPopup::Start() {
  PopupRoot::Start();
  eng::Ref<Event_RankPopup> self(this);
  [](eng::Ref<Event_RankPopup> popup) -> eng::Task<void> {
    try {
      co_await popup->InitializeRankList();
    } catch (const eng::OperationCanceled&) {
      // Cancellation is passed on so that the catch-all below does not log it as a failed list.
      throw;
    } catch (...) {
      eng::LogFailure("[Event_RankPopup] Rank list failed: ");
    }
  }(self)
                                             .Forget();
  // The clock does not depend on the list: it runs even while the list task is waiting, or after
  // that task has failed.
  StartTimeUpdate();
  // The room is a scene of its own: the popup closes as the player walks in, so nothing of it is
  // left on the popup layer, under the room, to take the room's taps or the back key. (An ended
  // cycle's popup opens again with the stage the room returns to, while its reward waits.)
  if (eng::Button* room = roomEnterBtn.TryGet())
    room->onClick.AddListener([self] {
      if (self) self->OnClickClose();
      // The close above may already have torn the popup down, so this line uses no member of it.
      if (SceneStackManager* stack = SceneStackManager::Instance()) stack->PushScene(UI_PrestigeRoom::SCENE_NAME, true);
    });
}

void Event_RankPopup::OnDestroy() {
  // The timer stops before the base class tears down, so no further tick is delivered to this
  // popup.
  timer_.Dispose();
  PopupRoot::OnDestroy();
}

void Event_RankPopup::StartTimeUpdate() {
  eng::Ref<Event_RankPopup> self(this);
  // Unscaled time keeps the countdown moving when the game's time scale is zero.
  timer_ = eng::Observables::Interval(1.0, eng::TimeKind::Unscaled).Subscribe([self](const long&) {
    if (self) self->UpdateLeftTime();
  });
  // Fills the label at once; otherwise it would keep its built text until the first tick.
  UpdateLeftTime();
}

// A missing record or reset date arrives here as a zero time span, so the label then shows
// whatever the formatter makes of zero.
void Event_RankPopup::UpdateLeftTime() {
  if (eng::Text* label = leftTimeText.TryGet())
    label->SetText(TimeLeftText::Format(Event_RankUtils::GetTimeUntilNextReset()));
}

// The order of the three race calls matters: the cycle check may change which list is current,
// bots join that list, and the score update then moves those bots. The list is read after all
// three, so the rows show their combined result.
eng::Task<void> Event_RankPopup::InitializeRankList() {
  eng::Ref<Event_RankPopup> self(this);
  co_await Event_RankUtils::CheckAndInitialize();
  co_await Event_RankUtils::CheckAndAddBotUsers();
  Event_RankUtils::UpdateRanking();
  // Either wait can outlive the popup. The race update above is static and touches no member, so
  // it may run without the popup; everything below needs it alive.
  if (!self) co_return;
  const std::vector<RankUser> list =
      isPrevious ? Event_RankUtils::GetPreviousCycleRankList() : Event_RankUtils::GetRankList(true);
  // An empty list leaves the earlier rows, the player's row and the progress widgets as they were,
  // and does not mark the list as built.
  if (list.empty()) {
    eng::Log::Warning("[Event_RankPopup] Rank list is empty!");
    co_return;
  }
  // Nothing suspends from here to the end, so when two builds overlap, the later one finds the
  // earlier one's rows complete in rankItems and removes them.
  for (eng::Ref<Event_RankItem>& old : rankItems)
    if (Event_RankItem* row = old.TryGet()) eng::Destroy(&row->GetGameObject());
  rankItems.clear();
  eng::GameObject* asset = rankItemAsset.TryGet();
  eng::Transform* parent = rankItemParent.TryGet();
  if (asset && parent) {
    int i = 0;
    for (const RankUser& user : list) {
      eng::GameObject& go = eng::GameObject::Instantiate(*asset, parent);
      // The pre-increment makes names start at 1, so the first entry of the sorted list becomes
      // "RankRow_1".
      go.SetName(ROW_PREFIX + std::to_string(++i));
      if (auto* row = go.GetComponent<Event_RankItem>()) {
        row->SetRankUser(user, isPrevious);
        rankItems.emplace_back(row);
      }
      // Build leaves the template inactive, so a copy is switched on here, after its data has been
      // set.
      go.SetActive(true);
    }
  }
  if (Event_RankItem* mine = myRankItem.TryGet())
    mine->SetRankUser(isPrevious ? Event_RankUtils::GetPreviousCycleMe() : Event_RankUtils::GetMe(), isPrevious);
  UpdateUI();
  // Set after a complete pass, so an empty list, a failure or a popup closed midway does not count
  // as built.
  listBuilt_ = true;
}

// Runs the whole of InitializeRankList again, race update included, so scores and order may change
// along with the rows. The call returns without waiting for the rebuild.
void Event_RankPopup::RefreshRankList() {
  eng::Ref<Event_RankPopup> self(this);
  [](eng::Ref<Event_RankPopup> popup) -> eng::Task<void> {
    try {
      if (popup) co_await popup->InitializeRankList();
    } catch (const eng::OperationCanceled&) {
      throw;
    } catch (...) {
      eng::LogFailure("[Event_RankPopup] Rank list failed: ");
    }
  }(self)
                                             .Forget();
}

// Without a running rank event every widget keeps its present content. The item, count and stage
// are read from the running cycle, also in the popup of the ended one.
void Event_RankPopup::UpdateUI() {
  if (!EventHelper::GetCurrentEvent(E_EventType::Event_Rank, true)) {
    eng::Log::Warning("[Event_RankPopup] No active Event_Rank found");
    return;
  }
  const E_ItemType item = Event_RankUtils::GetCurrentItemType();
  if (eng::Image* icon = coinIcon.TryGet())
    if (AtlasManager* atlases = AtlasManager::GetInstance()) icon->SetSprite(atlases->GetItemSprite(item, {}));
  const LargeNumber count = UserDataSystem::Current().GetItemCount(item);
  // The progress, the needed count and the reward must all use this one index, or the bar would
  // describe a different stage than the reward at its end.
  const int idx = Event_RankUtils::GetRewardIndex();
  const LargeNumber progress = Event_RankUtils::GetCurrentProgressAtIndex(count, idx);
  const int need = Event_RankUtils::GetNeedCountAtIndex(idx);
  // A stage that needs nothing gives an empty bar instead of a division by zero. With 30 collected
  // of 120 needed the bar stands at 0.25.
  if (eng::Slider* slider = coinProgress.TryGet())
    slider->SetValue(need > 0 ? static_cast<float>((progress / static_cast<double>(need)).ToDouble()) : 0.f);
  if (eng::Text* label = coinCountText.TryGet())
    label->SetText(AlphabeticNotationExtension::ToAlphabet(progress) + "/" + eng::FormatNumber(need, "##,##0"));
  if (std::shared_ptr<GameData::RewardData> next = Event_RankUtils::GetRewardDataAtIndex(idx)) {
    if (Item_Article* widget = reward.TryGet()) widget->SetItem(*next);
  } else {
    eng::Log::Warning("[Rank] Next reward data not found");
  }
  // With no configured level the default of 0 lets everyone in, since missing user data also
  // counts as 0 stars. For a level of 30, 29 stars show the bubble and 30 stars show the button;
  // the two tests are exact opposites, so the widgets, which share one place, do not overlap.
  const int lv = GameData::ConfigHelper::TryGetValueAsInt(GameData::ConfigKey::Event_PrestigeClub_Enter_Lv, 0);
  const UserDataSystem* uds = UserDataSystem::TryCurrent();
  const int stars = uds && uds->userData ? uds->userData->StarCount : 0;
  if (eng::GameObject* bubble = rankEnterInfo.TryGet()) bubble->SetActive(stars < lv);
  if (eng::Text* bubbleText = rankEnterInfoText.TryGet())
    bubbleText->SetText(ComponentExtensions::ReplaceFirst(ScriptLocalization::Event::Popup_Event_Club_Bubble(), "{0}",
                                                          std::to_string(lv)));
  if (eng::Button* room = roomEnterBtn.TryGet()) room->GetGameObject().SetActive(stars >= lv);
}

void Event_RankPopup::OnClickGetReward() {
  if (claimed_) return;
  // Set before the claim runs, so a second tap does nothing. It is not reset after a failure
  // either: another try needs a newly opened popup.
  claimed_ = true;
  std::vector<GameData::RewardData> rewards;
  bool failed = false;
  try {
    rewards = Event_RankUtils::ClaimPreviousCycleReward();
  } catch (...) {
    // The claim changes nothing before it fails: the result stays claimable.
    eng::LogFailure("[Event_RankPopup] Claim failed: ");
    failed = true;
  }
  // This popup has no close button: it closes whatever the claim gave.
  doNotClose = false;
  // The outcome is kept in locals because the popup may be gone after this call; no member is read
  // below.
  OnClickClose();
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  // By now the claim is decided, so a failure to display its outcome is logged and kept from
  // leaving the click handler. A claim that succeeds with no rewards shows nothing.
  try {
    if (failed)
      popups->ShowAlert(ScriptLocalization::Common::Common_Failure(), {}, true);
    else if (!rewards.empty())
      popups->ShowRewardPopup(rewards);
  } catch (...) {
    eng::LogFailure("[Event_RankPopup] Showing the claim's outcome failed: ");
  }
}

eng::GameObject& Event_RankPopup::Build(const std::string& key, bool isPrevious, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, !isPrevious);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {900.f, 1700.f});
  // The head: the title with the help beside it, the time to the cycle's reset, then the cycle
  // item's bar with its count on it and the next reward at its end.
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 770.f}, {600.f, 90.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(isPrevious ? 36.f : 52.f);
  title.SetText(isPrevious ? ScriptLocalization::Event::Popup_Event_Club_End_Desc()
                           : ScriptLocalization::Event::Popup_Event_Club_Btn());
  eng::Text& time = EventWidgets::AddTag(panel, "LeftTimeText", {0.f, 685.f}, {300.f, 56.f}, 32.f);
  eng::Image& coin = PopupPrefabs::AddImage(panel, "CoinIcon", {-340.f, 590.f}, {80.f, 80.f});
  coin.SetPreserveAspect(true);
  // The bar and the count label share the same centre, which puts the text on top of the bar.
  eng::Slider& slider = EventRewardProgressBase::BuildSlider(panel, "CoinProgress", {-50.f, 590.f}, {460.f, 44.f});
  eng::Text& count = PopupPrefabs::AddText(panel, "CoinCountText", {-50.f, 590.f}, {440.f, 44.f});
  count.SetAlignment(eng::TextAnchor::MiddleCenter);
  count.SetFontSize(28.f);
  count.SetWordWrap(false);
  Item_Article& next = EventWidgets::AddArticle(panel, "Reward", {300.f, 600.f}, 90.f, 30.f);
  eng::Button& info = PopupPrefabs::AddButton(panel, "InfoButton", {-380.f, 770.f}, {90.f, 90.f});
  if (auto* image = info.GetGameObject().GetComponent<eng::Image>()) ArtKeys::Dress(*image, ArtKeys::EVENT_INFO);
  info.onClick.AddListener([] {
    if (PopupManager* popups = PopupManager::Instance()) popups->Add(INFO_KEY, E_PopupType::Default).Forget();
  });

  eng::RectTransform& view = eng::RectTransform::Create("List", &panel);
  view.SetSizeDelta({760.f, 1000.f});
  view.SetAnchoredPosition({0.f, -20.f});
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  // The mask clips to the shape of a graphic on its own object, so this image is needed although
  // it is fully transparent.
  view.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(1.f, 1.f, 1.f, 0.f));
  view.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::RectTransform& content = PopupPrefabs::AddScrollContent(scroll, view, 8.f);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);

  // The row that every list row is copied from.
  Event_RankItem& asset = Event_RankItem::Build(root.GetTransform(), "RankItemAsset");
  // The template hangs on the root, outside the scroll content, and stays inactive so that it is
  // not seen as a row itself.
  asset.GetGameObject().SetActive(false);
  // The player's own row sits on the panel, not in the scroll content, so it stays in view while
  // the list moves.
  Event_RankItem& mine = Event_RankItem::Build(panel, "MyRank");
  mine.GetTransform().SetLocalPosition({0.f, -600.f, 0.f});

  // The ended cycle's popup has the claim beside the room entry.
  const float entryX = isPrevious ? -200.f : 0.f;
  // With the claim present, the entry spans -390 to -10 and the claim button 20 to 380, which
  // leaves a gap of 30 between them.
  const float entryWidth = isPrevious ? 380.f : 600.f;
  eng::Button& room = PopupPrefabs::AddButton(panel, "RoomButton", {entryX, -760.f}, {entryWidth, 110.f});
  eng::Text& roomLabel = PopupPrefabs::AddText(room.GetTransform(), "Label", {0.f, 0.f}, {entryWidth - 30.f, 100.f});
  roomLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  roomLabel.SetFontSize(40.f);
  roomLabel.SetText(ScriptLocalization::Event::Popup_Event_Club_Btn());
  // Lies exactly over the room button; UpdateUI decides which of the two is active.
  eng::Image& bubble = PopupPrefabs::AddImage(panel, "RankEnterInfo", {entryX, -760.f}, {entryWidth, 100.f});
  bubble.SetColor(eng::Color(0.2f, 0.2f, 0.25f, 0.9f));
  ArtKeys::Dress(bubble, ArtKeys::EVENT_TAG);
  eng::Text& bubbleText = PopupPrefabs::AddText(bubble.GetTransform(), "Text", {0.f, 0.f}, {entryWidth - 40.f, 90.f});
  bubbleText.SetAlignment(eng::TextAnchor::MiddleCenter);
  bubbleText.SetColor(eng::Color(1.f, 1.f, 1.f, 1.f));
  bubbleText.SetFontSize(36.f);

  auto& popup = root.AddComponent<Event_RankPopup>();
  if (isPrevious) {
    eng::Button& claim = PopupPrefabs::AddButton(panel, "ClaimButton", {200.f, -760.f}, {360.f, 110.f});
    eng::Text& claimLabel = PopupPrefabs::AddText(claim.GetTransform(), "Label", {0.f, 0.f}, {330.f, 90.f});
    claimLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
    claimLabel.SetFontSize(40.f);
    claimLabel.SetText(ScriptLocalization::Common::Common_Get_Reward());
    // The listener keeps a handle, so a click that arrives after the popup is destroyed does
    // nothing.
    eng::Ref<Event_RankPopup> ref(&popup);
    claim.onClick.AddListener([ref] {
      if (ref) ref->OnClickGetReward();
    });
  } else {
    PopupPrefabs::AddCloseButton(panel);
  }
  // InitializeRankList chooses the running or the ended list by this flag, so it has to be set
  // before the popup starts.
  popup.isPrevious = isPrevious;
  popup.rankItemAsset = &asset.GetGameObject();
  popup.rankItemParent = &content;
  popup.coinIcon = &coin;
  popup.reward = &next;
  popup.coinProgress = &slider;
  popup.coinCountText = &count;
  popup.leftTimeText = &time;
  popup.myRankItem = &mine;
  popup.rankEnterInfo = &bubble.GetGameObject();
  popup.rankEnterInfoText = &bubbleText;
  popup.roomEnterBtn = &room;
  return root;
}
