// Enterable objects: the offer among several in reach, the walk to a parked
// airplane and back out, the car's animated seat timing, cancelling and a
// target removed during the walk.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/MissionOne.h"
#include "game/player/InteractionBasejump.h"
#include "game/vehicles/CarPhysics.h"
#include "tests/game/player/CharacterFixture.h"

namespace {

using kv::Config;

// The tests follow seat->state. An airplane goes from Move through WalkToInteraction straight to
// ContinuouslyInteract and back to Move. A car adds ReachInteraction while he climbs in and
// InterruptInteraction while he climbs out, both ended by animation events. InputInteraction(true)
// asks to get in; InputInteraction(false) cancels a walk or gets him out.
class InteractionTest : public kt::OfficerTest {
 protected:
  // An enterable object at `at`; kind 0 free vehicle, 1 vehicle with an
  // offered mission, 2 the same but driven away, 3 a base-jump point.
  kv::InteractiveObject* Offer(int kind, const glm::vec3& at) {
    // A base-jump point returns early and has no vehicle. Kinds 1 and 2 both carry a mission and
    // differ only in isDetached, which is what the priority rule is tested on.
    ke::GameObject* go = Make("Offer");
    go->transform->SetPosition(at);
    if (kind == 3) return go->AddComponent<kv::InteractionBasejump>();
    auto* io = go->AddComponent<kv::InteractionAirplane>();
    auto* v = go->AddComponent<kv::VehiclePhysics>();
    io->thisVehicle = v;
    if (kind >= 1) v->CurrentMission = Make("Mission")->AddComponent<kv::MissionOne>();
    v->isDetached = kind == 2;
    return io;
  }
  // Walks with the keyboard's forward axis, as the player does.
  void Walk(float seconds, float forward = 1.0f) {
    // The axis stays held until it is cleared, and the extra step lets one frame run with it
    // released before the caller checks anything.
    ke::Input::SetAxisOverride("Vertical", forward);
    Simulate(seconds);
    ke::Input::ClearAxisOverride("Vertical");
    Step(1);
  }
};

// Two rules are at work. If the list holds priority objects (a base-jump point, or a mission
// vehicle not yet driven away), the first one entered wins and distance is ignored. Otherwise the
// nearest wins, and a later object must be strictly nearer to replace an earlier one.
TEST_F(InteractionTest, OfferPrefersMissionsAndBaseJumpsThenTheNearest) {
  struct Case {
    std::vector<std::pair<int, float>> entered;  // kind, distance along x
    int expected;                                // index into entered
    const char* what;
  };
  const std::vector<Case> cases = {
      {{{0, 10}, {0, 5}}, 1, "the nearer free vehicle"},
      {{{0, 5}, {0, 5}}, 0, "equal distance keeps the first entered"},
      {{{0, 2}, {1, 20}}, 1, "a mission vehicle whatever the distance"},
      {{{0, 2}, {2, 20}}, 0, "a driven-away mission vehicle is not a priority"},
      {{{0, 2}, {3, 30}}, 1, "a base-jump point over any vehicle"},
      {{{1, 2}, {3, 1}}, 0, "of two priority objects the first entered"},
  };
  const glm::vec3 at = officer->transform->position();
  for (const Case& c : cases) {
    std::vector<kv::InteractiveObject*> objects;
    // Objects from earlier cases stay in the scene, but only this list is searched, so clearing it
    // is enough to separate the cases.
    seat->availableInteractiveObjects.clear();
    for (auto [kind, d] : c.entered) {
      objects.push_back(Offer(kind, at + glm::vec3(d, 0, 0)));
      seat->availableInteractiveObjects.emplace_back(objects.back());
    }
    EXPECT_EQ(seat->FindClosestInteractiveObject(), objects[size_t(c.expected)]) << c.what;
  }
  // Removed objects drop out of the list at the next look.
  ke::Object::Destroy(seat->availableInteractiveObjects.front()->gameObject);
  // Destroy takes effect with the step. The list held the two objects of the last case, so one
  // must be left after the next search.
  Step(1);
  seat->FindClosestInteractiveObject();
  EXPECT_EQ(seat->availableInteractiveObjects.size(), 1u);
  seat->availableInteractiveObjects.clear();
  EXPECT_EQ(seat->FindClosestInteractiveObject(), nullptr);
}

TEST_F(InteractionTest, WalksToTheParkedAirplaneGetsInGetsOutAndWalksAway) {
  ke::GameObject* plane = nullptr;
  kv::InteractionAirplane* io = ParkAirplane({0, 0, 0}, &plane);
  // He starts 3 m short of the trigger's edge at z = -4, so the first checks see no offer and no
  // button.
  PlaceOfficer({-8, 0, -7});
  Step(1);
  EXPECT_TRUE(seat->availableInteractiveObjects.empty());
  EXPECT_EQ(seat->panelStatus, 0);

  Walk(1.0f);  // a running second into the offer trigger (z > -4)
  ASSERT_EQ(seat->currentInteractiveObject.get(), io);
  EXPECT_EQ(seat->panelStatus, 1) << "the get-in button";

  officer->InputInteraction(true);
  EXPECT_EQ(seat->state, IS::WalkToInteraction);
  EXPECT_FALSE(officer->canControl);
  EXPECT_TRUE(ke::Physics::GetIgnoreLayerCollision(12, 8)) << "he walks through vehicles";
  Step(1);
  EXPECT_EQ(seat->panelStatus, 2) << "the cancel button while walking";
  officer->InputInteraction(true);  // ignored while he is not in control
  EXPECT_EQ(seat->state, IS::WalkToInteraction);

  // The step limit makes a walk that never arrives fail the assertion below instead of hanging the
  // test.
  for (int i = 0; i < 1500 && seat->state == IS::WalkToInteraction; ++i) Step(1);
  ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_EQ(Config::PlayerControl, PC::Airplane);
  EXPECT_EQ(Config::MyControl->MyVehicle.get(), io->thisVehicle.get());
  EXPECT_FALSE(officer->gameObject->activeSelf()) << "the body is put away while he flies";
  // The root hangs on the seat point, so the model is carried by the airplane although the
  // officer's own object is inactive.
  EXPECT_EQ(Root()->parent(), io->FinalSitPos.get());
  EXPECT_NEAR(glm::distance(Model()->position(), io->FinalSitPos->position()), 0.0f, 1e-3f);
  // The sitting clip may still be blending in at this moment, so a running transition is accepted
  // as well.
  EXPECT_TRUE(officer->animator->GetCurrentAnimatorStateInfo(0).IsName("Sit") || officer->animator->IsInTransition(0));

  // The airplane taxis away with him aboard.
  plane->transform->SetPosition({30, 0, 40});
  // The airplane has jumped 50 m (30 by 40). The model must still be on the seat point, which
  // shows that it follows the parent and was not just placed once.
  Step(5);
  EXPECT_NEAR(glm::distance(Model()->position(), io->FinalSitPos->position()), 0.0f, 1e-3f);

  officer->InputInteraction(false);
  Step(2);
  EXPECT_EQ(seat->state, IS::Move);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  EXPECT_TRUE(officer->gameObject->activeSelf());
  EXPECT_TRUE(officer->canControl && officer->followPhysics);
  EXPECT_FALSE(Body()->isKinematic);
  // The root must be detached and back at the origin. Left under the seat point, it would go on
  // moving with the airplane.
  EXPECT_EQ(Root()->parent(), nullptr);
  EXPECT_EQ(Root()->position(), glm::vec3(0.0f));
  // FinalOutPos has moved with the airplane, so he must step out at the new place and not where he
  // got in.
  EXPECT_NEAR(glm::distance(officer->transform->position(), io->FinalOutPos->position()), 0.0f, 0.1f);
  EXPECT_FALSE(ke::Physics::GetIgnoreLayerCollision(12, 8));

  const glm::vec3 out = officer->transform->position();
  Walk(3.0f, 1.0f);
  EXPECT_GT(glm::distance(officer->transform->position(), out), 1.5f) << "walks away";
  // The model keeps to the body within one frame's stride.
  const float stride = 0.75f * officer->CharacterSpeed * 0.02f;
  EXPECT_NEAR(glm::distance(Model()->position(), officer->transform->position()), 0.0f, stride + 0.01f);
}

// When he already stands in the small trigger, the request seats him within the same call: there
// is no step between InputInteraction and the checks. The walk is skipped, and with it the switch
// that lets him pass through vehicles.
TEST_F(InteractionTest, InsideTheSmallStartTriggerHeSitsWithoutWalking) {
  kv::InteractionAirplane* io = ParkAirplane({0, 0, 0});
  io->interactionStartCollider->gameObject->AddComponent<kv::InterractiveStart>();
  PlaceOfficer(io->interactionStartCollider->transform->position() - glm::vec3(0, 1, 0));
  Step(2);
  // Asserted first, because without this flag the request would start a walk and the checks below
  // would test the wrong path.
  ASSERT_TRUE(seat->isSmallTriggerReached);
  officer->InputInteraction(true);
  EXPECT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_EQ(Config::PlayerControl, PC::Airplane);
  EXPECT_FALSE(ke::Physics::GetIgnoreLayerCollision(12, 8)) << "no walk, so vehicles stay solid";
}

TEST_F(InteractionTest, CancellingTheWalkGivesControlBackWhereHeStands) {
  ParkAirplane({0, 0, 0});
  // At z = -3 he is already inside the offer trigger, so two steps are enough for the offer and no
  // walking is needed.
  PlaceOfficer({-8, 0, -3});
  Step(2);
  officer->InputInteraction(true);
  Simulate(1.0f);
  ASSERT_EQ(seat->state, IS::WalkToInteraction);
  // During the walk the model shows where he is. The position is taken before the cancel, since
  // the body must end up exactly there.
  const glm::vec3 at = Model()->position();
  officer->InputInteraction(false);
  EXPECT_EQ(seat->state, IS::Move);
  EXPECT_TRUE(officer->canControl);
  EXPECT_FALSE(officer->isMove);
  EXPECT_FALSE(ke::Physics::GetIgnoreLayerCollision(12, 8));
  EXPECT_NEAR(glm::distance(officer->transform->position(), at), 0.0f, 1e-4f);
  // The state changes inside the call, but the button panel is refreshed only by the next step.
  Step(1);
  EXPECT_EQ(seat->panelStatus, 1) << "the cancel button gives way to the get-in button";
}

// Nobody presses cancel here: the walk has to notice by itself that its target is gone. The layer
// switch is global physics state, so leaving it on would keep him passing through other vehicles.
TEST_F(InteractionTest, AVehicleRemovedDuringTheWalkEndsIt) {
  ke::GameObject* plane = nullptr;
  ParkAirplane({0, 0, 0}, &plane);
  PlaceOfficer({-8, 0, -3});
  Step(2);
  officer->InputInteraction(true);
  Simulate(0.5f);
  ASSERT_EQ(seat->state, IS::WalkToInteraction);
  ke::Object::Destroy(plane);
  Step(2);
  EXPECT_EQ(seat->state, IS::Move);
  EXPECT_TRUE(officer->canControl && officer->followPhysics);
  EXPECT_FALSE(ke::Physics::GetIgnoreLayerCollision(12, 8));
  const glm::vec3 at = officer->transform->position();
  // A leftover move target would carry him on during this second, well beyond the 5 cm allowed.
  Simulate(1.0f);
  EXPECT_NEAR(glm::distance(officer->transform->position(), at), 0.0f, 0.05f) << "no longer walking";
}

TEST_F(InteractionTest, TheCarWalkHeadsForTheFirstCornerInSightWhenTheBodyHidesTheDoor) {
  kv::InteractionCar* io = ParkCar({0, 0, 0});
  // On the car's right side the body blocks the door and both left corners.
  PlaceOfficer({7.5f, 0, 0});
  // The offer is set by hand, because no step runs between placing him and the request for the
  // trigger to report him. The corner is already chosen when InputInteraction returns.
  seat->availableInteractiveObjects.emplace_back(io);
  seat->currentInteractiveObject = io;
  officer->InputInteraction(true);
  ASSERT_EQ(seat->state, IS::WalkToInteraction);
  EXPECT_EQ(officer->moveTarget, io->checkColliderFR->transform->position());
  EXPECT_EQ(seat->haveToSmoothRotate, 4.0f);
}

TEST_F(InteractionTest, TheCarWalkFollowsTheCornersToTheDoorAndSitsIn) {
  kv::InteractionCar* io = ParkCar({0, 0, 0});
  PlaceOfficer({7.5f, 0, 0});
  seat->availableInteractiveObjects.emplace_back(io);
  seat->currentInteractiveObject = io;
  officer->InputInteraction(true);
  // The first target is set by the request itself, so it is stored before the loop; the loop then
  // adds a target only when it changes.
  std::vector<glm::vec3> targets{officer->moveTarget};
  for (int i = 0; i < 8000 && seat->state == IS::WalkToInteraction; ++i) {  // about 30 m at a guided walk
    Step(1);
    if (officer->moveTarget != targets.back()) targets.push_back(officer->moveTarget);
  }
  // A car walk ends in ReachInteraction, not in the seat: he has arrived at the door and the
  // get-in clip is still to play.
  ASSERT_EQ(seat->state, IS::ReachInteraction);
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], io->checkColliderFR->transform->position());
  EXPECT_EQ(targets[1], io->checkColliderFL->transform->position()) << "the front-right corner leads round the front";
  EXPECT_EQ(targets[2], io->interactionStartCollider->transform->position());
  // Two seconds cover the get-in clip, whose event at 1.5 s hands over control.
  Simulate(2.0f);
  EXPECT_EQ(Config::PlayerControl, PC::Car);
}

