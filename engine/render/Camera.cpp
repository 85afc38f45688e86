// Camera maths in our left-handed camera space (x right, y up, z forward);
// the GL matrices add the z flip OpenGL wants. Cameras list themselves while
// enabled so Camera::main and the visibility test need no scene walk.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {
namespace {
std::vector<Camera*>& Cameras() {
  // Never destroyed: components leaving at exit still remove themselves.
  static auto* list = new std::vector<Camera*>();
  return *list;
}
// Does nothing when c is not listed, so OnDisable followed by the destructor is fine.
void Remove(Camera* c) {
  auto& l = Cameras();
  l.erase(std::remove(l.begin(), l.end(), c), l.end());
}
}  // namespace

bool FromJson(RenderingPath& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<RenderingPath>(out, j,
                                     {{"UsePlayerSettings", RenderingPath::UsePlayerSettings},
                                      {"VertexLit", RenderingPath::VertexLit},
                                      {"Forward", RenderingPath::Forward},
                                      {"DeferredShading", RenderingPath::DeferredShading}},
                                     err);
}

// A camera destroyed without OnDisable would otherwise leave a dangling pointer in the list.
Camera::~Camera() { Remove(this); }

// Scene data may hold any number of distances. Missing ones become 0, which CullDistanceFor reads
// as the far plane, and those past 32 are dropped. The fill also wipes distances set by code
// before loading.
void Camera::OnAfterLoad() {
  layerCullDistances.fill(0.0f);
  for (size_t i = 0; i < m_layerCullData.size() && i < 32; ++i) layerCullDistances[i] = m_layerCullData[i];
}

// The search keeps a repeated OnEnable from listing the camera twice; one Remove clears every copy
// anyway, but allCameras would count it double.
void Camera::OnEnable() {
  if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}
void Camera::OnDisable() { Remove(this); }

// This is the live list, so enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->gameObject && c->gameObject->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::SetScreenSize(int width, int height) { Screen::SetResolution(width, height, Screen::fullScreen()); }
// At least 1, so the viewport sums never divide by a zero-sized screen.
int Camera::screenWidth() { return std::max(1, Screen::width()); }
int Camera::screenHeight() { return std::max(1, Screen::height()); }

// A rect width of 0.5 on a 1280-pixel screen gives 640. The floor of 1 keeps aspect() and
// ScreenToViewportPoint from dividing by zero when rect is empty.
int Camera::pixelWidth() const { return std::max(1, int(std::lround(rect.z * float(screenWidth())))); }
int Camera::pixelHeight() const { return std::max(1, int(std::lround(rect.w * float(screenHeight())))); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
  if (!transform) return glm::mat4(1.0f);
  // Only position and rotation go in. Scale on the transform is left out, so it cannot stretch the
  // view.
  const glm::mat4 camToWorld =
      glm::translate(glm::mat4(1.0f), transform->position()) * glm::mat4_cast(transform->rotation());
  return glm::inverse(camToWorld);
}

glm::mat4 Camera::viewMatrixGL() const {
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * worldToCameraMatrix();
}

glm::mat4 Camera::projectionMatrixGL() const {
  const float a = aspect();
  if (orthographic)
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClipPlane,
                      farClipPlane);
  return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

// Viewport x and y run from 0 to 1 across the view and may fall outside it; z is the depth in
// camera space. With a 90 degree field of view and aspect 1, a point at camera (5, 0, 10) has nx =
// 5 / 10 = 0.5 and so lands at x = 0.75.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
  float nx, ny;
  if (orthographic) {
    nx = c.x / (orthographicSize * aspect());
    ny = c.y / orthographicSize;
  } else {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Behind the camera (z < 0) the point mirrors, as a projection does.
    const float z = std::abs(c.z) < 1e-6f ? 1e-6f : c.z;
    nx = c.x / (z * t * aspect());
    ny = c.y / (z * t);
  }
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, c.z};
}

