/*
 * Builds and dresses the small widgets that event screens share, and turns an event key into a
 * readable name. The functions keep no state: each works on the parent or widget it is given, and
 * the ones that build return a reference for the caller to wire up or adjust.
 */
#include "game/events/EventWidgets.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"

#include <cctype>

std::string EventWidgets::EventName(const std::string& eventKey) {
  // A missing engine, a missing localization service and an empty translation all fall through to
  // the name made from the key.
  if (eng::Engine* engine = eng::Engine::TryGet())
    if (auto* terms = engine->TryService<eng::Localization>())
      if (std::string name = terms->TranslateOrEmpty("Name/" + eventKey); !name.empty()) return name;
  std::string rest = eventKey.rfind("Event_", 0) == 0 ? eventKey.substr(6) : eventKey;
  std::string words;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    // A space goes in only where a capital follows a character that is not one, so a run of
    // capitals stays together: "VIPRace" remains "VIPRace". The cast to unsigned char is needed
    // because std::isupper is undefined for negative char values.
    if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(rest[i - 1]))) words += ' ';
    words += rest[i] == '_' ? ' ' : rest[i];
  }
  return words;
}

bool EventWidgets::DressBadge(eng::Image& image, const std::string& eventKey) {
  return ArtKeys::Dress(image, (std::string(ArtKeys::EVENT_ICON_PREFIX) + eventKey).c_str());
}

eng::Text& EventWidgets::AddTag(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                                float fontSize) {
  eng::Image& bg = PopupPrefabs::AddImage(parent, name + "Bg", pos, size);
  bg.SetColor(eng::Color(0.12f, 0.12f, 0.22f, 0.9f));
  ArtKeys::Dress(bg, ArtKeys::EVENT_TAG);
  bg.SetRaycastTarget(false);
  // The label is 12 units narrower than its tag, which leaves a margin of 6 on either side: a tag
  // 360 wide holds text 348 wide.
  eng::Text& text = PopupPrefabs::AddText(parent, name, pos, {size.x - 12.f, size.y});
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  text.SetColor(eng::Color(1.f, 1.f, 1.f, 1.f));
  text.SetFontSize(fontSize);
  text.SetWordWrap(false);
  return text;
}

void EventWidgets::DressBar(eng::Slider& slider) {
  if (auto* track = slider.GetGameObject().GetComponent<eng::Image>()) ArtKeys::Dress(*track, ArtKeys::EVENT_BAR_TRACK);
  if (eng::RectTransform* fill = slider.FillRect())
    if (auto* image = fill->GetGameObject().GetComponent<eng::Image>()) ArtKeys::Dress(*image, ArtKeys::EVENT_BAR_FILL);
}

Item_Article& EventWidgets::AddArticle(eng::Transform& parent, const std::string& name, eng::Vector2 pos, float iconSize,
                                       float fontSize) {
  // The lift moves the icon up by half the amount line's height, so icon and amount together fill
  // the root exactly. With icon 150 and font 40 the root is 198 high and the lift 24: the icon
  // spans -51 to 99 and the amount, centred at -75 and 48 high, spans -99 to -51.
  const bool withAmount = fontSize > 0.f;
  const float lift = withAmount ? fontSize * 0.6f : 0.f;
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta({iconSize * 1.4f, iconSize + (withAmount ? fontSize * 1.2f : 0.f)});
  rt.SetAnchoredPosition(pos);
  eng::Image& fanfare = PopupPrefabs::AddImage(rt, "Fanfare", {0.f, lift}, {iconSize * 1.3f, iconSize * 1.3f});
  fanfare.SetRaycastTarget(false);
  // The glow starts hidden; the article receives its object below and can switch it on.
  fanfare.GetGameObject().SetActive(false);
  eng::Image& icon = PopupPrefabs::AddImage(rt, "Icon", {0.f, lift}, {iconSize, iconSize});
  icon.SetRaycastTarget(false);
  icon.SetPreserveAspect(true);
  auto& article = rt.GetGameObject().AddComponent<Item_Article>();
  article.icon = &icon;
  article.fanfare = &fanfare.GetGameObject();
  if (withAmount) {
    eng::Text& amount =
        PopupPrefabs::AddText(rt, "Amount", {0.f, lift - iconSize * 0.5f - fontSize * 0.6f}, {iconSize * 1.4f, fontSize * 1.2f});
    amount.SetAlignment(eng::TextAnchor::MiddleCenter);
    amount.SetFontSize(fontSize);
    amount.SetWordWrap(false);
    article.amountText = &amount;
  }
  return article;
}