// The current object is kept after he leaves, so a set currentInteractiveObject does not mean that
// it is in reach. The button goes by the list of available objects, which is empty here.
TEST_F(InteractionTest, LeavingTheLastTriggerKeepsTheOfferButHidesTheButton) {
  kv::InteractionAirplane* io = ParkAirplane({0, 0, 0});
  PlaceOfficer({-8, 0, -3});
  Step(2);
  ASSERT_EQ(seat->currentInteractiveObject.get(), io);
  EXPECT_EQ(seat->panelStatus, 1);
  PlaceOfficer({-8, 0, -20});
  Step(2);
  EXPECT_TRUE(seat->availableInteractiveObjects.empty());
  EXPECT_EQ(seat->currentInteractiveObject.get(), io);
  EXPECT_EQ(seat->panelStatus, 0);
}

TEST_F(InteractionTest, CarSeatTimingFollowsTheModelsAnimationEvents) {
  kv::InteractionCar* io = ParkCar({0, 0, 0});
  ke::Transform* start = io->interactionStartCollider->transform;
  // Skips the walk and starts at the door, so the times below count from the start of the get-in
  // clip.
  officer->ForceCharacterPos(io);
  EXPECT_EQ(seat->state, IS::ReachInteraction);
  EXPECT_EQ(Root()->parent(), start) << "parented to the start point";
  EXPECT_TRUE(io->frontLeftDoor->IsPlaying("DoorIn"));
  // Checked on both sides of the event: at 1.0 s he is still a character, at 1.9 s he has the car.
  Simulate(1.0f);
  EXPECT_EQ(Config::PlayerControl, PC::Character) << "control waits for the animation's event";
  Simulate(0.9f);  // the get-in clip's event at 1.5 s
  EXPECT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_EQ(Config::PlayerControl, PC::Car);
  // In the car the model sits at the start point raised by SteerAltitude, not on a seat point as
  // in the airplane.
  EXPECT_NEAR(glm::distance(Model()->position(), start->position() + glm::vec3(0, io->SteerAltitude, 0)), 0.0f, 0.01f);

  // Getting out has two stages. Control goes back within the call, but the state stays
  // InterruptInteraction and the body kinematic until the clip's event, so physics cannot push him
  // while the model is still stepping out.
  officer->InputInteraction(false);
  EXPECT_EQ(Config::PlayerControl, PC::Character) << "control returns at once";
  EXPECT_EQ(seat->state, IS::InterruptInteraction);
  EXPECT_TRUE(io->frontLeftDoor->IsPlaying("DoorOut"));
  EXPECT_TRUE(officer->gameObject->activeSelf());
  EXPECT_TRUE(Body()->isKinematic) << "still kinematic until the model has stepped out";
  Simulate(1.0f);
  EXPECT_LT(glm::distance(Model()->position(), io->FinalOutPos->position()), 5.0f);
  EXPECT_EQ(seat->state, IS::InterruptInteraction);
  // This brings the total to 2.3 s, just past the event at 2.2 s.
  Simulate(1.3f);  // the exit move ends at 2 s, the get-out clip's event at 2.2 s
  EXPECT_EQ(seat->state, IS::Move);
  EXPECT_FALSE(Body()->isKinematic);
  EXPECT_EQ(Root()->parent(), nullptr);
  EXPECT_NEAR(glm::distance(officer->transform->position(), io->FinalOutPos->position()), 0.0f, 0.1f);
}

