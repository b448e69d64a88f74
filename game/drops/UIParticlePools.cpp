/*
 * Keeps icon and effect objects ready for flights, so that a play takes an idle instance instead
 * of building one. A growth call has the template of its key loaded, then clones it until the pool
 * holds the requested number of idle instances; sprite icons are built without a template. A taken
 * object is absent from its pool until the matching return call appends it again, inactive.
 * References in the pools turn empty when an object is destroyed, so such entries are skipped or
 * pruned. SetContainers must come before the first instance.
 */
#include "game/drops/UIParticlePools.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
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
#include "game/drops/UIParticleManager.h"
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

constexpr const char* kTemplateHolderName = "UIParticleTemplates";

eng::RectTransform* RectOf(eng::GameObject& go) { return dynamic_cast<eng::RectTransform*>(&go.GetTransform()); }

eng::RectTransform& RectOrAdd(eng::GameObject& go) {
  if (eng::RectTransform* rect = RectOf(go)) return *rect;
  return go.AddComponent<eng::RectTransform>();
}

// With anchors and pivot at the container's centre, an anchored position of zero is its middle.
// Size and scale are left to the caller.
void CentreRect(eng::RectTransform& rect) {
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0.f, 0.f});
  rect.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
}

void PruneDead(UIParticlePools::Pool& pool) {
  std::erase_if(pool, [](const eng::Ref<eng::GameObject>& ref) { return !ref; });
}

// Forgets destroyed instances and makes the idle ones the pool lacks for `count`; true when any
// were made (the caller then lets a frame pass, as after every growth).
template <class Make>
bool TopUp(UIParticlePools::Pool& pool, int count, Make make) {
  PruneDead(pool);
  // Counts idle instances, not those in use. With 5 entries of which 2 are destroyed, a count of 8
  // makes 5 more; a count of 2 gives -1, so the loop does not run and the result is false. The
  // number is fixed before the loop because make() appends to this same pool.
  const int missing = count - static_cast<int>(pool.size());
  for (int i = 0; i < missing; ++i) make();
  return missing > 0;
}

}  // namespace

// Made on first use, and again if it was destroyed. The holder is deactivated before a template
// goes under it, so the templates stay inactive in the hierarchy.
eng::Transform& UIParticlePools::TemplateHolder() {
  if (!templateHolder_) {
    eng::GameObject& holder = eng::GameObject::Create(kTemplateHolderName);
    eng::DontDestroyOnLoad(holder);
    holder.SetActive(false);
    templateHolder_ = &holder;
  }
  return templateHolder_->GetTransform();
}

eng::Task<void> UIParticlePools::LoadTemplateAsync(std::string key, bool recordScale) {
  // A template that was destroyed counts as missing and is loaded again.
  if (loadedPrefabs.count(key) && loadedPrefabs[key]) co_return;
  eng::Task<void> load = LoadTemplateOnce(key);
  co_await load;
  if (!recordScale) co_return;
  if (eng::GameObject* loaded = loadedPrefabs[key].TryGet()) originalScales[key] = loaded->GetTransform().LocalScale();
}

// The first caller for a key starts the body and files its task; later callers await that same
// task, so two overlapping requests instantiate one template and share a failure.
eng::Task<void> UIParticlePools::LoadTemplateOnce(std::string key) {
  auto running = templateLoads_.find(key);
  if (running == templateLoads_.end()) {
    eng::Task<void> load = LoadTemplateBody(key);
    // The body may finish before it returns, and has then already erased its key. Filing the task
    // now would leave a finished one in the map, and a template destroyed later could not be
    // reloaded. Result() surfaces a failure of such a load.
    if (load.IsCompleted()) {
      load.Result();
      co_return;
    }
    running = templateLoads_.emplace(key, load).first;
  }
  // A copy, since the body erases the map entry when it ends, while this coroutine still waits on
  // the task.
  eng::Task<void> load = running->second;
  co_await load;
}

eng::Task<void> UIParticlePools::LoadTemplateBody(std::string key) {
  try {
    eng::Task<std::shared_ptr<const eng::PrefabAsset>> asset =
        eng::Engine::Get().Service<eng::Assets>().LoadAssetAsync<eng::PrefabAsset>(key);
    std::shared_ptr<const eng::PrefabAsset> prefab = co_await asset;
    eng::GameObject& loaded = prefab->Instantiate(&TemplateHolder());
    loaded.SetName(key);
    loadedPrefabs[key] = &loaded;
  } catch (...) {
    // Without this, the next request for the key would join the failed task instead of trying
    // again.
    templateLoads_.erase(key);
    throw;
  }
  templateLoads_.erase(key);
}

