#pragma once
// One pay line: one ray caster per reel, its drawing (a line renderer), its optional line button,
// the win it carries after a spin and the display of that win (flashing with the win amount,
// win objects on its symbols for a while).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/PayLine.h"
#include "game/slot/kestrom/WinData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class RayCaster;
class SlotController;
class LinesController;
class ILineRenderer;
class ILineButton;

class LineBehavior : public eng::Component {
 public:
  ENG_CLONEABLE(LineBehavior)
  LineBehavior() = default;
  // A copy takes the settings, not the listeners, the win or the made objects.
  LineBehavior(const LineBehavior& other)
      : eng::Component(other),
        number(other.number),
        rayCasters(other.rayCasters),
        lineInfoColor(other.lineInfoColor),
        lineInfoBGColor(other.lineInfoBGColor),
        getRaycastersString(other.getRaycastersString),
        setRaycastersString(other.setRaycastersString) {}

  int number = 0;
  std::vector<eng::Ref<RayCaster>> rayCasters;
  std::shared_ptr<WinData> win;
  eng::Color lineInfoColor = eng::Color::White();
  eng::Color lineInfoBGColor = eng::Color::White();
  Notification<bool> ChangeSelectionEvent;
  std::string getRaycastersString;
  std::string setRaycastersString;
  eng::Ref<LinesController> linesController;
  eng::Ref<eng::WorldText> winText;
  eng::Ref<ILineRenderer> sLR;
  eng::Ref<SlotController> slot;
  eng::Ref<ILineButton> LineButton;
  bool IsSelected = false;
  bool IsWinTweenComplete = true;
  int tweenId = -1;

  bool IsWinningLine() const { return static_cast<bool>(win); }
  int WonSpins() const { return win ? win->FreeSpins() : 0; }
  int WonCoins() const { return win ? win->Pay() : 0; }

  void InitStart(SlotController* slot_, LinesController* linesController_, ILineRenderer* lineRendererPrefab,
                 bool useLinesControllerMaterial);
  void ButtonClickHandler(const eng::PointerEventData& tpea);
  void Select(bool burn, float burnDelay);
  void DeSelect();
  void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack);
  void SetLineVisible(bool visible);
  void LineFlashing(bool flashing);
  void ResetLineWinning() { win.reset(); }
  void ShowWinSymbolsParticles(bool activate);
  // Shows the win objects on the win's symbols for playTime seconds, then removes them and calls
  // back with the win; without a win, or while a play runs, calls back at once with none.
  void LineWinPlay(const std::string& tag, float playTime, std::function<void(const WinData*)> comleteCallBack);
  // Ends a running play now (its completion runs).
  void LineWinCancel();
  // The best win of the pay table on this line (more coins, or more free spins, than the last
  // one kept), or none.
  void FindWin(const std::vector<PayLine>& payTable);
  std::shared_ptr<WinData> GetPayLineWin(const PayLine& payLine) const;

  // Authoring: the ray casters' indices within their reels, each followed by ";".
  std::string RaycastersIndexesToString() const;
  // Authoring: takes the ray casters named by setRaycastersString (one index per reel).
  void SetRaycastersFromString();

 protected:
  void OnDestroy() override;
  void RemapReferences(const eng::ObjectRemap& remap) override;

 private:
  // Where the win text stands: at the middle ray caster, or midway between the two middle ones.
  eng::Vector3 MiddlePosition() const;

  int buttonDownId_ = 0, refreshId_ = 0;
};

}  // namespace Kestrom
