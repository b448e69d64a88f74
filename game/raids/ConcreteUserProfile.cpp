/*
 * Fills a name label and an avatar from either a bot or the player, with the player as the
 * fallback for each bot lookup that fails. Every name goes through SetTextWithFallback, which
 * completes the font before FitName measures the text, because missing glyphs could falsify the
 * width.
 */
#include "game/raids/ConcreteUserProfile.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/BotUserData.h"
#include "game/core/UserDataSystem.h"
#include "game/raids/BotHelper.h"
#include "game/services/GameServices.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/FitText.h"

#include <fmt/format.h>

#include <algorithm>

#include <optional>
#include <string>

void ConcreteUserProfile::SetBotProfile(const std::string& botId) {
  if (botId.empty()) {
    SetMyProfile();
    return;
  }
  const std::optional<BotUserData> bot = BotHelper::GetBotById(botId);
  if (!bot) {
    eng::Log::Warning("[ConcreteUserProfile] Bot not found: " + botId);
    SetMyProfile();
    return;
  }
  // Label and avatar are independent: a missing one does not keep the other from being set.
  if (userName.TryGet()) SetTextWithFallback(bot->Nickname);
  ShowAvatar(bot->AvatarIdx);
}

void ConcreteUserProfile::SetMyProfile() {
  const UserData& ud = GameServices::UDS().GetUD();
  if (userName.TryGet()) SetTextWithFallback(ud.userName.empty() ? std::string(DEFAULT_NAME) : ud.userName);
  ShowAvatar(ud.AvatarIdx);
}

void ConcreteUserProfile::SetProfileFromLatestAttack() {
  const auto records = BotHelper::GetRecentAttackRecords(1);
  if (records.empty())
    SetMyProfile();
  else
    SetBotProfile(records.front().BotId);
}

void ConcreteUserProfile::ShowAvatar(int avatarIdx) {
  eng::SpriteRenderer* avatar = avatarImage.TryGet();
  AtlasManager* atlases = AtlasManager::GetInstance();
  if (!avatar || !atlases) return;
  // When the atlas has no such sprite, the avatar shown before stays.
  if (eng::SpritePtr sprite = atlases->GetSprite(E_AtlasType::Avatar, fmt::format(AVATAR_SPRITE_FORMAT, avatarIdx)))
    avatar->SetSprite(std::move(sprite));
}

void ConcreteUserProfile::SetTextWithFallback(const std::string& text) {
  eng::WorldText* label = userName.TryGet();
  if (!label || text.empty()) return;
  label->SetRichTextEnabled(false);  // a name is shown as typed
  label->SetText(text);
  std::u32string wanted;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = eng::DecodeUtf8(text, i);
    // Each character is collected once, however often the name repeats it.
    if (c >= 32 && c != 127 && wanted.find(c) == std::u32string::npos) wanted.push_back(c);
  }
  eng::FontAsset& font = label->GetFontAsset();
  std::u32string lacking;
  for (char32_t c : wanted)
    if (!font.HasCharacter(c)) lacking.push_back(c);
  if (!lacking.empty()) {
    font.TryAddCharacters(lacking);
    label->SetText(text);  // drawn again with the new glyphs
  }
  FitName(*label, text);
}

void ConcreteUserProfile::FitName(eng::WorldText& label, const std::string& text) {
  if (nameWidth <= 0.f) return;
  // Remembered on the first fit only. Taking it from the label each time would start from an
  // already reduced size and shrink reused labels further and further.
  if (nameBaseSize_ <= 0.f) nameBaseSize_ = label.FontSize();
  const float smallest = nameBaseSize_ * NAME_MIN_SCALE;
  float size = nameBaseSize_;
  label.SetFontSize(size);
  // Steps down by 8 percent and stops exactly at the limit: from 10 it goes 9.2, 8.46 and so on to
  // 5.58, then 5.5.
  while (label.PreferredSize().x > nameWidth && size > smallest) {
    size = std::max(smallest, size * 0.92f);
    label.SetFontSize(size);
  }
  std::string shown = text;
  // A name that fits by now gets no ellipsis. If nothing fits, the loop ends with the ellipsis
  // alone.
  while (!shown.empty() && label.PreferredSize().x > nameWidth) {
    shown = FitText::WithoutLastCharacter(shown);
    label.SetText(shown + FitText::ELLIPSIS);
  }
}
