/*
 * Creates the Bullet constraint that holds two bodies rigidly together, and registers the joint
 * type with no fields of its own.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"

namespace ke {

btTypedConstraint* FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) {
  return new btFixedConstraint(a, b, frameA, frameB);
}

void FixedJoint::Reflect() { Registry::Class<FixedJoint, Joint>("FixedJoint"); }

}  // namespace ke
