// The canvas re-lays out only elements whose inputs changed: whatever the
// change, a tree laid out frame after frame must end where the same tree
// laid out once from scratch is.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameRegistration.h"
#include "tests/support/EngineFixture.h"

namespace {

using ke::Canvas;
using ke::GameObject;
using ke::RectTransform;

// Canvas / Panel (stretched, with margins) / Leaf (top-right corner), and
// Canvas / Bare (no rectangle) / Orphan.
struct Tree {
  // The canvas's object is kept rather than its component, since it also serves as a parent for
  // elements.
  GameObject* canvas = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* leaf = nullptr;
  RectTransform* orphan = nullptr;
  // Has no RectTransform, so layout has to reach the orphan below it through a plain transform.
  GameObject* bare = nullptr;
};

class CanvasRelayoutTest : public kt::EngineTest {
 protected:
  void TearDown() override {
    Canvas::SetScreenSize(1280, 720);
    kt::EngineTest::TearDown();
  }
  static RectTransform* Element(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform->SetParent(parent->transform, false);
    return go->AddComponent<RectTransform>();
  }
  // Both sides of each comparison start from this same tree. The screen size is set again each
  // time, because one of the cases changes it.
  static Tree Build() {
    Canvas::SetScreenSize(1920, 1080);
    Tree t;
    t.canvas = GameObject::Create("Canvas");
    t.canvas->AddComponent<Canvas>()->matchWidthOrHeight = 0.5f;
    t.panel = Element("Panel", t.canvas);
    t.panel->anchorMin = {0, 0};
    t.panel->anchorMax = {1, 1};
    t.panel->sizeDelta = {-100, -60};
    t.leaf = Element("Leaf", t.panel->gameObject);
    t.leaf->anchorMin = t.leaf->anchorMax = {1, 1};
    t.leaf->pivot = {1, 1};
    t.leaf->sizeDelta = {80, 40};
    // Measured from the panel's top-right corner, since anchors and pivot are both (1, 1); the
    // leaf therefore follows that corner when the panel is resized.
    t.leaf->anchoredPosition = {-10, -5};
    t.bare = GameObject::Create("Bare");
    t.bare->transform->SetParent(t.canvas->transform, false);
    t.orphan = Element("Orphan", t.bare);
    t.orphan->anchoredPosition = {30, 20};
    return t;
  }
  // Pointers into an earlier tree must not be used after this; results are copied out as plain
  // vectors before it is called.
  void Restart() {
    ke::Engine::Reset();
    kv::RegisterAllGameComponents();
  }
};

TEST_F(CanvasRelayoutTest, EveryChangeIsLaidOutAsAFreshLayoutWould) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    // When false, only the check that something moved is skipped; the comparison with the fresh
    // tree still runs.
    bool moves = true;  // a stretched parent's pivot moves its frame, not its area
  };
  const Case cases[] = {
      {"parent resized",
       [](Tree& t) {
         t.panel->sizeDelta = {-300, -200};
       }},
      {"parent re-anchored",
       [](Tree& t) {
         t.panel->anchorMax = {0.5f, 1};
       }},
      {"parent pivot",
       [](Tree& t) {
         t.panel->pivot = {0, 0};
       },
       false},
      {"element moved",
       [](Tree& t) {
         t.leaf->anchoredPosition = {-40, -30};
       }},
      {"element re-anchored",
       [](Tree& t) {
         t.leaf->anchorMin = t.leaf->anchorMax = {0, 0.5f};
       }},
      {"screen resized", [](Tree&) { Canvas::SetScreenSize(1280, 1024); }},
      {"parent resized while hidden",
       [](Tree& t) {
         t.panel->gameObject->SetActive(false);
         // A frame passes while the panel is hidden, and the resize comes after it. The layout
         // following reactivation has to pick up that missed change.
         ke::Engine::Get().Frame(0.02f);
         t.panel->sizeDelta = {-500, -100};
         t.panel->gameObject->SetActive(true);
       }},
      {"element moved to another parent", [](Tree& t) { t.leaf->transform->SetParent(t.canvas->transform, false); }},
      {"element under a plain object",
       [](Tree& t) {
         t.orphan->anchoredPosition = {-70, 90};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Tree steady = Build();
    // Lets the layout settle, so that the next step has only the change itself to react to.
    Step(2);
    // The sum of both positions serves as one value that differs when either element moves.
    const glm::vec3 before = steady.leaf->transform->position() + steady.orphan->transform->position();
    c.change(steady);
    Step(1);
    const glm::vec3 leaf = steady.leaf->transform->position();
    const glm::vec3 orphan = steady.orphan->transform->position();
    if (c.moves) {
      EXPECT_NE(leaf + orphan, before) << "the change moves something";
    }

    Restart();
    Tree fresh = Build();
    // Here the change is made before the regular first step, so no settled layout from before it
    // can influence the result.
    c.change(fresh);
    Step(1);
    const glm::vec3 wantLeaf = fresh.leaf->transform->position();
    const glm::vec3 wantOrphan = fresh.orphan->transform->position();
    // Compared with a tolerance, because the two trees reach the same place by different sums.
    EXPECT_NEAR(leaf.x, wantLeaf.x, 1e-3f);
    EXPECT_NEAR(leaf.y, wantLeaf.y, 1e-3f);
    EXPECT_NEAR(orphan.x, wantOrphan.x, 1e-3f);
    EXPECT_NEAR(orphan.y, wantOrphan.y, 1e-3f);
  }
}

// A move made by code between layouts is kept, as on the first layout.
TEST_F(CanvasRelayoutTest, AMoveByCodeOnASteadyTreeIsTakenBack) {
  Tree t = Build();
  Step(3);
  const glm::vec3 at = t.leaf->transform->position();
  // Moves the leaf in screen pixels, past its RectTransform; the next layout has to turn this into
  // an anchored position instead of undoing it.
  t.leaf->transform->SetPosition(at + glm::vec3(25, -15, 0));
  Step(2);
  EXPECT_NEAR(t.leaf->transform->position().x, at.x + 25, 1e-3f);
  EXPECT_NEAR(t.leaf->transform->position().y, at.y - 15, 1e-3f);
  // Pixels become units: 25 / 1.5 is about 16.67, so the anchored x goes from -10 to about 6.67.
  EXPECT_NEAR(t.leaf->anchoredPosition.x, -10 + 25 / t.canvas->GetComponent<Canvas>()->scaleFactor(), 1e-3f);
  t.panel->sizeDelta = {-200, -60};  // the taken-back offset rides along with the parent
  Step(1);
  // The panel is 100 units narrower, so its right edge moves in by 50 units, or 75 pixels. The
  // leaf ends 50 pixels left of where it began: 25 - 75.
  EXPECT_NEAR(t.leaf->transform->position().x, at.x + 25 - 50 * t.canvas->GetComponent<Canvas>()->scaleFactor(), 1e-3f);
}

}  // namespace