// Oldest first, since returns append at the back. Destroyed objects are dropped on the way, and
// null means that no live one was left. The object comes out still inactive; the caller activates
// it.
eng::GameObject* UIParticlePools::TakeIdle(Pool& pool) {
  while (!pool.empty()) {
    eng::Ref<eng::GameObject> next = pool.front();
    pool.pop_front();
    if (eng::GameObject* go = next.TryGet()) return go;
  }
  return nullptr;
}

int UIParticlePools::IdleIn(const std::map<std::string, Pool>& pools, const std::string& key) {
  auto it = pools.find(key);
  if (it == pools.end()) return 0;
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return bool(r); }));
}

int UIParticlePools::IdleSpriteIconCount(const eng::SpritePtr& sprite) const {
  auto it = iconSpritePool.find(sprite);
  if (it == iconSpritePool.end()) return 0;
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return bool(r); }));
}

std::optional<eng::Vector3> UIParticlePools::OriginalScale(const std::string& key) const {
  auto it = originalScales.find(key);
  if (it == originalScales.end()) return std::nullopt;
  return it->second;
}

std::optional<eng::Vector3> UIParticlePools::SpriteSize(const eng::SpritePtr& sprite) const {
  auto it = spriteSizes.find(sprite);
  if (it == spriteSizes.end()) return std::nullopt;
  return it->second;
}

eng::Task<void> UIParticlePools::LoadIconsAsync(std::string key, int count) {
  eng::Task<void> loaded = LoadTemplateAsync(key, true);
  co_await loaded;
  // Stays valid while TopUp runs: the create call appends to this same deque, and map insertions
  // do not move existing values.
  Pool& pool = iconPool[key];
  const bool grew = TopUp(pool, count, [&] { CreateIconInstance(key); });
  if (grew) co_await eng::NextFrame();
}

// Not a coroutine: the clone is finished on return and a missing template throws straight from the
// call, so TopUp can drop the returned task without losing the error.
eng::Task<void> UIParticlePools::CreateIconInstance(std::string key) {
  eng::GameObject* source = loadedPrefabs.count(key) ? loadedPrefabs[key].TryGet() : nullptr;
  if (!source) throw std::logic_error("UIParticleManager: no template is loaded for the icon '" + key + "'");
  eng::GameObject& icon = eng::GameObject::Instantiate(*source, &containers_.icons->GetTransform());
  eng::RectTransform& rect = RectOrAdd(icon);
  CentreRect(rect);
  if (auto scale = OriginalScale(key)) rect.SetLocalScale(*scale);
  // Activating the icon does not show it yet; its user must also raise the alpha.
  icon.GetOrAddComponent<eng::CanvasGroup>().SetAlpha(0.f);
  icon.SetActive(false);
  iconPool[key].emplace_back(&icon);
  return eng::CompletedTask();
}

eng::Task<void> UIParticlePools::LoadIconsFromSpriteAsync(eng::SpritePtr sprite, int count) {
  if (!sprite) {
    eng::Log::Error("UIParticleManager: Cannot load icons from null sprite!");
    co_return;
  }
  if (!iconSpritePool.count(sprite)) {
    // Creates the empty pool tested above and records the scale once per sprite. The longer side
    // becomes 100 units: a 200 by 50 sprite gets 0.5 and shows as 100 by 25, a 50 by 40 one gets 2
    // and shows as 100 by 80.
    iconSpritePool[sprite];
    const float s = 100.f / std::max(sprite->size.x, sprite->size.y);
    spriteSizes[sprite] = eng::Vector3(s, s, s);
  }
  Pool& pool = iconSpritePool[sprite];
  const bool grew = TopUp(pool, count, [&] { CreateIconInstanceFromSprite(sprite); });
  if (grew) co_await eng::NextFrame();
}

// The rect keeps the sprite's full size and the fit comes from the scale, so the load call must
// have recorded it first; otherwise the scale stays as created.
void UIParticlePools::CreateIconInstanceFromSprite(const eng::SpritePtr& sprite) {
  if (!sprite) {
    eng::Log::Error("UIParticleManager: Cannot create icon instance from null sprite!");
    return;
  }
  eng::RectTransform& rect =
      eng::RectTransform::Create("SpriteIcon_" + sprite->name, &containers_.icons->GetTransform());
  CentreRect(rect);
  rect.SetSizeDelta(sprite->size);
  if (auto size = SpriteSize(sprite)) rect.SetLocalScale(*size);
  eng::GameObject& icon = rect.GetGameObject();
  auto& image = icon.AddComponent<eng::Image>();
  image.SetSprite(sprite);
  // Lets touches reach the controls under a flying icon.
  image.SetRaycastTarget(false);
  icon.AddComponent<eng::CanvasGroup>().SetAlpha(0.f);
  icon.SetActive(false);
  iconSpritePool[sprite].emplace_back(&icon);
}

