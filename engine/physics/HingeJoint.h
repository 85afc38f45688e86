#pragma once
#include "engine/physics/Joint.h"

namespace ke {

// Turns about `axis` through `anchor`; `limits` (degrees) apply while `useLimits`.
class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  JointLimits limits;
  static void Reflect();

 protected:
  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                      const btTransform& frameB) override;
};

}  // namespace ke
