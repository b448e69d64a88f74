/*
 * Brings up SDL, a window and an OpenGL context, then connects them to the engine's services and
 * frame hooks. The constructor works in two stages: first everything that may fail, guarded by a
 * local undo object, then the wiring. After that the engine drives the host: the input hook pumps
 * events, and the render hook collects the scene, draws it, swaps the window and answers pending
 * captures. The destructor unhooks first, puts back the headless services next and releases the GL
 * and SDL objects last.
 */
#include "engine/render/WindowHost.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/RenderTarget.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontFileGlyphs.h"
#include "engine/render/FontMeasurer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/KeepGlDriverLoaded.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SdlAudioBackend.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMetrics.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace eng {

WindowOptions WindowOptions::FromSettings(const Settings& settings) {
  WindowOptions o;
  o.width = static_cast<int>(settings.GetInt("window.width"));
  o.height = static_cast<int>(settings.GetInt("window.height"));
  if (settings.Has("window.font")) o.font = settings.GetString("window.font");
  return o;
}

namespace {

// Thrown by the constructor for its own refusals and caught in TryOpen, so it does not leave this
// file.
struct OpenFailed {
  std::string why;
};

}  // namespace

// Other standard exceptions, from the renderer for instance, also end as a log line and null. The
// plain new is needed because make_unique cannot reach the private constructor.
std::unique_ptr<WindowHost> WindowHost::TryOpen(Engine& engine, const WindowOptions& options) {
  try {
    return std::unique_ptr<WindowHost>(new WindowHost(engine, options));
  } catch (const OpenFailed& failed) {
    Log::Warning("[WindowHost] No window ({}): running headless", failed.why);
  } catch (const std::exception& e) {
    Log::Warning("[WindowHost] No window ({}): running headless", e.what());
  }
  return nullptr;
}

WindowHost::WindowHost(Engine& engine, const WindowOptions& options) : engine_(engine) {
  if (options.width <= 0 || options.height <= 0)
    throw OpenFailed{"the window size " + std::to_string(options.width) + " x " + std::to_string(options.height) +
                     " is not positive"};
  // SDL falls back on drawing into memory where it finds no display: that is no window. Unless the
  // user chose a video driver, only the displays the environment names are tried, then a console
  // display (KMS/DRM).
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // An empty variable counts as not set.
  const bool chosen = requested && *requested;
  const auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (!chosen) {
    std::string drivers;
    if (set("WAYLAND_DISPLAY")) drivers += "wayland,";
    if (set("DISPLAY")) drivers += "x11,";
    // With both displays set the list is "wayland,x11,KMSDRM", tried in that order. With neither
    // it is "KMSDRM" alone.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, (drivers + "KMSDRM").c_str());
  }
  const int init = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The hint is meant for this one start, so it is taken back whether or not the start worked.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (init != 0) throw OpenFailed{std::string("no display: ") + SDL_GetError()};
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Subsystems are counted by SDL, so the library is shut down only when no other part of the
    // program still uses one.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    throw OpenFailed{"no display"};
  }
  // A constructor that throws does not run its class's destructor, so this guard releases what was
  // made so far. The renderer goes before the context because its GL objects belong to it. The
  // failures above happen before there is a window or context to release.
  struct Undo {
    WindowHost* host;
    bool armed = true;
    ~Undo() {
      if (!armed) return;
      host->renderer_.reset();
      if (host->context_) SDL_GL_DeleteContext(host->context_);
      if (host->window_) SDL_DestroyWindow(host->window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
  } undo{this};

  // These attributes must be set before the window is made, as SDL picks the window's pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene is drawn off-screen, then copied
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) throw OpenFailed{std::string("the window cannot be made: ") + SDL_GetError()};
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) throw OpenFailed{std::string("no OpenGL 3.3 core context: ") + SDL_GetError()};
  KeepGlDriverLoaded();  // see KeepGlDriverLoaded.h
  // epoxy gives the version as major * 10 + minor, so 3.2 arrives as 32 and is refused.
  if (epoxy_gl_version() < 33)
    throw OpenFailed{"OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10) + " is older than 3.3"};
  // -1 asks for adaptive sync, which shows a late frame at once instead of waiting. Where the
  // driver refuses it, plain sync is used.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  try {
    // A missing font does not stop the window: fonts_ stays null and the font services are left as
    // they are.
    fonts_ = FontLibrary::Open(options.font);
  } catch (const FontError& e) {
    Log::Warning("[WindowHost] {}: texts are not drawn", e.what());
  }
  // A function rather than a path, so the content folder is looked up when a file is needed, not
  // fixed now.
  auto content = [&engine]() { return engine.Service<Assets>().ContentPath(); };
  renderer_ = std::make_unique<GlRenderer>(fonts_, content);
  input_ = std::make_unique<SdlInput>(engine, window_, options.pauseOnFocusLoss);
  const auto text = [](const GLubyte* s) { return s ? reinterpret_cast<const char*>(s) : "?"; };
  Log::Info("[WindowHost] {} x {} window, OpenGL {} ({}), font {}", DrawableWidth(), DrawableHeight(),
            text(glGetString(GL_VERSION)), text(glGetString(GL_RENDERER)),
            fonts_ ? fonts_->DefaultFile() : std::string("none"));
  // From here the teardown is the destructor's work.
  undo.armed = false;

  // From here on nothing fails: the engine is wired to the window.
  if (fonts_) engine.Service<TextMetrics>().SetMeasurer(std::make_shared<FontMeasurer>(fonts_));
  if (fonts_) engine.Service<FontAssets>().SetFontFile(std::make_shared<FontFileGlyphs>(fonts_));
  // On high-density screens the drawable size can be larger than the requested one, so the engine
  // gets real pixels. The requested size is used only when the drawable has none.
  if (DrawableWidth() > 0 && DrawableHeight() > 0)
    engine.SetResolution(DrawableWidth(), DrawableHeight());
  else
    engine.SetResolution(options.width, options.height);
  if (options.sound) {
    try {
      engine.Service<AudioMixer>().SetBackend(std::make_unique<SdlAudioBackend>(content));
      // Set only once the backend is in place, so that after a failure the destructor leaves the
      // mixer alone.
      sound_ = true;
    } catch (const std::exception& e) {
      Log::Warning("[WindowHost] Sound is off: {}", e.what());
    }
  }
  inputHook_ = engine.AddHook(FrameHook::Input, [this] { PumpEvents(); });
  // Made after the hook above (unless the game made it before), so that window input is routed
  // in the frame it arrives in.
  EventSystem::Get();
  renderHook_ = engine.AddHook(FrameHook::Render, [this] { Present(); });
  engine.Service<CameraCapture>().SetRendererAttached(true);
}

