/*
 * Registers the fields and operations common to the vehicle models, links a model to its parking
 * spot and finds the object that holds it.
 */
#include "game/vehicles/VehiclePhysics.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

void VehiclePhysics::Reflect() {
  // The methods registered here are virtual, so a call through these pointers reaches the override
  // of the actual model.
  ke::Registry::Class<VehiclePhysics, ke::Component>("VehiclePhysics")
      .Field("Name", &VehiclePhysics::Name)
      .Field("Id", &VehiclePhysics::Id)
      .Field("SpawnYOffset", &VehiclePhysics::SpawnYOffset)
      .Field("SpawnXOffset", &VehiclePhysics::SpawnXOffset)
      .Field("coefRealVitesse", &VehiclePhysics::coefRealVitesse)
      .Field("goCharacterInterractiveCar", &VehiclePhysics::goCharacterInterractiveCar)
      .Field("CAMERA_DistanceDefault", &VehiclePhysics::CAMERA_DistanceDefault)
      .Field("CAMERA_AngleDefault", &VehiclePhysics::CAMERA_AngleDefault)
      .Field("CAMERA_VectorUP", &VehiclePhysics::CAMERA_VectorUP)
      .Field("CAMERA_maxAngleCamFollowPitch", &VehiclePhysics::CAMERA_maxAngleCamFollowPitch)
      .Field("CAMERA_NEARCLIP", &VehiclePhysics::CAMERA_NEARCLIP)
      .Field("CameraPostions", &VehiclePhysics::CameraPostions)
      .Method("StopAll", &VehiclePhysics::StopAll)
      .Method("StartAll", &VehiclePhysics::StartAll)
      .Method("SetMaxSpeedInit", &VehiclePhysics::SetMaxSpeedInit)
      .Method("SetMaxSpeed", &VehiclePhysics::SetMaxSpeed);
}

// Clearing isDetached makes the next take of control detach the vehicle from this new spot.
void VehiclePhysics::SetSpawn(SpawnOne* spawn) {
  CurrentSpawn = spawn;
  isDetached = false;
}

// PlaceVehicle puts the model on the holder's first child, so the parent is the holder.
// ClearAround destroys this root, which removes the whole vehicle. A model without a parent counts
// as its own root.
ke::GameObject* VehiclePhysics::VehicleRoot() const {
  if (!transform) return nullptr;
  ke::Transform* p = transform->parent();
  return p ? p->gameObject : gameObject;
}

}  // namespace kv
