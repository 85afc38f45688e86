#pragma once
// Value types shared by the physics components and queries. Vectors are in
// world space unless a name says otherwise; angles in degrees.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/reflect/JsonFields.h"

namespace ke {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Bit flags; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) { return RigidbodyConstraints(~int(a)); }
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) { return (int(set) & int(flag)) != 0; }

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// A friction material's identity and values. Friction and bounciness of two
// touching colliders are averaged.
struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  static void Fields(RecordFields<PhysicMaterial>& f) {
    f("name", &PhysicMaterial::name);
    f("dynamicFriction", &PhysicMaterial::dynamicFriction);
    f("staticFriction", &PhysicMaterial::staticFriction);
    f("bounciness", &PhysicMaterial::bounciness);
  }
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // points from the other collider toward this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0.0f;  // negative while penetrating
};

// What one side of a contact receives. Valid only during the callback.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other body's object, or the other collider's without a body
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;    // the other body (null for static colliders)
  Collider* thisCollider = nullptr;  // this side's collider that touched
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};  // other's velocity minus this side's, from before the step
  glm::vec3 impulse{0.0f};           // total impulse on this side over the step
  int contactCount() const { return int(contacts.size()); }
  ContactPoint GetContact(int i) const { return contacts.at(size_t(i)); }
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's transform, else the collider's
};

struct JointSpring {
  float spring = 0.0f;
  float damper = 0.0f;
  float targetPosition = 0.0f;
  static void Fields(RecordFields<JointSpring>& f) {
    f("spring", &JointSpring::spring);
    f("damper", &JointSpring::damper);
    f("targetPosition", &JointSpring::targetPosition);
  }
};

struct JointLimits {
  float min = 0.0f;  // degrees
  float max = 0.0f;
  float bounciness = 0.0f;
  static void Fields(RecordFields<JointLimits>& f) {
    f("min", &JointLimits::min);
    f("max", &JointLimits::max);
    f("bounciness", &JointLimits::bounciness);
  }
};

struct SoftJointLimit {
  float limit = 0.0f;  // degrees
  float bounciness = 0.0f;
  static void Fields(RecordFields<SoftJointLimit>& f) {
    f("limit", &SoftJointLimit::limit);
    f("bounciness", &SoftJointLimit::bounciness);
  }
};

// Tyre friction against slip: rises to the extremum, falls to the asymptote,
// flat beyond; the value scales the load. `stiffness` multiplies the whole curve.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float Evaluate(float slip) const;
  static void Fields(RecordFields<WheelFrictionCurve>& f) {
    f("extremumSlip", &WheelFrictionCurve::extremumSlip);
    f("extremumValue", &WheelFrictionCurve::extremumValue);
    f("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    f("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    f("stiffness", &WheelFrictionCurve::stiffness);
  }
};

struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 forwardDir{0.0f};
  glm::vec3 sidewaysDir{0.0f};
  Collider* collider = nullptr;
  float force = 0.0f;  // suspension force, N
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace ke
