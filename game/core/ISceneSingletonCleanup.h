#pragma once
// A scene manager as its cleaner lists it.
class ISceneSingletonCleanup {
 public:
  virtual ~ISceneSingletonCleanup() = default;
  // Clears the manager's instance.
  virtual void ResetInstance() = 0;
};
