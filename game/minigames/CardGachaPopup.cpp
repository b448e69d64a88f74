#include "game/minigames/CardGachaPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/core/ScriptLocalization.h"
#include "game/minigames/Event_CollectionCard.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

namespace {

eng::SpritePtr Named(const std::vector<eng::SpritePtr>& sprites, const std::string& name) {
  for (const auto& sprite : sprites)
    if (sprite && sprite->name == name) return sprite;
  return nullptr;
}

}  // namespace

void CardGachaPopup::Start() {
  PopupRoot::Start();
  if (eng::GameObject* book = bookObj.TryGet()) book->SetActive(false);
}

void CardGachaPopup::SetPackList(Pack targetPack, bool isFirstPack) {
  pack = std::move(targetPack);
  isFirstCardPack = isFirstPack;
  const std::string name = EnumToString(pack.first);
  if (eng::Image* head = packHeadImage.TryGet()) head->SetSprite(Named(packHeadImages, name + "_Head"));
  if (eng::Image* body = packBodyImage.TryGet()) body->SetSprite(Named(packBodyImages, name + "_Body"));
  if (isFirstCardPack)
    if (eng::Button* skip = skipBtn.TryGet()) skip->GetGameObject().SetActive(false);
  if (pack.second.empty()) {
    // Nothing to reveal: the flow must not wait for a reveal that never comes.
    eng::Log::Warning("[CardGachaPopup] The {0} pack holds no card; closing", name);
    OnClickClose();
  }
}

void CardGachaPopup::SetCardInfo() {
  if (pack.second.empty() || IsClosing()) return;
  if (!isFirstCardPack)
    if (eng::Button* skip = skipBtn.TryGet()) skip->SetInteractable(true);
  Card next = pack.second.front();
  pack.second.pop_front();
  if (Event_CollectionCard* big = card.TryGet()) big->SetData(next);
  if (currentCardIndex < static_cast<int>(packResult.size()))
    if (Event_CollectionCard* slot = packResult[static_cast<size_t>(currentCardIndex)].TryGet()) {
      slot->GetGameObject().SetActive(true);
      slot->SetData(next);
    }
  if (eng::GameObject* back = nextCardBack.TryGet()) back->SetActive(!pack.second.empty());
  ++currentCardIndex;
}

void CardGachaPopup::OpenNextCard() {
  if (IsClosing()) return;
  eng::Animator* anim = GetAnimator();
  if (!pack.second.empty()) {
    if (anim) anim->SetTrigger(SHOW);
    return;
  }
  if (anim) anim->SetTrigger(END);
  if (!isAnimatingToBook) AnimateCardsToBook().Forget();
}

void CardGachaPopup::OnClickSkip() {
  if (isFirstCardPack || isSkipping || IsClosing()) return;
  isSkipping = true;
  if (eng::Button* skip = skipBtn.TryGet()) skip->SetInteractable(false);
  while (!pack.second.empty()) {
    Card next = pack.second.front();
    pack.second.pop_front();
    if (currentCardIndex < static_cast<int>(packResult.size()))
      if (Event_CollectionCard* slot = packResult[static_cast<size_t>(currentCardIndex)].TryGet()) {
        slot->GetGameObject().SetActive(true);
        slot->SetData(next);
      }
    ++currentCardIndex;
  }
  if (eng::Animator* anim = GetAnimator()) anim->Play("Idle", 0.0);
  if (Event_CollectionCard* big = card.TryGet()) big->GetGameObject().SetActive(false);
  if (eng::GameObject* back = nextCardBack.TryGet()) back->SetActive(false);
  if (!isAnimatingToBook) AnimateCardsToBook().Forget();
}

void CardGachaPopup::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "SetCardInfo")
    SetCardInfo();
  else if (event.functionName == "OpenNextCard")
    OpenNextCard();
  else
    PopupRoot::OnAnimationEvent(event);
}

