#pragma once
// A persistent manager as its cleaner lists it.
#include <string>

class ISingletonCleanup {
 public:
  virtual ~ISingletonCleanup() = default;
  // Destroys the manager's object and clears its instance.
  virtual void Cleanup() = 0;
  // The simple name of the manager's class.
  virtual std::string GetTypeName() const = 0;
};
