/*
 * Sets up the pay lines and keeps their selection in step with the controls. Start subscribes to
 * the controls, builds the lines if asked, sorts and initialises them, and only then asks for a
 * first selection. Neither that request nor a button click selects lines directly: both set a
 * count on the controls, and ChangeSelectedLinesHandler applies the count when their event
 * arrives. The order of Lines therefore decides which lines a count covers.
 */
#include "game/slot/kestrom/LinesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/ILineButton.h"
#include "game/slot/kestrom/ILineRenderer.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotPlayer.h"

#include <algorithm>

namespace Kestrom {

SlotPlayer* LinesController::SPlayer() { return SlotPlayer::Instance(); }

void LinesController::Start() {
  SlotController* s = slot.TryGet();
  controls = s ? s->controls : eng::Ref<SlotControls>();
  if (SlotControls* c = controls.TryGet())
    selectedLinesId_ =
        c->ChangeSelectedLinesEvent.Add([this](int n, bool burn) { ChangeSelectedLinesHandler(n, burn); });

  if (createAllPossibleLines && s) {
    // The objects are gathered as Refs before any is destroyed, since destroying one may take a
    // nested line with it; TryGet then skips that one.
    std::vector<eng::Ref<eng::GameObject>> old;
    for (LineBehavior* line : GetGameObject().GetComponentsInChildren<LineBehavior>(true))
      old.emplace_back(&line->GetGameObject());
    // The old lines must be gone at once, because the search further down collects every line
    // below this object and would pick them up along with the new ones.
    for (const auto& go : old)
      if (eng::GameObject* o = go.TryGet()) eng::DestroyImmediate(o);
    std::vector<int> counts;
    for (const auto& ref : s->slotGroupsBeh) {
      const SlotGroupBehavior* reel = ref.TryGet();
      counts.push_back(reel ? static_cast<int>(reel->rayCasters.size()) : 0);
    }
    const std::vector<std::vector<int>> combos = CreateRCCombos(counts);
    for (size_t k = 0; k < combos.size(); ++k) {
      std::vector<eng::Ref<RayCaster>> casters;
      for (size_t r = 0; r < combos[k].size(); ++r) {
        // Combination entries are 1-based, so 2 means the caster at index 1. A 0 marks a reel
        // without casters and becomes an empty Ref, which keeps one entry per reel.
        const int c = combos[k][r];
        const SlotGroupBehavior* reel = s->slotGroupsBeh[r].TryGet();
        casters.push_back(c > 0 && reel ? reel->rayCasters[static_cast<size_t>(c - 1)] : eng::Ref<RayCaster>());
      }
      CreateLine(casters, static_cast<int>(k) + 1);
    }
  }

  std::vector<LineBehavior*> found = GetGameObject().GetComponentsInChildren<LineBehavior>(true);
  // A stable sort leaves lines with equal numbers in the order they were found.
  std::stable_sort(found.begin(), found.end(),
                   [](const LineBehavior* a, const LineBehavior* b) { return a->number < b->number; });
  Lines.assign(found.begin(), found.end());
  // Each line needs its renderer and button listener before the selection below, or the first burn
  // and button refresh would have nothing to act on.
  for (LineBehavior* line : found) line->InitStart(s, this, slotLineRendererPrefab.TryGet(), false);

  if (selectAllLines)
    SelectAllLines(burnLinesAtStart);
  else
    SelectFirstLine(burnLinesAtStart);
}

void LinesController::OnDestroy() {
  if (SlotControls* c = controls.TryGet()) c->ChangeSelectedLinesEvent.Remove(selectedLinesId_);
}

// Counts up like an odometer: the rightmost reel that can still advance goes up by one and the
// reels after it return to 1. Counts 2, 0, 2 give 1-0-1, 1-0-2, 2-0-1 and 2-0-2. The result's size
// is the product of the counts above zero, so five reels of three casters make 243 lines. An empty
// list gives one empty combination.
std::vector<std::vector<int>> LinesController::CreateRCCombos(const std::vector<int>& counts) {
  std::vector<std::vector<int>> combos;
  std::vector<int> combo(counts.size());
  for (size_t r = 0; r < counts.size(); ++r) combo[r] = counts[r] > 0 ? 1 : 0;
  combos.push_back(combo);
  for (;;) {
    int changed = -1;
    for (int r = static_cast<int>(counts.size()) - 1; r >= 0; --r) {
      const auto i = static_cast<size_t>(r);
      if (combo[i] >= 1 && combo[i] < counts[i]) {
        changed = r;
        break;
      }
    }
    if (changed < 0) break;
    ++combo[static_cast<size_t>(changed)];
    for (size_t r = static_cast<size_t>(changed) + 1; r < combo.size(); ++r)
      if (combo[r] >= 1) combo[r] = 1;
    combos.push_back(combo);
  }
  return combos;
}

LineBehavior& LinesController::CreateLine(const std::vector<eng::Ref<RayCaster>>& raycasters, int number) {
  eng::GameObject& go = eng::GameObject::Create("Line " + std::to_string(number), &GetTransform());
  auto& line = go.AddComponent<LineBehavior>();
  line.rayCasters = raycasters;
  line.number = number;
  return line;
}

void LinesController::SetControlActivity(bool activity) {
  ControlActivity = activity;
  for (ILineButton* button : GetGameObject().GetComponentsInChildren<ILineButton>(true))
    button->interactable = activity;
}

void LinesController::SelectFirstLine(bool burn) {
  if (SlotControls* c = controls.TryGet()) c->SetSelectedLinesCount(1, burn);
}

void LinesController::SelectAllLines(bool burn) {
  SlotControls* c = controls.TryGet();
  // With generated lines, a selection the controls already hold is kept and not widened to all
  // lines.
  if (createAllPossibleLines && c && c->AnyLineSelected()) return;
  if (!Lines.empty() && c) c->SetSelectedLinesCount(LinesCount(), burn);
}

void LinesController::LineButton_Click(LineBehavior* line) {
  SlotControls* c = controls.TryGet();
  const ILineButton* button = line ? line->LineButton.TryGet() : nullptr;
  if (!button || !c || !button->interactable) return;
  c->SetSelectedLinesCount(line->IsSelected ? line->number - 1 : line->number, true);
}

// Only the display changes here: IsSelected stays as it was, and so does the count in the
// controls.
void LinesController::HideAllLines() {
  for (const auto& ref : Lines)
    if (LineBehavior* line = ref.TryGet()) {
      line->LineFlashing(false);
      line->LineBurn(false, 0, nullptr);
    }
}

void LinesController::ChangeSelectedLinesHandler(int newCount, bool burn) {
  // The count may exceed the lines that exist, so it is capped. Lines already in the right state
  // are left alone: going from 3 to 5 burns in only the fourth and fifth.
  const int n = std::min(newCount, LinesCount());
  for (int i = 0; i < LinesCount(); ++i) {
    LineBehavior* line = Lines[static_cast<size_t>(i)].TryGet();
    if (!line) continue;
    if (i < n && !line->IsSelected)
      line->Select(burn, burnDelay);
    else if (i >= n && line->IsSelected)
      line->DeSelect();
  }
}

}  // namespace Kestrom
