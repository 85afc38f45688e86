#pragma once
// What the heads-up display and the get-in panel read of the officer and of
// the vehicle models, in one place. Every read has a neutral answer (speed
// 0, no officer, nothing in reach, on the ground) when its object is absent.
#include <functional>

#include "engine/scene/Component.h"

namespace kv {

class MissionOne;
class VehiclePhysics;

namespace PlayerState {

// Character.StatusEnum values the panel tests.
constexpr int kOfficerGround = 1;
constexpr int kOfficerDead = 4;

float OfficerSpeed();
// Character.Status as a number; -1 without an officer.
int OfficerStatus();
// The enterable object offered to the officer (CharacterInteraction.currentInteractiveObject).
ke::Component* OfficerInReach();
// The enterable object's vehicle (thisVehicle) and, for a base-jump point, its mission (thisMission).
VehiclePhysics* VehicleOf(ke::Component* interactive);
MissionOne* MissionOf(ke::Component* interactive);

// Airplane Status Fly / Water; helicopter IsOnGround.
bool AirplaneFlying(VehiclePhysics* v);
bool AirplaneOnWater(VehiclePhysics* v);
bool HelicopterOnGround(VehiclePhysics* v);

}  // namespace PlayerState
}  // namespace kv
