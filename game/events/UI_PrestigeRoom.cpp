/*
 * Builds the prestige room scene and keeps its HUD current. BuildScene creates the widgets and the
 * animator and hands references to the component; Start then hooks a one-second timer and the
 * animator's backdrop event and draws everything once. After that the timer refreshes only the
 * time left, while UpdateUI redraws the whole HUD. The grade-up flow and the drawing share
 * upgradeOldGrade: from 0 up it holds the old backdrop in place, and -1 means the player's live
 * grade is shown.
 */
#include "game/events/UI_PrestigeRoom.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/EventRecord.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"
#include "game/events/EventWidgets.h"
#include "game/events/Event_RankItem.h"
#include "game/events/Event_RankUtils.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/ScreenCanvas.h"
#include "game/ui/TimeLeftText.h"

#include <algorithm>
#include <exception>

void UI_PrestigeRoom::Start() {
  eng::Ref<UI_PrestigeRoom> self(this);
  // Unscaled time keeps the countdown ticking when the game's time scale is zero. The callback
  // holds a Ref, so a tick after the room is destroyed does nothing, and a hidden room skips the
  // work.
  timer_ = eng::Observables::Interval(1.0, eng::TimeKind::Unscaled).Subscribe([self](const long&) {
    if (self && self->GetGameObject().ActiveInHierarchy()) self->UpdateLeftTime();
  });
  // The listener id is kept for OnDestroy; it stays -1 when there is no animator to listen to.
  if (eng::Animator* anim = animator.TryGet())
    animationListener_ = anim->AddEventListener(UPGRADE_BG_EVENT, [self](const eng::AnimationEvent&) {
      if (self) self->OnUpgradeBg();
    });
  UpdateUI();
}

void UI_PrestigeRoom::OnDestroy() {
  timer_.Dispose();
  // The animator may already be gone at teardown, and a negative id means no listener was added.
  if (eng::Animator* anim = animator.TryGet(); anim && animationListener_ >= 0)
    anim->RemoveEventListener(animationListener_);
}

// Grades outside the list take the nearest backdrop: with six sprites, grade 9 shows index 5 and
// grade -2 shows index 0. The empty list must return first, since std::clamp is undefined when its
// upper bound (-1 here) lies below the lower one.
void UI_PrestigeRoom::ShowBackground(int grade) {
  eng::Image* image = bgImage.TryGet();
  if (!image || bgList.empty()) return;
  const int last = static_cast<int>(bgList.size()) - 1;
  image->SetSprite(bgList[static_cast<std::size_t>(std::clamp(grade, 0, last))]);
}

void UI_PrestigeRoom::UpdateUI() {
  if (eng::Text* coins = coinCountText.TryGet())
    coins->SetText(AlphabeticNotationExtension::ToAlphabet(
        UserDataSystem::Current().GetItemCount(E_ItemType::Event_PrestigeClub_Medal)));
  // A pending grade-up wins over the live grade, so a redraw before the animation event does not
  // reveal the new backdrop early.
  ShowBackground(upgradeOldGrade >= 0 ? upgradeOldGrade : Event_RankUtils::GetMyVipGrade());
  if (eng::Text* next = nextDescText.TryGet())
    next->SetText(ComponentExtensions::ReplaceFirst(ScriptLocalization::Event::Popup_Event_Club_Info_Desc(), "{0}",
                                                    std::to_string(Event_RankUtils::GetNextTierCost())));
  // A failure while fetching or showing the rewards is logged and contained here, so the time left
  // below is still drawn.
  try {
    Event_RankItem::ShowRewards(rewardList, Event_RankUtils::GetRankRewards(1, 1));
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[UI_PrestigeRoom] Rewards not shown: ") + e.what());
  }
  UpdateLeftTime();
}

void UI_PrestigeRoom::UpdateLeftTime() {
  // Without a current record there is no end date to count down to, so the label falls back to the
  // no-time text.
  const EventRecord* record = Event_RankUtils::GetCurrentRecord();
  SetLeftTimeText(record ? TimeLeftText::Format(record->EndDate - TimeSystem::GetCurTime())
                         : std::string(TimeLeftText::NO_TIME));
}

void UI_PrestigeRoom::SetLeftTimeText(const std::string& text) {
  if (eng::Text* label = leftTimeText.TryGet()) label->SetText(text);
}

// The old grade must be stored before UpdateUI, which picks the backdrop from it. The delayed part
// runs as a detached task, and the new backdrop comes later through OnUpgradeBg.
void UI_PrestigeRoom::PlayGradeUpAnimation(int oldGrade) {
  upgradeOldGrade = oldGrade;
  UpdateUI();
  eng::Ref<UI_PrestigeRoom> self(this);
  // The lambda takes the room as a parameter rather than a capture. Parameters are copied into the
  // coroutine frame and survive the delay, whereas captures live in the temporary closure, which
  // is gone once this statement ends.
  [](eng::Ref<UI_PrestigeRoom> room) -> eng::Task<void> {
    co_await eng::Delay(GRADE_UP_DELAY_SECONDS);
    // The room can be destroyed during the delay, for example by leaving the scene.
    if (!room) co_return;
    if (eng::Animator* anim = room->animator.TryGet()) anim->Play(GRADE_UP_STATE, 0.0);
  }(self)
                                            .Forget();
}

void UI_PrestigeRoom::OnUpgradeBg() {
  // Asks for the live grade directly, because upgradeOldGrade still holds the old one. Resetting
  // it to -1 then lets later UpdateUI calls follow the live grade again.
  ShowBackground(Event_RankUtils::GetMyVipGrade());
  upgradeOldGrade = -1;
}

