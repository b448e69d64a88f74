/*
 * Ties a popup object to its stack entry: Create reads the popup's PopupRoot and hangs the destroy
 * listener on it, and the other methods reach the object through a reference that turns null once
 * it is destroyed. Name and capture flag are kept as copies, so both can still be answered
 * afterwards.
 */
#include "game/ui/PopupInfo.h"

#include "engine/core/GameObject.h"
#include "game/ui/PopupRoot.h"

PopupInfo::PopupInfo(eng::GameObject& popup, E_PopupType kind) : popupObj(popup), type(kind), name_(popup.Name()) {}

std::shared_ptr<PopupInfo> PopupInfo::Create(eng::GameObject& popup, E_PopupType type,
                                             DestroyedAction destroyedAction) {
  std::shared_ptr<PopupInfo> info(new PopupInfo(popup, type));
  if (auto* root = popup.GetComponent<PopupRoot>()) {
    info->captureScreen_ = root->captureScreen;
    // Held weakly, so the listener does not keep the entry alive: once its owners drop it,
    // destroying the popup calls nothing.
    std::weak_ptr<PopupInfo> weak = info;
    root->SetOnDestroyListener([weak, action = std::move(destroyedAction)] {
      if (auto self = weak.lock())
        if (action) action(self);
    });
  }
  return info;
}

PopupRoot* PopupInfo::GetRoot() const {
  eng::GameObject* go = popupObj.TryGet();
  return go ? go->GetComponent<PopupRoot>() : nullptr;
}

void PopupInfo::Hide() const {
  if (PopupRoot* root = GetRoot()) root->OnClickClose();
}

std::string PopupInfo::GetPopupName() const {
  std::string name = popupObj ? popupObj->Name() : name_;
  static const std::string clone = "(Clone)";
  for (auto pos = name.find(clone); pos != std::string::npos; pos = name.find(clone)) name.erase(pos, clone.size());
  return name;
}

bool PopupInfo::ShouldCaptureScreen() const {
  if (PopupRoot* root = GetRoot()) captureScreen_ = root->captureScreen;
  return captureScreen_;
}
