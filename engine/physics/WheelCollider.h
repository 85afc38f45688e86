#pragma once
// WheelCollider: a ray-cast suspension and tyre on a child object of a body.
// Each physics step (before the body integrates) the wheel casts from its
// centre down its object's up axis, pushes the body with a spring/damper at
// the contact, and grips with forward and sideways friction curves driven by
// the slip; motor and brake torque spin the wheel, whose inertia comes from
// `mass` and `radius`. Triggers are never ground; the layer matrix applies.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace ke {

class PhysicsWorld;

class WheelCollider : public Component {
 public:
  glm::vec3 center{0.0f};  // local wheel centre at full compression
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
  float mass = 20.0f;
  float wheelDampingRate = 0.25f;
  float forceAppPointDistance = 0.0f;  // above the contact, along the suspension
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque = 0.0f;  // N·m
  float brakeTorque = 0.0f;  // N·m
  float steerAngle = 0.0f;   // degrees about the object's up axis

  float rpm() const { return m_run.omega * 9.5492966f; }
  bool isGrounded() const { return m_run.grounded; }
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre and rotation (steer, then spin) for drawing a wheel.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  ~WheelCollider() override;

  static void Reflect();

  // Internal, for the physics world.
  void SetWorld(PhysicsWorld* w) { m_run.world = w; }
  PhysicsWorld* world() const { return m_run.world; }
  void FindBody();
  Rigidbody* carrier() const { return m_run.body; }
  void PhysicsStep(float dt);

 private:
  // Run-time state; a copy (Instantiate) starts afresh.
  struct Run {
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;
    float omega = 0.0f;   // rad/s
    float spin = 0.0f;    // degrees
    float travel = 0.0f;  // centre below the top of the suspension, m
    bool grounded = false;
    WheelHit hit;
  };
  Run m_run;
};

}  // namespace ke
