#pragma once
// The popup assets of the UI framework, built in code and registered under their keys: the popup
// layer's camera, canvas, spinner and cloud curtain, the alert, lack-item, update, reward and
// dialogue popups and the raid intro overlays. Also the building blocks those builders share.
//
// Every popup root is a stretched rectangle with a canvas of its own (override sorting on the
// sorting layer "UI"), a raycaster, a dimmed full-screen backdrop and an animator whose "Show"
// and "Hide" states last SHOW_SECONDS and HIDE_SECONDS; "Hide" ends with the event "HideAnimDone".
#include "engine/core/Math.h"

#include <string>

namespace eng {
class Animator;
class Assets;
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace eng

class PopupPrefabs {
 public:
  static constexpr double SHOW_SECONDS = 0.25;
  static constexpr double HIDE_SECONDS = 0.2;

  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);

  // ---- Building blocks
  // A popup root named `name` under `parent`: stretched, canvas, raycaster, animator, and a
  // dimmed backdrop "Dimmed" (tagged as the dimmed close button when dimmedCloses).
  static eng::GameObject& PopupRootObject(const std::string& name, eng::Transform* parent, bool dimmedCloses = false,
                                          bool animated = true);
  // An animator with "Show" and "Hide" (whose end calls `hideEndEvent`).
  static eng::Animator& AddShowHide(eng::GameObject& go, double showSeconds, double hideSeconds,
                                    const std::string& showEndEvent, const std::string& hideEndEvent);
  static eng::Transform& AddPanel(eng::GameObject& root, eng::Vector2 size);
  // A text `size` large at `pos` (the parent's centre is 0, 0). A button's label stands in the
  // middle of its button: placed at the button's centre it fills the button, and it is centred
  // (a caller may align it otherwise afterwards).
  static eng::Text& AddText(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size);
  static eng::Image& AddImage(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size);
  static eng::Button& AddButton(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size);
  // A close button ("CloseButton", tagged "P_CloseBtn") in the panel's top-right corner.
  static eng::Button& AddCloseButton(eng::Transform& panel);
  // The scrolled list of `scroll`: a "Content" child of `viewport`, full width at its top, whose
  // rows stack downwards `spacing` apart and whose height follows them; set as the scroll's
  // content, with `viewport` as its viewport.
  static eng::RectTransform& AddScrollContent(eng::ScrollRect& scroll, eng::RectTransform& viewport,
                                              float spacing = 0.f);
};
