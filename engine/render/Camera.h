#pragma once
// Camera: a perspective (or orthographic) view along the transform's forward
// (+Z, left-handed, Y up). Screen points are pixels from the bottom-left
// corner with z = distance along the view direction (negative behind the
// camera). The *GL matrices convert our left-handed world into OpenGL's
// right-handed clip space for the viewer; game code never converts.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace ke {

enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredShading = 3 };

class Camera : public Component {
 public:
  Camera() = default;
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres
  float depth = 0.0f;             // draw order: lower first
  int cullingMask = -1;           // bit per layer
  // Per-layer far distances; 0 means the layer uses farClipPlane.
  std::array<float, 32> layerCullDistances{};
  // Cull by distance from the camera position instead of depth along the view.
  bool layerCullSpherical = false;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;

  void OnAfterLoad() override;
  void OnEnable() override;
  void OnDisable() override;

  // First enabled camera (active object) tagged "MainCamera"; nullptr if none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return int(allCameras().size()); }

  // Screen size in pixels the cameras render to: ke::Screen's (the viewer
  // sets the window's size; headless runs keep 1280x720).
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ViewportPointToRay(const glm::vec3& viewport) const;

  // World -> camera space, left-handed (camera looks along +Z).
  glm::mat4 worldToCameraMatrix() const;
  // For the viewer: OpenGL view (right-handed, looks along -Z) and projection.
  glm::mat4 viewMatrixGL() const;
  glm::mat4 projectionMatrixGL() const;

  // Would this camera draw a box on `layer`? Honours the culling mask, the
  // layer's cull distance (or the far plane) and the view frustum.
  bool CanSee(const Bounds& worldBounds, int layer) const;
  // The far distance used for a layer.
  float CullDistanceFor(int layer) const;
  static void Reflect();

 private:
  std::vector<float> m_layerCullData;  // scene data "layerCullDistances"
};

}  // namespace ke
