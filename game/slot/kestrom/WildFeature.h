#pragma once
// Wild symbols collected after each spin. Declared here as far as the controller's set-up starts
// it; the collection and the expanding variant belong to the feature itself.
#include "engine/core/Component.h"

namespace Kestrom {

class WildFeature : public eng::Component {
 public:
  // Called once by the controller's set-up when wilds are on.
  void InitStart() { OnStart(); }

 protected:
  virtual void OnStart() {}
};

}  // namespace Kestrom
