#pragma once
// The machine's pay lines, as far as the controls reach them: how many lines there are, selecting
// them all and switching their touch targets on or off. The lines themselves (creation, ordering,
// selection with burn, flashing) belong to the lines controller.
#include "engine/core/Component.h"

namespace Kestrom {

class LinesController : public eng::Component {
 public:
  // The number of pay lines; a stand-in count until the lines are built from the scene.
  int linesCount = 1;
  bool ControlActivity = true;

  int LinesCount() const { return linesCount; }
  void SelectAllLines(bool /*burn*/) {}
  void SetControlActivity(bool activity) { ControlActivity = activity; }
};

}  // namespace Kestrom