eng::Task<void> UIParticlePools::LoadEffectsAsync(std::string key, int count) {
  if (key.empty()) co_return;
  // Effects record no scale: clones keep the template's, and returning one does not reset it.
  eng::Task<void> loaded = LoadTemplateAsync(key, false);
  co_await loaded;
  Pool& pool = effectPool[key];
  const bool grew = TopUp(pool, count, [&] { CreateEffectInstance(key); });
  if (grew) co_await eng::NextFrame();
}

eng::Task<void> UIParticlePools::CreateEffectInstance(std::string key) {
  eng::GameObject* source = loadedPrefabs.count(key) ? loadedPrefabs[key].TryGet() : nullptr;
  if (!source) throw std::logic_error("UIParticleManager: no template is loaded for the effect '" + key + "'");
  eng::GameObject& effect = eng::GameObject::Instantiate(*source, &containers_.effects->GetTransform());
  CentreRect(RectOrAdd(effect));
  for (eng::ParticleSystem* system : effect.GetComponentsInChildren<eng::ParticleSystem>(true))
    system->SetRendererSortingOrder(UIParticleManager::EFFECT_SORTING_ORDER_2D);
  effect.SetActive(false);
  effectPool[key].emplace_back(&effect);
  return eng::CompletedTask();
}

// Call once per taken icon: nothing checks for duplicates, and an icon pooled twice would be
// handed out twice. Without a pool for the key it is only reset and left inactive.
void UIParticlePools::ReturnIcon(eng::GameObject& icon, eng::RectTransform& iconRect, const std::string& key) {
  // Comes first, because a tween still running would go on changing the pose reset below.
  eng::Tweens::KillAll(iconRect);
  iconRect.SetLocalScale(OriginalScale(key).value_or(eng::Vector3(1.f)));
  iconRect.SetAnchoredPosition({0.f, 0.f});
  iconRect.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  if (auto* group = icon.GetComponent<eng::CanvasGroup>()) group->SetAlpha(0.f);
  icon.SetActive(false);
  if (auto pool = iconPool.find(key); pool != iconPool.end()) pool->second.emplace_back(&icon);
}

void UIParticlePools::ReturnSpriteIcon(eng::GameObject& icon, eng::RectTransform& iconRect,
                                       const eng::SpritePtr& sprite) {
  eng::Tweens::KillAll(iconRect);
  // The rest scale is the sprite's fit, such as 0.5 for a 200 by 50 sprite; 1 would show it at
  // full size on its next flight.
  iconRect.SetLocalScale(SpriteSize(sprite).value_or(eng::Vector3(1.f)));
  iconRect.SetAnchoredPosition({0.f, 0.f});
  iconRect.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  if (auto* group = icon.GetComponent<eng::CanvasGroup>()) group->SetAlpha(0.f);
  icon.SetActive(false);
  if (auto pool = iconSpritePool.find(sprite); pool != iconSpritePool.end()) pool->second.emplace_back(&icon);
}

eng::Task<void> UIParticlePools::LoadIcons3DAsync(std::string key, int count) {
  eng::Task<void> loaded = LoadTemplateAsync(key, true);
  co_await loaded;
  Pool& pool = icon3DPool[key];
  const bool grew = TopUp(pool, count, [&] { CreateIcon3DInstance(key); });
  if (grew) co_await eng::NextFrame();
}

// 3D icons are placed by local position instead of anchors and get no canvas group, so
// ReturnIcon3D has no alpha to reset.
void UIParticlePools::CreateIcon3DInstance(const std::string& key) {
  eng::GameObject* source = loadedPrefabs.count(key) ? loadedPrefabs[key].TryGet() : nullptr;
  if (!source) throw std::logic_error("UIParticleManager: no template is loaded for the 3D icon '" + key + "'");
  eng::GameObject& icon = eng::GameObject::Instantiate(*source, &containers_.icons3D->GetTransform());
  eng::Transform& t = icon.GetTransform();
  t.SetLocalPosition(eng::Vector3(0.f));
  t.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  if (auto scale = OriginalScale(key)) t.SetLocalScale(*scale);
  // Meshes can sit on children of the root, so the layer has to reach the whole hierarchy.
  icon.SetLayerRecursively(eng::Layers::Register(UIParticleManager::PARTICLE_LAYER));
  icon.SetActive(false);
  icon3DPool[key].emplace_back(&icon);
}

