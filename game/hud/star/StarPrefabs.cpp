/*
 * Registers the builders of the star popups and their parts, and builds the upgrade popup with its
 * cards and its power-up token. Each builder makes its objects in code, then stores references to
 * them in the component that will use them. UpgradePopup::Build calls the card and token builders
 * directly, so their child names and components must fit what it looks up afterwards. Model
 * pictures pair a WorldImage with a camera that sees a single layer, and the layer decides which
 * model a picture shows.
 */
#include "game/hud/star/StarPrefabs.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/Const.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/StarRewardData.h"
#include "game/drops/UIParticleManager.h"
#include "game/hud/profile/MyProfileView.h"
#include "game/hud/star/StarGrade.h"
#include "game/hud/star/StarLvUpPopup.h"
#include "game/hud/star/StarRewardPopup.h"
#include "game/hud/star/UpgradeCard.h"
#include "game/hud/star/UpgradePopup.h"
#include "game/stage/Drill.h"
#include "game/stage/DrillModuleChecker.h"
#include "game/stage/StageManager.h"
#include "game/tutorial/ContentsOpenPopup.h"
#include "engine/assets/Localization.h"
#include "game/core/ScriptLocalization.h"
#include "game/ui/AnimEvent.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/CacheManager.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/WorldImage.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

// A key that is already registered keeps its builder, so calling this twice changes nothing and an
// earlier registration wins.
void StarPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(UpgradePopup::KEY, &UpgradePopup::Build);
  add(UpgradePopup::CARD_KEY, &UpgradePopup::BuildCard);
  add(UpgradePopup::TOKEN_KEY, &UpgradePopup::BuildPowerUpToken);
  add(StarRewardPopup::KEY, &StarRewardPopup::Build);
  add("StarRewardCard", &StarRewardPopup::BuildCard);
  add(StarLvUpPopup::KEY, &StarLvUpPopup::Build);
  add(ContentsOpenPopup::KEY, &ContentsOpenPopup::Build);
}

// ---- The upgrade popup, its card and its power-up token ------------------------------------

namespace {

// A camera that renders one layer into a UI image; off until the window can draw into images.
eng::Camera& AddObjectCamera(eng::Transform& parent, const std::string& layerName) {
  // The camera is a child of the image it serves, so it lives and dies with it.
  eng::GameObject& go = eng::GameObject::Create("ObjectCamera", &parent);
  auto& camera = go.AddComponent<eng::Camera>();
  // The mask has one bit set: if Register returned layer 8, it would be 1 << 8 = 256, and objects
  // on other layers would not be drawn.
  camera.SetCullingMask(1 << eng::Layers::Register(layerName));
  camera.SetEnabled(false);
  return camera;
}

}  // namespace

