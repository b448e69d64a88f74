#pragma once
// The game-wide service that flies reward icons (coins, dice, event items, stars) from a point of
// the screen to a counter or button of the HUD, with a small effect where they arrive.
//
// On first use it builds, kept across scene loads, the overlay canvas "UIParticleSystem_Canvas"
// (sorting order 32767, drawn above the HUD and every popup) with "ParticleContainer" (icons) and
// "EffectContainer" (effects, drawn above the icons), and for icons drawn in three dimensions
// "Particle3DContainer" with the overlay camera "UIParticle3D_Camera" (it draws only the layer
// "CurrencyParticle") and "Effect3DContainer". Icons and effects are pooled per asset key (and
// per sprite) by the UIParticlePools component beside it; pools grow by what a request lacks and
// never shrink; templates are loaded once.
//
// Positions: a world point is in the stage's world space; a screen point is in pixels from the
// bottom left; a canvas point is in units of the 750 x 1334 reference resolution with (0, 0) at
// the centre of the screen (the anchored position of an icon on the overlay canvas).
//
// Flights. Fire-and-forget forms (SpawnParticle, SpawnParticle3D) run their end callback exactly
// once whatever happens, failures before the flight included; awaitable forms complete when the
// last icon is back in its pool. SpawnItemParticle queues item flights one after another, 500 ms
// apart. Arrival effects of all flights share one clock: at most one per 0.15 s of game time.
//
// The overlay camera counts references: one per flying 3D icon plus those taken by pickups and
// the drop manager. While the count is above 0 it is on, stacked on the main camera and follows
// its pose every frame; at 0 it is off and unstacked. A release never takes the count below 0.
// Main thread only; waits and tweens run in scaled game time.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "game/core/E_ItemType.h"
#include "game/core/Singleton.h"
#include "game/ui/IItemParticleSpawner.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Transform;
enum class LoadSceneMode;
}  // namespace eng

class UIParticlePools;

class UIParticleManager : public Singleton<UIParticleManager>, public IItemParticleSpawner {
 public:
  using Callback = std::function<void()>;
  // The current canvas point (2D flights) or world point (3D flights) of a flight's target.
  using CanvasTarget = std::function<eng::Vector2()>;
  using WorldTarget = std::function<eng::Vector3()>;
  using Job = std::function<eng::Task<void>()>;

  static constexpr const char* CANVAS_NAME = "UIParticleSystem_Canvas";
  static constexpr const char* PARTICLE_CONTAINER_NAME = "ParticleContainer";
  static constexpr const char* EFFECT_CONTAINER_NAME = "EffectContainer";
  static constexpr const char* PARTICLE_3D_CONTAINER_NAME = "Particle3DContainer";
  static constexpr const char* EFFECT_3D_CONTAINER_NAME = "Effect3DContainer";
  static constexpr const char* CAMERA_NAME = "UIParticle3D_Camera";
  static constexpr const char* PARTICLE_LAYER = "CurrencyParticle";
  static constexpr int CANVAS_SORTING_ORDER = 32767;
  static constexpr float REFERENCE_WIDTH = 750.f;
  static constexpr float REFERENCE_HEIGHT = 1334.f;
  static constexpr int EFFECT_SORTING_ORDER_2D = -1;
  static constexpr int EFFECT_SORTING_ORDER_3D = 10;
  static constexpr float EffectPlayInterval = 0.15f;
  // Item queue: icons per request and the pause from one job's flight to the next.
  static constexpr int MIN_ITEM_PARTICLES = 1;
  static constexpr int MAX_ITEM_PARTICLES = 40;
  static constexpr double ITEM_JOB_SECONDS = 0.5;
  static constexpr const char* ITEM_EFFECT_2D = "Fx_ItemMerge";
  static constexpr const char* ITEM_EFFECT_3D = "Fx_ItemMerge_ingame";
  static constexpr const char* DICE_ICON_3D = "DiceForParticle";
  static constexpr const char* PRIORITY_TARGET_SUFFIX = "_PriorityTarget";
  // The stage HUD whose descendants are the event buttons.
  static constexpr const char* STAGE_HUD_NAME = "UI_Stage";

