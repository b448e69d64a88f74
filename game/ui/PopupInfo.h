#pragma once
// One open popup in the popup layer's stack: its instance and the kind its opener gave it. An
// entry leaves the stack by itself when its popup object is destroyed.
#include "engine/core/Object.h"
#include "game/ui/E_PopupType.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class GameObject;
}

class PopupRoot;

class PopupInfo : public std::enable_shared_from_this<PopupInfo> {
 public:
  using DestroyedAction = std::function<void(const std::shared_ptr<PopupInfo>&)>;

  // The entry, with a destroy listener on the popup's PopupRoot that calls destroyedAction.
  static std::shared_ptr<PopupInfo> Create(eng::GameObject& popupObj, E_PopupType type,
                                           DestroyedAction destroyedAction);

  E_PopupType GetPopupType() const { return type; }
  // The popup object, or null once it is destroyed.
  eng::GameObject* GetPopup() const { return popupObj.TryGet(); }
  PopupRoot* GetRoot() const;
  // Neither Loading nor DoNotClose.
  bool IsCancelAvailable() const { return type != E_PopupType::Loading && type != E_PopupType::DoNotClose; }
  // The popup's close request (which the popup may ignore).
  void Hide() const;
  // The object's name without "(Clone)": the popup's asset key.
  std::string GetPopupName() const;
  // Whether the popup dims a captured frame behind it; once the popup is destroyed, what it said
  // last (the entry still has to give the frame back as it leaves the stack).
  bool ShouldCaptureScreen() const;

 private:
  PopupInfo(eng::GameObject& popupObj, E_PopupType type);

  eng::Ref<eng::GameObject> popupObj;
  E_PopupType type;
  std::string name_;
  mutable bool captureScreen_ = false;
};
