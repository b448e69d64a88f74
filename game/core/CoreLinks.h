#pragma once
// The outlets through which the shared code reaches the layers above it, one set per engine
// (made on first use, destroyed with the engine, so every new engine starts unconnected). The
// owners above connect them: the game's services the player-data service and the analytics, the
// composition root the popup layer, the sprite atlases, the remote configuration, the events, the
// configuration texts, the rules of balancing and features that the player data uses and the
// table rows it looks up.
// An unconnected outlet is reported by its user (a log line, or the documented default).
#include "engine/ui/Sprite.h"
#include "game/core/ConfigKey.h"
#include "game/core/E_ItemType.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class Engine;
}

class IDataRows;
class IEventService;
class IGameAnalytics;
class IPlayerRules;
class IPopupPresenter;
class UserDataSystem;

class CoreLinks {
 public:
  explicit CoreLinks(eng::Engine&) {}
  CoreLinks(const CoreLinks&) = delete;
  CoreLinks& operator=(const CoreLinks&) = delete;

  // The running engine's links (made on first use). Get throws std::logic_error when no engine
  // runs; TryGet never makes them and gives null when no engine runs or nothing is connected yet.
  static CoreLinks& Get();
  static CoreLinks* TryGet();

  // The engine's player-data service, while its owner lives (set and cleared by the owner).
  UserDataSystem* userData = nullptr;
  std::shared_ptr<IGameAnalytics> analytics;
  std::shared_ptr<IPopupPresenter> popups;
  std::shared_ptr<IEventService> events;
  std::shared_ptr<IPlayerRules> rules;
  std::shared_ptr<IDataRows> rows;
  // Whether the remote configuration's last fetch put a key in group B.
  std::function<bool(const std::string& key)> isTargetB;
  // The configuration table's text of a key (empty when it has none).
  std::function<std::string(GameData::ConfigKey)> configText;
  // The item sprite of a (display) type and custom data.
  std::function<eng::SpritePtr(E_ItemType, const std::string& customData)> itemSprite;
};
