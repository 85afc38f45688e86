/*
 * Sets up a working officer on flat ground and gives tests the parts to place him and to park
 * vehicles he can enter. SetUp goes through the real start: controls first, then the mission
 * manager and the map controller, whose first frame brings the officer in, and only then are the
 * officer and seat pointers valid. ParkAirplane and ParkCar both build on ParkVehicle and add what
 * their kind needs. Positions of vehicle parts are local to the model, so a vehicle can be parked
 * anywhere.
 */
#pragma once
// The officer in a small play scene: flat ground, the control rig, the
// mission flow (whose first respawn creates the officer from his template)
// and helpers to park enterable vehicles built from plain parts.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/player/AnimatorEvents.h"
#include "game/player/AnimatorMovement.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/player/InteractionAirplane.h"
#include "game/player/InteractionCar.h"
#include "game/player/InterractiveCheck.h"
#include "game/player/InterractiveStart.h"
#include "game/vehicles/PlaceholderVehicle.h"
#include "tests/support/GameFixture.h"

namespace kt {

// Derive from this for tests of walking, boarding or leaving. A derived SetUp has to call this one
// before it uses officer or seat.
class OfficerTest : public GameTest {
 protected:
  using PC = kv::Config::PlayerControlEnum;
  using S = kv::Character::StatusEnum;
  using IS = kv::CharacterInteraction::State;

  void SetUp() override {
    GameTest::SetUp();
    ke::GameObject* ground = Make("Ground");
    // The box is 1 high and centred at -0.5, so the ground's surface is at y = 0.
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<ke::BoxCollider>()->size = {400, 1, 400};
    ASSERT_TRUE(ke::Instantiate("player/Controls"));
    // Full speed straight ahead, slower in a tight turn (degrees).
    ASSERT_TRUE(kv::Config::MyControlSetting);
    // Speed falls evenly with the turn angle: factor 1 at 0 degrees, 0.65 at 90 and 0.3 at 180.
    kv::Config::MyControlSetting->SPEED_ATTENUATION_TURN = ke::AnimationCurve::Linear(0, 1, 180, 0.3f);
    Make("MissionManager")->AddComponent<kv::ManageMission>();
    Make("AirplaneMaps")->AddComponent<kv::AirplaneMaps>();
    Step(1);  // the map controller's start respawns the officer
    officer = kv::Config::MyCharacter.get();
    ASSERT_TRUE(officer);
    seat = officer->interaction.get();
    ASSERT_TRUE(seat);
    Simulate(1.5f);  // settled on the ground, past the light-fall grace
  }

  ke::Transform* Model() const { return officer->animator->transform; }
  ke::Rigidbody* Body() const { return officer->Body(); }
  ke::Transform* Root() const { return officer->originalParent.get(); }

  void PlaceOfficer(const glm::vec3& at, const glm::vec3& facing = {0, 0, 1}) {
    officer->ForcePositionRotation(at, facing);
    // Clears the speed left from before the move, so he does not slide or fall on from the new
    // place.
    Body()->SetVelocity(glm::vec3(0.0f));
    Step(1);
  }

  static ke::GameObject* Child(ke::GameObject* parent, const std::string& name, const glm::vec3& local, int layer = 0) {
    ke::GameObject* go = ke::GameObject::Create(name);
    go->layer = layer;
    // The false keeps the child's local values, so the position set next is in the parent's space.
    go->transform->SetParent(parent->transform, false);
    go->transform->SetLocalPosition(local);
    return go;
  }
  static ke::BoxCollider* Trigger(ke::GameObject* go, const glm::vec3& size) {
    // Replaces the object's tag. The spelling is part of the tag and must stay the same wherever
    // it is compared.
    go->tag = "Interractiv";
    auto* box = go->AddComponent<ke::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
  }

