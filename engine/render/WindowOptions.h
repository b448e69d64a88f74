#pragma once
// How the game's window is opened.
#include <string>

namespace eng {

class Settings;

struct WindowOptions {
  std::string title = "Quillfen";
  int width = 540;  // pixels (a portrait phone screen)
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
  // Plays the engine's sounds through SDL2_mixer (else they stay silent).
  bool sound = true;
  // Pauses the engine while the window is not focused (it always pauses while minimised).
  bool pauseOnFocusLoss = true;
  // A font file or family name for texts; empty: the system font that covers Latin and Hangul.
  std::string font;

  // The settings "window.width", "window.height" and, when the settings have it, "window.font".
  static WindowOptions FromSettings(const Settings& settings);
};

}  // namespace eng
