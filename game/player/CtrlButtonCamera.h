#pragma once
// The viewpoint button: each tap moves to the controlled vehicle's next
// camera viewpoint (0, 1, ..., n-1, 0), shows that viewpoint's image and
// raises OnClick(State) for the camera wired in the scene. SetState(0, true)
// after a change of control shows the first view without sound or event.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/player/ParameterEvent.h"

namespace kv {

class CtrlButtonCamera : public ke::Component {
 public:
  static void Reflect();

  void OnPointerDown(const ke::PointerEventData& e) override;

  // A state outside the vehicle's viewpoints wraps to 0. init true: silent.
  void SetState(int state, bool init);

  int State = 0;
  std::vector<std::string> textureState;
  ParameterEventInt OnClick;
};

}  // namespace kv
