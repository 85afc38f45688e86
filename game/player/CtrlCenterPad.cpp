/*
 * Stores the latest pointer position and a status code for a reader that polls them, with each
 * pointer event overwriting the one before.
 */
#include "game/player/CtrlCenterPad.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/PointerEventData.h"

namespace kv {

void CtrlCenterPad::Reflect() {
  ke::Registry::Class<CtrlCenterPad, ke::Component>("CtrlCenterPad")
      .Field("position", &CtrlCenterPad::position)
      .Field("status", &CtrlCenterPad::status)
      .Method("Reset", &CtrlCenterPad::Reset);
}

void CtrlCenterPad::OnPointerDown(const ke::PointerEventData& e) {
  status = kPressed;
  position = e.position;
}

void CtrlCenterPad::OnDrag(const ke::PointerEventData& e) {
  status = kDragging;
  position = e.position;
}

// The position stays at the last press or drag point, so it can still be read until Reset.
void CtrlCenterPad::OnPointerUp(const ke::PointerEventData&) { status = kReleased; }

void CtrlCenterPad::Reset() {
  status = kIdle;
  position = glm::vec2(0.0f);
}

// The third argument is ignored, and status does not change.
void CtrlCenterPad::SetPosition(float x, float y, float) { position = glm::vec2(x, y); }

}  // namespace kv
