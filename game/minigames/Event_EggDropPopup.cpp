/*
 * Runs the farm from tap to reward. A tap passes the guards in OnClickChicken, pays its item,
 * marks the container's name as clicked and then starts two independent flows: the chicken's hop
 * and walk, which ends in OnWalkEnded, and the egg's flight in PlayEggAsync, which ends in the
 * count. Three things hold taps back: the detector's enabled switch until the egg has popped out,
 * isProcessingReward while a reward plays, and isResetting while the flock returns. Eggs come from
 * pools per colour that Start fills and TakeEgg extends. Awake must record the containers' poses
 * before anything moves them, because ResetFlockAsync restores from that record.
 */
#include "game/minigames/Event_EggDropPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/reactive/Observables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/minigames/Event_EggDropChicken.h"
#include "game/minigames/Event_EggDropChickenClickDetector.h"
#include "game/minigames/Event_EggDropRainbowRewardView.h"
#include "game/minigames/Event_EggDropRewardView.h"
#include "game/ui/PlatformHapticPlayer.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TimeLeftText.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The search may match at position 0 only, so "ChickenContainer3" passes and "OldChickenContainer"
// does not.
bool IsContainer(const eng::GameObject& go) { return go.Name().rfind(Event_EggDropPopup::CONTAINER_PREFIX, 0) == 0; }

// Looks at direct children only and returns the first match. The activity test reads the child's
// own flag, so a chicken is still found inside a hidden container.
Event_EggDropChicken* ChickenIn(eng::GameObject& container, bool includeInactive) {
  for (const auto& child : container.Children()) {
    eng::GameObject& go = *child;
    if (!includeInactive && !go.ActiveSelf()) continue;
    if (auto* chicken = go.GetComponent<Event_EggDropChicken>()) return chicken;
  }
  return nullptr;
}

Event_EggDropPopup::TransformState StateOf(const eng::Transform& t) {
  return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

void Apply(eng::Transform& t, const Event_EggDropPopup::TransformState& s) {
  t.SetLocalPosition(s.localPosition);
  t.SetLocalRotation(s.localRotation);
  t.SetLocalScale(s.localScale);
}

}  // namespace

// Copies the scene references alone. Pools, recorded poses, flags and subscriptions start empty,
// since they belong to one live popup and are filled by its own Awake and Start. A new reference
// field has to be added both here and in RemapReferences.
Event_EggDropPopup::Event_EggDropPopup(const Event_EggDropPopup& other)
    : PopupRoot(other),
      leftTimeText(other.leftTimeText),
      redEggView(other.redEggView),
      blueEggView(other.blueEggView),
      purpleEggView(other.purpleEggView),
      rainbowEggView(other.rainbowEggView),
      chickenClickDetector(other.chickenClickDetector),
      eggRed(other.eggRed),
      eggBlue(other.eggBlue),
      eggPurple(other.eggPurple),
      eggRainbow(other.eggRainbow),
      chickenGroup(other.chickenGroup),
      myItemCountText(other.myItemCountText) {}

void Event_EggDropPopup::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(leftTimeText);
  remap.Remap(redEggView);
  remap.Remap(blueEggView);
  remap.Remap(purpleEggView);
  remap.Remap(rainbowEggView);
  remap.Remap(chickenClickDetector);
  remap.Remap(eggRed);
  remap.Remap(eggBlue);
  remap.Remap(eggPurple);
  remap.Remap(eggRainbow);
  remap.Remap(chickenGroup);
  remap.Remap(myItemCountText);
}

std::vector<eng::Ref<eng::GameObject>>& Event_EggDropPopup::PoolOf(E_EggType type) {
  switch (type) {
    case E_EggType::Red:
      return eggRedPool;
    case E_EggType::Blue:
      return eggBluePool;
    case E_EggType::Purple:
      return eggPurplePool;
    case E_EggType::Rainbow:
      break;
  }
  return eggRainbowPool;
}

