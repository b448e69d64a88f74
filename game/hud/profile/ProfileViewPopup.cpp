/*
 * Shows the player's name and progress toward the next star reward, and leads to the nickname
 * editor, the avatar picker and the star track. Build lays out the widgets and stores references
 * to them, then Start fills them once from the user record. After that only the name is refreshed,
 * through a listener placed on the nickname editor, so stars gained while the popup is open do not
 * move the bar.
 */
#include "game/hud/profile/ProfileViewPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/hud/profile/EditNickNamePopup.h"
#include "game/hud/profile/MyProfileView.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <exception>
#include <string>

// Every widget is looked up before use, so one that is gone is skipped and the rest are still
// filled.
void ProfileViewPopup::Start() {
  PopupRoot::Start();
  UserDataSystem& uds = UserDataSystem::Current();
  const UserData& record = uds.GetUD();
  if (auto* text = nameText.TryGet()) text->SetText(record.userName);
  const int next = uds.GetNextStarRewardCount();
  const int until = uds.GetStarsUntilNextReward();
  // With every reward reached there is no next goal to measure against, so the bar is set full,
  // the bare count is shown, and the return keeps the division below from running.
  if (uds.IsAllStarRewardsAchieved()) {
    if (auto* slider = starSlider.TryGet()) slider->SetValue(1.f);
    if (auto* text = starText.TryGet()) text->SetText(fmt::format("{0}", record.StarCount));
    if (auto* text = untilNextStarCountText.TryGet()) text->SetText(ALL_REWARDS_TEXT);
    return;
  }
  // The casts keep the fraction: 30 stars toward 40 give 0.75 and the text "30/40", where
  // whole-number division would give 0.
  if (auto* slider = starSlider.TryGet())
    slider->SetValue(static_cast<float>(static_cast<double>(record.StarCount) / static_cast<double>(next)));
  if (auto* text = starText.TryGet()) text->SetText(fmt::format("{0}/{1}", record.StarCount, next));
  // The translated sentence carries its own "{0}", so each language can place the number where it
  // fits.
  if (auto* text = untilNextStarCountText.TryGet())
    text->SetText(ComponentExtensions::ReplaceFirst(ScriptLocalization::Popup::Popup_MyStar_Desc(), "{0}",
                                                    std::to_string(until)));
}

void ProfileViewPopup::OnClickEditName() { OpenEditName().Forget(); }

// Waits until the editor popup exists, then asks it to report its closing. The caller lets the
// task go, so failures are logged here instead of reaching anyone.
eng::Task<void> ProfileViewPopup::OpenEditName() {
  try {
    EditNickNamePopup* editor =
        co_await PopupManager::Instance()->Add<EditNickNamePopup>(EditNickNamePopup::KEY, E_PopupType::Default);
    if (!editor) co_return;
    eng::Ref<ProfileViewPopup> self(this);
    // The name is read from the record at closing time, not captured now, so the text shows
    // whatever the editor has stored by then. If it was closed without a change, the same name is
    // written again.
    editor->SetOnWillCloseListener([self] {
      // The profile popup or the user record may be gone by the time the editor closes, so both
      // are looked up again.
      ProfileViewPopup* profile = self.TryGet();
      UserDataSystem* uds = UserDataSystem::TryCurrent();
      if (!profile || !uds || !uds->userData) return;
      if (auto* text = profile->nameText.TryGet()) text->SetText(uds->userData->userName);
    });
  } catch (const eng::OperationCanceled&) {
    // A cancelled task must end as cancelled and not be logged as a failure, so this case comes
    // before the general one.
    throw;
  } catch (...) {
    eng::LogFailure("[ProfileViewPopup] The nickname editor could not be opened: ");
  }
}

void ProfileViewPopup::OnClickMyStar() { PopupManager::Instance()->Add(MY_STAR_KEY, E_PopupType::Default, {}); }

eng::GameObject& ProfileViewPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {900.f, 900.f});
  PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 375.f}, {600.f, 100.f})
      .SetText(ScriptLocalization::Popup::Popup_Profile_Title());
  // The tappable form brings its own click listener for the avatar picker, so this popup wires
  // none for it.
  MyProfileView& view = MyProfileView::Build(panel, true);
  view.GetGameObject().GetComponent<eng::RectTransform>()->SetAnchoredPosition({-250.f, 170.f});
  eng::Text& name = PlayerPopupPrefabs::AddLabel(panel, "NameText", {80.f, 200.f}, {420.f, 80.f});
  eng::Button& edit = PopupPrefabs::AddButton(panel, "EditNameButton", {340.f, 200.f}, {90.f, 90.f});
  if (auto* editImage = edit.GetGameObject().GetComponent<eng::Image>()) ArtKeys::Dress(*editImage, "btn_edit");

  eng::RectTransform& sliderRect = eng::RectTransform::Create("StarSlider", &panel);
  sliderRect.SetSizeDelta({700.f, 50.f});
  sliderRect.SetAnchoredPosition({0.f, -20.f});
  sliderRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.5f, 0.45f, 0.4f, 1.f));
  // The zero size is only a placeholder: Stretch below fits the fill to its parent, and the slider
  // then controls that rect.
  eng::Image& fill = PopupPrefabs::AddImage(sliderRect, "Fill", {0.f, 0.f}, {0.f, 0.f});
  fill.SetColor(eng::Color(0.98f, 0.8f, 0.2f, 1.f));
  auto* fillRect = fill.GetGameObject().GetComponent<eng::RectTransform>();
  fillRect->Stretch();
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  slider.SetFillRect(fillRect);
  // The slider serves as a progress bar, so the player must not be able to drag it.
  slider.SetInteractable(false);
  eng::Text& star = PlayerPopupPrefabs::AddLabel(sliderRect, "StarText", {0.f, 0.f}, {300.f, 50.f});
  eng::Text& until = PlayerPopupPrefabs::AddLabel(panel, "UntilNextStarCountText", {0.f, -110.f}, {760.f, 70.f});
  eng::Button& myStar = PopupPrefabs::AddButton(panel, "MyStarButton", {0.f, -300.f}, {400.f, 120.f});
  PlayerPopupPrefabs::AddLabel(myStar.GetTransform(), "Label", {0.f, 0.f}, {380.f, 100.f}).SetText("My Stars");
  PopupPrefabs::AddCloseButton(panel);

  auto& popup = root.AddComponent<ProfileViewPopup>();
  // This is the widget's own image, not a second one; the widget stays in charge of its sprite.
  popup.profileImage = view.profileImage.TryGet();
  popup.nameText = &name;
  popup.starText = &star;
  popup.starSlider = &slider;
  popup.untilNextStarCountText = &until;
  eng::Ref<ProfileViewPopup> self(&popup);
  edit.onClick.AddPersistentListener("ProfileViewPopup", "OnClickEditName", [self] {
    if (auto* p = self.TryGet()) p->OnClickEditName();
  });
  myStar.onClick.AddPersistentListener("ProfileViewPopup", "OnClickMyStar", [self] {
    if (auto* p = self.TryGet()) p->OnClickMyStar();
  });
  return root;
}
