/*
 * Lets the player switch music, effects and vibration, restore purchases and open the save-data
 * popup. Build makes the tree while it is inactive, hands the switches and the restore button to
 * the component and then activates the root. Start loads the stored states into the switches and
 * only then connects their listeners. Sound settings live in SoundManager, while vibration is kept
 * in the local preferences here and mirrored to the haptics service.
 */
#include "game/hud/profile/OptionPopup.h"

#include "engine/assets/Localization.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LocalPreferences.h"
#include "game/core/ScriptLocalization.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/hud/profile/SaveDataPopup.h"
#include "game/services/InAppPurchaseManager.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SoundManager.h"
#include "game/ui/ToggleController.h"

#include <exception>
#include <string>

// A preference that was never written reads as 1, so vibration starts on. Any stored value other
// than 1 counts as off.
bool OptionPopup::IsVibeOn() { return LocalPreferences::Get().GetInt(VIBE_PREF, 1) == 1; }

// Both writes are needed: the preference keeps the choice for later, and the haptics service
// applies it now.
void OptionPopup::SetIsVibeOn(bool on) {
  LocalPreferences::Get().SetInt(VIBE_PREF, on ? 1 : 0);
  eng::Engine::Get().Service<eng::Haptics>().SetEnabled(on);
}

void OptionPopup::Start() {
  PopupRoot::Start();
  SoundManager* sound = SoundManager::Instance();
  // States go in before any listener is attached, so filling the switches cannot write the
  // settings back through the listeners below.
  if (auto* t = bgmToggle.TryGet()) t->Init(sound->IsBgmOn());
  if (auto* t = sfxToggle.TryGet()) t->Init(sound->IsSfxOn());
  if (auto* t = vibeToggle.TryGet()) t->Init(IsVibeOn());
  // The listeners capture nothing and reach the settings through the singleton or a static method,
  // so they do not depend on this popup still existing.
  if (auto* t = bgmToggle.TryGet()) t->setToggleListener([](bool on) { SoundManager::Instance()->SetIsBgmOn(on); });
  if (auto* t = sfxToggle.TryGet()) t->setToggleListener([](bool on) { SoundManager::Instance()->SetIsSfxOn(on); });
  if (auto* t = vibeToggle.TryGet()) t->setToggleListener([](bool on) { SetIsVibeOn(on); });
}

// The click handler cannot wait, so the task is started and let go. OpenSaveData therefore has to
// deal with its own errors.
void OptionPopup::OnClickSave() { OpenSaveData().Forget(); }

eng::Task<void> OptionPopup::OpenSaveData() {
  try {
    co_await PopupManager::Instance()->Add(SAVE_DATA_KEY, E_PopupType::Default);
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on so that the task ends as cancelled; other exceptions are logged
    // below and leave the settings popup as it was.
    throw;
  } catch (const std::exception& e) {
    eng::Log::Info("[OptionPopup] The save-data popup did not open: {}", e.what());
  }
}

void OptionPopup::OnClickRestore() {
  // Blocks a second tap from starting another restore while the first one runs.
  if (auto* button = restoreBtn.TryGet()) button->SetInteractable(false);
  PopupManager::Instance()->ShowLoading();
  // The callback uses only the popup manager and the services, no member of this popup, so it can
  // run after the settings are closed.
  InAppPurchaseManager::Instance()->RestorePurchase([](InAppPurchaseManager::Result result) {
    PopupManager* popups = PopupManager::Instance();
    popups->HideLoading();
    // Success is the one result with its own message; every other result shows the purchase
    // failure text.
    const char* term = result == InAppPurchaseManager::Result::Success ? "Popup/PopupOptionRestore_Success"
                                                                       : "Popup/PopupOptionPurchase_Failed";
    popups->ShowAlert(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(term), {}, true);
  });
}

