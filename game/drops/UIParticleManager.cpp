// Sections:
//   Set-up; Templates and pools (UIParticlePools); Arrival effects; Conversions;
//   Starts and targets; Flights in two dimensions: the sixteen entries;
//   Flights in two dimensions: body, burst and one icon; Flights in three dimensions;
//   Overlay camera; Item queue.

#include "game/drops/UIParticleManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "game/drops/UIParticlePools.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace {

// Runs a flight's end callback; a failing callback is logged and ends nothing else.
void RunCallback(const UIParticleManager::Callback& endCb, const char* prefix) {
  // An empty callback is a normal case: the awaitable forms pass none, and callers of the other
  // forms may leave it out.
  if (!endCb) return;
  try {
    endCb();
  } catch (...) {
    eng::LogFailure(prefix);
  }
}

// Waits for both loads (they run together) and passes on the first failure.
eng::Task<void> AwaitBoth(eng::Task<void> first, eng::Task<void> second) {
  std::exception_ptr error;
  try {
    co_await first;
  } catch (...) {
    error = std::current_exception();
  }
  try {
    // The second load is awaited even when the first has failed, so neither is still running when
    // the caller goes on. If both fail, only the first error is passed on.
    co_await second;
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  if (error) std::rethrow_exception(error);
}

// A wait of `seconds` truncated to whole milliseconds.
eng::Delay WholeMilliseconds(float seconds) {
  // The cast drops the fraction: 0.0125 seconds are 12.5 ms and become 12 ms. Anything under one
  // millisecond becomes no wait at all.
  return eng::Delay(static_cast<double>(static_cast<int>(seconds * 1000.f)) / 1000.0);
}

// The square root keeps the points evenly spread over the disc, since area grows with the square
// of the radius. A random value of 0.25 gives radius 0.5, and that inner disc holds a quarter of
// the area. Without the root the points would crowd at the centre.
eng::Vector2 InsideUnitCircle() {
  const float angle = eng::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
  const float radius = std::sqrt(eng::Random::Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

// An even height z together with an even angle gives points spread evenly over the sphere. `ring`
// is the radius of the circle at that height, 0 at the poles. The max keeps a rounding error from
// putting a negative number under the root.
eng::Vector3 OnUnitSphere() {
  const float z = eng::Random::Range(-1.f, 1.f);
  const float angle = eng::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
  const float ring = std::sqrt(std::max(0.f, 1.f - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

eng::Vector3 InsideUnitSphere() { return OnUnitSphere() * std::cbrt(eng::Random::Value()); }

float MaxComponent(const eng::Vector3& v) { return std::max({v.x, v.y, v.z}); }

// A tween of a rectangle's anchored position, found by KillAll(rect).
eng::Tween AnchorMove(eng::RectTransform& rect, eng::Vector2 to, float duration) {
  // The two lambdas run for as long as the tween does, which can be longer than the rectangle
  // exists, so they hold a checked reference and not a pointer.
  eng::Ref<eng::RectTransform> ref(rect);
  return eng::Tweens::To([ref] { return ref->AnchoredPosition(); },
                         [ref](eng::Vector2 v) { ref->SetAnchoredPosition(v); }, to, duration)
      .SetTarget(rect);
}

// Null for an object with a plain transform. Callers have to test the result, or use RectOrAdd to
// have the component added.
eng::RectTransform* RectOf(eng::GameObject& go) { return dynamic_cast<eng::RectTransform*>(&go.GetTransform()); }

eng::RectTransform& RectOrAdd(eng::GameObject& go) {
  if (eng::RectTransform* rect = RectOf(go)) return *rect;
  return go.AddComponent<eng::RectTransform>();
}

}  // namespace

// ---- Set-up --------------------------------------------------------------------------------

eng::Task<void> UIParticleManager::EnsureInitializedAsync() {
  if (isInitialized) co_return;
  eng::Task<void> setUp = InitializeSystemAsync();
  co_await setUp;
}

eng::Task<void> UIParticleManager::InitializeSystemAsync() {
  // If a set-up has ended and this flag is still false, it failed. The next caller then starts a
  // new one, and BuildSystemAsync makes only the parts that are still missing.
  if (isInitialized) co_return;
  // Callers that arrive while the set-up runs join it: one canvas, one camera.
  if (!initializing_ || initializing_->IsCompleted()) initializing_ = BuildSystemAsync();
  // A copy of the handle, so this caller keeps waiting for the same set-up even if the member is
  // replaced meanwhile.
  eng::Task<void> running = *initializing_;
  co_await running;
}

// Each part is built only if its reference is empty, so the method can run again after a failure
// without making a second canvas or camera. The order matters in one place: the camera becomes a
// child of the 3D icon container, which has to exist first.
eng::Task<void> UIParticleManager::BuildSystemAsync() {
  if (!systemCanvas) {
    eng::RectTransform& canvasRect = eng::RectTransform::Create(CANVAS_NAME);
    eng::GameObject& canvasObject = canvasRect.GetGameObject();
    // The canvas and the 3D containers must survive scene changes, because isInitialized stays
    // true afterwards and no later call here would build them again.
    eng::DontDestroyOnLoad(canvasObject);
    auto& canvas = canvasObject.AddComponent<eng::Canvas>();
    canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(CANVAS_SORTING_ORDER);
    auto& scaler = canvasObject.AddComponent<eng::CanvasScaler>();
    scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    scaler.SetScreenMatchMode(eng::ScreenMatchMode::Expand);
    canvasObject.AddComponent<eng::GraphicRaycaster>();
    systemCanvas = &canvas;

    eng::RectTransform& icons = eng::RectTransform::Create(PARTICLE_CONTAINER_NAME, &canvasRect);
    // The containers fill the canvas, so the canvas points that ScreenToCanvas returns can be used
    // as anchored positions for the icons and effects inside them.
    icons.Stretch();
    particleContainer = &icons.GetGameObject();
    eng::RectTransform& effects = eng::RectTransform::Create(EFFECT_CONTAINER_NAME, &canvasRect);
    effects.Stretch();
    effectContainer = &effects.GetGameObject();
  }
  if (!particle3DContainer) {
    eng::GameObject& icons3D = eng::GameObject::Create(PARTICLE_3D_CONTAINER_NAME);
    eng::DontDestroyOnLoad(icons3D);
    particle3DContainer = &icons3D;
  }
  if (!effect3DContainer) {
    eng::GameObject& effects3D = eng::GameObject::Create(EFFECT_3D_CONTAINER_NAME);
    eng::DontDestroyOnLoad(effects3D);
    effect3DContainer = &effects3D;
  }
  if (!systemCamera) {
    eng::GameObject& cameraObject = eng::GameObject::Create(CAMERA_NAME);
    // As a child of the persistent container the camera also outlives scene changes.
    cameraObject.GetTransform().SetParent(&particle3DContainer->GetTransform(), true);
    auto& camera = cameraObject.AddComponent<eng::Camera>();
    camera.SetRenderType(eng::CameraRenderType::Overlay);
    // The shift turns the layer number into a mask with a single bit; layer 9, for example, gives
    // 512. The camera draws nothing that is on another layer.
    camera.SetCullingMask(1 << ParticleLayer());
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(10.f);
    camera.SetDepth(200.f);
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(1000.f);
    // Off until the first 3D icon flies. Enable3DParticleCamera and
    // Disable3DParticleCameraIfPossible switch it from then on.
    camera.SetEnabled(false);
    systemCamera = &camera;
    if (eng::Camera* main = MainCamera()) {
      camera.GetTransform().SetPositionAndRotation(main->GetTransform().Position(), main->GetTransform().Rotation());
      camera.SetLensShift(main->LensShift());
    }
  }
  co_await eng::NextFrame();
  // Set only after a frame has passed. Callers that arrive before that still find the flag false
  // and wait for the running set-up through InitializeSystemAsync.
  isInitialized = true;
  // The id doubles as the mark that the handler is registered, so a repeated set-up does not add a
  // second one. The handler holds a checked reference and does nothing once the service is gone.
  if (sceneLoadedId_ == 0) {
    eng::Ref<UIParticleManager> self(this);
    sceneLoadedId_ = eng::Engine::Get().AddSceneLoaded([self](eng::Scene& scene, eng::LoadSceneMode mode) {
      if (auto* service = self.TryGet()) service->OnSceneLoaded(scene, mode);
    });
  }
}

int UIParticleManager::ParticleLayer() { return eng::Layers::Register(PARTICLE_LAYER); }

eng::Camera* UIParticleManager::MainCamera() {
  // Looked up again only when the cached camera has been destroyed or OnSceneLoaded has cleared
  // it. The result can still be null, so callers have to test it.
  if (!cachedMainCamera) cachedMainCamera = eng::Camera::Main();
  return cachedMainCamera.TryGet();
}

void UIParticleManager::Update() {
  eng::Camera* camera = systemCamera.TryGet();
  // The camera has to follow the main camera only while 3D icons are in flight; it is disabled the
  // rest of the time.
  if (!camera || !camera->Enabled()) return;
  if (eng::Camera* main = MainCamera()) {
    camera->GetTransform().SetPositionAndRotation(main->GetTransform().Position(), main->GetTransform().Rotation());
    camera->SetLensShift(main->LensShift());  // the stage camera frames its view off-centre
  }
}

void UIParticleManager::OnSceneLoaded(eng::Scene&, eng::LoadSceneMode) {
  // Each flight remembers this count at its start. A different count at its end tells it that a
  // scene change may have taken its icon or target.
  ++sceneLoads_;
  cachedMainCamera.Reset();
  // Enable3DParticleCamera joins the stack only when it switches the camera on. Icons that are in
  // flight across a scene load would otherwise stay outside the new main camera's stack.
  if (active3DParticleCount > 0 && systemCamera) AddOverlayCameraToMainCamera();
}

void UIParticleManager::OnSingletonDestroy() {
  if (sceneLoadedId_ != 0)
    if (eng::Engine* engine = eng::Engine::TryGet()) engine->RemoveSceneLoaded(sceneLoadedId_);
  // Zero means not registered, so a later set-up would add the handler again.
  sceneLoadedId_ = 0;
}

// ---- Templates and pools (UIParticlePools) -----------------------------------------------------

UIParticlePools& UIParticleManager::Pools() {
  // The pools component is made on first use, on this same object.
  if (!pools_) pools_ = &GetGameObject().GetOrAddComponent<UIParticlePools>();
  // Passed on at every call, because the pools can be created before BuildSystemAsync has made the
  // containers. They receive the real ones with the next call after it.
  pools_->SetContainers({particleContainer, effectContainer, particle3DContainer, effect3DContainer});
  return *pools_;
}

eng::Task<void> UIParticleManager::LoadIconsAsync(std::string key, int count) {
  return Pools().LoadIconsAsync(std::move(key), count);
}
eng::Task<void> UIParticleManager::CreateIconInstance(std::string key) {
  return Pools().CreateIconInstance(std::move(key));
}
eng::Task<void> UIParticleManager::LoadIconsFromSpriteAsync(eng::SpritePtr sprite, int count) {
  return Pools().LoadIconsFromSpriteAsync(std::move(sprite), count);
}
void UIParticleManager::CreateIconInstanceFromSprite(const eng::SpritePtr& sprite) {
  Pools().CreateIconInstanceFromSprite(sprite);
}
eng::Task<void> UIParticleManager::LoadEffectsAsync(std::string key, int count) {
  return Pools().LoadEffectsAsync(std::move(key), count);
}
eng::Task<void> UIParticleManager::CreateEffectInstance(std::string key) {
  return Pools().CreateEffectInstance(std::move(key));
}
void UIParticleManager::ReturnToPool(eng::GameObject& icon, eng::RectTransform& iconRect, const std::string& key) {
  Pools().ReturnIcon(icon, iconRect, key);
}
void UIParticleManager::ReturnToSpritePool(eng::GameObject& icon, eng::RectTransform& iconRect,
                                           const eng::SpritePtr& sprite) {
  Pools().ReturnSpriteIcon(icon, iconRect, sprite);
}
// The counting and lookup methods from here on read the pools without creating them: before first
// use there are no idle objects, no templates and no sizes.
int UIParticleManager::IdleIconCount(const std::string& key) const { return pools_ ? pools_->IdleIconCount(key) : 0; }
int UIParticleManager::IdleSpriteIconCount(const eng::SpritePtr& sprite) const {
  return pools_ ? pools_->IdleSpriteIconCount(sprite) : 0;
}
int UIParticleManager::IdleEffectCount(const std::string& key) const {
  return pools_ ? pools_->IdleEffectCount(key) : 0;
}
int UIParticleManager::IdleIcon3DCount(const std::string& key) const {
  return pools_ ? pools_->IdleIcon3DCount(key) : 0;
}
int UIParticleManager::IdleEffect3DCount(const std::string& key) const {
  return pools_ ? pools_->IdleEffect3DCount(key) : 0;
}
bool UIParticleManager::HasTemplate(const std::string& key) const { return pools_ && pools_->HasTemplate(key); }
std::optional<eng::Vector3> UIParticleManager::OriginalScale(const std::string& key) const {
  return pools_ ? pools_->OriginalScale(key) : std::nullopt;
}
std::optional<eng::Vector3> UIParticleManager::SpriteSize(const eng::SpritePtr& sprite) const {
  return pools_ ? pools_->SpriteSize(sprite) : std::nullopt;
}

void UIParticleManager::ReturnEffectToPoolAsync(eng::GameObject& effect, std::string key, float delay) {
  ReturnEffectLater(&effect, std::move(key), delay, false).Forget();
}

void UIParticleManager::ReturnEffect3DToPoolAsync(eng::GameObject& effect, std::string key, float delay) {
  ReturnEffectLater(&effect, std::move(key), delay, true).Forget();
}

// Waits out the effect's playing time and then puts it back. The key travels with it, because the
// pool needs it to file the effect under the right name.
eng::Task<void> UIParticleManager::ReturnEffectLater(eng::Ref<eng::GameObject> effect, std::string key, float delay,
                                                     bool in3D) {
  co_await eng::Delay(delay);
  eng::GameObject* go = effect.TryGet();
  // An effect destroyed during the wait has nothing to give back.
  if (!go) co_return;
  Pools().ReturnEffect(*go, key, in3D);
}

// ---- Arrival effects -----------------------------------------------------------------------

void UIParticleManager::PlayEffect(const std::string& effectPrefabName, eng::Vector2 position) {
  PlayEffectFrom(effectPrefabName, false,
                 [position](eng::GameObject& fx) { RectOrAdd(fx).SetAnchoredPosition(position); });
}

void UIParticleManager::PlayEffect(const std::string& effectPrefabName, eng::Vector3 worldPosition) {
  PlayEffectFrom(effectPrefabName, true,
                 [worldPosition](eng::GameObject& fx) { fx.GetTransform().SetPosition(worldPosition); });
}

// Plays one effect and schedules its return to the pool. False means that nothing was played: no
// key, no effect ready, too soon after the last one, or an empty pool. The flights ignore the
// result, since an arrival without an effect is still an arrival.
bool UIParticleManager::PlayEffectFrom(const std::string& key, bool in3D,
                                       const std::function<void(eng::GameObject&)>& place) {
  if (key.empty()) return false;
  UIParticlePools& pools = Pools();
  // Tested before the interval, so a request for an effect that is not ready does not use up the
  // turn of one that is.
  if (!pools.ReadyEffect(key, in3D)) return false;
  const double now = eng::Time::Scaled();
  // One clock serves all keys and both kinds of effect. When a burst lands almost together, the
  // arrivals that come within EffectPlayInterval of the last effect show none.
  if (now - lastEffectPlayTime < EffectPlayInterval) return false;
  lastEffectPlayTime = now;
  eng::GameObject* effect = pools.TakeEffect(key, in3D);
  if (!effect) return false;
  // Placed before it is activated, so it never shows at the spot of its previous use.
  place(*effect);
  effect->SetActive(true);
  // An effect without a particle system goes back after one second; one with a particle system
  // goes back after that system's duration.
  float lifetime = 1.f;
  if (auto* system = effect->GetComponent<eng::ParticleSystem>()) {
    // A reused system may still hold particles from its last run; they are removed before it
    // starts again.
    system->Clear();
    system->Play();
    lifetime = static_cast<float>(system->Duration());
  }
  if (in3D)
    ReturnEffect3DToPoolAsync(*effect, key, lifetime);
  else
    ReturnEffectToPoolAsync(*effect, key, lifetime);
  return true;
}

// ---- Conversions ---------------------------------------------------------------------------

eng::Vector2 UIParticleManager::ScreenToCanvas(eng::Vector2 screen) {
  eng::Canvas* canvas = systemCanvas.TryGet();
  eng::RectTransform* rect = canvas ? RectOf(canvas->GetGameObject()) : nullptr;
  // Canvas points exist only after the set-up. The spawn methods therefore await
  // EnsureInitializedAsync before they convert anything.
  if (!rect) throw std::logic_error("UIParticleManager: the overlay canvas is not set up");
  // Brings the canvas rectangle up to date first, so the conversion does not work with an outdated
  // size.
  canvas->UpdateRootRect();
  eng::Vector2 local{0.f, 0.f};
  // The camera argument is null because the canvas is a screen-space overlay.
  eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, local);
  return local;
}

eng::Vector2 UIParticleManager::WorldToCanvasPosition(eng::Vector3 worldPosition) {
  eng::Camera* main = MainCamera();
  // Without a main camera the x and y of the world point are taken as screen coordinates.
  const eng::Vector2 screen =
      main ? eng::Vector2(main->WorldToScreenPoint(worldPosition)) : eng::Vector2(worldPosition.x, worldPosition.y);
  return ScreenToCanvas(screen);
}

namespace {
// The screen point of a rectangle on any canvas: through the canvas camera of a
// screen-space-camera canvas, as an overlay point otherwise.
eng::Vector2 ScreenPointOf(eng::RectTransform& rect) {
  const eng::Camera* camera = nullptr;
  if (eng::Canvas* canvas = rect.GetCanvas()) {
    // The render mode is read from the root canvas, so an element on a nested canvas is converted
    // the way its root is drawn.
    const eng::Canvas& root = canvas->RootCanvas();
    if (root.RenderMode() == eng::CanvasRenderMode::ScreenSpaceCamera) camera = root.WorldCamera();
  }
  return eng::RectTransformUtility::WorldToScreenPoint(camera, rect.Position());
}
}  // namespace

eng::Vector2 UIParticleManager::RectTransformToCanvasPosition(eng::RectTransform& rectTransform) {
  return ScreenToCanvas(ScreenPointOf(rectTransform));
}

// Goes from the UI element to a screen point and from there into the world, 10 units in front of
// the main camera. The canvas centre points below use the same depth, so flights between UI
// elements and those points stay in one plane.
eng::Vector3 UIParticleManager::RectTransformToWorldPosition(eng::RectTransform& rectTransform) {
  const eng::Vector2 screen = ScreenPointOf(rectTransform);
  eng::Camera* main = MainCamera();
  if (!main) {
    eng::Log::Warning("Main Camera not found! Using RectTransform position as fallback.");
    return rectTransform.Position();
  }
  return main->ScreenToWorldPoint({screen.x, screen.y, 10.f});
}

eng::Vector2 UIParticleManager::GetCanvasCenterPosition() {
  return ScreenToCanvas(
      {static_cast<float>(eng::Screen::Width()) / 2.f, static_cast<float>(eng::Screen::Height()) / 2.f});
}

// The start point of 3D flights that were given no start: the middle of the screen at depth 10, or
// the world origin without a main camera.
eng::Vector3 UIParticleManager::GetCanvasCenterWorldPosition() {
  eng::Camera* main = MainCamera();
  if (!main) {
    eng::Log::Warning("Main Camera not found! Using Vector3.zero as fallback.");
    return eng::Vector3(0.f);
  }
  return main->ScreenToWorldPoint(
      {static_cast<float>(eng::Screen::Width()) / 2.f, static_cast<float>(eng::Screen::Height()) / 2.f, 10.f});
}

eng::Vector3 UIParticleManager::GetCanvasCenterBottomWorldPosition() {
  eng::Camera* main = MainCamera();
  if (!main) {
    eng::Log::Warning("Main Camera not found! Using Vector3.zero as fallback.");
    return eng::Vector3(0.f);
  }
  // A tenth of the screen height above the bottom edge: on a screen of 1080 by 1920 that is the
  // point (540, 192).
  return main->ScreenToWorldPoint(
      {static_cast<float>(eng::Screen::Width()) / 2.f, static_cast<float>(eng::Screen::Height()) * 0.1f, 10.f});
}

float UIParticleManager::BurstRadius(float size, int count) {
  // The radius of a circle whose area is half the summed area of `count` squares of side `size`,
  // so the icons overlap but do not pile up. Ten icons of size 50 give sqrt(2500 * 10 * 0.5 / pi),
  // about 63. A single icon gives about 0.4 * size, so the lower limit of 0.3 * size only takes
  // effect for a count of 0.
  const float spread = std::sqrt(size * size * static_cast<float>(count) * 0.5f / std::numbers::pi_v<float>);
  return std::max(spread, size * 0.3f);
}

// ---- Starts and targets --------------------------------------------------------------------

UIParticleManager::Place UIParticleManager::At(eng::Vector3 world) {
  Place place;
  place.kind = Place::Kind::World;
  place.world = world;
  return place;
}

// A null element is still recorded as an element and not as the centre. It fails later in
// ElementOf, where the flight's error handling can deal with it.
UIParticleManager::Place UIParticleManager::At(eng::RectTransform* element) {
  Place place;
  place.kind = Place::Kind::Element;
  place.element = element;
  return place;
}

UIParticleManager::Place UIParticleManager::Centre() { return Place{}; }

namespace {
// A flight whose start or target went with a scene that was unloaded meanwhile was cancelled by
// the scene change, not failed.
bool EndedBySceneChange(const std::exception_ptr& error, unsigned loadsAtStart, unsigned loadsNow) {
  // With no scene load since the start, a missing object is a real failure.
  if (loadsAtStart == loadsNow) return false;
  try {
    // The type of a stored exception can only be found by throwing it again. Only a missing
    // reference counts as cancelled by the scene; any other error stays an error.
    std::rethrow_exception(error);
  } catch (const eng::MissingReference&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Throws a missing reference and not some other error, because that is the type EndedBySceneChange
// looks for. The role, start or target, only serves the message.
eng::RectTransform& ElementOf(const eng::Ref<eng::RectTransform>& element, const char* role) {
  if (eng::RectTransform* rect = element.TryGet()) return *rect;
  throw eng::MissingReference(std::string("UIParticleManager: the ") + role + " element is missing or destroyed");
}
}  // namespace

// Resolves the start once, at spawn time; an element that moves afterwards does not shift the
// burst.
eng::Vector2 UIParticleManager::CanvasPointOf(const Place& place) {
  switch (place.kind) {
    case Place::Kind::World:
      return WorldToCanvasPosition(place.world);
    case Place::Kind::Element:
      return RectTransformToCanvasPosition(ElementOf(place.element, "start"));
    case Place::Kind::Centre:
      break;
  }
  return GetCanvasCenterPosition();
}

// Returns a function instead of a point. Each flight calls it only after its scatter phase, so it
// aims at where the element, or the projected world point, is on the canvas by then. Targets are
// always made with At, never with Centre, which has no case here.
UIParticleManager::CanvasTarget UIParticleManager::CanvasTargetOf(const Place& place) {
  eng::Ref<UIParticleManager> self(this);
  if (place.kind == Place::Kind::Element)
    return
        [self, element = place.element] { return self->RectTransformToCanvasPosition(ElementOf(element, "target")); };
  return [self, world = place.world] { return self->WorldToCanvasPosition(world); };
}

// The 3D counterpart of CanvasPointOf. A world start is used as it is, with its own depth; only
// element and centre starts are placed at depth 10.
eng::Vector3 UIParticleManager::WorldPointOf(const Place& place) {
  switch (place.kind) {
    case Place::Kind::World:
      return place.world;
    case Place::Kind::Element:
      return RectTransformToWorldPosition(ElementOf(place.element, "start"));
    case Place::Kind::Centre:
      break;
  }
  return GetCanvasCenterWorldPosition();
}

UIParticleManager::WorldTarget UIParticleManager::WorldTargetOf(const Place& place) {
  eng::Ref<UIParticleManager> self(this);
  if (place.kind == Place::Kind::Element)
    return [self, element = place.element] { return self->RectTransformToWorldPosition(ElementOf(element, "target")); };
  // A world target needs no conversion in 3D, so it stays fixed while an element target is worked
  // out anew at each call.
  return [world = place.world] { return world; };
}

// ---- Flights in two dimensions: the sixteen entries ----------------------------------------

void UIParticleManager::SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName,
                                      eng::Vector3 from, eng::Vector3 to, Callback endCb, bool enableRotation) {
  // The callback forms return at once. Set-up and loading failures are logged, and the callback
  // runs once whether or not the flight succeeded. The strings are moved into the coroutine
  // because it outlives this call.
  Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), At(from), At(to),
          enableRotation, std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName,
                                      eng::RectTransform* from, eng::RectTransform* to, Callback endCb,
                                      bool enableRotation) {
  Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), At(from), At(to),
          enableRotation, std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName,
                                      eng::Vector3 to, Callback endCb, bool enableRotation) {
  // The forms without a start let the icons burst from the centre of the canvas.
  Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), Centre(), At(to),
          enableRotation, std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName,
                                      eng::RectTransform* to, Callback endCb, bool enableRotation) {
  Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), Centre(), At(to),
          enableRotation, std::move(endCb), true)
      .Forget();
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, std::string iconPrefabName,
                                                      std::string effectPrefabName, eng::Vector3 from, eng::Vector3 to,
                                                      bool enableRotation) {
  // The awaitable forms by key pass on only what fails before the icons are loaded: the set-up and
  // the resolving of start and target. Later failures are logged in SpawnParticleInternal, and the
  // task then completes normally.
  return Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), At(from), At(to),
                 enableRotation, {}, false);
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, std::string iconPrefabName,
                                                      std::string effectPrefabName, eng::RectTransform* from,
                                                      eng::RectTransform* to, bool enableRotation) {
  return Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), At(from), At(to),
                 enableRotation, {}, false);
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, std::string iconPrefabName,
                                                      std::string effectPrefabName, eng::Vector3 to,
                                                      bool enableRotation) {
  return Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), Centre(), At(to),
                 enableRotation, {}, false);
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, std::string iconPrefabName,
                                                      std::string effectPrefabName, eng::RectTransform* to,
                                                      bool enableRotation) {
  return Spawn2D(count, Icon{std::move(iconPrefabName), nullptr, false}, std::move(effectPrefabName), Centre(), At(to),
                 enableRotation, {}, false);
}

