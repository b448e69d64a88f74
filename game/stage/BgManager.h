#pragma once
// The stage's backgrounds: a column of identical segments of the current stage's look
// ("S{n}_Background", one segment `segmentHeight` high, centred on its own height) behind the
// ground, kept around the camera as it moves by moving the segment that fell out of view to the
// other end of the column (at most 10 moves a frame). Also keeps the ground shadow at the top of
// the ground.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/SceneSingleton.h"
#include "game/stage/IStageBackgrounds.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class BgManager : public SceneSingleton<BgManager>, public IStageBackgrounds {
 public:
  static constexpr float SEGMENT_Z = 5.f;
  static constexpr int MAX_MOVES_PER_FRAME = 10;
  static constexpr float SHADOW_LIMIT = 10000.f;

  eng::Ref<eng::GameObject> shadow;
  float segmentHeight = 8.793f;
  // The camera the column follows; the main camera's when none is set at wake-up.
  eng::Ref<eng::Transform> targetCamera;
  int backgroundSegmentCount = 5;

  // The scene object "BgManager" with its "GroundShadow".
  static BgManager& Build();

  // Builds the column once per manager; completes normally also when loading fails.
  eng::Task<void> InitializeBackgrounds() override;
  // Places the column around the camera and updates the shadow.
  void InitializeBackgroundPosition();
  void ClearBackgrounds();
  void UpdateShadowPosition();
  eng::Transform* GetTopSegment() const;
  eng::Transform* GetBottomSegment() const;

  bool IsInitialized() const { return isInitialized; }
  std::vector<eng::Transform*> GetSegments() const;

 protected:
  void OnSingletonAwake() override;
  void Update() override;
  void OnSingletonDestroy() override;

 private:
  void SetSegmentHeight(eng::Transform& segment, float y) const;

  std::vector<eng::Ref<eng::Transform>> segmentTransforms;
  std::vector<eng::Ref<eng::GameObject>> loadedBackgrounds;
  // The key whose template the manager holds (empty when none).
  std::string backgroundHandle;
  bool isInitialized = false;
  // The stage whose shadow clamp was warned of: once the column is gone the shadow is clamped
  // every frame, and one warning a stage says it.
};
