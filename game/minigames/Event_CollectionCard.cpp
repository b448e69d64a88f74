/*
 * Builds one card view out of UI pieces and fills it from a card's data. Build creates the frame,
 * glow, picture, symbol, name and star row and stores references to them in the component; SetData
 * then decides what they show from the card's rarity and whether the player owns it. SetData must
 * run before a tap can do anything, because OnClickCard works from the stored data. A tap on an
 * owned card starts OpenView, which adds the large view's popup and hands it the same data.
 */
#include "game/minigames/Event_CollectionCard.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CollectionEventData.h"
#include "game/hud/star/StarGrade.h"
#include "game/minigames/Event_CollectionCardViewPopup.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// The data is taken by value because the coroutine can outlive the tap that started it, and its
// own shared_ptr keeps the row alive across the co_await. The caller forgets the task, so nobody
// would receive an exception; the catch-all logs it here instead.
eng::Task<void> OpenView(std::shared_ptr<GameData::CollectionEventData> data) {
  try {
    auto* popup = co_await PopupManager::Instance()->Add<Event_CollectionCardViewPopup>(
        Event_CollectionCard::VIEW_POPUP_KEY, E_PopupType::Default);
    if (!popup) throw std::runtime_error("the asset Popup_Event_CollectionView has no Event_CollectionCardViewPopup");
    popup->SetCard(data);
  } catch (...) {
    eng::LogFailure("[Event_CollectionCard] Failed to open the card view: ");
  }
}

}  // namespace

void Event_CollectionCard::SetData(std::shared_ptr<GameData::CollectionEventData> data) {
  // Null data leaves the view as it was, with its earlier card still stored; emptying it is the
  // job of Clear.
  if (!data) {
    eng::Log::Warning("[Event_CollectionCard] SetData: data is null");
    return;
  }
  eventData = data;
  eng::Image* picture = cardImage.TryGet();
  AtlasManager* atlases = AtlasManager::GetInstance();
  if (picture && atlases) {
    // When no sprite is found the image keeps the one it had, and only the warning tells of it.
    if (eng::SpritePtr sprite = atlases->GetCardSprite(*data))
      picture->SetSprite(sprite);
    else
      eng::Log::Warning("[Event_CollectionCard] Sprite not found for card {0}", data->index);
  }
  if (eng::Text* name = cardNameText.TryGet()) {
    std::string text =
        eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(fmt::format("Name/Card_{0}", data->index));
    name->SetText(text.empty() ? fmt::format("Card {0}", data->index) : text);
  }
  // Picture and symbol share one box in Build, so ownership switches exactly one of them on.
  const bool owned = Event_CollectionUtils::HasCard(data->index);
  if (picture) picture->GetGameObject().SetActive(owned);
  if (eng::Image* symbol = symbolImage.TryGet()) symbol->GetGameObject().SetActive(!owned);
  if (StarGrade* stars = starGrade.TryGet()) {
    // The order matters: the rarity goes in first, and for a card not yet owned the second call
    // takes the filled stars away again. A card of rarity 3 that is not owned thus ends with three
    // empty slots.
    stars->SetGrade(data->rarity, true);
    if (!owned) stars->SetGrade(0, false);
  }
  // The tint needs both a rarity of 4 or more and a tint colour, while the glow below asks only
  // for the rarity. Rarity 3 gets the plain frame colour and no glow; rarity 5 without a tint
  // colour glows around a plain frame. The else colour is set each time, so a reused view loses
  // the tint of its last card.
  rareTint_ = data->rarity >= 4 && rarertyMaterial.has_value();
  if (eng::Image* frame = frameImage.TryGet()) frame->SetColor(rareTint_ ? *rarertyMaterial : frameColor);
  if (eng::GameObject* blur = rareFrameBlur.TryGet()) blur->SetActive(data->rarity > 3);
}

// Dropping the data also makes OnClickCard return early. Frame tint, glow and the choice between
// picture and symbol stay as the last SetData left them.
void Event_CollectionCard::Clear() {
  eventData.reset();
  if (eng::Image* picture = cardImage.TryGet()) picture->SetSprite(nullptr);
  if (eng::Text* name = cardNameText.TryGet()) name->SetText("");
  if (StarGrade* stars = starGrade.TryGet()) stars->SetGrade(0, false);
}

void Event_CollectionCard::OnClickCard() {
  // Ownership is asked again at the tap, not remembered from SetData, so a card gained in between
  // can be opened.
  if (!eventData || !Event_CollectionUtils::HasCard(eventData->index)) return;
  OpenView(eventData).Forget();
}

