/*
 * Runs one ground block from set-up through its hits to its break. Init resets the block and fits
 * it to the stage, and InitializeHp or InitializeConcreteHp then gives it its HP. Hit stores
 * lastHitPosition, passes the hit to UnitRoot, refreshes the label and cracks, and starts the
 * drops and the shake. When the state turns to Die, OnStateChanged runs the break: it counts the
 * block, moves the camera and starts the treasure box and the shred. The box, the shred, the shake
 * and the dice and event drops are coroutines started with Forget, so Hit does not wait for them.
 */
#include "game/stage/GroundBlock.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/ConfigHelper.h"
#include "game/data/EventData.h"
#include "game/drops/DropManager.h"
#include "game/drops/DropPrefabs.h"
#include "game/drops/PoolManager.h"
#include "game/events/EventHelper.h"
#include "game/raids/ConcreteUserProfile.h"
#include "game/services/GameServices.h"
#include "game/stage/CameraUtils.h"
#include "game/stage/GroundCrack.h"
#include "game/stage/GroundManager.h"
#include "game/stage/GroundShred.h"
#include "game/stage/IStageDrill.h"
#include "game/stage/IStageHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"
#include "game/stage/TreasureBox.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// A missing object, filter or mesh gives null. The raw pointer does not keep the mesh alive, so
// callers use it at once and do not store it.
const eng::Mesh* MeshOf(const eng::GameObject* go) {
  if (!go) return nullptr;
  auto* filter = go->GetComponent<eng::MeshFilter>();
  return filter ? filter->GetMesh().get() : nullptr;
}

}  // namespace

// ---- Set-up

void GroundBlock::Init(const GameData::UnitData& data) {
  UnitRoot::Init(data);
  // A shake left running by the previous use would put the block back where it stood then.
  if (shake.IsActive()) shake.Kill();
  isShake = false;
  // A Shake still waiting from the previous use then holds an outdated number and cannot clear
  // isShake for a newer shake.
  ++shakeRun;

  if (eng::GameObject* slab = groundModel.TryGet()) {
    auto& collider = slab->GetOrAddComponent<eng::BoxCollider>();
    slab->SetLayer(eng::Layers::Register(GROUND_LAYER));
    slab->SetName(GROUND_NAME);
    // The collider's own size and centre are read on the first Init alone, before the y values are
    // overwritten with 2 and 0.1 below.
    if (!isColliderInitialized) {
      originalBoxColliderSize = collider.Size();
      originalBoxColliderCenter = collider.Center();
      isColliderInitialized = true;
    }
    collider.SetSize({originalBoxColliderSize.x, 2.f, originalBoxColliderSize.z});
    collider.SetCenter({originalBoxColliderCenter.x, 0.1f, originalBoxColliderCenter.z});
    originalGroundModelScale = slab->GetTransform().LocalScale();
  }
  // This has to come before FillWidth, which needs the decoration's scale and the marked
  // children's world positions from before the stretch.
  StoreOriginalDecorationPositions();
  FillWidth();

  if (eng::WorldText* label = hpText.TryGet()) {
    eng::Transform& lt = label->GetTransform();
    lt.SetLocalEulerAngles({0.f, -90.f, 0.f});
    eng::GameObject* slab = groundModel.TryGet();
    if (const eng::Mesh* mesh = MeshOf(slab)) {
      const eng::Transform& st = slab->GetTransform();
      const eng::Bounds& b = mesh->GetBounds();
      // The label goes 0.1 beyond the slab's edge on the +x side. A mesh centre of 0, an extent of
      // 1, a scale of 5 and a slab at 0 give 5.1. The slab must already have its scale from
      // FillWidth.
      const float x = (b.center.x + b.extents.x) * st.LocalScale().x + st.LocalPosition().x + 0.1f;
      const eng::Vector3 p = lt.LocalPosition();
      lt.SetLocalPosition({x, p.y, p.z});
    }
  }
  // The block is turned before the tag is placed, because PlaceRaidTag reads a world position that
  // depends on this turn.
  GetTransform().SetEulerAngles({0.f, 45.f, 0.f});
  PlaceRaidTag();

  if (!stateListener) {
    // The callback holds a Ref and not a bare pointer, so a state change that arrives after the
    // block is gone does nothing. It is built on the first Init and registered again on later
    // ones.
    eng::Ref<GroundBlock> self(this);
    stateListener = MakeStateCallback([self](E_UnitState state) {
      if (GroundBlock* b = self.TryGet()) b->OnStateChanged(state);
    });
  }
  AddOnStateChanged(stateListener);

  if (PoolManager* pool = PoolManager::Instance()) pool->Load(SHRED_KEY, false);

  isDiceDropProcessing = false;
  isDestroyProcessed = false;
  // -1 means "none yet" in both fields: the dice step is filled in by ApplyDiceBlockHpStep or the
  // first dice check, and the crack index matches the cracks that InitializeCracks hides next.
  lastHpPercentStep = -1;
  currentCrackIndex = -1;
  InitializeCracks();
  InstantiateCrackMaterials();
}

