/*
 * Lets the player type a new nickname, tests it and stores it. A confirm click starts
 * UpdateNickName, which fetches the word list if the editor has none yet, then runs the text
 * checks through static helpers that depend only on their arguments. The first failing check ends
 * the run through Refuse, before anything has been written. The rank-race step comes last among
 * the checks because it also changes data: it renames the player's entry, after which the name
 * goes into the user data and the editor closes. Special characters, Hangul finals and length are
 * all judged on UTF-16 units, through one shared walker.
 */
#include "game/hud/profile/EditNickNamePopup.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/EventRecord.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Conditions.h"
#include "game/events/Event_RankUtils.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <exception>
#include <string>

namespace {

// Calls fn with each UTF-16 unit of the text (bad bytes count as U+FFFD).
template <class Fn>
void ForEachUtf16Unit(const std::string& text, Fn&& fn) {
  // The loop header has no increment because DecodeUtf8 moves i past the bytes it reads.
  for (size_t i = 0; i < text.size();) {
    const char32_t c = eng::DecodeUtf8(text, i);
    // Code points from U+10000 up are split into a surrogate pair, so fn runs twice for them. For
    // U+1F600, v is 0xF600, giving 0xD83D from the upper bits and 0xDE00 from the lower ten.
    if (c >= 0x10000) {
      const char32_t v = c - 0x10000;
      fn(static_cast<char16_t>(0xD800 + (v >> 10)));
      fn(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      fn(static_cast<char16_t>(c));
    }
  }
}

// Maps each code point on its own, without regard to its neighbours. ContainsBadWord passes both
// the name and the listed word through here, so both sides are folded alike.
std::string ToLower(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();)
    eng::AppendUtf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(eng::DecodeUtf8(text, i)))));
  return out;
}

// Line breaks are not in this set because SplitWordList has already cut the text at them.
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

}  // namespace

// Spaces and punctuation other than the four listed signs count as special, and so does every
// character above U+FFFF, since its two halves are tested separately. An empty name passes here
// and is stopped by the length check.
bool EditNickNamePopup::HasSpecialChars(const std::string& yourString) {
  bool special = false;
  ForEachUtf16Unit(yourString, [&](char16_t unit) {
    // The walker cannot be stopped early, so once a special unit is found the remaining calls
    // return at once.
    if (special) return;
    if (unit == u'#' || unit == u'-' || unit == u'@' || unit == u'_') return;
    // Letters are the categories L*, digits Nd; a lone surrogate unit is neither.
    if (!u_isalnum(static_cast<UChar32>(unit))) special = true;
  });
  return special;
}

std::string EditNickNamePopup::FindRefusedHangulFinal(const std::string& name) {
  // Finals ㄲ ㄳ ㄵ ㄶ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅄ (ㅆ, 20, is allowed).
  static constexpr std::array<int, 12> kRefused = {2, 3, 5, 6, 9, 10, 11, 12, 13, 14, 15, 18};
  std::string found;
  ForEachUtf16Unit(name, [&](char16_t unit) {
    if (!found.empty() || unit < 0xAC00 || unit > 0xD7A3) return;
    // Composed syllables are laid out in runs of 28 that differ only in their final, so the
    // remainder is the final's index, with 0 for none. For 닭 (U+B2ED) the offset is 1773 and the
    // remainder 9, which is refused; 각 (U+AC01) gives 1 and passes.
    const int r = (static_cast<int>(unit) - 0xAC00) % 28;
    if (std::find(kRefused.begin(), kRefused.end(), r) != kRefused.end()) eng::AppendUtf8(found, unit);
  });
  return found;
}

size_t EditNickNamePopup::Utf16Length(const std::string& name) {
  size_t count = 0;
  ForEachUtf16Unit(name, [&](char16_t) { ++count; });
  return count;
}

std::vector<std::string> EditNickNamePopup::SplitWordList(const std::string& text) {
  // Every separator of LINE_SPLIT_RE is made of '\r' and '\n'; with the lines trimmed and the
  // empty ones dropped, splitting at each of them gives the same words.
  std::vector<std::string> words;
  size_t start = 0;
  // The bound includes text.size() so that start may sit just past the last character; that round
  // yields an empty line, which is dropped. "a\r\nb" is cut into "a", an empty piece and "b",
  // leaving two words.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    size_t b = start, e = end;
    while (b < e && IsTrimmed(text[b])) ++b;
    while (e > b && IsTrimmed(text[e - 1])) --e;
    if (e > b) words.push_back(text.substr(b, e - b));
    start = end + 1;
  }
  return words;
}

bool EditNickNamePopup::ContainsBadWord(const std::string& name, const std::vector<std::string>& words) {
  const std::string lowered = ToLower(name);
  // A match anywhere inside the name counts, so a listed word also refuses longer names that
  // contain it. Empty words are skipped because find would report them in every name.
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    return !word.empty() && lowered.find(ToLower(word)) != std::string::npos;
  });
}

void EditNickNamePopup::Start() {
  PopupRoot::Start();
  // Without user data the field and the placeholder both start out empty.
  const UserDataSystem* uds = UserDataSystem::TryCurrent();
  const std::string name = uds && uds->userData ? uds->userData->userName : std::string();
  if (auto* field = inputField.TryGet()) field->SetTextWithoutNotify(name);
  if (auto* text = placeHolder.TryGet()) text->SetText(name);
}

void EditNickNamePopup::OnClickUpdateNickName() { UpdateNickName().Forget(); }

void EditNickNamePopup::Refuse(const std::string& alert) { PopupManager::Instance()->ShowAlert(alert, {}, true); }

