// A world image points its object camera at the objects it shows: the view fits their meshes.
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WorldImage.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class WorldImageFramingTest : public testing_support::EngineTest {};

TEST_F(WorldImageFramingTest, TheObjectCameraTurnsOnAndFitsTheShownMeshes) {
  eng::RectTransform& canvas = eng::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<eng::Canvas>();
  eng::RectTransform& rect = eng::RectTransform::Create("View", &canvas);
  rect.SetSizeDelta({400, 200});
  auto& image = rect.GetGameObject().AddComponent<WorldImage>();
  auto& camera = eng::GameObject::Create("ObjectCamera", &rect).AddComponent<eng::Camera>();
  camera.SetEnabled(false);
  image.objectCamera = &camera;

  image.FrameWorldObjects();  // nothing shown yet: the camera stays off
  EXPECT_FALSE(camera.Enabled());

  eng::GameObject& model = eng::GameObject::Create("Model");
  model.GetTransform().SetPosition({0, -10000, 0});
  eng::GameObject& part = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Part");
  part.GetTransform().SetParent(&model.GetTransform(), false);
  part.GetTransform().SetLocalPosition({3, 1, 0});
  part.GetTransform().SetLocalScale({1, 4, 1});
  image.worldObjects.emplace_back(&model);
  image.FrameWorldObjects();
  ASSERT_TRUE(camera.Enabled());
  EXPECT_TRUE(camera.Orthographic());
  ASSERT_NE(image.RenderTexture(), nullptr);
  // Every corner of the part lies in the view, and the part fills most of its height.
  float lowest = 1, highest = 0;
  for (float x : {2.5f, 3.5f})
    for (float y : {-1.f, 3.f})
      for (float z : {-0.5f, 0.5f}) {
        const eng::Vector3 v = camera.WorldToViewportPoint({x, -10000.f + y, z});
        EXPECT_GE(v.x, 0.f);
        EXPECT_LE(v.x, 1.f);
        EXPECT_GT(v.z, 0.f);
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
      }
  EXPECT_GE(lowest, 0.f);
  EXPECT_LE(highest, 1.f);
  EXPECT_GT(highest - lowest, 0.8f);
}

}  // namespace
