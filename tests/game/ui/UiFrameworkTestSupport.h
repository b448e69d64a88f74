#pragma once
// What the UI-framework tests share: log capture and an engine fixture with the game's
// settings, the popup prefabs and the "UI" sorting layer.
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace eng {
class Camera;
}

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ui_test {

struct LogCapture {
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;
  eng::Log::Sink previous;
  bool wasEnabled;
  LogCapture() : wasEnabled(eng::Log::Enabled()) {
    eng::Log::SetEnabled(true);
    previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view m) { lines.push_back({level, std::string(m)}); });
  }
  ~LogCapture() {
    eng::Log::SetSink(previous);
    eng::Log::SetEnabled(wasEnabled);
  }
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool HasError(std::string_view part) const {
    for (const auto& l : lines)
      if (l.level == eng::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

// An engine on the manual clock with the defaults settings installed.
class GameUiTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers the popup prefabs of the UI framework.
  void UseGamePrefabs();
  // A camera tagged "MainCamera" in the active scene.
  eng::Camera& MakeMainCamera(const std::string& name = "Main Camera");
  // Registers the prefabs and initialises the popup layer.
  void InitPopupLayer();
};

}  // namespace ui_test
