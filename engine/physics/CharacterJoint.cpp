/*
 * Turns a ragdoll joint's limits, given in degrees, into a Bullet cone-twist constraint in
 * radians.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"

namespace ke {

btTypedConstraint* CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) {
  // Cone-twist: twist about the frames' X, swing span 2 about Y, span 1 about Z.
  auto* c = new btConeTwistConstraint(a, b, frameA, frameB);
  // One span covers both directions, so the larger magnitude counts: -20 and 70 give 70 each way.
  const float twist = std::max(std::fabs(lowTwistLimit.limit), std::fabs(highTwistLimit.limit));
  // The arguments are span 1, span 2, then twist, which is why swing2Limit comes before
  // swing1Limit. Limits below 1 degree are raised to 1.
  c->setLimit(btRadians(std::max(1.0f, swing2Limit.limit)), btRadians(std::max(1.0f, swing1Limit.limit)),
              btRadians(std::max(1.0f, twist)));
  return c;
}

void CharacterJoint::Reflect() {
  Registry::Class<CharacterJoint, Joint>("CharacterJoint")
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace ke
