/*
 * Builds windows from prefab keys, tracks them and shows them. The pop-up overloads all end in the
 * one that takes every argument, and the message calls go through OpenMessage(); both paths call
 * Build(), then set the position or text, then call Register(), which hooks up the callbacks and
 * shows the window. The list holds Refs, so a window destroyed elsewhere simply turns into an
 * empty entry. When a window cannot be built, callers get null.
 */
#include "game/slot/kestrom/GuiController.h"

#include "engine/assets/Assets.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Kestrom {
namespace {

// The running engine's GUI root: one per engine, so a new engine starts with none.
struct GuiControllerSlot {
  explicit GuiControllerSlot(eng::Engine&) {}
  eng::Ref<GuiController> instance;
};

// An empty action is skipped, and an exception is logged and goes no further, so the caller still
// returns normally.
void RunGuarded(const std::function<void()>& action) {
  if (!action) return;
  try {
    action();
  } catch (...) {
    eng::LogFailure("[GuiController] 콜백 실패: ");
  }
}

}  // namespace

GuiController* GuiController::Instance() {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  if (auto* slot = engine->TryService<GuiControllerSlot>())
    if (GuiController* gui = slot->instance.TryGet()) return gui;
  // Covers a controller that is in the scene but not in the slot, such as one whose Awake() has
  // not run yet. The result is not stored.
  return eng::GameObject::FindObjectOfType<GuiController>();
}

void GuiController::Awake() {
  auto& slot = eng::Engine::Get().Service<GuiControllerSlot>();
  // The first live controller keeps the slot; a later one does not replace it.
  if (!slot.instance) slot.instance = this;
}

void GuiController::OnDestroy() {
  // Only the controller that holds the slot clears it, so destroying a second one leaves the first
  // in place.
  if (eng::Engine* engine = eng::Engine::TryGet())
    if (auto* slot = engine->TryService<GuiControllerSlot>(); slot && slot->instance.TryGet() == this)
      slot->instance = nullptr;
}

std::vector<PopUpsController*> GuiController::OpenWindows() const {
  std::vector<PopUpsController*> out;
  // A window with close set is left out here even though its entry stays in the list until its
  // object is gone.
  for (const auto& w : windows_)
    if (PopUpsController* p = w.TryGet(); p && !p->close) out.push_back(p);
  return out;
}

// Tries the set canvas, then a canvas among the parents, and falls back to its own transform, so
// there is a parent in every case.
eng::Transform& GuiController::WindowParent() const {
  if (eng::Canvas* canvas = guiCanvas.TryGet()) return canvas->GetTransform();
  if (auto* canvas = GetGameObject().GetComponentInParent<eng::Canvas>(true)) return canvas->GetTransform();
  return GetTransform();
}

PopUpsController* GuiController::Build(const std::string& templateKey, eng::Transform& parent, bool message) {
  // Only messages have a built-in window, so an empty messageTemplate still works while an empty
  // pop-up key gives null.
  if (templateKey.empty()) {
    if (message) return &WarningMessController::BuildDefault(&parent);
    eng::Log::Error("[GuiController] 창 템플릿 키가 비어 있습니다");
    return nullptr;
  }
  eng::GameObject* instance = nullptr;
  // A prefab that fails to load or instantiate becomes a logged null instead of an exception in
  // the calling game flow.
  try {
    auto prefab = eng::Engine::Get().Service<eng::Assets>().LoadAsset<eng::PrefabAsset>(templateKey);
    instance = &prefab->Instantiate(&parent);
  } catch (...) {
    eng::LogFailure(fmt::format("[GuiController] 창 '{0}'을(를) 만들 수 없습니다: ", templateKey));
    return nullptr;
  }
  // For a message the window must be a WarningMessController; OpenMessage() relies on this when it
  // casts the result with static_cast.
  PopUpsController* window =
      message ? instance->GetComponent<WarningMessController>() : instance->GetComponent<PopUpsController>();
  if (!window) {
    eng::Log::Error("[GuiController] '{0}'에 {1} 컴포넌트가 없습니다", templateKey,
                    message ? "WarningMessController" : "PopUpsController");
    // The copy is already under its parent by now, so it has to be removed before giving up.
    eng::DestroyImmediate(*instance);
    return nullptr;
  }
  return window;
}