// The parent is dereferenced, so it must not be null. Children are added from back to front, since
// a later sibling is drawn over an earlier one.
eng::GameObject& UpgradePopup::BuildCard(eng::Transform* parent) {
  // Top to bottom: the part's name, its model, the five grade stars and the price (or the
  // complete ribbon); a locked card is dimmed in its own shape under the lock.
  eng::Image& bg = PopupPrefabs::AddImage(*parent, CARD_KEY, {0.f, 0.f}, {300.f, 380.f});
  bg.SetColor(eng::Color(1.f, 0.97f, 0.9f, 1.f));
  ArtKeys::Dress(bg, CARD_ART);
  eng::GameObject& go = bg.GetGameObject();
  eng::Transform& rt = go.GetTransform();
  auto& card = go.AddComponent<UpgradeCard>();
  card.button = &go.AddComponent<eng::Button>();
  eng::Text& name = PopupPrefabs::AddText(rt, "PartName", {0.f, 150.f}, {260.f, 50.f});
  name.SetFontSize(34.f);
  name.SetFontStyle(eng::Text::FontStyle::Bold);
  name.SetAlignment(eng::TextAnchor::MiddleCenter);
  name.SetWordWrap(false);
  eng::RectTransform& iconRect = eng::RectTransform::Create("Icon", &rt);
  iconRect.SetSizeDelta({240.f, 170.f});
  iconRect.SetAnchoredPosition({0.f, 35.f});
  auto& icon = iconRect.GetGameObject().AddComponent<WorldImage>();
  // A card built alone watches the shared UI_LAYER; Build later narrows the mask to the card's own
  // part.
  icon.objectCamera = &AddObjectCamera(iconRect, UI_LAYER);
  card.icon = &icon;
  eng::RectTransform& gradeRect = eng::RectTransform::Create("Grade", &rt);
  gradeRect.SetSizeDelta({250.f, 48.f});
  gradeRect.SetAnchoredPosition({0.f, -82.f});
  auto& grade = gradeRect.GetGameObject().AddComponent<StarGrade>();
  for (int i = 0; i < 5; ++i) {
    // The centres run from -100 to 100 in steps of 50. Stars 46 wide leave gaps of 4, and the row
    // spans -123 to 123 inside the 250 wide rect.
    const eng::Vector2 at{-100.f + 50.f * static_cast<float>(i), 0.f};
    eng::Image& starBg = PopupPrefabs::AddImage(gradeRect, "StarBg_" + std::to_string(i), at, {46.f, 46.f});
    starBg.SetColor(eng::Color(0.6f, 0.55f, 0.5f, 1.f));
    ArtKeys::Dress(starBg, STAR_EMPTY_ART);
    // Both lists are filled in the same pass, so index i is the same place in each, which
    // StarGrade::SetGrade relies on. The filled star is added after its background and covers it.
    grade.starBgs.emplace_back(&starBg.GetGameObject());
    eng::Image& star = PopupPrefabs::AddImage(gradeRect, "Star_" + std::to_string(i), at, {46.f, 46.f});
    star.SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
    ArtKeys::Dress(star, STAR_ART);
    grade.stars.emplace_back(&star.GetGameObject());
  }
  card.grade = &grade;
  // The ribbon and the price share the same height, -145, so only one of them can be shown
  // readably at a time.
  eng::Image& clear = PopupPrefabs::AddImage(rt, "Clear", {0.f, -145.f}, {280.f, 70.f});
  clear.SetColor(eng::Color(0.3f, 0.7f, 0.3f, 1.f));
  ArtKeys::Dress(clear, COMPLETE_ART);
  // On the ribbon's band, between its folded tails.
  eng::Text& clearText = PopupPrefabs::AddText(clear.GetTransform(), "ClearText", {0.f, 4.f}, {224.f, 46.f});
  clearText.SetText(ScriptLocalization::Popup::Popup_Upgrade_Complete());
  clearText.SetFontSize(24.f);
  clearText.SetAlignment(eng::TextAnchor::MiddleCenter);
  clearText.SetWordWrap(false);
  clearText.SetColor(eng::Color::White());
  card.clear = &clear.GetGameObject();
  eng::Image& lock = PopupPrefabs::AddImage(rt, "LockIcon", {0.f, 0.f}, {300.f, 380.f});
  ArtKeys::Dress(lock, CARD_ART);
  // The lock uses the card's own art and size, so the dim follows the card's outline. The tint
  // comes after dressing so that this dark, 0.42 opaque colour is the final one.
  lock.SetColor(eng::Color(0.17f, 0.13f, 0.2f, 0.42f));
  lock.SetRaycastTarget(false);
  // A child of the dim, so switching off lockIcon hides both.
  eng::Image& padlock = PopupPrefabs::AddImage(lock.GetTransform(), "Lock", {0.f, 20.f}, {110.f, 128.f});
  padlock.SetColor(eng::Color(0.3f, 0.3f, 0.3f, 1.f));
  padlock.SetRaycastTarget(false);
  ArtKeys::Dress(padlock, LOCK_ART);
  card.lockIcon = &lock.GetGameObject();
  // The part's name stays readable over the lock's dim.
  name.GetTransform().SetAsLastSibling();
  eng::Image& coin = PopupPrefabs::AddImage(rt, "PriceIcon", {-80.f, -145.f}, {48.f, 48.f});
  coin.SetSpriteKey("item_Coin_A");
  card.priceIcon = &coin.GetGameObject();
  eng::Text& price = PopupPrefabs::AddText(rt, "PriceText", {25.f, -145.f}, {150.f, 50.f});
  price.SetFontSize(34.f);
  price.SetAlignment(eng::TextAnchor::MiddleLeft);
  price.SetWordWrap(false);
  card.priceText = &price;
  return go;
}

eng::GameObject& UpgradePopup::BuildPowerUpToken(eng::Transform* parent) {
  eng::Image& token = PopupPrefabs::AddImage(*parent, TOKEN_KEY, {0.f, 0.f}, {90.f, 90.f});
  token.SetColor(eng::Color(1.f, 0.45f, 0.2f, 1.f));
  ArtKeys::Dress(token, TOKEN_ART);
  // The token lets touches through to whatever lies under it.
  token.SetRaycastTarget(false);
  token.GetGameObject().AddComponent<eng::CanvasGroup>();
  return token.GetGameObject();
}