void UIParticleManager::SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                      eng::Vector3 from, eng::Vector3 to, Callback endCb, bool enableRotation) {
  // For a sprite the key stays empty and the last field is true. That flag, and not the presence
  // of a sprite, decides which pool is used, so a null sprite can be recognised as an error.
  Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), At(from), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                      eng::RectTransform* from, eng::RectTransform* to, Callback endCb,
                                      bool enableRotation) {
  Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), At(from), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                      eng::Vector3 to, Callback endCb, bool enableRotation) {
  Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), Centre(), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                      eng::RectTransform* to, Callback endCb, bool enableRotation) {
  Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), Centre(), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, eng::SpritePtr iconSprite,
                                                      std::string effectPrefabName, eng::Vector3 from, eng::Vector3 to,
                                                      bool enableRotation) {
  // Unlike the awaitable forms by key, these also pass loading failures to the caller.
  return Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), At(from), At(to),
                 enableRotation, {}, false);
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, eng::SpritePtr iconSprite,
                                                      std::string effectPrefabName, eng::RectTransform* from,
                                                      eng::RectTransform* to, bool enableRotation) {
  return Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), At(from), At(to),
                 enableRotation, {}, false);
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, eng::SpritePtr iconSprite,
                                                      std::string effectPrefabName, eng::Vector3 to,
                                                      bool enableRotation) {
  return Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), Centre(), At(to),
                 enableRotation, {}, false);
}
eng::Task<void> UIParticleManager::SpawnParticleAsync(int count, eng::SpritePtr iconSprite,
                                                      std::string effectPrefabName, eng::RectTransform* to,
                                                      bool enableRotation) {
  return Spawn2D(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName), Centre(), At(to),
                 enableRotation, {}, false);
}

