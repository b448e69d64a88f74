#pragma once
// Controls a whole UI subtree: its alpha, whether its selectables are interactable, and whether
// its graphics can be hit by pointer events. Groups combine with the groups above them unless
// one ignores its parents.
#include "engine/ui/UIBehaviour.h"

namespace eng {

class GameObject;

class CanvasGroup : public UIBehaviour {
 public:
  ENG_CLONEABLE(CanvasGroup)
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  float Alpha() const { return alpha_; }
  // Clamped to [0, 1].
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value);

  // Product of the alphas of the enabled groups at and above the object.
  static float EffectiveAlpha(const GameObject& go);
  // Whether every enabled group at and above the object allows interaction.
  static bool AllowsInteraction(const GameObject& go);

 protected:
  void OnEnable() override { NotifySelectables(); }
  void OnDisable() override { NotifySelectables(); }

 private:
  void NotifySelectables();

  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace eng