  // A parked vehicle at `at`: a 10 x 2.6 x 10 body on the vehicles' layer
  // and its enterable object, whose 8 m offer trigger reaches past its left
  // side; the start trigger sits by the left side at (-6.5, 1, 0).
  template <class Kind>
  Kind* ParkVehicle(kv::Config::VehicleTypeEnum kind, const glm::vec3& at, ke::GameObject** holder = nullptr) {
    ke::GameObject* root = Make("Vehicle");
    root->transform->SetPosition(at);
    ke::GameObject* model = Child(root, "Model", {0, 0, 0}, 8);
    auto* rb = model->AddComponent<ke::Rigidbody>();
    // Kinematic, so neither gravity nor a push from the officer moves the parked vehicle.
    rb->isKinematic = true;
    auto* box = model->AddComponent<ke::BoxCollider>();
    box->center = {0, 1.3f, 0};
    box->size = {10, 2.6f, 10};
    // The body's left side is at x = -5. The offer trigger covers x from -10 to -2, so it reaches
    // 5 m out from that side, and the start trigger covers -7 to -6, clear of the body.
    ke::GameObject* getIn = Child(model, "GetIn", {-6.0f, 1.0f, 0.0f});
    Trigger(getIn, {8, 3, 8});
    auto* io = getIn->AddComponent<Kind>();
    ke::GameObject* start = Child(getIn, "Start", {-0.5f, 0.0f, 0.0f});
    io->interactionStartCollider = Trigger(start, {1, 2, 1});
    io->FinalSitPos = Child(model, "Seat", {0, 1.5f, 1})->transform;
    // Two metres left of the body, so he is not put down inside it.
    io->FinalOutPos = Child(model, "Out", {-7, 0, 3})->transform;
    auto* v = model->AddComponent<kv::PlaceholderVehicle>();
    v->kind = kind;
    // Vehicle and enterable object point at each other; both links have to be set.
    v->goCharacterInterractiveCar = getIn;
    io->thisVehicle = v;
    // Hands out the root, so a test can move or remove the vehicle as a whole.
    if (holder) *holder = root;
    return io;
  }

  kv::InteractionAirplane* ParkAirplane(const glm::vec3& at, ke::GameObject** holder = nullptr) {
    auto* io = ParkVehicle<kv::InteractionAirplane>(kv::Config::VehicleTypeEnum::Airplane, at, holder);
    io->animatorTriggerStart = "GetSit";
    io->animatorTriggerInterrupt = "GetOut";
    return io;
  }

  // A car with its four corner colliders chained front-left > back-left >
  // front-right > back-right > door, and a door animation.
  kv::InteractionCar* ParkCar(const glm::vec3& at) {
    auto* io = ParkVehicle<kv::InteractionCar>(kv::Config::VehicleTypeEnum::Car, at);
    io->animatorTriggerStart = "GetInCar";
    io->animatorTriggerInterrupt = "GetOutCar";
    io->SteerAltitude = 0.4f;
    ke::GameObject* model = io->thisVehicle->gameObject;
    // Each corner trigger spans 5.5 to 6.5 on both axes, half a metre clear of the body's edge at
    // 5.
    auto corner = [&](const char* name, const glm::vec3& p) { return Trigger(Child(model, name, p), {1, 2, 1}); };
    io->checkColliderFL = corner("FL", {-6, 1, 6});
    io->checkColliderBL = corner("BL", {-6, 1, -6});
    io->checkColliderFR = corner("FR", {6, 1, 6});
    io->checkColliderBR = corner("BR", {6, 1, -6});
    auto chain = [](ke::Collider* from, ke::Collider* to) {
      from->gameObject->AddComponent<kv::InterractiveCheck>()->nextCheck = to;
    };
    // Each right corner leads to the left corner at the same end, and both left corners lead to
    // the start trigger. From the front right the way is FR, FL, start, which goes round the body
    // and not through it.
    chain(io->checkColliderFR.get(), io->checkColliderFL.get());
    chain(io->checkColliderBR.get(), io->checkColliderBL.get());
    chain(io->checkColliderFL.get(), io->interactionStartCollider.get());
    chain(io->checkColliderBL.get(), io->interactionStartCollider.get());
    auto* door = Child(model, "Door", {-5, 1, 1})->AddComponent<ke::Animation>();
    // Keeps the door still until a clip is asked for.
    door->playAutomatically = false;
    for (const char* clip : {"DoorIn", "DoorOut"}) {
      // The clips carry just a name, which is enough to look them up.
      ke::AnimationState s;
      s.name = clip;
      door->clips.push_back(s);
    }
    io->frontLeftDoor = door;
    return io;
  }

  kv::Character* officer = nullptr;
  kv::CharacterInteraction* seat = nullptr;
};

}  // namespace kt
