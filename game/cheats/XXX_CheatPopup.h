#pragma once
// The testers' cheat panel: a dark full-screen panel built in code on a canvas of its own, drawn
// over the HUD and every popup. A header with the title "치트 메뉴" and a close button, and a
// vertical scroll of twelve sections: star count, dice, slot symbols, raid jumps, items, game
// clock, card collection, boosters, events, data reset, unlock all, stage clear. Every command
// logs a "[Cheat] " line and reports in the toast at the bottom; every command catches its own
// failures (logged, toast "오류: " and the message). The clock line shows the game clock every
// frame. Closing shows the common reward popup of the items added while the panel was open.
//
// Lifecycle: built when the component is added (Awake), wired on its first frame (Start), ends
// with ClosePopup or with the scene that holds it. Timed steps (the toast, the restart after a
// data reset, the reload after an unlock-all) advance once per frame in scaled time; a new toast
// stops all of them. Only in testers' builds; opened through CheatPopupLauncher.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_BoostType.h"
#include "game/core/E_ItemType.h"
#include "game/data/E_SlotEventType.h"
#include "game/data/RewardData.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Button;
class CanvasGroup;
class Dropdown;
class GameObject;
class InputField;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

namespace GameData {
class SlotSymbolData;
}

class XXX_CheatPopup : public eng::Component {
 public:
  ENG_CLONEABLE(XXX_CheatPopup)
  XXX_CheatPopup() = default;
  XXX_CheatPopup(const XXX_CheatPopup&) = default;

  static constexpr const char* OBJECT_NAME = "XXX_CheatPopup";
  static constexpr float REFERENCE_WIDTH = 1080.f;
  static constexpr float REFERENCE_HEIGHT = 1920.f;
  // Above the popup layer's highest order on the "UI" sorting layer.
  static constexpr int SORTING_ORDER = 20000;
  static constexpr double TOAST_FADE_SECONDS = 0.3;
  static constexpr double TOAST_HOLD_SECONDS = 1.5;
  static constexpr double RESTART_DELAY_SECONDS = 1.0;
  static constexpr double UNLOCK_CLOSE_DELAY_SECONDS = 0.5;
  static constexpr double UNLOCK_RELOAD_DELAY_SECONDS = 0.1;
  static constexpr float MIN_BUTTON_HEIGHT = 100.f;
  static constexpr int UNLOCK_STAR_COUNT = 100;
  static inline const eng::Color DICE_PLAIN{0.25f, 0.25f, 0.3f, 0.9f};
  static inline const eng::Color DICE_CHOSEN{0.3f, 0.6f, 0.9f, 1.f};

  // On each dice number button: hands its click to the panel, while the panel lives.
  class DiceButtonHandler : public eng::Component {
   public:
    ENG_CLONEABLE(DiceButtonHandler)
    DiceButtonHandler() = default;
    DiceButtonHandler(const DiceButtonHandler&) = default;
    int diceValue = 0;
    bool isDice1 = true;
    eng::Ref<XXX_CheatPopup> cheatPopup;
    void Initialize(int value, bool dice1, XXX_CheatPopup* popup);
    void OnClick();

   protected:
    void Start() override;
  };

  // ---- Widgets (all inside the panel's own tree)
  std::array<eng::Ref<eng::Button>, 6> dice1Buttons, dice2Buttons;
  int selectedDice1 = 0, selectedDice2 = 0;
  eng::Ref<eng::Button> applyDiceButton, resetDiceButton;
  eng::Ref<eng::Dropdown> slot1Dropdown, slot2Dropdown, slot3Dropdown;
  eng::Ref<eng::Button> applySlotButton, resetSlotButton;
  eng::Ref<eng::Button> attackButton, stealButton;
  eng::Ref<eng::Dropdown> itemTypeDropdown;
  eng::Ref<eng::InputField> itemAmountInput;
  eng::Ref<eng::Button> addItemButton;
  eng::Ref<eng::InputField> starCountInput;
  eng::Ref<eng::Button> addStarButton, subStarButton;
  eng::Ref<eng::Text> starCountText;
  eng::Ref<eng::InputField> hourInput;
  eng::Ref<eng::Button> addHourButton, subHourButton;
  eng::Ref<eng::InputField> dayInput;
  eng::Ref<eng::Button> addDayButton, subDayButton;
  eng::Ref<eng::Text> currentTimeText;
  eng::Ref<eng::Dropdown> eventKeyDropdown;
  eng::Ref<eng::Button> activateEventButton;
  eng::Ref<eng::Text> eventStatusText;
  eng::Ref<eng::Button> addAllCardsButton, clearAllCardsButton;
  eng::Ref<eng::Text> collectionStatusText;
  eng::Ref<eng::Dropdown> boosterTypeDropdown;
  eng::Ref<eng::InputField> boosterDurationInput;
  eng::Ref<eng::Button> activateBoosterButton, deactivateBoosterButton;
  eng::Ref<eng::Text> boosterStatusText;
  eng::Ref<eng::Button> resetDataButton, unlockAllContentButton, clearStageButton;
  std::vector<E_ItemType> itemTypeList;
  std::vector<std::string> eventKeyList;
  std::vector<E_BoostType> boosterTypeList;
  std::vector<GameData::RewardData> addedRewards;
  eng::Ref<eng::GameObject> toastObj;
  eng::Ref<eng::Text> toastText;
  eng::Ref<eng::CanvasGroup> toastGroup;