namespace {

constexpr const char* TRACK_ART = "switch_track";
constexpr const char* KNOB_ART = "switch_knob";

// A sliding switch "name" with its knob; on when the knob is on the right.
ToggleController& AddSwitch(eng::Transform& panel, const char* name, const std::string& label, float y) {
  // The label spans x from -380 to -20 and the switch from 120 to 320, both inside a panel that
  // ends at 430. The callers step y by 130, which leaves 40 between switches 90 high.
  PlayerPopupPrefabs::AddLabel(panel, std::string(name) + "Label", {-200.f, y}, {360.f, 90.f}).SetText(label);
  eng::Image& bg = PopupPrefabs::AddImage(panel, name, {220.f, y}, {200.f, 90.f});
  ArtKeys::Dress(bg, TRACK_ART);  // drawn white: the switch tints it by its state
  auto& button = bg.GetGameObject().AddComponent<eng::Button>();
  eng::Image& knob = PopupPrefabs::AddImage(bg.GetTransform(), "Handle", {0.f, 0.f}, {80.f, 80.f});
  knob.SetColor(eng::Color::White());
  // The knob lies on top of the track, so it must not catch touches; they go to the button on the
  // track.
  knob.SetRaycastTarget(false);
  ArtKeys::Dress(knob, KNOB_ART);
  auto& toggle = bg.GetGameObject().AddComponent<ToggleController>();
  toggle.onColorBg = eng::Color(0.3f, 0.75f, 0.35f, 1.f);
  toggle.offColorBg = eng::Color(0.6f, 0.6f, 0.6f, 1.f);
  toggle.toggleBgImage = &bg;
  // The track object carries the image, the button and the controller together, so its own rect is
  // the one the controller gets as the switch's extent.
  toggle.toggle = bg.GetGameObject().GetComponent<eng::RectTransform>();
  toggle.toggleBtn = &button;
  toggle.handle = &knob.GetGameObject();
  toggle.handleOffset = 5.f;
  toggle.speed = 5.f;
  return toggle;
}

}  // namespace

eng::GameObject& OptionPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  root.SetActive(false);  // the switches take their sizes when they wake up, once built
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 1000.f});
  eng::Text& title = PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 410.f}, {600.f, 100.f});
  title.SetText(ScriptLocalization::Popup::Popup_Option_Head_Title());
  title.SetFontSize(56.f);
  ToggleController& bgm = AddSwitch(panel, "BgmToggle", ScriptLocalization::Popup::Popup_Option_Sound(), 250.f);
  ToggleController& sfx = AddSwitch(panel, "SfxToggle", ScriptLocalization::Popup::Popup_Option_SFX(), 120.f);
  ToggleController& vibe = AddSwitch(panel, "VibeToggle", ScriptLocalization::Popup::Popup_Option_Vibrate(), -10.f);
  eng::Button& restore = PopupPrefabs::AddButton(panel, "RestoreButton", {0.f, -180.f}, {500.f, 120.f});
  PlayerPopupPrefabs::AddLabel(restore.GetTransform(), "Label", {0.f, 0.f}, {480.f, 100.f})
      .SetText(ScriptLocalization::Popup::PopupOptionRestore());
  eng::Button& save = PopupPrefabs::AddButton(panel, "SaveButton", {0.f, -330.f}, {500.f, 120.f});
  PlayerPopupPrefabs::AddLabel(save.GetTransform(), "Label", {0.f, 0.f}, {480.f, 100.f}).SetText(ScriptLocalization::Popup::Popup_SaveData_Head_Title());
  PopupPrefabs::AddCloseButton(panel);

  // The component is added while the root is still inactive, so its references can be filled in
  // before the popup wakes up.
  auto& popup = root.AddComponent<OptionPopup>();
  popup.bgmToggle = &bgm;
  popup.sfxToggle = &sfx;
  popup.vibeToggle = &vibe;
  popup.restoreBtn = &restore;
  eng::Ref<OptionPopup> self(&popup);
  restore.onClick.AddPersistentListener("OptionPopup", "OnClickRestore", [self] {
    if (auto* p = self.TryGet()) p->OnClickRestore();
  });
  save.onClick.AddPersistentListener("OptionPopup", "OnClickSave", [self] {
    if (auto* p = self.TryGet()) p->OnClickSave();
  });
  // This must stay last: waking the tree earlier would run the switches before their images,
  // handles and colours are set.
  root.SetActive(true);
  return root;
}
