#pragma once
// Shows its list of objects while the game camera is within distanceMax,
// measured as |dx| + |dy| (x and height, not depth), and hides it beyond; the
// test runs at start and on each culling refresh frame. At exactly
// distanceMax the list keeps its state.
#include <vector>

#include "engine/scene/Component.h"

namespace kv {

class DisableOnDistance : public ke::Component {
 public:
  static void Reflect();

  void Start() override;
  void Update() override;

  float distanceMax = 100.0f;
  float distanceCur = 0.0f;
  bool IsVisible = false;
  std::vector<ke::Ref<ke::GameObject>> ToDisable;

 private:
  bool Measure();
  void Show(bool show);
};

}  // namespace kv
