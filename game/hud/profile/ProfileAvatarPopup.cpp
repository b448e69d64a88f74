/*
 * Fills a grid with avatar entries cloned from one template and applies the player's choice. Build
 * prepares the empty grid and the hidden template, Start calls Init to make the entries, and each
 * entry reports its index to OnClickAvatar. The user record holds the choice, and the entries and
 * profile widgets are refreshed from there.
 */
#include "game/hud/profile/ProfileAvatarPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/hud/profile/MyProfileView.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/hud/profile/SelectAvatar.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <string>

void ProfileAvatarPopup::Start() {
  PopupRoot::Start();
  Init();
}

// Meant to run once per popup: it clears nothing first, so a second call would add another twenty
// entries. Without the template or the container it leaves the grid empty.
void ProfileAvatarPopup::Init() {
  SelectAvatar* prefab = avatarPrefab.TryGet();
  eng::GameObject* container = avatarContainer.TryGet();
  if (!prefab || !container) return;
  eng::Ref<ProfileAvatarPopup> self(this);
  // Indices start at 1, matching the sprite names "Avatar_1" to "Avatar_20" that the profile
  // widget asks for.
  for (int idx = 1; idx <= AVATAR_COUNT; ++idx) {
    eng::GameObject& go = eng::GameObject::Instantiate(prefab->GetGameObject(), &container->GetTransform());
    go.SetName(fmt::format("Avatar_{0}", idx));
    // The template is inactive, so its copy has to be switched on.
    go.SetActive(true);
    auto* entry = go.GetComponent<SelectAvatar>();
    entry->SetAvatar(idx, [self](int chosen) {
      if (auto* p = self.TryGet()) p->OnClickAvatar(chosen);
    });
    avatars.emplace_back(entry);
  }
}

void ProfileAvatarPopup::OnClickAvatar(int idx) {
  // The record must change before the refreshes below, because SetMyAvatar reads the index from it
  // and takes no argument.
  UserDataSystem::Current().GetUD().AvatarIdx = idx;
  for (auto& entry : avatars)
    if (auto* e = entry.TryGet()) e->CheckSelected();
  for (MyProfileView* view : eng::GameObject::FindObjectsOfType<MyProfileView>()) view->SetMyAvatar();
}

eng::GameObject& ProfileAvatarPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {900.f, 900.f});
  PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 380.f}, {700.f, 90.f}).SetText("Avatar");
  eng::RectTransform& grid = eng::RectTransform::Create("AvatarContainer", &panel);
  // Five cells need 5 * 150 + 4 * 12 = 798, which fits in 820, while a sixth would need 960. Four
  // rows need 4 * 150 + 3 * 12 = 636. A different avatar count or cell size means recomputing
  // both.
  grid.SetSizeDelta({820.f, 636.f});  // four rows of five
  grid.SetAnchoredPosition({0.f, -30.f});
  auto& layout = grid.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  layout.SetCellSize({150.f, 150.f});
  layout.SetSpacing({12.f, 12.f});
  // The template hangs on the panel and not on the grid, so it takes up no cell.
  SelectAvatar& prefab = SelectAvatar::Build(panel, "AvatarTemplate");
  prefab.GetGameObject().SetActive(false);
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<ProfileAvatarPopup>();
  popup.avatarContainer = &grid.GetGameObject();
  popup.avatarPrefab = &prefab;
  return root;
}
