/*
 * Ties the drawing, the button and the win of one pay line together. InitStart makes the line
 * renderer and hooks up the button, whose clicks go to the lines controller, so it comes before
 * selection and display. FindWin fills win from the pay table, and the win text, the particles and
 * the win play all read that field. LineWinPlay and LineWinCancel share tweenId and
 * IsWinTweenComplete, which keep a second play from starting over a running one. The last two
 * methods turn the ray casters into a string of reel indices and back.
 */
#include "game/slot/kestrom/LineBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/ILineButton.h"
#include "game/slot/kestrom/ILineRenderer.h"
#include "game/slot/kestrom/LinesController.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace Kestrom {
namespace {

// An integer as the invariant culture reads it: surrounding blanks and a leading sign allowed.
bool ParseIndex(std::string piece, int& value) {
  size_t b = 0, e = piece.size();
  while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
  // std::from_chars reads a minus sign but not a plus, so a plus is stepped over here.
  if (b < e && piece[b] == '+') ++b;
  if (b == e) return false;
  const char* first = piece.data() + b;
  const char* last = piece.data() + e;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole piece must be used up: "12" passes, while "12x" stops at the x and is refused.
  return ec == std::errc() && ptr == last;
}

}  // namespace

// The ray casters are the only references a copy takes over. The others start empty in the copy
// and are filled by InitStart and LineFlashing.
void LineBehavior::RemapReferences(const eng::ObjectRemap& remap) {
  for (auto& rc : rayCasters) remap.Remap(rc);
}

void LineBehavior::InitStart(SlotController* slot_, LinesController* linesController_,
                             ILineRenderer* lineRendererPrefab, bool /*useLinesControllerMaterial*/) {
  slot = slot_;
  linesController = linesController_;
  if (lineRendererPrefab) {
    eng::GameObject& created = eng::GameObject::Instantiate(lineRendererPrefab->GetGameObject(), &GetTransform());
    created.GetTransform().SetLocalScale(eng::Vector3(1));
    created.GetTransform().SetLocalPosition(eng::Vector3(0));
    sLR = created.GetComponent<ILineRenderer>();
    if (ILineRenderer* r = sLR.TryGet(); r && linesController_) r->Create(*linesController_, *this);
  }
  win.reset();
  // On a repeated call the old button's listeners have to go before LineButton and the two ids are
  // overwritten; afterwards nothing could remove them, and one click would be handled twice.
  if (ILineButton* old = LineButton.TryGet()) {
    old->PointerDownEvent.Remove(buttonDownId_);
    ChangeSelectionEvent.Remove(refreshId_);
  }
  LineButton = GetGameObject().GetComponentInChildren<ILineButton>();
  if (ILineButton* button = LineButton.TryGet()) {
    buttonDownId_ = button->PointerDownEvent.Add([this](const eng::PointerEventData& e) { ButtonClickHandler(e); });
    // The listener sits in this line's own event but touches the button, so it holds a Ref and
    // skips a button that has been destroyed.
    eng::Ref<ILineButton> ref(button);
    refreshId_ = ChangeSelectionEvent.Add([ref](bool selected) {
      if (ILineButton* b = ref.TryGet()) b->Refresh(selected);
    });
  }
  IsWinTweenComplete = true;
}

void LineBehavior::OnDestroy() {
  if (ILineButton* button = LineButton.TryGet()) button->PointerDownEvent.Remove(buttonDownId_);
  ChangeSelectionEvent.Remove(refreshId_);
}

void LineBehavior::ButtonClickHandler(const eng::PointerEventData& /*tpea*/) {
  if (LinesController* lc = linesController.TryGet()) lc->LineButton_Click(this);
}

void LineBehavior::Select(bool burn, float burnDelay) {
  IsSelected = true;
  LineBurn(burn, burnDelay, nullptr);
  ChangeSelectionEvent.Invoke(true);
}

void LineBehavior::DeSelect() {
  IsSelected = false;
  LineBurn(false, 0, nullptr);
  ChangeSelectionEvent.Invoke(false);
}

// Without a line renderer there is nothing to burn, but the callback still runs, so a caller
// waiting for it is not left hanging.
void LineBehavior::LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack) {
  if (ILineRenderer* r = sLR.TryGet()) {
    r->LineBurn(burn, burnDelay, std::move(completeCallBack));
    return;
  }
  if (completeCallBack) completeCallBack();
}

void LineBehavior::SetLineVisible(bool visible) {
  if (ILineRenderer* r = sLR.TryGet()) r->SetLineVisible(visible);
}

