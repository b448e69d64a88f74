/*
 * Collects pointer, key and text input in a queue and, once per frame from the input hook, routes
 * it to handler interfaces on game objects. A pointer event is hit-tested against the UI graphics
 * and the world pickers, and the topmost hit decides who is hovered, pressed, clicked or dragged.
 * The state of each pointer stays in pointers_ between events, so that a release can be matched
 * with its press and clicks can be counted. Keys and text go to the selected object's focused
 * input field. Touch blocks cancel running presses and swallow new ones while they are held.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/PhysicsPicker.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentQuery.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIDrawOrder.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

// ---- Finding and calling handlers -------------------------------------------

template <class I>
GameObject* GetEventHandler(GameObject* go) {
  // The nearest object upwards with a usable handler wins, which lets a press on a button's label
  // reach the button.
  for (GameObject* g = go; g; g = g->Parent())
    if (g->IsAlive() && ui::HasUsable<I>(*g)) return g;
  return nullptr;
}

template <class I, class F>
bool Execute(GameObject* go, const char* what, F&& call) {
  if (!go || !go->IsAlive()) return false;
  bool handled = false;
  for (I* handler : ui::UsableComponents<I>(*go)) {
    if (!ui::IsUsable(handler)) continue;  // an earlier handler may have disabled it
    handled = true;
    try {
      call(*handler);
    } catch (const std::exception& e) {
      Log::Error("[EventSystem] {} handler of \"{}\" failed: {}", what, go->Name(), e.what());
    }
  }
  return handled;
}

// The event goes to the nearest handling object and no further up. That object is returned even if
// its handler threw.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, const char* what, F&& call) {
  GameObject* target = GetEventHandler<I>(go);
  if (target) Execute<I>(target, what, call);
  return target;
}

// The sort key travels beside the result, since callers receive the result alone.
struct Candidate {
  RaycastResult result;
  UIDrawOrder key;
};

// The raycaster serving a canvas: on the nearest canvas at or above it that carries one.
GraphicRaycaster* RaycasterFor(Canvas* canvas) {
  for (Canvas* c = canvas; c; c = c->ParentCanvas())
    if (auto* r = c->GetComponent<GraphicRaycaster>()) return r;
  return nullptr;
}

// Clears a scope flag on exit.
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
};

}  // namespace

// ---- Service ----------------------------------------------------------------

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  engine.Service<UISystem>();
  engine.Service<Input>();
  // The hook captures this, so the destructor has to remove it.
  inputHook_ = engine.AddHook(FrameHook::Input, [this] { Process(); });
  AddWorldPicker(std::make_shared<PhysicsPicker>());
}

EventSystem::~EventSystem() { engine_.RemoveHook(inputHook_); }

EventSystem& EventSystem::Get() { return Engine::Get().Service<EventSystem>(); }

// Unlike Get, this gives null when there is no engine or no event system yet, and does not ask for
// one to be made.
EventSystem* EventSystem::Current() {
  Engine* e = Engine::TryGet();
  return e ? e->TryService<EventSystem>() : nullptr;
}

void EventSystem::SetPixelDragThreshold(int pixels) {
  // Zero is allowed: a drag then begins with the first real movement.
  if (pixels < 0)
    throw std::invalid_argument("EventSystem::SetPixelDragThreshold: " + std::to_string(pixels) + " is negative");
  dragThreshold_ = pixels;
}

// ---- Raycasts ---------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastGraphics(const Vector2& pos) {
  // Each graphic has to pass the checks on its canvas, raycaster, camera and layer before its
  // geometry is tested; what remains is sorted with the topmost first.
  std::vector<Candidate> hits;
  for (Graphic* g : UISystem::Get().Graphics()) {
    if (!g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
    Canvas* canvas = g->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    GraphicRaycaster* raycaster = RaycasterFor(canvas);
    if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
    Camera* camera = canvas->EventCamera();
    const CanvasRenderMode mode = canvas->EffectiveRenderMode();
    // A world-space canvas can only be hit through a camera, while other canvases may go without
    // one.
    if (mode == CanvasRenderMode::WorldSpace && !camera) continue;
    GameObject& go = g->GetGameObject();
    if (camera && !camera->DrawsLayer(go.Layer())) continue;
    const RectTransform& rt = g->GetRectTransform();
    const auto hit = RectTransformUtility::IntersectRectanglePlane(rt, pos, camera);
    if (!hit) continue;
    const Rect r = rt.GetRect();
    // The test runs in the rectangle's own space, so rotation and scale need no special care.
    // Points on the edge count as hits.
    if (hit->local.x < r.XMin() || hit->local.x > r.XMax() || hit->local.y < r.YMin() || hit->local.y > r.YMax())
      continue;
    // A graphic shows its front when its forward axis runs along the view. Turned by 180 degrees
    // around y, its axis is (0, 0, -1) and the dot product with (0, 0, 1) is -1, so it is skipped;
    // edge-on gives 0 and is skipped too.
    const Vector3 facing = rt.Rotation() * Vector3(0.f, 0.f, 1.f);
    const Vector3 view = camera ? camera->GetTransform().Forward() : Vector3(0.f, 0.f, 1.f);
    if (raycaster->IgnoreReversedGraphics() && glm::dot(facing, view) <= 0.f) continue;
    if (!g->Raycast(pos, camera)) continue;

    const Canvas& sorting = canvas->SortingCanvas();
    Candidate c;
    c.key = UIDrawOrder::Of(go, *canvas, camera, hit->distance);
    c.result.gameObject = Ref<GameObject>(&go);
    c.result.module = Ref<GraphicRaycaster>(raycaster);
    c.result.camera = Ref<Camera>(camera);
    c.result.distance = hit->distance;
    c.result.screenPosition = pos;
    c.result.worldPosition = hit->world;
    // The forward axis points away from the viewer, so the normal that faces the viewer is its
    // opposite.
    c.result.worldNormal = -facing;
    c.result.sortingLayer = sorting.SortingLayerID();
    c.result.sortingOrder = sorting.SortingOrder();
    hits.push_back(std::move(c));
  }
  // Being stable, the sort leaves graphics with equal keys in the order the UI system lists them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Candidate& a, const Candidate& b) { return UIDrawOrder::Above(a.key, b.key); });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(std::move(h.result));
  return out;
}

std::vector<RaycastResult> EventSystem::RaycastWorld(const Vector2& pos) {
  struct Pick {
    RaycastResult result;
    std::pair<float, int> camera;
  };
  std::vector<Pick> picks;
  // Iterating over a copy lets a picker add or remove pickers while it runs, and the copied shared
  // pointers keep each one alive until the loop ends.
  const auto pickers = pickers_;
  for (const auto& [id, picker] : pickers) {
    std::optional<WorldPickHit> hit;
    try {
      hit = picker->Pick(pos);
    } catch (const std::exception& e) {
      Log::Error("[EventSystem] World picker {} failed: {}", id, e.what());
      // A picker that throws loses its own hit and leaves those of the others.
      continue;
    }
    if (!hit || !hit->gameObject) continue;
    Pick p;
    p.result.gameObject = hit->gameObject;
    p.result.camera = hit->camera;
    p.result.distance = hit->distance;
    p.result.screenPosition = pos;
    p.result.worldPosition = hit->point;
    p.result.worldNormal = hit->normal;
    p.camera = UIDrawOrder::CameraOrder(hit->camera.TryGet());
    picks.push_back(std::move(p));
  }
  // The camera's order outranks distance: a hit at distance 50 through a higher-ordered camera
  // comes before one at distance 2 through a lower one. Distances are compared only between hits
  // with the same camera order.
  std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
    if (a.camera != b.camera) return a.camera > b.camera;
    return a.result.distance < b.result.distance;
  });
  std::vector<RaycastResult> out;
  for (auto& p : picks) out.push_back(std::move(p.result));
  return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
  std::vector<RaycastResult> ui = RaycastGraphics(screenPoint);
  std::vector<RaycastResult> world = RaycastWorld(screenPoint);
  // A nearer 3D object blocks the graphics of camera canvases whose raycaster blocks with 3D.
  std::erase_if(ui, [&](const RaycastResult& r) {
    const GraphicRaycaster* module = r.module.TryGet();
    // Distances are comparable only along the same camera's view, so graphics without a camera are
    // never blocked by the world.
    if (!module || !module->BlocksWith3D() || !r.camera) return false;
    return std::any_of(world.begin(), world.end(),
                       [&](const RaycastResult& w) { return w.camera == r.camera && w.distance < r.distance; });
  });
  // World hits follow the graphics, so a 3D object becomes the topmost hit only where no graphic
  // is left.
  ui.insert(ui.end(), world.begin(), world.end());
  return ui;
}

RaycastResult EventSystem::Topmost(const Vector2& pos) {
  auto all = RaycastAll(pos);
  return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  // The entry outlives the touch, so its last raycast would otherwise still be reported.
  if (!it->second.down && pointerId != kMousePointerId) return false;  // a lifted finger is over nothing
  const RaycastResult& r = it->second.data.pointerCurrentRaycast;
  // RaycastGraphics fills in the module and RaycastWorld does not, so this is true over UI and
  // false over a 3D object.
  return r.IsValid() && static_cast<bool>(r.module);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return nullptr;
  if (!it->second.down && pointerId != kMousePointerId) return nullptr;
  return &it->second.data;
}

// ---- Selection --------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // A select or deselect handler that tries to change the selection would nest one change inside
  // another, so the inner request is dropped with a warning.
  if (selecting_) {
    Log::Warning("[EventSystem] Selecting \"{}\" while a selection change is running; ignored",
                 go ? go->Name() : std::string("nothing"));
    return;
  }
  if (go == selected_.TryGet()) return;
  FlagScope scope(selecting_);
  BaseEventData data;
  data.selectedObject = Ref<GameObject>(go);
  GameObject* old = selected_.TryGet();
  // Stored before either handler runs, so both already see the new selection. The data given to
  // OnDeselect names the new object too, not the one being left.
  selected_ = Ref<GameObject>(go);
  Execute<IDeselectHandler>(old, "Deselect", [&](IDeselectHandler& h) { h.OnDeselect(data); });
  Execute<ISelectHandler>(go, "Select", [&](ISelectHandler& h) { h.OnSelect(data); });
}

// ---- Touch block and pickers ------------------------------------------------

int EventSystem::AddTouchBlock() {
  // Blocks and world pickers draw from the same counter, so their ids never coincide. Each call
  // adds a block of its own, to be removed by its own id.
  blocks_.push_back(nextId_);
  return nextId_++;
}

void EventSystem::RemoveTouchBlock(int id) {
  auto it = std::find(blocks_.begin(), blocks_.end(), id);
  if (it == blocks_.end()) {
    Log::Warning("[EventSystem] Touch block {} is not held", id);
    return;
  }
  blocks_.erase(it);
}

int EventSystem::AddWorldPicker(std::shared_ptr<IWorldPicker> picker) {
  if (!picker) throw std::invalid_argument("EventSystem::AddWorldPicker: the picker is null");
  pickers_.emplace_back(nextId_, std::move(picker));
  return nextId_++;
}

void EventSystem::RemoveWorldPicker(int id) {
  // An unknown id is ignored without a warning, unlike in RemoveTouchBlock.
  std::erase_if(pickers_, [id](const auto& p) { return p.first == id; });
}

// ---- Injection --------------------------------------------------------------

void EventSystem::InjectPointerDown(const Vector2& p, int id) {
  // Nothing is routed here: the injected input waits in the queue until the next Process and keeps
  // its order.
  queue_.emplace_back(PointerInput{PointerInput::Down, id, p});
}
void EventSystem::InjectPointerMove(const Vector2& p, int id) {
  queue_.emplace_back(PointerInput{PointerInput::Move, id, p});
}
void EventSystem::InjectPointerUp(const Vector2& p, int id) {
  queue_.emplace_back(PointerInput{PointerInput::Up, id, p});
}

void EventSystem::Tap(const Vector2& p, int id) {
  // Both events land in the queue together, so no frame passes between press and release.
  InjectPointerDown(p, id);
  InjectPointerUp(p, id);
}

void EventSystem::TapObject(std::string_view nameOrPath, int pointerId) {
  GameObject* go = GameObject::Find(nameOrPath);
  if (!go) throw std::invalid_argument("EventSystem::TapObject: no active object \"" + std::string(nameOrPath) + "\"");
  Vector2 point;
  if (auto* rt = RectTransform::Of(&go->GetTransform())) {
    // The rectangle's centre is read right below, so pending layout has to be settled first.
    UISystem::Get().Refresh();
    const Canvas* canvas = rt->GetCanvas();
    point = RectTransformUtility::LocalPointToScreenPoint(*rt, rt->GetRect().Center(),
                                                          canvas ? canvas->EventCamera() : nullptr);
  } else {
    const Camera* camera = Camera::Main();
    if (!camera)
      throw std::invalid_argument("EventSystem::TapObject: \"" + std::string(nameOrPath) +
                                  "\" is a 3D object and there is no main camera");
    const Vector3 s = camera->WorldToScreenPoint(go->GetTransform().Position());
    // A point behind the camera still projects to some screen position, so the sign of the depth
    // has to be checked.
    if (s.z < 0.f)
      throw std::invalid_argument("EventSystem::TapObject: \"" + std::string(nameOrPath) +
                                  "\" is behind the main camera");
    point = {s.x, s.y};
  }
  Tap(point, pointerId);
}

void EventSystem::InjectKey(KeyCode key) { queue_.emplace_back(KeyInput{key}); }

void EventSystem::InjectText(std::string utf8) { queue_.emplace_back(TextInput{std::move(utf8)}); }

// ---- Routing ----------------------------------------------------------------

void EventSystem::Process() {
  Input::Get().BeginFrame();
  // Hit tests need the layout of now; a frame without input leaves it to the render pass.
  if (!queue_.empty()) UISystem::Get().Refresh();
  // Presses already under way when a block arrives end here with a pointer-up and no click.
  // Dropped presses were never announced to a handler, so they are left alone.
  if (IsTouchBlocked())
    for (auto& [id, state] : pointers_)
      if (state.down && !state.dropped) CancelPress(state);
  std::vector<QueuedInput> queue;
  // Swapping the queue out means input injected by a handler waits for the next Process instead of
  // changing the list being walked.
  queue.swap(queue_);
  for (const QueuedInput& item : queue) {
    // Caught per item, so one failure does not lose the input queued behind it.
    try {
      if (const auto* p = std::get_if<PointerInput>(&item)) {
        switch (p->kind) {
          case PointerInput::Down:
            RouteDown(p->pointerId, p->position);
            break;
          case PointerInput::Move:
            RouteMove(p->pointerId, p->position);
            break;
          case PointerInput::Up:
            RouteUp(p->pointerId, p->position);
            break;
        }
      } else if (const auto* k = std::get_if<KeyInput>(&item)) {
        RouteKey(k->key);
      } else if (const auto* t = std::get_if<TextInput>(&item)) {
        RouteText(t->text);
      }
    } catch (const std::exception& e) {
      Log::Error("[EventSystem] Routing input failed: {}", e.what());
    }
  }
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* target) {
  // The chain holds the target and its ancestors. Moving from A/B/C to A/D exits C and B, then
  // enters D; A is in both chains and hears nothing.
  std::vector<GameObject*> chain;
  for (GameObject* g = target; g; g = g->Parent()) chain.push_back(g);
  auto inChain = [&](const GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };
  // Leave what the pointer is no longer over, innermost first.
  const auto hovered = data.hovered;
  // The loop walks a copy because entries are erased from data.hovered on the way. Each is erased
  // before its exit handler runs, and a destroyed object is dropped without an event.
  for (const auto& ref : hovered) {
    GameObject* g = ref.TryGet();
    if (g && inChain(g)) continue;
    std::erase_if(data.hovered, [&](const Ref<GameObject>& r) { return r == ref; });
    if (g) Execute<IPointerExitHandler>(g, "PointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  data.pointerEnter = Ref<GameObject>(target);
  for (GameObject* g : chain) {
    const bool known = std::any_of(data.hovered.begin(), data.hovered.end(),
                                   [&](const Ref<GameObject>& r) { return r.TryGet() == g; });
    if (known) continue;
    data.hovered.emplace_back(g);
    Execute<IPointerEnterHandler>(g, "PointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::RouteDown(int id, const Vector2& pos) {
  PointerState& state = pointers_[id];
  // The press is recorded as dropped, so its moves and its release are swallowed as well, even if
  // the block is lifted in between.
  if (IsTouchBlocked()) {
    state.down = true;
    state.dropped = true;
    return;
  }
  // A second press without a release first ends the earlier one at its last position, so handlers
  // get a pointer-up before the next pointer-down.
  if (state.down && !state.dropped) RouteUp(id, state.data.position);
  Input::Get().PointerDown(id, pos);
  PointerEventData& d = state.data;
  const double now = engine_.UnscaledTime();
  d.pointerId = id;
  d.button = PointerButton::Left;
  d.position = d.pressPosition = pos;
  d.delta = Vector2(0.f);
  d.pressTime = now;
  d.eligibleForClick = true;
  d.dragging = false;
  // Set again for each press before the handlers run, so one of them can switch the threshold off
  // for this press.
  d.useDragThreshold = true;
  d.used = false;
  state.down = true;
  state.dropped = false;

  const RaycastResult hit = Topmost(pos);
  d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
  GameObject* over = hit.gameObject.TryGet();
  UpdateHover(d, over);

  // Pressing anywhere outside the selected object clears the selection. This comes before the
  // pointer-down handlers, which may then select something themselves.
  if (GetEventHandler<ISelectHandler>(over) != selected_.TryGet()) SetSelectedGameObject(nullptr);
  GameObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(over, "PointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles clicks but not presses is still remembered as pressed, since RouteUp
  // needs it to recognise the click.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
  // Measured from press to press on the object clicked last: with clicks on one object pressed at
  // 1.00, 1.20 and 1.60 seconds, the counts are 1, 2 and then 1 again.
  if (pressed && pressed == d.pointerClick.TryGet() && now - d.clickTime < 0.3)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = Ref<GameObject>(pressed);
  d.rawPointerPress = Ref<GameObject>(over);
  // Looked up apart from the pressed object, so a button inside a draggable list can take the
  // press while the list takes the drag.
  GameObject* drag = GetEventHandler<IDragHandler>(over);
  d.pointerDrag = Ref<GameObject>(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, "InitializePotentialDrag", [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::RouteMove(int id, const Vector2& pos) {
  auto it = pointers_.find(id);
  const bool down = it != pointers_.end() && it->second.down;
  if (!down) {
    // Only the mouse moves while up: it hovers.
    if (id != kMousePointerId || IsTouchBlocked()) return;
    Input::Get().PointerMove(id, pos);
    PointerEventData& d = pointers_[id].data;
    d.pointerId = id;
    d.delta = pos - d.position;
    d.position = pos;
    d.pointerCurrentRaycast = Topmost(pos);
    UpdateHover(d, d.pointerCurrentRaycast.gameObject.TryGet());
    return;
  }
  PointerState& state = it->second;
  if (state.dropped) return;
  Input::Get().PointerMove(id, pos);
  PointerEventData& d = state.data;
  d.delta = pos - d.position;
  d.position = pos;
  if (!d.IsPointerMoving()) return;
  d.pointerCurrentRaycast = Topmost(pos);
  UpdateHover(d, d.pointerCurrentRaycast.gameObject.TryGet());

  GameObject* drag = d.pointerDrag.TryGet();
  if (!drag) return;
  // Distance is measured from where the press began, not from the last move. With a threshold of
  // 10 and a press at (100, 100), moving to (106, 100) is 6 pixels and starts nothing; (106, 108)
  // is exactly 10 and does.
  if (!d.dragging &&
      (!d.useDragThreshold || glm::length(pos - d.pressPosition) >= static_cast<float>(dragThreshold_))) {
    // OnBeginDrag still sees dragging as false, since the flag is set after the call.
    Execute<IBeginDragHandler>(drag, "BeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  // When one object takes both press and drag, the press is kept, so a release over it can still
  // click unless a handler clears eligibleForClick.
  if (GameObject* press = d.pointerPress.TryGet(); press != drag) {
    // The drag takes the pointer away from what was pressed: no click will follow.
    Execute<IPointerUpHandler>(press, "PointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // The move that begins a drag also delivers its first OnDrag.
  Execute<IDragHandler>(drag, "Drag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::RouteUp(int id, const Vector2& pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  if (it->second.dropped) {
    it->second.down = it->second.dropped = false;
    return;
  }
  // A release at a new position is routed as a move first, so hover and drag catch up before the
  // press ends.
  if (pos != it->second.data.position) RouteMove(id, pos);
  PointerState& state = pointers_[id];
  if (!state.down) return;  // a handler cancelled the press meanwhile
  Input::Get().PointerUp(id, pos);
  PointerEventData& d = state.data;
  d.delta = Vector2(0.f);
  d.pointerCurrentRaycast = Topmost(pos);
  GameObject* over = d.pointerCurrentRaycast.gameObject.TryGet();

  GameObject* press = d.pointerPress.TryGet();
  // Handlers hear pointer-up, then click, then end of drag. The press fields are reset after all
  // three, so each handler can still read them.
  Execute<IPointerUpHandler>(press, "PointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The release may land on another child than the press did, as long as both lead up to the same
  // click handler.
  if (press && d.eligibleForClick && GetEventHandler<IPointerClickHandler>(over) == press) {
    Execute<IPointerClickHandler>(press, "PointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    d.pointerClick = Ref<GameObject>(press);
  }
  if (GameObject* drag = d.pointerDrag.TryGet(); drag && d.dragging)
    Execute<IEndDragHandler>(drag, "EndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.dragging = false;
  d.eligibleForClick = false;
  state.down = false;
  // A lifted finger hovers over nothing, so its objects get their exit events; the mouse stays
  // over what it was released on.
  UpdateHover(d, id == kMousePointerId ? over : nullptr);
}

// Ends a press as RouteUp does, but without a click or a new raycast. Since down is cleared, the
// real release that arrives later is ignored by RouteUp.
void EventSystem::CancelPress(PointerState& state) {
  PointerEventData& d = state.data;
  GameObject* press = d.pointerPress.TryGet();
  Execute<IPointerUpHandler>(press, "PointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  if (GameObject* drag = d.pointerDrag.TryGet(); drag && d.dragging)
    Execute<IEndDragHandler>(drag, "EndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.dragging = false;
  d.eligibleForClick = false;
  state.down = false;
  Input::Get().PointerUp(d.pointerId, d.position);
  // The mouse keeps its hover, because it is still somewhere on the screen.
  if (d.pointerId != kMousePointerId) UpdateHover(d, nullptr);
}

void EventSystem::RouteKey(KeyCode key) {
  Input& input = Input::Get();
  // An injected key is a complete stroke, down and up at once, and the input service hears of it
  // before the field does.
  input.KeyDown(key);
  input.KeyUp(key);
  if (GameObject* go = selected_.TryGet())
    if (auto* field = go->GetComponent<InputField>(); field && field->IsFocused()) field->ProcessKey(key);
}

void EventSystem::RouteText(const std::string& text) {
  Input::Get().Text(text);
  // Text for an object without a focused input field still reaches the input service above, but
  // nothing else here.
  if (GameObject* go = selected_.TryGet())
    if (auto* field = go->GetComponent<InputField>(); field && field->IsFocused()) field->ProcessText(text);
}

}  // namespace eng
