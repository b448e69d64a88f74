#pragma once
// A camera: projection, draw order and layers, viewport, overlay stacks, and the conversions
// between world, screen and viewport coordinates.
//
// Conventions. A camera looks along its transform's forward axis (+Z local), with its right
// axis (+X) to the right of the screen and its up axis (+Y) up. Screen points are pixels with
// (0, 0) at the bottom left of the screen (or of the target); viewport points run from (0, 0)
// at the bottom left of the camera's viewport rectangle to (1, 1) at its top right. The z of a
// screen or viewport point is the distance in world units in front of the camera, along its
// forward axis (negative behind it). The camera's transform scale is ignored.
#include "engine/camera/Layers.h"
#include "engine/camera/Ray.h"
#include "engine/camera/Rect.h"
#include "engine/camera/RenderTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A base camera draws first, then the overlay cameras of its stack in order, over its image.
// An overlay camera draws only as part of a base camera's stack.
enum class CameraRenderType { Base, Overlay };

class Camera : public Component {
 public:
  ENG_CLONEABLE(Camera)
  Camera() = default;
  Camera(const Camera&) = default;

  // The first enabled camera, on an active object tagged "MainCamera", in order of enabling;
  // null when there is none.
  static Camera* Main();
  // Every enabled camera on an active object, in order of enabling.
  static std::vector<Camera*> AllCameras();

  // ---- Projection
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Vertical field of view in degrees (perspective). Throws std::invalid_argument outside (0, 180).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  // Half the vertical extent of the view in world units (orthographic). Throws for size <= 0.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  // Throws std::invalid_argument unless the planes are finite and near < far (and near > 0 in
  // perspective use; an orthographic camera may have near <= 0).
  void SetNearClipPlane(float distance);
  void SetFarClipPlane(float distance);
  // Width over height of the camera's pixel rectangle (1 when that rectangle is empty).
  float Aspect() const;
  // Shifts the view in the camera's plane without moving the camera, in fractions of the view's
  // width and height: (0, -0.2) shows what lies a fifth of the view's height lower, so an object
  // in front of the camera stands above the viewport's centre. (0, 0) by default; every
  // conversion and the projection matrix take it into account. Throws for non-finite values.
  const Vector2& LensShift() const { return lensShift_; }
  void SetLensShift(const Vector2& shift);

  // ---- Drawing
  // Draw order among base cameras: lower depth draws first.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // Layers this camera draws (bit n = layer n). -1 draws every layer.
  int CullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  bool DrawsLayer(int layer) const { return LayerMask(cullingMask_).Contains(layer); }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  const Color& BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
  int TargetDisplay() const { return targetDisplay_; }
  void SetTargetDisplay(int display) { targetDisplay_ = display; }
  bool AllowHDR() const { return allowHDR_; }
  void SetAllowHDR(bool allow) { allowHDR_ = allow; }
  bool AllowMSAA() const { return allowMSAA_; }
  void SetAllowMSAA(bool allow) { allowMSAA_ = allow; }

  // Off-screen target; none (the default) draws to the screen. A destroyed target reads as none.
  RenderTarget* TargetTexture() const { return targetTexture_.TryGet(); }
  void SetTargetTexture(RenderTarget* target) { targetTexture_ = Ref<RenderTarget>(target); }

  // ---- Viewport
  // Normalised viewport rectangle within the screen or target; (0, 0, 1, 1) by default.
  const Rect& ViewportRect() const { return rect_; }
  void SetViewportRect(const Rect& r) { rect_ = r; }
  // The viewport rectangle in pixels of the screen (or the target texture), clipped to it.
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // ---- Stacking
  CameraRenderType RenderType() const { return renderType_; }
  void SetRenderType(CameraRenderType type) { renderType_ = type; }
  // Overlay cameras drawn over this base camera, in order. Destroyed cameras read as absent and
  // are dropped from the list.
  std::vector<Camera*> Stack() const;
  // Appends an overlay camera (no effect if already there). Throws std::invalid_argument for
  // itself or a null camera.
  void AddToStack(Camera& overlay);
  void RemoveFromStack(const Camera& overlay);
  bool StackContains(const Camera& overlay) const;
  void ClearStack() { stack_.clear(); }

  // ---- Conversions
  // Screen point (pixels, z = distance in front of the camera) to world point.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // Ray from the near plane through the point (z is ignored). Perspective rays start at the
  // near plane and spread from the camera's position; orthographic rays are parallel to forward.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // ---- Matrices for the renderer (OpenGL conventions: the camera space looks down -Z,
  // clip depth in [-1, 1]). The world-to-camera matrix mirrors z, so drawn triangles keep the
  // engine's winding only with front faces taken clockwise.
  Matrix4 WorldToCameraMatrix() const;
  Matrix4 ProjectionMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckPlanes(float nearPlane, float farPlane) const;

  bool orthographic_ = false;
  float fieldOfView_ = 60.f;
  float orthographicSize_ = 5.f;
  float near_ = 0.3f;
  float far_ = 1000.f;
  Vector2 lensShift_{0.f, 0.f};
  float depth_ = 0.f;
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.f};
  int targetDisplay_ = 0;
  bool allowHDR_ = true;
  bool allowMSAA_ = true;
  Ref<RenderTarget> targetTexture_;
  Rect rect_{0, 0, 1, 1};
  CameraRenderType renderType_ = CameraRenderType::Base;
  mutable std::vector<Ref<Camera>> stack_;
};

}  // namespace eng
