// The vehicle chooser on the shipped play scene: the list order and filters
// for the shipped spots and registry, and the chooser opened from the get-in
// panel at the first mission's parked airplane: rows, preview, camera and
// drag, confirm and cancel.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/SelectionUI.h"
#include "game/ui/VehicleSelectionPrefabUI.h"
#include "game/vehicles/AirplaneSpawnOne.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using kv::Config;
using VT = kv::Config::VehicleTypeEnum;
using AE = kv::Config::AircraftEnum;
// Wired takes its argument filter by pointer, with null meaning any argument, so the two values
// need named constants whose address can be passed.
const bool kTrue = true, kFalse = false;

// Tests name vehicles by registry id while the rows are numbered by list position, so RowOf turns
// an id into a position and Row turns a position into the row object.
class SelectionUITest : public kt::ResultSceneTest {
 protected:
  kv::SpawnOne* Spot(const std::string& name) {
    for (auto& s : maps->AllSpawn)
      if (s && s->gameObject->name == name) return s.get();
    return nullptr;
  }
  // A null entry becomes -1, so it shows up as a mismatch in the compared lists.
  static std::vector<int> Ids(const std::vector<kv::VehicleOne*>& list) {
    std::vector<int> ids;
    for (kv::VehicleOne* v : list) ids.push_back(v ? v->GetID() : -1);
    return ids;
  }
  // The officer stands at the first mission's airplane (what its offer
  // trigger records) and picks free roam on the get-in panel.
  void OpenAtTheFirstMission() {
    kv::SpawnOne* spot = mission->mySpawn.get();
    ASSERT_TRUE(spot && spot->CurrentVehicle);
    parked = kv::SpawnOne::ModelOf(spot->CurrentVehicle.get());
    ASSERT_TRUE(parked && parked->goCharacterInterractiveCar);
    kv::Character* officer = Config::MyCharacter.get();
    ASSERT_TRUE(officer && officer->interaction);
    // Inactive children are searched too, so the object is found even while its trigger is
    // switched off.
    officer->interaction->currentInteractiveObject =
        parked->goCharacterInterractiveCar->GetComponentInChildren<kv::InteractiveObject>(true);
    Config::Step = 1;
    dialogs->OnClickGoSelection(false);
    chooser = dialogs->mySelection.get();
    ASSERT_TRUE(chooser && chooser->isShow);
    Step(2);  // the first row is selected a frame after the rows are built
  }
  // Hidden rows are included, but rows waiting to be destroyed are skipped: after the chooser is
  // opened again, an old row could still carry the same ID as a new one.
  kv::VehicleSelectionPrefabUI* Row(int i) {
    auto rows = chooser->ScrollContent->gameObject->GetComponentsInChildren<kv::VehicleSelectionPrefabUI>(true);
    for (auto* r : rows)
      if (r->ID == i && !r->gameObject->IsDestroyPending()) return r;
    return nullptr;
  }
  // Gives -1 for a vehicle that the filters left out. Callers assert a result above 0, which also
  // rules out row 0, the one already selected on opening.
  int RowOf(int vehicleId) {
    for (size_t i = 0; i < chooser->VehicleListSorted.size(); ++i)
      if (chooser->VehicleListSorted[i]->GetID() == vehicleId) return int(i);
    return -1;
  }
  // The vehicle is looked up afresh on each call because a selection parks another one at the
  // spot. The parked pointer taken on opening must not be used for this.
  int ParkedId() {
    kv::VehiclePhysics* v = kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get());
    return v ? v->Id : -1;
  }
  kv::SelectionUI* chooser = nullptr;
  kv::VehiclePhysics* parked = nullptr;
};