Event_CollectionCard& Event_CollectionCard::Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                                  eng::Vector2 size, bool clickable) {
  // The drawn frame; the picture (or, not yet owned, the card's back) in its upper part, the name
  // on up to two lines under it and the star slots at the foot.
  eng::Image& frame = PopupPrefabs::AddImage(parent, name, pos, size);
  const eng::Color paper(0.99f, 0.97f, 0.9f, 1.f);
  frame.SetColor(paper);
  const bool drawnFrame = ArtKeys::Dress(frame, FRAME_KEY);
  eng::Transform& root = frame.GetTransform();
  // A rare card glows around its frame: the glow's picture is the card's shape with a soft margin
  // around it, scaled with the card.
  eng::Image& blur =
      PopupPrefabs::AddImage(root, "RareFrameBlur", {0.f, 0.f}, {size.x * 176.f / 128.f, size.y * 224.f / 176.f});
  // For a card of 520 by 760 the glow measures 520 * 176 / 128 = 715 by 760 * 224 / 176, about
  // 967.
  blur.SetColor(eng::Color(1.f, 0.78f, 0.25f, 0.45f));
  ArtKeys::Dress(blur, RARE_GLOW_KEY);
  blur.SetRaycastTarget(false);
  blur.GetTransform().SetAsFirstSibling();
  // Positions are fractions of the card's height from its centre, so every size keeps the same
  // layout. The picture reaches from 0.43 down to -0.17, the name from -0.165 to -0.385 and the
  // stars from -0.39 to -0.47; changing one of them means checking its neighbours.
  const eng::Vector2 pictureAt{0.f, size.y * 0.13f};
  const eng::Vector2 pictureSize{size.x * 0.86f, size.y * 0.6f};
  eng::Image& picture = PopupPrefabs::AddImage(root, "CardImage", pictureAt, pictureSize);
  picture.SetRaycastTarget(false);
  // The drawn card is taller than the picture's box: shown whole, not squeezed.
  picture.SetPreserveAspect(true);
  eng::Image& symbol = PopupPrefabs::AddImage(root, "SymbolImage", pictureAt, pictureSize);
  symbol.SetColor(eng::Color(0.55f, 0.5f, 0.45f, 0.8f));
  ArtKeys::Dress(symbol, BACK_KEY);
  symbol.SetPreserveAspect(true);
  symbol.SetRaycastTarget(false);
  eng::Text& label =
      PopupPrefabs::AddText(root, "CardNameText", {0.f, -size.y * 0.275f}, {size.x * 0.92f, size.y * 0.22f});
  // Right under the picture, on one line or two.
  label.SetAlignment(eng::TextAnchor::UpperCenter);
  label.SetFontSize(size.y * 0.09f);
  label.SetLineSpacing(0.95f);
  // Five star slots with their filled stars inside.
  eng::RectTransform& row = eng::RectTransform::Create("StarGrade", &root);
  row.SetSizeDelta({size.x, size.y * 0.08f});
  row.SetAnchoredPosition({0.f, -size.y * 0.43f});
  auto& stars = row.GetGameObject().AddComponent<StarGrade>();
  const float step = size.x * 0.16f;
  // The smaller limit wins, so the stars stay square and fit the row's height. At 520 by 760 the
  // step is 83.2, the star min(78, 60.8) = 60.8 and the spacing below 83.2 - 60.8 = 22.4.
  const float starSize = std::min(size.x * 0.15f, size.y * 0.08f);
  // The slots a card shows (as many as its rarity) stand centred under its name.
  auto& centred = row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  centred.SetSpacing(step - starSize);
  centred.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  centred.SetChildControlWidth(false);
  centred.SetChildControlHeight(false);
  centred.SetChildForceExpandWidth(false);
  centred.SetChildForceExpandHeight(false);
  for (int i = 0; i < Event_CollectionUtils::RARITY_COUNT; ++i) {
    // Subtracting 2 centres five slots: they stand at -2, -1, 0, 1 and 2 steps.
    const eng::Vector2 at{(static_cast<float>(i) - 2.f) * step, 0.f};
    eng::Image& bg = PopupPrefabs::AddImage(row, fmt::format("StarBg_{0}", i), at, {starSize, starSize});
    bg.SetColor(eng::Color(0.45f, 0.42f, 0.4f, 1.f));
    ArtKeys::Dress(bg, STAR_OFF_KEY);
    bg.SetRaycastTarget(false);
    // The filled star is a child of its slot, so hiding the slot hides the star with it.
    eng::Image& star = PopupPrefabs::AddImage(bg.GetTransform(), "Star", {0.f, 0.f}, {starSize, starSize});
    star.SetColor(eng::Color(1.f, 0.82f, 0.15f, 1.f));
    ArtKeys::Dress(star, STAR_ON_KEY);
    star.SetRaycastTarget(false);
    // Both lists grow together, so index i names a slot and the star inside it.
    stars.starBgs.emplace_back(&bg.GetGameObject());
    stars.stars.emplace_back(&star.GetGameObject());
  }
  auto& card = frame.GetGameObject().AddComponent<Event_CollectionCard>();
  card.cardImage = &picture;
  card.symbolImage = &symbol;
  card.cardNameText = &label;
  card.starGrade = &stars;
  card.frameImage = &frame;
  // White leaves the drawn frame's own colours unchanged; without the drawing the paper colour has
  // to remain. SetData returns to this colour for cards that are not rare.
  card.frameColor = drawnFrame ? eng::Color(1.f, 1.f, 1.f, 1.f) : paper;
  card.rareFrameBlur = &blur.GetGameObject();
  card.rarertyMaterial = eng::Color(1.f, 0.9f, 0.6f, 1.f);
  if (clickable) {
    auto& button = frame.GetGameObject().AddComponent<eng::Button>();
    // The listener holds a Ref, not a plain pointer, so a tap after the card is gone finds nothing
    // and does nothing.
    eng::Ref<Event_CollectionCard> ref(&card);
    button.onClick.AddListener([ref] {
      if (Event_CollectionCard* c = ref.TryGet()) c->OnClickCard();
    });
  } else {
    frame.SetRaycastTarget(false);
  }
  return card;
}
