// Parking spot base. The distance test runs only on the culling refresh frame
// (or when forced), compares the flat |dx|+|dz| distance to the camera's
// target with Config::ObjectDistance and 40 m (both strict), and changes the
// display only when the state changes, so a spot never parks twice in a band.
#include "game/vehicles/SpawnOne.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void SpawnOne::Reflect() {
  ke::Registry::Class<SpawnOne, ke::Component>("SpawnOne")
      .Field("DontCareRespawnChoice", &SpawnOne::DontCareRespawnChoice)
      .Field("SpawnCharacter", &SpawnOne::SpawnCharacter)
      .Field("AllGO", &SpawnOne::AllGO)
      .Field("forceRefresh", &SpawnOne::forceRefresh)
      .Method("Reset", &SpawnOne::Reset)
      .Method("DetachVehicle", &SpawnOne::DetachVehicle)
      .Method("GetOutVehicle", &SpawnOne::GetOutVehicle)
      .Method("ChangeDisplay", &SpawnOne::ChangeDisplay)
      .Method("CreateNewVehicle", static_cast<void (SpawnOne::*)()>(&SpawnOne::CreateNewVehicle));
}

void SpawnOne::Awake() { myMission = GetComponent<MissionOne>(); }

void SpawnOne::Update() { DistanceTest(); }

void SpawnOne::DistanceTest() {
  if (!Config::refreshObjectQuality && !forceRefresh) return;
  forceRefresh = false;
  CameraMove* cam = Config::MyCamera.get();
  if (!cam || !cam->target) return;
  FastDistance = Utils::DistanceFast(transform->position(), cam->target->position());
  if (FastDistance > Config::ObjectDistance) {
    if (Step != kFar) {
      ChangeDisplay(kFar);
      ShowAll(false);
    }
  } else if (FastDistance > kNearDistance) {
    if (Step != kVisible) {
      ChangeDisplay(kVisible);
      ShowAll(true);
      if (!CurrentVehicle) CreateNewVehicle();
    }
  } else if (Step != kNear) {
    ChangeDisplay(kNear);
    ShowAll(true);
  }
}

void SpawnOne::ChangeDisplay(int step) {
  Step = step;
  if (MissionOne* m = myMission.get()) m->ChangeDisplay(step);
}

void SpawnOne::ShowAll(bool show) {
  if (AllGO) AllGO->SetActive(show);
}

VehicleOne* SpawnOne::RecordFor(int id) {
  VehicleManager* reg = Config::MyVehicleManager.get();
  return reg ? reg->GetVehicleFromID(id) : nullptr;
}

bool SpawnOne::IsDebugMissionSpot() const {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  MissionOne* debug = maps ? maps->DEBUGMission.get() : nullptr;
  return debug && debug->mySpawn.get() == this;
}

void SpawnOne::CreateNewVehicle() {
  VehicleOne* record = GetNewVehicle();
  if (!record) return;
  CreateNewVehicle(record);
}

void SpawnOne::CreateNewVehicle(VehicleOne* vehicle) {
  if (!vehicle) return;
  // Control switching knows which vehicles the player drives, so it clears
  // the spot; without it (tests, scenes without controls) the spot does.
  if (ControlManager* control = Config::MyControl.get()) {
    CurrentVehicle = control->CreateNewVehicle(this, vehicle);
    return;
  }
  ClearAround();
  CurrentVehicle = PlaceVehicle(*this, *vehicle);
}

// Removes vehicles left within 3 m of the spot so a new one does not park
// inside them. Without control switching the vehicle under player control is
// taken to be the one whose model is enabled (a parked or abandoned model is
// switched off). Removal is the deferred Destroy: a model's own code may be on
// the stack right now.
void SpawnOne::ClearAround() {
  const std::vector<ke::Rigidbody*> bodies =
      ke::Physics::AttachedBodies(ke::Physics::OverlapSphere(transform->position(), kClearRadius));
  for (ke::Rigidbody* body : bodies) {
    if (!body || !body->gameObject) continue;
    VehiclePhysics* model = body->gameObject->GetComponent<VehiclePhysics>();
    if (!model || model->enabled()) continue;
    ke::GameObject* root = model->VehicleRoot();
    if (root && !root->IsDestroyPending()) ke::Object::Destroy(root);
  }
}

ke::GameObject* SpawnOne::PlaceVehicle(SpawnOne& spot, VehicleOne& record) {
  ke::Transform* parent = spot.AllGO ? spot.AllGO->transform : spot.transform;
  ke::GameObject* holder = ke::Instantiate(record.PrefabGO, parent);
  if (!holder) return nullptr;
  VehiclePhysics* model = ModelOf(holder);
  if (!model) return holder;
  const glm::quat rot = spot.transform->rotation();
  const glm::vec3 pos = spot.transform->position() + spot.transform->up() * model->SpawnYOffset +
                        spot.transform->forward() * model->SpawnXOffset;
  model->transform->SetPositionAndRotation(pos, rot);
  model->Name = record.Name;
  model->Id = record.GetID();
  model->SetSpawn(&spot);
  if (MissionOne* m = spot.myMission.get(); m && m->isAvailable) model->SetMission(m);
  return holder;
}

VehiclePhysics* SpawnOne::ModelOf(ke::GameObject* vehicle) {
  if (!vehicle || vehicle->ChildCount() == 0) return nullptr;
  ke::GameObject* first = vehicle->ChildObject(0);
  return first ? first->GetComponent<VehiclePhysics>() : nullptr;
}

void SpawnOne::Reset() {
  ChangeDisplay(kReset);
  if (!CurrentVehicle) CreateNewVehicle();
  forceRefresh = true;
}

void SpawnOne::DetachVehicle() {
  // Driven-away vehicles belong to the map controller's container (the scene
  // root when there is none).
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  ke::Transform* container = maps ? maps->DetachedVehicleContainer.get() : nullptr;
  if (CurrentVehicle) CurrentVehicle->transform->SetParent(container, true);
  CurrentVehicle = nullptr;
  ShowAll(false);
  if (MissionOne* m = myMission.get(); m && m->AllUI) m->AllUI->SetActive(false);
}

void SpawnOne::GetOutVehicle() {
  if (!myMission) return;
  ChangeDisplay(kReset);
  if (!CurrentVehicle) CreateNewVehicle();
  forceRefresh = true;
}

}  // namespace kv