  // ---- Frame
  void ShowToast(const std::string& message);
  void ClosePopup();
  // The timed step running now, for tests and the script: none, the toast, the restart, the reload.
  enum class TimedStep { None, Toast, Restart, UnlockReload };
  bool IsRunning(TimedStep step) const;

  // ---- Builders (sizes are width x height in canvas units)
  eng::RectTransform& CreateSectionPanel(eng::Transform& parent, const std::string& name);
  void CreateSectionTitle(eng::Transform& parent, const std::string& text);
  eng::RectTransform& CreateCenterRow(eng::Transform& parent, const std::string& name, float height);
  eng::RectTransform& CreateHorizontalRow(eng::Transform& parent, const std::string& name, float height);
  void CreateLabelInRow(eng::Transform& parent, const std::string& text, float width);
  eng::InputField& CreateInputFieldInRow(eng::Transform& parent, const std::string& placeholder, float width,
                                         float height);
  eng::Dropdown& CreateDropdownInRow(eng::Transform& parent, float width, float height);
  eng::Button& CreateButtonInRow(eng::Transform& parent, const std::string& text, float width, float height,
                                 eng::Color color);
  eng::Button& CreateDiceNumberButton(eng::Transform& parent, int number, float width, float height, int diceValue,
                                      bool isDice1);
  // A text with a fixed preferred size (the status and clock lines).
  eng::Text& CreateFixedText(eng::Transform& parent, const std::string& name, eng::Vector2 size, eng::Vector2 preferred,
                             float fontSize, eng::Color color, bool layoutSizes = true);

  // ---- Player data and clock
  void UpdateStarCountDisplay();
  void OnModifyStarCount(bool isAdd);
  void OnAddItemClicked();
  void OnModifyTime(bool isHour, bool isAdd);
  void UpdateCurrentTimeDisplay();
  void OnResetDataClicked();
  void OnUnlockAllContentClicked();

  // ---- Outcomes and features
  void LoadCurrentDiceSettings();
  void OnDice1ButtonClicked(int value);
  void OnDice2ButtonClicked(int value);
  void UpdateDiceButtonStates();
  void OnApplyDiceClicked();
  void OnResetDiceClicked();
  int FindSymbolIndex(int symbolValue) const;
  int GetSymbolValueFromIndex(int dropdownIndex) const;
  void LoadCurrentSlotSettings();
  void OnApplySlotClicked();
  void OnResetSlotClicked();
  void OnSceneTransitionClicked(E_SlotEventType eventType);
  eng::Task<void> HandleDirectSceneTransition(E_SlotEventType eventType);
  void UpdateCollectionStatus();
  void OnAddAllCardsClicked();
  void OnClearAllCardsClicked();
  void UpdateBoosterStatus();
  void OnBoosterDropdownChanged(int index);
  void OnActivateBoosterClicked();
  void OnDeactivateBoosterClicked();
  void UpdateEventStatus();
  void OnEventDropdownChanged(int index);
  void OnActivateEventClicked();
  void OnClearStageClicked();

  // The slot symbol rows in dropdown order (by symbol, equal symbols in table order).
  static std::vector<std::shared_ptr<const GameData::SlotSymbolData>> OrderedSymbols();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BuildUI();
  void BuildToast(eng::Transform& canvas);
  // Sections, in the order they are built and wired.
  void BuildStarCountSection(eng::Transform& content);
  void BuildDiceSection(eng::Transform& content);
  void BuildSlotSection(eng::Transform& content);
  void BuildSceneTransitionSection(eng::Transform& content);
  void BuildItemSection(eng::Transform& content);
  void BuildTimeSection(eng::Transform& content);
  void BuildCollectionSection(eng::Transform& content);
  void BuildBoosterSection(eng::Transform& content);
  void BuildEventSection(eng::Transform& content);
  void BuildResetDataSection(eng::Transform& content);
  void BuildUnlockAllSection(eng::Transform& content);
  void BuildClearStageSection(eng::Transform& content);
  void WirePlayerData();
  void WireOutcomes();
  void FillItemTypes();
  void FillSlotOptions();
  void FillBoosterTypes();
  void FillEventKeys();
  // The dropdown's entries become `texts`, the first one chosen.
  static void SetEntries(const eng::Ref<eng::Dropdown>& dropdown, const std::vector<std::string>& texts);
  // Adds a click listener that runs while the panel lives.
  void OnClick(const eng::Ref<eng::Button>& button, std::function<void(XXX_CheatPopup&)> handler);
  // Runs a command: a failure is logged with `errorLog` and toasted.
  void Guard(const char* errorLog, const std::function<void()>& command);
  void StopTimedSteps();
  void AdvanceToast(double dt);
  static void ReloadActiveScene();

  int toastPhase_ = 0;  // 0 hidden, 1 fade in, 2 hold, 3 fade out
  double toastElapsed_ = 0;
  TimedStep pending_ = TimedStep::None;  // the restart or the reload waiting
  double pendingElapsed_ = 0;
  bool closed_ = false;
};