void UI_PrestigeRoom::OnClickExit() {
  try {
    SceneStackManager::Instance()->PopScene();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[UI_PrestigeRoom] Cannot leave the room: ") + e.what());
  }
}

void UI_PrestigeRoom::BuildScene(eng::Scene&) {
  eng::GameObject& cameraObject = eng::GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<eng::Camera>().SetOrthographic(true);

  eng::RectTransform& canvasRect = eng::RectTransform::Create("RoomCanvas");
  ScreenCanvas::Add(canvasRect);

  eng::RectTransform& root = eng::RectTransform::Create("UI_PrestigeRoom", &canvasRect);
  root.Stretch();
  eng::RectTransform& bgRect = eng::RectTransform::Create("Background", &root);
  bgRect.Stretch();
  eng::Image& bg = bgRect.GetGameObject().AddComponent<eng::Image>();
  bg.SetRaycastTarget(false);
  eng::Transform& t = root;
  // Over the grade's backdrop, from the top: the club's name, the medals, the time left; at the
  // foot the next grade's cost over a panel with the first place's rewards, and the way out. The
  // labels stand on tags so they read over every grade's sky.
  EventWidgets::AddTag(t, "Title", {0.f, 790.f}, {620.f, 100.f}, 56.f)
      .SetText(ScriptLocalization::Event::Popup_Event_Club_Btn());
  eng::Image& badge = PopupPrefabs::AddImage(t, "Badge", {0.f, 560.f}, {300.f, 300.f});
  badge.SetRaycastTarget(false);
  EventWidgets::DressBadge(badge, BADGE_EVENT_KEY);
  eng::Image& medal = PopupPrefabs::AddImage(t, "MedalIcon", {-110.f, 340.f}, {110.f, 110.f});
  medal.SetSpriteKey("Item_Event_PrestigeClub_Medal");
  medal.SetPreserveAspect(true);
  medal.SetRaycastTarget(false);
  eng::Text& medals = EventWidgets::AddTag(t, "CoinCountText", {70.f, 340.f}, {220.f, 80.f}, 48.f);
  eng::Text& time = EventWidgets::AddTag(t, "LeftTimeText", {0.f, 220.f}, {340.f, 70.f}, 38.f);
  eng::Text& next = EventWidgets::AddTag(t, "NextDescText", {0.f, -300.f}, {960.f, 80.f}, 34.f);
  eng::Image& shelf = PopupPrefabs::AddImage(t, "RewardPanel", {0.f, -520.f}, {960.f, 320.f});
  shelf.SetColor(eng::Color(0.96f, 0.93f, 0.86f, 1.f));
  ArtKeys::Dress(shelf, ArtKeys::POPUP_PANEL);
  std::vector<eng::Ref<Item_Article>> rewards;
  // Four slots spaced 220 apart and centred on the panel: x = -330, -110, 110 and 330.
  for (int i = 0; i < 4; ++i)
    rewards.emplace_back(&EventWidgets::AddArticle(shelf.GetTransform(), "Reward_" + std::to_string(i),
                                                   {-330.f + 220.f * static_cast<float>(i), 0.f}, 150.f, 40.f));
  eng::Button& exit = PopupPrefabs::AddButton(t, "ExitButton", {0.f, -790.f}, {360.f, 120.f});
  eng::Text& exitLabel = PopupPrefabs::AddText(exit.GetTransform(), "Label", {0.f, 0.f}, {320.f, 100.f});
  exitLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  exitLabel.SetFontSize(44.f);
  exitLabel.SetText(ScriptLocalization::Common::Common_Tab_Exit());

  eng::AnimationClip idle("Idle", 0.1, true);
  eng::AnimationClip gradeUp(GRADE_UP_STATE, GRADE_UP_SECONDS);
  // The event sits at half the clip, 1.2 x 0.5 = 0.6 s. With the 1.5 s delay before the state
  // plays, the new backdrop appears about 2.1 s after PlayGradeUpAnimation is called.
  gradeUp.AddEvent(GRADE_UP_SECONDS * 0.5, UPGRADE_BG_EVENT);
  eng::Animator& anim = root.GetGameObject().AddComponent<eng::Animator>();
  anim.AddState("Idle", std::move(idle));
  anim.AddState(GRADE_UP_STATE, std::move(gradeUp));
  // The way back to Idle is set up with an exit time and no condition, so the component never has
  // to send the animator back itself.
  eng::AnimatorTransition back;
  back.from = GRADE_UP_STATE;
  back.to = "Idle";
  back.exitTime = 1.0;
  anim.AddTransition(std::move(back));

  // Start and UpdateUI read the fields filled below, so they have to be set before the component
  // starts. An unset widget reference is skipped when drawing rather than failing.
  auto& room = root.GetGameObject().AddComponent<UI_PrestigeRoom>();
  room.coinCountText = &medals;
  room.leftTimeText = &time;
  room.nextDescText = &next;
  // The position in the list is the grade, so the sprites must be added in ascending order, from 0
  // to 5.
  for (int g = 0; g < GRADE_BACKGROUNDS; ++g)
    room.bgList.push_back(eng::SpriteRegistry::Get().Get("bg_prestige_room_" + std::to_string(g)));
  room.bgImage = &bg;
  room.rewardList = std::move(rewards);
  room.animator = &anim;
  eng::Ref<UI_PrestigeRoom> ref(&room);
  exit.onClick.AddListener([ref] {
    if (ref) ref->OnClickExit();
  });
}
