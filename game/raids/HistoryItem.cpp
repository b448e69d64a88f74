/*
 * Fills a raid history row from an attack record, and builds the row's widgets in code. SetData is
 * the way in: it stores a copy of the record first, because GetDescriptionText reads that copy and
 * not the argument, and then sets the avatar, texts, icons and new-mark. The age text and the
 * new-mark are worked out during that call from the game clock and the user data, so a row on
 * screen keeps them until SetData runs again. Build creates the widgets and stores references to
 * them in the component, which is what SetData later writes through.
 */
#include "game/raids/HistoryItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/FormatComposite.h"
#include "engine/time/FormatError.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/FitText.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// A term text with "{0}" filled; a term whose placeholders do not fit is shown as it stands.
template <class T>
std::string Fill(const std::string& term, const T& value) {
  // The placeholders come from localised text, so a faulty translation costs a warning and an
  // unfilled line instead of an exception that would stop the row halfway through SetData.
  try {
    return eng::FormatComposite(term, value);
  } catch (const eng::FormatError& e) {
    eng::Log::Warning("[HistoryItem] {0}", e.what());
    return term;
  }
}

void SetShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

// Safe to call again on a row already in use: each widget that exists is set anew, so nothing of
// the previous record stays behind. A null record drops the stored copy and hides the whole row,
// but the index is still taken over.
void HistoryItem::SetData(const BotAttackRecord* record, int recordIndex) {
  _recordIndex = recordIndex;
  if (!record) {
    _record.reset();
    GetGameObject().SetActive(false);
    return;
  }
  // Copied by value, so the caller's record may go away after the call. It has to come before
  // GetDescriptionText below, which would return an empty text without it.
  _record = *record;
  GetGameObject().SetActive(true);
  if (eng::Image* image = profileImage.TryGet()) {
    const std::string sprite = fmt::format("Avatar_{0}", record->BotAvatarIdx);
    AtlasManager* atlases = AtlasManager::GetInstance();
    // The avatar atlas is tried first; when the manager or the sprite is missing, the image gets
    // the name as a key instead. Avatar index 7 gives "Avatar_7" in both cases.
    if (eng::SpritePtr found = atlases ? atlases->GetSprite(E_AtlasType::Avatar, sprite) : nullptr)
      image->SetSprite(found);
    else
      image->SetSpriteKey(sprite);
  }
  if (eng::Text* text = nameText.TryGet()) {
    text->SetRichTextEnabled(false);  // a nickname is shown as typed
    text->SetText(record->BotNickname);
  }
  if (eng::Text* text = descText.TryGet()) text->SetText(GetDescriptionText());
  if (eng::Text* text = timeText.TryGet()) text->SetText(GetTimeAgoText(record->AttackTime));
  const bool steal = record->AttackType == E_BotAttackType::Steal;
  const bool attack = record->AttackType == E_BotAttackType::Attack;
  // A block index of -1 on an attack means that no block was hit. The type is tested as well,
  // since the index decides nothing for a steal.
  const bool blocked = attack && record->BlockIndex == -1;
  // At most one of the three icons is shown, and a record of another type shows none. They share
  // one position in Build, so two active ones would cover each other.
  if (eng::Image* icon = stealIcon.TryGet()) SetShown(&icon->GetGameObject(), steal);
  if (eng::Image* icon = attackIcon.TryGet()) SetShown(&icon->GetGameObject(), attack && !blocked);
  if (eng::Image* icon = shieldIcon.TryGet()) SetShown(&icon->GetGameObject(), blocked);
  SetShown(newIcon.TryGet(), IsNewAttack(recordIndex));
}

// Returns an empty text until SetData has stored a record. The steal text carries the stolen
// amount in alphabetic notation; the two attack texts are shown without filling anything in.
std::string HistoryItem::GetDescriptionText() const {
  if (!_record) return {};
  switch (_record->AttackType) {
    case E_BotAttackType::Steal:
      return Fill(ScriptLocalization::Popup::Popup_Notice_Steal_Desc(),
                  AlphabeticNotationExtension::ToAlphabet(_record->StolenCoinAmount));
    case E_BotAttackType::Attack:
      return _record->BlockIndex == -1 ? ScriptLocalization::Popup::Popup_Notice_Attempt_Desc()
                                       : ScriptLocalization::Popup::Popup_Notice_Attack_Desc();
  }
  // Reached for a type value outside the two cases, for instance one read from saved data.
  return UNKNOWN_ATTACK_TEXT;
}