void GroundBlock::StoreOriginalDecorationPositions() {
  eng::GameObject* deco = decorationModel.TryGet();
  if (!deco) return;
  originalDecorationModelScale = deco->GetTransform().LocalScale();
  doNotMoveOriginalPositions.clear();
  CollectDoNotMoveTransforms(deco->GetTransform());
}

// A tagged child is stored with its world position and its own children are not searched. An
// untagged child is searched for tagged ones further down. The parent passed in is not tested
// itself.
void GroundBlock::CollectDoNotMoveTransforms(eng::Transform& parent) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    eng::Transform& child = parent.GetChild(i);
    if (child.GetGameObject().CompareTag(DO_NOT_MOVE_TAG)) {
      auto it = std::find_if(doNotMoveOriginalPositions.begin(), doNotMoveOriginalPositions.end(),
                             [&](const auto& entry) { return entry.first.TryGet() == &child; });
      if (it != doNotMoveOriginalPositions.end())
        it->second = child.Position();
      else
        doNotMoveOriginalPositions.emplace_back(eng::Ref<eng::Transform>(child), child.Position());
    } else if (child.ChildCount() > 0) {
      CollectDoNotMoveTransforms(child);
    }
  }
}

void GroundBlock::FillWidth() {
  eng::Camera* cam = eng::Camera::Main();
  eng::GameObject* slab = groundModel.TryGet();
  const eng::Mesh* mesh = MeshOf(slab);
  if (!cam || !mesh) return;
  const float meshWidth = mesh->GetBounds().Size().x;
  if (meshWidth <= 0.f) return;
  const float factor = cam->Aspect() * STAGE_WIDTH_PER_ASPECT / meshWidth;
  // The factor replaces the x and z scale and is not multiplied onto it, so a second run at the
  // same aspect gives the same slab.
  const eng::Vector3 scale{factor, originalGroundModelScale.y, factor};
  slab->GetTransform().SetLocalScale(scale);

  eng::GameObject* deco = decorationModel.TryGet();
  // Decoration that hangs under the slab already takes on the slab's scale and would be stretched
  // twice.
  if (!deco || deco->GetTransform().IsChildOf(slab->GetTransform())) return;
  // Going from an x scale of 2 to 5 gives a ratio of 2.5, so a decoration scaled 1.2 becomes 3.
  // Init reads both old scales afresh, so when a block is reused at the same aspect the ratio is 1
  // and the stretch does not build up.
  const eng::Vector3 ratio = scale / originalGroundModelScale;
  deco->GetTransform().SetLocalScale(ratio * originalDecorationModelScale);
  // Scaling the decoration also shifts the marked children below it, so they are put back
  // afterwards.
  for (const auto& [ref, position] : doNotMoveOriginalPositions)
    if (eng::Transform* t = ref.TryGet()) t->SetPosition(position);
}

// This must follow Init, which would set the dice step back to -1.
void GroundBlock::InitializeHp(int floorIndex) {
  SetMaxHp(Balancing::GetGroundMaxHp(floorIndex));
  ApplyDiceBlockHpStep();
  UpdateCracks();
}

