#include "game/ui/DialoguePopup.h"

#include "engine/core/GameObject.h"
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

namespace {
std::string PlayerName() {
  if (!GameServices::IsInitialized()) return "";
  try {
    return GameServices::UDS().GetUD().userName;
  } catch (const std::exception&) {
    return "";
  }
}
}  // namespace

void DialoguePopup::Awake() { PopupRoot::Awake(); }

void DialoguePopup::OnDestroy() {
  if (typing_.IsActive()) typing_.Kill();
  PopupRoot::OnDestroy();
}

void DialoguePopup::SetMessage(const std::string& message) {
  std::string text = message;
  static const std::string placeholder = "{player_name}";
  const std::string name = PlayerName();
  for (auto pos = text.find(placeholder); pos != std::string::npos; pos = text.find(placeholder, pos + name.size()))
    text.replace(pos, placeholder.size(), name);
  fullMessage_ = text;
  if (typing_.IsActive()) typing_.Kill();
  eng::Ref<eng::Text> target = messageText;
  if (!target) return;
  target->SetText("");
  typing_ = eng::Tweens::TextAtSpeed(
                [target](const std::string& shown) {
                  if (target) target->SetText(shown);
                },
                text, TYPING_CHARACTERS_PER_SECOND)
                .SetUpdate(true);
}

void DialoguePopup::SetCharacterName(const std::string& npcName) {
  if (auto* t = nameText.TryGet()) t->SetText(npcName);
  if (auto* go = nameObject.TryGet()) go->SetActive(!npcName.empty());
}

eng::Task<void> DialoguePopup::SetCharacterSpriteAsync(std::string npcName) {
  AtlasManager* atlases = AtlasManager::Instance();
  const std::string npcAtlas = AtlasManager::AtlasName(E_AtlasType::Npc);
  if (!atlases->IsLoaded(npcAtlas)) co_await atlases->LoadAtlas(npcAtlas);
  eng::SpritePtr sprite = atlases->GetSprite(E_AtlasType::Npc, npcName);
  if (auto* image = characterImage.TryGet()) {
    image->SetSprite(sprite);
    image->GetGameObject().SetActive(sprite != nullptr);
  }
}

eng::Task<void> DialoguePopup::ShowEntry(DialogueData entry) {
  SetMessage(entry.Message);
  SetCharacterName(entry.CharacterName);
  if (!entry.NpcSpriteName.empty()) co_await SetCharacterSpriteAsync(entry.NpcSpriteName);
}

eng::Task<void> DialoguePopup::SetDialogueSequence(std::vector<DialogueData> dialogues) {
  pending_.assign(dialogues.begin(), dialogues.end());
  if (pending_.empty()) co_return;
  DialogueData first = pending_.front();
  pending_.pop_front();
  co_await ShowEntry(std::move(first));
}

bool DialoguePopup::IsTyping() const { return typing_.IsActive() && !typing_.IsComplete(); }

void DialoguePopup::OnClickDialogue() {
  if (IsTyping()) {
    typing_.Kill(true);
    if (auto* sound = SoundManager::Instance()) sound->PlaySfx(tapSfx, tapSfxRatio);
    return;
  }
  if (!pending_.empty()) {
    DialogueData next = pending_.front();
    pending_.pop_front();
    ShowEntry(std::move(next)).Forget();
    return;
  }
  OnClickClose();
}

eng::GameObject& DialoguePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent);
  eng::Image& character = PopupPrefabs::AddImage(root.GetTransform(), "Character", {-250.f, -300.f}, {500.f, 700.f});
  character.SetRaycastTarget(false);
  eng::Transform& box = PopupPrefabs::AddPanel(root, {1000.f, 420.f});
  if (auto* rect = dynamic_cast<eng::RectTransform*>(&box)) rect->SetAnchoredPosition({0.f, -700.f});
  eng::Image& namePlate = PopupPrefabs::AddImage(box, "NamePlate", {-300.f, 230.f}, {360.f, 90.f});
  eng::Text& name = PopupPrefabs::AddText(namePlate.GetTransform(), "Name", {0.f, 0.f}, {340.f, 80.f});
  eng::Text& message = PopupPrefabs::AddText(box, "Message", {0.f, -20.f}, {920.f, 320.f});
  // A tap anywhere on the popup goes to the dialogue.
  eng::GameObject* dim = nullptr;
  root.VisitDepthFirst([&](eng::GameObject& go) {
    if (go.Name() == "Dimmed") {
      dim = &go;
      return true;
    }
    return false;
  });
  auto& popup = root.AddComponent<DialoguePopup>();
  popup.captureScreen = false;
  popup.messageText = &message;
  popup.nameText = &name;
  popup.nameObject = &namePlate.GetGameObject();
  popup.characterImage = &character;
  eng::Ref<DialoguePopup> self(&popup);
  auto tap = [self] {
    if (auto* p = self.TryGet()) p->OnClickDialogue();
  };
  if (dim) dim->AddComponent<eng::Button>().onClick.AddPersistentListener("DialoguePopup", "OnClickDialogue", tap);
  box.GetGameObject().AddComponent<eng::Button>().onClick.AddPersistentListener("DialoguePopup", "OnClickDialogue",
                                                                                tap);
  return root;
}
