#pragma once
// The steal raid's scene controller. After the intro (the treasure camera zooms on the chest at
// the far end, then the player camera takes over and row 0's arrows show), each of the three rows
// waits for one tap on a floor; the character jumps onto it and only then is the floor rolled
// right or wrong, with the chance of the attempt (`successProbabilities`, the last entry for every
// later attempt). A right floor leads the character over its reward floors, opening their boxes;
// a big box ends the raid as a success. A wrong floor falls away with the character after it and
// ends the raid as a failure. The end stores `LastStealSuccessCount`, grants the coins and opens
// "PopupResult_Steal"; closing it returns to the stage. The flows are fire-and-forget and are not
// cancelled by leaving the scene: they stop at the first destroyed object they touch.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <map>
#include <vector>

namespace eng {
class VirtualCamera;
}

class StealPlayerFloor;
class StealPlayerNpc;
class UI_StealPlayer;

class StealPlayerManager : public eng::Component {
 public:
  static constexpr const char* SCENE_NAME = "3_UserStealScene";
  static constexpr const char* RESULT_POPUP_KEY = "PopupResult_Steal";
  static constexpr float DEFAULT_PROBABILITY = 50.f;
  static constexpr float FLOOR_MATCH_DISTANCE = 0.5f;
  static constexpr int PLAYER_PRIORITY = 10;
  static constexpr int TREASURE_IDLE_PRIORITY = 5;
  static constexpr int TREASURE_LIVE_PRIORITY = 20;
  static constexpr int FALL_PRIORITY = 100;

  eng::Ref<UI_StealPlayer> ui;
  eng::Ref<StealPlayerNpc> npc;
  std::vector<eng::Ref<StealPlayerFloor>> floors;
  eng::Ref<eng::VirtualCamera> playerCam;
  eng::Ref<eng::VirtualCamera> treasureCam;
  eng::Ref<eng::VirtualCamera> fallCam;
  float delayBeforeShow = 0.5f;
  float fovInTime = 0.75f;
  float holdTime = 0.5f;
  float fovRelaxTime = 0.75f;
  float backToPlayerBlendTime = 0.35f;
  float treasureFov = 60.f;
  float treasureFovRelax = 65.f;
  std::vector<float> successProbabilities{80.f, 60.f, 35.f};
  float cachedPlayerFov = 0.f;
  const std::map<int, int> floorRowConfig{{0, 2}, {1, 2}, {2, 3}};
  bool played = false;
  int currentRow = 0;
  int attemptCount = 0;
  int successCount = 0;

  void PlaySequence();
  eng::Task<void> AnimateFov(eng::Ref<eng::VirtualCamera> camera, float from, float to, float duration);
  void OnFloorClicked(eng::Vector3 clickPosition);
  void SetAllArrowsActive(bool active);
  void JumpToFloorAndCheckNext(eng::Vector3 targetPosition);
  float GetSuccessProbability();
  eng::Task<void> HandleWrongFloor(eng::Ref<StealPlayerFloor> wrongFloor);
  StealPlayerFloor* FindFloorAtPosition(const eng::Vector3& position) const;
  void SetFloorArrowsActive(int rowIndex);
  void UpdateProgressAfterAnimation();
  void EndSteal(bool isSuccess);
  int RowCount() const { return static_cast<int>(floorRowConfig.size()); }

 protected:
  void Start() override;

 private:
  eng::Task<void> PlaySequenceAsync();
  eng::Task<void> AttemptAsync(eng::Vector3 targetPosition);
  eng::Task<void> RewardWalkAsync(eng::Ref<StealPlayerFloor> landed);
  eng::Task<void> EndStealAsync(bool isSuccess);
};