// ---- Flights in two dimensions: body, burst and one icon -----------------------------------

eng::Task<void> UIParticleManager::Spawn2D(int count, Icon icon, std::string effect, Place from, Place to,
                                           bool enableRotation, Callback endCb, bool withCallback) {
  // A null sprite is logged and ends the flight normally: the callback still runs, and an awaiting
  // caller gets no exception.
  if (icon.bySprite && !icon.sprite) {
    eng::Log::Error("UIParticleManager: Cannot spawn particle with null sprite!");
    if (withCallback) RunCallback(endCb, "UIParticleManager Sprite Error: ");
    co_return;
  }
  // Start and target are resolved before any icon is loaded, so a missing element is reported
  // without loading or taking icons.
  eng::Vector2 fromPos{0.f, 0.f};
  CanvasTarget getToPos;
  std::exception_ptr early;
  try {
    eng::Task<void> setUp = EnsureInitializedAsync();
    co_await setUp;
    fromPos = CanvasPointOf(from);
    getToPos = CanvasTargetOf(to);
  } catch (...) {
    early = std::current_exception();
  }
  if (early) {
    // The awaitable forms pass this on; the callback forms end here, their callback run once.
    if (!withCallback) std::rethrow_exception(early);
    eng::LogFailure(icon.bySprite ? "UIParticleManager Sprite Error: " : "UIParticleManager Error: ", early);
    RunCallback(endCb, icon.bySprite ? "UIParticleManager Sprite Error: " : "UIParticleManager Error: ");
    co_return;
  }
  // Only the awaitable sprite forms take the other branch. All the rest go through
  // SpawnParticleInternal, which logs failures itself and runs the callback.
  if (!icon.bySprite || withCallback) {
    eng::Task<void> flight =
        SpawnParticleInternal(count, std::move(icon), std::move(effect), fromPos, std::move(getToPos), enableRotation,
                              withCallback ? std::move(endCb) : Callback{});
    co_await flight;
  } else {
    // The awaitable sprite forms pass every failure to their caller.
    eng::Task<void> ready =
        AwaitBoth(LoadIconsFromSpriteAsync(icon.sprite, count), LoadEffectsAsync(effect, std::max(1, count / 2)));
    co_await ready;
    eng::Task<void> burst =
        AnimateParticlesFromSprite(count, icon.sprite, effect, fromPos, std::move(getToPos), enableRotation);
    co_await burst;
  }
}