void GroundBlock::InitializeConcreteHp() {
  // Concrete takes half the HP of floor index 0, whatever floor it is used on. The maximum is set
  // before the remaining HP, because UpdateLeftHp ends in UpdateCracks, which divides by it.
  const LargeNumber hp = Balancing::GetGroundMaxHp(0) / 2.0;
  SetMaxHp(hp);
  UpdateLeftHp(hp);
  ApplyDiceBlockHpStep();
  UpdateCracks();
}

void GroundBlock::ApplyDiceBlockHpStep() {
  // The type or the name can make a dice block. CheckDiceBlockDrop applies the same test, so the
  // two have to change together.
  if (groundType == E_GroundType::Dice || GetGameObject().Name().find("DiceBlock") != std::string::npos)
    lastHpPercentStep = DICE_BLOCK_HP_STEP;
}

void GroundBlock::UpdateLeftHp(const LargeNumber& hp) {
  leftHp = hp;
  ShowLeftHp();
  UpdateCracks();
}

void GroundBlock::ShowLeftHp() {
  eng::WorldText* label = hpText.TryGet();
  if (!label) return;
  label->SetText(AlphabeticNotationExtension::ToAlphabet(leftHp));
  // OnEnable hides the label, and the first call here with HP left brings it back; at zero or
  // below it goes off again.
  label->GetGameObject().SetActive(leftHp.ToDouble() > 0.0);
}

void GroundBlock::SetPosition(const eng::Vector3& position) { GetTransform().SetPosition(position); }

float GroundBlock::GetGroundHeight() const {
  const eng::GameObject* slab = groundModel.TryGet();
  // Without a slab the scale counts as 1. A slab scale of 1.2 and a space of 0.3 give a height of
  // 1.5.
  const float scaleY = slab ? slab->GetTransform().LocalScale().y : 1.f;
  return scaleY + additionalSpace;
}

void GroundBlock::OnEnable() {
  if (eng::WorldText* label = hpText.TryGet()) label->GetGameObject().SetActive(false);
}

// ---- Cracks

void GroundBlock::InitializeCracks() {
  for (const auto& ref : cracks)
    if (GroundCrack* crack = ref.TryGet()) crack->GetGameObject().SetActive(false);
}

void GroundBlock::InstantiateCrackMaterials() {
  for (const auto& ref : cracks)
    if (GroundCrack* crack = ref.TryGet()) crack->InstantiateMaterials();
}

void GroundBlock::UpdateCracks() {
  // The index below goes up to 3, so four cracks are needed, and the maximum must be positive to
  // divide by.
  if (cracks.size() < 4 || maxHp.ToDouble() <= 0.0) return;
  const float pct = static_cast<float>((leftHp / maxHp).ToDouble()) * 100.f;
  // The bounds are tried from low to high: 50 percent passes over 25 and 45 and stops at 65, so
  // crack 1 shows. Above 85 percent the index stays -1 and no crack shows.
  int index = -1;
  if (pct > 0.f && pct <= 25.f)
    index = 3;
  else if (pct <= 45.f)
    index = 2;
  else if (pct <= 65.f)
    index = 1;
  else if (pct <= 85.f)
    index = 0;
  // Position and colours are applied only when the crack changes, so a colour set in between
  // appears with the next crack.
  if (index == currentCrackIndex) return;
  if (currentCrackIndex >= 0 && currentCrackIndex < static_cast<int>(cracks.size()))
    if (GroundCrack* shown = cracks[static_cast<size_t>(currentCrackIndex)].TryGet())
      shown->GetGameObject().SetActive(false);
  if (index >= 0)
    if (GroundCrack* crack = cracks[static_cast<size_t>(index)].TryGet()) {
      crack->GetGameObject().SetActive(true);
      crack->GetTransform().SetLocalPosition(crackPosition);
      crack->SetStoneColor(stoneColor);
      crack->SetCrackColor_1(crackColor_1);
      crack->SetCrackColor_2(crackColor_2);
    }
  currentCrackIndex = index;
}