eng::Vector3 LineBehavior::MiddlePosition() const {
  // A missing ray caster counts as standing at the line's own position, so the result is defined
  // even for gaps in the list.
  auto at = [this](size_t i) {
    const RayCaster* rc = i < rayCasters.size() ? rayCasters[i].TryGet() : nullptr;
    return rc ? rc->GetTransform().Position() : GetTransform().Position();
  };
  const size_t count = rayCasters.size();
  if (count == 0) return GetTransform().Position();
  // Five casters give the position of index 2; four give the point halfway between indices 1 and
  // 2.
  if (count % 2 == 1) return at(count / 2);
  return (at(count / 2 - 1) + at(count / 2)) * 0.5f;
}

void LineBehavior::LineFlashing(bool flashing) {
  if (ILineRenderer* r = sLR.TryGet()) r->LineFlashing(flashing);
  const LinesController* lc = linesController.TryGet();
  const eng::WorldText* textTemplate = lc ? lc->winTextPrefab.TryGet() : nullptr;
  // A win that brings free spins but no coins shows no text. The text object is made at the first
  // win shown and reused after that; in every other case it is only switched off, so a later win
  // finds it again.
  if (flashing && win && textTemplate && lc->showWinText && win->Pay() >= 1) {
    if (!winText) {
      eng::GameObject& created = eng::GameObject::Instantiate(textTemplate->GetGameObject(), MiddlePosition(),
                                                              eng::Quaternion(1, 0, 0, 0), &GetTransform());
      created.GetTransform().SetLocalScale(eng::Vector3(1));
      winText = created.GetComponent<eng::WorldText>();
    }
    if (eng::WorldText* text = winText.TryGet()) {
      text->GetGameObject().SetActive(true);
      text->SetText(std::to_string(win->Pay()));
    }
    return;
  }
  if (eng::WorldText* text = winText.TryGet()) text->GetGameObject().SetActive(false);
}

void LineBehavior::ShowWinSymbolsParticles(bool activate) {
  if (!win) return;
  const SlotController* s = slot.TryGet();
  eng::GameObject* particles = s ? s->particlesStars.TryGet() : nullptr;
  for (const auto& ref : win->Symbols())
    if (SlotSymbol* symbol = ref.TryGet()) symbol->ShowParticles(activate, particles);
}

void LineBehavior::LineWinPlay(const std::string& tag, float playTime,
                               std::function<void(const WinData*)> comleteCallBack) {
  // The callback gets null both when there is no win and when a play is still running, so a caller
  // cannot tell the two apart by the argument.
  if (!win || !IsWinTweenComplete) {
    if (comleteCallBack) comleteCallBack(nullptr);
    return;
  }
  IsWinTweenComplete = false;
  // The completion works on this shared copy, because ResetLineWinning or FindWin may clear or
  // replace win while the tween runs. The win objects are then still removed from the symbols that
  // got them.
  const std::shared_ptr<WinData> played = win;
  for (const auto& ref : played->Symbols())
    if (SlotSymbol* symbol = ref.TryGet()) symbol->ShowWinPrefab(tag);
  // The line may be destroyed before the tween ends. The Ref lets the completion skip the line's
  // flags then, while it still cleans up the symbols and calls back.
  eng::Ref<LineBehavior> self(this);
  tweenId = SimpleTween::Value(&GetGameObject(), 0.f, 1.f, playTime)
                .AddCompleteCallBack([self, played, cb = std::move(comleteCallBack)] {
                  if (LineBehavior* line = self.TryGet()) {
                    line->IsWinTweenComplete = true;
                    line->tweenId = -1;
                  }
                  for (const auto& ref : played->Symbols())
                    if (SlotSymbol* symbol = ref.TryGet()) symbol->DestroyWinObject();
                  if (cb) cb(played.get());
                })
                .ID();
}

void LineBehavior::LineWinCancel() {
  if (!win) return;
  for (const auto& ref : win->Symbols())
    if (SlotSymbol* symbol = ref.TryGet()) symbol->DestroyWinObject();
  // tweenId is -1 before the first play and again after a completed one, so there is nothing to
  // cancel in those cases.
  if (tweenId >= 0) SimpleTween::Cancel(tweenId, true);
  IsWinTweenComplete = true;
}

