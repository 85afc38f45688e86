#pragma once
// RectTransform: the layout of a UI object inside its parent's rectangle.
// The object's Transform stays the source of truth for rotation and scale;
// the layout writes the Transform's local x/y from the anchors, so on a
// screen-space canvas the Transform's world position is in screen pixels
// (origin at the lower-left corner), as the game's touch widgets expect.
// A move made through the Transform by code is taken back into
// anchoredPosition at the next layout.
#include <glm/glm.hpp>

#include "engine/reflect/JsonFields.h"
#include "engine/scene/Component.h"

namespace ke {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// A rectangle in data: [x, y, width, height].
bool FromJson(Rect& out, const nlohmann::json& j, LoadContext&, std::string& err);

class RectTransform : public Component {
 public:
  static constexpr bool kDisallowMultiple = true;
  static void Reflect();

  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  void Awake() override;

  // Own rectangle in local units, relative to the pivot.
  Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right in world space (screen
  // pixels on a screen-space canvas). Brings the layout up to date first.
  void GetWorldCorners(glm::vec3 corners[4]);
  // The canvas this element is drawn by (the nearest one above or on it).
  Canvas* canvas() const;
  RectTransform* parentRect() const;

  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(const glm::vec2& v);
  void SetOffsetMax(const glm::vec2& v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  glm::vec3 anchoredPosition3D() const;

  // Writes the Transform's local x/y from the anchors (this element only;
  // parents are assumed laid out). Taken-back moves are applied first.
  void ApplyLayout();
  // ApplyLayout inside `parent` (the parent's rectangle, in its local
  // units), as the canvas's walk gives it. Nothing is recomputed when the
  // fields, the parent's rectangle and the written position are as the last
  // layout left them. Returns this element's rectangle.
  const Rect& LayoutIn(const Rect& parent);
  // Lays out this element's ancestors and itself, top down.
  void ApplyLayoutChain();
  // True when the screen point lies inside the rectangle (rotation and
  // scale included).
  bool ContainsScreenPoint(const glm::vec2& screen);
  glm::vec2 ScreenToLocalPoint(const glm::vec2& screen);

 private:
  // The inputs and result of the last layout, to tell what changed.
  struct Laid {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect parent, own;
    bool operator==(const Laid&) const = default;
  };
  Laid Inputs(const Rect& parent) const;

  bool m_written = false;
  glm::vec2 m_writtenLocal{0.0f};
  Laid m_laid{};
};

}  // namespace ke
