#include "game/hud/UI_Stage.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/hud/HudStageRules.h"
#include "game/services/GameServices.h"
#include "game/stage/CurrentDiceMultiplier.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/RollDiceMultButton.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"
#include "game/stage/StageScene.h"

#include <fmt/format.h>

#include <memory>

namespace {

eng::Text& AddLabel(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  auto& text = rt.GetGameObject().AddComponent<eng::Text>();
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  return text;
}

// The roll button's animator: one state per button state, entered by the trigger of its name.
void AddButtonAnimator(eng::GameObject& go) {
  auto& animator = go.AddComponent<eng::Animator>();
  for (const char* name : {RollDiceButton::Normal, RollDiceButton::Pressed, RollDiceButton::Hold, RollDiceButton::Wait}) {
    animator.AddState(name, eng::AnimationClip(name, 0.1, true));
    animator.AddTrigger(name);
  }
  for (const char* name : {RollDiceButton::Normal, RollDiceButton::Pressed, RollDiceButton::Hold, RollDiceButton::Wait})
    animator.AddTransition({eng::Animator::kAnyState, name, {eng::AnimatorCondition::If(name)}, std::nullopt, true});
}

}  // namespace

RollDiceButton* UI_Stage::GetDiceButton() const { return diceButton.TryGet(); }

eng::GameObject* UI_Stage::GetCoinText() const {
  eng::Text* text = coinText.TryGet();
  return text ? &text->GetGameObject() : nullptr;
}

eng::GameObject* UI_Stage::GetBoostHud(E_BoostType) const { return nullptr; }

eng::GameObject* UI_Stage::GetEventHud(const std::string& eventKey) const {
  if (eventKey.empty()) return nullptr;
  eng::GameObject* found = nullptr;
  const eng::GameObject& self = GetGameObject();
  self.VisitDepthFirst([&](eng::GameObject& go) {
    if (&go == &self || go.Name().find(eventKey) == std::string::npos) return false;
    found = &go;
    return true;
  });
  return found;
}

eng::Task<void> UI_Stage::HandleDiceRoll() {
  if (StageManager* sm = StageManager::Instance()) co_await sm->HandleDiceRollAsync();
}

void UI_Stage::Awake() {
  StageRules::Use(std::make_shared<HudStageRules>());
  WireRollButton();
}

void UI_Stage::WireRollButton() {
  if (RollDiceButton* button = diceButton.TryGet()) {
    eng::Ref<UI_Stage> self(this);
    button->SetOnClickAction([self] {
      if (self) self->HandleDiceRoll().Forget();
    });
    button->SetAutoStop(true);
  }
}

void UI_Stage::Start() {
  GameServices* services = GameServices::TryGet();
  if (!services) return;
  UserDataSystem& uds = services->UserDataSys();
  if (eng::Text* label = stageLabel.TryGet())
    label->SetText(fmt::format("Stage {0}", uds.userData ? uds.GetCurrentStage() : 0));
  if (uds.userData) {
    uds.Reactive.GetItem(E_ItemType::Coin_A)
        .Subscribe([this](const LargeNumber& coins) {
          if (eng::Text* text = coinText.TryGet()) text->SetText(coins.ToString());
        })
        .AddTo(*this);
    uds.Reactive.GetItem(E_ItemType::Shield)
        .Subscribe([this](const LargeNumber& shields) {
          if (eng::Text* text = shieldText.TryGet()) text->SetText(shields.ToString());
        })
        .AddTo(*this);
  }
}

UI_Stage& UI_Stage::Build() {
  eng::GameObject* canvas = eng::GameObject::Find(StageScene::CANVAS_NAME);
  return Build(canvas ? &canvas->GetTransform() : nullptr);
}