// ---- Hits

void GroundBlock::Hit(UnitRoot* from) {
  if (!from) throw std::invalid_argument("GroundBlock::Hit: no attacker");
  // Stored before UnitRoot::Hit, because the box and the shred of a killing hit are placed from
  // it, and before this hit's shake moves the block.
  lastHitPosition = GetTransform().Position();
  UnitRoot::Hit(from);  // a killing hit runs the break sequence in here
  ShowLeftHp();
  UpdateCracks();
  if (groundType != E_GroundType::Concrete) DropHitItems(from);
  // A shake in progress is left to finish, so quick hits do not pile up several tweens on one
  // transform.
  if (!isShake) Shake().Forget();
}

// ---- Drops

namespace {

IStageHud* StageHud() {
  StageManager* stage = StageManager::Instance();
  return stage ? stage->GetUI() : nullptr;
}

eng::GameObject* RollButtonObject() {
  IStageHud* hud = StageHud();
  RollDiceButton* button = hud ? hud->GetDiceButton() : nullptr;
  return button ? &button->GetGameObject() : nullptr;
}

bool CoinUpActive() { return StageRules::Current().IsBoosterActive(E_BoostType::Boost_CoinUp); }

// The event rows that drop items and whose event runs now, in table order.
std::vector<std::string> DroppingEventKeys() {
  std::vector<std::string> keys;
  // A missing table gives an empty list, and the loops over the keys then do nothing.
  if (const auto& rows = GameData::EventData::EventDataList.Get())
    for (const auto& row : *rows)
      if (row && row->include_drop && EventHelper::IsEventActive(row->event_key)) keys.push_back(row->event_key);
  return keys;
}

}  // namespace

eng::Vector3 GroundBlock::AboveBlock() const {
  // Uses the stored hit position and not the current one, so a running shake does not shift the
  // drops.
  return lastHitPosition + eng::Vector3{0.f, GetTransform().LocalScale().y, 0.f};
}

void GroundBlock::DropHitItems(UnitRoot* from) {
  const LargeNumber damage = from->GetDamage();
  // A hit without damage gives no coins, but the dice check and the event roll below still run.
  // With the coin booster, 10 coins become 15.
  if (damage.ToDouble() > 0.0) {
    LargeNumber coins = Balancing::GetCoinPerBlockHit(groundType, damage);
    if (CoinUpActive()) coins = coins * 1.5;
    if (DropManager* drops = DropManager::Instance()) {
      IStageHud* hud = StageHud();
      drops->Drop(DropPrefabs::COIN_KEY, AboveBlock(), coins, hud ? hud->GetCoinText() : nullptr);
    }
  }
  CheckDiceBlockDrop().Forget();
  // The rate falls back to 0.05 when the config gives none. With r spread evenly from 0 to 1, that
  // is about one hit in twenty.
  const float rate =
      GameData::ConfigHelper::TryGetValueAsFloat(GameData::ConfigKey::Default_Event_Item_Drop_Rate, 0.05f);
  const float r = eng::Random::Value();
  if (rate >= r) CheckEventItemDrop().Forget();
}

