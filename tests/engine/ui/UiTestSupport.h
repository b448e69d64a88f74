#pragma once
// Building blocks for UI tests: canvases, boxes and buttons that record their clicks.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

// A root canvas with a raycaster.
inline eng::Canvas& MakeCanvas(const std::string& name, int order = 0,
                               eng::CanvasRenderMode mode = eng::CanvasRenderMode::ScreenSpaceOverlay) {
  eng::RectTransform& rt = eng::RectTransform::Create(name);
  auto& canvas = rt.GetGameObject().AddComponent<eng::Canvas>();
  canvas.SetRenderMode(mode);
  canvas.SetSortingOrder(order);
  rt.GetGameObject().AddComponent<eng::GraphicRaycaster>();
  return canvas;
}

// A box of `size` whose centre sits `pos` from the centre of its parent.
inline eng::RectTransform& MakeBox(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                   eng::Vector2 size) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

inline eng::Image& MakeImage(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  return MakeBox(parent, name, pos, size).GetGameObject().AddComponent<eng::Image>();
}

// An image with a button whose clicks are written into `log` by object name.
inline eng::Button& MakeButton(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                               std::shared_ptr<std::vector<std::string>> log) {
  eng::Image& image = MakeImage(parent, name, pos, size);
  auto& button = image.GetGameObject().AddComponent<eng::Button>();
  button.onClick.AddListener([log, name] { log->push_back(name); });
  return button;
}

// Screen centre of the default 1080 x 1920 screen.
inline eng::Vector2 Centre() { return {540.f, 960.f}; }

}  // namespace uitest
