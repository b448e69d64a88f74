#pragma once
// The label of the chosen roll multiplier ("x{0}"), set when it starts and every time it is
// enabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class CurrentDiceMultiplier : public eng::Component {
 public:
  eng::Ref<eng::Text> diceMultiplierText;

 protected:
  void Start() override { Refresh(); }
  void OnEnable() override { Refresh(); }

 private:
  void Refresh();
};
