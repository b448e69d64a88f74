#include "game/slot_tools/RTPAdj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/CollectionExtension.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot_tools/RTPCalc.h"

namespace Kestrom {
namespace {

std::string FileName(const eng::TextAsset& file) { return file.path.empty() ? file.key : file.path.string(); }

// Reads one window file into `list` and logs its count; a file that is not a window list logs
// what is wrong and leaves the list empty.
template <class R>
void Load(const std::shared_ptr<const eng::TextAsset>& file, const char* setting, const char* countLog,
          std::vector<R>& list) {
  list.clear();
  std::string error;
  if (!R::ListFromJson(file->text, list, error)) {
    eng::Log::Error("pCalc.{0}: {1}: {2}", setting, FileName(*file), error);
    return;
  }
  eng::Log::Info(countLog + std::to_string(list.size()));
}

}  // namespace

template <class R>
std::vector<int> RTPAdj::Pick(const std::vector<R>& list) const {
  if (list.empty()) return fromController;
  // A copy: the caller may change it without touching the record.
  return CollectionExtension::GetRandomPos(list).rP;
}

void RTPAdj::Start() {
  const RTPCalc* pCalc = GetComponent<RTPCalc>();
  if (!pCalc || !pCalc->IsActiveAndEnabled()) return;
  SlotController* controller = GetComponent<SlotController>();

  if (pCalc->loosesFile)
    Load(pCalc->loosesFile, "loosesJson", "looseSlotWindows.Count: ", looseSlotWindows);
  else
    eng::Log::Error("pCalc.loosesJson failed");
  if (pCalc->winsFile)
    Load(pCalc->winsFile, "winsJson", "winSlotWindows.Count: ", winSlotWindows);
  else
    eng::Log::Error("pCalc.winsJson failed");
  if (pCalc->winsScatterFile)
    Load(pCalc->winsScatterFile, "winsScatterJson", "winScatterSlotWindows.Count: ", winScatterSlotWindows);
  if (pCalc->winsJPFile) Load(pCalc->winsJPFile, "winsJPJson", "winJPSlotWindows.Count: ", winJPSlotWindows);

  if (controller) {
    controller_ = controller;
    payoutListener_ = controller->EndCalcPayoutEvent.Add([this](float payout) { lastPayOut = payout; });
  }
}

void RTPAdj::OnDestroy() {
  if (SlotController* c = controller_.TryGet()) c->EndCalcPayoutEvent.Remove(payoutListener_);
  controller_ = nullptr;
}

std::vector<int> RTPAdj::GetNextPositions(const std::vector<int>& fromController_) {
  fromController = fromController_;
  switch (adjMode) {
    case ADJUSTMODE::SCATTERWINS:
      return GetScatterWinReelsPositions();
    case ADJUSTMODE::WINS:
      return GetWinReelsPositions();
    case ADJUSTMODE::LOSSES:
      return GetLooseReelsPositions();
    case ADJUSTMODE::JPWINS:
      return GetJPWinReelsPositions();
    case ADJUSTMODE::AUTO:
      // A payout that is not a number is not below the target.
      return lastPayOut < payOut ? GetWinReelsPositions() : GetLooseReelsPositions();
    case ADJUSTMODE::FULLRANDOM:
    default:
      return fromController;
  }
}

}  // namespace Kestrom
