/*
 * Builds the star level-up popup, fills it from the current star count and flies its star to a
 * target. Build creates the objects and stores references to them in the component; Start then
 * reads those references to set up the particle canvas and the texts. MoveStar runs later, when
 * the caller asks for it, and reports the end of the flight through its callback. Missing pieces
 * are skipped, so a partly wired popup still runs.
 */
#include "game/hud/star/StarLvUpPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/StarRewardData.h"
#include "game/hud/star/StarRewardCard.h"
#include "game/ui/AnimEvent.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/E_AtlasType.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SpinForever.h"

#include <fmt/format.h>
#include <string>

void StarLvUpPopup::Start() {
  PopupRoot::Start();
  if (eng::Canvas* canvas = particleCanvas.TryGet()) {
    // The layer is defined before the canvas refers to it by name.
    eng::SortingLayer::Define("Popup");
    canvas->SetSortingLayerName("Popup");
    canvas->SetVertexColorAlwaysGammaSpace(true);
  }
  ShowLevel();
}

// Reads the star count once, when the popup starts; a later change of the count does not update
// the texts. Without a current UserDataSystem nothing is written.
void StarLvUpPopup::ShowLevel() {
  UserDataSystem* data = UserDataSystem::TryCurrent();
  if (!data) return;
  const int stars = data->GetUD().StarCount;
  auto& terms = eng::Engine::Get().Service<eng::Localization>();
  if (eng::Text* t = levelText.TryGet()) t->SetText(fmt::format("{0}", stars));
  if (eng::Text* t = levelDescText.TryGet()) {
    std::string pattern = terms.TranslateOrEmpty(LEVEL_TERM);
    if (pattern.empty()) pattern = "Level {0}";
    // Plain text replacement, not fmt, so a translation with other braces or no placeholder cannot
    // throw. With 12 stars "Level {0}" becomes "Level 12"; only the first placeholder is filled.
    if (const auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, std::to_string(stars));
    t->SetText(pattern);
  }
  // The bonus this level reaches: the first star reward row of exactly this star count.
  const GameData::StarRewardData* reached = nullptr;
  // Only an exact match counts: with rows at 5 and 10 stars, a count of 7 reaches no bonus. Null
  // rows are skipped, and of two rows with the same count the first one is used.
  if (const auto& rows = GameData::StarRewardData::StarRewardDataList.Get())
    for (const auto& row : *rows)
      if (row && row->star_count == stars) {
        reached = row.get();
        break;
      }
  // The icon and the name are children of this object, so switching it off hides the whole reward
  // line. The return below also keeps a null row from being read.
  if (eng::GameObject* go = rewardObj.TryGet()) go->SetActive(reached != nullptr);
  if (!reached) return;
  if (eng::Text* t = rewardText.TryGet())
    t->SetText(terms.TranslateOrEmpty("Name/" + std::string(EnumToString(reached->bonus_type))));
  if (eng::Image* image = rewardImage.TryGet())
    if (AtlasManager* atlases = AtlasManager::GetInstance())
      if (eng::SpritePtr sprite = atlases->GetSprite(E_AtlasType::AccountBonus, StarRewardCard::BonusSpriteName(*reached)))
        image->SetSprite(sprite);
}

// All three tweens run together for MOVE_SECONDS. The star ends at scale 0 and is not scaled back
// here, and the count on it shrinks with it.
void StarLvUpPopup::MoveStar(eng::Vector3 targetPos, std::function<void()> onMoveFinish) {
  eng::GameObject* star = starObj.TryGet();
  if (!star) {
    // With no star to fly, the callback runs at once, before this method returns, so the caller's
    // next step still happens.
    if (onMoveFinish) onMoveFinish();
    return;
  }
  eng::Transform& t = star->GetTransform();
  moveSequence = eng::Tweens::NewSequence();
  moveSequence.Append(eng::Tweens::Move(t, targetPos, MOVE_SECONDS).SetEase(eng::Ease::InBack));
  // Join runs this beside the move; with Append the three would play one after another and take
  // 2.25 s instead of 0.75 s. The 720 degrees are two full turns, which FastBeyond360 keeps from
  // being cut to the shortest rotation.
  moveSequence.Join(eng::Tweens::Rotate(t, {0.f, 0.f, 720.f}, MOVE_SECONDS, eng::RotateMode::FastBeyond360)
                        .SetEase(eng::Ease::Linear));
  moveSequence.Join(eng::Tweens::Scale(t, 0.f, MOVE_SECONDS).SetEase(eng::Ease::InOutQuad));
  // The link ties the sequence to the popup's object, which owns the star being moved.
  moveSequence.SetLink(GetGameObject());
  if (onMoveFinish) moveSequence.OnComplete(std::move(onMoveFinish));
}

