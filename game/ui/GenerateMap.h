#pragma once
// Developer tool: a red cross for every mission record on a transparent
// square picture, in the map's projection (the world square -3250..3250 m,
// north up), written as Minimap.png in the folder that holds the game's
// data folder. The viewer's `--generate-map` places it and presses it; it
// has no part in play.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class Texture2D;
}

namespace kv {

class MissionOne;

class GenerateMap : public ke::Component {
 public:
  static void Reflect();

  void Start() override;

  // Draws the crosses and writes the picture; false (logged) when it cannot be written.
  bool OnClickGenerate();
  // The picture's pixel for world coordinate `v` (x or z): nearest, halves to even.
  static int Project(float v, float ratio, int size);
  void DrawCross(int x, int y);
  // Where OnClickGenerate writes.
  static std::string OutputPath();

  ke::Ref<ke::GameObject> AllMissions;
  std::vector<ke::Ref<MissionOne>> allLevelPositions;
  float ratioMap2D3D = 0.0f;
  int sizePNG = 512;
  std::shared_ptr<ke::Texture2D> myMiniMap;

 private:
  void Init();
};

}  // namespace kv