eng::Task<void> GroundBlock::CheckDiceBlockDrop() {
  if (groundType != E_GroundType::Dice && GetGameObject().Name().find("DiceBlock") == std::string::npos) co_return;
  // A hit during a running drop leaves lastHpPercentStep alone, so the steps it took are paid by
  // the next check after the drop has ended, if the block still has HP.
  if (isDiceDropProcessing) co_return;
  try {
    if (maxHp.ToDouble() <= 0.0 || leftHp.ToDouble() <= 0.0) co_return;
    float pct = static_cast<float>((leftHp / maxHp).ToDouble()) * 100.f;
    if (pct < 0.f) pct = 0.f;
    const float quotient = pct / 12.5f;
    const int step = std::isfinite(quotient) ? static_cast<int>(std::floor(quotient)) : 0;
    if (lastHpPercentStep < 0) lastHpPercentStep = DICE_BLOCK_HP_STEP;
    if (step >= lastHpPercentStep) co_return;
    isDiceDropProcessing = true;
    // Each lost step of 12.5 percent is worth two dice, with the number of steps capped. At 60
    // percent the quotient is 4.8 and the step 4; coming from step 6, two steps are lost and 4
    // dice drop.
    const int count = std::min(lastHpPercentStep - step, DICE_BLOCK_HP_STEP) * 2;
    lastHpPercentStep = step;
    const float scaleY = GetTransform().LocalScale().y;
    for (int i = 0; i < count; ++i) {
      const float x = eng::Random::Range(-0.5f, 0.5f);
      const float y = scaleY + eng::Random::Range(0.f, 0.5f);
      const float z = eng::Random::Range(-0.5f, 0.5f);
      DropManager* drops = DropManager::Instance();
      if (!drops) throw std::runtime_error("the scene has no DropManager");
      const eng::Vector3 at = lastHitPosition + eng::Vector3(x, y, z);
      co_await drops->DropAsync(DropPrefabs::DICE_KEY, at, LargeNumber(1), eng::Ref<eng::GameObject>(RollButtonObject()));
      if (i + 1 < count) co_await eng::Delay(0.05);
    }
    isDiceDropProcessing = false;
  } catch (...) {
    eng::LogFailure("[GroundBlock] CheckDiceBlockDrop Error: ");
    isDiceDropProcessing = false;
  }
}

eng::Task<void> GroundBlock::CheckEventItemDrop() {
  try {
    // Each event's item is worth the dice result multiplier, so 3 at a multiplier of 3. The items
    // go one after another, and an exception ends the rest of the list.
    for (const std::string& key : DroppingEventKeys()) {
      const LargeNumber value = LargeNumber(1) * static_cast<double>(GameServices::UDS().GetUD().DiceResultMultiplier);
      DropManager* drops = DropManager::Instance();
      if (!drops) throw std::runtime_error("the scene has no DropManager");
      IStageHud* hud = StageHud();
      co_await drops->DropAsync(key + DropPrefabs::EVENT_SUFFIX, AboveBlock(), value,
                                eng::Ref<eng::GameObject>(hud ? hud->GetEventHud(key) : nullptr));
      co_await eng::Delay(0.025);
    }
  } catch (...) {
    eng::LogFailure();
  }
}

int GroundBlock::CalculateGoldBlockDiceCount() {
  // One roll is held against rising bounds: half of the rolls give nothing, 30 percent give 5, 10
  // percent give 10, and 15 and 20 get 5 percent each. A roll of 0.87 gives 10; the average is
  // 4.25.
  const float r = eng::Random::Value();
  if (r < 0.5f) return 0;
  if (r < 0.8f) return 5;
  if (r < 0.9f) return 10;
  if (r < 0.95f) return 15;
  return 20;
}

void GroundBlock::DropBonusCoins() { DropBonusCoinsAsync().Forget(); }