  // ---- Set-up
  // Completes at once once set up; otherwise runs (or joins the running) set-up.
  eng::Task<void> EnsureInitializedAsync();
  // Builds the canvas, containers and camera, waits one frame and subscribes to scene loads.
  // Does nothing once set up.
  eng::Task<void> InitializeSystemAsync();
  bool IsInitialized() const { return isInitialized; }
  // The scene's main camera as last looked up (looked up again once it is gone); none without one.
  eng::Camera* MainCamera();

  // ---- Flights in two dimensions: icon by asset key
  void SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName, eng::Vector3 from,
                     eng::Vector3 to, Callback endCb, bool enableRotation = false);
  void SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName, eng::RectTransform* from,
                     eng::RectTransform* to, Callback endCb, bool enableRotation = false);
  void SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName, eng::Vector3 to,
                     Callback endCb, bool enableRotation = false);
  void SpawnParticle(int count, std::string iconPrefabName, std::string effectPrefabName, eng::RectTransform* to,
                     Callback endCb, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                     eng::Vector3 from, eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                     eng::RectTransform* from, eng::RectTransform* to, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                     eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                     eng::RectTransform* to, bool enableRotation = false);

  // ---- Flights in two dimensions: icon by sprite
  void SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName, eng::Vector3 from,
                     eng::Vector3 to, Callback endCb, bool enableRotation = false);
  void SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName, eng::RectTransform* from,
                     eng::RectTransform* to, Callback endCb, bool enableRotation = false);
  void SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName, eng::Vector3 to,
                     Callback endCb, bool enableRotation = false);
  void SpawnParticle(int count, eng::SpritePtr iconSprite, std::string effectPrefabName, eng::RectTransform* to,
                     Callback endCb, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                     eng::Vector3 from, eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                     eng::RectTransform* from, eng::RectTransform* to, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                     eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticleAsync(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                     eng::RectTransform* to, bool enableRotation = false);

  // ---- Flights in three dimensions (icons on the layer "CurrencyParticle", seen by the overlay camera)
  void SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName, eng::Vector3 from,
                       eng::Vector3 to, Callback endCb = {}, bool enableRotation = false);
  void SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName, eng::RectTransform* from,
                       eng::RectTransform* to, Callback endCb = {}, bool enableRotation = false);
  void SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName, eng::Vector3 from,
                       eng::RectTransform* to, Callback endCb = {}, bool enableRotation = false);
  void SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName, eng::RectTransform* from,
                       eng::Vector3 to, Callback endCb = {}, bool enableRotation = false);
  void SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName, eng::Vector3 to,
                       Callback endCb = {}, bool enableRotation = false);
  void SpawnParticle3D(int count, std::string iconPrefabName, std::string effectPrefabName, eng::RectTransform* to,
                       Callback endCb = {}, bool enableRotation = false);
  eng::Task<void> SpawnParticle3DAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                       eng::Vector3 from, eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticle3DAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                       eng::RectTransform* from, eng::RectTransform* to, bool enableRotation = false);
  eng::Task<void> SpawnParticle3DAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                       eng::Vector3 from, eng::RectTransform* to, bool enableRotation = false);
  eng::Task<void> SpawnParticle3DAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                       eng::RectTransform* from, eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticle3DAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                       eng::Vector3 to, bool enableRotation = false);
  eng::Task<void> SpawnParticle3DAsync(int count, std::string iconPrefabName, std::string effectPrefabName,
                                       eng::RectTransform* to, bool enableRotation = false);

  // ---- Overlay camera references
  void Enable3DParticleCamera();
  void Disable3DParticleCameraIfPossible();
  int Active3DParticleCount() const { return active3DParticleCount; }

  // ---- Item queue
  eng::Task<void> SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform* from = nullptr) override;
  bool IsProcessingParticle() const { return isProcessingParticle; }
  // The event key of an event item: its member name with every "_<digits>" removed.
  static std::string EventKeyOf(E_ItemType itemType);

  // ---- Pools (the UIParticlePools component beside the service; open for the pickups and checks)
  eng::Task<void> LoadIconsAsync(std::string key, int count);
  eng::Task<void> CreateIconInstance(std::string key);
  eng::Task<void> LoadIconsFromSpriteAsync(eng::SpritePtr sprite, int count);
  void CreateIconInstanceFromSprite(const eng::SpritePtr& sprite);
  eng::Task<void> LoadEffectsAsync(std::string key, int count);
  eng::Task<void> CreateEffectInstance(std::string key);
  void ReturnToPool(eng::GameObject& icon, eng::RectTransform& iconRect, const std::string& key);
  void ReturnToSpritePool(eng::GameObject& icon, eng::RectTransform& iconRect, const eng::SpritePtr& sprite);
  void ReturnEffectToPoolAsync(eng::GameObject& effect, std::string key, float delay);
  // Arrival effects at a canvas point (2D pools) and at a world point (3D pools); shared throttle.
  void PlayEffect(const std::string& effectPrefabName, eng::Vector2 position);
  void PlayEffect(const std::string& effectPrefabName, eng::Vector3 worldPosition);

  // Idle instances (0 for a key or sprite without a queue).
  int IdleIconCount(const std::string& key) const;
  int IdleSpriteIconCount(const eng::SpritePtr& sprite) const;
  int IdleEffectCount(const std::string& key) const;
  int IdleIcon3DCount(const std::string& key) const;
  int IdleEffect3DCount(const std::string& key) const;
  bool HasTemplate(const std::string& key) const;
  std::optional<eng::Vector3> OriginalScale(const std::string& key) const;
  std::optional<eng::Vector3> SpriteSize(const eng::SpritePtr& sprite) const;

  // ---- Conversions
  eng::Vector2 WorldToCanvasPosition(eng::Vector3 worldPosition);
  eng::Vector2 RectTransformToCanvasPosition(eng::RectTransform& rectTransform);
  eng::Vector3 RectTransformToWorldPosition(eng::RectTransform& rectTransform);
  eng::Vector2 GetCanvasCenterPosition();
  eng::Vector3 GetCanvasCenterWorldPosition();
  eng::Vector3 GetCanvasCenterBottomWorldPosition();
  // The flight layout: the radius of the burst of `count` icons of `size`.
  static float BurstRadius(float size, int count);

  // ---- What the set-up built
  eng::Canvas* SystemCanvas() const { return systemCanvas.TryGet(); }
  eng::Camera* SystemCamera() const { return systemCamera.TryGet(); }
  eng::GameObject* ParticleContainer() const { return particleContainer.TryGet(); }
  eng::GameObject* EffectContainer() const { return effectContainer.TryGet(); }
  eng::GameObject* Particle3DContainer() const { return particle3DContainer.TryGet(); }
  eng::GameObject* Effect3DContainer() const { return effect3DContainer.TryGet(); }

 protected:
  void Update() override;
  void OnSingletonDestroy() override;

 private:
  // Where a flight starts or ends.
  struct Place {
    enum class Kind { World, Element, Centre } kind = Kind::Centre;
    eng::Vector3 world{0.f};
    eng::Ref<eng::RectTransform> element;
  };
  // An icon by asset key or by sprite.
  struct Icon {
    std::string key;
    eng::SpritePtr sprite;
    bool bySprite = false;
  };
  static Place At(eng::Vector3 world);
  static Place At(eng::RectTransform* element);
  static Place Centre();

  eng::Task<void> Spawn2D(int count, Icon icon, std::string effect, Place from, Place to, bool enableRotation,
                          Callback endCb, bool withCallback);
  eng::Task<void> Spawn3D(int count, std::string icon, std::string effect, Place from, Place to, bool enableRotation,
                          Callback endCb, bool withCallback);
  eng::Vector2 CanvasPointOf(const Place& place);
  CanvasTarget CanvasTargetOf(const Place& place);
  eng::Vector3 WorldPointOf(const Place& place);
  WorldTarget WorldTargetOf(const Place& place);

  // 2D flight body, burst and single icon.
  eng::Task<void> SpawnParticleInternal(int count, Icon icon, std::string effectPrefabName, eng::Vector2 fromPos,
                                        CanvasTarget getToPos, bool enableRotation, Callback endCb);
  eng::Task<void> AnimateParticles(int count, std::string iconPrefabName, std::string effectPrefabName,
                                   eng::Vector2 fromPos, CanvasTarget getToPos, bool enableRotation);
  eng::Task<void> AnimateParticlesFromSprite(int count, eng::SpritePtr iconSprite, std::string effectPrefabName,
                                             eng::Vector2 fromPos, CanvasTarget getToPos, bool enableRotation);
  eng::Task<void> AnimateBurst(int count, Icon icon, std::string effectPrefabName, eng::Vector2 fromPos,
                               CanvasTarget getToPos, bool enableRotation);
  eng::Task<void> AnimateSingleParticle(eng::Ref<eng::GameObject> icon, eng::Ref<eng::RectTransform> iconRect,
                                        eng::Vector2 circlePos, CanvasTarget getTargetPos, float moveDelay,
                                        float spawnDelay, std::string effectPrefabName, Icon iconSource,
                                        bool enableRotation, eng::Vector3 originalScale);

  // 3D flight body, pools, burst and single icon.
  eng::Task<void> SpawnParticle3DInternal(int count, std::string iconPrefabName, std::string effectPrefabName,
                                          eng::Vector3 fromPos, WorldTarget getToPos, bool enableRotation,
                                          Callback endCb);
  eng::Task<void> AnimateParticles3D(int count, std::string iconPrefabName, std::string effectPrefabName,
                                     eng::Vector3 fromPos, WorldTarget getToPos, bool enableRotation);
  eng::Task<void> AnimateSingle3DParticle(eng::Ref<eng::GameObject> icon, eng::Ref<eng::Transform> iconTransform,
                                          eng::Vector3 scatterPos, WorldTarget getTargetPos, float moveDelay,
                                          float spawnDelay, std::string effectPrefabName, std::string iconPrefabName,
                                          bool enableRotation, eng::Vector3 originalScale);
  void ReturnTo3DPool(eng::GameObject& icon, eng::Transform& iconTransform, const std::string& key);
  void ReturnEffect3DToPoolAsync(eng::GameObject& effect, std::string key, float delay);
  eng::Task<void> ReturnEffectLater(eng::Ref<eng::GameObject> effect, std::string key, float delay, bool in3D);
  void AddOverlayCameraToMainCamera();
  void RemoveOverlayCameraFromMainCamera();

  // Item queue.
  void ProcessParticleQueue();
  eng::Task<void> DrainParticleQueue();
  eng::Task<void> RunItemJob(eng::CompletionSource<void> done, E_ItemType itemType, int count,
                             eng::Ref<eng::RectTransform> from, bool hasFrom);
  eng::Task<void> SpawnItemParticleInternal(E_ItemType itemType, int count, eng::Ref<eng::RectTransform> from,
                                            bool hasFrom);
  // The stage HUD's button for an event: the first descendant of "UI_Stage" (inactive ones
  // included) whose name contains the key. Throws when there is no stage HUD or no such button.
  static eng::RectTransform* FindEventHud(const std::string& eventKey);

  // Shared helpers.
  eng::Task<void> BuildSystemAsync();
  // The pools, made on first use (with the containers as they stand).
  UIParticlePools& Pools();
  bool PlayEffectFrom(const std::string& key, bool in3D, const std::function<void(eng::GameObject&)>& place);
  eng::Vector2 ScreenToCanvas(eng::Vector2 screen);
  void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
  int ParticleLayer();

  eng::Ref<eng::Canvas> systemCanvas;
  eng::Ref<eng::Camera> systemCamera;
  eng::Ref<eng::GameObject> particleContainer;
  eng::Ref<eng::GameObject> effectContainer;
  eng::Ref<eng::GameObject> particle3DContainer;
  eng::Ref<eng::GameObject> effect3DContainer;
  eng::Ref<UIParticlePools> pools_;
  bool isInitialized = false;
  int active3DParticleCount = 0;
  double lastEffectPlayTime = -1.0;  // seconds of scaled game time
  bool isProcessingParticle = false;
  std::deque<Job> particleQueue;
  eng::Ref<eng::Camera> cachedMainCamera;

  // The running set-up, joined by callers that arrive while it runs.
  std::optional<eng::Task<void>> initializing_;
  int sceneLoadedId_ = 0;
  unsigned sceneLoads_ = 0;  // scene loads seen, to tell a flight cut by one from a failed flight
};
