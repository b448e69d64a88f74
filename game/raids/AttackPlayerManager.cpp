/*
 * Runs one attack raid from the tap on a ground block to the return to the stage. OnBlockClicked
 * settles the outcome before the hammer moves, and callbacks carry it on: a blocked swing goes
 * straight to EndAttack(false), while a hit passes through OnTargetHit, KnockbackTarget,
 * MoveConcreteBlock and a second swing to EndAttack(true). PlaceConcreteRig has to run before that
 * chain, because MoveConcreteBlock animates in the rig's local space. Steps that need the manager
 * later hold an eng::Ref and test it when they run, since the scene may be gone by then. Bot
 * blocks are placed by a separate coroutine launched from Start.
 */
#include "game/raids/AttackPlayerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "game/core/BotUserData.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/raids/AttackUserGroundBlock.h"
#include "game/raids/BotHelper.h"
#include "game/raids/ConcreteUserProfile.h"
#include "game/raids/Hammer.h"
#include "game/raids/ResultPopup.h"
#include "game/raids/Shield.h"
#include "game/services/GameServices.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using eng::Ease;
using eng::Tweens;
using eng::Vector3;

// Without a SoundManager the call is silently skipped, so the raid does not depend on sound.
void PlaySfx(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(name);
}

void PlayBgm(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBgm(name, 0.f, true);
}

}  // namespace

void AttackPlayerManager::Start() {
  if (ConcreteUserProfile* profile = concreteUserProfile.TryGet()) profile->SetMyProfile();
  // The blocks keep the callback, so it captures a Ref instead of the bare pointer; a tap that
  // arrives after the manager is gone does nothing.
  eng::Ref<AttackPlayerManager> self(this);
  for (const eng::Ref<AttackUserGroundBlock>& ref : groundBlocks)
    if (AttackUserGroundBlock* block = ref.TryGet())
      block->SetOnClickGround([self](AttackUserGroundBlock& target) {
        if (AttackPlayerManager* manager = self.TryGet()) manager->OnBlockClicked(target);
      });
  SetupBotConcreteBlocks();
}

// ---- Other bots' blocks

void AttackPlayerManager::SetupBotConcreteBlocks() { SetupBotConcreteBlocksAsync().Forget(); }

// Runs detached, so failures are caught and logged here and the raid goes on with the blocks
// placed so far.
eng::Task<void> AttackPlayerManager::SetupBotConcreteBlocksAsync() {
  eng::Ref<AttackPlayerManager> self(this);
  try {
    if (botConcreteBlocks.empty() || groundBlocks.empty()) co_return;
    if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) co_return;
    co_await BotHelper::Initialize();
    // The manager may have been destroyed during the wait; its members must not be read after a
    // co_await without this test, which the loop repeats for each entry.
    if (!self.TryGet()) co_return;
    // A working copy: used blocks are struck from it while groundBlocks stays complete for the tap
    // handling.
    std::vector<eng::Ref<AttackUserGroundBlock>> free = groundBlocks;
    // Copied because the loop suspends in its body and must not iterate a member across that wait.
    const std::vector<eng::Ref<eng::GameObject>> entries = botConcreteBlocks;
    for (const eng::Ref<eng::GameObject>& entry : entries) {
      if (!self.TryGet()) co_return;
      eng::GameObject* botBlock = entry.TryGet();
      if (!botBlock) continue;
      // Each entry draws for itself, so none or several may appear: a draw of 0.07 places the
      // block, 0.1 does not.
      if (!(eng::Random::Value() < BOT_BLOCK_CHANCE)) continue;
      if (free.empty()) break;
      const int pick = eng::Random::Range(0, static_cast<int>(free.size()));
      AttackUserGroundBlock* target = free[static_cast<std::size_t>(pick)].TryGet();
      // Struck out before the null test, so no later entry can pick the same block, and a dead
      // reference is not drawn twice either.
      free.erase(free.begin() + pick);
      if (!target) continue;
      eng::Transform& at = target->GetTransform();
      botBlock->GetTransform().SetPosition(at.Position() + Vector3(0.f, 0.01f, 0.f));
      botBlock->GetTransform().SetRotation(at.Rotation());
      botBlock->SetActive(true);
      SetupBotBlockCollider(botBlock, target);
      target->DisableClick();
      target->GetGameObject().SetActive(false);
      if (eng::GameObject* model = target->GetGroundModel())
        if (auto* collider = model->GetComponent<eng::Collider>()) collider->SetEnabled(false);
      eng::Ref<ConcreteUserProfile> label(botBlock->GetComponentInChildren<ConcreteUserProfile>(true));
      // The block is already in place here; without a label it just stays nameless.
      if (!label.TryGet()) continue;
      // The label is held by Ref because this wait can outlive it. When no bot comes back, the
      // label keeps what it had.
      const std::optional<BotUserData> bot = co_await BotHelper::GetRandomBot();
      if (bot)
        if (ConcreteUserProfile* l = label.TryGet()) l->SetBotProfile(bot->Id);
    }
  } catch (...) {
    eng::LogFailure("[AttackPlayerManager] Placing bot blocks failed: ");
  }
}

