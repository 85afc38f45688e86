#pragma once
// A small play scene for the mission flow: a map controller with mission
// records on parking spots (one zone per record unless told otherwise), a
// few plain spots, a container of driven-away vehicles, the control hub,
// the flow manager and the real result screens held by a dialog manager.
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "engine/services/AnalyticsService.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/ui/LostGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/WinGui.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ServicesFixture.h"

namespace kt {

class MissionSceneTest : public GameTest {
 public:
  struct Record {
    int id;
    kv::Config::AirportEnum zone;
    glm::vec3 at;
    float maxSpeed = 0.0f;
    std::string prefab = {};
  };

  kt::OwnDataFolder dataFolder;  // the analytics log of this test alone

  void SetUp() override {
    GameTest::SetUp();
    ASSERT_NE(kt::StartAnalytics(), nullptr);  // screens and results reach the service at once
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    // The real result screens, as the play scene's dialog manager holds them.
    ke::GameObject* ui = Make("Dialogs");
    dialogs = ui->AddComponent<kv::ManageDialog>();
    win = ui->AddComponent<kv::WinGui>();
    lost = ui->AddComponent<kv::LostGui>();
    dialogs->myWinGui = win;
    dialogs->myLostGui = lost;
  }

  // Builds the scene; the first frame runs the map controller's first state.
  void Build(const std::vector<Record>& records, const std::vector<glm::vec3>& spots = {}, bool runStart = true) {
    flow = Make("MissionManager")->AddComponent<kv::ManageMission>();
    ke::GameObject* root = Make("AirplaneMaps");
    for (const Record& r : records) {
      ke::GameObject* go = Make("Mission" + std::to_string(r.id));
      go->transform->SetParent(root->transform, false);
      go->transform->SetPosition(r.at);
      ke::GameObject* point = Make("SpawnCharacter");
      point->transform->SetParent(go->transform, false);
      point->transform->SetLocalPosition(glm::vec3(0, 0, -5));
      auto* spot = go->AddComponent<kv::SpawnOne>();
      spot->SpawnCharacter = point->transform;
      auto* m = go->AddComponent<kv::MissionOne>();
      m->Id = r.id;
      m->Airport = r.zone;
      m->MaxSpeed = r.maxSpeed;
      m->MissionPrefab = r.prefab;
    }
    for (size_t i = 0; i < spots.size(); ++i) {
      ke::GameObject* go = Make("Spot" + std::to_string(i));
      go->transform->SetParent(root->transform, false);
      go->transform->SetPosition(spots[i]);
      go->AddComponent<kv::SpawnOne>()->SpawnCharacter = go->transform;
    }
    container = Make("DetachedVehicles");
    maps = root->AddComponent<kv::AirplaneMaps>();
    maps->DetachedVehicleContainer = container->transform;
    if (runStart) Step(1);
  }

  kv::MissionOne* Mission(int id) {
    for (auto& m : maps->AllMissions)
      if (m && m->Id == id) return m.get();
    return nullptr;
  }
  // Where the officer stands: his body (the root stays at the origin on foot).
  glm::vec3 OfficerPos() {
    if (kv::Character* body = kv::Config::MyCharacter.get()) return body->transform->position();
    ke::GameObject* go = kv::Config::MyCharacterGO.get();
    return go ? go->transform->position() : glm::vec3(-1e9f);
  }
  // A driven-away vehicle under the container: holder with its model on the first child.
  kv::VehiclePhysics* AddDetachedVehicle(const std::string& name) {
    ke::GameObject* holder = Make(name);
    holder->transform->SetParent(container->transform, false);
    ke::GameObject* model = Make(name + "Model");
    model->transform->SetParent(holder->transform, false);
    return model->AddComponent<kv::VehiclePhysics>();
  }
  // The player gets in a vehicle at a mission's spot with the mission chosen.
  void GetInWithMission(kv::MissionOne* m) {
    maps->isChooseMission = true;
    maps->GetInVehicle(m);
  }

  kv::ControlManager* hub = nullptr;
  kv::ManageMission* flow = nullptr;
  kv::AirplaneMaps* maps = nullptr;
  ke::GameObject* container = nullptr;
  kv::ManageDialog* dialogs = nullptr;
  kv::WinGui* win = nullptr;
  kv::LostGui* lost = nullptr;
  // Results the screens reported: each opened screen logs its analytics
  // event ("Won" once its panel shows, "Failed" at once).
  int ResultsLogged(const std::string& category) const {
    const std::string name =
        kv::FirebaseAnalyticsManager::FixFormatting(category, kv::FirebaseAnalyticsManager::EventName);
    int n = 0;
    for (const auto& r : ke::AnalyticsService::Records()) n += r.kind == "event" && r.name == name;
    return n;
  }
  int winShown() const { return ResultsLogged("Won"); }
  int lostShown() const { return ResultsLogged("Failed"); }
  bool lostWhileRunning() const { return lost->wasMission; }
};

}  // namespace kt
