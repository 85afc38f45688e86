/*
 * Builds small UI scenes from JSON and checks that events wired there reach the named methods.
 * SceneWith puts the given calls on a button or toggle, Load builds and activates the scene or
 * keeps the error text, and a tap at the screen centre then fires the event. The results are read
 * from a UiDemoCounter or a second toggle. Faulty wiring has to fail during loading, before
 * anything can be clicked. The last test builds its objects in code instead and checks that a
 * copied button calls the copied target.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDemoCounter.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using nlohmann::json;

// A canvas with one button (screen centre, 200x80) whose onClick is `calls`,
// and a counter on "Logic" writing into the canvas's label.
json SceneWith(const json& calls, const char* buttonClass = "Button", const char* eventKey = "onClick") {
  // The order of the objects matters: the code below and the toggle test reach the canvas as
  // objects[2], with the button as its child 0 and the label as its child 1.
  json doc = json::parse(R"({ "objects": [
    { "name": "EventSystem", "components": [ { "class": "EventSystem" } ] },
    { "name": "Logic", "components": [ { "class": "UiDemoCounter", "label": "Canvas/Label" } ] },
    { "name": "Canvas", "components": [ { "class": "Canvas" } ], "children": [
      { "name": "Button", "components": [
          { "class": "RectTransform", "sizeDelta": [200, 80] },
          { "class": "Image", "color": [0.2, 0.4, 0.9, 1] } ] },
      { "name": "Label", "components": [
          { "class": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 40] },
          { "class": "Text", "text": "Clicks: 0", "raycastTarget": false } ] } ] } ] })");
  // The class and event key are parameters so that the same scene can carry a Toggle with
  // onValueChanged in place of a Button.
  doc["objects"][2]["children"][0]["components"].push_back({{"class", buttonClass}, {eventKey, calls}});
  return doc;
}

class ButtonWiringTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // Fixes the centre at (640, 360), the point the tests tap to hit the button.
    ke::Canvas::SetScreenSize(1280, 720);
  }
  // Builds the scene into the active one and activates it only if the build succeeded. On failure
  // it returns false and `error` holds the reason.
  bool Load(const json& doc) {
    std::vector<ke::GameObject*> roots;
    // Cleared first so that a message from an earlier load cannot be taken for this one's.
    error.clear();
    if (!ke::SceneLoader::BuildSceneJson(doc, "UiWiring.json", *ke::Engine::Get().activeScene(), roots, error))
      return false;
    ke::Engine::Get().ActivateTrees(roots);
    return true;
  }
  // Looks the object up by name on each call, so it may be used only after a load that created
  // "Logic".
  ke::UiDemoCounter* counter() { return ke::GameObject::Find("Logic")->GetComponent<ke::UiDemoCounter>(); }
  std::string error;
};

TEST_F(ButtonWiringTest, ClickCallsTheWiredMethodsInOrder) {
  ASSERT_TRUE(Load(SceneWith(json::parse(R"([
      { "target": "Logic", "component": "UiDemoCounter", "method": "Increment" },
      { "target": "Logic", "component": "UiDemoCounter", "method": "Add", "arg": 10 } ])"))))
      << error;
  Step(1);
  kt::Tap({640, 360});
  // Increment adds 1 and Add passes its fixed argument 10, so one click gives 11.
  EXPECT_EQ(counter()->count, 11);
  // Tags are stripped first, so only the visible words are compared.
  EXPECT_EQ(ke::Text::StripTags(counter()->label->text), "Clicks: 11");
  kt::Tap({640, 500});  // the label takes no pointer; nothing else there
  EXPECT_EQ(counter()->count, 11);
}

TEST_F(ButtonWiringTest, BadWiringFailsTheLoadNamingFileAndPath) {
  struct Case {
    const char* what;
    json calls;
    const char* expect;
  };
  const Case cases[] = {
      {"misspelt method", json::parse(R"([{"target":"Logic","component":"UiDemoCounter","method":"Incremnt"}])"),
       "no method \"Incremnt\""},
      {"unknown class", json::parse(R"([{"target":"Logic","component":"UiDemoCountr","method":"Increment"}])"),
       "unknown class \"UiDemoCountr\""},
      {"missing target", json::parse(R"([{"target":"Logik","component":"UiDemoCounter","method":"Increment"}])"),
       "no object at path \"Logik\""},
      {"target without the component",
       json::parse(R"([{"target":"Canvas","component":"UiDemoCounter","method":"Increment"}])"),
       "\"Canvas\" has no UiDemoCounter"},
      {"argument of the wrong kind",
       json::parse(R"([{"target":"Logic","component":"UiDemoCounter","method":"Add","arg":"x"}])"), "takes an int"},
      {"argument missing", json::parse(R"([{"target":"Logic","component":"UiDemoCounter","method":"Add"}])"),
       "takes an int"},
  };
  for (const Case& c : cases) {
    // The pair is called by hand here; the final SetUp is matched by the TearDown that the test
    // framework runs itself.
    TearDown();  // a fresh engine per case
    SetUp();
    EXPECT_FALSE(Load(SceneWith(c.calls))) << c.what;
    EXPECT_NE(error.find("UiWiring.json"), std::string::npos) << c.what << ": " << error;
    // The path is that of the object holding the event, not of the target, so it points to the
    // place in the scene file that needs correcting.
    EXPECT_NE(error.find("Canvas/Button"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    // Objects built before the bad call was found must be gone as well.
    EXPECT_EQ(ke::GameObject::Find("Logic"), nullptr) << c.what << ": a failed load leaves nothing";
  }
}

TEST_F(ButtonWiringTest, ToggleValueReachesAMethodTakingItsKind) {
  // No fixed argument: the toggle's own bool is passed on, here to a second toggle.
  json doc = SceneWith(json::parse(R"([
      { "target": "Canvas/Label", "component": "Toggle", "method": "SetIsOn" } ])"),
                       "Toggle", "onValueChanged");
  // The second toggle starts on, so going off with the first tap shows that it received the value.
  // The label is no raycast target, so a tap cannot switch it directly.
  doc["objects"][2]["children"][1]["components"].push_back({{"class", "Toggle"}, {"isOn", true}});
  ASSERT_TRUE(Load(doc)) << error;
  auto* canvas = ke::GameObject::Find("Canvas")->transform;
  auto* source = canvas->Find("Button")->gameObject->GetComponent<ke::Toggle>();
  auto* mirror = canvas->Find("Label")->gameObject->GetComponent<ke::Toggle>();
  kt::Tap({640, 360});
  EXPECT_FALSE(source->isOn);
  EXPECT_FALSE(mirror->isOn);
  // A second tap sends the opposite value, which rules out a call that passes a constant.
  kt::Tap({640, 360});
  EXPECT_TRUE(mirror->isOn);
}

TEST_F(ButtonWiringTest, CopiesCallTheirOwnTargets) {
  auto* root = Make("Panel");
  auto* logic = Make("Logic");
  logic->transform->SetParent(root->transform, false);
  auto* counterComp = logic->AddComponent<ke::UiDemoCounter>();
  auto* buttonGo = Make("Button");
  buttonGo->transform->SetParent(root->transform, false);
  auto* button = buttonGo->AddComponent<ke::Button>();
  // The target sits under the same root as the button; this is what lets a copy of the root point
  // to its own counter.
  ASSERT_TRUE(button->onClick.AddPersistentCall(counterComp, "Increment"));
  button->onClick.AddListener([] {});  // run-time listeners are not copied

  ke::GameObject* copy = ke::Instantiate(root);
  auto* copyButton = copy->transform->Find("Button")->gameObject->GetComponent<ke::Button>();
  auto* copyCounter = copy->transform->Find("Logic")->gameObject->GetComponent<ke::UiDemoCounter>();
  // Counts run-time listeners only: it is 0 here, although the persistent call still fires below.
  EXPECT_EQ(copyButton->onClick.listenerCount(), 0u);
  // Fires the event directly, so this test needs neither a canvas nor an event system.
  copyButton->Press();
  EXPECT_EQ(copyCounter->count, 1);
  // The original staying at 0 shows that the copy's call does not lead back to the source tree.
  EXPECT_EQ(counterComp->count, 0);
}

}  // namespace
