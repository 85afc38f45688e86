#pragma once
#include "engine/physics/Joint.h"

namespace ke {

// Ragdoll limb: twist about `axis`, swing about `swingAxis` (swing1) and the
// axis across both (swing2), each within its limit in degrees. The twist
// range is taken symmetric, as wide as the larger of its two limits.
class CharacterJoint : public Joint {
 public:
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  SoftJointLimit lowTwistLimit{-20.0f, 0.0f};
  SoftJointLimit highTwistLimit{70.0f, 0.0f};
  SoftJointLimit swing1Limit{40.0f, 0.0f};
  SoftJointLimit swing2Limit{40.0f, 0.0f};
  static void Reflect();

 protected:
  glm::vec3 SecondaryAxis() const override { return swingAxis; }
  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                      const btTransform& frameB) override;
};

}  // namespace ke
