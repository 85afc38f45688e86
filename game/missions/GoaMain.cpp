/*
 * Switches the go-to-location controller on and off. Ending clears the flag and drops the call but
 * leaves the component enabled; the police manager disables it afterwards.
 */
#include "game/missions/GoaMain.h"

#include "engine/reflect/Registry.h"
#include "game/missions/OnePoliceMission.h"

namespace kv {

void GoaMain::StartMission() {
  SetEnabled(true);
  isRunning = true;
}

void GoaMain::EndMission() {
  isRunning = false;
  currentMission = nullptr;
}

void GoaMain::Reflect() {
  ke::Registry::Class<GoaMain, ke::Component>("GoaMain")
      .Method("StartMission", &GoaMain::StartMission)
      .Method("EndMission", &GoaMain::EndMission);
}

}  // namespace kv