// The cast only lets the const accessor share PoolOf, which picks a member and changes nothing.
const std::vector<eng::Ref<eng::GameObject>>& Event_EggDropPopup::Pool(E_EggType type) const {
  return const_cast<Event_EggDropPopup*>(this)->PoolOf(type);
}

// Tests in a fixed order and falls back to Rainbow, so an egg whose name holds none of the three
// words counts as rainbow. Pooled copies keep their template's name as a prefix and therefore its
// colour.
E_EggType Event_EggDropPopup::ColourOfName(const std::string& name) {
  if (name.find("Red") != std::string::npos) return E_EggType::Red;
  if (name.find("Blue") != std::string::npos) return E_EggType::Blue;
  if (name.find("Purple") != std::string::npos) return E_EggType::Purple;
  return E_EggType::Rainbow;
}

Event_EggDropRewardViewRoot* Event_EggDropPopup::ViewOf(E_EggType colour) const {
  switch (colour) {
    case E_EggType::Red:
      return redEggView.TryGet();
    case E_EggType::Blue:
      return blueEggView.TryGet();
    case E_EggType::Purple:
      return purpleEggView.TryGet();
    case E_EggType::Rainbow:
      break;
  }
  return rainbowEggView.TryGet();
}

// ---- Creation, enabling, start

void Event_EggDropPopup::PlaceFarm() {
  eng::Transform* group = chickenGroup.TryGet();
  eng::Transform* farm = group ? group->Parent() : nullptr;
  if (!farm) return;
  const eng::Transform* holder = farm->Parent();
  const eng::Vector3 outer = holder ? holder->LossyScale() : eng::Vector3(1.f);
  // A zero on any axis would make the division below infinite; the farm then keeps its last
  // placement until a later frame brings a usable scale.
  if (outer.x == 0.f || outer.y == 0.f || outer.z == 0.f) return;
  farm->SetPosition(FARM_ORIGIN);
  farm->SetRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  // The inverse of the holder's world scale cancels it: under a holder scaled to 0.5 the farm gets
  // 2, and 0.5 * 2 = 1 in the world.
  farm->SetLocalScale({1.f / outer.x, 1.f / outer.y, 1.f / outer.z});
}

// Repeated each frame because the holder's scale can change after Awake, and the farm's world pose
// would change with it.
void Event_EggDropPopup::LateUpdate() { PlaceFarm(); }

void Event_EggDropPopup::Awake() {
  PopupRoot::Awake();
  PlaceFarm();
  // The record is keyed by container name, as is the clicked list, so names must be unique within
  // the group: of two equal names the later container would overwrite the earlier one's pose.
  chickenInitialStates.clear();
  eng::Transform* group = chickenGroup.TryGet();
  if (!group) return;
  for (const auto& child : group->GetGameObject().Children()) {
    eng::GameObject& container = *child;
    if (!IsContainer(container)) continue;
    ChickenContainerState state;
    state.containerTransform = StateOf(container.GetTransform());
    // The optional parts stay empty when there is no active chicken or no shadow, and the reset
    // then leaves those transforms alone.
    if (Event_EggDropChicken* chicken = ChickenIn(container, false)) {
      state.chickenTransform = StateOf(chicken->GetTransform());
      if (eng::Transform* shadow = chicken->GetTransform().Find("Shadow")) state.shadowTransform = StateOf(*shadow);
      if (eng::Transform* arrow = chicken->GetTransform().Find("Arrow"))
        state.arrowActive = arrow->GetGameObject().ActiveSelf();
    }
    chickenInitialStates[container.Name()] = state;
  }
}

void Event_EggDropPopup::OnEnable() {
  PopupRoot::OnEnable();
  // While a reset runs, the clicked list still holds the whole flock, so going on would hide
  // containers that are just being brought back.
  if (isResetting) return;
  ReturnAllEggs();
  isProcessingReward = false;
  // Covers a flock that was fully tapped but whose reset never reached its end: without this all
  // nine containers would be hidden below and nothing could be tapped.
  if (Event_EggDropUtils::GetClickedChickenCount() >= TOTAL_CHICKEN_COUNT) Event_EggDropUtils::ResetClickedChickens();
  if (!chickenClickDetector) return;
  // Resumes a half-finished flock: with four names in the clicked list, those four containers are
  // hidden and five stay.
  if (eng::Transform* group = chickenGroup.TryGet())
    for (const auto& child : group->GetGameObject().Children())
      if (IsContainer(*child) && Event_EggDropUtils::IsChickenClicked(child->Name())) child->SetActive(false);
}

