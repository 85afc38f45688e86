#pragma once
// A mission's icon on the map: its number and three stars, lit from the first.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace ke {
class Image;
class Text;
}  // namespace ke

namespace kv {

class MissionMapUI : public ke::Component {
 public:
  ke::Ref<ke::Text> Id;
  ke::Ref<ke::Image> Star1;
  ke::Ref<ke::Image> Star2;
  ke::Ref<ke::Image> Star3;

  void SetPosAndId(const glm::vec3& position, int id);
  void SetStars(int n);

  static void Reflect();
};

}  // namespace kv
