// Button and zone events wired in scene data: handlers named by object path,
// class and method get the raised value, or their fixed argument; names are
// checked when the scene loads.
#include <gtest/gtest.h>

#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/CtrlButton.h"
#include "game/player/CtrlButtonCamera.h"
#include "game/player/ParameterEvent.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;

// Records what its handlers receive; carries a float event as a slow zone would.
class ZoneProbe : public ke::Component {
 public:
  // The handlers append a short token and a space to one shared log, so a single string comparison
  // checks which handlers ran, with what value and in what order.
  void OnBool(bool v) { log += v ? "B1 " : "B0 "; }
  void OnInt(int v) { log += "I" + std::to_string(v) + " "; }
  // The cast cuts the fraction, so 40.0f is logged as F40; two values that differ only after the
  // point would look the same here.
  void OnFloat(float v) { log += "F" + std::to_string(int(v)) + " "; }
  void Plain() { log += "P "; }
  kv::ParameterEventFloat OnSlowZone;
  std::string log;
};

class ParameterEventTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // Scene data names handlers by text, so the strings registered here are what Call() has to
    // use; a method left out could not be wired from JSON.
    ke::Registry::Class<ZoneProbe, ke::Component>("ZoneProbe")
        .Field("OnSlowZone", &ZoneProbe::OnSlowZone)
        .Method("OnBool", &ZoneProbe::OnBool)
        .Method("OnInt", &ZoneProbe::OnInt)
        .Method("OnFloat", &ZoneProbe::OnFloat)
        .Method("Plain", &ZoneProbe::Plain);
  }
  // A scene with the probe on "Logic/Probe" and a toggle and a viewpoint
  // button whose OnClick are `toggle` and `camera`.
  bool Load(const json& toggle, const json& camera = json::array(), const json& zone = json::array()) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, any
    // other list an array. The extra braces around a single child or component keep "children" and
    // "components" arrays.
    json doc = {{"objects",
                 {{{"name", "Logic"},
                   {"children",
                    {{{"name", "Probe"}, {"components", {{{"class", "ZoneProbe"}, {"OnSlowZone", zone}}}}}}}},
                  {{"name", "Siren"},
                   {"components", {{{"class", "Image"}}, {{"class", "CtrlButton"}, {"OnClick", toggle}}}}},
                  {{"name", "View"},
                   {"components", {{{"class", "Image"}}, {{"class", "CtrlButtonCamera"}, {"OnClick", camera}}}}}}}};
    std::vector<ke::GameObject*> roots;
    error.clear();
    // On failure the function returns before activation, so a scene with bad wiring is not started
    // and `error` holds the reason.
    if (!ke::SceneLoader::BuildSceneJson(doc, "Wiring.json", *ke::Engine::Get().activeScene(), roots, error))
      return false;
    ke::Engine::Get().ActivateTrees(roots);
    return true;
  }
  static json Call(const char* method) {
    return {{"target", "Logic/Probe"}, {"component", "ZoneProbe"}, {"method", method}};
  }
  template <class T>
  static T* On(const char* name) {
    return ke::GameObject::Find(name)->GetComponent<T>();
  }
  ZoneProbe* probe() { return ke::GameObject::Find("Logic")->transform->Find("Probe")->gameObject->GetComponent<ZoneProbe>(); }
  std::string error;
};

TEST_F(ParameterEventTest, HandlersInSceneDataGetTheButtonsValueInOrder) {
  // Two calls to the same handler differ only in the fixed argument: the first passes on what the
  // button raises, the second logs B1 whatever the button does.
  json fixed = Call("OnBool");
  fixed["arg"] = true;
  ASSERT_TRUE(Load(json::array({Call("OnBool"), fixed, Call("Plain")}), json::array({Call("OnInt")}),
                   json::array({Call("OnFloat")})))
      << error;
  auto* siren = On<kv::CtrlButton>("Siren");
  siren->OnPointerDown(ke::PointerEventData{});  // on
  siren->OnPointerDown(ke::PointerEventData{});  // off
  // With true as second argument SetState changes the state silently; the copy test below passes
  // false to have the event raised.
  siren->SetState(true, true);                   // the owner: nothing raised
  On<kv::CtrlButtonCamera>("View")->OnPointerDown(ke::PointerEventData{});
  probe()->OnSlowZone.Invoke(40.0f);
  // Switching on gives "B1 B1 P", switching off "B0 B1 P", the viewpoint button "I0" and the zone
  // "F40".
  EXPECT_EQ(probe()->log, "B1 B1 P B0 B1 P I0 F40 ");
}

TEST_F(ParameterEventTest, BadWiringFailsTheLoad) {
  struct Case {
    const char* name;
    json toggle;
    const char* mentions;
  } cases[] = {
      {"misspelt method", json::array({Call("OnBoool")}), "no method \"OnBoool\""},
      {"handler of another type", json::array({Call("OnInt")}), "takes an int"},
      {"missing target", json::array({{{"target", "Nowhere"}, {"component", "ZoneProbe"}, {"method", "OnBool"}}}),
       "Nowhere"},
  };
  for (const Case& c : cases) {
    // Load empties `error` first, so the text searched next belongs to this case and not to the
    // one before.
    EXPECT_FALSE(Load(c.toggle)) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
}

TEST_F(ParameterEventTest, CopiedButtonsCallTheCopiesOfTheirHandlers) {
  // Within one copied tree, the copy's event targets the copy's probe.
  ke::GameObject* root = ke::GameObject::Create("Panel");
  auto* p = root->AddComponent<ZoneProbe>();
  ke::GameObject* bt = ke::GameObject::Create("Bt");
  bt->transform->SetParent(root->transform, false);
  auto* b = bt->AddComponent<kv::CtrlButton>();
  // Button and probe both sit under Panel, so the reference stays inside the tree that is copied.
  ASSERT_TRUE(b->OnClick.AddPersistentCall(p, "OnBool"));
  ke::GameObject* copy = ke::Instantiate(root);
  copy->transform->Find("Bt")->gameObject->GetComponent<kv::CtrlButton>()->SetState(true, false);
  // An empty log on the original proves the copied event no longer points at the probe it was
  // wired to.
  EXPECT_EQ(p->log, "");
  EXPECT_EQ(copy->GetComponent<ZoneProbe>()->log, "B1 ");
}

}  // namespace
