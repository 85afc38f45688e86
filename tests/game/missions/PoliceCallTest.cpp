// Police calls: the choice per vehicle kind, the 17-second offer refusing
// itself, and the not-found notice when no arrest target exists.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/missions/ArrestationMain.h"
#include "game/missions/GoaMain.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;

// Builds a manager with exactly one arrest call and one GoA call, so picking from either list has
// a single possible result and a test can compare pointers. The random stream is seeded as well,
// to keep runs repeatable.
class PoliceCallTest : public kt::GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    ke::Random::InitState(7);
    police = Make("Police")->AddComponent<kv::PoliceMissionManager>();
    police->myArrestMission = Make("Arrest")->AddComponent<kv::ArrestationMain>();
    police->myGoAMission = Make("GoA")->AddComponent<kv::GoaMain>();
    arrest = Make("ArrestCall")->AddComponent<kv::OnePoliceMission>();
    arrest->Type = Config::PoliceMissionType::Arrest;
    police->AllArrest.push_back(arrest);
    goa = Make("GoACall")->AddComponent<kv::OnePoliceMission>();
    goa->Type = Config::PoliceMissionType::GoA;
    police->AllGoA.push_back(goa);
  }
  kv::PoliceMissionManager* police = nullptr;
  kv::OnePoliceMission* arrest = nullptr;
  kv::OnePoliceMission* goa = nullptr;
};

TEST_F(PoliceCallTest, ChoiceAlternatesByCarAndRestartsAfterAnAirplaneCall) {
  using P = Config::PlayerControlEnum;
  // Each row names a fixture member through a pointer to member, resolved against the running test
  // with this->*. The rows share one manager, so their order is part of the test: each choice
  // depends on the calls before it.
  struct Row {
    P kind;
    kv::OnePoliceMission* PoliceCallTest::*expected;
  } rows[] = {{P::Car, &PoliceCallTest::goa},      {P::Car, &PoliceCallTest::arrest},
              {P::Helicopter, &PoliceCallTest::goa}, {P::Airplane, &PoliceCallTest::goa},
              {P::Car, &PoliceCallTest::goa},      {P::Car, &PoliceCallTest::arrest}};
  for (const Row& r : rows) {
    Config::PlayerControl = r.kind;
    EXPECT_EQ(police->ChooseMission(), this->*r.expected);
  }
  // On foot, in a boat or with no control at all there is no call to offer, and callers get null.
  for (P none : {P::Character, P::Boat, P::None}) {
    Config::PlayerControl = none;
    EXPECT_EQ(police->ChooseMission(), nullptr);
  }
}

TEST_F(PoliceCallTest, UnansweredOfferRefusesItselfAfter17Seconds) {
  police->LaunchMission(goa);
  EXPECT_EQ(Config::MissionStep, 1);
  EXPECT_FLOAT_EQ(police->TimeToAccept, 17.0f);
  // Stops just before the limit, then passes it at 17.1 s in all. Refusal must clear the mission,
  // its step and the ringing together, or the next call would start from a half-open state.
  Simulate(16.9f);
  EXPECT_EQ(police->CurrentMission.get(), goa);
  Simulate(0.2f);
  EXPECT_EQ(police->CurrentMission.get(), nullptr);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_FALSE(police->ringing);
}

TEST_F(PoliceCallTest, ArrestWithoutTrafficShowsTheNotFoundNoticeFor7Seconds) {
  // No traffic car has been made in this scene, so the launch finds no target and opens the timed
  // notice, which clears the mission when it closes.
  police->LaunchMission(arrest);
  EXPECT_TRUE(police->MissionNoFound);
  EXPECT_FLOAT_EQ(police->TimeToCloseNotFound, 7.0f);
  Simulate(7.1f);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_EQ(police->CurrentMission.get(), nullptr);
}

TEST_F(PoliceCallTest, RammingDamagesTheTargetUntilTheArrestIsWon) {
  ke::GameObject* car = Make("Traffic");
  // The tag is what lets the arrest find a target; without it the launch would end in the
  // not-found notice.
  car->tag = "TrafficCar";
  police->LaunchMission(arrest);
  ASSERT_FALSE(police->MissionNoFound);
  police->OnClickAcceptMission();
  kv::ArrestationMain* a = police->myArrestMission.get();
  // 0.25 damage per second of contact against NeedDamage 1.
  for (int i = 0; i < 199; ++i) {
    // A frame passes before each contact, and each contact adds 0.25 * 0.02 = 0.005. After 199 of
    // them the damage is about 0.995, just below the limit.
    Step(1);
    a->SetCarDamage(glm::vec3(0));
  }
  EXPECT_FALSE(a->isFinnished);
  // The 200th contact reaches 1 only on paper, as the rounded sum may fall slightly short. The
  // 201st takes it clearly past the limit, so the result is checked after that one.
  Step(1);
  a->SetCarDamage(glm::vec3(0));
  Step(1);
  a->SetCarDamage(glm::vec3(0));
  EXPECT_TRUE(a->isFinnished);
  EXPECT_EQ(a->objectiveText, "Great Job !");
}

}  // namespace
