#pragma once
#include "tests/support/LogCapture.h"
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

using LogCapture = testing_support::LogCapture;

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
