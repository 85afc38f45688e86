#pragma once
// The speedometer shown over the play screen in an airplane or a helicopter.
// It smooths the controlled vehicle's speed (in the game's shown unit, the
// vehicle's Speed × coefRealVitesse) and writes it to its text and needle;
// the heads-up speed in aircraft is this reading. It restarts from zero each
// time its controls are shown.
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace ke {
class Text;
}

namespace kv {

class ToolSpeed : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override { avgSpeed = avgSpeed01 = 0.0f; }
  void OnDisable() override { avgSpeed = avgSpeed01 = 0.0f; }
  void Update() override;

  // One frame of `dt` game seconds toward the controlled vehicle's speed.
  void Follow(float dt);

  ke::Ref<ke::RectTransform> rectAiguille;
  ke::Ref<ke::Text> textSpeed;
  bool realSpeed = false;
  ke::AnimationCurve rangeAiguille0100;
  float avgSpeed = 0.0f;
  float avgSpeed01 = 0.0f;
};

}  // namespace kv