TEST_F(InteractionTest, ADestroyedLeftDoorSeatsHimWithoutTheDoorClip) {
  // The shipped police car with its left door torn off its holder.
  ke::GameObject* car = ke::Instantiate("vehicles/PoliceCar", glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(car);
  auto* model = car->GetComponentInChildren<kv::CarPhysics>();
  ASSERT_TRUE(model && model->DoorLeft && model->goCharacterInterractiveCar);
  auto* io = model->goCharacterInterractiveCar->GetComponent<kv::InteractionCar>();
  ASSERT_TRUE(io);
  // HasDoor goes by what hangs on the DoorLeft holder, so emptying the holder is the same as
  // losing the door. The removal has to be immediate: the loop waits for childCount to fall, and a
  // deferred Destroy would leave it unchanged and never end.
  EXPECT_TRUE(io->HasDoor(model));
  while (model->DoorLeft->childCount() > 0) ke::Object::DestroyImmediate(model->DoorLeft->GetChild(0)->gameObject);
  EXPECT_FALSE(io->HasDoor(model));
  officer->ForceCharacterPos(io);
  // Without a door no clip may start on it, but the officer's own get-in must still run to its
  // event and give him the car.
  EXPECT_FALSE(io->frontLeftDoor->isPlaying());
  Simulate(2.0f);
  EXPECT_EQ(Config::PlayerControl, PC::Car);
}

}  // namespace