eng::Task<void> CardGachaPopup::AnimateCardsToBook() {
  if (isAnimatingToBook) co_return;
  isAnimatingToBook = true;
  eng::Ref<CardGachaPopup> self(this);
  try {
    co_await Flight();
  } catch (const std::exception& e) {
    // (A flight cut short while the popup stays is a failure too.)
    if (!self) co_return;
    eng::Log::Error(fmt::format("AnimateCardsToBook Error: {0}", e.what()));
    if (CardGachaPopup* popup = self.TryGet()) {
      popup->isAnimatingToBook = false;
      popup->OnClickClose();
    }
    co_return;
  }
  if (CardGachaPopup* popup = self.TryGet()) popup->isAnimatingToBook = false;
}

eng::Task<void> CardGachaPopup::Flight() {
  const eng::CancellationToken token = DestroyToken();
  for (auto& fitter : fitters)
    if (eng::LayoutGroup* f = fitter.TryGet()) f->SetEnabled(false);
  co_await eng::Delay((isSkipping ? FLIGHT_WAIT_SKIP_MS : FLIGHT_WAIT_MS) / 1000.0, token);
  std::vector<eng::Ref<Event_CollectionCard>> flying;
  for (int i = 0; i < currentCardIndex && i < static_cast<int>(packResult.size()); ++i)
    if (Event_CollectionCard* slot = packResult[static_cast<size_t>(i)].TryGet();
        slot && slot->GetGameObject().ActiveSelf())
      flying.emplace_back(slot);
  eng::GameObject* book = bookObj.TryGet();
  if (flying.empty() || !book || !dynamic_cast<eng::RectTransform*>(&book->GetTransform())) {
    // Nothing can fly: the popup closes all the same, so the pack flow goes on.
    eng::Log::Warning("[CardGachaPopup] No card can fly into the album; closing");
    OnClickClose();
    co_return;
  }
  eng::Ref<eng::GameObject> bookRef(book);
  book->SetActive(true);
  book->GetTransform().SetLocalScale(eng::Vector3(0.f));
  const eng::Tween bookPop = eng::Tweens::Scale(book->GetTransform(), 1.f, static_cast<float>(BOOK_POP_SECONDS))
                                .SetEase(eng::Ease::OutBack)
                                .SetLink(*book);
  co_await bookPop.AwaitCompletion();
  co_await eng::Delay(BEFORE_CARDS_MS / 1000.0, token);
  eng::Canvas* canvas = eng::Canvas::Of(GetGameObject());
  for (auto& ref : flying) {
    Event_CollectionCard* flyer = ref.TryGet();
    if (!flyer) continue;
    auto* rt = dynamic_cast<eng::RectTransform*>(&flyer->GetTransform());
    if (!rt) continue;
    const eng::Vector3 from = rt->Position();
    const eng::Vector3 scale = rt->LocalScale();
    rt->SetParent(canvas ? &canvas->GetTransform() : &GetTransform(), true);
    rt->SetPosition(from);
    eng::Sequence flight = eng::Tweens::NewSequence();
    flight.Append(eng::Tweens::Move(*rt, bookRef->GetTransform().Position(), static_cast<float>(CARD_FLIGHT_SECONDS))
                      .SetEase(eng::Ease::InBack));
    flight.Join(
        eng::Tweens::Scale(*rt, scale * 0.25f, static_cast<float>(CARD_FLIGHT_SECONDS)).SetEase(eng::Ease::InBack));
    flight.SetLink(flyer->GetGameObject());
    co_await flight.AwaitCompletion();
    eng::Tweens::PunchScale(bookRef->GetTransform(), eng::Vector3(0.15f), 0.25f, 3, 0.5f).SetLink(*bookRef);
    if (Event_CollectionCard* done = ref.TryGet()) done->GetGameObject().SetActive(false);
    co_await eng::Delay(AFTER_CARD_MS / 1000.0, token);
  }
  co_await eng::Delay(BEFORE_CLOSE_MS / 1000.0, token);
  OnClickClose();
}