// Keeps a collider the bot block already has; otherwise copies the shape of the ground model's
// collider. A missing model or collider leaves "from" null, every cast then yields null, and the
// unit box at the end is used.
void AttackPlayerManager::SetupBotBlockCollider(eng::GameObject* botBlock, AttackUserGroundBlock* targetGroundBlock) {
  if (!botBlock || !targetGroundBlock) return;
  eng::Collider* collider = botBlock->GetComponent<eng::Collider>();
  if (!collider) {
    eng::GameObject* model = targetGroundBlock->GetGroundModel();
    const eng::Collider* from = model ? model->GetComponent<eng::Collider>() : nullptr;
    if (const auto* box = dynamic_cast<const eng::BoxCollider*>(from)) {
      auto& made = botBlock->AddComponent<eng::BoxCollider>();
      made.SetCenter(box->Center());
      made.SetSize(box->Size());
      collider = &made;
    } else if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(from)) {
      auto& made = botBlock->AddComponent<eng::SphereCollider>();
      made.SetCenter(sphere->Center());
      made.SetRadius(sphere->Radius());
      collider = &made;
    } else if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(from)) {
      auto& made = botBlock->AddComponent<eng::CapsuleCollider>();
      made.SetCenter(capsule->Center());
      made.SetRadius(capsule->Radius());
      made.SetHeight(capsule->Height());
      made.SetDirection(capsule->Direction());
      collider = &made;
    } else {
      auto& made = botBlock->AddComponent<eng::BoxCollider>();
      made.SetSize(Vector3(1.f));
      collider = &made;
    }
  }
  // Applies to an existing collider as well as a new one, so the block ends up solid either way.
  collider->SetIsTrigger(false);
}

// ---- The tap and the swings

bool AttackPlayerManager::IsSwingBlocked(float draw) const {
  // The onboarding's forced block also needs a shield, so a scene without one can never block a
  // swing.
  const bool hasShield = shield.TryGet() != nullptr;
  // The comparison is strict: at a chance of 0.5 a draw of 0.49 is blocked and 0.5 gets through,
  // and a chance of 0 never blocks.
  bool blocked = draw < shieldActivationChance && hasShield;
  // Overrides the draw only for the first two onboarding attacks; with both done but the
  // onboarding still open, the chance decides.
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) {
    if (!Tutorial::IsCompleted(E_TutorialStep::FirstAttack_Complete)) {
      blocked = false;
      eng::Log::Info("[AttackPlayerManager] First attack - guaranteed success");
    } else if (!Tutorial::IsCompleted(E_TutorialStep::SecondAttack_Complete)) {
      blocked = hasShield;
      eng::Log::Info("[AttackPlayerManager] Second attack - guaranteed failure");
    }
  }
  return blocked;
}

void AttackPlayerManager::OnBlockClicked(AttackUserGroundBlock& targetBlock) {
  // All blocks are switched off before anything else, so one raid gets one swing.
  for (const eng::Ref<AttackUserGroundBlock>& ref : groundBlocks)
    if (AttackUserGroundBlock* block = ref.TryGet()) {
      block->DisableClick();
      block->ShowAim(false);
    }
  if (eng::GameObject* hint = instruction.TryGet()) hint->SetActive(false);
  const bool blocked = IsSwingBlocked(eng::Random::Value());
  Hammer* h = hammer.TryGet();
  if (!h) {
    eng::Log::Error("[AttackPlayerManager] The scene has no hammer");
    // With no hammer there is no callback to end the raid, so it ends here with the outcome
    // already drawn.
    EndAttack(!blocked);
    return;
  }
  h->GetGameObject().SetActive(true);
  eng::Ref<AttackPlayerManager> self(this);
  if (blocked) {
    Shield* s = shield.TryGet();
    // The hit callback stays empty: on this path only the shield callback ends the raid, as a
    // failure.
    h->Swing(targetBlock.GetGroundModel(), {}, s, [self] {
      if (AttackPlayerManager* manager = self.TryGet()) manager->EndAttack(false);
    });
    ShatterShieldLater(eng::Ref<Shield>(s)).Forget();
    return;
  }
  // Done before the swing so that the rig is ready when the hit callback starts the knockback.
  PlaceConcreteRig(targetBlock);
  eng::Ref<AttackUserGroundBlock> target(&targetBlock);
  h->Swing(targetBlock.GetGroundModel(),
           [self, target] {
             if (AttackPlayerManager* manager = self.TryGet()) manager->OnTargetHit(target);
           },
           nullptr, {});
}