// Each service is fetched with TryService and skipped when absent. The measurer, font file and
// sound backend are replaced only if they are still of the window's own type, so one that the game
// has set since is kept.
WindowHost::~WindowHost() {
  // The hooks capture this object, so they go before anything they use.
  engine_.RemoveHook(inputHook_);
  engine_.RemoveHook(renderHook_);
  if (auto* captures = engine_.TryService<CameraCapture>()) captures->SetRendererAttached(false);
  if (fonts_)
    if (auto* metrics = engine_.TryService<TextMetrics>();
        metrics && dynamic_cast<const FontMeasurer*>(&metrics->Measurer()))
      metrics->SetMeasurer(nullptr);
  if (fonts_)
    if (auto* fontAssets = engine_.TryService<FontAssets>();
        fontAssets && dynamic_cast<const FontFileGlyphs*>(&fontAssets->File()))
      fontAssets->SetFontFile(nullptr);
  if (sound_)
    if (auto* mixer = engine_.TryService<AudioMixer>(); mixer && dynamic_cast<SdlAudioBackend*>(&mixer->Backend())) {
      mixer->StopAll();  // closing the window ends its sound
      mixer->SetBackend(std::make_unique<NullAudioBackend>());
    }
  // Deleting GL objects acts on the current context, and another one may have been made current
  // since.
  SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  input_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

unsigned WindowHost::WindowId() const { return SDL_GetWindowID(window_); }

int WindowHost::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int WindowHost::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// Flush runs once after the queue is empty, even when no event came in.
void WindowHost::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) input_->Handle(e);
  input_->Flush();
}

void WindowHost::Present() {
  SDL_GL_MakeCurrent(window_, context_);
  // Collecting is given the renderer's image source, so image files may be loaded here. That needs
  // the context made current above.
  const RenderPlan plan = SceneCollector(renderer_->Images()).Collect(engine_);
  renderer_->Draw(plan);
  renderer_->Present(DrawableWidth(), DrawableHeight());
  SDL_GL_SwapWindow(window_);
  // Answered after the drawing, so that captures read the targets as this frame left them.
  engine_.Service<CameraCapture>().AnswerPending(
      [this](const RenderTarget& target) { return renderer_->ReadTarget(target.InstanceId()); });
}

RgbaImage WindowHost::ReadFrame() const {
  SDL_GL_MakeCurrent(window_, context_);
  return renderer_->ReadFrame();
}

void WindowHost::Screenshot(const std::filesystem::path& file) const {
  const RgbaImage frame = ReadFrame();
  // An empty picture is how the renderer's result shows that there is nothing to save.
  if (frame.pixels.empty()) throw ImageFileError("Cannot write \"" + file.string() + "\": no frame has been drawn yet");
  PngFile::Write(file, frame);
}

}  // namespace eng
