/*
 * Checks how a camera turns points between world, viewport and screen space, and how cameras are
 * looked up, stacked and cloned. Most expected values are worked out by hand from the view size;
 * the rest come from sending a point there and back, or from comparing the conversions with the
 * matrices. A point's z in screen and viewport space is its distance in front of the camera, which
 * is what makes the way back possible. The fixture supplies the engine and a 1080x1920 screen, and
 * cameras live on game objects, so destroying the object ends the camera.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorExpect.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

namespace {

using testing_support::ExpectNear;

using eng::Camera;
using eng::GameObject;
using eng::Vector3;

// Has a size and no pixels, which is enough because the camera's pixel rectangle is worked out
// from width and height.
class FakeTarget : public eng::RenderTarget {
 public:
  FakeTarget(int w, int h) : RenderTarget("Target"), w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  int w_, h_;
};

class CameraTest : public testing_support::EngineTest {
 protected:
  // The reference belongs to the new game object and dangles once that object is destroyed.
  Camera& MakeCamera(const char* name = "Camera") { return GameObject::Create(name).AddComponent<Camera>(); }
};

TEST_F(CameraTest, OrthographicStageCameraMapsScreenToWorldUnits) {
  // The stage camera: orthographic size 10 on a 1080x1920 screen shows 20 units vertically.
  Camera& cam = MakeCamera();
  cam.SetOrthographic(true);
  cam.SetOrthographicSize(10);
  cam.GetTransform().SetPosition({0, 5, -10});
  EXPECT_FLOAT_EQ(cam.Aspect(), 1080.f / 1920.f);
  ExpectNear(cam.ScreenToWorldPoint({540, 960, 10}), {0, 5, 0});
  // Half the width is 10 * 0.5625 = 5.625 and half the height is 10, so the lower left corner lies
  // at x -5.625 and y 5 - 10 = -5. Depth 10 from z -10 gives 0.
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {-10 * 0.5625f, -5, 0});
  ExpectNear(cam.ScreenToWorldPoint({1080, 1920, 3}), {10 * 0.5625f, 15, -7});
  ExpectNear(cam.WorldToScreenPoint({5.625f, -5, 2}), {1080, 0, 12});
  ExpectNear(cam.WorldToViewportPoint({0, 5, 0}), {0.5f, 0.5f, 10});
  // Rays are parallel to the view direction.
  const eng::Ray ray = cam.ScreenPointToRay({0, 1920, 0});
  ExpectNear(ray.direction, {0, 0, 1});
  // A ray starts on the near plane, 0.3 ahead of the camera, whereas the depths given to
  // ScreenToWorldPoint count from the camera itself.
  ExpectNear(ray.origin, {-5.625f, 15, -10 + 0.3f});
}

TEST_F(CameraTest, RoundTripsInBothProjectionsAndRotatedViewports) {
  struct Case {
    bool ortho;
    eng::Rect viewport;
    Vector3 euler;
  };
  const Case cases[] = {
      {false, {0, 0, 1, 1}, {0, 0, 0}},
      {false, {0.25f, 0.1f, 0.5f, 0.5f}, {30, 45, 10}},
      {true, {0, 0, 1, 1}, {10, 0, 0}},
      {true, {0.5f, 0.5f, 0.5f, 0.5f}, {-20, 170, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ortho " << c.ortho << " rect x " << c.viewport.x);
    Camera& cam = MakeCamera();
    cam.SetOrthographic(c.ortho);
    cam.SetViewportRect(c.viewport);
    cam.GetTransform().SetPosition({1, 2, 3});
    cam.GetTransform().SetEulerAngles(c.euler);
    // The points are given in the camera's own space, so their positive z keeps them in front
    // whatever the case's rotation is.
    for (const Vector3& local : {Vector3(0, 0, 20), Vector3(-3, 4, 9), Vector3(2, -1, 30)}) {
      const Vector3 world = cam.GetTransform().TransformPoint(local);  // in front of the camera
      const Vector3 screen = cam.WorldToScreenPoint(world);
      ExpectNear(cam.ScreenToWorldPoint(screen), world, 2e-3f);
      ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(world)), world, 2e-3f);
      // The ray through the screen point passes through the world point.
      const eng::Ray ray = cam.ScreenPointToRay(screen);
      const Vector3 toPoint = world - ray.origin;
      // The cross product vanishes when the two vectors lie on one line. That also holds for a
      // point behind the origin, so the dot product below has to confirm the direction.
      EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0.f, 2e-3f);
      EXPECT_GT(glm::dot(ray.direction, toPoint), 0.f);
    }
    // Removes this case's camera so that the next case starts without it.
    eng::DestroyImmediate(cam.GetGameObject());
  }
}

TEST_F(CameraTest, PerspectiveDepthAndFieldOfView) {
  Camera& cam = MakeCamera();
  cam.SetFieldOfView(90);
  // A square screen makes the aspect 1, so the half width equals the half height and the corner at
  // depth 4 is (4, 4, 4). The camera already exists here, so it has to follow the new resolution.
  Engine().SetResolution(1000, 1000);
  // At distance d the view's half height is d * tan(45 deg) = d.
  ExpectNear(cam.ViewportToWorldPoint({1, 1, 4}), {4, 4, 4});
  ExpectNear(cam.WorldToViewportPoint({0, 0, -5}), {0.5f, 0.5f, -5});  // behind: negative depth
  // Dividing by the negative depth flips the sign: 1 / -5 = -0.2, which lands at (1 - 0.2) / 2 =
  // 0.4 of the width.
  EXPECT_LT(cam.WorldToViewportPoint({1, 0, -5}).x, 0.5f);             // mirrored behind the camera
  EXPECT_THROW(cam.SetFieldOfView(0), std::invalid_argument);
  EXPECT_THROW(cam.SetNearClipPlane(0), std::invalid_argument);
  // A far plane at 0.1 would lie in front of the near plane at 0.3.
  EXPECT_THROW(cam.SetFarClipPlane(0.1f), std::invalid_argument);
  EXPECT_THROW(cam.SetOrthographicSize(-1), std::invalid_argument);
}

TEST_F(CameraTest, TargetTextureSetsPixelRectUntilDestroyed) {
  Camera& cam = MakeCamera();
  auto target = std::make_unique<FakeTarget>(270, 480);
  cam.SetTargetTexture(target.get());
  cam.SetViewportRect({0.5f, 0, 1, 0.5f});  // clipped to the target
  // The rectangle asks for x from 0.5 to 1.5 and is cut at 1, leaving 0.5 * 270 = 135 pixels of
  // width. The height is 0.5 * 480 = 240.
  EXPECT_EQ(cam.PixelRect(), eng::Rect(135, 0, 135, 240));
  ExpectNear(cam.ViewportToScreenPoint({1, 1, 0}), {270, 240, 0});
  // The camera doesn't own the target and has to notice its end. The same viewport then applies to
  // the screen: 0.5 * 1080 = 540 and 0.5 * 1920 = 960.
  target.reset();
  EXPECT_EQ(cam.TargetTexture(), nullptr);
  EXPECT_EQ(cam.PixelRect(), eng::Rect(540, 0, 540, 960));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& ui = MakeCamera("Camera_UI");
  Camera& first = MakeCamera("Main");
  Camera& second = MakeCamera("Other");
  first.GetGameObject().SetTag("MainCamera");
  second.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &first);
  // Deactivating the object and disabling the component both take a camera out of the running, and
  // reactivating the object brings it back.
  first.GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  first.GetGameObject().SetActive(true);
  EXPECT_EQ(Camera::Main(), &first);
  // The tag plays no part in this list, so the untagged camera is in it, while the disabled one is
  // left out.
  EXPECT_THAT(Camera::AllCameras(), testing::ElementsAre(&ui, &first));
  eng::DestroyImmediate(first.GetGameObject());
  // The second camera still has the tag but is disabled, so nothing takes over.
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, OverlayStackKeepsOrderAndDropsDestroyedCameras) {
  Camera& base = MakeCamera("Base");
  Camera& hud = MakeCamera("Hud");
  Camera& popup = MakeCamera("Popup");
  hud.SetRenderType(eng::CameraRenderType::Overlay);
  popup.SetRenderType(eng::CameraRenderType::Overlay);
  base.AddToStack(hud);
  base.AddToStack(popup);
  base.AddToStack(hud);  // already there
  // Adding a camera again neither duplicates it nor moves it to the end.
  EXPECT_THAT(base.Stack(), testing::ElementsAre(&hud, &popup));
  EXPECT_THROW(base.AddToStack(base), std::invalid_argument);
  eng::DestroyImmediate(hud.GetGameObject());
  EXPECT_THAT(base.Stack(), testing::ElementsAre(&popup));
  base.RemoveFromStack(popup);
  EXPECT_FALSE(base.StackContains(popup));

  // A cloned camera keeps its settings and stack.
  base.AddToStack(popup);
  base.SetCullingMask(1 << 5);
  GameObject& copy = GameObject::Instantiate(base.GetGameObject());
  Camera* c = copy.GetComponent<Camera>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CullingMask(), 1 << 5);
  // The copy's stack refers to the same popup camera, not to a clone of it.
  EXPECT_TRUE(c->StackContains(popup));
  EXPECT_TRUE(c->DrawsLayer(5));
  EXPECT_FALSE(c->DrawsLayer(0));
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
  for (bool ortho : {false, true})
    for (const eng::Vector2& shift : {eng::Vector2{0, 0}, eng::Vector2{0.1f, -0.17f}}) {
      Camera& cam = MakeCamera();
      cam.SetOrthographic(ortho);
      cam.SetLensShift(shift);
      cam.GetTransform().SetPosition({0, 1, -4});
      cam.GetTransform().SetEulerAngles({15, -30, 0});
      const Vector3 world(1, 2, 6);
      const eng::Vector4 clip = cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * eng::Vector4(world, 1);
      const Vector3 vp = cam.WorldToViewportPoint(world);
      // Dividing by w gives -1 to 1 across the view, and adding 1 and halving turns that into the
      // viewport's 0 to 1.
      EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, vp.x, 1e-4f) << ortho << " " << shift.x;
      EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, vp.y, 1e-4f) << ortho << " " << shift.y;
      ExpectNear(cam.ViewportToWorldPoint(vp), world);
    }
}

TEST_F(CameraTest, LensShiftMovesTheViewNotTheCamera) {
  // The stage camera 5 units above a point, shifted down by 0.17 of the view: the point shows
  // at 0.25 + 0.17 of the screen's height, and rays stay parallel to the view direction.
  Camera& cam = MakeCamera();
  cam.SetOrthographic(true);
  cam.SetOrthographicSize(10);
  cam.GetTransform().SetPosition({0, 5, -10});
  cam.SetLensShift({0, -0.17f});
  ExpectNear(cam.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.42f, 10});
  // The shift is a fraction of the view's full height, 0.17 * 20 = 3.4 units, so the screen's
  // centre shows y 1.6 although the camera stays at 5.
  ExpectNear(cam.ScreenToWorldPoint({540, 960, 10}), {0, 5 - 3.4f, 0});
  const eng::Ray ray = cam.ScreenPointToRay({540, 0.42f * 1920, 0});
  ExpectNear(ray.direction, {0, 0, 1});
  ExpectNear(ray.origin, {0, 0, -10 + 0.3f});
  EXPECT_THROW(cam.SetLensShift({std::nanf(""), 0}), std::invalid_argument);
}

}  // namespace
