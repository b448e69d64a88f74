/*
 * Shows the player's avatar and star count and keeps the count current. Build creates a new widget
 * and Attach dresses an existing object; both only set the references, and the values arrive in
 * Start. From there a repeating task polls the user record for the stars, while the avatar is set
 * once and again when someone calls SetMyAvatar, as the avatar picker does.
 */
#include "game/hud/profile/MyProfileView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/hud/profile/ProfileAvatarPopup.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <string>

// Used for clones. A field added to the class must be copied here too, and a reference to another
// object must also go into RemapReferences.
MyProfileView::MyProfileView(const MyProfileView& other)
    : eng::Component(other),
      profileImage(other.profileImage),
      starText(other.starText),
      autoUpdateStar(other.autoUpdateStar) {}

// After copying, the references still name the original's image and text; remapping turns them to
// the clone's own.
void MyProfileView::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(profileImage);
  remap.Remap(starText);
}

void MyProfileView::Start() {
  CheckStarCount().Forget();
  SetMyAvatar();
}

// Writes before it waits, so the count shows at once. A missing user record only skips that round
// and is tried again after the delay, but a missing text ends the task. If autoUpdateStar is
// cleared during a wait, one more update is written before the loop ends.
eng::Task<void> MyProfileView::CheckStarCount() {
  while (true) {
    eng::Text* text = starText.TryGet();
    if (!text) co_return;
    UserDataSystem* uds = UserDataSystem::TryCurrent();
    if (uds && uds->userData) text->SetText(fmt::format("{0}", uds->userData->StarCount));
    if (!autoUpdateStar) co_return;
    // The destroy token ties the wait to the widget's life. Without it the loop could wake up on a
    // destroyed component.
    co_await eng::Delay(REFRESH_SECONDS, eng::TimeKind::Scaled, DestroyToken());
  }
}

void MyProfileView::SetMyAvatar() {
  eng::Image* image = profileImage.TryGet();
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  if (!image || !uds || !uds->userData) return;
  const std::string sprite = fmt::format("Avatar_{0}", uds->userData->AvatarIdx);
  AtlasManager* atlases = AtlasManager::GetInstance();
  // AvatarIdx 3 asks the atlas for "Avatar_3". With no atlas manager or no such sprite, the image
  // gets the name as a key instead.
  if (eng::SpritePtr found = atlases ? atlases->GetSprite(E_AtlasType::Avatar, sprite) : nullptr)
    image->SetSprite(found);
  else
    image->SetSpriteKey(sprite);
}

void MyProfileView::OnClick() { PopupManager::Instance()->Add(ProfileAvatarPopup::KEY, E_PopupType::Default, {}); }

namespace {

// The star count on a star badge at the picture's lower right corner: readable on any ground.
eng::Text& AddStarBadge(eng::Transform& picture, float size) {
  // Over the picture's corner, its number inside the picture's edge.
  const float corner = size * 0.32f;
  // For a picture of 130 the offset is 41.6 and the badge 58.5 wide, so half of it, 29.25, reaches
  // to 70.85 and overhangs the picture's edge at 65 by about 6.
  eng::Image& badge = PopupPrefabs::AddImage(picture, "StarBadge", {corner, -corner}, {size * 0.45f, size * 0.45f});
  badge.SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  badge.SetRaycastTarget(false);
  ArtKeys::Dress(badge, "star_icon");
  eng::Text& text = PlayerPopupPrefabs::AddLabel(badge.GetTransform(), "StarText", {0.f, -1.f}, {size * 0.4f, size * 0.24f});
  text.SetFontSize(size * 0.18f);
  text.SetWordWrap(false);
  text.SetColor(eng::Color(0.17f, 0.13f, 0.2f, 1.f));
  return text;
}

}  // namespace

MyProfileView& MyProfileView::Attach(eng::GameObject& go) {
  auto& view = go.AddComponent<MyProfileView>();
  eng::Transform& t = go.GetTransform();
  eng::Image* image = go.GetComponent<eng::Image>();
  // The object's own image is used if it has one; otherwise a child image is made, and the badge
  // hangs on whichever was chosen.
  if (!image) image = &PopupPrefabs::AddImage(t, "ProfileImage", {0.f, 0.f}, {130.f, 130.f});
  view.profileImage = image;
  view.starText = &AddStarBadge(image->GetTransform(), 130.f);
  return view;
}

MyProfileView& MyProfileView::Build(eng::Transform& parent, bool tappable) {
  eng::Image& image = PopupPrefabs::AddImage(parent, NAME, {0.f, 0.f}, {160.f, 160.f});
  eng::GameObject& go = image.GetGameObject();
  auto& view = go.AddComponent<MyProfileView>();
  view.profileImage = &image;
  view.starText = &AddStarBadge(go.GetTransform(), 160.f);
  if (tappable) {
    auto& button = go.AddComponent<eng::Button>();
    eng::Ref<MyProfileView> self(&view);
    button.onClick.AddPersistentListener("MyProfileView", "OnClick", [self] {
      if (auto* v = self.TryGet()) v->OnClick();
    });
  }
  return view;
}
