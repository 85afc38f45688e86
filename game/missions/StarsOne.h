#pragma once
// One hidden star. Taken for good by the player's vehicle (layer 8) or the
// officer on foot (layer 12) passing through its trigger.
#include "engine/scene/Component.h"

namespace kv {

class StarsMain;

class StarsOne : public ke::Component {
 public:
  int ID = 0;
  bool Available = true;
  ke::Ref<StarsMain> myStars;

  void Start() override;
  void OnTriggerEnter(ke::Collider* other) override;

  // Takes the star when it is still available; true when it was taken now.
  bool Take();

  static void Reflect();
};

}  // namespace kv
