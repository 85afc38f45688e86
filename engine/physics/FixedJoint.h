/*
 * A joint that locks two bodies in their relative pose, with no settings beyond Joint's.
 */
#pragma once
#include "engine/physics/Joint.h"

namespace ke {

class FixedJoint : public Joint {
 public:
  static void Reflect();

 protected:
  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                      const btTransform& frameB) override;
};

}  // namespace ke
