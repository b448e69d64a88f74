#include "engine/core/Component.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "tests/engine/render/WindowTestSupport.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {
using eng::Color;

class WindowInputTest : public windowtest::WindowTest {
 protected:
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A mouse button event at a point of the window (SDL's coordinates: from the top left).
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = host->WindowId();
    e.button.which = 0;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = host->WindowId();
    e.window.event = event;
    Push(e);
  }
  // A touch at a point of the window given as parts of its width and height (from the top left).
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    Push(e);
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = host->WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    Push(e);
  }
};

// Writes down, every frame, whether the back key was pressed in it.
class BackKeyProbe : public eng::Component {
 public:
  std::vector<long>* frames = nullptr;

 protected:
  void Update() override {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) frames->push_back(eng::Time::FrameCount());
  }
};

TEST_F(WindowInputTest, ClickThroughSdlReachesTheButtonUnderIt) {
  auto& canvas = MakeCanvas("Canvas", 0);
  std::vector<std::string> clicks;
  for (auto [name, x] : {std::pair{"Left", -60.f}, std::pair{"Right", 60.f}}) {
    auto& button = MakeImage(canvas.GetTransform(), name, {x, 0}, {100, 100}, Color::White())
                       .GetGameObject()
                       .AddComponent<eng::Button>();
    button.onClick.AddListener([&clicks, name = std::string(name)] { clicks.push_back(name); });
  }
  Frames(1);
  // The right button covers x 145..245 and y 190..290 from the bottom: in the window, from the top,
  // y 190..290 as well (480 - 290 = 190).
  Mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
  Mouse(SDL_MOUSEBUTTONUP, 200, 205);
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  Mouse(SDL_MOUSEBUTTONDOWN, 80, 260);
  Mouse(SDL_MOUSEBUTTONUP, 80, 260);
  Mouse(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_RIGHT);  // other buttons are not pointer presses
  Mouse(SDL_MOUSEBUTTONUP, 135, 240, SDL_BUTTON_RIGHT);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));

  // Touches: a finger on the right button while another rests on the left one.
  Finger(SDL_FINGERDOWN, 77, 80.f / kWidth, 240.f / kHeight);
  Finger(SDL_FINGERDOWN, 78, 200.f / kWidth, 250.f / kHeight);
  Finger(SDL_FINGERUP, 78, 200.f / kWidth, 250.f / kHeight);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left", "Right"}));
  Finger(SDL_FINGERUP, 77, 80.f / kWidth, 240.f / kHeight);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left", "Right", "Left"}));
}

TEST_F(WindowInputTest, EscapeAndTheBackButtonsAreTheBackKey) {
  std::vector<long> frames;
  eng::GameObject::Create("Probe").AddComponent<BackKeyProbe>().frames = &frames;
  Frames(1);
  Key(SDLK_ESCAPE);
  Frames(1);
  const long first = Engine().FrameCount();
  Key(SDLK_AC_BACK);
  Frames(1);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_X1);
  Frames(2);
  EXPECT_EQ(frames, (std::vector<long>{first, first + 1, first + 2}));
}

TEST_F(WindowInputTest, MinimisingPausesAndClosingQuits) {
  Frames(1);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  EXPECT_TRUE(Engine().IsPaused());
  Window(SDL_WINDOWEVENT_RESTORED);
  host->PumpEvents();  // the run loop pumps while paused: no frames run then
  EXPECT_FALSE(Engine().IsPaused());

  // A pause the game makes itself is not undone by window events.
  Engine().SetPaused(true);
  Window(SDL_WINDOWEVENT_SHOWN);
  host->PumpEvents();
  EXPECT_TRUE(Engine().IsPaused());
  Engine().SetPaused(false);

  // Losing focus pauses when the window is asked to (the default).
  eng::SdlInput focus(Engine(), host->Window(), true);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = host->WindowId();
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  focus.Handle(e);
  EXPECT_TRUE(Engine().IsPaused());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  focus.Handle(e);
  EXPECT_FALSE(Engine().IsPaused());

  Window(SDL_WINDOWEVENT_CLOSE);
  Frames(1);
  EXPECT_TRUE(Engine().QuitRequested());
}

}  // namespace
