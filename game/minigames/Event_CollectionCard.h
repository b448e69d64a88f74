#pragma once
// The one card view: the album's slots, the pack opening's large card and result row, and the
// large view. An owned card shows its picture ("Card_{index}" of the card atlas), its name
// ("Name/Card_{index}", else "Card {index}") and its filled stars; a card not yet owned shows the
// symbol and empty star slots for its rarity. Rarity 4 and 5 frames take the rare tint, and
// rarities above 3 the blurred rare frame. A tap on an owned card opens its large view
// ("Popup_Event_CollectionView"); it reads the collection and never writes it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class CollectionEventData;
}
class StarGrade;

class Event_CollectionCard : public eng::Component {
 public:
  static constexpr const char* VIEW_POPUP_KEY = "Popup_Event_CollectionView";
  // The drawn pieces of the view: the frame (sliced), the back a card not yet owned shows, the
  // star slots.
  static constexpr const char* FRAME_KEY = "Card_Frame";
  static constexpr const char* BACK_KEY = "Card_Back";
  static constexpr const char* RARE_GLOW_KEY = "Card_RareGlow";
  static constexpr const char* STAR_ON_KEY = "Star_On";
  static constexpr const char* STAR_OFF_KEY = "Star_Off";

  eng::Ref<eng::Image> cardImage;
  eng::Ref<eng::Image> symbolImage;
  eng::Ref<eng::Text> cardNameText;
  eng::Ref<StarGrade> starGrade;
  eng::Ref<eng::Image> frameImage;
  eng::Ref<eng::GameObject> rareFrameBlur;
  // The tint of rare frames (the frame's own colour otherwise).
  std::optional<eng::Color> rarertyMaterial;
  eng::Color frameColor{1.f, 1.f, 1.f, 1.f};
  std::shared_ptr<GameData::CollectionEventData> eventData;

  void SetData(std::shared_ptr<GameData::CollectionEventData> data);
  const std::shared_ptr<GameData::CollectionEventData>& GetData() const { return eventData; }
  void Clear();
  void OnClickCard();
  bool IsRareFrame() const { return rareTint_; }

  // A card view named `name` of `size` under `parent`; with `clickable` its taps open the view.
  static Event_CollectionCard& Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                     eng::Vector2 size, bool clickable);

 private:
  bool rareTint_ = false;
};
