#pragma once
// Shows its list of objects while MainRenderer is drawn by some camera and
// hides it otherwise; tested at start and on each culling refresh frame.
#include <vector>

#include "engine/scene/Component.h"

namespace ke {
class Renderer;
}

namespace kv {

class DisableOnRenderer : public ke::Component {
 public:
  static void Reflect();

  void Start() override;
  void Update() override;

  ke::Ref<ke::Renderer> MainRenderer;
  bool IsVisible = false;
  std::vector<ke::Ref<ke::GameObject>> ToDisable;

 private:
  void Show(bool show);
};

}  // namespace kv
