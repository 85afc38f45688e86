/*
 * Resets the shared physics settings, then lets each component class describe itself to the
 * reflection system, all in one fixed sequence.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"

namespace ke {

void RegisterPhysicsComponents() {
  Physics::ResetSettings();
  Rigidbody::Reflect();
  // Collider precedes its shapes, as Joint does the specific joints below; a new type goes after
  // its base.
  Collider::Reflect();
  BoxCollider::Reflect();
  SphereCollider::Reflect();
  CapsuleCollider::Reflect();
  MeshCollider::Reflect();
  TerrainCollider::Reflect();
  WheelCollider::Reflect();
  Joint::Reflect();
  FixedJoint::Reflect();
  HingeJoint::Reflect();
  CharacterJoint::Reflect();
}

}  // namespace ke