eng::Task<void> UIParticlePools::LoadEffects3DAsync(std::string key, int count) {
  if (key.empty()) co_return;
  eng::Task<void> loaded = LoadTemplateAsync(key, false);
  co_await loaded;
  Pool& pool = effect3DPool[key];
  const bool grew = TopUp(pool, count, [&] { CreateEffect3DInstance(key); });
  if (grew) co_await eng::NextFrame();
}

void UIParticlePools::CreateEffect3DInstance(const std::string& key) {
  eng::GameObject* source = loadedPrefabs.count(key) ? loadedPrefabs[key].TryGet() : nullptr;
  if (!source) throw std::logic_error("UIParticleManager: no template is loaded for the 3D effect '" + key + "'");
  eng::GameObject& effect = eng::GameObject::Instantiate(*source, &containers_.effects3D->GetTransform());
  effect.GetTransform().SetLocalPosition(eng::Vector3(0.f));
  effect.GetTransform().SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  effect.SetLayerRecursively(eng::Layers::Register(UIParticleManager::PARTICLE_LAYER));
  for (eng::ParticleSystem* system : effect.GetComponentsInChildren<eng::ParticleSystem>(true))
    system->SetRendererSortingOrder(UIParticleManager::EFFECT_SORTING_ORDER_3D);
  effect.SetActive(false);
  effect3DPool[key].emplace_back(&effect);
}

void UIParticlePools::ReturnIcon3D(eng::GameObject& icon, eng::Transform& iconTransform, const std::string& key) {
  eng::Tweens::KillAll(iconTransform);
  iconTransform.SetLocalScale(OriginalScale(key).value_or(eng::Vector3(1.f)));
  iconTransform.SetLocalPosition(eng::Vector3(0.f));
  iconTransform.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  icon.SetActive(false);
  if (auto pool = icon3DPool.find(key); pool != icon3DPool.end()) pool->second.emplace_back(&icon);
}

// Null for an unknown key and also for a template destroyed since it was loaded.
eng::GameObject* UIParticlePools::Template(const std::string& key) const {
  auto it = loadedPrefabs.find(key);
  return it == loadedPrefabs.end() ? nullptr : it->second.TryGet();
}

eng::GameObject* UIParticlePools::TakeIcon(const std::string& key) {
  auto it = iconPool.find(key);
  return it == iconPool.end() ? nullptr : TakeIdle(it->second);
}

eng::GameObject* UIParticlePools::TakeSpriteIcon(const eng::SpritePtr& sprite) {
  auto it = iconSpritePool.find(sprite);
  return it == iconSpritePool.end() ? nullptr : TakeIdle(it->second);
}

eng::GameObject* UIParticlePools::TakeIcon3D(const std::string& key) {
  auto it = icon3DPool.find(key);
  return it == icon3DPool.end() ? nullptr : TakeIdle(it->second);
}

// Does not load a missing template, so a load must have been awaited before. After true,
// TakeEffect with the same arguments finds an instance, provided nothing takes or destroys it in
// between.
bool UIParticlePools::ReadyEffect(const std::string& key, bool in3D) {
  // Indexing creates a missing pool, so a later ReturnEffect has one to append to.
  Pool& pool = (in3D ? effect3DPool : effectPool)[key];
  PruneDead(pool);
  if (!pool.empty()) return true;
  if (!Template(key)) return false;
  if (in3D)
    CreateEffect3DInstance(key);
  else
    CreateEffectInstance(key);
  return true;
}

eng::GameObject* UIParticlePools::TakeEffect(const std::string& key, bool in3D) {
  auto& pools = in3D ? effect3DPool : effectPool;
  auto it = pools.find(key);
  return it == pools.end() ? nullptr : TakeIdle(it->second);
}

// The pose is not reset as it is for icons: the effect stays where the play left it, and the next
// user has to place it.
void UIParticlePools::ReturnEffect(eng::GameObject& effect, const std::string& key, bool in3D) {
  effect.SetActive(false);
  auto& pools = in3D ? effect3DPool : effectPool;
  if (auto pool = pools.find(key); pool != pools.end()) pool->second.emplace_back(&effect);
}
