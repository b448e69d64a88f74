#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 context that shows the engine's scene
// every frame, feeds the engine with the window's input and state, and plays the engine's sounds.
//
// Opening it hooks it into the frame loop: its events are read at the Input hook and the scene is
// drawn at the Render hook. Open it before the game makes its event system, so that input is
// routed in the frame it arrives in (else one frame later). While the engine is paused (minimised
// window) no frames run: call PumpEvents() from the run loop so that the window can bring the
// engine back. Closing it (its destruction) restores the headless state: the simple text metrics
// and the silent sound output. One window per engine, closed before the engine is destroyed;
// main thread only.
#include "engine/render/PngFile.h"
#include "engine/render/WindowOptions.h"

#include <filesystem>
#include <memory>

struct SDL_Window;

namespace eng {

class Engine;
class FontLibrary;
class GlRenderer;
class SdlInput;

class WindowHost {
 public:
  // Opens the window, or returns null after one log line saying why (no display, no OpenGL 3.3).
  // Without a usable font texts are not drawn; without a sound device sounds stay silent (one
  // log line each).
  static std::unique_ptr<WindowHost> TryOpen(Engine& engine, const WindowOptions& options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Reads the window's events and hands them to the engine.
  void PumpEvents();
  // Draws the scene as it stands and shows it.
  void Present();
  // The last frame shown, rows from the top.
  RgbaImage ReadFrame() const;
  // Writes the last frame shown to a PNG file. Throws ImageFileError naming the file.
  void Screenshot(const std::filesystem::path& file) const;

  SDL_Window* Window() const { return window_; }
  unsigned WindowId() const;
  // The size of the drawing area in pixels (the engine's screen size).
  int DrawableWidth() const;
  int DrawableHeight() const;
  bool HasFonts() const { return fonts_ != nullptr; }
  bool HasSound() const { return sound_; }
  GlRenderer& Renderer() { return *renderer_; }

 private:
  WindowHost(Engine& engine, const WindowOptions& options);

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::shared_ptr<FontLibrary> fonts_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  bool sound_ = false;
  int inputHook_ = 0, renderHook_ = 0;
};

}  // namespace eng
