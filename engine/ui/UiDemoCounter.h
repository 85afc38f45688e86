#pragma once
// UiDemoCounter: the viewer's test scene's button target. Counts the calls
// it gets and writes the count into its label.
#include <string>

#include "engine/scene/Component.h"

namespace ke {

class Text;

class UiDemoCounter : public Component {
 public:
  static void Reflect();

  Ref<Text> label;
  int count = 0;
  std::string format = "<color=lime>Clicks: {}</color>";  // {} is the count

  void Increment() { Add(1); }
  void Add(int n);
};

}  // namespace ke
