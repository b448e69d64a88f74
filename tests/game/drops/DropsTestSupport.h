#pragma once
// What the flying-icon tests share: an engine on the manual clock with a main camera, the icon
// and effect prefabs, a seeded random source and a few helpers to look at the service's objects.
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/drops/UIParticleManager.h"
#include "game/drops/UIParticlePrefabs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drops_test {

using LogCapture = testing_support::LogCapture;

class DropsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::Random::InitState(1234);
    eng::Screen::SetResolution(750, 1334);
    UIParticlePrefabs::RegisterAll(Assets());
    mainCamera = &MakeMainCamera("Main Camera");
  }

  eng::Assets& Assets() { return Engine().Service<eng::Assets>(); }
  UIParticleManager& Service() { return *UIParticleManager::Instance(); }

  static eng::Camera& MakeMainCamera(const std::string& name) {
    eng::GameObject& go = eng::GameObject::Create(name);
    go.SetTag("MainCamera");
    auto& camera = go.AddComponent<eng::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(10.f);
    go.GetTransform().SetPosition({0.f, 0.f, -10.f});
    return camera;
  }

  // Runs the set-up to its end.
  void SetUpService() {
    eng::Task<void> init = Service().EnsureInitializedAsync();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 1));
    init.Result();
  }

  // Runs frames until the task completes (failing the test after `limit` seconds).
  void Await(const eng::Task<void>& task, double limit = 5, double dt = kFrame) {
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }, limit, dt));
  }

  // Children of a container that are active (icons in flight, effects playing).
  static int ActiveChildren(const eng::GameObject* container) {
    int n = 0;
    if (container)
      for (const auto& child : container->Children()) n += child->ActiveSelf() ? 1 : 0;
    return n;
  }
  static int AllChildren(const eng::GameObject* container) {
    return container ? static_cast<int>(container->Children().size()) : 0;
  }
  static int RootsNamed(const std::string& name) {
    int n = 0;
    eng::GameObject::ForEachRoot([&](eng::GameObject& root) {
      n += root.Name() == name ? 1 : 0;
      return false;
    });
    return n;
  }

  // A UI element on a screen-space overlay canvas of its own.
  static eng::RectTransform& MakeElement(const std::string& name, eng::Vector2 anchoredPosition) {
    eng::RectTransform& canvas = eng::RectTransform::Create(name + "_Canvas");
    canvas.GetGameObject().AddComponent<eng::Canvas>();
    eng::RectTransform& element = eng::RectTransform::Create(name, &canvas);
    element.SetSizeDelta({80.f, 80.f});
    element.SetAnchoredPosition(anchoredPosition);
    return element;
  }

  eng::Camera* mainCamera = nullptr;
};

}  // namespace drops_test