// The 2D flight of the callback forms (and of the awaitable forms by key): loads the icons and
// effects, flies the burst, logs a failure and runs the end callback once.
eng::Task<void> UIParticleManager::SpawnParticleInternal(int count, Icon icon, std::string effectPrefabName,
                                                         eng::Vector2 fromPos, CanvasTarget getToPos,
                                                         bool enableRotation, Callback endCb) {
  const char* prefix = icon.bySprite ? "UIParticleManager Sprite Error: " : "UIParticleManager Error: ";
  try {
    // Half as many effects as icons are prepared, but at least one: 10 icons ask for 5 effects,
    // and 1 icon asks for 1 although 1 / 2 is 0.
    eng::Task<void> ready = icon.bySprite ? AwaitBoth(LoadIconsFromSpriteAsync(icon.sprite, count),
                                                      LoadEffectsAsync(effectPrefabName, std::max(1, count / 2)))
                                          : AwaitBoth(LoadIconsAsync(icon.key, count),
                                                      LoadEffectsAsync(effectPrefabName, std::max(1, count / 2)));
    co_await ready;
    eng::Task<void> burst = icon.bySprite ? AnimateParticlesFromSprite(count, icon.sprite, effectPrefabName, fromPos,
                                                                       std::move(getToPos), enableRotation)
                                          : AnimateParticles(count, icon.key, effectPrefabName, fromPos,
                                                             std::move(getToPos), enableRotation);
    co_await burst;
  } catch (...) {
    eng::LogFailure(prefix);
  }
  // Reached after success and after a logged failure, so code that waits for the callback is not
  // left hanging.
  RunCallback(endCb, prefix);
}

