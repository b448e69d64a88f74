/*
 * Scrolls an endless background past the camera by reusing a fixed set of stacked segments, and
 * keeps a shadow object at the ground's height. InitializeBackgrounds loads the stage's prefab,
 * makes the segments and places them; Update then moves segments from one end of the stack to the
 * other as the camera travels. Update does nothing until isInitialized is set, and
 * ClearBackgrounds drops the segments, releases the asset and resets that flag, so that loading
 * can run again.
 */
#include "game/stage/BgManager.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Transform.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/stage/GroundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

BgManager& BgManager::Build() {
  eng::GameObject& root = eng::GameObject::Create("BgManager");
  auto& manager = root.AddComponent<BgManager>();
  eng::GameObject& shadowObject = eng::GameObject::Create("GroundShadow", &root.GetTransform());
  manager.shadow = shadowObject;
  return manager;
}

void BgManager::OnSingletonAwake() {
  // A camera assigned beforehand is kept; the main camera is only the fallback.
  if (!targetCamera)
    if (eng::Camera* cam = eng::Camera::Main()) targetCamera = cam->GetTransform();
}

void BgManager::OnSingletonDestroy() { ClearBackgrounds(); }

eng::Task<void> BgManager::InitializeBackgrounds() {
  // After a success further calls do nothing; after a failed load the flag is still false, so
  // another call tries again.
  if (isInitialized) co_return;
  std::string key;
  try {
    key = fmt::format("S{0}_Background", GameServices::UDS().GetLoopingStageIndex());
    ClearBackgrounds();
    std::shared_ptr<const eng::PrefabAsset> prefab;
    try {
      eng::Task<std::shared_ptr<const eng::PrefabAsset>> load =
          eng::Engine::Get().Service<eng::Assets>().LoadAssetAsync<eng::PrefabAsset>(key);
      prefab = co_await load;
      // Kept only once the load has succeeded, so that ClearBackgrounds releases nothing that was
      // never loaded.
      backgroundHandle = key;
    } catch (const eng::AssetNotFound&) {
      prefab = nullptr;
    }
    if (!prefab) {
      eng::Log::Error("[BgManager] Failed to load background: " + key);
      co_return;
    }
    for (int i = 0; i < backgroundSegmentCount; ++i) {
      eng::GameObject& segment = prefab->Instantiate(&GetTransform());
      eng::Transform& t = segment.GetTransform();
      const eng::Vector3 p = t.LocalPosition();
      t.SetLocalPosition({p.x, p.y, SEGMENT_Z});
      loadedBackgrounds.emplace_back(segment);
      segmentTransforms.emplace_back(t);
    }
    // Set only when all segments exist. A throw in the loop above leaves Update idle, with the
    // segments made so far listed for ClearBackgrounds to destroy.
    isInitialized = true;
    InitializeBackgroundPosition();
  } catch (...) {
    eng::LogFailure("[BgManager] Error initializing backgrounds: ");
  }
}

// Places the segment at world height y, then puts its local z back to SEGMENT_Z, since writing a
// world position can change the local z under a moved or rotated parent.
void BgManager::SetSegmentHeight(eng::Transform& segment, float y) const {
  const eng::Vector3 p = segment.Position();
  segment.SetPosition({p.x, y, p.z});
  const eng::Vector3 local = segment.LocalPosition();
  segment.SetLocalPosition({local.x, local.y, SEGMENT_Z});
}

void BgManager::InitializeBackgroundPosition() {
  eng::Transform* cam = targetCamera.TryGet();
  if (segmentTransforms.empty() || !cam) return;
  const float camY = cam->Position().y;
  // Stacks downward from half a segment above the camera: with a height of 20, the camera at 0 and
  // three segments, they stand at 10, -10 and -30.
  for (size_t i = 0; i < segmentTransforms.size(); ++i)
    if (eng::Transform* segment = segmentTransforms[i].TryGet())
      SetSegmentHeight(*segment, camY + segmentHeight * 0.5f - segmentHeight * static_cast<float>(i));
  UpdateShadowPosition();
}

