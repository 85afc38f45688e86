// The officer on foot: status changes by vertical speed and by contact,
// fatal falls, drowning and trains, the jump key and the jump-out's
// collision grace.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "tests/game/player/CharacterFixture.h"

namespace {

using kv::Config;

// Drives the officer through his status changes in two ways: by setting the fields a transition
// reads and calling its handler directly, or by stepping the real physics until he lands, drowns
// or takes off. Contact and Obstacle supply hand-made collisions for the direct tests, so normal,
// layer and tag can be chosen freely. Results are read from the officer's Status, from the static
// Config state and from the loss text kept in the airplane maps object. One officer serves a whole
// table of cases, so the loops put his status back between cases.
class CharacterTest : public kt::OfficerTest {
 protected:
  // A contact with `other` whose first normal is `normal`.
  ke::Collision Contact(ke::Collider* other, const glm::vec3& normal) {
    // Only the other object's identity and a single normal are filled in; the remaining fields
    // keep their defaults, so a handler that starts to read more of the collision needs more set
    // here.
    ke::Collision c;
    c.collider = other;
    c.gameObject = other->gameObject;
    c.transform = other->transform;
    ke::ContactPoint p;
    p.normal = normal;
    c.contacts.push_back(p);
    return c;
  }
  ke::BoxCollider* Obstacle(const char* name, int layer = 0, const char* tag = "Untagged") {
    ke::GameObject* go = Make(name);
    go->layer = layer;
    go->tag = tag;
    // Far from the officer, who stands near the origin, so the only contacts with this collider
    // are the ones a test hands over itself.
    go->transform->SetPosition({100, 50, 100});
    return go->AddComponent<ke::BoxCollider>();
  }
  kv::AirplaneMaps* Maps() { return Config::MyAirplaneMaps.get(); }
};

TEST_F(CharacterTest, RespawnBuildsTheOfficerTreeAndStandsHimOnTheGround) {
  EXPECT_EQ(Config::MyCharacterGO.get(), Root()->gameObject);
  EXPECT_EQ(Root()->gameObject->name, "Character");
  EXPECT_EQ(officer->gameObject->layer, 12);
  EXPECT_TRUE(officer->animatorMovement && officer->animatorEvents && officer->Body());
  EXPECT_EQ(officer->animatorMovement->physicsTransform.get(), officer->transform);
  EXPECT_EQ(officer->Status, S::Ground);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  // The body rests on the ground through physics and gets 5 cm of slack, while the root is
  // compared exactly because it stays at the origin when the body moves.
  EXPECT_NEAR(officer->transform->position().y, 0.0f, 0.05f);
  EXPECT_EQ(Root()->position(), glm::vec3(0.0f));
  EXPECT_NEAR(glm::distance(Model()->position(), officer->transform->position()), 0.0f, 1e-3f) << "the model follows";
}

// One UpdateMe call is made per case with no physics step between, so only the officer's own rules
// act. The table brackets two speeds: -4 keeps Ground and -6 leaves it, -12 keeps FallLight and
// -14 turns it into Fall.
TEST_F(CharacterTest, StatusFollowsVerticalSpeedAndGroundTime) {
  struct Case {
    S from;
    float vy;
    float sinceGrounded;
    S expected;
  };
  const std::vector<Case> cases = {
      {S::Ground, -6, 2.0f, S::FallLight},   // stepped off a ledge
      {S::Ground, -6, 0.5f, S::Ground},      // just landed: no light fall yet
      {S::Ground, -4, 2.0f, S::Ground},      // not fast enough
      {S::Ground, -14, 2.0f, S::Fall},       // light fall and fall in one step
      {S::FallLight, -12, 0, S::FallLight},  // still a light fall
      {S::FallLight, -14, 0, S::Fall},      {S::Jumping, -14, 0, S::Fall},
      {S::Jumping, 5, 0, S::Jumping},       {S::Paraglider, -20, 0, S::Paraglider},
  };
  for (const Case& c : cases) {
    officer->SetStatus(c.from);
    // TimeGrounded is a point in time, not a duration, so the age is subtracted from now: 2.0
    // means the ground was last touched two seconds ago.
    officer->TimeGrounded = ke::Time::time - c.sinceGrounded;
    // Written after SetStatus, so nothing a status change does to the body can replace the speed
    // of the case.
    Body()->SetVelocity({0, c.vy, 0});
    officer->UpdateMe(0.02f);
    EXPECT_EQ(officer->Status, c.expected) << "from " << int(c.from) << " at " << c.vy << " m/s";
    officer->SetStatus(S::Ground);
  }
}

// A fall kills in two ways: at -14 after only 0.5 s, or after 2.5 s even at -3, while -12 after
// 1.5 s lands. On entry a jump or light fall lands with a sideways normal too, but the paraglider
// needs one that points up. On stay a jump lands only with an upward normal and once the take-off
// is over, which the 0.5 s and 1.5 s cases bracket.
TEST_F(CharacterTest, ContactsLandOrKill) {
  ke::BoxCollider* ground = Obstacle("Floor");
  struct Case {
    S from;
    float speedAltitude;
    float sinceFalling;  // also since jumping
    glm::vec3 normal;
    bool stay;  // collision stay instead of entry
    S expected;
    const char* reason;
  };
  const glm::vec3 up(0, 1, 0), side(1, 0, 0);
  const std::vector<Case> cases = {
      {S::Fall, -12, 1.5f, up, false, S::Ground, ""},
      {S::Fall, -14, 0.5f, up, false, S::Dead, "You have fallen..."},
      {S::Fall, -3, 2.5f, up, false, S::Dead, "You have fallen..."},  // fell too long
      {S::Jumping, -20, 3.0f, side, false, S::Ground, ""},            // any entry lands a jump
      {S::FallLight, -12, 0, side, false, S::Ground, ""},
      {S::Paraglider, -3, 0, up, false, S::Ground, ""},
      {S::Paraglider, -3, 0, side, false, S::Paraglider, ""},  // brushing a wall keeps gliding
      {S::Jumping, 1, 0.5f, up, true, S::Jumping, ""},         // still taking off
      {S::Jumping, 1, 1.5f, up, true, S::Ground, ""},
      {S::Jumping, 1, 1.5f, side, true, S::Jumping, ""},
      {S::FallLight, -2, 0, up, true, S::Ground, ""},
  };
  for (const Case& c : cases) {
    // A loss moves the step to 6, so starting from another value makes that change visible.
    Config::Step = 5;
    Maps()->LostExplication = "";
    officer->SetStatus(c.from);
    // The impact is judged by this stored speed, so the case can be fatal although the body itself
    // is standing still.
    officer->SpeedAltitude = c.speedAltitude;
    // Both times get the same value, because which one counts depends on the status the case
    // starts from.
    officer->TimeFalling = officer->TimeJumping = ke::Time::time - c.sinceFalling;
    const ke::Collision hit = Contact(ground, c.normal);
    if (c.stay)
      officer->OnCollisionStay(hit);
    else
      officer->OnCollisionEnter(hit);
    EXPECT_EQ(officer->Status, c.expected) << "from " << int(c.from) << " at " << c.speedAltitude;
    EXPECT_EQ(Maps()->LostExplication, c.reason);
    if (c.expected == S::Dead) {
      EXPECT_EQ(Config::Step, 6) << "the loss reaches the mission flow";
      // Assigned directly, so that leaving Dead does not depend on SetStatus accepting the change.
      officer->Status = S::Ground;  // bring him back for the next case
    }
    officer->SetStatus(S::Ground);
  }
}

// Layer 4 drowns him by contact and by trigger alike, and the Train tag kills on layer 0. At step
// 6, the value a loss leaves behind, the same water has no effect.
TEST_F(CharacterTest, WaterAndTrainsKillOnceAndALostRunIsLeftAlone) {
  struct Case {
    int layer;
    const char* tag;
    bool trigger;
    int step;
    const char* reason;  // "" keeps him alive
  };
  const std::vector<Case> cases = {
      {4, "Untagged", false, 5, "You have drowned"},
      {4, "Untagged", true, 1, "You have drowned"},
      {4, "Untagged", true, 6, ""},  // already lost: no second death
      {0, "Train", false, 1, "You have take a train..."},
      {0, "Untagged", false, 1, ""},
  };
  for (const Case& c : cases) {
    Config::Step = c.step;
    Maps()->LostExplication = "";
    officer->Status = S::Ground;
    ke::BoxCollider* other = Obstacle("Other", c.layer, c.tag);
    if (c.trigger)
      officer->OnTriggerEnter(other);
    else
      officer->OnCollisionEnter(Contact(other, {0, 1, 0}));
    const bool dies = *c.reason != '\0';
    EXPECT_EQ(officer->Status == S::Dead, dies) << "layer " << c.layer << " tag " << c.tag << " step " << c.step;
    EXPECT_EQ(Maps()->LostExplication, c.reason);
    if (dies) {
      // Dead: contacts are ignored and a second kill changes nothing.
      Maps()->LostExplication = "";
      // The text was just emptied, so a second death would show by filling it again; Status could
      // not tell, being Dead already.
      officer->OnCollisionEnter(Contact(other, {0, 1, 0}));
      officer->InputKill(0);
      EXPECT_EQ(Maps()->LostExplication, "");
      EXPECT_EQ(officer->Status, S::Dead);
    }
    // Each case places its obstacle at the same spot under the same name, so the old one goes
    // first.
    ke::Object::Destroy(other->gameObject);
  }
}

// Unlike the table above, this goes through the physics engine: the trigger overlap itself has to
// reach the officer's handler.
TEST_F(CharacterTest, DrowningInAWaterVolumeEndsTheRun) {
  Config::Step = 1;
  ke::GameObject* lake = Make("Lake");
  lake->layer = 4;
  // Raised by 0.5 m, the 2 m high box reaches from 0.5 m below his position to 1.5 m above it, so
  // he stands inside it from the start.
  lake->transform->SetPosition(officer->transform->position() + glm::vec3(0, 0.5f, 0));
  auto* volume = lake->AddComponent<ke::BoxCollider>();
  volume->size = {6, 2, 6};
  volume->isTrigger = true;
  Step(3);
  EXPECT_EQ(officer->Status, S::Dead);
  EXPECT_EQ(Maps()->LostExplication, "You have drowned");
  EXPECT_EQ(Config::Step, 6);
}

// Falling 4 m gives about 8.9 m/s, between the two limits, so he lands; 30 m gives about 24 m/s,
// far beyond the fatal one.
TEST_F(CharacterTest, StepOffALedgeFallsLightlyAndLandsOrDies) {
  struct Case {
    float height;
    S landed;
  };
  // About 1.3 m reaches -5 m/s; 8.6 m reaches -13 m/s.
  for (const Case& c : std::vector<Case>{{4.0f, S::Ground}, {30.0f, S::Dead}}) {
    Config::Step = 1;
    officer->Status = S::Ground;
    // A recent ground contact holds back the light fall, and the 4 m drop lasts only about 0.9 s,
    // so without this it could pass unseen.
    officer->TimeGrounded = ke::Time::time - 2.0f;
    PlaceOfficer({0, c.height, 0});
    bool sawFallLight = false;
    // The count ends the loop after 5 s of 0.02 s steps if he never lands; the 30 m drop needs
    // about 2.5 s.
    for (int i = 0; i < 250 && officer->Status != S::Dead; ++i) {
      Step(1);
      sawFallLight = sawFallLight || officer->Status == S::FallLight;
      // He also starts with status Ground, so leaving on that alone would end the loop before the
      // fall begins.
      if (sawFallLight && officer->Status == S::Ground) break;
    }
    EXPECT_TRUE(sawFallLight) << c.height;
    EXPECT_EQ(officer->Status, c.landed) << c.height;
  }
}

TEST_F(CharacterTest, JumpGivesExactlyEightUpAndTheKeyIsNotMissedBetweenSteps) {
  officer->InputJump();
  EXPECT_EQ(officer->Status, S::Jumping);
  // Exact equality holds only if the jump sets the velocity; adding 8 to whatever the body had
  // would let a small resting speed through.
  EXPECT_EQ(Body()->velocity(), glm::vec3(0, 8, 0));
  Simulate(3.0f);
  EXPECT_EQ(officer->Status, S::Ground) << "landed";

  // A frame too short for a physics step still delivers the key to the next step.
  Step(1, 0.02f);
  // The key is down for a single 0.01 s frame, half a physics step, so the press has to be
  // remembered until the next step runs.
  ke::Input::SetKeyForTests(ke::KeyCode::Space, true);
  Step(1, 0.01f);
  ke::Input::SetKeyForTests(ke::KeyCode::Space, false);
  Step(1, 0.01f);
  Step(1, 0.01f);
  EXPECT_EQ(officer->Status, S::Jumping);

  // In the air the key does nothing; the paraglider only opens from a fall.
  officer->InputParaglider(true);
  EXPECT_EQ(officer->Status, S::Jumping);
  officer->SetStatus(S::Fall);
  officer->InputParaglider(true);
  EXPECT_EQ(officer->Status, S::Paraglider);
  // The same call with true closes an open paraglider, so the key acts as a toggle and puts him
  // back into the fall.
  officer->InputParaglider(true);
  EXPECT_EQ(officer->Status, S::Fall);
}

TEST_F(CharacterTest, FreeFallTargetsItsForwardSpeedByInput) {
  struct Case {
    float y;
    float target;
  };
  for (const Case& c : std::vector<Case>{{-0.05f, 10}, {-0.2f, -1.6f}, {-1, -8}, {0.5f, 40}, {1, 40}}) {
    officer->SetStatus(S::Fall);
    officer->inputAxeY = c.y;
    // Far above each target in the table, so a speed that was never updated cannot pass.
    officer->FallSpeedfwd = 1000.0f;
    officer->UpdateMe(1000.0f);  // one step long enough to reach the target
    EXPECT_NEAR(officer->FallSpeedfwd, c.target, 1e-3f) << c.y;
    officer->SetStatus(S::Ground);
  }
}

TEST_F(CharacterTest, WalkingFollowsTheInputAndStopsWithIt) {
  const glm::vec3 from = officer->transform->position();
  ke::Input::SetAxisOverride("Vertical", 1.0f);
  Simulate(2.0f);
  EXPECT_TRUE(officer->isMove);
  // Full input on one axis yields 0.75, not 1, which is why the expected distance below carries
  // the same factor.
  EXPECT_FLOAT_EQ(officer->directionMagnitude, 0.75f);
  // 0.75 of the walking speed along the camera's forward for 2 s, less what
  // the ground's friction and the start take.
  const float full = 2.0f * 0.75f * officer->CharacterSpeed;
  EXPECT_GT(officer->transform->position().z - from.z, 0.8f * full);
  EXPECT_LE(officer->transform->position().z - from.z, full);
  EXPECT_NEAR(officer->transform->position().x - from.x, 0.0f, 0.01f);
  EXPECT_GT(officer->animator->GetFloat("Vertical"), 0.5f);
  ke::Input::ClearAxisOverride("Vertical");
  officer->StopCharacter();
  // No step runs after StopCharacter, so the call itself has to clear the axis and the move flag
  // instead of leaving it to the next input reading.
  EXPECT_EQ(officer->inputAxeY, 0.0f);
  EXPECT_FALSE(officer->isMove);
}

// The checks at 2.9 s and 3.1 s bracket the three seconds. Landing must come well before that,
// because it starts a wait of its own that must not cancel the pending restore of the collisions.
TEST_F(CharacterTest, JumpOutKeepsVehiclesPassableForThreeSecondsEvenAfterLanding) {
  officer->SetDragGliderDefault();
  PlaceOfficer({0, 3, 0});
  officer->InputJumpOutFromAir();
  EXPECT_EQ(officer->Status, S::Fall);
  EXPECT_EQ(Body()->velocity(), glm::vec3(0, 10, 0));
  EXPECT_TRUE(ke::Physics::GetIgnoreLayerCollision(12, 8));
  officer->InputParaglider(true);
  float landedAt = -1.0f;
  const float start = ke::Time::time;
  for (int i = 0; i < 145; ++i) {  // 2.9 s
    Step(1);
    // Only the first landing is recorded; the loop runs on to 2.9 s whether he has landed or not.
    if (landedAt < 0 && officer->Status == S::Ground) landedAt = ke::Time::time - start;
  }
  ASSERT_GT(landedAt, 0.0f) << "landed under the paraglider before the grace ended";
  EXPECT_LT(landedAt, 2.5f);
  EXPECT_TRUE(ke::Physics::GetIgnoreLayerCollision(12, 8)) << "still passable at 2.9 s";
  Simulate(0.2f);
  EXPECT_FALSE(ke::Physics::GetIgnoreLayerCollision(12, 8)) << "the landing's jump-button wait kept the restore";
}

}  // namespace
