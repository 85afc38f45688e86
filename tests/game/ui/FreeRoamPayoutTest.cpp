/*
 * Gets out of a vehicle with a preset free-roam distance and follows the reward through simulated
 * time. The distance is cleared at once, while the coins, the saved value and the toast come about
 * a second later. Other tests re-enter a vehicle inside that second or ride with the count off.
 */
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastManager.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

class FreeRoamPayoutTest : public kt::DialogTest {
 protected:
  // The distance is written last because the dialog's start sets it to -1, which would wipe an
  // earlier value.
  void Drive(float distance) {
    Build();
    Make("Toasts")->AddComponent<kv::ToastManager>();
    AddVehicle(0.0f);
    Config::PlayerControl = PC::Car;
    maps->FreeflightVehicleDistance = distance;
  }
};

TEST_F(FreeRoamPayoutTest, RidePaysOneSecondAfterGettingOut) {
  struct Case {
    float distance;
    int coins;
  };
  // A full unit pays 100 coins and less than one pays nothing: 2.5 gives 250, 0.99 gives 0 rather
  // than 99.
  for (const Case& c : std::vector<Case>{{2.5f, 250}, {0.99f, 0}, {1.0f, 100}}) {
    SCOPED_TRACE(c.distance);
    Config::COINS = 10;
    Drive(c.distance);
    d->OnClickGetOutCar();
    EXPECT_EQ(maps->FreeflightVehicleDistance, -1.0f);
    EXPECT_EQ(d->currentStatusInterrractCar, 0);
    Simulate(0.9f);
    EXPECT_EQ(Config::COINS, 10);
    Simulate(0.2f);
    EXPECT_EQ(Config::COINS, 10 + c.coins);
    // The default -5 reveals a key that was not written: a ride without pay saves nothing.
    EXPECT_EQ(ke::Prefs::GetInt("coins", -5), c.coins ? 10 + c.coins : -5);
    Simulate(1.7f);
    EXPECT_EQ(d->txtCashMenu->text, std::to_string(10 + c.coins));
    TearDown();  // each case on a fresh scene and store
    SetUp();
  }
}

TEST_F(FreeRoamPayoutTest, PayoutShowsAToast) {
  Drive(2.5f);
  d->OnClickGetOutCar();
  Simulate(1.1f);
  kv::Toast* toast = nullptr;
  for (ke::GameObject* go : ke::SceneManager::GetActiveScene()->rootObjects())
    if (auto* t = go->GetComponentInChildren<kv::Toast>()) toast = t;
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->toastText->text, "+250 COINS");
}

// Getting back into a vehicle inside the second before the pay-out: the
// ride just ended is still paid and the new ride counts from 0.
TEST_F(FreeRoamPayoutTest, QuickReEntryKeepsTheCoinsOfTheRideJustEnded) {
  Drive(2.5f);
  d->OnClickGetOutCar();
  Config::PlayerControl = PC::Character;
  Simulate(0.4f);
  Config::Step = 5;
  d->OnClickGoSelection(false);  // no chooser: straight into the vehicle
  ASSERT_EQ(maps->FreeflightVehicleDistance, 0.0f);
  Config::PlayerControl = PC::Car;
  vehicle->Speed = 10.0f;
  Simulate(1.0f);
  EXPECT_EQ(Config::COINS, 250);
  EXPECT_NEAR(maps->FreeflightVehicleDistance, 0.03f, 1e-4f);
}

TEST_F(FreeRoamPayoutTest, MissionRidesNeverPay) {
  // At -1 nothing is counted; otherwise 500 m at 0.003 per metre would make 1.5, worth 150 coins.
  Drive(-1.0f);
  Config::PlayerControl = PC::Car;
  vehicle->Speed = 50.0f;
  Simulate(10.0f);
  EXPECT_EQ(maps->FreeflightVehicleDistance, -1.0f);
  d->OnClickGetOutCar();
  Simulate(2.0f);
  EXPECT_EQ(Config::COINS, 0);
}

}  // namespace
