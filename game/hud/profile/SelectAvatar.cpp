/*
 * Ties one picker button to an avatar index: the click goes through the button's listener to
 * OnClick and on to the stored callback. SetAvatar supplies the index and callback, while the
 * selection mark compares that index with the user data.
 */
#include "game/hud/profile/SelectAvatar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/UserDataSystem.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <utility>

// The callback is not copied, so a clone reports no clicks until SetAvatar is called on it.
SelectAvatar::SelectAvatar(const SelectAvatar& other)
    : eng::Component(other),
      avatarImage(other.avatarImage),
      selected(other.selected),
      button(other.button),
      avatarIdx(other.avatarIdx) {}

// A copy starts with the original's references; this points them at the clone's own picture, mark
// and button.
void SelectAvatar::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(avatarImage);
  remap.Remap(selected);
  remap.Remap(button);
}

void SelectAvatar::Awake() {
  if (eng::Button* b = button.TryGet()) {
    eng::Ref<SelectAvatar> self(this);
    // The listener holds a Ref, not a raw pointer, and does nothing once the entry is gone.
    b->onClick.AddListener([self] {
      if (auto* s = self.TryGet()) s->OnClick();
    });
  }
}

void SelectAvatar::SetAvatar(int idx, std::function<void(int)> onClick) {
  avatarIdx = idx;
  onClickAvatar = std::move(onClick);
  if (eng::Image* image = avatarImage.TryGet()) {
    const std::string sprite = fmt::format("Avatar_{0}", idx);
    AtlasManager* atlases = AtlasManager::GetInstance();
    // Index 3 looks up "Avatar_3" in the atlas; without a manager or a sprite, the image gets the
    // name as its key.
    if (eng::SpritePtr found = atlases ? atlases->GetSprite(E_AtlasType::Avatar, sprite) : nullptr)
      image->SetSprite(found);
    else
      image->SetSpriteKey(sprite);
  }
  CheckSelected();
}

// Nothing here watches the user data, so call this again after AvatarIdx changes. Without user
// data the mark is hidden.
void SelectAvatar::CheckSelected() {
  eng::GameObject* mark = selected.TryGet();
  if (!mark) return;
  const UserDataSystem* uds = UserDataSystem::TryCurrent();
  mark->SetActive(uds && uds->userData && uds->userData->AvatarIdx == avatarIdx);
}

void SelectAvatar::OnClick() {
  if (onClickAvatar) onClickAvatar(avatarIdx);
}

SelectAvatar& SelectAvatar::Build(eng::Transform& parent, const std::string& name) {
  eng::Button& b = PopupPrefabs::AddButton(parent, name, {0.f, 0.f}, {150.f, 150.f});
  eng::GameObject& go = b.GetGameObject();
  auto& entry = go.AddComponent<SelectAvatar>();
  entry.avatarImage = go.GetComponent<eng::Image>();
  entry.button = &b;
  // The chosen avatar is framed (the frame's middle is clear: the picture shows untinted).
  eng::Image& mark = PopupPrefabs::AddImage(go.GetTransform(), "Selected", {0.f, 0.f}, {166.f, 166.f});
  mark.SetColor(eng::Color(0.2f, 0.8f, 0.3f, 0.5f));
  ArtKeys::Dress(mark, "avatar_frame");
  // Set after dressing, so that white is the final tint.
  mark.SetColor(eng::Color::White());
  mark.SetRaycastTarget(false);
  mark.GetGameObject().SetActive(false);
  entry.selected = &mark.GetGameObject();
  return entry;
}