void Event_EggDropPopup::Start() {
  PopupRoot::Start();
  if (SoundManager* sound = SoundManager::Instance()) {
    // The save has to come before the new track starts, so that the close listener can bring back
    // what was playing before.
    sound->SaveBgm();
    sound->PlayBgm(MUSIC, 0.f, true);
  }
  SetOnWillCloseListener([] {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySavedBgm();
  });
  const auto row = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  // The event's key doubles as the name of its item type; a key that does not parse leaves the
  // count label without a subscription.
  const std::optional<E_ItemType> item = row ? EnumTryParse<E_ItemType>(row->event_key) : std::nullopt;
  if (item)
    if (EventRecord* record = EventHelper::GetEventRecord(row->event_key)) {
      eng::Ref<eng::Text> label = myItemCountText;
      // The item is looked up by event and version, so id 12 at version 3 reads "12_v3". The
      // callback holds the label by reference and does nothing once it is gone.
      countSubscription_ =
          UserDataSystem::Current()
              .Reactive.GetEventItem(fmt::format("{0}_v{1}", record->EventId, record->EventVersion), *item)
              .Subscribe([label](const LargeNumber& count) {
                if (eng::Text* text = label.TryGet())
                  text->SetText(AlphabeticNotationExtension::ToAlphabetFrom100B(count));
              });
    }
  eng::Ref<Event_EggDropPopup> self(this);
  if (Event_EggDropChickenClickDetector* detector = chickenClickDetector.TryGet())
    detector->SetOnChickenClicked([self](eng::GameObject& chicken) {
      if (self) self->OnClickChicken(chicken);
    });
  // Each colour's pool ends up with three eggs: the template itself, which TakeEgg relies on being
  // first, and two copies.
  for (E_EggType colour : {E_EggType::Red, E_EggType::Blue, E_EggType::Purple, E_EggType::Rainbow}) {
    const eng::Ref<eng::GameObject>& templ = colour == E_EggType::Red      ? eggRed
                                             : colour == E_EggType::Blue   ? eggBlue
                                             : colour == E_EggType::Purple ? eggPurple
                                                                           : eggRainbow;
    eng::GameObject* egg = templ.TryGet();
    if (!egg) continue;
    auto& pool = PoolOf(colour);
    const eng::Vector3 scale = egg->GetTransform().LocalScale();
    // The resting scale is kept by instance id because the flights animate the scale, so it can't
    // be read back from an egg in motion.
    eggOriginalScales[egg->InstanceId()] = scale;
    pool.emplace_back(egg);
    egg->SetActive(false);
    for (int k = 1; k <= 2; ++k) {
      eng::GameObject& copy = eng::GameObject::Instantiate(*egg, egg->GetTransform().Parent());
      copy.SetName(fmt::format("{0}_{1}", egg->Name(), k));
      copy.GetTransform().SetLocalScale(scale);
      copy.SetActive(false);
      eggOriginalScales[copy.InstanceId()] = scale;
      pool.emplace_back(&copy);
    }
  }
  // The tick goes on while the popup is inactive, but the label is updated only when the popup is
  // active in the hierarchy.
  timer_ = eng::Observables::Interval(1.0).Subscribe([self](const long&) {
    if (self && self->GetGameObject().ActiveInHierarchy()) self->UpdateLeftTime();
  });
}

void Event_EggDropPopup::OnDestroy() {
  // Ends the item count and timer callbacks before the base class tears down.
  countSubscription_.Dispose();
  timer_.Dispose();
  PopupRoot::OnDestroy();
}

