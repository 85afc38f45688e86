// Switching objects on or off from inside another switch (an OnEnable or
// OnDisable that shows or hides something else) reaches every component of
// each branch exactly once, in hierarchy order, and never one that the
// inner switch turned off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using ke::GameObject;
using V = std::vector<std::string>;

// Shared by every Switcher in a test. Tests clear it again once their objects are arranged, so
// entries caused by the setup don't count.
V g_log;

class Switcher : public ke::Component {
 public:
  void OnEnable() override {
    // The entry is written before the callback runs, so an object's own line comes ahead of the
    // lines from whatever it switches.
    g_log.push_back(gameObject->name + ":OnEnable");
    if (onEnable) onEnable();
  }
  void OnDisable() override {
    g_log.push_back(gameObject->name + ":OnDisable");
    if (onDisable) onDisable();
  }
  std::function<void()> onEnable, onDisable;
};

class NestedSwitchTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    g_log.clear();
  }
  GameObject* Node(const char* name, GameObject* parent = nullptr) {
    GameObject* go = Make(name);
    // Attached before the Switcher is added, so the component starts out already in its place in
    // the hierarchy. Siblings follow the order of the Node calls.
    if (parent) go->transform->SetParent(parent->transform, false);
    go->AddComponent<Switcher>();
    return go;
  }
  static Switcher* S(GameObject* go) { return go->GetComponent<Switcher>(); }
};

TEST_F(NestedSwitchTest, ABranchShownFromAnOnEnableIsEnabledInsideTheOuterSwitch) {
  GameObject* panel = Node("Panel");
  GameObject* button = Node("Button", panel);
  GameObject* hint = Node("Hint");
  Node("Arrow", hint);
  Node("Shadow", hint);
  Node("Tail", panel);
  hint->SetActive(false);
  panel->SetActive(false);
  // Hint is not under Panel, so only this callback can show it. Its whole branch must appear
  // between Button and Tail: the inner switch finishes before the outer one moves on.
  S(button)->onEnable = [hint] { hint->SetActive(true); };
  g_log.clear();
  panel->SetActive(true);
  EXPECT_EQ(g_log, (V{"Panel:OnEnable", "Button:OnEnable", "Hint:OnEnable", "Arrow:OnEnable", "Shadow:OnEnable",
                      "Tail:OnEnable"}));
}

TEST_F(NestedSwitchTest, AnObjectHiddenByAnEarlierSiblingIsNotEnabled) {
  GameObject* panel = Node("Panel");
  GameObject* first = Node("First", panel);
  GameObject* last = Node("Last", panel);
  Node("LastChild", last);
  panel->SetActive(false);
  // Last is still active in its own right while Panel is off. First is reached earlier and clears
  // that flag, so the outer switch must skip Last and LastChild.
  S(first)->onEnable = [last] { last->SetActive(false); };
  g_log.clear();
  panel->SetActive(true);
  EXPECT_EQ(g_log, (V{"Panel:OnEnable", "First:OnEnable"}));
  g_log.clear();
  S(first)->onEnable = nullptr;
  // Panel is on by now and Last's own flag stayed off, so this one call enables the branch.
  last->SetActive(true);
  EXPECT_EQ(g_log, (V{"Last:OnEnable", "LastChild:OnEnable"}));
}

TEST_F(NestedSwitchTest, HidingFromAnOnDisableAndRepeatedSwitchesStayBalanced) {
  GameObject* panel = Node("Panel");
  GameObject* child = Node("Child", panel);
  GameObject* other = Node("Other");
  Node("OtherChild", other);
  S(child)->onDisable = [other] { other->SetActive(false); };
  S(child)->onEnable = [other] { other->SetActive(true); };
  g_log.clear();
  for (int i = 0; i < 3; ++i) {
    panel->SetActive(false);
    panel->SetActive(true);
  }
  const V once = {"Panel:OnDisable", "Child:OnDisable", "Other:OnDisable", "OtherChild:OnDisable",
                  "Panel:OnEnable",  "Child:OnEnable",  "Other:OnEnable",  "OtherChild:OnEnable"};
  // Three rounds of 8 entries make 24. The slices below cover 0-8, 8-16 and 16-24, so a shorter
  // log has to stop the test here.
  ASSERT_EQ(g_log.size(), 3 * once.size());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(V(g_log.begin() + i * 8, g_log.begin() + i * 8 + 8), once) << "round " << i;
}

}  // namespace
