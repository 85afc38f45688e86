/*
 * Checks toast messages, the fit of the control canvas to the screen, and two small interface
 * helpers, all on objects built by hand instead of the shipped play scene. The fixture puts a
 * toast manager into the scene, and the toast tests find what it shows by scanning the scene's
 * root objects. The canvas tests share the newScale value of CanvasManagerSize: one test has it
 * computed from an element's height, and the other sees CanvasSizeStretch apply it to a width when
 * its object is switched on.
 */
#include <vector>

#include "engine/device/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/ui/ActiveInDebug.h"
#include "game/ui/CanvasManagerSize.h"
#include "game/ui/CanvasSizeStretch.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastManager.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;

class ToastTest : public kt::GameTest {
 protected:
  // The base set-up comes first because it prepares the scene in which Make creates the manager.
  void SetUp() override {
    kt::GameTest::SetUp();
    toasts = Make("Toasts")->AddComponent<kv::ToastManager>();
  }
  // A toast waiting to be destroyed counts as gone. Results follow the order of the root objects,
  // which the first test relies on to tell its toasts apart.
  std::vector<kv::Toast*> Up() {
    std::vector<kv::Toast*> out;
    for (ke::GameObject* go : ke::SceneManager::GetActiveScene()->rootObjects())
      if (!go->IsDestroyPending())
        if (auto* t = go->GetComponentInChildren<kv::Toast>()) out.push_back(t);
    return out;
  }
  kv::ToastManager* toasts = nullptr;
};

TEST_F(ToastTest, TwoToastsInOneFrameAreBothShown) {
  EXPECT_EQ(Config::myToast.get(), toasts);
  toasts->showToast("first");
  toasts->showToast("second");
  auto up = Up();
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0]->toastText->text, "first");
  EXPECT_EQ(up[1]->toastText->text, "second");
}

TEST_F(ToastTest, GoesAwayAfterThreeAndAHalfRealSecondsEvenWithTimeStopped) {
  ke::Time::timeScale = 0.0f;  // pause menu up
  toasts->showToast("saved");
  // The two waits, 3.4 s and then 3.6 s in total, bracket the 3.5 s lifetime.
  Simulate(3.4f);
  EXPECT_EQ(Up().size(), 1u);
  Simulate(0.2f);
  EXPECT_TRUE(Up().empty());
}

// The control canvas shrinks when its reference element would take more
// than the allowed share of the screen height.
TEST_F(ToastTest, CanvasFitShrinksOnlyPastTheLimit) {
  struct Case {
    float elementHeight;
    float expectedScale;
    bool red;
  };
  // The limit is 0.5 * 720 = 360. An element of 450 gives 450 / 360 = 1.25 and a canvas scale of
  // 0.8, while one of exactly 360 is still allowed.
  for (const Case& c : std::vector<Case>{{450.0f, 1.25f, true}, {360.0f, 1.0f, false}}) {
    SCOPED_TRACE(c.elementHeight);
    ke::Canvas::SetScreenSize(1280, 720);
    ke::GameObject* root = Make("ControlCanvas");
    auto* canvas = root->AddComponent<ke::Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    auto* fit = root->AddComponent<kv::CanvasManagerSize>();
    fit->maxHeightPourcent = 0.5f;
    ke::GameObject* el = Make("Etalon");
    el->transform->SetParent(root->transform, false);
    auto* rt = el->AddComponent<ke::RectTransform>();
    rt->sizeDelta = glm::vec2(100.0f, c.elementHeight);
    ke::GameObject* marker = Make("Limit");
    marker->transform->SetParent(root->transform, false);
    auto* mrt = marker->AddComponent<ke::RectTransform>();
    auto* img = marker->AddComponent<ke::Image>();
    fit->Etalon = rt;
    fit->LimitHeight = mrt;
    Step(1);
    // The expected numbers hold only if the canvas starts at scale 1, where element units equal
    // screen pixels.
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    fit->StartCoroutine(fit->Refresh());
    Step(4);
    EXPECT_NEAR(fit->newScale, c.expectedScale, 1e-4f);
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f / c.expectedScale, 1e-4f);
    // Green is tested as well because a white image also has full red.
    EXPECT_EQ(img->color.r == 1.0f && img->color.g == 0.0f, c.red);
    // Each case gets a fresh scene, and the last SetUp leaves one for the framework's own
    // TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(ToastTest, WidenedElementKeepsItsWidthBeforeAnyFit) {
  ke::GameObject* root = Make("ControlCanvas");
  root->AddComponent<ke::Canvas>();
  auto* fit = root->AddComponent<kv::CanvasManagerSize>();
  ke::GameObject* el = Make("Wide");
  // The object stays inactive until its fields are wired, because the stretch is applied on
  // activation.
  el->SetActive(false);
  el->transform->SetParent(root->transform, false);
  auto* rt = el->AddComponent<ke::RectTransform>();
  rt->sizeDelta = glm::vec2(300.0f, 80.0f);
  auto* stretch = el->AddComponent<kv::CanvasSizeStretch>();
  stretch->StretchW = true;
  stretch->myCanvasSize = fit;
  el->SetActive(true);
  EXPECT_FLOAT_EQ(rt->rect().width, 300.0f);
  el->SetActive(false);
  fit->newScale = 1.5f;
  el->SetActive(true);
  // Switching the object off and on applies the new scale: 300 * 1.5 = 450. Only StretchW is set,
  // so the height stays.
  EXPECT_FLOAT_EQ(rt->rect().width, 450.0f);
  EXPECT_FLOAT_EQ(rt->rect().height, 80.0f);
}

TEST_F(ToastTest, DebugOnlyObjectsHideThemselves) {
  ke::GameObject* go = Make("DebugPanel");
  go->AddComponent<kv::ActiveInDebug>();
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
