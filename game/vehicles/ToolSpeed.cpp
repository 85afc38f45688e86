/*
 * Eases two readings toward the controlled vehicle's speed each frame and shows them as a number
 * and a needle angle. Without a control hub or a vehicle, Follow returns early and the last
 * reading stays.
 */
#include "game/vehicles/ToolSpeed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void ToolSpeed::Reflect() {
  ke::Registry::Class<ToolSpeed, ke::Component>("ToolSpeed")
      .Field("rectAiguille", &ToolSpeed::rectAiguille)
      .Field("textSpeed", &ToolSpeed::textSpeed)
      .Field("realSpeed", &ToolSpeed::realSpeed)
      .Field("rangeAiguille0100", &ToolSpeed::rangeAiguille0100)
      .Field("avgSpeed", &ToolSpeed::avgSpeed)
      .Field("avgSpeed01", &ToolSpeed::avgSpeed01);
}

void ToolSpeed::Update() { Follow(ke::Time::deltaTime); }

void ToolSpeed::Follow(float dt) {
  ControlManager* hub = Config::MyControl.get();
  VehiclePhysics* v = hub ? hub->MyVehicle.get() : nullptr;
  if (!v) return;
  // The clamp stops a long frame from overshooting the target. With Speed 50, coefRealVitesse 4
  // and dt 0.02, a reading of 0 moves 4% of the way to 200, giving 8.
  avgSpeed += (v->Speed * v->coefRealVitesse - avgSpeed) * std::clamp(2.0f * dt, 0.0f, 1.0f);
  avgSpeed01 += (v->Speed01 - avgSpeed01) * std::clamp(dt, 0.0f, 1.0f);
  if (ke::Text* t = textSpeed.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", double(avgSpeed));
    t->text = buf;
  }
  if (ke::RectTransform* needle = rectAiguille.get()) {
    // Without realSpeed, an avgSpeed01 of 0.5 gives 140 degrees and 1.0 gives 280; the cap of 300
    // leaves a little room above full speed.
    const float a = realSpeed ? rangeAiguille0100.Evaluate(avgSpeed) : std::clamp(avgSpeed01 * 280.0f, 0.0f, 300.0f);
    needle->transform->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -a));
  }
}

}  // namespace kv
