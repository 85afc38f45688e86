#pragma once
// A button that asks before acting: its click opens a yes/no box, "yes"
// raises onLongClick (the box stays open; the handler decides what follows),
// "no" or a tap anywhere outside the button and the box closes it.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace kv {

class ConfirmClickButton : public ke::Component {
 public:
  static void Reflect();

  void Awake() override { Reset(); }
  void OnDisable() override { Reset(); }
  void Update() override;

  // Wired in the scene to the clicks of this button and of the box's two buttons.
  void OnClick();
  void OnYes();
  void OnNo();
  void Reset();

  ke::UiEvent onLongClick;
  ke::Ref<ke::GameObject> goBox;
  ke::Ref<ke::GameObject> btYes;
  ke::Ref<ke::GameObject> btNo;
  bool isClicking = false;
};

}  // namespace kv