eng::Task<std::optional<std::string>> EditNickNamePopup::LoadWordListText() {
  // Not bound to the editor: the spinner is hidden even when the editor closes during the load.
  PopupManager::Instance()->ShowLoading();
  // Stays unset on a missing, empty or failed resource, which tells the caller to keep its list
  // unset as well.
  std::optional<std::string> text;
  try {
    eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
    auto resource = co_await assets.LoadAssetAsync<eng::TextAsset>(BAD_WORD_KEY);
    if (resource && !resource->text.empty()) text = resource->text;
  } catch (const eng::OperationCanceled&) {
    // the engine is shutting down
  } catch (...) {
    eng::WarnFailure("[EditNickNamePopup] No bad-word list this time: ");
  }
  // The manager is looked up again after the wait and may be gone by then, hence the null check.
  if (PopupManager* popups = PopupManager::GetInstance()) popups->HideLoading();
  co_return text;
}

eng::Task<void> EditNickNamePopup::UpdateNickName() {
  const eng::InputField* field = inputField.TryGet();
  // The name is copied before the possible wait for the word list, so all the checks and the save
  // work on the text as it was at the click.
  const std::string newName = field ? field->GetText() : std::string();

  // A loaded list is kept in lines for later confirms. After a load without text this confirm goes
  // on without the word check, and the next one tries the load again.
  if (!lines) {
    if (std::optional<std::string> text = co_await LoadWordListText()) lines = SplitWordList(*text);
  }
  if (lines && ContainsBadWord(newName, *lines)) co_return Refuse(ScriptLocalization::Common::Common_Name_Rule_1());
  if (HasSpecialChars(newName)) co_return Refuse(ScriptLocalization::Common::Common_Name_Rule_1());
  if (const std::string refused = FindRefusedHangulFinal(newName); !refused.empty())
    co_return Refuse(
        ComponentExtensions::ReplaceFirst(ScriptLocalization::Common::Common_Name_Rule_2(), "{word}", refused));
  const size_t length = Utf16Length(newName);
  // This is also where an empty name ends, as it has length 0 and passes all the earlier checks. A
  // character above U+FFFF counts as two, so a single one reaches the minimum of 2.
  if (length < MIN_LENGTH) co_return Refuse(ScriptLocalization::Common::Common_Name_Rule_3());
  if (length > MAX_LENGTH) co_return Refuse(ScriptLocalization::Common::Common_Name_Rule_4());

  if (Conditions::IsEventUnlocked()) {
    std::vector<RankUser> rankList = Event_RankUtils::GetRankList(false);
    // The whole list is compared before any entry is renamed; doing it the other way round would
    // make the player's new name collide with itself.
    if (std::any_of(rankList.begin(), rankList.end(), [&](const RankUser& u) { return u.Nickname == newName; }))
      co_return Refuse(ScriptLocalization::Common::Common_Name_Rule_5());
    // The rename touches only this local list, so it takes effect in the record through
    // SaveRankList. An empty list is not written back.
    for (RankUser& user : rankList)
      if (user.IsMe) user.Nickname = newName;
    if (EventRecord* record = Event_RankUtils::GetCurrentRecord(); record && !rankList.empty())
      Event_RankUtils::SaveRankList(*record, rankList);
  }

  UserDataSystem& uds = UserDataSystem::Current();
  UserData& userData = uds.GetUD();
  userData.userName = newName;
  userData.IsChangeUserName = true;
  uds.Save(true);
  eng::Log::Info("[EditNickNamePopup] Nickname changed: {}", newName);

  // Until onboarding is complete the editor closes without the confirmation alert.
  if (Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete))
    PopupManager::Instance()->ShowAlert(ScriptLocalization::Common::Common_Name_Updated(), {}, true);
  OnClickClose();
}

eng::GameObject& EditNickNamePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 640.f});
  PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 240.f}, {700.f, 90.f}).SetText("Nickname");
  eng::Image& box = PopupPrefabs::AddImage(panel, "InputField", {0.f, 40.f}, {640.f, 110.f});
  box.SetColor(eng::Color::White());
  eng::Text& text = PlayerPopupPrefabs::AddLabel(box.GetTransform(), "Text", {0.f, 0.f}, {600.f, 100.f});
  eng::Text& placeholder = PlayerPopupPrefabs::AddLabel(box.GetTransform(), "Placeholder", {0.f, 0.f}, {600.f, 100.f});
  placeholder.SetColor(eng::Color(0.5f, 0.5f, 0.5f, 1.f));
  // The input field sits on the box image's own object and is given the two labels made above as
  // its text and placeholder.
  auto& field = box.GetGameObject().AddComponent<eng::InputField>();
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholder);
  eng::Button& confirm = PopupPrefabs::AddButton(panel, "ConfirmButton", {0.f, -200.f}, {400.f, 120.f});
  PlayerPopupPrefabs::AddLabel(confirm.GetTransform(), "Label", {0.f, 0.f}, {380.f, 100.f}).SetText("OK");
  PopupPrefabs::AddCloseButton(panel);

  auto& popup = root.AddComponent<EditNickNamePopup>();
  popup.placeHolder = &placeholder;
  popup.nameText = &text;
  popup.inputField = &field;
  eng::Ref<EditNickNamePopup> self(&popup);
  confirm.onClick.AddPersistentListener("EditNickNamePopup", "OnClickUpdateNickName", [self] {
    if (auto* p = self.TryGet()) p->OnClickUpdateNickName();
  });
  return root;
}
