/*
 * Acts on window and application events at once, but converts pointer, key and text events and
 * stores them in pending_. Flush then replays the stored ones to the event system in the order
 * they came, so it belongs after the Handle calls of a batch. Finger ids outlive a batch, because
 * a touch can last over many of them.
 */
#include "engine/render/SdlInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

#include <algorithm>

namespace eng {

SdlInput::SdlInput(Engine& engine, SDL_Window* window, bool pauseOnFocusLoss)
    : engine_(engine), window_(window), pauseOnFocusLoss_(pauseOnFocusLoss) {}

// Scales by screen size over window size, since the two can differ on dense displays: with a 100
// by 100 window and a 200 by 200 screen, point (0, 0) becomes (1, 199). The lower bound of 1
// prevents a division by zero.
Vector2 SdlInput::ToScreen(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = static_cast<float>(engine_.ScreenWidth()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(engine_.ScreenHeight()) / static_cast<float>(std::max(wh, 1));
  // The centre of the pixel under the point, with y running up.
  return {(x + 0.5f) * sx, static_cast<float>(engine_.ScreenHeight()) - (y + 0.5f) * sy};
}

// Looks only at the last stored action, so a move is not carried back past a press, a release or a
// key. The newest position wins.
void SdlInput::Queue(Pointer p) {
  if (p.kind == Pointer::Move && !pending_.empty())
    if (auto* last = std::get_if<Pointer>(&pending_.back()); last && last->kind == Pointer::Move && last->id == p.id) {
      last->position = p.position;
      return;
    }
  pending_.emplace_back(p);
}

// Gives an SDL finger the lowest id not in use: while 0 and 2 are down, a new finger gets 1. With
// allocate false an unknown finger yields -2 and is not recorded.
int SdlInput::FingerId(SDL_FingerID finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return -2;
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
    if (!taken) return fingers_[finger] = id;
  }
}

void SdlInput::Handle(const SDL_Event& e) {
  const Uint32 window = SDL_GetWindowID(window_);
  switch (e.type) {
    case SDL_QUIT:
      engine_.Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      background_ = true;
      UpdatePause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.Quit();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateResolution();
          break;
        default:
          break;
      }
      // Comes after the inner switch, so that it sees the flags just set.
      UpdatePause();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can report a touch as a mouse event too; those are dropped here, or each touch would
      // count twice.
      if (e.button.windowID != window || e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_X1) {
        // The back key is sent on the press; the release adds nothing.
        if (down) pending_.emplace_back(Key{-1});
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        Queue({down ? Pointer::Down : Pointer::Up, Input::kMouse,
               ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != window || e.motion.which == SDL_TOUCH_MOUSEID) break;
      Queue({Pointer::Move, Input::kMouse, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // a finger that went down elsewhere
      // SDL gives finger positions as shares of the window from the top left, so y is turned over:
      // 0.25 on a screen 800 high becomes 600.
      const Vector2 p(e.tfinger.x * static_cast<float>(engine_.ScreenWidth()),
                      (1.f - e.tfinger.y) * static_cast<float>(engine_.ScreenHeight()));
      const Pointer::Kind kind = e.type == SDL_FINGERDOWN ? Pointer::Down
                                 : e.type == SDL_FINGERUP ? Pointer::Up
                                                          : Pointer::Move;
      Queue({kind, id, p});
      // The id is released only after the lift has been queued with it; the next finger to go down
      // may take it over.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      // Marks a key that is not passed on; -1 is already taken by the back key.
      int key = -2;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          key = -1;
          break;
        case SDLK_RETURN:
          key = static_cast<int>(KeyCode::Return);
          break;
        case SDLK_KP_ENTER:
          key = static_cast<int>(KeyCode::KeypadEnter);
          break;
        case SDLK_BACKSPACE:
          key = static_cast<int>(KeyCode::Backspace);
          break;
        case SDLK_DELETE:
          key = static_cast<int>(KeyCode::Delete);
          break;
        case SDLK_TAB:
          key = static_cast<int>(KeyCode::Tab);
          break;
        case SDLK_SPACE:
          key = static_cast<int>(KeyCode::Space);
          break;
        case SDLK_LEFT:
          key = static_cast<int>(KeyCode::LeftArrow);
          break;
        case SDLK_RIGHT:
          key = static_cast<int>(KeyCode::RightArrow);
          break;
        case SDLK_UP:
          key = static_cast<int>(KeyCode::UpArrow);
          break;
        case SDLK_DOWN:
          key = static_cast<int>(KeyCode::DownArrow);
          break;
        case SDLK_1:
        case SDLK_2:
        case SDLK_3:
        case SDLK_4:
        case SDLK_5:
        case SDLK_6:
          // Relies on both sets of digit codes running in sequence: SDLK_3 gives Alpha1 + 2.
          key = static_cast<int>(KeyCode::Alpha1) + (e.key.keysym.sym - SDLK_1);
          break;
        default:
          break;
      }
      if (key != -2) pending_.emplace_back(Key{key});
      break;
    }
    case SDL_TEXTINPUT:
      if (e.text.windowID == window) pending_.emplace_back(Typed{e.text.text});
      break;
    default:
      break;
  }
}

// The loop walks pending_ itself, so Handle must not be called from within an injected event:
// adding to the vector could move the actions being read.
void SdlInput::Flush() {
  if (pending_.empty()) return;
  EventSystem& events = EventSystem::Get();
  for (Action& a : pending_) {
    if (auto* p = std::get_if<Pointer>(&a)) {
      switch (p->kind) {
        case Pointer::Down:
          events.InjectPointerDown(p->position, p->id);
          break;
        case Pointer::Move:
          events.InjectPointerMove(p->position, p->id);
          break;
        case Pointer::Up:
          events.InjectPointerUp(p->position, p->id);
          break;
      }
    } else if (auto* k = std::get_if<Key>(&a)) {
      if (k->key == -1)
        events.InjectBackKey();
      else
        events.InjectKey(static_cast<KeyCode>(k->key));
    } else if (auto* t = std::get_if<Typed>(&a)) {
      // The text can be moved out, as the list is cleared after the loop.
      events.InjectText(std::move(t->text));
    }
  }
  pending_.clear();
}

// One reason is enough to pause, and all must be gone to resume: a minimised window that gains
// focus stays paused until it is restored.
void SdlInput::UpdatePause() {
  // Only a change of the window's state pauses or resumes: a pause the game made itself stays.
  const bool paused = minimized_ || background_ || (pauseOnFocusLoss_ && !focused_);
  if (paused == windowPaused_) return;
  windowPaused_ = paused;
  engine_.SetPaused(paused);
}

// Uses the drawable size in pixels, which can be larger than the window size in points. Empty
// sizes are ignored, and the comparison avoids a second SetResolution when SDL sends both size
// events for one change.
void SdlInput::UpdateResolution() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w > 0 && h > 0 && (w != engine_.ScreenWidth() || h != engine_.ScreenHeight())) engine_.SetResolution(w, h);
}

}  // namespace eng