UI_Stage& UI_Stage::Build(eng::Transform* parent) {
  eng::RectTransform& root = eng::RectTransform::Create(NAME, parent);
  root.Stretch();

  eng::RectTransform& top = eng::RectTransform::Create("TopHud", &root);
  top.SetSizeDelta({1000.f, 140.f});
  top.SetAnchoredPosition({0.f, 860.f});
  eng::Text& coins = AddLabel(top, "CoinText", {-250.f, 0.f}, {400.f, 100.f});

  eng::Text& stage = AddLabel(root, "StageLabel", {0.f, 720.f}, {600.f, 100.f});

  eng::Text& shields = AddLabel(root, "ShieldCounter", {300.f, 720.f}, {200.f, 100.f});

  // The roll button: fill bar, "{0}/{1}", the regeneration timer and the hold hint.
  eng::RectTransform& rollRect = eng::RectTransform::Create("RollDiceButton", &root);
  rollRect.SetSizeDelta({420.f, 420.f});
  rollRect.SetAnchoredPosition({0.f, -620.f});
  eng::GameObject& rollGo = rollRect.GetGameObject();
  rollGo.AddComponent<eng::Image>().SetColor(eng::Color(0.95f, 0.55f, 0.2f, 1.f));
  AddButtonAnimator(rollGo);
  eng::RectTransform& barRect = eng::RectTransform::Create("LeftDiceCountProgress", &rollRect);
  barRect.SetSizeDelta({360.f, 36.f});
  barRect.SetAnchoredPosition({0.f, -150.f});
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &barRect);
  fill.Stretch();  // the slider moves its right anchor; the bar's height and left edge stay
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.3f, 0.75f, 0.3f, 1.f));
  auto& bar = barRect.GetGameObject().AddComponent<eng::Slider>();
  bar.SetFillRect(&fill);
  bar.SetInteractable(false);
  eng::Text& count = AddLabel(rollRect, "LeftDiceCountText", {0.f, -150.f}, {360.f, 60.f});
  eng::Text& timer = AddLabel(rollRect, "NextRegenDiceText", {0.f, -230.f}, {420.f, 60.f});
  eng::Text& hint = AddLabel(rollRect, "HoldForAutoDesc", {0.f, 150.f}, {420.f, 60.f});
  hint.SetText("Hold for auto roll");
  auto& roll = rollGo.AddComponent<RollDiceButton>();
  roll.leftDiceCountProgress = &bar;
  roll.leftDiceCountText = &count;
  roll.nextRegenDiceText = &timer;
  roll.holdForAutoDesc = &hint.GetGameObject();

  // The multiplier button and the label of the chosen multiplier.
  eng::RectTransform& multRect = eng::RectTransform::Create("RollDiceMultButton", &root);
  multRect.SetSizeDelta({180.f, 120.f});
  multRect.SetAnchoredPosition({330.f, -620.f});
  auto& multImage = multRect.GetGameObject().AddComponent<eng::Image>();
  multImage.SetColor(eng::Color(0.25f, 0.45f, 0.85f, 1.f));
  auto& multButtonWidget = multRect.GetGameObject().AddComponent<eng::Button>();
  eng::Text& multText = AddLabel(multRect, "MultText", {0.f, 0.f}, {180.f, 100.f});
  auto& mult = multRect.GetGameObject().AddComponent<RollDiceMultButton>();
  mult.multText = &multText;
  mult.bg = &multImage;
  eng::Ref<RollDiceMultButton> multRef(&mult);
  multButtonWidget.onClick.AddListener([multRef] {
    if (multRef) multRef->OnClick();
  });

  eng::Text& current = AddLabel(root, "CurrentDiceMultiplier", {0.f, -360.f}, {200.f, 80.f});
  current.GetGameObject().AddComponent<CurrentDiceMultiplier>().diceMultiplierText = &current;

  auto& hud = root.GetGameObject().AddComponent<UI_Stage>();
  hud.diceButton = &roll;
  hud.shieldMoveTarget = &shields.GetGameObject();
  hud.coinText = &coins;
  hud.shieldText = &shields;
  hud.stageLabel = &stage;
  // Awake ran inside AddComponent, before the fields were set.
  hud.WireRollButton();
  return hud;
}
