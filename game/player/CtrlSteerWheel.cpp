/*
 * Turns circular drags around a wheel image into a steering value from -1 to 1. Reset measures the
 * image's centre, which every angle is taken from, so it must run before any pointer event. A
 * press records the starting angle, each drag adds the change since the last sample to wheelAngle,
 * and position is that angle over maximumAngle. While status is 0, Update unwinds both numbers
 * separately, and it turns the image in either state.
 */
#include "game/player/CtrlSteerWheel.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/CtrlScreen.h"

namespace kv {

void CtrlSteerWheel::Reflect() {
  ke::Registry::Class<CtrlSteerWheel, ke::Component>("CtrlSteerWheel")
      .Field("position", &CtrlSteerWheel::position)
      .Field("status", &CtrlSteerWheel::status)
      .Field("wheelAngle", &CtrlSteerWheel::wheelAngle)
      .Field("maximumAngle", &CtrlSteerWheel::maximumAngle)
      .Field("wheelFreeSpeed", &CtrlSteerWheel::wheelFreeSpeed)
      .Field("WheelTexture", &CtrlSteerWheel::WheelTexture)
      .Field("guiCenter", &CtrlSteerWheel::guiCenter)
      .Field("wheelTempAngle", &CtrlSteerWheel::wheelTempAngle)
      .Method("Reset", &CtrlSteerWheel::Reset);
}

void CtrlSteerWheel::Reset() {
  // The image is straightened first so a wheel disabled while turned reads
  // its true rectangle.
  if (ke::RectTransform* wheel = WheelTexture.get())
    if (wheel->transform) wheel->transform->SetLocalEulerAngles(glm::vec3(0.0f));
  SliderAreaRect = ctrl::ScreenRect(WheelTexture.get());
  position = 0.0f;
  status = 0;
  const float half = SliderAreaRect.width * 0.5f;
  guiCenter = glm::vec2(SliderAreaRect.x + half, SliderAreaRect.y + half);
  wheelAngle = 0.0f;
}

float CtrlSteerWheel::PointerAngle(const glm::vec2& p) const {
  const glm::vec2 v = p - guiCenter;
  const float len = glm::length(v);
  // A pointer exactly on the centre has no direction; returning 0 avoids dividing by zero.
  if (len < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos gives NaN, hence the clamp. A pointer
  // level with the centre gives 90 on either side.
  return glm::degrees(std::acos(std::clamp(v.y / len, -1.0f, 1.0f)));
}

void CtrlSteerWheel::OnPointerDown(const ke::PointerEventData& e) {
  status = 1;
  // Without this sample the first drag would turn the wheel by the difference from an older
  // gesture.
  wheelTempAngle = PointerAngle(e.position);
}

void CtrlSteerWheel::OnDrag(const ke::PointerEventData& e) { SetPosition(e.position.x, e.position.y); }

void CtrlSteerWheel::OnPointerUp(const ke::PointerEventData&) { status = 0; }

void CtrlSteerWheel::SetPosition(float x, float y) {
  const glm::vec2 p(x, y);
  const float b = PointerAngle(p);
  // On the right, going from 30 to 50 degrees adds 20; on the left, going from 50 to 30 also adds
  // 20.
  if (glm::length(p - guiCenter) > 0.12f * SliderAreaRect.width) {
    if (x > guiCenter.x)
      wheelAngle += b - wheelTempAngle;
    else
      wheelAngle -= b - wheelTempAngle;
  }
  // Stored even when the drag was too close to the centre to count, so leaving that zone causes no
  // jump.
  wheelTempAngle = b;
  wheelAngle = std::clamp(wheelAngle, -maximumAngle, maximumAngle);
  position = maximumAngle > 0.0f ? wheelAngle / maximumAngle : 0.0f;
}

void CtrlSteerWheel::Update() {
  const float dt = ke::Time::deltaTime;
  if (status == 0) {
    if (!ctrl::Approximately(wheelAngle, 0.0f)) {
      const float s = wheelFreeSpeed * dt;
      wheelAngle = ctrl::MoveTowards(wheelAngle, 0.0f, s);
      // At 800 degrees per second a 0.02 s frame steps 16: from 30 the wheel goes to 14, which is
      // under one step, so it snaps to 0.
      if (s > std::fabs(wheelAngle)) wheelAngle = 0.0f;
    }
    // Runs faster than the image: a full 200 degree turn needs 0.25 s to unwind. If the wheel is
    // grabbed in between, the next drag recomputes position from the angle still left.
    position = ctrl::MoveTowards(position, 0.0f, 10.0f * dt);
  }
  if (ke::RectTransform* wheel = WheelTexture.get())
    if (wheel->transform) wheel->transform->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -wheelAngle));
}

}  // namespace kv