// With rect (0.5, 0, 0.5, 1) on a 1280-pixel-wide screen, viewport x 0.5 becomes 640 + 0.5 * 640 =
// 960. Depth passes through untouched.
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  return {rect.x * float(screenWidth()) + v.x * float(pixelWidth()),
          rect.y * float(screenHeight()) + v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  return {(s.x - rect.x * float(screenWidth())) / float(pixelWidth()),
          (s.y - rect.y * float(screenHeight())) / float(pixelHeight()), s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Inverse of WorldToViewportPoint, with v.z as the wanted depth. In perspective the offset grows
// with depth: x 0.75 at depth 10, 90 degrees and aspect 1 gives 0.5 * 10 = 5. At depth 0 every x
// and y gives the camera position.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  glm::vec3 c;
  if (orthographic) {
    c = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
  } else {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    c = {nx * v.z * t * aspect(), ny * v.z * t, v.z};
  }
  return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(c, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

// The ray starts on the near plane. Orthographic rays all run along forward; perspective rays
// spread from the camera position, so nearClipPlane must not be 0 or the direction would have no
// length.
Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
  const glm::vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic || !transform) return Ray(nearPoint, transform ? transform->forward() : glm::vec3(0, 0, 1));
  return Ray(nearPoint, nearPoint - transform->position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// A layer distance can only shorten the view: with the far plane at 1000, 200 gives 200 and 5000
// gives 1000. Zero, negative values and layers outside 0 to 31 give the far plane.
float Camera::CullDistanceFor(int layer) const {
  if (layer >= 0 && layer < 32 && layerCullDistances[size_t(layer)] > 0.0f)
    return std::min(layerCullDistances[size_t(layer)], farClipPlane);
  return farClipPlane;
}

bool Camera::CanSee(const Bounds& b, int layer) const {
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined. A mask of -1 becomes all ones, so it lets every layer through.
  if (layer < 0 || layer > 31 || !(uint32_t(cullingMask) & (1u << layer)) || !transform) return false;
  const float layerFar = CullDistanceFor(layer);
  float farPlane = farClipPlane;
  // The spherical mode measures to the box centre and keeps the camera's own far plane for the
  // corner test; otherwise the layer distance replaces that plane.
  if (layerCullSpherical) {
    if (glm::length(b.center - transform->position()) > layerFar) return false;
  } else {
    farPlane = layerFar;
  }
  // A box is out when all eight corners lie beyond one frustum plane.
  const glm::mat4 view = worldToCameraMatrix();
  glm::vec3 corners[8];
  // The bits of i choose the signs: i = 5 (binary 101) is the corner at +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[i] = glm::vec3(view * glm::vec4(b.center + b.extents() * s, 1.0f));
  }
  const float a = aspect();
  const float t = orthographic ? 0.0f : std::tan(glm::radians(fieldOfView) * 0.5f);
  // Needs all corners outside the same plane. A box that is beyond two planes but not wholly
  // beyond either one is kept, so true means possibly visible.
  auto allOut = [&](auto outside) {
    for (const auto& c : corners)
      if (!outside(c)) return false;
    return true;
  };
  if (allOut([&](const glm::vec3& c) { return c.z < nearClipPlane; })) return false;
  if (allOut([&](const glm::vec3& c) { return c.z > farPlane; })) return false;
  if (orthographic) {
    const float hw = orthographicSize * a, hh = orthographicSize;
    if (allOut([&](const glm::vec3& c) { return c.x > hw; }) || allOut([&](const glm::vec3& c) { return c.x < -hw; }) ||
        allOut([&](const glm::vec3& c) { return c.y > hh; }) || allOut([&](const glm::vec3& c) { return c.y < -hh; }))
      return false;
    return true;
  }
  // Comparing x with z * t * a, not x / z with t * a, keeps this a plane test for corners behind
  // the camera too, where dividing by a negative z would flip the comparison.
  if (allOut([&](const glm::vec3& c) { return c.x > c.z * t * a; })) return false;
  if (allOut([&](const glm::vec3& c) { return c.x < -c.z * t * a; })) return false;
  if (allOut([&](const glm::vec3& c) { return c.y > c.z * t; })) return false;
  if (allOut([&](const glm::vec3& c) { return c.y < -c.z * t; })) return false;
  return true;
}

void Camera::Reflect() {
  Registry::Class<Camera, Component>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("layerCullDistances", &Camera::m_layerCullData)
      .Field("layerCullSpherical", &Camera::layerCullSpherical)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Field("renderingPath", &Camera::renderingPath);
}

}  // namespace ke
