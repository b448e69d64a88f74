#pragma once
// The stage button of an event slot (the harvest, rank race and mini-game buttons): when it starts
// it binds to its slot's current event instance (only when the key names an item type and the
// instance has a record), refreshes its time label every second of unscaled time (the active
// window's end, "00:00" in the grace period and without a record) and on a click the stage allows
// opens the event: its popup "Popup_" + key, or for a Scene event its music and the scene
// key + "Scene" on the scene stack. A button that bound no key ignores clicks.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "game/core/E_EventType.h"
#include "game/core/E_ItemType.h"
#include "game/stage/StageButtonBase.h"

#include <string>

namespace eng {
class Button;
class Text;
}  // namespace eng
class EventRecord;

class EventHudBase : public StageButtonBase {
 public:
  static constexpr double UPDATE_SECONDS = 1.0;
  static constexpr float MUSIC_FADE_SECONDS = 0.5f;
  static constexpr const char* LEFT_TIME_TEXT_NAME = "LeftTimeText";
  // Where a button's labels stand under its 150 px badge: the time left on its tag, then the
  // event's counter (bar, count or rank); the stage HUD puts the name on a tag under them.
  static constexpr float TIME_TAG_Y = -92.f;
  static constexpr eng::Vector2 TIME_TAG_SIZE{132.f, 32.f};
  static constexpr float COUNTER_Y = -130.f;
  static constexpr float TAG_FONT_SIZE = 21.f;

  eng::Ref<eng::Button> button;
  eng::Ref<eng::Text> leftTimeText;

  const std::string& EventKey() const { return eventKey; }
  const std::string& FullEventId() const { return fullEventId; }
  E_EventType GetEventType() const { return eventType; }

  virtual void InitializeEvent();
  virtual void UpdateLeftTime();
  virtual void SetLeftTimeText(const std::string& text);

 protected:
  // The subclass sets eventType, then runs this (binds the button's click).
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ExecuteOnClick() override;
  virtual void OnEventInitialized(EventRecord& eventRecord, E_ItemType itemType) = 0;

  std::string eventKey;
  std::string fullEventId;
  E_EventType eventType = E_EventType::Event_Harvest;

 private:
  eng::Subscription timer_;
};
