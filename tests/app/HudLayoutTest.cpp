// The play scene's heads-up display at the window sizes players use, laid
// out headless as the viewer lays it out: on foot at the start and in the
// first airplane, no two visible rectangles of the display, the touch
// controls and the viewer's own panel overlap, and all stay on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ViewerLayout.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/EngineFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

struct Box {
  std::string name;
  float x0, y0, x1, y1;  // window pixels, y up
};

class HudLayoutTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    Config::ResetForTests();
    ke::Prefs::ResetForTests();
  }
  void TearDown() override {
    kt::EngineTest::TearDown();
    Config::ResetForTests();
  }

  void Load(int w, int h) {
    ke::Screen::SetResolution(w, h, false);
    ke::Camera::SetScreenSize(w, h);
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Simulate(1.0f);
  }

  // The visible pieces: each top-most element under the heads-up canvas and
  // under the shown control set that draws something (its children belong
  // to it), skipping the screen-wide containers.
  static void Collect(ke::GameObject* go, std::vector<Box>& out, int w, int h) {
    if (!go || !go->activeInHierarchy()) return;
    auto* rt = go->GetComponent<ke::RectTransform>();
    auto* g = go->GetComponent<ke::Graphic>();
    if (rt && g && g->enabled() && g->drawColor().a > 0.01f) {
      const ke::Rect r = kv::Utils::GetScreenCoordinates(rt);
      if (r.width < float(w) * 0.9f || r.height < float(h) * 0.9f) {
        out.push_back({go->name, r.x, r.y, r.x + r.width, r.y + r.height});
        return;
      }
    }
    for (ke::Transform* c : go->transform->children()) Collect(c->gameObject, out, w, h);
  }

  std::vector<Box> Pieces(int w, int h) {
    std::vector<Box> out;
    Collect(Config::MyManageDialog->CanvasIngame.get(), out, w, h);
    Collect(Config::MyControl->CanvasAllControl.get(), out, w, h);
    for (const app::layout::PixelRect& p : {app::layout::kEnginePanelFolded, app::layout::kStartHint})
      out.push_back({"viewer panel", p.x, float(h) - p.y - p.h, p.x + p.w, float(h) - p.y});
    return out;
  }

  // The rev needle is drawn on its dial: siblings (the engine tool finds its
  // parts among its direct children) meant to overlap.
  static bool Layered(const Box& a, const Box& b) {
    auto is = [&](const char* x, const char* y) { return a.name == x && b.name == y; };
    return is("Gauge", "rectAiguille") || is("rectAiguille", "Gauge");
  }

  static void ExpectClear(const std::vector<Box>& boxes, int w, int h) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.x0 >= -0.5f && a.y0 >= -0.5f && a.x1 <= w + 0.5f && a.y1 <= h + 0.5f)
          << a.name << " leaves the window: " << a.x0 << "," << a.y0 << " - " << a.x1 << "," << a.y1;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& b = boxes[j];
        if (Layered(a, b)) continue;
        const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        EXPECT_FALSE(ox > 0.5f && oy > 0.5f) << a.name << " overlaps " << b.name;
      }
    }
  }
};

TEST_F(HudLayoutTest, OnFootInTheAirplaneAndInTheHelicopterNothingOverlaps) {
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{500, 700}, Size{1280, 400}, Size{1280, 720}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Config::ResetForTests();
    Load(s.w, s.h);
    kv::ManageDialog* dialogs = Config::MyManageDialog.get();
    ASSERT_TRUE(dialogs && Config::MyControl);
    // On foot beside the airplane, with the get-in choice offered.
    dialogs->GetInOutCarUI(1);
    dialogs->GetInCarMission->SetActive(true);
    Step(1);
    {
      SCOPED_TRACE("on foot");
      ExpectClear(Pieces(s.w, s.h), s.w, s.h);
    }
    // In the airplane, stopped: its controls and the get-out button.
    kv::MissionOne* mission = Config::MyAirplaneMaps->AllMissions.front().get();
    kv::VehiclePhysics* plane = kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get());
    ASSERT_TRUE(plane);
    Config::MyControl->ChangeControl(PC::Airplane, false, plane);
    dialogs->GetInOutCarUI(2);
    Step(2);
    {
      SCOPED_TRACE("in the airplane");
      ExpectClear(Pieces(s.w, s.h), s.w, s.h);
    }
    // In the helicopter at the airport pad: its own stick, lever and engine button.
    auto* pad = ke::GameObject::Find("AirportHelipad");
    auto* padSpot = pad ? pad->GetComponent<kv::SpawnOne>() : nullptr;
    ASSERT_TRUE(padSpot && padSpot->CurrentVehicle);
    kv::VehiclePhysics* heli = kv::SpawnOne::ModelOf(padSpot->CurrentVehicle.get());
    ASSERT_TRUE(heli);
    Config::MyControl->ChangeControl(PC::Helicopter, false, heli);
    dialogs->GetInOutCarUI(2);
    Step(2);
    {
      SCOPED_TRACE("in the helicopter");
      ExpectClear(Pieces(s.w, s.h), s.w, s.h);
    }
  }
}

}  // namespace
