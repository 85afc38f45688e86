// The shipped play scene's heads-up buttons and the low-frame-rate dialog,
// run headless: nothing leaves the game stopped (time scale 0) unless a
// panel is on screen with its texts and buttons, and that panel's buttons
// bring the game back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Fps.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;

class PlaySceneOverlaysTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Step(5);
    dialogs = Config::MyManageDialog.get();
    ASSERT_TRUE(dialogs);
  }
  void TearDown() override {
    ke::Time::timeScale = 1.0f;
    kt::GameTest::TearDown();
  }

  // An overlay panel the player can see: shown, with a non-empty text and a
  // button of its own.
  ke::GameObject* VisiblePanel() const {
    for (ke::GameObject* p :
         {dialogs->LoadingMission.get(), dialogs->LostUI.get(), dialogs->WinUI.get(), dialogs->PauseUI.get(),
          dialogs->PauseLowFpsUI.get(), dialogs->CanvasShop.get(), dialogs->CanvasRank.get()}) {
      if (!p || !p->activeInHierarchy()) continue;
      bool text = false;
      for (ke::Text* t : p->GetComponentsInChildren<ke::Text>(false)) text |= !t->text.empty();
      if (text && !p->GetComponentsInChildren<ke::Button>(false).empty()) return p;
    }
    return nullptr;
  }

  // The heads-up button whose click calls `method`.
  ke::Button* HudButton(const std::string& method) const {
    for (ke::Button* b : dialogs->CanvasIngame->GetComponentsInChildren<ke::Button>(true))
      for (const ke::PersistentCall& c : b->onClick.calls)
        if (c.methodName == method) return b;
    return nullptr;
  }

  kv::ManageDialog* dialogs = nullptr;
};

TEST_F(PlaySceneOverlaysTest, HeadsUpButtonsNeverStopTheGameBehindNothing) {
  for (const char* method : {"OnCickShopBT", "OnCickPauseBT", "OnCickRankBT"}) {
    SCOPED_TRACE(method);
    ke::Button* b = HudButton(method);
    if (!b) continue;  // this scene has no such button
    b->onClick.Invoke();
    Step(3);
    if (ke::Time::timeScale == 0.0f) {
      EXPECT_NE(VisiblePanel(), nullptr) << "time stopped with nothing on screen";
      // The back key closes what the button opened (in play it would pause).
      Config::MyControl->OnBackKey();
      Step(1);
    }
    EXPECT_EQ(ke::Time::timeScale, 1.0f);
  }
}

TEST_F(PlaySceneOverlaysTest, LowFrameRateDialogShowsItsTextsAndButtonsAndEachButtonResumes) {
  for (const char* method : {"onClick_FpsIncreasePerf", "onClick_FpsNo"}) {
    SCOPED_TRACE(method);
    kv::Fps* fps = ke::GameObject::Find("Fps")->GetComponent<kv::Fps>();
    ASSERT_TRUE(fps);
    Config::Step = 1;
    fps->ShowCheckFpsDialog();
    Step(1);
    ASSERT_EQ(ke::Time::timeScale, 0.0f);
    ASSERT_EQ(VisiblePanel(), dialogs->PauseLowFpsUI.get()) << "the dialog is up with its texts and buttons";
    ke::Button* pressed = nullptr;
    for (ke::Button* b : dialogs->PauseLowFpsUI->GetComponentsInChildren<ke::Button>(false))
      for (const ke::PersistentCall& c : b->onClick.calls)
        if (c.methodName == method) pressed = b;
    ASSERT_TRUE(pressed) << "no button answers " << method;
    pressed->onClick.Invoke();
    Step(1);
    EXPECT_EQ(ke::Time::timeScale, 1.0f);
    EXPECT_EQ(Config::Step, 5);
    EXPECT_FALSE(dialogs->PauseLowFpsUI->activeInHierarchy());
  }
  EXPECT_EQ(Config::Quality, -1) << "the first button lowered the quality";
}

}  // namespace
