#pragma once
// One row of the raid history: the raiding bot's avatar and nickname (shown as plain text, never
// as markup), what happened, how long ago by the game clock, the icon of the kind of raid (steal,
// attack on a block, attack stopped by a shield) and the new-mark on raids the player has not
// seen (record index at or past the saved BotHistoryCheckedCount). Every widget may be missing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/DateTime.h"
#include "game/core/BotAttackRecord.h"

#include <optional>
#include <string>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class HistoryItem : public eng::Component {
 public:
  ENG_CLONEABLE(HistoryItem)

  static constexpr const char* UNKNOWN_ATTACK_TEXT = "알 수 없는 공격";
  // A row's size: room for the name line and two lines of what happened.
  static constexpr float ROW_WIDTH = 660.f;
  static constexpr float ROW_HEIGHT = 170.f;

  eng::Ref<eng::Image> profileImage;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Text> descText;
  eng::Ref<eng::Text> timeText;
  eng::Ref<eng::GameObject> newIcon;
  eng::Ref<eng::Image> stealIcon;
  eng::Ref<eng::Image> attackIcon;
  eng::Ref<eng::Image> shieldIcon;

  // Fills the row; none hides it. recordIndex is the record's place in the whole list (0 oldest).
  void SetData(const BotAttackRecord* record, int recordIndex);
  std::string GetDescriptionText() const;
  // "Ns ago" below a minute (at least 1, also for a time after now), then minutes, hours, days.
  static std::string GetTimeAgoText(const eng::DateTime& attackTime);
  static bool IsNewAttack(int recordIndex);

  const std::optional<BotAttackRecord>& Record() const { return _record; }
  int RecordIndex() const { return _recordIndex; }

  // The row template: "Avatar", "NameText", "DescText", "TimeText", "NewIcon", "StealIcon",
  // "AttackIcon", "ShieldIcon".
  static eng::GameObject& Build(eng::Transform* parent);

  void RemapReferences(const eng::ObjectRemap& remap) override;

 private:
  std::optional<BotAttackRecord> _record;
  int _recordIndex = -1;
};