eng::Task<void> UIParticleManager::AnimateParticles(int count, std::string iconPrefabName, std::string effectPrefabName,
                                                    eng::Vector2 fromPos, CanvasTarget getToPos, bool enableRotation) {
  eng::Task<void> burst = AnimateBurst(count, Icon{std::move(iconPrefabName), nullptr, false},
                                       std::move(effectPrefabName), fromPos, std::move(getToPos), enableRotation);
  co_await burst;
}

eng::Task<void> UIParticleManager::AnimateParticlesFromSprite(int count, eng::SpritePtr iconSprite,
                                                              std::string effectPrefabName, eng::Vector2 fromPos,
                                                              CanvasTarget getToPos, bool enableRotation) {
  // The logged size of 50 is the fixed sprite size that AnimateBurst works with.
  eng::Log::Info("[Sprite] {0} - Count: {1}, IconSize: {2}", iconSprite ? iconSprite->name : std::string(), count, 50);
  eng::Task<void> burst = AnimateBurst(count, Icon{{}, std::move(iconSprite), true}, std::move(effectPrefabName),
                                       fromPos, std::move(getToPos), enableRotation);
  co_await burst;
}

// Takes the icons from the pool, shows them all at the start point and starts one flight for each.
// The pool has to be filled beforehand, which is why the callers await the loads first. It
// completes when the slowest flight has ended.
eng::Task<void> UIParticleManager::AnimateBurst(int count, Icon icon, std::string effectPrefabName,
                                                eng::Vector2 fromPos, CanvasTarget getToPos, bool enableRotation) {
  // The scale at which an icon rests. It is set at the start and restored on arrival, and the
  // punches and the shrinking are fractions of it.
  eng::Vector3 rest(1.f);
  float size = 100.f;
  if (icon.bySprite) {
    rest = SpriteSize(icon.sprite).value_or(eng::Vector3(1.f));
    size = 50.f;
  } else {
    rest = OriginalScale(icon.key).value_or(eng::Vector3(1.f));
    // The real size of an icon by key comes from its template; without a template or a rectangle
    // the assumed size stays 100. A template of 160 by 120 at scale 0.5 gives 80.
    eng::GameObject* source = Pools().Template(icon.key);
    if (eng::RectTransform* rect = source ? RectOf(*source) : nullptr) {
      const eng::Rect r = rect->GetRect();
      size = std::max(rest.x, rest.y) * std::max(r.width, r.height);
    }
  }
  const float radius = BurstRadius(size, count);
  std::vector<eng::Task<void>> flights;
  for (int i = 0; i < count; ++i) {
    const float angle = eng::Random::Range(0.f, 360.f) * eng::math::kDeg2Rad;
    const float u = eng::Random::Value();
    // The square root spreads the icons evenly over the area, as in InsideUnitCircle.
    const float r = radius * std::sqrt(u);
    // The burst is an ellipse, 1.4 times wider than high: a radius of 63 reaches about 88 to each
    // side and 63 up and down.
    const eng::Vector2 burst = fromPos + eng::Vector2(std::cos(angle) * 1.4f * r, std::sin(angle) * r);
    eng::GameObject* taken = icon.bySprite ? Pools().TakeSpriteIcon(icon.sprite) : Pools().TakeIcon(icon.key);
    // An empty pool costs only this icon; the burst goes on with the others.
    if (!taken) {
      if (icon.bySprite)
        eng::Log::Warning("Sprite icon pool is empty for " + icon.sprite->name);
      else
        eng::Log::Warning("Icon pool is empty for " + icon.key);
      continue;
    }
    eng::RectTransform& rect = RectOrAdd(*taken);
    // Position, scale and opacity are set while the icon is still hidden, so nothing left over
    // from an earlier flight can be seen.
    rect.SetAnchoredPosition(fromPos);
    rect.SetLocalScale(rest);
    if (auto* group = taken->GetComponent<eng::CanvasGroup>()) group->SetAlpha(1.f);
    // All icons become visible at the start point at once; the spawn delay below only staggers
    // when they begin to move.
    taken->SetActive(true);
    const float moveDelay = eng::Random::Range(0.15f, 0.5f);
    // Each icon starts 12.5 ms after the one before. Cut to whole milliseconds, the first four
    // wait 0, 12, 25 and 37 ms.
    const float spawnDelay = static_cast<float>(i) * 0.0125f;
    flights.push_back(AnimateSingleParticle(taken, &rect, burst, getToPos, moveDelay, spawnDelay, effectPrefabName,
                                            icon, enableRotation, rest));
  }
  // A flight catches its own errors, so one lost icon does not end the wait for the others.
  eng::Task<void> all = eng::WhenAll(std::move(flights));
  co_await all;
}

// One icon's whole flight: 0.5 seconds out to its scatter point, a hover of moveDelay (0.15 to
// 0.5), 0.5 seconds to the target and 0.2 seconds for the arrival. That is 1.35 to 1.7 seconds
// after the spawn delay. The icon can be destroyed during each wait, so it is held by checked
// references, and the end of the method has to give it back on failure too.
eng::Task<void> UIParticleManager::AnimateSingleParticle(eng::Ref<eng::GameObject> icon,
                                                         eng::Ref<eng::RectTransform> iconRect, eng::Vector2 circlePos,
                                                         CanvasTarget getTargetPos, float moveDelay, float spawnDelay,
                                                         std::string effectPrefabName, Icon iconSource,
                                                         bool enableRotation, eng::Vector3 originalScale) {
  const unsigned loadsAtStart = sceneLoads_;
  std::exception_ptr error;
  try {
    // The first icon has no delay and starts without waiting.
    if (spawnDelay > 0.f) co_await WholeMilliseconds(spawnDelay);
    eng::Tween spin;
    if (enableRotation) {
      const float speed = eng::Random::Range(-360.f, 360.f);
      // The spin lasts exactly as long as scatter and hover together. The angle is speed times
      // time: 180 degrees a second with a moveDelay of 0.3 turn the icon by 144 degrees in 0.8
      // seconds.
      const float spinTime = moveDelay + 0.5f;
      spin = eng::Tweens::LocalRotate(iconRect.Get(), {0.f, 0.f, speed * spinTime}, spinTime,
                                      eng::RotateMode::FastBeyond360)
                 .SetEase(eng::Ease::Linear);
    }
    // During the hover the icon drifts to a random point within 10 canvas units, so that it does
    // not stand still.
    const eng::Vector2 hover = circlePos + InsideUnitCircle() * 10.f;
    eng::Sequence scatter = eng::Tweens::NewSequence();
    // The move and the punch start together; the punch ends after 0.4 seconds, before the move
    // does. The hover is appended and begins only when the icon has reached its scatter point.
    scatter.Append(AnchorMove(iconRect.Get(), circlePos, 0.5f).SetEase(eng::Ease::OutBack))
        .Join(eng::Tweens::PunchScale(iconRect.Get(), originalScale * 0.2f, 0.4f, 5, 0.5f))
        .Append(AnchorMove(iconRect.Get(), hover, moveDelay).SetEase(eng::Ease::InOutSine))
        .SetTarget(iconRect.Get());
    co_await scatter.AwaitCompletion();

    // Asked for only now, so a target that moved during the scatter is still hit. From here on the
    // point is fixed, and the effect plays at the same place.
    const eng::Vector2 target = getTargetPos();
    // The spin has to stop before the dive turns the icon upright, or two tweens would write the
    // same rotation.
    if (enableRotation) spin.Kill();
    eng::Sequence dive = eng::Tweens::NewSequence();
    // The icon shrinks to a tenth of its size on the way in.
    dive.Append(AnchorMove(iconRect.Get(), target, 0.5f).SetEase(eng::Ease::InBack))
        .Join(eng::Tweens::Scale(iconRect.Get(), originalScale * 0.1f, 0.5f).SetEase(eng::Ease::InBack));
    if (enableRotation)
      dive.Join(eng::Tweens::LocalRotate(iconRect.Get(), {0.f, 0.f, 0.f}, 0.5f, eng::RotateMode::Fast)
                    .SetEase(eng::Ease::InOutQuad));
    dive.SetTarget(iconRect.Get());
    co_await dive.AwaitCompletion();

    // Back to full size first, so the arrival shows as a pop and the icon returns to the pool at
    // its resting scale.
    iconRect->SetLocalScale(originalScale);
    eng::Tweens::PunchScale(iconRect.Get(), originalScale * 0.2f, 0.2f, 5, 1.f);
    PlayEffect(effectPrefabName, target);
    // As long as the punch above, which therefore finishes before the icon is taken away.
    co_await eng::Delay(0.2);
    // An icon has to go back to the pool it came from, filed by sprite or by key.
    if (iconSource.bySprite)
      ReturnToSpritePool(icon.Get(), iconRect.Get(), iconSource.sprite);
    else
      ReturnToPool(icon.Get(), iconRect.Get(), iconSource.key);
  } catch (...) {
    error = std::current_exception();
  }
  // On success the icon has already been returned inside the try block, so the clean-up below must
  // not run.
  if (!error) co_return;
  // A lost icon or target ends its tween as a cancellation, but the flight failed: an error line,
  // unless a scene change took it.
  if (EndedBySceneChange(error, loadsAtStart, sceneLoads_))
    eng::Log::Info("[UIParticleManager] A flight ended with the scene it was in: {}", eng::DescribeException(error));
  else
    eng::Log::Error(
        "{}{}", iconSource.bySprite ? "Sprite Animation Error: " : "Animation Error: ", eng::DescribeException(error));
  // If only the target was lost, the icon still exists and goes back to its pool. If the icon
  // itself was destroyed, there is nothing to return.
  eng::GameObject* go = icon.TryGet();
  eng::RectTransform* rect = iconRect.TryGet();
  if (!go || !rect) co_return;
  if (iconSource.bySprite)
    ReturnToSpritePool(*go, *rect, iconSource.sprite);
  else
    ReturnToPool(*go, *rect, iconSource.key);
}

