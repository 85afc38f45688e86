/*
 * Makes the Bullet hinge for the joint frames that Joint::Build works out, and adds limits when
 * they are on.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"

namespace ke {

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) {
  // Bullet turns a hinge about its frames' Z axis; ours is X.
  const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
  // The turn is applied on the right, in joint space: Z (0,0,1) becomes (1,0,0), so the hinge runs
  // along the joint's X.
  auto* h = new btHingeConstraint(a, b, frameA * xToZ, frameB * xToZ, false);
  if (useLimits) h->setLimit(btRadians(limits.min), btRadians(limits.max), 0.9f, 0.3f, limits.bounciness);
  return h;
}

void HingeJoint::Reflect() {
  Registry::Class<HingeJoint, Joint>("HingeJoint")
      .Field("useLimits", &HingeJoint::useLimits)
      .Field("limits", &HingeJoint::limits);
}

}  // namespace ke