namespace {

// The light airplane as shipped, with its own enterable object: the officer
// walks in from the left, sits, and is back on foot beside it.
TEST_F(InteractionTest, TheLightAirplaneTakesTheOfficerAndLetsHimOut) {
  // Uses the shipped prefab instead of ParkAirplane, so the checks that follow also cover its
  // wiring: tags, layer, seat and exit points and the animator trigger names.
  ke::GameObject* plane = ke::Instantiate("vehicles/AirplaneLight", glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(plane);
  auto* model = plane->GetComponentInChildren<kv::VehiclePhysics>();
  ASSERT_TRUE(model && model->goCharacterInterractiveCar);
  ke::GameObject* getIn = model->goCharacterInterractiveCar.get();
  EXPECT_EQ(getIn->tag, "Interractiv");
  EXPECT_NE(getIn->layer, 8) << "the offer trigger must meet the officer's layer";
  auto* io = getIn->GetComponent<kv::InteractionAirplane>();
  ASSERT_TRUE(io);
  EXPECT_EQ(io->thisVehicle.get(), model);
  ASSERT_TRUE(io->FinalSitPos && io->FinalOutPos && io->interactionStartCollider);
  EXPECT_EQ(io->interactionStartCollider->gameObject->tag, "Interractiv");
  EXPECT_EQ(io->animatorTriggerStart, "GetSit");
  EXPECT_EQ(io->animatorTriggerInterrupt, "GetOut");
  Step(2);

  // Starts him to the left of and behind the enterable object, so that walking forward along z
  // takes him into the offer trigger.
  PlaceOfficer(getIn->transform->position() + glm::vec3(-2.0f, -1.2f, -4.5f));
  Walk(2.0f);
  ASSERT_EQ(seat->currentInteractiveObject.get(), io);
  officer->InputInteraction(true);
  for (int i = 0; i < 1500 && seat->state == IS::WalkToInteraction; ++i) Step(1);
  ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_EQ(Config::PlayerControl, PC::Airplane);
  EXPECT_EQ(Config::MyControl->MyAircraft.get(), model);
  Simulate(1.0f);
  EXPECT_NEAR(glm::distance(Model()->position(), io->FinalSitPos->position()), 0.0f, 1e-3f);

  officer->InputInteraction(false);
  Step(2);
  EXPECT_EQ(seat->state, IS::Move);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  EXPECT_NEAR(glm::distance(officer->transform->position(), io->FinalOutPos->position()), 0.0f, 0.2f);
  const glm::vec3 out = officer->transform->position();
  // Part of the time goes into turning, so the distance asked for is shorter than after the
  // forward walk of the parked airplane test: 0.8 m in 4 s against 1.5 m in 3 s.
  Walk(4.0f, -1.0f);  // turns round first
  EXPECT_GT(glm::distance(officer->transform->position(), out), 0.8f) << "walks away";
}

// The seaplane, both helicopters and every shipped placeholder seat the officer from beside it and lets him
// out: the car from either side (round its corners from the right), with its
// door's clips.
TEST_F(InteractionTest, TheSeaplaneHelicoptersAndEachPlaceholderSeatTheOfficerAndLetHimOut) {
  struct Case {
    const char* path;
    PC control;
    glm::vec3 from;  // officer's start beside the enterable object, ground level
  };
  const Case cases[] = {
      {"vehicles/AirplaneSeaplane", PC::Airplane, {-1.0f, 0, 0}},
      {"vehicles/PlaceholderAirplane", PC::Airplane, {-1.0f, 0, 0}},
      {"vehicles/HelicopterPolice", PC::Helicopter, {-1.0f, 0, 0}},
      {"vehicles/HelicopterHeavy", PC::Helicopter, {-1.0f, 0, 0}},
      {"vehicles/PlaceholderBoat", PC::Boat, {-1.0f, 0, 0}},
      {"vehicles/PlaceholderCar", PC::Car, {-2.6f, 0, 0}},
      {"vehicles/PlaceholderCar", PC::Car, {2.6f, 0, 0}},
  };
  // x is raised by 40 before each use, so the seven vehicles stand from -90 to 150 and do not
  // reach into each other's triggers.
  float x = -130.0f;  // side by side on the 400 m ground
  for (const Case& c : cases) {
    // The placeholder car is listed twice, so the side is added to tell the two runs apart in a
    // failure message.
    SCOPED_TRACE(std::string(c.path) + (c.from.x > 0 ? " from the right" : ""));
    x += 40.0f;
    ke::GameObject* v = ke::Instantiate(c.path, glm::vec3(x, 0, 20), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(v);
    auto* model = v->GetComponentInChildren<kv::VehiclePhysics>();
    ASSERT_TRUE(model && model->goCharacterInterractiveCar);
    auto* io = model->goCharacterInterractiveCar->GetComponent<kv::InteractiveObject>();
    ASSERT_TRUE(io && io->thisVehicle.get() == model && io->interactionStartCollider && io->FinalOutPos);
    Step(2);
    glm::vec3 at = model->goCharacterInterractiveCar->transform->position() + c.from;
    // The enterable object may sit above the ground, so only its x and z are used and he is put at
    // ground level.
    at.y = 0.0f;
    PlaceOfficer(at);
    Step(2);
    ASSERT_EQ(seat->currentInteractiveObject.get(), io);
    EXPECT_EQ(seat->panelStatus, 1);
    officer->InputInteraction(true);
    // Only a car approached from the right has to go round. The target is checked before the first
    // step, while it is still the first corner.
    if (auto* car = dynamic_cast<kv::InteractionCar*>(io); car && c.from.x > 0.0f) {
      ASSERT_TRUE(car->checkColliderFR);
      EXPECT_EQ(officer->moveTarget, car->checkColliderFR->transform->position()) << "the body hides the door";
    }
    // Waits for the seated state itself, not for the end of the walk as in the airplane tests,
    // because a car passes through ReachInteraction in between.
    for (int i = 0; i < 3000 && seat->state != IS::ContinuouslyInteract; ++i) Step(1);
    ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
    EXPECT_EQ(Config::PlayerControl, c.control);
    if (auto* car = dynamic_cast<kv::InteractionCar*>(io)) {
      ASSERT_TRUE(car->frontLeftDoor);
      EXPECT_FALSE(car->frontLeftDoor->IsPlaying("DoorOut"));
    }
    officer->InputInteraction(false);
    // Three seconds are enough for the car, whose get-out event comes at 2.2 s, and the same wait
    // serves the other kinds.
    Simulate(3.0f);  // a car's get-out ends with its clip's event
    EXPECT_EQ(seat->state, IS::Move);
    EXPECT_EQ(Config::PlayerControl, PC::Character);
    EXPECT_NEAR(glm::distance(officer->transform->position(), io->FinalOutPos->position()), 0.0f, 0.3f);
    // Removed before the next round, with two steps for the removal to take effect, so the next
    // vehicle starts without this one.
    ke::Object::Destroy(v);
    Step(2);
  }
}

}  // namespace