void BgManager::Update() {
  eng::Transform* cam = targetCamera.TryGet();
  if (!isInitialized || segmentTransforms.empty() || !cam) return;
  const float camY = cam->Position().y;
  // Several moves in one frame let the stack catch up after a camera jump; the cap bounds the work
  // and later frames do the rest. The ends are looked up again each time because a move changes
  // them.
  for (int move = 0; move < MAX_MOVES_PER_FRAME; ++move) {
    eng::Transform* top = GetTopSegment();
    eng::Transform* bottom = GetBottomSegment();
    if (!top || !bottom) break;
    const float topY = top->Position().y;
    const float bottomY = bottom->Position().y;
    // With a height of 20 and segments at 10, -10 and -30, the bottom one goes to 30 once the
    // camera is above 0, and the top one goes to -50 once it is below -20.
    if (camY > topY - segmentHeight * 0.5f)
      SetSegmentHeight(*bottom, topY + segmentHeight);
    else if (camY < bottomY + segmentHeight * 0.5f)
      SetSegmentHeight(*top, bottomY - segmentHeight);
    else
      break;
  }
  UpdateShadowPosition();
}

// Scans the living segments by height, since moves do not reorder the list and its first entry
// need not be the topmost. Null when none is left.
eng::Transform* BgManager::GetTopSegment() const {
  eng::Transform* best = nullptr;
  for (const auto& ref : segmentTransforms)
    if (eng::Transform* t = ref.TryGet())
      if (!best || t->Position().y > best->Position().y) best = t;
  return best;
}

eng::Transform* BgManager::GetBottomSegment() const {
  eng::Transform* best = nullptr;
  for (const auto& ref : segmentTransforms)
    if (eng::Transform* t = ref.TryGet())
      if (!best || t->Position().y < best->Position().y) best = t;
  return best;
}

// Destroyed segments are left out, so indices here need not match those of segmentTransforms.
std::vector<eng::Transform*> BgManager::GetSegments() const {
  std::vector<eng::Transform*> out;
  for (const auto& ref : segmentTransforms)
    if (eng::Transform* t = ref.TryGet()) out.push_back(t);
  return out;
}

namespace {
// The stage whose too-large ground was last reported: per engine, so that the stage scene loaded
// again after a raid does not report the same stage again.
struct ClampWarning {
  explicit ClampWarning(eng::Engine&) {}
  // No stage reported yet; stage 0, which is also used without user data, can still warn once.
  int stage = -1;
};
}  // namespace

void BgManager::UpdateShadowPosition() {
  eng::GameObject* s = shadow.TryGet();
  GroundManager* ground = GroundManager::Instance();
  if (!s || !ground) return;
  float y = ground->GetTopGroundY();
  // A NaN would pass the limit test below, as it compares false, and end up in the position; the
  // shadow keeps its old place instead.
  if (!std::isfinite(y)) {
    eng::Log::Warning("[BgManager] Invalid topGroundY value: {0}. Skipping shadow position update.", y);
    return;
  }
  if (std::fabs(y) > SHADOW_LIMIT) {
    const UserDataSystem* userData = UserDataSystem::TryCurrent();
    const int stage = userData && userData->userData ? userData->GetUD().StageRecord.Stage : 0;
    int& warned = eng::Engine::Get().Service<ClampWarning>().stage;
    // Update comes through here frame after frame, so the same stage would otherwise repeat its
    // warning each time. The clamp below applies either way.
    if (stage != warned) {
      eng::Log::Warning("[BgManager] topGroundY value too large: {0}. Clamping to valid range.", y);
      warned = stage;
    }
    y = std::clamp(y, -SHADOW_LIMIT, SHADOW_LIMIT);
  }
  eng::Transform& t = s->GetTransform();
  const eng::Vector3 p = t.Position();
  t.SetPosition({p.x, y, p.z});
}

void BgManager::ClearBackgrounds() {
  for (const auto& ref : loadedBackgrounds)
    if (eng::GameObject* go = ref.TryGet()) eng::Destroy(*go);
  loadedBackgrounds.clear();
  segmentTransforms.clear();
  if (!backgroundHandle.empty()) {
    try {
      // This also runs on destruction, when the engine or its asset service may already be gone,
      // hence the Try lookups.
      if (eng::Engine* engine = eng::Engine::TryGet())
        if (auto* assets = engine->TryService<eng::Assets>()) assets->Release(backgroundHandle);
    } catch (...) {
      eng::WarnFailure("[BgManager] Releasing the background asset handle failed: ");
    }
    // Emptied even after a failed release, so that a later call does not release the same key
    // again.
    backgroundHandle.clear();
  }
  isInitialized = false;
}
