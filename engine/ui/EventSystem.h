#pragma once
// Routes pointer, key and text input to the UI and to 3D objects (a per-engine service).
//
// Input is queued (from devices, tests or scripts) and routed at the frame's Input hook, in the
// order it was queued. A pointer event goes to the topmost element under the pointer, by the
// draw order of UIDrawOrder (sorting layer, sorting order, overlay over camera canvases, camera
// order, hierarchy order). Elements count only when they are raycast targets, their canvas groups
// let raycasts through, every mask above contains the point, and the raycaster that serves them
// (on the nearest canvas above that carries one) is enabled. When no UI element is hit, the
// world pickers are asked for a 3D object.
//
// Handlers are found from the hit object upwards: the innermost object with a pointer-down
// handler takes the press (or, without one, the innermost click handler); pointer-up goes to the
// object that took the press; a click follows when the release is over that same object and no
// drag took the pointer away; a drag begins when the pointer moves the drag threshold from where
// it went down, and a drag taken by another object than the press cancels the press (pointer-up,
// no click). Enter and exit follow the pointer over objects and their parents; a touch leaves
// everything when it is released. Exceptions from handlers are logged and routing goes on.
//
// While a touch block is held, pointer input is dropped (and hidden from Input polling); presses
// in progress when the block begins are cancelled (pointer-up and end of drag, without click).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/IWorldPicker.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Engine;
class GameObject;

class EventSystem {
 public:
  static constexpr int kMousePointerId = Input::kMouse;

  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The running engine's event system (made on first use); Current gives null when there is none yet.
  static EventSystem& Get();
  static EventSystem* Current();

  // ---- Settings
  // Pixels a pointer must move before a drag begins (default 10). Throws for a negative value.
  int PixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels);

  // ---- Queries
  // Everything under a screen point, topmost first (UI elements, then 3D objects).
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
  // Whether the pointer is over a UI element (pressed touches and the mouse).
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
  // The state of a pointer that is down (or of the mouse), or null.
  const PointerEventData* Pointer(int pointerId) const;

  // ---- Selection
  GameObject* CurrentSelectedGameObject() const { return selected_.TryGet(); }
  // Deselects the current object (deselect handlers) and selects the new one (select handlers).
  void SetSelectedGameObject(GameObject* go);

  // ---- Touch block
  // Holds a block on all pointer input until the id is removed; blocks nest.
  int AddTouchBlock();
  void RemoveTouchBlock(int id);
  bool IsTouchBlocked() const { return !blocks_.empty(); }

  // ---- 3D objects
  int AddWorldPicker(std::shared_ptr<IWorldPicker> picker);
  void RemoveWorldPicker(int id);

  // ---- Input (queued; routed at the next Input hook, or by Process())
  void InjectPointerDown(const Vector2& screenPoint, int pointerId = 0);
  void InjectPointerMove(const Vector2& screenPoint, int pointerId = 0);
  void InjectPointerUp(const Vector2& screenPoint, int pointerId = 0);
  // Down and up at one point.
  void Tap(const Vector2& screenPoint, int pointerId = 0);
  // Taps the centre of a named object ("Name" or "Root/Child/Leaf", as GameObject::Find): a UI
  // element's rectangle seen through its canvas's camera, or a 3D object's position seen
  // through the main camera. Whatever is topmost at that point receives the tap. Throws
  // std::invalid_argument when no active object has that name or path, or a 3D object has no
  // main camera to be seen through or lies behind it.
  void TapObject(std::string_view nameOrPath, int pointerId = 0);
  // The device's back key (Escape): seen through Input::GetKeyDown(KeyCode::Escape) in the frame it is routed.
  void InjectBackKey() { InjectKey(KeyCode::Escape); }
  // A key press and release (Return and Backspace also edit the focused input field).
  void InjectKey(KeyCode key);
  // Typed text for the focused input field (UTF-8).
  void InjectText(std::string utf8);
  // Whether queued input is waiting.
  bool HasQueuedInput() const { return !queue_.empty(); }

  // Routes the queued input now: the Input hook calls this once per frame.
  void Process();

 private:
  struct PointerInput {
    enum Kind { Down, Move, Up } kind;
    int pointerId;
    Vector2 position;
  };
  struct KeyInput {
    KeyCode key;
  };
  struct TextInput {
    std::string text;
  };
  using QueuedInput = std::variant<PointerInput, KeyInput, TextInput>;

  struct PointerState {
    PointerEventData data;
    bool down = false;
    bool dropped = false;  // went down while blocked: ignored until released
  };

  void RouteDown(int id, const Vector2& pos);
  void RouteMove(int id, const Vector2& pos);
  void RouteUp(int id, const Vector2& pos);
  void RouteKey(KeyCode key);
  void RouteText(const std::string& text);
  void CancelPress(PointerState& state);
  void UpdateHover(PointerEventData& data, GameObject* target);
  RaycastResult Topmost(const Vector2& pos);
  std::vector<RaycastResult> RaycastGraphics(const Vector2& pos);
  std::vector<RaycastResult> RaycastWorld(const Vector2& pos);

  Engine& engine_;
  int inputHook_ = 0;
  int dragThreshold_ = 10;
  std::vector<QueuedInput> queue_;
  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::vector<int> blocks_;
  int nextId_ = 1;
  std::vector<std::pair<int, std::shared_ptr<IWorldPicker>>> pickers_;
};

}  // namespace eng
