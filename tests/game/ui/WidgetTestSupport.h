#pragma once
// Shared pieces of the widget tests: a log capture and small UI builders.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace widget_test {

// Collects every log line (info lines are switched on for the capture's life).
class LogCapture {
 public:
  LogCapture() : wasEnabled_(eng::Log::Enabled()) {
    eng::Log::SetEnabled(true);
    previous_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() {
    eng::Log::SetSink(previous_);
    eng::Log::SetEnabled(wasEnabled_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;

  std::vector<std::string> Texts(eng::LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  bool Has(eng::LogLevel level, std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.level == level && l.text == text; });
  }

 private:
  bool wasEnabled_;
  eng::Log::Sink previous_;
};

// A root overlay canvas with a raycaster.
inline eng::Canvas& MakeCanvas(const std::string& name, int order = 0) {
  eng::RectTransform& rt = eng::RectTransform::Create(name);
  auto& canvas = rt.GetGameObject().AddComponent<eng::Canvas>();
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

}  // namespace widget_test
