/*
 * Runs the start button's hint as a plain countdown that follows the button, not the engine's real
 * state. OnEnable derives the hold time, Hold arms or cancels the countdown, and Update runs it
 * down to the final text, which a later release leaves in place.
 */
#include "game/vehicles/EngineTuto.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/Engine.h"

namespace kv {

void EngineTuto::Reflect() {
  ke::Registry::Class<EngineTuto, ke::Component>("EngineTuto")
      .Field("TutoHoldText", &EngineTuto::TutoHoldText)
      .Method("Hold", &EngineTuto::Hold);
}

std::string EngineTuto::HoldText(float seconds) {
  // Rounds up, so 1.82 reads as 2 and the label does not show 0 while time remains.
  return "Hold for <color=orange>" + std::to_string(int(std::ceil(seconds))) + " sec</color>";
}

void EngineTuto::OnEnable() {
  timeToStart = 3.0f;
  ControlManager* hub = Config::MyControl.get();
  // The defaults give 2.0 * 0.7 * 1.3 = 1.82 s; the extra 30 percent covers the engine's smoothed
  // progress trailing its goal. Without an airplane or engine the 3 s stay.
  if (auto* plane = hub ? dynamic_cast<AircraftPhysics*>(hub->MyAircraft.get()) : nullptr)
    if (Engine* engine = plane->MyEngine.get()) timeToStart = engine->maxTimeToStart * engine->seuilRatioToStart * 1.3f;
  ShowDefault();
}

void EngineTuto::ShowDefault() {
  EngineOn = false;
  TutoHoldSec = 0.0f;
  if (TutoHoldText) TutoHoldText->text = HoldText(timeToStart);
}

void EngineTuto::Hold(bool on) {
  if (on) {
    TutoHoldSec = timeToStart;
    return;
  }
  if (!EngineOn) ShowDefault();
}

void EngineTuto::Update() {
  if (TutoHoldSec <= 0.0f) return;
  TutoHoldSec -= ke::Time::deltaTime;
  if (TutoHoldSec <= 0.0f) {
    EngineOn = true;
    if (TutoHoldText) TutoHoldText->text = kEngineOnText;
    return;
  }
  if (TutoHoldText) TutoHoldText->text = HoldText(TutoHoldSec);
}

}  // namespace kv