// Matches one pay table row against the symbols now under the ray casters, position by position.
// An entry of -1 accepts any symbol and leaves it out of the win: the row 3, 3, 3, -1, -1 on icons
// 3, 3, 3, 7, 1 gives a win of three symbols. A row shorter than the caster list never matches,
// entries beyond the list are ignored, and a missing caster or symbol fails the row unless its
// entry is -1.
std::shared_ptr<WinData> LineBehavior::GetPayLineWin(const PayLine& payLine) const {
  if (payLine.line.size() < rayCasters.size()) return nullptr;
  std::vector<eng::Ref<SlotSymbol>> symbols;
  for (size_t i = 0; i < rayCasters.size(); ++i) {
    const int entry = payLine.line[i];
    if (entry == -1) continue;
    const RayCaster* rc = rayCasters[i].TryGet();
    SlotSymbol* symbol = rc ? rc->GetSymbol() : nullptr;
    if (!symbol || symbol->IconID != entry) return nullptr;
    symbols.emplace_back(symbol);
  }
  return std::make_shared<WinData>(std::move(symbols), payLine.freeSpins, payLine.pay, payLine.payMult,
                                   payLine.freeSpinsMult, payLine.LineEvent);
}

void LineBehavior::FindWin(const std::vector<PayLine>& payTable) {
  win.reset();
  for (const PayLine& payLine : payTable) {
    std::shared_ptr<WinData> candidate = GetPayLineWin(payLine);
    if (!candidate) continue;
    // Either more coins or more free spins is enough to replace the kept win, so the order of the
    // table counts: after a win of 50 coins, one of 10 coins and 5 free spins takes its place. On
    // equal values the earlier row stays.
    if (!win || candidate->Pay() > win->Pay() || candidate->FreeSpins() > win->FreeSpins()) win = std::move(candidate);
  }
}

std::string LineBehavior::RaycastersIndexesToString() const {
  const SlotController* s = GetGameObject().GetComponentInParent<SlotController>(true);
  if (!s) return {};
  std::string out;
  for (size_t i = 0; i < rayCasters.size() && i < s->slotGroupsBeh.size(); ++i) {
    const RayCaster* rc = rayCasters[i].TryGet();
    const SlotGroupBehavior* reel = s->slotGroupsBeh[i].TryGet();
    // A missing caster or reel is written as -1 to keep the later entries in their places. Three
    // reels with the second caster missing could read "1;-1;0;".
    out += (rc && reel ? std::to_string(reel->GetRaycasterIndex(rc)) : std::string("-1")) + ";";
  }
  return out;
}

void LineBehavior::SetRaycastersFromString() {
  const std::string text = setRaycastersString;
  if (text.empty()) {
    eng::Log::Info("setRaycastersString: " + text + " - not falid");
    return;
  }
  std::vector<int> indexes;
  size_t start = 0;
  // Splits at each ";". For "1;0;2;" the pieces start at 0, 2 and 4; the last round starts at 6,
  // the text's length, finds an empty piece and adds nothing, so the closing ";" is harmless.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(';', start), text.size());
    int value = 0;
    // Pieces that are empty or not a number are dropped without a message of their own; they show
    // up as a wrong count below.
    if (end > start && ParseIndex(text.substr(start, end - start), value)) indexes.push_back(value);
    start = end + 1;
  }
  eng::Log::Info("indexes count from string : " + std::to_string(indexes.size()));

  const SlotController* s = GetGameObject().GetComponentInParent<SlotController>(true);
  if (!s) s = eng::GameObject::FindObjectOfType<SlotController>(true);
  // Without a controller the count is 0, which also keeps the loop below from touching the null
  // pointer.
  const size_t reels = s ? s->slotGroupsBeh.size() : 0;
  eng::Log::Info("slot groups count: " + std::to_string(reels));
  if (indexes.size() != reels) {
    eng::Log::Info("setRaycastersString: " + text + " - not falid");
    return;
  }
  std::vector<eng::Ref<RayCaster>> taken;
  for (size_t i = 0; i < reels; ++i) {
    const SlotGroupBehavior* reel = s->slotGroupsBeh[i].TryGet();
    const int index = indexes[i];
    if (reel && index >= 0 && index < static_cast<int>(reel->rayCasters.size()) &&
        reel->rayCasters[static_cast<size_t>(index)]) {
      taken.push_back(reel->rayCasters[static_cast<size_t>(index)]);
    } else {
      eng::Log::Info("not falid index : " + std::to_string(index));
    }
  }
  // All or nothing: one refused index leaves taken too short, and the line keeps the casters it
  // had.
  if (taken.size() == reels) rayCasters = std::move(taken);
}

}  // namespace Kestrom
