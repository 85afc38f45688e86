#pragma once
// One police call record; every value is scene data.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace kv {

class OnePoliceMission : public ke::Component {
 public:
  int Id = 0;
  Config::PoliceMissionType Type = Config::PoliceMissionType::Arrest;
  std::string Titre911;
  std::string Message911;
  std::string DefaultObjectif;
  std::string SecondObjectif;
  int CashPrice = 0;
  int RankPrice = 0;
  std::string MissionPrefab;  // template path; may be empty
  std::vector<ke::Ref<ke::GameObject>> AllSpawn;

  static void Reflect();
};

}  // namespace kv