// ---- Flights in three dimensions -----------------------------------------------------------

void UIParticleManager::SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                        eng::Vector3 from, eng::Vector3 to, Callback endCb, bool enableRotation) {
  // The 3D forms also allow mixed ends, a world start with an element target and the reverse,
  // which the 2D forms do not offer. As there, the callback forms return at once and run their
  // callback once.
  Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                        eng::RectTransform* from, eng::RectTransform* to, Callback endCb,
                                        bool enableRotation) {
  Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                        eng::Vector3 from, eng::RectTransform* to, Callback endCb,
                                        bool enableRotation) {
  Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                        eng::RectTransform* from, eng::Vector3 to, Callback endCb,
                                        bool enableRotation) {
  Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                        eng::Vector3 to, Callback endCb, bool enableRotation) {
  Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), Centre(), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
void UIParticleManager::SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                        eng::RectTransform* to, Callback endCb, bool enableRotation) {
  Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), Centre(), At(to), enableRotation,
          std::move(endCb), true)
      .Forget();
}
eng::Task<void> UIParticleManager::SpawnParticle3DAsync(int count, std::string iconPrefabName,
                                                        std::string effectPrefabName, eng::Vector3 from,
                                                        eng::Vector3 to, bool enableRotation) {
  // The awaitable 3D forms pass on only failures of the set-up and of resolving start and target;
  // loading failures are logged in SpawnParticle3DInternal.
  return Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation, {},
                 false);
}
eng::Task<void> UIParticleManager::SpawnParticle3DAsync(int count, std::string iconPrefabName,
                                                        std::string effectPrefabName, eng::RectTransform* from,
                                                        eng::RectTransform* to, bool enableRotation) {
  return Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation, {},
                 false);
}
eng::Task<void> UIParticleManager::SpawnParticle3DAsync(int count, std::string iconPrefabName,
                                                        std::string effectPrefabName, eng::Vector3 from,
                                                        eng::RectTransform* to, bool enableRotation) {
  return Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation, {},
                 false);
}
eng::Task<void> UIParticleManager::SpawnParticle3DAsync(int count, std::string iconPrefabName,
                                                        std::string effectPrefabName, eng::RectTransform* from,
                                                        eng::Vector3 to, bool enableRotation) {
  return Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), At(from), At(to), enableRotation, {},
                 false);
}
eng::Task<void> UIParticleManager::SpawnParticle3DAsync(int count, std::string iconPrefabName,
                                                        std::string effectPrefabName, eng::Vector3 to,
                                                        bool enableRotation) {
  return Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), Centre(), At(to), enableRotation, {},
                 false);
}
eng::Task<void> UIParticleManager::SpawnParticle3DAsync(int count, std::string iconPrefabName,
                                                        std::string effectPrefabName, eng::RectTransform* to,
                                                        bool enableRotation) {
  return Spawn3D(count, std::move(iconPrefabName), std::move(effectPrefabName), Centre(), At(to), enableRotation, {},
                 false);
}

// Follows the steps of Spawn2D with world points instead of canvas points. There is no sprite
// variant, so all forms share a single path through SpawnParticle3DInternal.
eng::Task<void> UIParticleManager::Spawn3D(int count, std::string icon, std::string effect, Place from, Place to,
                                           bool enableRotation, Callback endCb, bool withCallback) {
  eng::Vector3 fromPos{0.f};
  WorldTarget getToPos;
  std::exception_ptr early;
  try {
    eng::Task<void> setUp = EnsureInitializedAsync();
    co_await setUp;
    fromPos = WorldPointOf(from);
    getToPos = WorldTargetOf(to);
  } catch (...) {
    early = std::current_exception();
  }
  if (early) {
    // The awaitable forms pass this on; the callback forms end here, their callback run once.
    if (!withCallback) std::rethrow_exception(early);
    eng::LogFailure("UIParticleManager 3D Error: ", early);
    RunCallback(endCb, "UIParticleManager 3D Error: ");
    co_return;
  }
  eng::Task<void> flight =
      SpawnParticle3DInternal(count, std::move(icon), std::move(effect), fromPos, std::move(getToPos), enableRotation,
                              withCallback ? std::move(endCb) : Callback{});
  co_await flight;
}

eng::Task<void> UIParticleManager::SpawnParticle3DInternal(int count, std::string iconPrefabName,
                                                           std::string effectPrefabName, eng::Vector3 fromPos,
                                                           WorldTarget getToPos, bool enableRotation, Callback endCb) {
  std::exception_ptr error;
  try {
    // The same preparation as in 2D: one icon for each flight and half as many effects, at least
    // one.
    eng::Task<void> ready = AwaitBoth(Pools().LoadIcons3DAsync(iconPrefabName, count),
                                      Pools().LoadEffects3DAsync(effectPrefabName, std::max(1, count / 2)));
    co_await ready;
    eng::Task<void> burst =
        AnimateParticles3D(count, iconPrefabName, effectPrefabName, fromPos, std::move(getToPos), enableRotation);
    co_await burst;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) eng::LogFailure("UIParticleManager 3D Error: ", error);
  // Runs after the failure has been logged, and on success as well.
  RunCallback(endCb, "UIParticleManager 3D Error: ");
}