eng::GameObject& StarLvUpPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, false, false);
  // "Show" raises OnShowEnd through the AnimEvent at its end.
  eng::AnimationClip show("Show", SHOW_SECONDS);
  // Placed at the clip's full length, so the event comes when the show animation is over. If
  // SHOW_SECONDS changes, both move together.
  show.AddEvent(SHOW_SECONDS, "CallCb", SHOW_END_CALLBACK);
  eng::AnimationClip hide("Hide", PopupPrefabs::HIDE_SECONDS);
  hide.AddEvent(PopupPrefabs::HIDE_SECONDS, "HideAnimDone");
  auto& animator = root.AddComponent<eng::Animator>();
  animator.AddState("Show", std::move(show));
  animator.AddState("Hide", std::move(hide));
  root.AddComponent<AnimEvent>();
  // No close button and no closing backdrop: the star's flight hands over to the star track,
  // which pays the rewards the new level reached; closing before would leave them unpaid.
  eng::Transform& t = root.GetTransform();
  eng::RectTransform& particles = eng::RectTransform::Create("ParticleCanvas", &t);
  particles.Stretch();
  auto& canvas = particles.GetGameObject().AddComponent<eng::Canvas>();
  canvas.SetOverrideSorting(true);
  // The glow behind the star turns slowly for as long as the popup lives.
  eng::Image& burst = PopupPrefabs::AddImage(particles, "Burst", {0.f, 80.f}, {900.f, 900.f});
  burst.SetColor(eng::Color(1.f, 0.9f, 0.45f, 0.5f));
  burst.SetRaycastTarget(false);
  ArtKeys::Dress(burst, BURST_ART);
  // At 20 degrees a second a full turn takes 18 s.
  burst.GetGameObject().AddComponent<SpinForever>().degreesPerSecond = -20.f;
  eng::Text& title = PopupPrefabs::AddText(t, "Title", {0.f, 520.f}, {900.f, 130.f});
  title.SetText(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(TITLE_TERM));
  title.SetFontSize(96.f);
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetColor(eng::Color(1.f, 0.89f, 0.42f, 1.f));
  eng::Image& star = PopupPrefabs::AddImage(t, "Star", {0.f, 80.f}, {480.f, 480.f});
  star.SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  star.SetRaycastTarget(false);
  ArtKeys::Dress(star, STAR_ART);
  // The new star count on the star, so that it flies with it.
  eng::Text& level = PopupPrefabs::AddText(star.GetTransform(), "LevelText", {0.f, -20.f}, {220.f, 150.f});
  level.SetFontSize(110.f);
  level.SetAlignment(eng::TextAnchor::MiddleCenter);
  level.SetWordWrap(false);
  level.SetColor(eng::Color(0.17f, 0.13f, 0.2f, 1.f));
  eng::Text& desc = PopupPrefabs::AddText(t, "LevelDescText", {0.f, -250.f}, {800.f, 100.f});
  desc.SetFontSize(72.f);
  desc.SetAlignment(eng::TextAnchor::MiddleCenter);
  desc.SetColor(eng::Color::White());
  // What the level reaches: the bonus's picture and name.
  eng::Image& rewardBg = PopupPrefabs::AddImage(t, "Reward", {0.f, -440.f}, {760.f, 180.f});
  rewardBg.SetColor(eng::Color(0.f, 0.f, 0.f, 0.45f));
  rewardBg.SetRaycastTarget(false);
  eng::Image& rewardImage = PopupPrefabs::AddImage(rewardBg.GetTransform(), "RewardIcon", {-270.f, 0.f}, {150.f, 150.f});
  rewardImage.SetPreserveAspect(true);
  eng::Text& rewardText = PopupPrefabs::AddText(rewardBg.GetTransform(), "RewardText", {80.f, 0.f}, {520.f, 150.f});
  rewardText.SetFontSize(48.f);
  rewardText.SetAlignment(eng::TextAnchor::MiddleLeft);
  rewardText.SetColor(eng::Color::White());
  // Start, ShowLevel and MoveStar find their objects only through these references; one left unset
  // makes its step do nothing, without an error.
  auto& popup = root.AddComponent<StarLvUpPopup>();
  popup.starObj = &star.GetGameObject();
  popup.particleCanvas = &canvas;
  popup.levelText = &level;
  popup.levelDescText = &desc;
  popup.rewardObj = &rewardBg.GetGameObject();
  popup.rewardImage = &rewardImage;
  popup.rewardText = &rewardText;
  return root;
}