void Event_EggDropPopup::UpdateLeftTime() {
  const auto row = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  if (!row) {
    eng::Log::Warning("[EggDrop] Event data not found");
    return;
  }
  eng::Text* text = leftTimeText.TryGet();
  if (!text) return;
  EventRecord* record = EventHelper::GetEventRecord(row->event_key);
  text->SetText(record ? TimeLeftText::Format(record->EndDate - TimeSystem::GetCurTime()) : TimeLeftText::NO_TIME);
}

// ---- Eggs

void Event_EggDropPopup::ReturnAllEggs() {
  for (E_EggType colour : {E_EggType::Red, E_EggType::Blue, E_EggType::Purple, E_EggType::Rainbow})
    for (const auto& ref : PoolOf(colour))
      if (eng::GameObject* egg = ref.TryGet()) {
        eng::Transform& t = egg->GetTransform();
        // Running tweens must stop first, or they would overwrite the pose set below.
        eng::Tweens::KillAll(t);
        auto it = eggOriginalScales.find(egg->InstanceId());
        if (it != eggOriginalScales.end()) t.SetLocalScale(it->second);
        t.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
        t.SetLocalPosition(eng::Vector3(0.f));
        if (egg->ActiveInHierarchy()) egg->SetActive(false);
      }
}

// Returns an inactive egg and leaves it inactive; PlayEggAsync activates it only after its delay.
// Until then the egg still looks free, so a second call would return the same one. OnClickChicken
// prevents that by switching clicks off before it calls this.
eng::GameObject* Event_EggDropPopup::TakeEgg(E_EggType type) {
  auto& pool = PoolOf(type);
  for (const auto& ref : pool)
    if (eng::GameObject* egg = ref.TryGet(); egg && !egg->ActiveInHierarchy() && !egg->ActiveSelf()) return egg;
  // With every egg in use the pool grows by a clone of its first entry. An empty pool, as when the
  // template was not set, gives null.
  eng::GameObject* templ = pool.empty() ? nullptr : pool.front().TryGet();
  if (!templ) return nullptr;
  eng::GameObject& copy = eng::GameObject::Instantiate(*templ, templ->GetTransform().Parent());
  // The number is the pool's size before the new egg joins: a pool of three yields the suffix
  // "_Dynamic_3".
  copy.SetName(fmt::format("{0}_Dynamic_{1}", templ->Name(), pool.size()));
  // The recorded scale is preferred because the template may itself be in flight and scaled at
  // this moment.
  const eng::Vector3 scale = eggOriginalScales.count(templ->InstanceId()) ? eggOriginalScales[templ->InstanceId()]
                                                                          : templ->GetTransform().LocalScale();
  copy.GetTransform().SetLocalScale(scale);
  copy.SetActive(false);
  eggOriginalScales[copy.InstanceId()] = scale;
  pool.emplace_back(&copy);
  return &copy;
}

// ---- A tap