eng::Task<void> AttackPlayerManager::ShatterShieldLater(eng::Ref<Shield> shieldRef) {
  // Counts unscaled time, so a changed time scale does not shift this call. The shield may be gone
  // or already hidden by then, hence the test after the wait.
  co_await eng::Delay(SHIELD_SHATTER_CALL_SECONDS, eng::TimeKind::Unscaled);
  if (Shield* s = shieldRef.TryGet(); s && s->GetGameObject().ActiveInHierarchy()) s->Deactivate();
}

void AttackPlayerManager::OnTargetHit(const eng::Ref<AttackUserGroundBlock>& targetBlock) {
  AttackUserGroundBlock* block = targetBlock.TryGet();
  if (!block) return;
  PlaySfx("sfx_shutdown_crash");
  ActivateGoldParticle(*block);
  eng::Ref<AttackPlayerManager> self(this);
  KnockbackTarget(*block, KNOCKBACK_FORCE, KNOCKBACK_SECONDS, [self] {
    if (AttackPlayerManager* manager = self.TryGet()) manager->EndAttack(true);
  });
}

void AttackPlayerManager::ActivateGoldParticle(AttackUserGroundBlock& targetBlock) {
  eng::GameObject* particle = goldParticle.TryGet();
  if (!particle) return;
  // Only the height follows the block; x and z stay as the scene set them. A block at y 0 puts the
  // sparks at y 1.
  Vector3 p = particle->GetTransform().Position();
  p.y = targetBlock.GetTransform().Position().y + 1.f;
  particle->GetTransform().SetPosition(p);
  particle->SetActive(true);
}

void AttackPlayerManager::KnockbackTarget(AttackUserGroundBlock& targetBlock, float force, float duration,
                                          std::function<void()> onComplete) {
  eng::GameObject* model = targetBlock.GetGroundModel();
  if (!model) return;
  // Taken from the block's root, not the model, because the model is about to fly off while the
  // hole stays here.
  const Vector3 blockPosition = targetBlock.GetTransform().Position();
  eng::Transform& m = model->GetTransform();
  const Vector3 start = m.Position();
  const Vector3 euler = m.EulerAngles();
  const Vector3 scale = m.LocalScale();
  const Vector3 right = m.Right();
  const Vector3 spin(eng::Random::Range(-360.f, 360.f), eng::Random::Range(-360.f, 360.f),
                     eng::Random::Range(-360.f, 360.f));
  eng::Sequence s = Tweens::NewSequence();
  // With force 10 and duration 1 the model flies 10 units against its right axis and 3 up in 0.6
  // s, then drops to 5 below its start in 0.4 s.
  s.Append(Tweens::Move(m, start - right * force + Vector3(0.f, 1.f, 0.f) * (0.3f * force), 0.6f * duration)
               .SetEase(Ease::OutQuad));
  s.Join(Tweens::Rotate(m, euler + spin, 0.6f * duration, eng::RotateMode::FastBeyond360).SetEase(Ease::OutQuad));
  s.Join(Tweens::Scale(m, scale * 0.8f, 0.3f * duration).SetEase(Ease::OutQuad));
  s.Append(Tweens::MoveY(m, start.y - 5.f, 0.4f * duration).SetEase(Ease::InQuad));
  // Half of the original scale, not of the 0.8 reached before.
  s.Join(Tweens::Scale(m, scale * 0.5f, 0.4f * duration).SetEase(Ease::InQuad));
  eng::Ref<AttackPlayerManager> self(this);
  // Mutable so that onComplete can be moved on to the next step instead of copied.
  s.AppendCallback([self, blockPosition, onComplete = std::move(onComplete)]() mutable {
    if (AttackPlayerManager* manager = self.TryGet())
      manager->MoveConcreteBlock({CONCRETE_MOVE_X, blockPosition.y - 1.f, 0.f}, std::move(onComplete));
  });
  s.SetLink(*model);
}

void AttackPlayerManager::PlaceConcreteRig(AttackUserGroundBlock& targetBlock) {
  eng::GameObject* block = concreteBlock.TryGet();
  eng::GameObject* rig = block ? block->Parent() : nullptr;
  if (!rig) return;
  const Vector3 hole = targetBlock.GetTransform().Position();
  eng::Transform& r = rig->GetTransform();
  // Solves for the rig position that puts local point (3.75, hole.y - 1, 0) on the hole. With the
  // rig turned 90 degrees about z and a hole at the origin, that point rotates to (1, 3.75, 0), so
  // the rig goes to (-1, -3.75, 0). The y term must match the height KnockbackTarget passes to
  // MoveConcreteBlock.
  r.SetPosition(hole - r.Rotation() * Vector3(CONCRETE_IN_X, hole.y - 1.f, 0.f));
  rig->SetActive(true);
}