eng::GameObject& CardGachaPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, false, false);
  // The reveal: "Show" (face up at 0.6 s, on at its end), "Idle", "End", and "Hide" for the close.
  auto& animator = root.AddComponent<eng::Animator>();
  eng::AnimationClip show("Show", SHOW_STATE_SECONDS);
  show.AddEvent(REVEAL_SECONDS, "SetCardInfo");
  show.AddEvent(SHOW_STATE_SECONDS, "OpenNextCard");
  animator.AddState("Show", std::move(show));
  animator.AddState("Idle", eng::AnimationClip("Idle", 1.0, true));
  animator.AddState("End", eng::AnimationClip("End", 0.3));
  eng::AnimationClip hide("Hide", PopupPrefabs::HIDE_SECONDS);
  hide.AddEvent(PopupPrefabs::HIDE_SECONDS, "HideAnimDone");
  animator.AddState("Hide", std::move(hide));
  animator.AddTrigger(SHOW);
  animator.AddTrigger(END);
  animator.AddTransition({eng::Animator::kAnyState, "Show", {eng::AnimatorCondition::If(SHOW)}, std::nullopt, true});
  animator.AddTransition({eng::Animator::kAnyState, "End", {eng::AnimatorCondition::If(END)}, std::nullopt, false});

  eng::RectTransform& stage = eng::RectTransform::Create("Stage", &root.GetTransform());
  stage.SetSizeDelta({900.f, 1500.f});
  eng::Image& body = PopupPrefabs::AddImage(stage, "PackBody", {0.f, 420.f}, {300.f, 260.f});
  eng::Image& head = PopupPrefabs::AddImage(stage, "PackHead", {0.f, 590.f}, {300.f, 80.f});
  body.SetRaycastTarget(false);
  head.SetRaycastTarget(false);
  eng::Image& back = PopupPrefabs::AddImage(stage, "NextCardBack", {40.f, 40.f}, {420.f, 600.f});
  back.SetColor(eng::Color(0.35f, 0.25f, 0.5f, 1.f));
  ArtKeys::Dress(back, CARD_BACK_KEY);
  back.GetGameObject().SetActive(false);
  Event_CollectionCard& big = Event_CollectionCard::Build(stage, "Card", {0.f, 60.f}, {420.f, 600.f}, false);
  eng::RectTransform& results = eng::RectTransform::Create("Results", &stage);
  results.SetSizeDelta({840.f, 300.f});
  results.SetAnchoredPosition({0.f, -450.f});
  auto& row = results.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  row.SetSpacing(40.f);
  row.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  auto& popup = root.AddComponent<CardGachaPopup>();
  for (int i = 0; i < 3; ++i) {
    Event_CollectionCard& slot =
        Event_CollectionCard::Build(results, fmt::format("Slot_{0}", i), {0.f, 0.f}, {180.f, 260.f}, false);
    slot.GetGameObject().SetActive(false);
    popup.packResult.emplace_back(&slot);
  }
  eng::Image& bookIcon = PopupPrefabs::AddImage(stage, "Book", {330.f, -640.f}, {150.f, 130.f});
  bookIcon.SetColor(eng::Color(0.55f, 0.3f, 0.18f, 1.f));
  ArtKeys::Dress(bookIcon, ALBUM_ICON_KEY);
  eng::Button& skip = PopupPrefabs::AddButton(stage, "SkipButton", {-300.f, -660.f}, {220.f, 90.f});
  skip.SetInteractable(false);
  eng::Text& skipLabel = PopupPrefabs::AddText(skip.GetTransform(), "Label", {0.f, 0.f}, {200.f, 80.f});
  skipLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  skipLabel.SetText(ScriptLocalization::Common::Common_Skip());
  eng::Ref<CardGachaPopup> self(&popup);
  skip.onClick.AddListener([self] {
    if (CardGachaPopup* p = self.TryGet()) p->OnClickSkip();
  });
  popup.nextCardBack = &back.GetGameObject();
  popup.skipBtn = &skip;
  popup.card = &big;
  popup.fitters.emplace_back(&row);
  popup.packHeadImage = &head;
  popup.packBodyImage = &body;
  for (const char* name : {"CardPack_A", "CardPack_B", "CardPack_C", "CardPack_D"}) {
    popup.packHeadImages.push_back(eng::SpriteRegistry::Get().Get(std::string(name) + "_Head"));
    popup.packBodyImages.push_back(eng::SpriteRegistry::Get().Get(std::string(name) + "_Body"));
  }
  popup.bookObj = &bookIcon.GetGameObject();
  return root;
}
