#pragma once
// Turns SDL's events into the engine's input and application state: mouse buttons and touches
// become pointer events in screen pixels (origin at the lower left), the Escape key, the back key
// and the mouse's back button become the back key, other editing keys and typed text go to the
// event system, closing the window asks the engine to quit, and minimising (or losing focus, when
// asked) pauses the engine until the window is back. Pointer moves are merged within one batch
// of events.
#include "engine/core/Math.h"

#include <SDL.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Engine;

class SdlInput {
 public:
  SdlInput(Engine& engine, SDL_Window* window, bool pauseOnFocusLoss);

  void Handle(const SDL_Event& event);
  // Hands the events handled since the last call to the event system, in order.
  void Flush();

  // A point of the window (SDL's coordinates: points from the top left) in screen pixels.
  Vector2 ToScreen(float x, float y) const;

 private:
  struct Pointer {
    enum Kind { Down, Move, Up } kind;
    int id;
    Vector2 position;
  };
  struct Key {
    int key;  // eng::KeyCode, or -1 for the back key
  };
  struct Typed {
    std::string text;
  };
  using Action = std::variant<Pointer, Key, Typed>;

  void Queue(Pointer p);
  int FingerId(SDL_FingerID finger, bool allocate);
  void UpdatePause();
  void UpdateResolution();

  Engine& engine_;
  SDL_Window* window_;
  bool pauseOnFocusLoss_;
  bool minimized_ = false, focused_ = true, background_ = false;
  bool windowPaused_ = false;
  std::vector<Action> pending_;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace eng