void AttackPlayerManager::MoveConcreteBlock(eng::Vector3 position, std::function<void()> onComplete) {
  eng::GameObject* block = concreteBlock.TryGet();
  if (!block) {
    // With no concrete block to show, the chain still continues, so the raid reaches its end.
    if (onComplete) onComplete();
    return;
  }
  eng::Transform& c = block->GetTransform();
  eng::Sequence s = Tweens::NewSequence();
  // In the turned rig local y runs sideways, so this first slides the block across to the hole.
  // The next moves bring local x, the height, to 6.25, which is 2.5 above the seated 3.75.
  s.Append(Tweens::LocalMoveY(c, position.y, 0.5f).SetEase(Ease::OutQuad));
  s.AppendInterval(0.25f);
  s.Append(Tweens::LocalMoveZ(c, 0.f, 0.75f).SetEase(Ease::OutQuad));
  s.Join(Tweens::LocalMoveX(c, CONCRETE_READY_X, 0.75f).SetEase(Ease::OutQuad));
  s.Join(Tweens::LocalRotate(c, Vector3(0.f), 0.75f).SetEase(Ease::OutQuad));
  eng::Ref<AttackPlayerManager> self(this);
  eng::Ref<eng::GameObject> blockRef(block);
  s.OnComplete([self, blockRef, onComplete = std::move(onComplete)] {
    AttackPlayerManager* manager = self.TryGet();
    Hammer* h = manager ? manager->hammer.TryGet() : nullptr;
    if (!h || !blockRef.TryGet()) return;
    // Runs at the hammer's hit and drives the block down from 6.25 to 3.75; the raid ends only
    // once it is seated.
    auto nudge = [blockRef, onComplete] {
      eng::GameObject* concrete = blockRef.TryGet();
      if (!concrete) return;
      PlaySfx("sfx_shutdown_disturb");
      Tweens::LocalMoveX(concrete->GetTransform(), CONCRETE_IN_X, 0.1f).SetEase(Ease::OutQuad).OnComplete([onComplete] {
        if (onComplete) onComplete();
      });
    };
    h->Swing(manager->concreteBlockGroundModel.TryGet(), std::move(nudge), nullptr, {});
  });
  s.SetLink(*block);
}

// ---- The end

void AttackPlayerManager::EndAttack(bool isSuccess) { EndAttackAsync(isSuccess).Forget(); }

// Static and free of manager members, so the reward and the popup do not depend on the manager
// surviving the delay.
eng::Task<void> AttackPlayerManager::EndAttackAsync(bool isSuccess) {
  try {
    co_await eng::Delay(END_DELAY_SECONDS);
    UserDataSystem& uds = GameServices::UDS();
    uds.LastAttackSuccess = isSuccess;
    const LargeNumber reward = Balancing::GetAttackPlayerRewardAmount(isSuccess);
    // Granted before the popup opens: a popup that cannot be shown loses nothing.
    uds.AddItem(E_ItemType::Coin_A, reward);
    ResultPopup* popup = nullptr;
    // A missing layer, a failed load and a null popup all become exceptions, so one handler covers
    // them and the player still gets back to the stage.
    try {
      PopupManager* popups = PopupManager::Instance();
      if (!popups) throw std::runtime_error("there is no popup layer");
      popup = co_await popups->Add<ResultPopup>(ResultPopup::ATTACK_KEY, E_PopupType::DoNotClose, true, 0);
      if (!popup) throw std::runtime_error(std::string(ResultPopup::ATTACK_KEY) + " has no result popup");
    } catch (...) {
      eng::LogFailure("[AttackPlayerManager] The result popup cannot be shown, returning to the stage: ");
      ReturnToStage();
      co_return;
    }
    popup->SetResult(isSuccess, E_ItemType::Coin_A, reward);
    // The way back hangs on the popup's closing, so the result stays up until then.
    popup->SetOnWillCloseListener([] {
      eng::Log::Info("Popup Closed");
      ReturnToStage();
    });
  } catch (...) {
    eng::LogFailure("[AttackPlayerManager] EndAttack failed: ");
  }
}

void AttackPlayerManager::ReturnToStage() {
  PlayBgm("bgm_cloud_exit");
  SceneStackManager* stack = SceneStackManager::Instance();
  if (!stack) {
    eng::Log::Error("[AttackPlayerManager] There is no scene stack to return to the stage");
    return;
  }
  // The main music waits for the pop's callback, so the exit track plays during the change.
  stack->PopScene([] { PlayBgm("bgm_main"); });
}
