#pragma once
// Base of components that repeat a check at a fixed interval of unscaled time (or every frame
// with an interval of 0). A derived check does its work and calls the base Check to go on; the
// checks end when the component is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Task.h"

class RootChecker : public eng::Component {
 public:
  ENG_CLONEABLE(RootChecker)
  RootChecker() = default;
  RootChecker(const RootChecker& other) : eng::Component(other), checkDelay(other.checkDelay) {}

  float checkDelay = 0.25f;  // seconds between checks

  // One check; the base schedules the next.
  virtual void Check();
  // Applies from the next scheduling on.
  void SetCheckDelay(float delay) { checkDelay = delay; }

 protected:
  void Start() override;

 private:
  eng::Task<void> ScheduleNext();
};