eng::Task<void> UIParticleManager::AnimateParticles3D(int count, std::string iconPrefabName,
                                                      std::string effectPrefabName, eng::Vector3 fromPos,
                                                      WorldTarget getToPos, bool enableRotation) {
  const eng::Vector3 scale = OriginalScale(iconPrefabName).value_or(eng::Vector3(1.f));
  // The size used when there is no template. A template without any mesh counts with its largest
  // scale component instead.
  float size = 1.f;
  if (eng::GameObject* source = Pools().Template(iconPrefabName)) {
    size = MaxComponent(scale);
    // Inactive children are searched too, so a switched-off template can still be measured. The
    // first filter that has a mesh decides; the others are not added up.
    for (eng::MeshFilter* filter : source->GetComponentsInChildren<eng::MeshFilter>(true)) {
      if (!filter->GetMesh()) continue;
      // Extents are half the size, hence the factor 2. Extents of (0.5, 0.5, 0.25) at scale 2 give
      // 1.0 * 2 = 2.
      size = MaxComponent(filter->GetMesh()->GetBounds().extents * 2.f) * MaxComponent(scale);
      break;
    }
  }
  const float radius = BurstRadius(size, count);
  std::vector<eng::Task<void>> flights;
  for (int i = 0; i < count; ++i) {
    const float r = eng::Random::Value();
    const eng::Vector3 u = OnUnitSphere();
    // As in 2D, an empty pool only makes the burst smaller.
    eng::GameObject* icon = Pools().TakeIcon3D(iconPrefabName);
    if (!icon) {
      eng::Log::Warning("3D Icon pool is empty for " + iconPrefabName);
      continue;
    }
    eng::Transform& t = icon->GetTransform();
    t.SetPosition(fromPos);
    t.SetLocalScale(scale);
    icon->SetActive(true);
    // Every icon taken adds one to the active count. Its flight has to take that one off again
    // however it ends, or the overlay camera would stay on.
    Enable3DParticleCamera();
    const float moveDelay = eng::Random::Range(0.15f, 0.5f);
    // `u` is a direction of length 1 and the root is at most 1, so an icon lands at most 1.4 radii
    // away along x and one radius along y and z.
    const eng::Vector3 scatter = fromPos + eng::Vector3(1.4f * u.x, u.y, u.z) * radius * std::sqrt(r);
    flights.push_back(AnimateSingle3DParticle(icon, &t, scatter, getToPos, moveDelay, static_cast<float>(i) * 0.0125f,
                                              effectPrefabName, iconPrefabName, enableRotation, scale));
  }
  eng::Task<void> all = eng::WhenAll(std::move(flights));
  co_await all;
}

// The 3D twin of AnimateSingleParticle, with the same phases and times, moving a transform in
// world space. The added duty is the camera count: every path out of this method has to lower it
// once.
eng::Task<void> UIParticleManager::AnimateSingle3DParticle(eng::Ref<eng::GameObject> icon,
                                                           eng::Ref<eng::Transform> iconTransform,
                                                           eng::Vector3 scatterPos, WorldTarget getTargetPos,
                                                           float moveDelay, float spawnDelay,
                                                           std::string effectPrefabName, std::string iconPrefabName,
                                                           bool enableRotation, eng::Vector3 originalScale) {
  const unsigned loadsAtStart = sceneLoads_;
  std::exception_ptr error;
  try {
    if (spawnDelay > 0.f) co_await WholeMilliseconds(spawnDelay);
    eng::Tween spin;
    if (enableRotation) {
      // Each axis gets its own speed of up to 180 degrees a second in either direction, multiplied
      // below by the spin time.
      const float a = eng::Random::Range(-180.f, 180.f);
      const float b = eng::Random::Range(-180.f, 180.f);
      const float c = eng::Random::Range(-180.f, 180.f);
      const float spinTime = moveDelay + 0.5f;
      spin = eng::Tweens::Rotate(iconTransform.Get(), eng::Vector3(a, b, c) * spinTime, spinTime,
                                 eng::RotateMode::FastBeyond360)
                 .SetEase(eng::Ease::Linear);
    }
    // The hover drift is at most 0.15 world units here, since these positions are not canvas
    // units.
    const eng::Vector3 hover = scatterPos + InsideUnitSphere() * 0.15f;
    eng::Sequence scatter = eng::Tweens::NewSequence();
    scatter.Append(eng::Tweens::Move(iconTransform.Get(), scatterPos, 0.5f).SetEase(eng::Ease::OutBack))
        .Join(eng::Tweens::PunchScale(iconTransform.Get(), originalScale * 0.2f, 0.4f, 5, 0.5f))
        .Append(eng::Tweens::Move(iconTransform.Get(), hover, moveDelay).SetEase(eng::Ease::InOutSine))
        .SetTarget(iconTransform.Get());
    co_await scatter.AwaitCompletion();

    // Worked out after the scatter, so an element target is converted with the camera and HUD as
    // they are at this moment.
    const eng::Vector3 target = getTargetPos();
    // Stopped before the gather phase turns the icon back to zero, for the same reason as in 2D.
    if (enableRotation) spin.Kill();
    eng::Sequence gather = eng::Tweens::NewSequence();
    gather.Append(eng::Tweens::Move(iconTransform.Get(), target, 0.5f).SetEase(eng::Ease::InBack))
        .Join(eng::Tweens::Scale(iconTransform.Get(), originalScale * 0.1f, 0.5f).SetEase(eng::Ease::InBack));
    if (enableRotation)
      gather.Join(eng::Tweens::Rotate(iconTransform.Get(), eng::Vector3(0.f), 0.5f, eng::RotateMode::Fast)
                      .SetEase(eng::Ease::InOutQuad));
    gather.SetTarget(iconTransform.Get());
    co_await gather.AwaitCompletion();

    iconTransform->SetLocalScale(originalScale);
    eng::Tweens::PunchScale(iconTransform.Get(), originalScale * 0.2f, 0.2f, 5, 1.f);
    // The target is a Vector3, so this picks the overload that plays a 3D effect in the world.
    PlayEffect(effectPrefabName, target);
    co_await eng::Delay(0.2);
    ReturnTo3DPool(icon.Get(), iconTransform.Get(), iconPrefabName);
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) co_return;
  // A lost icon ends its tween as a cancellation, but the flight failed: an error line, unless a
  // scene change took it.
  if (EndedBySceneChange(error, loadsAtStart, sceneLoads_))
    eng::Log::Info("[UIParticleManager] A flight ended with the scene it was in: {}", eng::DescribeException(error));
  else
    eng::Log::Error("3D Animation Error: {}", eng::DescribeException(error));
  eng::GameObject* go = icon.TryGet();
  eng::Transform* t = iconTransform.TryGet();
  // A failed flight whose icon still exists returns it and lowers the count through
  // ReturnTo3DPool.
  if (go && t)
    ReturnTo3DPool(*go, *t, iconPrefabName);
  else
    Disable3DParticleCameraIfPossible();  // an icon destroyed in flight still gives back its reference
}

// Joins the two steps that belong together for every living icon: back to the pool, and one off
// the camera count.
void UIParticleManager::ReturnTo3DPool(eng::GameObject& icon, eng::Transform& iconTransform, const std::string& key) {
  Pools().ReturnIcon3D(icon, iconTransform, key);
  Disable3DParticleCameraIfPossible();
}

// ---- Overlay camera ------------------------------------------------------------------------

void UIParticleManager::Enable3DParticleCamera() {
  // Counted even when there is no camera or it is already on, so that each later decrease has its
  // matching increase.
  ++active3DParticleCount;
  eng::Camera* camera = systemCamera.TryGet();
  if (!camera || camera->Enabled()) return;
  camera->SetEnabled(true);
  // Only the icon that switches the camera on joins it to the stack; the icons after it left the
  // method above.
  AddOverlayCameraToMainCamera();
}

void UIParticleManager::Disable3DParticleCameraIfPossible() {
  // Never below zero, so an extra call cannot make later counts too low.
  active3DParticleCount = std::max(active3DParticleCount - 1, 0);
  eng::Camera* camera = systemCamera.TryGet();
  // The camera stays on until the last icon is back: with ten icons in flight the first nine
  // returns change only the count, and the tenth switches it off. Bursts that overlap share the
  // same count.
  if (!camera || !camera->Enabled() || active3DParticleCount > 0) return;
  camera->SetEnabled(false);
  RemoveOverlayCameraFromMainCamera();
}

void UIParticleManager::AddOverlayCameraToMainCamera() {
  eng::Camera* main = MainCamera();
  eng::Camera* camera = systemCamera.TryGet();
  if (!main || !camera) return;
  // Only a base camera has a stack. With any other main camera the icons still fly, but this
  // camera is not added, and the log says so.
  if (main->RenderType() != eng::CameraRenderType::Base) {
    eng::Log::Warning("UIParticleManager: the main camera '{}' is not a base camera and has no overlay stack",
                      main->GetGameObject().Name());
    return;
  }
  // Called when the camera is switched on and again after a scene load, so it may already be in
  // the stack and must not be added twice.
  if (main->StackContains(*camera)) return;
  main->AddToStack(*camera);
  // Lined up at once, so the first picture does not depend on the next Update.
  camera->GetTransform().SetPositionAndRotation(main->GetTransform().Position(), main->GetTransform().Rotation());
  camera->SetLensShift(main->LensShift());
}