eng::Task<void> GroundBlock::DropBonusCoinsAsync() {
  try {
    const bool gold = groundType == E_GroundType::Treasure;
    int eventItemCount = 0;
    if (gold) {
      const int floorIndex = GameServices::UDS().GetUD().StageRecord.FloorIndex;
      // Floor index 4 gives floor(5 * 2.5) + 5 = 17 items for each running event.
      eventItemCount = static_cast<int>(std::floor(static_cast<float>(floorIndex + 1) * 2.5f)) + 5;
    }
    LargeNumber total = Balancing::GetCoinPerBlockDestroy(maxHp * 0.5);
    if (CoinUpActive()) total = total * 1.5;
    total = total * static_cast<double>(GameServices::UDS().GetUD().DiceResultMultiplier);
    // With no coins to pay there is no box at all, so a treasure block's event items and dice are
    // left out as well.
    if ((total / 10.0).ToDouble() <= 0.0) co_return;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) throw std::runtime_error("the scene has no PoolManager");
    // Worked out before the await, because lastHitPosition can change while the pool is fetching
    // the box.
    const eng::Vector3 place = lastHitPosition + eng::Vector3{0.f, GetTransform().LocalScale().y - 1.f, 2.f};
    eng::GameObject* box = co_await pool->GetAsync(TreasureBox::KEY, nullptr);
    if (!box) {
      eng::Log::Error("[GroundBlock] Failed to load TreasureBox!");
      co_return;
    }
    box->GetTransform().SetPosition(place);
    box->GetTransform().SetEulerAngles({0.f, eng::Random::Range(0.f, 360.f), 0.f});
    auto* treasure = box->GetComponent<TreasureBox>();
    if (!treasure) {
      eng::Log::Error("[GroundBlock] TreasureBox component not found!");
      box->SetActive(false);
      co_return;
    }
    box->SetActive(true);
    treasure->Initialize(total, 10);
    if (gold) {
      if (eventItemCount >= 1)
        for (const std::string& key : DroppingEventKeys()) treasure->AddEventItem(key, eventItemCount);
      // Until the onboarding step is completed, a treasure block's box holds coins and event items
      // but no dice.
      if (Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) {
        const int dice = CalculateGoldBlockDiceCount();
        if (dice != 0) treasure->AddDice(dice);
      }
    }
  } catch (...) {
    eng::LogFailure("[GroundBlock] DropBonusCoins Error: ");
  }
}

eng::Task<void> GroundBlock::Shake() {
  isShake = true;
  // Each shake remembers its own number and clears isShake only if that is still the latest. When
  // Init stops run 4 it raises the count to 5, so run 4 ends without touching the flag.
  const int run = ++shakeRun;
  try {
    shake = eng::Tweens::ShakePosition(GetTransform(), SHAKE_DURATION, eng::Vector3{0.f, 0.25f, 0.f}, 20, 0.f, true)
                .SetUpdate(eng::UpdateType::Fixed)
                .SetLink(GetGameObject());
    co_await shake.AwaitCompletion();
  } catch (...) {
    // A shake that cannot finish simply ends.
  }
  if (run == shakeRun) isShake = false;
}

// ---- The break

void GroundBlock::OnStateChanged(E_UnitState state) {
  if (state != E_UnitState::Die) return;
  if (isDestroyProcessed) {
    eng::Log::Warning("[GroundBlock] Destroy already processed for " + GetGameObject().Name() +
                      ", skipping duplicate call");
    return;
  }
  // Set before the calls below, so a second Die raised from inside them is stopped too. Init
  // clears it for the next use.
  isDestroyProcessed = true;
  GameServices::UDS().GetUD().StageRecord.BreakCount += 1;
  if (GroundManager* ground = GroundManager::Instance()) {
    ground->CheckGroundRespawn();
    ground->IncDestroyedGroundCount();
  }
  MoveCameraToTop();
  if (groundType != E_GroundType::Concrete) DropBonusCoins();
  ShowBrokenShred().Forget();
}

void GroundBlock::MoveCameraToTop() {
  StageManager* stage = StageManager::Instance();
  IStageDrill* drill = stage ? stage->GetDrill() : nullptr;
  eng::Camera* cam = eng::Camera::Main();
  if (!drill || drill->IsQuickBreaking() || !cam) return;
  CameraUtils* utils = cam->GetGameObject().GetComponent<CameraUtils>();
  GroundManager* ground = GroundManager::Instance();
  if (!utils || !ground) return;
  // The camera aims at the top ground block, or at the goal once no ground is left; with neither,
  // the height is measured from 0.
  float target = 0.f;
  if (ground->IsActiveGroundAvailable())
    target = ground->GetTopGroundY();
  else if (eng::GameObject* goal = ground->GetGoal())
    target = goal->GetTransform().Position().y;
  utils->MoveToPosition2D({0.f, target + CAMERA_HEIGHT_ABOVE_GROUND}, CAMERA_MOVE_SECONDS).Forget();
}

