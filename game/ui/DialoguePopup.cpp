/*
 * Shows dialogue lines that type themselves out, with the speaker's name and portrait.
 * SetDialogueSequence shows the first entry and queues the rest; ShowEntry sets the text and name
 * at once and then waits for the portrait. Clicks drive the rest: one during typing finishes the
 * line, a later one shows the next entry, or closes the popup when the queue is empty.
 * currentTypingTween and isTypingComplete tell these cases apart, and canClick holds back clicks
 * in the first moments after Start.
 */
#include "game/ui/DialoguePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SoundManager.h"

#include <exception>

// Popups made by Build switch this off again.
DialoguePopup::DialoguePopup() { captureScreen = true; }

// Counts lead bytes, so it expects valid UTF-8. A one-byte letter, a two-byte letter and a
// four-byte emoji are 7 bytes and give 1 + 1 + 2 = 4 units.
size_t DialoguePopup::Utf16Length(const std::string& text) {
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    units += (c >= 0xF0) ? 2 : 1;      // four-byte sequences lie beyond the basic plane
  }
  return units;
}

void DialoguePopup::Awake() {
  PopupRoot::Awake();
  if (eng::Button* button = backgroundButton.TryGet()) {
    // Cleared first, so that a click reaches OnClickDialogue through a single listener.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = eng::Ref<DialoguePopup>(this)] {
      if (auto* popup = self.TryGet()) popup->OnClickDialogue();
    });
  }
}

void DialoguePopup::Start() {
  PopupRoot::Start();
  EnableClickAfterDelay();
}

void DialoguePopup::OnDestroy() {
  if (IsTypingActive()) currentTypingTween.Kill();
  PopupRoot::OnDestroy();
}

// Clicks made during the wait are dropped, not saved up for its end.
void DialoguePopup::EnableClickAfterDelay() {
  canClick = false;
  ClickGuardAsync().Forget();
}

// When the popup is destroyed during the wait, the cancellation leaves this task before canClick
// is written.
eng::Task<void> DialoguePopup::ClickGuardAsync() {
  co_await eng::Delay(CLICK_GUARD_SECONDS, eng::TimeKind::Scaled, DestroyToken());
  canClick = true;
}

std::string DialoguePopup::ReplacePlayerName(const std::string& message) {
  if (message.empty()) return message;
  try {
    std::string name;
    // Without services or user data the name stays empty, and the placeholder is then removed from
    // the text.
    if (GameServices::IsInitialized())
      if (UserDataSystem* uds = UserDataSystem::TryCurrent(); uds && uds->userData) name = uds->GetUD().userName;
    static const std::string placeholder = "{player_name}";
    std::string text = message;
    // The search goes on behind the inserted name, so a name that itself contains the placeholder
    // cannot loop forever. In "Hi {player_name}!" a three-letter name goes in at 3 and the search
    // resumes at 6.
    for (auto pos = text.find(placeholder); pos != std::string::npos; pos = text.find(placeholder, pos + name.size()))
      text.replace(pos, placeholder.size(), name);
    return text;
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[DialoguePopup] Failed to replace player name: ") + e.what());
    return message;
  }
}

// Replaces the shown line and starts typing the new one. An empty message leaves the shown text,
// and any typing in progress, as they are.
void DialoguePopup::SetMessage(const std::string& message) {
  eng::Text* label = messageText.TryGet();
  if (!label) return;
  if (message.empty()) {
    eng::Log::Warning("[DialoguePopup] Message is null or empty!");
    // Nothing types: the message counts as fully typed, so a click goes on.
    if (!IsTypingActive()) isTypingComplete = true;
    return;
  }
  try {
    const std::string text = ReplacePlayerName(message);
    currentMessage = text;
    isTypingComplete = false;
    // The old typing has to stop before the label is cleared, or it would write its own line into
    // it again.
    if (IsTypingActive()) currentTypingTween.Kill();
    label->SetText("");
    // A message made up of the placeholder alone becomes empty here when there is no player name.
    if (text.empty()) {
      isTypingComplete = true;
      return;
    }
    eng::Ref<eng::Text> target(label);
    eng::Ref<DialoguePopup> self(this);
    // typingSpeed is the time per UTF-16 unit, so longer lines take longer at the same pace: at
    // 0.05, 20 units get a duration of 1.
    const float duration = typingSpeed * static_cast<float>(Utf16Length(text));
    currentTypingTween = eng::Tweens::Text(
                             [target](const std::string& shown) {
                               if (auto* t = target.TryGet()) t->SetText(shown);
                             },
                             text, duration)
                             .SetEase(eng::Ease::Linear)
                             .SetUpdate(true)
                             .OnComplete([self] {
                               if (auto* popup = self.TryGet()) popup->isTypingComplete = true;
                             });
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[DialoguePopup] Failed to type the message: ") + e.what());
    // If typing cannot start, the full line appears at once and counts as typed, so the dialogue
    // can still be clicked through.
    if (auto* t = messageText.TryGet()) t->SetText(currentMessage);
    isTypingComplete = true;
  }
}

void DialoguePopup::SetCharacterName(const std::string& npcName) {
  eng::Text* label = characterNameText.TryGet();
  if (!label) return;
  label->SetText(npcName);
  label->GetGameObject().SetActive(!npcName.empty());
}

