/*
 * Turns a pointer position into two axis values, with size scaled once in Start.
 */
#include "game/player/MyControl.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

namespace kv {

void MyControl::Reflect() {
  ke::Registry::Class<MyControl, ke::Component>("MyControl")
      .Field("axeX", &MyControl::axeX)
      .Field("axeY", &MyControl::axeY)
      .Field("size", &MyControl::size)
      .Field("c", &MyControl::c);
}

void MyControl::Start() {
  if (c) size *= c->scaleFactor();
}

// With size 300, x = 225 gives (225 - 150) / 300 * 2 = 0.5, and x = 0 gives -1. A size of zero or
// less keeps the last axes and avoids the division.
void MyControl::Follow(const ke::PointerEventData& e) {
  if (size <= 0.0f) return;
  axeX = (e.position.x - size / 2.0f) / size * 2.0f;
  axeY = (e.position.y - size / 2.0f) / size * 2.0f;
}

void MyControl::OnPointerUp(const ke::PointerEventData&) {
  axeX = 0.0f;
  axeY = 0.0f;
}

}  // namespace kv