// The order is the spot's own vehicle, then the recommended ones in their given order, then the
// rest by id, with no vehicle listed twice.
TEST_F(SelectionUITest, ListOrderAndFiltersOnTheShippedSpots) {
  Load();
  struct Case {
    const char* name;
    const char* spot;
    VT kind;
    bool isMission;
    AE own;
    std::vector<AE> recommended, blacklist;
    std::vector<int> want;
  };
  // Ids 4 and 9 to 12 are missing because they are the seaplanes, which a land stand leaves out
  // unless they are recommended.
  const std::vector<int> land = {0, 1, 2, 3, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18};
  // In the third case own vehicle 1 comes first, the recommended 1, 4, 3 add only 4 and 3, and the
  // rest follow from 2. Vehicle 4 gets in although this is a land stand, and vehicle 0 drops out
  // since it is listed only as the default own vehicle. In the mission case the blacklist names 3
  // and 2: 3 stays because it is recommended, and 2 goes.
  const Case cases[] = {
      {"land stand", "AirportStand1", VT::Airplane, false, AE::Default, {}, {}, land},
      {"water spot: seaplanes only", "LakeSeaplane", VT::Airplane, false, AE::Default, {}, {}, {0, 4, 9, 10, 11, 12}},
      {"own vehicle also recommended is listed once, first",
       "AirportStand1",
       VT::Airplane,
       false,
       AE::Cesna,
       {AE::Cesna, AE::CanadairWater, AE::B777},
       {},
       {1, 4, 3, 2, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18}},
      {"mission blacklist spares the recommended",
       "AirportStand1",
       VT::Airplane,
       true,
       AE::Default,
       {AE::B777},
       {AE::B777, AE::B600},
       {0, 3, 1, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18}},
      {"free roam ignores the blacklist",
       "AirportStand1",
       VT::Airplane,
       false,
       AE::Default,
       {AE::B777},
       {AE::B777, AE::B600},
       {0, 3, 1, 2, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spot = dynamic_cast<kv::AirplaneSpawnOne*>(Spot(c.spot));
    // The cast gives null both for a missing spot and for one that is not an airplane spot.
    ASSERT_TRUE(spot);
    // Several cases share one stand, so all three fields are set on each pass and nothing carries
    // over from the case before.
    spot->AircraftID = c.own;
    spot->RecommendedAircraft = c.recommended;
    spot->BlackListAircraft = c.blacklist;
    EXPECT_EQ(Ids(kv::SelectionUI::SortedList(spot, c.kind, c.isMission)), c.want);
  }
  // The other kinds come out in plain id order over their whole range, both ends included.
  std::vector<int> cars, helis, boats;
  for (int id = 100; id <= 113; ++id) cars.push_back(id);
  for (int id = 200; id <= 215; ++id) helis.push_back(id);
  for (int id = 300; id <= 310; ++id) boats.push_back(id);
  EXPECT_EQ(Ids(kv::SelectionUI::SortedList(Spot("HarbourParking"), VT::Car, true)), cars);
  EXPECT_EQ(Ids(kv::SelectionUI::SortedList(Spot("AirportHelipad"), VT::Heli, false)), helis);
  EXPECT_EQ(Ids(kv::SelectionUI::SortedList(Spot("LakeBoat"), VT::Boat, false)), boats);
}

TEST_F(SelectionUITest, OpensWithRowsPreviewAndItsOwnCamera) {
  Load();
  // The game's camera is fetched before the chooser opens, so that it can be told apart from the
  // one that draws afterwards.
  ke::Camera* gameLens = Config::MyCamera->GetComponent<ke::Camera>();
  OpenAtTheFirstMission();
  EXPECT_EQ(Config::Step, 12);
  EXPECT_FALSE(Config::MyControl->CanvasAllControl->activeSelf()) << "nobody steers while choosing";
  EXPECT_EQ(chooser->txtGoMission->text, "FREE FLIGHT");
  const size_t n = chooser->VehicleListSorted.size();
  // With six rows the content is 237 * 6 + 40 = 1462 wide, above the 1280 minimum, while five rows
  // would give only 1225. More than five rows therefore makes the width check below depend on the
  // row count.
  ASSERT_GT(n, 5u);
  EXPECT_EQ(chooser->allRectSelection.size(), n);
  EXPECT_FLOAT_EQ(chooser->ScrollContentSize->sizeDelta.x, std::max(237.0f * float(n) + 40.0f, 1280.0f));
  ASSERT_TRUE(Row(0) && Row(1));
  EXPECT_EQ(Row(1)->Name->text, chooser->VehicleListSorted[1]->Name);
  EXPECT_EQ(chooser->CurrentVehicleValid.get(), chooser->VehicleListSorted[0].get());
  EXPECT_FALSE(gameLens->enabled());
  ke::Camera* lens = ke::Camera::main();
  ASSERT_TRUE(lens && lens != gameLens) << "the chooser's camera draws";
  Simulate(1.0f);  // the move to the orbit takes about half a second
  const float d = glm::distance(lens->transform->position(), chooser->targetCam);
  EXPECT_NEAR(d, chooser->distanceCam, 0.05f);
  EXPECT_GT(lens->transform->position().y, chooser->targetCam.y) << "behind and above the spot";

  // Dragging across the world turns the view; the pitch stays within its limits.
  const float yaw = chooser->rotateView.y;
  ke::Input::OnMouseMove(640, 420);
  ke::Input::OnMouseButton(0, true);
  // The press gets a frame of its own before the pointer moves, so the drag starts from (640,
  // 420).
  Step(1);
  // The pointer travels 300 across and 1200 down in total, far enough to drive the pitch into a
  // limit.
  for (int i = 1; i <= 30; ++i) {
    ke::Input::OnMouseMove(640.0f + 10.0f * float(i), 420.0f + 40.0f * float(i));
    Step(1);
  }
  ke::Input::OnMouseButton(0, false);
  Step(1);
  EXPECT_GT(std::abs(chooser->rotateView.y - yaw), 10.0f);
  EXPECT_GE(chooser->rotateView.x, -10.0f);
  EXPECT_LE(chooser->rotateView.x, 15.0f);
  // Either limit passes, so the test does not fix which way a downward drag tilts the view. The
  // exact comparison works because a clamped pitch takes the limit's own value.
  EXPECT_TRUE(chooser->rotateView.x == -10.0f || chooser->rotateView.x == 15.0f) << "dragged far: at a limit";
}

TEST_F(SelectionUITest, ALockedPreviewIsNeverTakenAndCancelParksTheKindsFirstVehicle) {
  Load();
  OpenAtTheFirstMission();
  // The B777 needs 6 stars: a fresh game has none.
  const int locked = RowOf(3);
  ASSERT_GT(locked, 0);
  ASSERT_TRUE(Tap(Row(locked)->GetComponent<ke::Button>()));
  Step(1);
  // The preview and the choice are separate: the locked vehicle stands at the spot while
  // CurrentVehicleValid keeps the last unlocked one.
  EXPECT_EQ(ParkedId(), 3) << "the locked vehicle is parked as the preview";
  EXPECT_TRUE(chooser->UnlockPannel->activeSelf());
  EXPECT_EQ(chooser->UnlockLineKey->text, "FIND STARS");
  EXPECT_EQ(chooser->UnlockLineValue->text, "6 / 150");
  EXPECT_TRUE(Row(locked)->UnlockCanvas->activeSelf());
  // Tapping the selected row again changes nothing.
  chooser->countViewMove = 3.14159265f;
  ASSERT_TRUE(Tap(Row(locked)->GetComponent<ke::Button>()));
  // The value written before the tap is a marker, which survives only if the second tap does not
  // start the view move again.
  EXPECT_FLOAT_EQ(chooser->countViewMove, 3.14159265f);

  ASSERT_TRUE(Tap(Wired(dialogs->CanvasSelection.get(), "OnClickGo", &kTrue)));
  Step(1);
  // No unlocked row was tapped, so the choice is still row 0 from the opening, and it replaces the
  // locked preview at the spot.
  EXPECT_EQ(ParkedId(), chooser->VehicleListSorted[0]->GetID()) << "the last unlocked choice is taken";
  EXPECT_EQ(Config::Step, 5);
  EXPECT_FALSE(dialogs->CanvasSelection->activeSelf());
  EXPECT_TRUE(Config::MyCamera->GetComponent<ke::Camera>()->enabled());
  Simulate(0.5f);
  EXPECT_FALSE(chooser->CharacterCannotControl) << "taken by the control switch back to the officer";
  EXPECT_FALSE(Config::MyControl->CanvasAllControl->activeSelf()) << "no controls while he walks to the vehicle";
  Simulate(2.5f);
  EXPECT_NE(Config::MyCharacter->interaction->state, kv::CharacterInteraction::State::Move)
      << "the officer goes to the chosen vehicle";

  // Another opening: an unlocked choice, then cancel.
  Simulate(20.0f);
  // The old target is cleared before the respawn. OpenAtTheFirstMission sets it again from the
  // vehicle that is parked by then.
  Config::MyCharacter->interaction->currentInteractiveObject = nullptr;
  // Back on foot before opening again.
  flow->Respawn(true, false, false);
  Simulate(2.0f);
  OpenAtTheFirstMission();
  ASSERT_TRUE(chooser->isShow);
  const int cesna = RowOf(1);
  ASSERT_GT(cesna, 0);
  ASSERT_TRUE(Tap(Row(cesna)->GetComponent<ke::Button>()));
  Step(1);
  EXPECT_EQ(ParkedId(), 1);
  // An unlocked row becomes the valid choice as soon as it is tapped, without waiting for the go
  // button.
  EXPECT_EQ(chooser->CurrentVehicleValid.get(), chooser->VehicleListSorted[size_t(cesna)].get());
  ASSERT_TRUE(Tap(Wired(dialogs->CanvasSelection.get(), "OnClickGo", &kFalse)));
  Step(1);
  // Vehicle 1 was a valid choice, yet cancel does not keep it.
  EXPECT_EQ(ParkedId(), 0) << "cancel parks the kind's first registry vehicle";
  Simulate(0.5f);
  EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::Character);
  // After a confirm the controls stay hidden while the officer walks, but after a cancel there is
  // no walk, so they are back within half a second.
  EXPECT_TRUE(Config::MyControl->CanvasAllControl->activeSelf()) << "cancel gives the officer his controls";
}

}  // namespace
