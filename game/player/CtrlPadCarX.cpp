/*
 * Steers by setting a target of -1 or 1 from the pointer's side of the centre line, while Update
 * moves the value towards it over time.
 */
#include "game/player/CtrlPadCarX.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/CtrlScreen.h"

namespace kv {

void CtrlPadCarX::Reflect() {
  ke::Registry::Class<CtrlPadCarX, ke::Component>("CtrlPadCarX")
      .Field("position", &CtrlPadCarX::position)
      .Field("targetPosition", &CtrlPadCarX::targetPosition)
      .Field("status", &CtrlPadCarX::status)
      .Field("ZeroArea", &CtrlPadCarX::ZeroArea)
      .Field("zeroPosition", &CtrlPadCarX::zeroPosition)
      .Method("Reset", &CtrlPadCarX::Reset)
      .Method("SetPosition", &CtrlPadCarX::SetPosition);
}

void CtrlPadCarX::Reset() {
  // Without a ZeroArea the previous zeroPosition stays in use.
  if (ZeroArea) zeroPosition = ctrl::ScreenPosition(ZeroArea.get()).x;
  status = 0;
  position = 0.0f;
  targetPosition = 0.0f;
}

void CtrlPadCarX::OnPointerDown(const ke::PointerEventData& e) {
  status = 1;
  SetPosition(e.position.x);
}

void CtrlPadCarX::OnDrag(const ke::PointerEventData& e) { SetPosition(e.position.x); }

// Only the status changes, so Update can bring the value back gradually.
void CtrlPadCarX::OnPointerUp(const ke::PointerEventData&) { status = 0; }

void CtrlPadCarX::SetPosition(float x) {
  // With the centre at 400, a touch at 300 gives target -1; if position was 0.6, its side is 1, so
  // it drops to 0 before ramping left. A touch exactly on the line counts as right.
  targetPosition = x - zeroPosition >= 0.0f ? 1.0f : -1.0f;
  const float side = position >= 0.0f ? 1.0f : -1.0f;
  if (side != targetPosition) position = 0.0f;  // reversing starts from the centre
}

void CtrlPadCarX::Update() {
  const float dt = ke::Time::deltaTime;
  if (status == 0) {
    if (!ctrl::Approximately(position, 0.0f)) position = ctrl::MoveTowards(position, 0.0f, 10.0f * dt);
  } else if (status == 1) {
    if (!ctrl::Approximately(position, targetPosition))
      position = ctrl::MoveTowards(position, targetPosition, 2.2f * dt);
  }
}

}  // namespace kv