eng::Task<void> GroundBlock::ShowBrokenShred() {
  try {
    SoundManager::Instance()->PlaySfxOneTime(BREAK_SOUND, 1.f);
    PoolManager* pool = PoolManager::Instance();
    if (!pool) co_return;
    eng::GameObject* shred = co_await pool->GetAsync(SHRED_KEY, nullptr);
    if (!shred) co_return;
    eng::Vector3 slabScale{1.f, 1.f, 1.f};
    if (eng::GameObject* slab = groundModel.TryGet()) slabScale = slab->GetTransform().LocalScale();
    // The shred goes up by the slab's y scale and towards -z by half its x scale: an x scale of 5
    // gives -2.5. Without a slab, both scales count as 1.
    shred->GetTransform().SetPosition(lastHitPosition + eng::Vector3{0.f, slabScale.y, slabScale.x * -0.5f});
    if (auto* pieces = shred->GetComponent<GroundShred>()) {
      pieces->InstantiateMaterials();
      pieces->SetStoneColor(stoneColor);
    }
    shred->SetActive(true);
  } catch (...) {
    // The shred is decoration: a failure only loses it.
  }
}

// ---- Raid label

void GroundBlock::PlaceRaidTag() {
  auto* tag = GetGameObject().GetComponentInChildren<ConcreteUserProfile>(true);
  eng::GameObject* slab = groundModel.TryGet();
  const eng::Mesh* mesh = MeshOf(slab);
  if (!tag || !mesh) return;
  // The block stands turned by 45 degrees: its -z face is the one seen on the left, from the
  // corner in the middle of the screen out past the screen's left edge (which crosses the face at
  // about 0.41 of its half length left of the face's middle). The tag is put over that face, left
  // of the roll button's reach, and turned to face the camera so that its name is not squeezed
  // by the face's slant; it stands in front of the block's near corner so that no part of the
  // block hides it (the camera looks along the world's z axis, so its place on the screen does not
  // change with its depth).
  const eng::Transform& st = slab->GetTransform();
  const eng::Bounds& b = mesh->GetBounds();
  const float halfX = b.extents.x * st.LocalScale().x, halfZ = b.extents.z * st.LocalScale().z;
  const float centreX = st.LocalPosition().x + b.center.x * st.LocalScale().x;
  const float centreZ = st.LocalPosition().z + b.center.z * st.LocalScale().z;
  eng::Transform& own = GetTransform();
  eng::Transform& tt = tag->GetTransform();
  // Placed in the block's own frame first, where the face is not slanted. The world position read
  // back supplies the x and y to keep, and only the depth is replaced.
  tt.SetLocalPosition({centreX - RAID_TAG_SPAN * halfX, tt.LocalPosition().y, centreZ - halfZ});
  const eng::Vector3 onFace = tt.Position();
  // 0.7072 is about half the square root of 2: a box turned by 45 degrees reaches (halfX + halfZ)
  // times that towards -z. Two half lengths of 5 put the near corner 7.072 in front of the block's
  // position.
  const float nearest = own.Position().z - (halfX + halfZ) * 0.7072f;
  tt.SetPosition({onFace.x, onFace.y, nearest - RAID_TAG_LIFT});
  // This is a world rotation, so it cancels the block's turn for the tag.
  tt.SetEulerAngles({0.f, 0.f, 0.f});
}

void GroundBlock::SetAttackingBotInfo(int blockIndex) {
  if (groundType != E_GroundType::Concrete) return;
  auto* profile = GetGameObject().GetComponentInChildren<ConcreteUserProfile>(true);
  if (!profile) return;
  // Points into the records themselves, so it is used right after the loop, while the list is
  // unchanged. Among attacks on this block at times 10, 30 and 20 the one at 30 wins; equal times
  // keep the earlier entry.
  const BotAttackRecord* latest = nullptr;
  for (const BotAttackRecord& r : GameServices::UDS().GetUD().BotAttackRecords)
    if (r.AttackType == E_BotAttackType::Attack && r.BlockIndex == blockIndex &&
        (!latest || r.AttackTime > latest->AttackTime))
      latest = &r;
  // A block that no bot has attacked shows the player's own profile.
  if (latest)
    profile->SetBotProfile(latest->BotId);
  else
    profile->SetMyProfile();
}
