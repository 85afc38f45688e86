// Class registration: a taken name, a second name for one class and a class
// registered before its base are refused at start-up, never merged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

// Speedy and Named hold fields of different types, so a setter bound to the wrong class would
// treat a string as a float.
class Speedy : public Component {
 public:
  float speed = 0.0f;
};
class Named : public Component {
 public:
  std::string label;
};

class Vehicle : public Component {
 public:
  void Honk() { ++honks; }
  int honks = 0;
  int wheels = 0;
};
class Truck : public Vehicle {};

class RegistryTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // The sink captures this fixture, so TearDown has to remove it before the fixture goes away.
    // It collects error lines only.
    Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    kt::EngineTest::TearDown();
  }
  std::vector<std::string> errors;
};

TEST_F(RegistryTest, TakenNameIsRefusedAndTheFirstClassKeepsIt) {
  Registry::Class<Speedy, Component>("RegTaken").Field("speed", &Speedy::speed);
  EXPECT_TRUE(errors.empty());
  // The registry's own list may already hold earlier refusals, so the test compares with its size
  // now rather than with zero.
  const size_t before = Registry::Errors().size();
  // Chaining Field onto the refused registration must have no effect: it adds no second error and
  // leaves the first class's speed field alone.
  Registry::Class<Named, Component>("RegTaken").Field("speed", &Named::label);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"RegTaken\""), std::string::npos) << errors[0];
  EXPECT_EQ(Registry::Errors().size(), before + 1);

  const ClassInfo* info = Registry::Find("RegTaken");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->type, std::type_index(typeid(Speedy)));
  // The refusal leaves Named out altogether, even when looked up by type.
  EXPECT_EQ(Registry::FindByType(typeid(Named)), nullptr);
  // The field setter still writes the float of the class that owns the name.
  Component* c = Make("A")->AddComponent("RegTaken");
  ASSERT_NE(dynamic_cast<Speedy*>(c), nullptr);
  LoadContext ctx;
  std::string err;
  ASSERT_TRUE(info->FindField("speed")->set(c, nlohmann::json(3.5f), ctx, err)) << err;
  EXPECT_FLOAT_EQ(static_cast<Speedy*>(c)->speed, 3.5f);
}

TEST_F(RegistryTest, SameClassAgainIsHarmlessButASecondNameIsRefused) {
  Registry::Class<Named, Component>("RegNamed").Field("label", &Named::label);
  Registry::Class<Named, Component>("RegNamed").Field("label", &Named::label);
  EXPECT_TRUE(errors.empty());
  Registry::Class<Named, Component>("RegNamedAlias");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("RegNamed"), std::string::npos) << errors[0];
  EXPECT_EQ(Registry::Find("RegNamedAlias"), nullptr);
  EXPECT_EQ(Registry::FindByType(typeid(Named))->name, "RegNamed");
}

TEST_F(RegistryTest, DerivedBeforeItsBaseIsRefusedThenAcceptedInOrder) {
  // Truck's base has no entry yet at this point, and the refused attempt must leave nothing behind
  // that would block the second one below.
  Registry::Class<Truck, Vehicle>("RegTruck");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"RegTruck\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("base"), std::string::npos) << errors[0];
  EXPECT_EQ(Registry::Find("RegTruck"), nullptr);

  Registry::Class<Vehicle, Component>("RegVehicle").Field("wheels", &Vehicle::wheels).Method("Honk", &Vehicle::Honk);
  Registry::Class<Truck, Vehicle>("RegTruck");
  // Still just the error from the early attempt, so the retry was accepted.
  EXPECT_EQ(errors.size(), 1u);
  const ClassInfo* truck = Registry::Find("RegTruck");
  ASSERT_NE(truck, nullptr);
  EXPECT_TRUE(truck->IsA(Registry::Find("RegVehicle")));
  // The field was registered on Vehicle alone; finding it here shows that lookup reaches the base
  // class.
  EXPECT_NE(truck->FindField("wheels"), nullptr);
  auto* t = static_cast<Truck*>(Make("T")->AddComponent("RegTruck"));
  ASSERT_TRUE(t->SendMessage("Honk"));
  EXPECT_EQ(t->honks, 1);
}

// Every class the game registers at start-up went in.
TEST_F(RegistryTest, StartUpRegistrationRefusesNothing) {
  // Searching backwards from position 0 can match at the start only, so rfind gives 0 for an entry
  // that begins with Reg and npos for another. An empty list passes.
  for (const std::string& e : Registry::Errors()) EXPECT_EQ(e.rfind("Reg", 0), 0u) << e;
}

}  // namespace