void Event_EggDropPopup::OnClickChicken(eng::GameObject& chickenObj) {
  // These guards come before anything is spent or marked, so a tap they turn away changes nothing.
  if (isProcessingReward || isResetting) return;
  if (!Event_EggDropUtils::Record()) return;
  eng::Transform* containerTransform = chickenObj.GetTransform().Parent();
  if (!containerTransform) return;
  // The container's name, not the chicken's, identifies the tap in the clicked list, in OnEnable
  // and in the reset.
  const std::string name = containerTransform->GetGameObject().Name();
  if (Event_EggDropUtils::IsChickenClicked(name)) return;
  UserDataSystem& uds = UserDataSystem::Current();
  const LargeNumber before = uds.GetItemCount(E_ItemType::Event_EggDrop);
  if (before <= LargeNumber::Zero()) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowLackItemPopup(E_ItemType::Event_EggDrop, 1);
    return;
  }
  Event_EggDropChickenClickDetector* detector = chickenClickDetector.TryGet();
  // Clicks stay off until the egg has popped out, so each early return from here on has to switch
  // them on again.
  if (detector) detector->SetIsClickEnabled(false);
  // A draw of 0.5 gives rainbow whatever the chicken; a draw of 0.9 falls through to the chicken's
  // name, and a name with neither "Red" nor "Blue" gives purple.
  const E_EggType pool = eng::Random::Value() <= RAINBOW_CHANCE                ? E_EggType::Rainbow
                         : chickenObj.Name().find("Red") != std::string::npos  ? E_EggType::Red
                         : chickenObj.Name().find("Blue") != std::string::npos ? E_EggType::Blue
                                                                               : E_EggType::Purple;
  // The egg is secured before the item is spent, so a pool that can't supply one costs the player
  // nothing.
  eng::GameObject* egg = TakeEgg(pool);
  if (!egg) {
    if (detector) detector->SetIsClickEnabled(true);
    return;
  }
  const E_EggType colour = ColourOfName(egg->Name());
  uds.SubItem(E_ItemType::Event_EggDrop, 1);
  // The spend is judged by its effect: from 5 items, a count of 4 goes on, while a count still at
  // 5 means the subtraction did not happen.
  if (uds.GetItemCount(E_ItemType::Event_EggDrop) >= before) {
    eng::Log::Warning("[EggDrop] The spend was refused: the tap is ignored");
    if (detector) detector->SetIsClickEnabled(true);
    return;
  }
  // Asked now, though the egg is counted only after its flight, so that further taps are blocked
  // for the whole time a reward-completing egg is in the air.
  if (Event_EggDropUtils::WillGetReward(colour, 1)) isProcessingReward = true;
  Event_EggDropUtils::AddClickedChicken(name);
  // Raised before the walk starts, since the branch without a chicken component calls OnWalkEnded
  // at once, which lowers it again.
  ++pendingAnimationCount;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlaySfx(fmt::format("sfx_event_chicken{0}", eng::Random::Range(1, 7)), 0.65f, 0.f, false);
  if (Event_EggDropChicken* chicken = chickenObj.GetComponent<Event_EggDropChicken>()) {
    eng::Ref<Event_EggDropChicken> chickenRef(chicken);
    eng::Ref<Event_EggDropPopup> self(this);
    chicken->Jump([chickenRef, self] {
      if (Event_EggDropChicken* c = chickenRef.TryGet())
        c->WalkAndDisappear([self] {
          if (self) self->OnWalkEnded();
        });
    });
  } else {
    OnWalkEnded();
  }
  PlatformHapticPlayer::PlayHapticFile("Chicken/chickenclick", 0.5f);
  const eng::Ref<Event_EggDropPopup> popupRef(this);
  const eng::Ref<eng::GameObject> eggRef(egg);
  // Taken by value now, because the chicken is moving away by the time the egg appears.
  const eng::Vector3 at = chickenObj.GetTransform().Position();
  PlayEggAsync(popupRef, eggRef, at, colour).Forget();
}