// Builds the panel from top to bottom, then the overlays on the root, and wires the component
// last, when all the objects it refers to exist.
eng::GameObject& UpgradePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true, false);
  {
    // "Show" and "Hide" as every popup; "Evolve" shows the part's new model halfway and ends
    // with EvolveDone.
    eng::AnimationClip show("Show", PopupPrefabs::SHOW_SECONDS);
    eng::AnimationClip hide("Hide", PopupPrefabs::HIDE_SECONDS);
    hide.AddEvent(PopupPrefabs::HIDE_SECONDS, "HideAnimDone");
    eng::AnimationClip evolve("Evolve", 1.5);
    // 0.75 is half of the 1.5 s clip and the second event sits at its very end; change the length
    // and both times together.
    evolve.AddEvent(0.75, "CheckModuleVisibility");
    evolve.AddEvent(1.5, "EvolveDone");
    auto& animator = root.AddComponent<eng::Animator>();
    animator.AddState("Show", std::move(show));
    animator.AddState("Hide", std::move(hide));
    animator.AddState("Evolve", std::move(evolve));
  }
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {720.f, 1400.f});
  PopupPrefabs::AddCloseButton(panel);
  // Top to bottom: the title, the profile with the attack, the drill, the star bar, the cards and
  // the unlimited upgrade.
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 640.f}, {440.f, 80.f});
  title.SetText(ScriptLocalization::Popup::Popup_Upgrade_Title());
  title.SetFontSize(52.f);
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  MyProfileView& profile = MyProfileView::Build(panel, false);
  // The view's transform may be a plain one; then it keeps its default place.
  if (auto* profileRect = dynamic_cast<eng::RectTransform*>(&profile.GetTransform()))
    profileRect->SetAnchoredPosition({-250.f, 500.f});
  eng::Text& atkLabel = PopupPrefabs::AddText(panel, "AtkLabel", {-50.f, 500.f}, {120.f, 60.f});
  atkLabel.SetText("ATK");
  atkLabel.SetAlignment(eng::TextAnchor::MiddleRight);
  eng::Text& atk = PopupPrefabs::AddText(panel, "AtkText", {150.f, 500.f}, {220.f, 60.f});
  atk.SetAlignment(eng::TextAnchor::MiddleLeft);
  atk.SetWordWrap(false);
  // The drill seen whole, and the second model whose parts the cards show.
  eng::RectTransform& drillRect = eng::RectTransform::Create("DrillImage", &panel);
  drillRect.SetSizeDelta({360.f, 230.f});
  drillRect.SetAnchoredPosition({40.f, 350.f});
  auto& drillImage = drillRect.GetGameObject().AddComponent<WorldImage>();
  drillImage.objectCamera = &AddObjectCamera(drillRect, UI_LAYER);
  eng::GameObject& drillContainer = eng::GameObject::Create("InGameDrillContainer", &root.GetTransform());
  // The two model containers stand 10000 units apart and far below the popup, so the models do not
  // overlap each other or the interface. They belong to the root, not the panel, and go away with
  // the popup.
  drillContainer.GetTransform().SetLocalPosition({0.f, -10000.f, 0.f});
  eng::GameObject& cardsDrillContainer = eng::GameObject::Create("InGameDrillForCardsContainer", &root.GetTransform());
  cardsDrillContainer.GetTransform().SetLocalPosition({0.f, -20000.f, 0.f});
  // The star slider toward the next star reward, and where the flying star lands.
  eng::RectTransform& sliderRect = eng::RectTransform::Create("MyStarSlider", &panel);
  sliderRect.SetSizeDelta({520.f, 30.f});
  sliderRect.SetAnchoredPosition({30.f, 205.f});
  sliderRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.55f, 0.5f, 0.45f, 1.f));
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
  fill.Stretch();
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  slider.SetFillRect(&fill);
  // The slider only displays progress; the player cannot drag it.
  slider.SetInteractable(false);
  // Sits over the bar's left end: the bar starts at 30 - 260 = -230, and the star spans -296 to
  // -224.
  eng::Image& starTarget = PopupPrefabs::AddImage(panel, "StarTarget", {-260.f, 205.f}, {72.f, 72.f});
  starTarget.SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  ArtKeys::Dress(starTarget, STAR_ART);
  // The four cards, Body first.
  eng::RectTransform& cards = eng::RectTransform::Create("Cards", &panel);
  cards.SetSizeDelta({640.f, 780.f});
  cards.SetAnchoredPosition({0.f, -205.f});
  auto& grid = cards.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  // Two columns need 2 x 300 + 20 = 620 of the 640 width, and two rows 2 x 380 + 20 = 780, exactly
  // the height. A fifth card would start a third row and run over the button below.
  grid.SetCellSize({300.f, 380.f});
  grid.SetSpacing({20.f, 20.f});
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(2);
  std::vector<eng::Ref<UpgradeCard>> cardList;
  // This order is also the order of cardList and of the children in the grid.
  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
    eng::GameObject& cardObject = BuildCard(&cards);
    const std::string partName(EnumToString(part));
    // BuildCard gives each card the same name, so the part's name is added to tell them apart.
    cardObject.SetName("Card_" + partName);
    // Finds the text by the child name set in BuildCard; if that name changes, the card silently
    // stays without a title.
    if (eng::Transform* nameObject = cardObject.GetTransform().Find("PartName"))
      if (auto* name = nameObject->GetGameObject().GetComponent<eng::Text>())
        name->SetText(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty("Name/Part_" + partName));
    // Not checked for null, because BuildCard adds this component to each card it makes.
    auto* card = cardObject.GetComponent<UpgradeCard>();
    card->parts = part;
    if (WorldImage* icon = card->GetIcon())
      if (eng::Camera* camera = icon->ObjectCamera())
        camera->SetCullingMask(1 << eng::Layers::Register(std::string(UI_LAYER) + "_" + partName));
    cardList.emplace_back(card);
  }
  // The unlimited upgrade, shown once every card is at level 5.
  eng::Button& infinity = PopupPrefabs::AddButton(panel, "InfinityUpgradeButton", {0.f, -645.f}, {420.f, 90.f});
  eng::Text& infinityLabel = PopupPrefabs::AddText(infinity.GetTransform(), "Label", {-100.f, 0.f}, {190.f, 70.f});
  infinityLabel.SetText("ATK UP");
  infinityLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  eng::Text& infinityCost = PopupPrefabs::AddText(infinity.GetTransform(), "CostText", {100.f, 0.f}, {190.f, 70.f});
  infinityCost.SetAlignment(eng::TextAnchor::MiddleCenter);
  infinityCost.SetFontStyle(eng::Text::FontStyle::Bold);
  // Starts hidden; the button lies below the cards, which end at -205 - 390 = -595, while its top
  // edge is at -600.
  infinity.GetGameObject().SetActive(false);
  // A second animator, on the panel, so that the view's states run apart from the root's Show,
  // Hide and Evolve.
  auto& view = panel.GetGameObject().AddComponent<eng::Animator>();
  view.AddState("Idle", eng::AnimationClip("Idle", 0.0));
  view.AddState("Show", eng::AnimationClip("Show", 0.4));
  view.AddState("InfinityIdle", eng::AnimationClip("InfinityIdle", 0.0));
  // Centred on the drill picture and larger by 20 at each side and 15 at top and bottom; off until
  // it is needed.
  eng::Image& effect = PopupPrefabs::AddImage(panel, "UpgradeEffect", {40.f, 350.f}, {400.f, 260.f});
  effect.SetColor(eng::Color(1.f, 1.f, 0.8f, 0.25f));
  effect.SetRaycastTarget(false);
  effect.GetGameObject().SetActive(false);
  // Blocks every touch once a purchase has reached a star reward.
  eng::RectTransform& blocker = eng::RectTransform::Create("PreventTouch", &root.GetTransform());
  blocker.Stretch();
  // The image is fully transparent but remains a raycast target, which is what catches the
  // touches. It is added after the panel, so it lies above the panel's buttons.
  blocker.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.f, 0.f, 0.f, 0.f));
  blocker.GetGameObject().SetActive(false);
  eng::RectTransform& particles = eng::RectTransform::Create("ParticleCanvas", &root.GetTransform());
  particles.Stretch();
  auto& particleCanvas = particles.GetGameObject().AddComponent<eng::Canvas>();
  particleCanvas.SetOverrideSorting(true);
  eng::GameObject& token = BuildPowerUpToken(&root.GetTransform());
  // Kept inactive because it serves as the popup's powerUpPrefab and is not a visible part of the
  // layout.
  token.SetActive(false);

  auto& popup = root.AddComponent<UpgradePopup>();
  popup.myProfileView = &profile;
  popup.myStarSlider = &slider;
  popup.atkText = &atk;
  popup.upgradeEffect = &effect.GetGameObject();
  // Yields null if the transform is not a RectTransform, so readers of starTarget must allow for
  // an empty reference.
  popup.starTarget = dynamic_cast<eng::RectTransform*>(&starTarget.GetTransform());
  // The local list is empty after the move; cards must be added before this point.
  popup.cardList = std::move(cardList);
  popup.particleCanvas = &particleCanvas;
  popup.powerUpPrefab = &token;
  popup.inGameDrillContainer = &drillContainer;
  popup.inGameDrillForCardsContainer = &cardsDrillContainer;
  popup.drillImage = &drillImage;
  popup.infinityUpgradeButton = &infinity;
  popup.infinityUpgradeCostText = &infinityCost;
  popup.preventTouch = &blocker.GetGameObject();
  popup.upgradeViewAnimator = &view;
  return root;
}
