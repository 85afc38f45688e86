#pragma once
// What a pointer handler is told about the pointer: where it is, where it was
// pressed, and which objects took the press and the drag. Positions are screen
// pixels with the origin at the lower-left corner.
#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace ke {

class GameObject;

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerEventData {
  int pointerId = 0;
  int button = 0;  // 0 primary; touches are always 0
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  Ref<GameObject> pointerEnter;           // deepest object under the pointer
  Ref<GameObject> pointerPress;           // object that took the press
  Ref<GameObject> rawPointerPress;        // object hit at the press
  Ref<GameObject> pointerDrag;            // object that takes the drag
  Ref<GameObject> pointerCurrentRaycast;  // object hit now
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
};

}  // namespace ke