// Everything is held by reference and resolved again after each wait, because the popup or the egg
// may be destroyed while the flow is suspended. A missing one throws into the handler below, which
// leads on to the counting.
eng::Task<void> Event_EggDropPopup::PlayEggAsync(eng::Ref<Event_EggDropPopup> popup, eng::Ref<eng::GameObject> egg,
                                                 eng::Vector3 chickenPosition, E_EggType colour) {
  co_await eng::Delay(EGG_DELAY_SECONDS);
  eng::Ref<eng::Transform> formerParent;
  eng::Vector3 scale(1.f);
  bool counted = false;
  auto release = [&] {
    if (Event_EggDropPopup* p = popup.TryGet()) {
      if (Event_EggDropChickenClickDetector* d = p->chickenClickDetector.TryGet()) d->SetIsClickEnabled(true);
    }
  };
  try {
    Event_EggDropPopup* p = popup.TryGet();
    eng::GameObject* e = egg.TryGet();
    if (!p || !e) throw std::runtime_error("the popup or its egg is gone");
    eng::Transform& t = e->GetTransform();
    formerParent = t.Parent();
    auto found = p->eggOriginalScales.find(e->InstanceId());
    scale = found != p->eggOriginalScales.end() ? found->second : t.LocalScale();
    // Stays at (0, 0) without a detector, so the egg then appears at its parent's origin.
    eng::Vector2 local(0.f);
    if (Event_EggDropChickenClickDetector* d = p->chickenClickDetector.TryGet())
      d->WorldPositionToLocalPoint(chickenPosition, local);
    t.SetLocalPosition({local.x, local.y, 0.f});
    // Set to zero before activation, so the egg is not seen at full size before it pops.
    t.SetLocalScale(eng::Vector3(0.f));
    e->SetActive(true);
    eng::Sequence pop = eng::Tweens::NewSequence();
    // Grows from 0 to 1.2 times the resting scale in 0.2 s, then settles to 1 in 0.1 s.
    pop.Append(eng::Tweens::Scale(t, scale * 1.2f, 0.2f).SetEase(eng::Ease::OutBack))
        .Append(eng::Tweens::Scale(t, scale, 0.1f).SetEase(eng::Ease::InOutSine));
    pop.SetTarget(t);
    co_await pop.AwaitCompletion();
    // Clicks return about 0.42 s after the tap (0.12 s delay plus 0.3 s pop). The egg is active by
    // now, so TakeEgg will pass it over.
    release();

    // To the popup's centre, then to the colour's slot.
    p = popup.TryGet();
    e = egg.TryGet();
    if (!p || !e) throw std::runtime_error("the popup or its egg is gone");
    eng::Transform& root = p->GetTransform();
    // Under the popup's root, the anchored (0, 0) that the next tween aims for is measured against
    // the popup and not against the pool's parent.
    e->GetTransform().SetParent(&root, true);
    auto* rect = dynamic_cast<eng::RectTransform*>(&e->GetTransform());
    eng::Ref<eng::RectTransform> rectRef(rect);
    eng::Sequence centre = eng::Tweens::NewSequence();
    // An egg without a RectTransform skips the move and only scales and tilts.
    if (rect)
      centre.Append(eng::Tweens::To([rectRef] { return rectRef ? rectRef->AnchoredPosition() : eng::Vector2(0.f); },
                                    [rectRef](eng::Vector2 v) {
                                      if (eng::RectTransform* r = rectRef.TryGet()) r->SetAnchoredPosition(v);
                                    },
                                    eng::Vector2(0.f), 0.4f)
                        .SetEase(eng::Ease::OutCubic)
                        .SetTarget(e->GetTransform()));
    centre.Join(eng::Tweens::Scale(e->GetTransform(), scale * 1.3f, 0.4f).SetEase(eng::Ease::OutCubic));
    centre.Join(eng::Tweens::LocalRotate(e->GetTransform(), {0.f, 0.f, eng::Random::Range(-20.f, 20.f)}, 0.4f));
    centre.SetTarget(e->GetTransform());
    co_await centre.AwaitCompletion();
    co_await eng::Delay(0.2);

    p = popup.TryGet();
    e = egg.TryGet();
    if (!p || !e) throw std::runtime_error("the popup or its egg is gone");
    Event_EggDropRewardViewRoot* view = p->ViewOf(colour);
    if (!view)
      throw std::runtime_error(std::string("the ") + Event_EggDropUtils::ColourName(colour) + " view is missing");
    // With no free slot the egg skips this flight and is still returned and counted below.
    if (eng::GameObject* target = view->GetEmptySlot()) {
      eng::Transform& et = e->GetTransform();
      eng::Sequence flight = eng::Tweens::NewSequence();
      // The flight lasts 1 s: the move runs from 0 to 0.6 s with a shrink to 0.8 in its first 0.3
      // s, then the scale recovers by 0.7 s and the tilt unwinds until 1 s.
      flight.Append(eng::Tweens::Move(et, target->GetTransform().Position(), 0.6f).SetEase(eng::Ease::InOutCubic));
      flight.Insert(0.f, eng::Tweens::Scale(et, scale * 0.8f, 0.3f).SetEase(eng::Ease::InCubic));
      flight.Insert(0.6f, eng::Tweens::Scale(et, scale, 0.1f).SetEase(eng::Ease::OutCubic));
      flight.Insert(0.6f, eng::Tweens::LocalRotate(et, eng::Vector3(0.f), 0.4f));
      eng::Ref<eng::Transform> etRef(&et);
      flight.OnComplete([etRef, scale] {
        if (eng::Transform* live = etRef.TryGet()) {
          eng::Sequence punch = eng::Tweens::NewSequence();
          punch.Append(eng::Tweens::Scale(*live, scale * 0.9f, 0.1f).SetEase(eng::Ease::OutQuad))
              .Append(eng::Tweens::Scale(*live, scale * 1.1f, 0.15f).SetEase(eng::Ease::OutQuad))
              .Append(eng::Tweens::Scale(*live, scale, 0.1f).SetEase(eng::Ease::InOutQuad));
          punch.SetTarget(*live);
        }
      });
      flight.SetTarget(et);
      co_await flight.AwaitCompletion();
      co_await eng::Delay(0.1);
    }
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[EggDrop] The egg's flight failed (the egg is still counted): ");
  }
  // Back to its pool, then counted.
  if (eng::GameObject* e = egg.TryGet()) {
    eng::Transform& t = e->GetTransform();
    // The parent goes back first, because the local values set next are relative to it. It is
    // empty when the flight failed before it was noted.
    if (eng::Transform* parent = formerParent.TryGet()) t.SetParent(parent, false);
    t.SetLocalScale(scale);
    t.SetLocalRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
    t.SetLocalPosition(eng::Vector3(0.f));
    e->SetActive(false);
  }
  // A flight that failed before its pop ended never reached the first release, and clicks would
  // otherwise stay off.
  release();
  if (!counted) {
    counted = true;
    // Counted before the popup is looked up again, so a popup that is gone loses only the refresh.
    // The view reads the stored count, so UpdateUI has to follow this.
    Event_EggDropUtils::AddEgg(colour, 1);
  }
  Event_EggDropPopup* p = popup.TryGet();
  if (!p) co_return;
  if (Event_EggDropRewardViewRoot* view = p->ViewOf(colour)) view->UpdateUI();
  if (p->isProcessingReward) {
    co_await eng::Delay(REWARD_LOCK_SECONDS);
    if (Event_EggDropPopup* live = popup.TryGet()) live->isProcessingReward = false;
  }
}

