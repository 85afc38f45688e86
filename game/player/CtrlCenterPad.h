#pragma once
// The camera drag pad: records where the finger is and what it did this
// frame. The input mapper reads status and position once per frame, turns a
// drag into view rotation and consumes a release with Reset.
//   status 0 idle, 1 pressed, 2 dragging, 5 released (until consumed).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class CtrlCenterPad : public ke::Component {
 public:
  static constexpr int kIdle = 0;
  static constexpr int kPressed = 1;
  static constexpr int kDragging = 2;
  static constexpr int kReleased = 5;

  static void Reflect();

  void Start() override { Reset(); }
  void OnDisable() override { Reset(); }
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnDrag(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  void Reset();
  void SetPosition(float x, float y, float z);

  glm::vec2 position{0.0f};
  int status = kIdle;
};

}  // namespace kv
