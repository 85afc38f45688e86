/*
 * Gathers the reflection set-up of the core components into one call, so start-up needs to know a
 * single function and not each class. Every class describes itself in its own static Reflect(),
 * and this list only decides which of them are run.
 */
#include "game/core/CoreRegistration.h"

#include "game/core/AirplaneMaps.h"
#include "game/core/CullingLayerTest.h"
#include "game/core/DisableOnDistance.h"
#include "game/core/DisableOnRenderer.h"
#include "game/core/DistanceMarkers.h"
#include "game/core/DontDestroy.h"
#include "game/core/Fps.h"
#include "game/core/ManageMission.h"
#include "game/core/ManageObject.h"
#include "game/core/ManageQuality.h"
#include "game/core/MissionMapUI.h"
#include "game/core/MissionOne.h"
#include "game/core/MissionOneUI.h"
#include "game/core/StartUp.h"
#include "game/core/UIActive.h"

namespace kv {

// A new component class in game/core needs its own line here, since nothing in this function finds
// classes by itself. The six Distance... classes share one header, so that single include serves
// six calls.
void RegisterCoreComponents() {
  StartUp::Reflect();
  UIActive::Reflect();
  DontDestroy::Reflect();
  MissionMapUI::Reflect();
  MissionOne::Reflect();
  MissionOneUI::Reflect();
  AirplaneMaps::Reflect();
  ManageMission::Reflect();
  ManageQuality::Reflect();
  Fps::Reflect();
  ManageObject::Reflect();
  DistanceRunway::Reflect();
  DistanceMedium::Reflect();
  DistanceObject::Reflect();
  DistanceObjectMini::Reflect();
  DistanceObjectMission::Reflect();
  DistanceObjectTrack::Reflect();
  DisableOnDistance::Reflect();
  DisableOnRenderer::Reflect();
  CullingLayerTest::Reflect();
}

}  // namespace kv
