/*
 * Fills in the update popup, decides whether it can be closed, and hands the store address to an
 * opener. Start reads the reward row and asks the force-update provider once, while OnClickUpdate
 * asks the address provider on every click and goes on only if the https check passes. The
 * providers and the opener are static and shared by every instance, so one set after Start still
 * affects the next click but not the close button already shown or hidden.
 */
#include "game/ui/UpdatePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Process.h"
#include "engine/time/FormatComposite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Const.h"
#include "game/data/RewardData.h"
#include "game/ui/PopupPrefabs.h"

#include <cctype>
#include <stdexcept>

namespace {
// Built on first use, so a setter may run even during static initialisation; the returned
// reference lets it replace the stored function.
std::function<bool()>& ForceUpdate() {
  static std::function<bool()> fn;
  return fn;
}
std::function<std::string()>& UpdateUrl() {
  static std::function<std::string()> fn;
  return fn;
}
// Hands the address to the desktop's opener as one argument (no shell).
void OpenWithDesktop(const std::string& url) {
  if (!eng::StartDetached({"xdg-open", url}))
    eng::Log::Warning("[UpdatePopup] No address opener is available for the store page.");
}
std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> fn = OpenWithDesktop;
  return fn;
}
}  // namespace

void UpdatePopup::SetForceUpdateProvider(std::function<bool()> provider) { ForceUpdate() = std::move(provider); }
void UpdatePopup::SetUpdateUrlProvider(std::function<std::string()> provider) { UpdateUrl() = std::move(provider); }
void UpdatePopup::SetUrlOpener(std::function<void(const std::string&)> opener) {
  // An empty function restores the desktop opener, so the stored one can be called without a
  // check.
  Opener() = opener ? std::move(opener) : std::function<void(const std::string&)>(OpenWithDesktop);
}

bool UpdatePopup::IsSafeUpdateUrl(const std::string& url) {
  static const std::string scheme = "https://";
  // The bare scheme is rejected here, which keeps the index in the final check inside the string.
  // The comparison is case-sensitive.
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
  return url[scheme.size()] != '/';            // a host must follow
}

void UpdatePopup::OnClickUpdate() {
  // Without a provider the address is empty, fails the check and ends in the warning.
  const std::string url = UpdateUrl() ? UpdateUrl()() : std::string();
  if (!IsSafeUpdateUrl(url)) {
    eng::Log::Warning("[UpdatePopup] The update address is not an https address; it is not opened: '{}'", url);
    return;
  }
  Opener()(url);
}

void UpdatePopup::Start() {
  PopupRoot::Start();
  const auto& rows = GameData::RewardData::RewardDataMap;
  if (!rows || !rows->count(Const::UPDATE_REWARD_IDX))
    throw std::runtime_error("UpdatePopup: the update reward (RewardData row 90001) is missing");
  const int amount = rows->at(Const::UPDATE_REWARD_IDX)->amount;
  // An amount of 1500 shows as "+1,500".
  if (auto* text = updateRewardAmountText.TryGet()) text->SetText(eng::FormatComposite("+{0:##,##0}", amount));
  const bool forced = ForceUpdate() ? ForceUpdate()() : false;
  if (auto* close = closeBtn.TryGet()) close->SetActive(!forced);
}

eng::GameObject& UpdatePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 800.f});
  PopupPrefabs::AddText(panel, "Title", {0.f, 300.f}, {760.f, 90.f});
  eng::Text& amount = PopupPrefabs::AddText(panel, "RewardAmount", {0.f, 60.f}, {500.f, 90.f});
  eng::Button& update = PopupPrefabs::AddButton(panel, "UpdateButton", {0.f, -250.f}, {400.f, 130.f});
  eng::Button& close = PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<UpdatePopup>();
  popup.closeBtn = &close.GetGameObject();
  popup.updateRewardAmountText = &amount;
  // The listener stays on the button after Build returns, so it holds a Ref and does nothing once
  // the popup is gone.
  eng::Ref<UpdatePopup> self(&popup);
  update.onClick.AddPersistentListener("UpdatePopup", "OnClickUpdate", [self] {
    if (auto* p = self.TryGet()) p->OnClickUpdate();
  });
  return root;
}
