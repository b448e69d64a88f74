#pragma once
// The attack raid scene's controller ("2_UserAttackScene"). At the start the player's concrete
// block shows the player, every ground block takes taps, and after the onboarding other bots'
// concrete blocks are put on free blocks (10 % each, never two on one block; a covered block is
// hidden and takes no taps). The first tap on a block disables every block and swings the hammer:
// the rival's shield blocks it with shieldActivationChance (the onboarding's first attack never,
// its second always, when a shield is set), otherwise the block is knocked out in gold sparks and
// the player's concrete block is brought into the hole and hammered in. One second after the end
// the raid stores its outcome (UserDataSystem::LastAttackSuccess), grants the coins and shows them
// in "PopupResult_Attack"; its closing returns to the stage. When the popup cannot be opened the
// raid returns to the stage at once, the coins granted.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <vector>

namespace eng {
class GameObject;
}
class AttackUserGroundBlock;
class ConcreteUserProfile;
class Hammer;
class Shield;

class AttackPlayerManager : public eng::Component {
 public:
  static constexpr const char* NAME = "AttackPlayerManager";
  static constexpr float DEFAULT_SHIELD_CHANCE = 0.5f;
  static constexpr float BOT_BLOCK_CHANCE = 0.1f;
  static constexpr double SHIELD_SHATTER_CALL_SECONDS = 1.85;
  static constexpr double END_DELAY_SECONDS = 1.0;
  static constexpr float KNOCKBACK_FORCE = 10.f;
  static constexpr float KNOCKBACK_SECONDS = 1.f;
  static constexpr float CONCRETE_MOVE_X = 10.f;
  static constexpr float CONCRETE_READY_X = 6.25f;
  static constexpr float CONCRETE_IN_X = 3.75f;

  eng::Ref<Hammer> hammer;
  eng::Ref<Shield> shield;
  eng::Ref<eng::GameObject> goldParticle;
  // The HUD's instruction to tap a block; hidden once a block is tapped (none: nothing to hide).
  eng::Ref<eng::GameObject> instruction;
  eng::Ref<ConcreteUserProfile> concreteUserProfile;
  eng::Ref<eng::GameObject> concreteBlock;
  eng::Ref<eng::GameObject> concreteBlockGroundModel;
  std::vector<eng::Ref<AttackUserGroundBlock>> groundBlocks;
  std::vector<eng::Ref<eng::GameObject>> botConcreteBlocks;
  float shieldActivationChance = DEFAULT_SHIELD_CHANCE;

  // Whether a tap with this draw is blocked, by the onboarding's fixed outcomes and the chance.
  bool IsSwingBlocked(float draw) const;

 protected:
  void Start() override;

 private:
  friend struct AttackPlayerManagerTestAccess;

  void SetupBotConcreteBlocks();
  eng::Task<void> SetupBotConcreteBlocksAsync();
  static void SetupBotBlockCollider(eng::GameObject* botBlock, AttackUserGroundBlock* targetGroundBlock);
  void OnBlockClicked(AttackUserGroundBlock& targetBlock);
  static eng::Task<void> ShatterShieldLater(eng::Ref<Shield> shieldRef);
  void OnTargetHit(const eng::Ref<AttackUserGroundBlock>& targetBlock);
  void ActivateGoldParticle(AttackUserGroundBlock& targetBlock);
  void MoveConcreteBlock(eng::Vector3 position, std::function<void()> onComplete);
  void KnockbackTarget(AttackUserGroundBlock& targetBlock, float force, float duration,
                       std::function<void()> onComplete);
  // Sets the concrete block's rig over the tapped block, so that the moves end in its hole.
  void PlaceConcreteRig(AttackUserGroundBlock& targetBlock);
  void EndAttack(bool isSuccess);
  static eng::Task<void> EndAttackAsync(bool isSuccess);
  static void ReturnToStage();
};
