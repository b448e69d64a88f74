#pragma once
// The package's GUI root (one per engine): opens its popup windows and message windows from
// prefab keys under the GUI canvas (or a given parent and position) and keeps the open ones.
// Messages without a template key use messageTemplate, and without that the built-in window.
// A key that cannot be built, or whose root has no window component, is logged and opens nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/slot/kestrom/PopUpsController.h"
#include "game/slot/kestrom/WarningMessController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kestrom {

class GuiController : public eng::Component {
 public:
  using Action = std::function<void()>;

  // The running engine's GUI root; when none is registered, the first one in the scene; else null.
  static GuiController* Instance();

  // Where windows go; unset: the canvas this root sits on (or under), else this object.
  eng::Ref<eng::Canvas> guiCanvas;
  // Prefab key of the default message window; empty: the built-in window.
  std::string messageTemplate;

  // The windows opened here and not yet closed.
  std::vector<PopUpsController*> OpenWindows() const;

  PopUpsController* ShowPopUp(const std::string& templateKey);
  PopUpsController* ShowPopUp(const std::string& templateKey, eng::Transform* parent);
  PopUpsController* ShowPopUp(const std::string& templateKey, eng::Transform* parent, eng::Vector3 position);
  PopUpsController* ShowPopUp(const std::string& templateKey, Action openCallBack, Action closeCallBack);
  PopUpsController* ShowPopUp(const std::string& templateKey, eng::Transform* parent,
                              std::optional<eng::Vector3> position, Action openCallBack, Action closeCallBack);

  // A message that closes itself after showTime seconds, then runs the callback.
  WarningMessController* ShowMessage(const std::string& caption, const std::string& message, float showTime,
                                     Action completeCallBack);
  WarningMessController* ShowMessage(const std::string& templateKey, const std::string& caption,
                                     const std::string& message, float showTime, Action completeCallBack);
  WarningMessController* ShowMessageWithYesNoCloseButton(const std::string& caption, const std::string& message,
                                                         Action yesCallBack, Action cancelCallBack, Action noCallBack);
  WarningMessController* ShowMessageWithYesNoCloseButton(const std::string& templateKey, const std::string& caption,
                                                         const std::string& message, Action yesCallBack,
                                                         Action cancelCallBack, Action noCallBack);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Transform& WindowParent() const;
  // The window built from the key (empty: the default message window) under parent, or null.
  PopUpsController* Build(const std::string& templateKey, eng::Transform& parent, bool message);
  void Register(PopUpsController& window, Action openCallBack, Action closeCallBack);
  WarningMessController* OpenMessage(const std::string& templateKey, const std::string& caption,
                                     const std::string& message);

  std::vector<eng::Ref<PopUpsController>> windows_;
};

}  // namespace Kestrom
