#pragma once
// Lays the car controls out for the left or the right hand: the gas pad, the
// steering area and the brake (or nitro) button move onto the invisible
// markers of the chosen hand, then the pads and the wheel re-read their zero
// lines at the new place. The brake and its markers may be absent.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlPadCarX;
class CtrlPadCarY;
class CtrlSteerWheel;

class CarUIPatron : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;

  void SetLeftMode(bool left);

  ke::Ref<ke::RectTransform> Gaz;
  ke::Ref<ke::RectTransform> Turn;
  ke::Ref<ke::RectTransform> Brake;
  ke::Ref<CtrlPadCarX> ctrlPadX;
  ke::Ref<CtrlPadCarY> ctrlPadY;
  ke::Ref<CtrlSteerWheel> ctrlWheel;
  ke::Ref<ke::RectTransform> LeftGaz;
  ke::Ref<ke::RectTransform> LeftTurn;
  ke::Ref<ke::RectTransform> LeftBrake;
  ke::Ref<ke::RectTransform> RightGaz;
  ke::Ref<ke::RectTransform> RightTurn;
  ke::Ref<ke::RectTransform> RightBrake;
};

}  // namespace kv
