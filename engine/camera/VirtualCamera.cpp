/*
 * Implements following and priorities for virtual cameras, and the registry that picks the live
 * one. Enabling a camera registers it and gives it a fresh raise number, disabling takes it out,
 * and the live camera is worked out from the list at each call instead of being cached. Raise
 * numbers come from one growing counter, so they decide between equal priorities.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  // Without a registry the old number stays; enabling the camera assigns a new one in any case.
  if (auto* reg = Engine::Get().TryService<VirtualCameraRegistry>()) raiseOrder_ = reg->NextRaise();
}

void VirtualCamera::SetFieldOfView(float degrees) {
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(degrees > 0.f && degrees < 180.f))
    throw std::invalid_argument("VirtualCamera field of view must lie in (0, 180) degrees");
  fieldOfView_ = degrees;
}

void VirtualCamera::SetFollow(Transform* target) {
  follow_ = Ref<Transform>(target);
  // A camera at (1, 2, -5) and a target at (1, 0, 0) give the offset (0, 2, -5).
  if (target) followOffset_ = GetTransform().Position() - target->Position();
}

VirtualCamera* VirtualCamera::Live() { return Engine::Get().Service<VirtualCameraRegistry>().Live(); }

void VirtualCamera::OnEnable() {
  auto& reg = Engine::Get().Service<VirtualCameraRegistry>();
  reg.Add(*this);
  raiseOrder_ = reg.NextRaise();
}

void VirtualCamera::OnDisable() {
  if (auto* reg = Engine::Get().TryService<VirtualCameraRegistry>()) reg->Remove(*this);
}

void VirtualCamera::LateUpdate() { ApplyFollow(); }

void VirtualCamera::ApplyFollow() {
  if (Transform* target = follow_.TryGet()) GetTransform().SetPosition(target->Position() + followOffset_);
}

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
  Ref<VirtualCamera> ref(camera);
  if (std::find(cameras_.begin(), cameras_.end(), ref) == cameras_.end()) cameras_.push_back(ref);
}

void VirtualCameraRegistry::Remove(const VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& r) { return !r || r.TryGet() == &camera; });
}

VirtualCamera* VirtualCameraRegistry::Live() {
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r; });
  VirtualCamera* live = nullptr;
  for (const auto& r : cameras_) {
    VirtualCamera* c = r.TryGet();
    // Among priority 10 raised 3rd, priority 10 raised 7th and priority 5 raised 9th, the second
    // is live.
    if (!live || c->Priority() > live->Priority() ||
        (c->Priority() == live->Priority() && c->RaiseOrder() > live->RaiseOrder()))
      live = c;
  }
  return live;
}

}  // namespace eng