void GuiController::Register(PopUpsController& window, Action openCallBack, Action closeCallBack) {
  // Entries of destroyed windows are swept here, whenever a new one is added, so the list does not
  // keep growing.
  std::erase_if(windows_, [](const eng::Ref<PopUpsController>& w) { return !w; });
  windows_.push_back(&window);
  // Both callbacks go in before ShowWindow(), so an open event raised during that call already
  // reaches them.
  window.OpenEvent.Add(std::move(openCallBack));
  window.CloseEvent.Add(std::move(closeCallBack));
  window.ShowWindow();
}

PopUpsController* GuiController::ShowPopUp(const std::string& templateKey) {
  return ShowPopUp(templateKey, nullptr, std::nullopt, nullptr, nullptr);
}

PopUpsController* GuiController::ShowPopUp(const std::string& templateKey, eng::Transform* parent) {
  return ShowPopUp(templateKey, parent, std::nullopt, nullptr, nullptr);
}

PopUpsController* GuiController::ShowPopUp(const std::string& templateKey, eng::Transform* parent,
                                           eng::Vector3 position) {
  return ShowPopUp(templateKey, parent, position, nullptr, nullptr);
}

PopUpsController* GuiController::ShowPopUp(const std::string& templateKey, Action openCallBack, Action closeCallBack) {
  return ShowPopUp(templateKey, nullptr, std::nullopt, std::move(openCallBack), std::move(closeCallBack));
}

PopUpsController* GuiController::ShowPopUp(const std::string& templateKey, eng::Transform* parent,
                                           std::optional<eng::Vector3> position, Action openCallBack,
                                           Action closeCallBack) {
  PopUpsController* window = Build(templateKey, parent ? *parent : WindowParent(), false);
  if (!window) return nullptr;
  // A world position, so it is set once the window has its parent; without a value the window
  // stays where the prefab puts it.
  if (position) window->GetTransform().SetPosition(*position);
  Register(*window, std::move(openCallBack), std::move(closeCallBack));
  return window;
}

WarningMessController* GuiController::OpenMessage(const std::string& templateKey, const std::string& caption,
                                                  const std::string& message) {
  auto* window = static_cast<WarningMessController*>(Build(templateKey, WindowParent(), true));
  if (!window) return nullptr;
  // The text is set before Register() shows the window.
  window->SetMessage(caption, message);
  Register(*window, nullptr, nullptr);
  return window;
}

WarningMessController* GuiController::ShowMessage(const std::string& caption, const std::string& message,
                                                  float showTime, Action completeCallBack) {
  return ShowMessage(messageTemplate, caption, message, showTime, std::move(completeCallBack));
}

WarningMessController* GuiController::ShowMessage(const std::string& templateKey, const std::string& caption,
                                                  const std::string& message, float showTime, Action completeCallBack) {
  WarningMessController* window = OpenMessage(templateKey, caption, message);
  if (!window) {
    RunGuarded(completeCallBack);  // no window to wait for: the flow goes on
    return nullptr;
  }
  // The window is already showing at this point and takes over both the show time and the
  // callback.
  window->CloseWindow(showTime, std::move(completeCallBack));
  return window;
}

WarningMessController* GuiController::ShowMessageWithYesNoCloseButton(const std::string& caption,
                                                                      const std::string& message, Action yesCallBack,
                                                                      Action cancelCallBack, Action noCallBack) {
  return ShowMessageWithYesNoCloseButton(messageTemplate, caption, message, std::move(yesCallBack),
                                         std::move(cancelCallBack), std::move(noCallBack));
}

WarningMessController* GuiController::ShowMessageWithYesNoCloseButton(const std::string& templateKey,
                                                                      const std::string& caption,
                                                                      const std::string& message, Action yesCallBack,
                                                                      Action cancelCallBack, Action noCallBack) {
  WarningMessController* window = OpenMessage(templateKey, caption, message);
  // Without a window none of the three actions runs, unlike the callback of ShowMessage(), so a
  // caller that waits for an answer has to check for null.
  if (window) window->SetButtonActions(std::move(yesCallBack), std::move(cancelCallBack), std::move(noCallBack));
  return window;
}

}  // namespace Kestrom
