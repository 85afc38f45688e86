// Registry look-ups over a small scene of records grouped by kind.
#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "game/core/Config.h"
#include "game/vehicles/VehicleManager.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;

// Builds the JSON for one object carrying a single record component. The same name goes to the
// object and to the component's Name field, and the look-up tests compare the latter.
json Record(const std::string& cls, int id, const std::string& name, bool active = true) {
  return {
      {"name", name}, {"active", active}, {"components", json::array({{{"class", cls}, {"Id", id}, {"Name", name}}})}};
}

// Each test describes its records as JSON, has Load build them through the scene loader, and then
// queries the resulting manager.
class VehicleManagerTest : public kt::GameTest {
 protected:
  // Containers in the order airplanes, cars, helicopters, boats.
  kv::VehicleManager* Load(const json& air, const json& car, const json& heli, const json& boat) {
    // The container fields refer to the child objects by path, so "Registry/Air" and its siblings
    // must match the root and child names given below.
    json doc = {{"objects", json::array({{{"name", "Registry"},
                                          {"components", json::array({{{"class", "VehicleManager"},
                                                                       {"AircraftContainer", "Registry/Air"},
                                                                       {"CarContainer", "Registry/Car"},
                                                                       {"HeliContainer", "Registry/Heli"},
                                                                       {"BoatContainer", "Registry/Boat"}}})},
                                          {"children", json::array({{{"name", "Air"}, {"children", air}},
                                                                    {{"name", "Car"}, {"children", car}},
                                                                    {{"name", "Heli"}, {"children", heli}},
                                                                    {{"name", "Boat"}, {"children", boat}}})}}})}};
    std::vector<ke::GameObject*> roots;
    std::string err;
    // ASSERT macros cannot be used in a function that returns a value, so a failed build is
    // recorded here and the null result stops the caller at its own ASSERT_NE.
    if (!ke::SceneLoader::BuildSceneJson(doc, "Registry.json", *ke::Engine::Get().activeScene(), roots, err)) {
      ADD_FAILURE() << err;
      return nullptr;
    }
    ke::Engine::Get().ActivateTrees(roots);
    return kv::Config::MyVehicleManager.get();
  }
  static std::string NameOf(kv::VehicleOne* r) { return r ? r->Name : "<none>"; }
};

TEST_F(VehicleManagerTest, LooksUpByIdAcrossKinds) {
  json air = json::array({Record("VehicleOneAirplane", 0, "Trainer"), Record("VehicleOneAirplane", 7, "P180"),
                          Record("VehicleOneAirplane", 3, "Hidden", false)});
  // A nested record comes after its parent; a duplicate id in a later kind loses.
  json wrap = Record("VehicleOneCar", 100, "Patrol");
  // The child has to be attached before the car array is built, because the array takes a copy of
  // wrap.
  wrap["children"] = json::array({Record("VehicleOneCar", 113, "Dodge")});
  json car = json::array({wrap, Record("VehicleOneCar", 101, "Audi")});
  // Id 7 is also P180's in the airplane list. The row {7, "P180"} below therefore fails if
  // helicopters win over airplanes.
  json heli = json::array({Record("VehicleOneHelicopter", 200, "Heli"), Record("VehicleOneHelicopter", 7, "Dup")});
  json boat = json::array({Record("VehicleOneBoat", 300, "Boat"), Record("VehicleOneBoat", 310, "Offshore")});
  kv::VehicleManager* reg = Load(air, car, heli, boat);
  ASSERT_NE(reg, nullptr);

  struct Case {
    int id;
    const char* name;
  } cases[] = {
      {0, "Trainer"},  {7, "P180"},   {100, "Patrol"},   {113, "Dodge"},  {101, "Audi"},
      {200, "Heli"},   {300, "Boat"}, {310, "Offshore"}, {19, "Trainer"},  // no record: the first airplane
      {-1, "Trainer"},                                                     // likewise
      {3, "Trainer"},  // its record was inactive at creation, so never listed
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed id tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(NameOf(reg->GetVehicleFromID(c.id)), c.name) << "id " << c.id;

  // Patrol, Dodge and Audi make three. The size is asserted first because the next line indexes
  // the list.
  ASSERT_EQ(reg->AllCars.size(), 3u);
  EXPECT_EQ(reg->AllCars[1]->Name, "Dodge");  // hierarchy order: parent, its child, then the sibling
  // Three airplane records were written, but the inactive Hidden is left out, leaving Trainer and
  // P180.
  EXPECT_EQ(reg->AllAircrafts.size(), 2u);
}

TEST_F(VehicleManagerTest, KindListsAndOutOfRangeKinds) {
  kv::VehicleManager* reg = Load(json::array({Record("VehicleOneAirplane", 0, "Trainer")}), json::array(),
                                 json::array({Record("VehicleOneHelicopter", 200, "Heli")}), json::array());
  ASSERT_NE(reg, nullptr);
  const auto* heli = reg->GetAllVehicle(int(kv::Config::VehicleTypeEnum::Heli));
  ASSERT_NE(heli, nullptr);
  ASSERT_EQ(heli->size(), 1u);
  EXPECT_EQ((*heli)[0]->GetID(), 200);
  const auto* cars = reg->GetAllVehicle(int(kv::Config::VehicleTypeEnum::Car));
  ASSERT_NE(cars, nullptr);
  // A valid kind without records yields an empty list, not null; null is kept for kinds out of
  // range, as -1 and 4 show below.
  EXPECT_TRUE(cars->empty());
  EXPECT_EQ(reg->GetAllVehicle(-1), nullptr);
  EXPECT_EQ(reg->GetAllVehicle(4), nullptr);
}

TEST_F(VehicleManagerTest, NoAirplaneRecordAndNoMatchGivesNone) {
  // With no airplane there is no fallback record: id 100 is still found among the cars, while the
  // unmatched 0 and 55 give null.
  kv::VehicleManager* reg =
      Load(json::array(), json::array({Record("VehicleOneCar", 100, "Patrol")}), json::array(), json::array());
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(NameOf(reg->GetVehicleFromID(100)), "Patrol");
  EXPECT_EQ(reg->GetVehicleFromID(0), nullptr);
  EXPECT_EQ(reg->GetVehicleFromID(55), nullptr);
}

TEST_F(VehicleManagerTest, EachKindAnswersItsOwnId) {
  ke::GameObject* go = Make("Records");
  // A plain base record, with no kind of its own, answers 0.
  EXPECT_EQ(go->AddComponent<kv::VehicleOne>()->GetID(), 0);
  auto* a = go->AddComponent<kv::VehicleOneAirplane>();
  a->Id = kv::Config::AircraftEnum::F14;
  auto* c = go->AddComponent<kv::VehicleOneCar>();
  c->Id = kv::Config::CarEnum::Van;
  auto* h = go->AddComponent<kv::VehicleOneHelicopter>();
  h->Id = kv::Config::HeliEnum::R22;
  auto* b = go->AddComponent<kv::VehicleOneBoat>();
  b->Id = kv::Config::BoatEnum::OffshorePro;
  // Each kind stores its Id as its own enum, and GetID gives it as a plain number. These values
  // pin the enums' numbering, which matters because scene records such as those from Record carry
  // ids as integers.
  EXPECT_EQ(a->GetID(), 18);
  EXPECT_EQ(c->GetID(), 111);
  EXPECT_EQ(h->GetID(), 212);
  EXPECT_EQ(b->GetID(), 310);
}

}  // namespace
