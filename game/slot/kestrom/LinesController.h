#pragma once
// The machine's pay lines: builds every combination of ray casters as lines when asked, keeps the
// lines below it in line-number order, and selects the first N of them whenever the controls change
// the number of selected lines (a selected line burns in; a deselected one goes out). Line buttons
// select up to their line, and the controls switch them on and off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"

#include <vector>

namespace Kestrom {

class SlotController;
class SlotControls;
class SlotPlayer;
class LineBehavior;
class ILineRenderer;
class RayCaster;

class LinesController : public eng::Component {
 public:
  eng::Ref<SlotController> slot;
  bool createAllPossibleLines = false;
  bool selectAllLines = true;
  eng::Ref<ILineRenderer> slotLineRendererPrefab;
  bool burnLinesAtStart = true;
  eng::Ref<eng::WorldText> winTextPrefab;
  bool showWinText = false;
  std::vector<eng::Ref<LineBehavior>> Lines;
  bool ControlActivity = true;
  eng::Ref<SlotControls> controls;
  float burnDelay = 0;

  int LinesCount() const { return static_cast<int>(Lines.size()); }
  static SlotPlayer* SPlayer();

  // Every choice of one ray caster per reel (1-based, 0 for a reel without any), the last reel
  // changing fastest.
  static std::vector<std::vector<int>> CreateRCCombos(const std::vector<int>& counts);
  LineBehavior& CreateLine(const std::vector<eng::Ref<RayCaster>>& raycasters, int number);
  void SetControlActivity(bool activity);
  void SelectFirstLine(bool burn);
  void SelectAllLines(bool burn);
  void LineButton_Click(LineBehavior* line);
  void HideAllLines();
  void ChangeSelectedLinesHandler(int newCount, bool burn);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int selectedLinesId_ = 0;
};

}  // namespace Kestrom
