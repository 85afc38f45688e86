#pragma once
// ScrollRect: drags its content inside the viewport (its own rectangle when
// no viewport is given) along the allowed axes. Clamped movement keeps the
// content covering the viewport. normalizedPosition is 0..1 per axis
// (x from the left, y from the bottom). The content is a child of the viewport.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace ke {

class RectTransform;

class ScrollRect : public Component {
 public:
  static void Reflect();

  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(const glm::vec2& p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
  bool dragging() const { return m_dragging; }

 private:
  RectTransform* viewRect() const;
  // Content and view rectangles in the view's local space.
  bool Bounds(glm::vec2& cMin, glm::vec2& cMax, glm::vec2& vMin, glm::vec2& vMax);
  void ClampContent();

  bool m_dragging = false;
  glm::vec2 m_pointerStart{0.0f};
  glm::vec2 m_contentStart{0.0f};
};

}  // namespace ke