// Picks the largest unit that has reached 1 and cuts off the fraction: 45 s gives 45 seconds, 150
// s is 2.5 minutes and gives 2, 26 hours gives 1 day. Each test relies on the one before it having
// failed, so the order from small to large matters.
std::string HistoryItem::GetTimeAgoText(const eng::DateTime& attackTime) {
  const eng::TimeSpan span = TimeSystem::GetCurTime() - attackTime;
  const auto whole = [](double value) { return static_cast<long long>(std::trunc(value)); };
  // A negative span, from an attack time ahead of the game clock, also lands in this branch, where
  // the lower limit turns it into 1.
  if (span.TotalSeconds() < 60)
    return Fill(ScriptLocalization::Common::Common_1sago(), std::max(1LL, whole(span.TotalSeconds())));
  if (span.TotalMinutes() < 60) return Fill(ScriptLocalization::Common::Common_1mago(), whole(span.TotalMinutes()));
  if (span.TotalHours() < 24) return Fill(ScriptLocalization::Common::Common_1hago(), whole(span.TotalHours()));
  return Fill(ScriptLocalization::Common::Common_1dago(), whole(span.TotalDays()));
}

// Compares a place in the whole list with a saved count, so the index must count from the oldest
// record. With 5 records seen out of 7, indexes 5 and 6 are new.
bool HistoryItem::IsNewAttack(int recordIndex) {
  const UserDataSystem* uds = UserDataSystem::TryCurrent();
  // Without user data nothing counts as seen, and the mark shows on each row with a valid index.
  const int seen = uds && uds->userData ? uds->GetRecordCount(E_RecordCountKeys::BotHistoryCheckedCount) : 0;
  return recordIndex >= seen;
}

// Rows are copies of a template, so the references have to be moved to the copy's own widgets. A
// new widget reference in the class belongs in this list too, or a copy could go on writing to the
// template.
void HistoryItem::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(profileImage);
  remap.Remap(nameText);
  remap.Remap(descText);
  remap.Remap(timeText);
  remap.Remap(newIcon);
  remap.Remap(stealIcon);
  remap.Remap(attackIcon);
  remap.Remap(shieldIcon);
}

eng::GameObject& HistoryItem::Build(eng::Transform* parent) {
  // A card: the bot's avatar (the new-mark on its corner), its name and how long ago on the top
  // line, what happened below on up to two lines, and the raid's icon at the right.
  eng::RectTransform& rt = eng::RectTransform::Create("HistoryRow", parent);
  rt.SetSizeDelta({ROW_WIDTH, ROW_HEIGHT});
  eng::GameObject& go = rt.GetGameObject();
  eng::Image& card = go.AddComponent<eng::Image>();
  card.SetColor(eng::Color(1.f, 0.97f, 0.9f, 1.f));
  ArtKeys::Dress(card, "Raid_HistoryRow");
  auto& item = go.AddComponent<HistoryItem>();
  item.profileImage = &PopupPrefabs::AddImage(rt, "Avatar", {-250.f, 0.f}, {116.f, 116.f});
  eng::Text& name = PopupPrefabs::AddText(rt, "NameText", {-30.f, 44.f}, {320.f, 52.f});
  // SetData switches this off again before it writes the nickname, so the rule also holds for a
  // row that was not made here.
  name.SetRichTextEnabled(false);
  name.SetFontSize(40);
  name.SetAlignment(eng::TextAnchor::MiddleLeft);
  FitText::Add(name);
  item.nameText = &name;
  eng::Text& desc = PopupPrefabs::AddText(rt, "DescText", {-10.f, -28.f}, {360.f, 96.f});
  desc.SetFontSize(33);
  desc.SetAlignment(eng::TextAnchor::MiddleLeft);
  item.descText = &desc;
  eng::Text& time = PopupPrefabs::AddText(rt, "TimeText", {225.f, 44.f}, {170.f, 46.f});
  time.SetFontSize(32);
  time.SetAlignment(eng::TextAnchor::MiddleRight);
  time.SetColor(eng::Color(0.42f, 0.35f, 0.28f, 1.f));
  FitText::Add(time);
  item.timeText = &time;
  eng::Image& fresh = PopupPrefabs::AddImage(rt, "NewIcon", {-300.f, 48.f}, {54.f, 54.f});
  fresh.SetColor(eng::Color(0.95f, 0.25f, 0.2f, 1.f));
  ArtKeys::Dress(fresh, "Raid_Badge_New");
  item.newIcon = &fresh.GetGameObject();
  // The three icons are made at the same place and all start active; SetData decides which one
  // stays visible.
  const auto icon = [&rt](const char* objectName, const char* art) -> eng::Image& {
    eng::Image& image = PopupPrefabs::AddImage(rt, objectName, {262.f, -28.f}, {84.f, 84.f});
    ArtKeys::Dress(image, art);
    return image;
  };
  item.stealIcon = &icon("StealIcon", "Raid_Icon_Steal");
  item.attackIcon = &icon("AttackIcon", "Raid_Icon_Attack");
  item.shieldIcon = &icon("ShieldIcon", "Raid_Icon_Shield");
  return go;
}
