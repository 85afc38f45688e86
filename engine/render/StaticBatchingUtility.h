#pragma once
// Marks the renderers below a root as one static batch (the viewer may merge
// them); their objects should not move afterwards.
namespace ke {

class GameObject;

class StaticBatchingUtility {
 public:
  // Returns how many renderers were marked.
  static int Combine(GameObject* root);
};

}  // namespace ke
