#pragma once
// Helpers of the win-side tests: a line renderer that records what the lines ask of it, and a
// machine with pay lines through its probes.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/LinesController.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WinController.h"
#include "game/slot_tools/SlotLineRenderer.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace win_test {

// Every call, as "<line number> flash 1", "<n> burn 1", "<n> visible 0", into a shared journal.
class RecordingLineRenderer : public Kestrom::SlotLineRenderer {
 public:
  ENG_CLONEABLE(RecordingLineRenderer)
  RecordingLineRenderer() = default;
  RecordingLineRenderer(const RecordingLineRenderer& other) : SlotLineRenderer(other), journal(other.journal) {}

  void LineFlashing(bool flashing) override { Note("flash", flashing); }
  void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack) override {
    Note("burn", burn);
    SlotLineRenderer::LineBurn(burn, burnDelay, std::move(completeCallBack));
  }
  void SetLineVisible(bool visible) override { Note("visible", visible); }

  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();

 private:
  void Note(const char* what, bool on) {
    const Kestrom::LineBehavior* line = lineBehavior.TryGet();
    journal->push_back(std::to_string(line ? line->number : 0) + " " + what + " " + (on ? "1" : "0"));
  }
};

class WinMachineTest : public slot_machine_test::SlotMachineTest {
 protected:
  // A renderer template (inactive) whose journal the test reads.
  RecordingLineRenderer& RendererTemplate() {
    eng::GameObject& holder = eng::GameObject::Create("Templates");
    holder.SetActive(false);
    auto& r = eng::GameObject::Create("LineRenderer", &holder.GetTransform()).AddComponent<RecordingLineRenderer>();
    journal = r.journal;
    return r;
  }
  // A lines controller on the machine with one line per probe row (line n through row n - 1),
  // wired to the controls and the win controller. The machine must not have started yet.
  Kestrom::LinesController& AddRowLines(Kestrom::SlotController& s, int rows = 3) {
    eng::GameObject& go = eng::GameObject::Create("Lines", &s.GetTransform());
    auto& lc = go.AddComponent<Kestrom::LinesController>();
    lc.slot = &s;
    lc.slotLineRendererPrefab = &RendererTemplate();
    for (int row = 0; row < rows; ++row) {
      std::vector<eng::Ref<Kestrom::RayCaster>> casters;
      for (const auto& reel : s.slotGroupsBeh) casters.push_back(reel->rayCasters[static_cast<size_t>(row)]);
      lc.CreateLine(casters, row + 1);
    }
    s.controls->linesController = &lc;
    s.winController->linesController = &lc;
    return lc;
  }
  Kestrom::LineBehavior& Line(Kestrom::LinesController& lc, int number) const {
    return *lc.Lines[static_cast<size_t>(number - 1)];
  }
  // The symbols a line's probes show now.
  static std::vector<eng::Ref<Kestrom::SlotSymbol>> SymbolsOf(const Kestrom::LineBehavior& line) {
    std::vector<eng::Ref<Kestrom::SlotSymbol>> out;
    for (const auto& rc : line.rayCasters) out.emplace_back(rc->GetSymbol());
    return out;
  }
  // Gives a line a win on the symbols it shows.
  static void GiveWin(Kestrom::LineBehavior& line, int pay, int freeSpins = 0, int payMult = 1, int freeSpinsMult = 1,
                      Kestrom::WinEventPtr event = nullptr) {
    line.win =
        std::make_shared<Kestrom::WinData>(SymbolsOf(line), freeSpins, pay, payMult, freeSpinsMult, std::move(event));
  }
  size_t Count(const std::string& entry) const {
    size_t n = 0;
    for (const auto& e : *journal) n += e == entry ? 1 : 0;
    return n;
  }

  std::shared_ptr<std::vector<std::string>> journal;
};

}  // namespace win_test
