/*
 * Runs the HUD button of the current event of one type: its countdown and what a tap opens. Awake
 * connects the button to OnClick; Start begins the refresh timer and calls InitializeEvent, which
 * stores the event's key and passes its record to OnEventInitialized. ExecuteOnClick depends on
 * that stored key, and opens a scene or a popup according to the event row.
 */
#include "game/hud/EventHudBase.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TimeLeftText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

void EventHudBase::Awake() {
  if (eng::Button* b = button.TryGet()) {
    eng::Ref<EventHudBase> self(this);
    b->onClick.AddListener([self] {
      // The listener holds a Ref and tests it, so a click after this component is gone does
      // nothing.
      if (self) self->OnClick();
    });
  }
}

void EventHudBase::Start() {
  eng::Ref<EventHudBase> self(this);
  timer_ = eng::Observables::Interval(UPDATE_SECONDS, eng::TimeKind::Unscaled).Subscribe([self](const long&) {
    // The timer keeps running while the object is hidden; only the refresh is skipped.
    if (self && self->GetGameObject().ActiveInHierarchy()) self->UpdateLeftTime();
  });
  InitializeEvent();
}

void EventHudBase::OnDestroy() { timer_.Dispose(); }

void EventHudBase::InitializeEvent() {
  std::shared_ptr<GameData::EventData> row = EventHelper::GetCurrentEvent(eventType, true);
  if (row) {
    // A key that names no item type leaves eventKey unset, so taps do nothing.
    if (std::optional<E_ItemType> item = EventHelper::ParseItemType(row->event_key)) {
      eventKey = row->event_key;
      if (EventRecord* record = EventHelper::GetEventRecord(eventKey)) {
        // Joins id and version, so id 12 in version 3 gives "12_v3".
        fullEventId = fmt::format("{0}_v{1}", record->EventId, record->EventVersion);
        OnEventInitialized(*record, *item);
      }
    }
  }
  // Runs whether or not an event was found, so the label starts with a time or NO_TIME.
  UpdateLeftTime();
}

void EventHudBase::UpdateLeftTime() {
  std::shared_ptr<GameData::EventData> row = EventHelper::GetCurrentEvent(eventType, true);
  const EventRecord* record = row ? EventHelper::GetEventRecord(row->event_key) : nullptr;
  SetLeftTimeText(record ? TimeLeftText::Format(record->EndDate - TimeSystem::GetCurTime())
                         : std::string(TimeLeftText::NO_TIME));
}

void EventHudBase::SetLeftTimeText(const std::string& text) {
  if (eng::Text* label = leftTimeText.TryGet()) label->SetText(text);
}

void EventHudBase::ExecuteOnClick() {
  if (eventKey.empty()) return;
  std::shared_ptr<GameData::EventData> row = EventHelper::GetCurrentEvent(eventType, true);
  if (!row) return;
  // For a key such as "CoinDrop" this plays "bgm_coindrop" and pushes "CoinDropScene": only the
  // music key is lowercased. Each manager may be absent, and then just its step is skipped.
  if (row->open_type == E_MiniGameOpenType::Scene) {
    std::string lower = eventKey;
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (SoundManager* sound = SoundManager::Instance()) {
      sound->StopBgm(MUSIC_FADE_SECONDS);
      sound->PlayBgm("bgm_" + lower, MUSIC_FADE_SECONDS, true);
    }
    if (SceneStackManager* scenes = SceneStackManager::Instance()) scenes->PushScene(eventKey + "Scene", true);
    return;
  }
  // Every other open type becomes a popup; Forget starts it without waiting for the result.
  if (PopupManager* popups = PopupManager::Instance()) popups->Add("Popup_" + eventKey, E_PopupType::Default).Forget();
}
