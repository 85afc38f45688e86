/*
 * Checks how a banner refresh is routed through the single cross-promotion manager. The static
 * RefreshBanners either advances a matching slot, raises an event asking for a download, or does
 * nothing. The tests listen to the two static events and record what arrives.
 */
#include <vector>

#include "engine/device/Application.h"
#include "game/crosspromo/IAS_Manager.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::IAS_Manager;
using kv::IASAdSize;

class CrossPromoTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // The events are static and outlive a test, while the handlers capture this fixture. They are
    // cleared before adding, so calls are not counted twice, and again in TearDown, so no handler
    // points to a destroyed fixture.
    IAS_Manager::OnForceChangeWanted.Clear();
    IAS_Manager::OnDownloadWanted.Clear();
    IAS_Manager::OnForceChangeWanted.Add([this](IASAdSize s) { forced.push_back(s); });
    IAS_Manager::OnDownloadWanted.Add([this] { ++downloads; });
  }
  void TearDown() override {
    IAS_Manager::OnForceChangeWanted.Clear();
    IAS_Manager::OnDownloadWanted.Clear();
    kt::GameTest::TearDown();
  }
  std::vector<IASAdSize> forced;
  int downloads = 0;
};

TEST_F(CrossPromoTest, NothingWithoutAManagerOrAFeed) {
  IAS_Manager::RefreshBanners(IASAdSize::Square, true);
  // A manager left at its defaults, with no slots, must stay as quiet as no manager at all.
  auto* m = Make("ThirdParty")->AddComponent<IAS_Manager>();
  IAS_Manager::RefreshBanners(IASAdSize::Square, true);
  EXPECT_TRUE(forced.empty());
  EXPECT_EQ(downloads, 0);
  EXPECT_FALSE(m->hasStartedIASDataDownloadThisSession);
}

TEST_F(CrossPromoTest, RefreshAdvancesAnExistingSlotAndForcesOnlyWhenAsked) {
  auto* m = Make("ThirdParty")->AddComponent<IAS_Manager>();
  m->storeSupportsIAS = true;
  m->slots.push_back({IASAdSize::Square, 0});
  // The slot advances whether or not the change is forced; the flag decides only whether the event
  // is raised. A blacklisted size does not advance, so the character stays at 2.
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  EXPECT_EQ(m->slots[0].slotChar, 1);
  EXPECT_TRUE(forced.empty());
  IAS_Manager::RefreshBanners(IASAdSize::Square, true);
  EXPECT_EQ(m->slots[0].slotChar, 2);
  EXPECT_EQ(forced, std::vector<IASAdSize>{IASAdSize::Square});
  m->blacklistedSlots.push_back(IASAdSize::Square);
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  EXPECT_EQ(m->slots[0].slotChar, 2);
}

TEST_F(CrossPromoTest, MissingSlotStartsOneDownloadPerRunWhileOnline) {
  auto* m = Make("ThirdParty")->AddComponent<IAS_Manager>();
  m->storeSupportsIAS = true;
  // The offline request must not use up the single download of the run, or the first online
  // request would raise nothing.
  ke::Application::internetReachability = ke::NetworkReachability::NotReachable;
  IAS_Manager::RefreshBanners(IASAdSize::Tall, false);
  EXPECT_EQ(downloads, 0);
  ke::Application::internetReachability = ke::NetworkReachability::ReachableViaLocalAreaNetwork;
  IAS_Manager::RefreshBanners(IASAdSize::Tall, false);
  IAS_Manager::RefreshBanners(IASAdSize::Tall, false);
  EXPECT_EQ(downloads, 1);
}

TEST_F(CrossPromoTest, ASecondManagerRemovesItself) {
  auto* first = Make("A")->AddComponent<IAS_Manager>();
  Make("B")->AddComponent<IAS_Manager>();
  // The frame lets the removal of the second manager finish before the shared instance is checked.
  Step(1);
  EXPECT_EQ(IAS_Manager::instance.get(), first);
}

}  // namespace
