#pragma once
// The package-wide event hub: a machine's spin, win and won coins by machine name, jackpot changes,
// and common handlers by id. One hub per running engine, so every new engine starts with none.
#include "engine/core/Engine.h"
#include "game/slot/kestrom/Notification.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Kestrom {

class GameEvents {
 public:
  using MachineEvent = Notification<const std::string&>;
  using CoinsEvent = Notification<const std::string&, int>;
  using JackpotEvent = Notification<const std::string&, const std::string&, int64_t>;

  static MachineEvent& SpinEvent() { return Hub().spinEvent; }
  static MachineEvent& WinEvent() { return Hub().winEvent; }
  static CoinsEvent& WinCoinsEvent() { return Hub().winCoinsEvent; }
  // (machine, jackpot name, amount)
  static JackpotEvent& ChangeJackpotEvent() { return Hub().changeJackpotEvent; }
  static std::map<int, std::function<void()>>& CommonEvents() { return Hub().commonEvents; }

  struct State {
    explicit State(eng::Engine&) {}
    MachineEvent spinEvent, winEvent;
    CoinsEvent winCoinsEvent;
    JackpotEvent changeJackpotEvent;
    std::map<int, std::function<void()>> commonEvents;
  };

 private:
  static State& Hub() { return eng::Engine::Get().Service<State>(); }
};

}  // namespace Kestrom
