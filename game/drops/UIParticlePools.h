#pragma once
// The icon and effect pools of the flying-icon service, a component beside UIParticleManager on its
// object (so its loads end with it): the templates, loaded once per asset key under the inactive,
// kept-across-loads "UIParticleTemplates"; and per asset key (icons also per sprite) the idle
// instances of the 2D icons and effects and of the 3D icons and effects, made under the service's
// containers. Pools grow by what a request lacks and never shrink; an instance is in its pool
// while it is idle. A load that made instances lets a frame pass. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace eng {
class GameObject;
class RectTransform;
class Transform;
}  // namespace eng

class UIParticlePools : public eng::Component {
 public:
  using Pool = std::deque<eng::Ref<eng::GameObject>>;
  // Where the instances are made: the service's containers.
  struct Containers {
    eng::Ref<eng::GameObject> icons;
    eng::Ref<eng::GameObject> effects;
    eng::Ref<eng::GameObject> icons3D;
    eng::Ref<eng::GameObject> effects3D;
  };
  void SetContainers(Containers containers) { containers_ = std::move(containers); }

  // ---- Templates
  // Loads the template of `key` once (a second request joins the running load); with
  // `recordScale` its local scale becomes the icons' rest scale.
  eng::Task<void> LoadTemplateAsync(std::string key, bool recordScale);
  // The loaded template, or none.
  eng::GameObject* Template(const std::string& key) const;
  bool HasTemplate(const std::string& key) const { return loadedPrefabs.count(key) != 0; }
  std::optional<eng::Vector3> OriginalScale(const std::string& key) const;
  std::optional<eng::Vector3> SpriteSize(const eng::SpritePtr& sprite) const;

  // ---- Growth: the template loaded, and the idle instances a pool lacks for `count` made
  eng::Task<void> LoadIconsAsync(std::string key, int count);
  eng::Task<void> LoadIconsFromSpriteAsync(eng::SpritePtr sprite, int count);
  eng::Task<void> LoadEffectsAsync(std::string key, int count);
  eng::Task<void> LoadIcons3DAsync(std::string key, int count);
  eng::Task<void> LoadEffects3DAsync(std::string key, int count);
  // One more idle instance (std::logic_error when the template is not loaded).
  eng::Task<void> CreateIconInstance(std::string key);
  void CreateIconInstanceFromSprite(const eng::SpritePtr& sprite);
  eng::Task<void> CreateEffectInstance(std::string key);
  void CreateIcon3DInstance(const std::string& key);
  void CreateEffect3DInstance(const std::string& key);

  // ---- Taking and returning
  // An idle instance taken out of its pool (none when the pool is empty or missing).
  eng::GameObject* TakeIcon(const std::string& key);
  eng::GameObject* TakeSpriteIcon(const eng::SpritePtr& sprite);
  eng::GameObject* TakeIcon3D(const std::string& key);
  eng::GameObject* TakeEffect(const std::string& key, bool in3D);
  // Readies the effect pool of a key for a play: forgets destroyed instances and, when it is
  // empty and the template is loaded, makes one. False when it stays empty.
  bool ReadyEffect(const std::string& key, bool in3D);
  // Back to the rest pose and into the pool (when the key or sprite has one).
  void ReturnIcon(eng::GameObject& icon, eng::RectTransform& iconRect, const std::string& key);
  void ReturnSpriteIcon(eng::GameObject& icon, eng::RectTransform& iconRect, const eng::SpritePtr& sprite);
  void ReturnIcon3D(eng::GameObject& icon, eng::Transform& iconTransform, const std::string& key);
  void ReturnEffect(eng::GameObject& effect, const std::string& key, bool in3D);

  // ---- Idle instances (0 for a key or sprite without a pool)
  int IdleIconCount(const std::string& key) const { return IdleIn(iconPool, key); }
  int IdleSpriteIconCount(const eng::SpritePtr& sprite) const;
  int IdleEffectCount(const std::string& key) const { return IdleIn(effectPool, key); }
  int IdleIcon3DCount(const std::string& key) const { return IdleIn(icon3DPool, key); }
  int IdleEffect3DCount(const std::string& key) const { return IdleIn(effect3DPool, key); }

 private:
  eng::Task<void> LoadTemplateOnce(std::string key);
  eng::Task<void> LoadTemplateBody(std::string key);
  eng::Transform& TemplateHolder();
  static eng::GameObject* TakeIdle(Pool& pool);
  static int IdleIn(const std::map<std::string, Pool>& pools, const std::string& key);

  Containers containers_;
  std::map<std::string, Pool> iconPool;
  std::map<std::string, Pool> effectPool;
  std::map<std::string, Pool> icon3DPool;
  std::map<std::string, Pool> effect3DPool;
  std::map<std::string, eng::Ref<eng::GameObject>> loadedPrefabs;
  std::map<std::string, eng::Vector3> originalScales;
  std::map<eng::SpritePtr, Pool> iconSpritePool;
  std::map<eng::SpritePtr, eng::Vector3> spriteSizes;
  // Template loads in flight, joined by a second request for the same key.
  std::map<std::string, eng::Task<void>> templateLoads_;
  // Inactive, kept-across-loads parent of the loaded templates.
  eng::Ref<eng::GameObject> templateHolder_;
};
