#pragma once
// A progressive jackpot of a machine. It grows after every finished spin (a constant, or a
// percentage of its start amount), never falls below its start amount, keeps its amount in the
// preference store under MachineID + "_kx_slot_jackpot_" + name when the machine saves its data,
// and is won when exactly symbolsCount equal symbols are visible on the reels. The controls
// collect jackpots by name; the win controller asks each one to search for its win. Its win show
// lights its lamps and plays its coin fountains; cancelling the show turns them off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/CoinsFountain.h"
#include "game/slot/kestrom/LampController.h"
#include "game/slot/kestrom/Notification.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kestrom {

class SlotController;
class SlotSymbol;
class GuiController;
class WarningMessController;

enum class JackPotIncType { Const = 0, Percent = 1 };

class JackPot : public eng::Component {
 public:
  static constexpr const char* KEY_PART = "_kx_slot_jackpot_";

  ENG_CLONEABLE(JackPot)
  JackPot() = default;
  // A copy takes the settings, not the listeners, the amount or the live win display.
  JackPot(const JackPot& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // ---- Settings
  std::string jpName;
  eng::Ref<SlotController> slot;
  std::vector<eng::Ref<LampController>> lamps;
  std::vector<eng::Ref<CoinsFountain>> coinsFountains;
  std::vector<eng::Ref<eng::SpriteRenderer>> winRenderers;
  int jp_symbol_id = -1;  // -1: any icon
  int64_t startAmount = 0;
  JackPotIncType incType = JackPotIncType::Const;
  int64_t incValue = 1;
  int symbolsCount = 7;
  eng::Ref<eng::Text> titleText;
  eng::Ref<eng::WorldText> titleTextMesh;
  eng::Ref<eng::Text> amountText;
  eng::Ref<eng::WorldText> amountTextMesh;
  std::string coinsFormat = "0,0";
  // Prefab key of the win message window; empty: none.
  std::string jackPotWinPuPrefab;
  // Template of the win object shown under the jackpot; none: no object.
  eng::Ref<eng::GameObject> jackPotWinPrefab;

  // ---- State
  // The symbols of the current win; empty when there is none.
  std::vector<eng::Ref<SlotSymbol>> WinSymbols;
  Notification<int64_t> ChangeEvent;
  Notification<int64_t> LoadEvent;
  eng::Ref<eng::GameObject> jackPotWinGO;
  eng::Ref<WarningMessController> jackPotWinPu;
  // Scratch of the win search: visible symbols by icon id, ids in first-seen order.
  std::vector<std::pair<int, std::vector<eng::Ref<SlotSymbol>>>> sD;

  // ---- Properties
  int64_t Amount() const { return amount_; }
  const std::vector<eng::Ref<LampController>>& Lamps() const { return lamps; }
  const std::vector<eng::Ref<CoinsFountain>>& CoinsFoutains() const { return coinsFountains; }
  const std::vector<eng::Ref<eng::SpriteRenderer>>& WinRenderers() const { return winRenderers; }
  bool HaveWin() const { return static_cast<int>(WinSymbols.size()) == symbolsCount; }
  bool SaveData() const;
  std::string MachineID() const;
  std::string Prefix() const { return MachineID(); }
  // MachineID + "_kx_slot_jackpot_" + jpName (the object's name when jpName is empty).
  std::string SaveKey() const;
  static GuiController* MGUI();

  // ---- Operations
  // incValue at least 0, symbolsCount at least 1.
  void Validate();
  void Load();
  void RefreshOutput(int64_t newAmount);
  // One spin's growth.
  void Increase();
  void Add(int64_t count) { SetCount(Saturated(amount_, count)); }
  // The amount becomes max(startAmount, count); a change is stored and announced.
  void SetCount(int64_t count);
  void ResetAmount() { SetCount(startAmount); }

  void SearchWin();
  void ResetWin() { WinSymbols.clear(); }
  void WinShow();
  void WinCancel();
  // Every win symbol shows its win object for winTag and waits winShowTime; then the callback.
  void WinSymbolsPlay(const std::string& winTag, float winShowTime, std::function<void()> completeCallBack);
  void WinSymbolsPlayCancel();
  void ShowWinSymbolsParticles(bool activate);

  // The stored amount of a machine's jackpot, at least defaultValue.
  static int64_t GetJPAmount(const std::string& machine_id, const std::string& jp_name, int64_t defaultValue);
  // The amount as the display shows it with the given format (plain decimal for a bad format).
  static std::string FormatAmount(int64_t amount, const std::string& format);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static int64_t Saturated(int64_t a, int64_t b);
  // A delay of `time` seconds bound to the object, then the continuation.
  static void waitAction(eng::GameObject* g, float time, std::function<void()> next);
  void Unsubscribe();

  int64_t amount_ = 0;
  eng::Ref<SlotController> subscribedSlot_;
  int endSpinId_ = 0, changeId_ = 0, loadId_ = 0;
};

}  // namespace Kestrom