void UIParticleManager::RemoveOverlayCameraFromMainCamera() {
  eng::Camera* main = MainCamera();
  eng::Camera* camera = systemCamera.TryGet();
  if (!main || !camera) return;
  // After a scene change the main camera may be another one than the camera that was joined, so
  // membership is tested before removal.
  if (main->StackContains(*camera)) main->RemoveFromStack(*camera);
}

// ---- Item queue ----------------------------------------------------------------------------

std::string UIParticleManager::EventKeyOf(E_ItemType itemType) {
  const std::string name = EnumToString(itemType);
  std::string key;
  key.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    size_t digits = 0;
    if (name[i] == '_')
      while (i + 1 + digits < name.size() && std::isdigit(static_cast<unsigned char>(name[i + 1 + digits]))) ++digits;
    if (digits > 0) {
      i += 1 + digits;
      continue;
    }
    key.push_back(name[i++]);
  }
  return key;
}

// Puts a request into the queue and waits for its own job only. A failure of that job reaches the
// caller through `done`.
eng::Task<void> UIParticleManager::SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform* from) {
  eng::CompletionSource<void> done;
  eng::Ref<UIParticleManager> self(this);
  eng::Ref<eng::RectTransform> origin(from);
  // Remembers that a start was given, because a start destroyed while the job waits in the queue
  // would otherwise look like none.
  const bool hasFrom = from != nullptr;
  particleQueue.push_back([self, done, itemType, count, origin, hasFrom]() mutable -> eng::Task<void> {
    return self->RunItemJob(done, itemType, count, origin, hasFrom);
  });
  // Starts the queue if it is idle; a queue that is already running will reach this job by itself.
  ProcessParticleQueue();
  co_await done.GetTask();
}

eng::Task<void> UIParticleManager::RunItemJob(eng::CompletionSource<void> done, E_ItemType itemType, int count,
                                              eng::Ref<eng::RectTransform> from, bool hasFrom) {
  std::exception_ptr error;
  try {
    eng::Task<void> job = SpawnItemParticleInternal(itemType, count, from, hasFrom);
    co_await job;
  } catch (...) {
    error = std::current_exception();
  }
  // The error is caught here and handed to the waiting caller, so the queue itself sees a normal
  // end and goes on with the next job.
  if (error) {
    eng::LogFailure("UIParticleManager Queue Error: ", error);
    done.TrySetException(error);
  } else {
    done.TrySetResult();
  }
}

void UIParticleManager::ProcessParticleQueue() {
  if (isProcessingParticle) return;
  DrainParticleQueue().Forget();
}

eng::Task<void> UIParticleManager::DrainParticleQueue() {
  // Set before anything is awaited, so a request that arrives during a job does not start a second
  // drain.
  isProcessingParticle = true;
  try {
    while (!particleQueue.empty()) {
      // The job is moved out and removed before it runs. New jobs may be added during the wait,
      // and the queue must not still hold the one in progress.
      Job job = std::move(particleQueue.front());
      particleQueue.pop_front();
      eng::Task<void> running = job();
      // One job at a time: the next starts only when this one has finished its closing wait.
      co_await running;
    }
  } catch (...) {
    eng::LogFailure("UIParticleManager Queue Error: ");
  }
  // Also reached after an error; if the flag stayed set, no later job would ever start.
  isProcessingParticle = false;
}

// Finds the HUD element an event item flies to. It never returns null: a missing HUD, button or
// RectTransform throws, and SpawnItemParticleInternal answers with its fallback flight.
eng::RectTransform* UIParticleManager::FindEventHud(const std::string& eventKey) {
  eng::GameObject* hud = eng::GameObject::FindIncludingInactive(STAGE_HUD_NAME);
  if (!hud)
    throw std::runtime_error("UIParticleManager: the stage HUD '" + std::string(STAGE_HUD_NAME) + "' was not found");
  eng::GameObject* button = nullptr;
  // An empty key is contained in every name and would match an arbitrary object, so it is not
  // searched for.
  if (!eventKey.empty())
    hud->VisitDepthFirst([&](eng::GameObject& go) {
      // The name only has to contain the key, so a prefix or suffix on the button's name does no
      // harm. The HUD root itself is never a match.
      if (&go == hud || go.Name().find(eventKey) == std::string::npos) return false;
      button = &go;
      return true;
    });
  if (!button) throw std::runtime_error("UIParticleManager: the stage HUD has no event button for '" + eventKey + "'");
  eng::RectTransform* rect = RectOf(*button);
  if (!rect)
    throw std::runtime_error("UIParticleManager: the event button '" + button->Name() + "' has no RectTransform");
  return rect;
}

eng::Task<void> UIParticleManager::SpawnItemParticleInternal(E_ItemType itemType, int count,
                                                             eng::Ref<eng::RectTransform> from, bool hasFrom) {
  // Awaited before any flight starts, so the flight below finds the canvas ready and can report a
  // missing start or target at once.
  eng::Task<void> setUp = EnsureInitializedAsync();
  co_await setUp;
  count = std::clamp(count, MIN_ITEM_PARTICLES, MAX_ITEM_PARTICLES);
  const int type = static_cast<int>(itemType);
  // The two markers themselves are excluded. This depends on the order of the enum: a new event
  // item has to stand between them to be handled here.
  if (type > static_cast<int>(E_ItemType::Event_Item_Start) && type < static_cast<int>(E_ItemType::Event_Item_End)) {
    AtlasManager* atlases = AtlasManager::Instance();
    eng::SpritePtr sprite = atlases ? atlases->GetItemSprite(itemType) : nullptr;
    if (!sprite) {
      eng::Log::Warning("UIParticleManager: Sprite not found for itemType {0}", EnumToString(itemType));
      // Leaves without the closing wait, so the next job can start immediately.
      co_return;
    }
    std::exception_ptr failed;
    try {
      const std::string key = EventKeyOf(itemType);
      PopupManager* layer = PopupManager::GetInstance();
      // An element in an open popup, named after the key plus the suffix, is preferred over the
      // HUD button.
      eng::GameObject* priority = layer ? layer->FindChildObjectFromAllPopups(key + PRIORITY_TARGET_SUFFIX) : nullptr;
      // Looked up even when the popup has a target, so a missing HUD button leads to the fallback
      // in either case.
      eng::RectTransform* to = FindEventHud(key);
      if (eng::RectTransform* priorityRect = priority ? RectOf(*priority) : nullptr) to = priorityRect;
      // A start that was given but has been destroyed is passed as null. The flight then fails
      // instead of starting from the centre.
      eng::Task<void> flight = hasFrom ? SpawnParticleAsync(count, sprite, ITEM_EFFECT_2D, from.TryGet(), to, false)
                                       : SpawnParticleAsync(count, sprite, ITEM_EFFECT_2D, to, false);
      // Result throws the error of a flight that has already failed, which leads to the fallback.
      // A flight still under way is let go, and its later failure does not come back here.
      if (flight.IsFaulted()) flight.Result();
      flight.Forget();
    } catch (...) {
      failed = std::current_exception();
    }
    if (failed) {
      // The fallback flies the icons from the centre of the canvas to the bottom centre, so the
      // player still sees the gain when the HUD target is missing.
      SpawnParticleAsync(count, sprite, ITEM_EFFECT_2D, GetCanvasCenterBottomWorldPosition(), false).Forget();
      eng::LogFailure("UIParticleManager Error: ", failed);
    }
  } else if (itemType == E_ItemType::Dice) {
    // Dice fly as 3D icons to the bottom centre of the screen, from the given element or else from
    // the centre. Item types that are neither dice nor event items show nothing and only take up
    // the wait below.
    const eng::Vector3 to = GetCanvasCenterBottomWorldPosition();
    if (hasFrom)
      SpawnParticle3D(count, DICE_ICON_3D, ITEM_EFFECT_3D, from.TryGet(), to, {}, true);
    else
      SpawnParticle3D(count, DICE_ICON_3D, ITEM_EFFECT_3D, to, {}, true);
  }
  // The job ends after this fixed time and not when its icons land, because the flights above are
  // not awaited. It sets the distance between two queued bursts.
  co_await eng::Delay(ITEM_JOB_SECONDS);
}