// ---- The flock

void Event_EggDropPopup::OnWalkEnded() {
  // Called once per finished walk. The flock returns only when nine names are clicked and no walk
  // is pending: if the ninth chicken is tapped while the eighth still walks, the first call lowers
  // the count from 2 to 1 and returns, and the second brings it to 0 and starts the reset.
  pendingAnimationCount = std::max(0, pendingAnimationCount - 1);
  if (Event_EggDropUtils::GetClickedChickenCount() < TOTAL_CHICKEN_COUNT || pendingAnimationCount != 0) return;
  if (!chickenGroup) return;
  pendingAnimationCount = 0;
  // Set before the reset starts, so no tap can slip in between.
  isResetting = true;
  ReturnAllEggs();
  ResetFlockAsync().Forget();
}

eng::Task<void> Event_EggDropPopup::ResetFlockAsync() {
  // Clears the flag from a destructor, so it is dropped on each way out, an exception included. It
  // goes through a reference because the popup may be gone by then.
  struct ClearFlag {
    eng::Ref<Event_EggDropPopup> popup;
    ~ClearFlag() {
      if (Event_EggDropPopup* p = popup.TryGet()) p->isResetting = false;
    }
  } clear{eng::Ref<Event_EggDropPopup>(this)};
  // Collected as references up front, because the loop below suspends between containers and the
  // group's children could change meanwhile.
  std::vector<eng::Ref<eng::GameObject>> containers;
  if (eng::Transform* group = chickenGroup.TryGet())
    for (const auto& child : group->GetGameObject().Children())
      if (IsContainer(*child)) {
        containers.emplace_back(child.get());
        eng::Tweens::KillAll(child->GetTransform());
        if (Event_EggDropChicken* chicken = ChickenIn(*child, false)) eng::Tweens::KillAll(chicken->GetTransform());
      }
  co_await eng::Delay(0.05);
  for (const auto& ref : containers) {
    eng::GameObject* container = ref.TryGet();
    if (!container) continue;
    eng::Transform& ct = container->GetTransform();
    auto state = chickenInitialStates.find(container->Name());
    const bool known = state != chickenInitialStates.end();
    if (known) {
      ct.SetLocalPosition(state->second.containerTransform.localPosition);
      ct.SetLocalRotation(state->second.containerTransform.localRotation);
      // Starts from zero so that the container grows into view; its recorded scale is used as the
      // tween's target further down.
      ct.SetLocalScale(eng::Vector3(0.f));
      // Inactive chickens are included here, unlike in Awake, so one that was hidden meanwhile is
      // restored as well.
      if (Event_EggDropChicken* chicken = ChickenIn(*container, true); chicken && state->second.chickenTransform) {
        Apply(chicken->GetTransform(), *state->second.chickenTransform);
        if (eng::Transform* shadow = chicken->GetTransform().Find("Shadow"); shadow && state->second.shadowTransform)
          Apply(*shadow, *state->second.shadowTransform);
        if (eng::Transform* arrow = chicken->GetTransform().Find("Arrow"))
          arrow->GetGameObject().SetActive(state->second.arrowActive);
        chicken->isJumping = false;
        chicken->isWalkingAway = false;
        if (eng::Animator* a = chicken->animator.TryGet(); a && a->HasState("Idle")) a->Play("Idle");
      }
    }
    // Also done for a container without a recorded pose, which then reappears as it is, without
    // the growth.
    container->SetActive(true);
    if (known) {
      const eng::Vector3 full = state->second.containerTransform.localScale;
      eng::Sequence grow = eng::Tweens::NewSequence();
      // Overshoots to 1.2 times the full scale by 0.3 s and settles by 0.4 s, with a wobble around
      // z starting at the overshoot's peak.
      grow.Append(eng::Tweens::Scale(ct, full * 1.2f, 0.3f).SetEase(eng::Ease::OutBack))
          .Append(eng::Tweens::Scale(ct, full, 0.1f).SetEase(eng::Ease::InOutSine))
          .Insert(0.3f, eng::Tweens::PunchRotation(ct, {0.f, 0.f, 15.f}, 0.3f, 10, 0.5f));
      grow.SetTarget(ct);
    }
    // Staggers the containers. With nine of them the last starts at about 0.05 + 8 * 0.08 = 0.69
    // s.
    co_await eng::Delay(0.08);
  }
  // Lets the last container reach full size (about 1.09 s) before taps are accepted again (about
  // 1.17 s).
  co_await eng::Delay(0.4);
  // Cleared last, while isResetting still blocks taps. If the flow ends before this, the full list
  // stays and the next OnEnable clears it.
  Event_EggDropUtils::ResetClickedChickens();
}

eng::Vector2 Event_EggDropPopup::ConvertWorldToLocalPosition(const eng::RectTransform& sourceRect,
                                                             const eng::RectTransform& targetRect) const {
  const eng::Canvas* canvas = eng::Canvas::Of(GetGameObject());
  // The result is expressed in this parent's space, so a source without a rectangle as parent
  // gives (0, 0).
  const auto* parent = dynamic_cast<const eng::RectTransform*>(sourceRect.Parent());
  if (!canvas || !parent) return eng::Vector2(0.f);
  const eng::Camera* camera = canvas->RootCanvas().WorldCamera();
  const eng::Vector2 screen = eng::RectTransformUtility::WorldToScreenPoint(camera, targetRect.Position());
  eng::Vector2 local(0.f);
  if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen, camera, local))
    return eng::Vector2(0.f);
  return local;
}