// Does nothing when the portrait asked for is already shown. The name is taken by value because
// the task can outlive the caller's string.
eng::Task<void> DialoguePopup::SetCharacterSpriteAsync(std::string npcName) {
  if (!autoLoad || !characterImage || npcName.empty() || currentNpcSpriteName == npcName) co_return;
  bool failed = false;
  std::string failure;
  try {
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases->IsLoaded(NPC_ATLAS_KEY)) co_await atlases->LoadAtlas(NPC_ATLAS_KEY);
    eng::SpritePtr sprite = atlases->GetSprite(E_AtlasType::Npc, npcName);
    // Looked up after the wait, since the image may have been destroyed while the atlas loaded.
    eng::Image* image = characterImage.TryGet();
    if (!image) co_return;
    if (sprite) {
      image->SetSprite(sprite);
      image->GetGameObject().SetActive(true);
      currentNpcSpriteName = npcName;
    } else {
      eng::Log::Warning("[DialoguePopup] NPC sprite not found: " + npcName);
      image->GetGameObject().SetActive(false);
      // Forgetting the name matters because the image is now hidden: otherwise a request for the
      // earlier portrait would count as already shown and the image would stay hidden.
      currentNpcSpriteName.reset();
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  if (failed) {
    eng::Log::Error("[DialoguePopup] Failed to load NPC sprite " + npcName + ": " + failure);
    if (auto* image = characterImage.TryGet()) image->GetGameObject().SetActive(false);
    currentNpcSpriteName.reset();
  }
}

// The text does not wait for the atlas. An entry without a sprite name keeps the portrait of the
// one before.
eng::Task<void> DialoguePopup::ShowEntry(DialogueData entry) {
  SetMessage(entry.Message);
  SetCharacterName(entry.CharacterName);
  if (!entry.NpcSpriteName.empty()) co_await SetCharacterSpriteAsync(entry.NpcSpriteName);
}

// Finishes when the first entry is set up, not when the dialogue is over. Three entries show
// number 0 and queue 1 and 2; entries left over from an earlier sequence are discarded.
eng::Task<void> DialoguePopup::SetDialogueSequence(std::vector<DialogueData> dialogues) {
  if (dialogues.empty()) {
    eng::Log::Warning("[DialoguePopup] Empty dialogue sequence");
    co_return;
  }
  isSequenceMode = true;
  dialogueQueue.clear();
  for (size_t i = 1; i < dialogues.size(); ++i) dialogueQueue.push_back(dialogues[i]);
  co_await ShowEntry(std::move(dialogues.front()));
}

eng::Task<void> DialoguePopup::ShowNextDialogue() {
  if (dialogueQueue.empty()) {
    eng::Log::Warning("[DialoguePopup] No more dialogues in queue");
    co_return;
  }
  DialogueData next = dialogueQueue.front();
  // Taken off the queue before the wait below, so a click while the portrait loads moves on to the
  // following entry.
  dialogueQueue.pop_front();
  co_await ShowEntry(std::move(next));
}

void DialoguePopup::OnClickDialogue() {
  if (!canClick) return;
  if (IsTypingActive()) {
    currentTypingTween.Kill(true);
    // Set here as well, so the next click goes on without relying on the tween's end callback.
    isTypingComplete = true;
    try {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(typingSfx, typingSfxVolume);
    } catch (const std::exception& e) {
      eng::Log::Warning(std::string("[DialoguePopup] Failed to play skip sound: ") + e.what());
    }
    return;
  }
  if (!isTypingComplete) return;
  // Outside sequence mode, a click on a fully typed message closes the popup.
  if (isSequenceMode && !dialogueQueue.empty())
    ShowNextDialogue().Forget();
  else
    OnClickClose();
}

// Builds the popup in code. The order of creation matters: the portrait comes before the box and
// so lies behind it, and the click area comes last and so lies over both.
eng::GameObject& DialoguePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent);
  // The fields are the asset's: set before the popup wakes.
  root.SetActive(false);
  eng::Image& character = PopupPrefabs::AddImage(root.GetTransform(), "Character", {-250.f, -300.f}, {500.f, 700.f});
  character.SetRaycastTarget(false);
  eng::Transform& box = PopupPrefabs::AddPanel(root, {1000.f, 420.f});
  if (auto* rect = dynamic_cast<eng::RectTransform*>(&box)) rect->SetAnchoredPosition({0.f, -700.f});
  // The speaker's name on the box, over the message (the portrait stands behind the box's top).
  eng::Text& name = PopupPrefabs::AddText(box, "CharacterName", {-270.f, 150.f}, {380.f, 70.f});
  name.SetFontSize(44.f);
  name.SetWordWrap(false);
  name.SetColor(eng::Color(0.6f, 0.3f, 0.12f, 1.f));
  eng::Text& message = PopupPrefabs::AddText(box, "Message", {0.f, -50.f}, {920.f, 280.f});
  message.SetRichTextEnabled(true);
  // The click area over the whole popup.
  eng::RectTransform& area = eng::RectTransform::Create("BackgroundButton", &root.GetTransform());
  area.Stretch();
  // Fully transparent, but it gives the button a graphic that covers the popup and can receive the
  // clicks.
  area.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.f, 0.f, 0.f, 0.f));
  auto& background = area.GetGameObject().AddComponent<eng::Button>();
  auto& popup = root.AddComponent<DialoguePopup>();
  popup.messageText = &message;
  popup.characterNameText = &name;
  popup.characterImage = &character;
  popup.backgroundButton = &background;
  popup.autoLoad = true;
  // The stage stays visible behind the dialogue.
  popup.captureScreen = false;
  // Awake attaches the click listener to backgroundButton, so activation has to follow the
  // assignments above.
  root.SetActive(true);
  return root;
}
