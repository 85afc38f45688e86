/*
 * Simulates one wheel per physics step and feeds the resulting force to the body that carries it.
 * FindBody caches that body in m_run, and PhysicsStep does nothing but clear the grounded flag
 * without one. Within a step the order matters: torques change the spin, the ray finds the ground,
 * the suspension force sets the load, and the load limits the tyre forces. GetGroundHit and
 * GetWorldPose then read what the last step left in m_run.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

float WheelFrictionCurve::Evaluate(float slip) const {
  slip = std::fabs(slip);
  float v;
  if (slip <= extremumSlip)
    v = extremumSlip > 0.0f ? extremumValue * slip / extremumSlip : extremumValue;
  else if (slip < asymptoteSlip)
    v = extremumValue + (asymptoteValue - extremumValue) * (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
  else
    v = asymptoteValue;
  return std::max(0.0f, v * stiffness);
}

WheelCollider::~WheelCollider() {
  if (m_run.world) m_run.world->RemoveWheel(this);
}

void WheelCollider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(gameObject)) w->AddWheel(this);
}

void WheelCollider::OnDisable() {
  if (m_run.world) m_run.world->RemoveWheel(this);
  m_run.grounded = false;
}

// Clears the cached body first, so a parent body that is missing, not in a world or in a different
// world leaves the wheel without a carrier.
void WheelCollider::FindBody() {
  m_run.body = nullptr;
  Rigidbody* rb = GetComponentInParent<Rigidbody>();
  if (!rb || !rb->inWorld() || rb->world() != m_run.world) return;
  m_run.body = rb;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  return m_run.body ? m_run.body : GetComponentInParent<Rigidbody>();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!m_run.grounded) return false;
  hit = m_run.hit;
  return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const glm::vec3 up = transform->up();
  position = transform->TransformPoint(center) - up * m_run.travel;
  // The rightmost rotation applies first: roll about the axle, then steer, then the object's own
  // rotation.
  rotation = transform->rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
             glm::angleAxis(glm::radians(m_run.spin), glm::vec3(1, 0, 0));
}

void WheelCollider::PhysicsStep(float dt) {
  Rigidbody* rb = m_run.body;
  if (!rb || !rb->inWorld()) {  // registered means enabled and active
    m_run.grounded = false;
    return;
  }
  // These floors keep the divisions by inertia finite. Radius 0.5 and mass 20 give an inertia of
  // 2.5.
  const float r = std::max(0.01f, radius);
  const float inertia = std::max(0.01f, 0.5f * mass * r * r);
  const float susp = std::max(0.0f, suspensionDistance);
  // One walk up the hierarchy for the wheel's pose.
  const glm::mat4 m = transform->localToWorldMatrix();
  const glm::vec3 up = glm::normalize(glm::vec3(m[1]));
  const glm::vec3 forward = glm::normalize(glm::vec3(m[2]));
  const glm::vec3 origin = glm::vec3(m * glm::vec4(center, 1.0f));
  const float reach = susp + r;

  // Drive and brake act on the wheel's spin whether or not it touches.
  m_run.omega += motorTorque / inertia * dt;
  // Capping the factor at 1 lets strong damping stop the wheel but not reverse it.
  m_run.omega -= m_run.omega * std::min(1.0f, wheelDampingRate / inertia * dt);
  const float brakeStep = std::max(0.0f, brakeTorque) / inertia * dt;
  // A brake step larger than the remaining spin ends at exactly zero instead of turning the wheel
  // backwards. Torque 100 on inertia 2.5 for 0.02 s takes off 0.8 rad/s.
  m_run.omega = std::fabs(m_run.omega) <= brakeStep ? 0.0f : m_run.omega - std::copysign(brakeStep, m_run.omega);

  RaycastHit ground;
  const int mask = int(Physics::LayerMask(std::clamp(gameObject->layer, 0, 31)));
  const bool hitGround = m_run.world->RaycastNow(origin, -up, reach, mask, false, ground, rb);
  if (!hitGround) {
    m_run.grounded = false;
    // In the air the suspension hangs at full length.
    m_run.travel = susp;
    m_run.spin = std::fmod(m_run.spin + glm::degrees(m_run.omega * dt), 360.0f);
    return;
  }
  m_run.grounded = true;
  // The ray starts at the wheel centre's top position, so the radius is taken off. With suspension
  // 0.3 and radius 0.5, a hit at 0.7 gives travel 0.2 and compression 0.1; a hit nearer than the
  // radius counts as fully compressed.
  m_run.travel = std::max(0.0f, ground.distance - r);
  const float compression = std::clamp(susp - m_run.travel, 0.0f, susp);

  const glm::vec3 n = ground.normal;
  const glm::vec3 contact = ground.point;
  glm::vec3 v = rb->GetPointVelocity(contact);
  Rigidbody* other = ground.rigidbody;
  if (other && other != rb) v -= other->GetPointVelocity(contact);

  // Suspension: spring past the target position, damper on compression speed.
  const float target = std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f) * susp;
  // Positive while the body sinks towards the ground, so the damper resists compression and eases
  // the spring on rebound.
  const float compressionSpeed = -glm::dot(v, up);
  float springForce = suspensionSpring.spring * (compression - target) + suspensionSpring.damper * compressionSpeed;
  if (compression >= susp) springForce = std::max(springForce, 0.0f);  // bottomed out: the tyre carries it
  // The ground can push but not pull, so a spring stretched past its target gives no force, and
  // with it no tyre load.
  springForce = std::max(0.0f, springForce);

  // Tyre frame on the ground plane.
  const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), up);
  glm::vec3 fwd = steer * forward;
  // Removing the part along the normal keeps the drive force tangent to a slope.
  fwd -= n * glm::dot(fwd, n);
  fwd = glm::length(fwd) > 1e-5f ? glm::normalize(fwd) : forward;
  const glm::vec3 side = glm::normalize(glm::cross(n, fwd));
  const float vLong = glm::dot(v, fwd);
  const float vLat = glm::dot(v, side);
  const float load = springForce;
  // The body's mass is split evenly over its wheels: 1200 on four wheels gives 300 each.
  const float massShare = std::max(0.1f, rb->mass / float(std::max(1, rb->state()->wheelCount)));

  // Longitudinal: the force that would cancel the slip this step (wheel and
  // body together), capped by the curve at the current slip.
  const float slipSpeed = m_run.omega * r - vLong;
  // Dividing by at least 1 keeps the slip ratio bounded near standstill, where the ground speed
  // approaches zero.
  const float forwardSlip = slipSpeed / std::max(std::fabs(vLong), 1.0f);
  // A force changes the tread speed by r * r / inertia and the body speed by 1 / massShare, per
  // unit of force and time. With r 0.5, inertia 2.5, share 300 and dt 0.02, a slip speed of 1
  // needs about 484 N.
  const float fxNeeded = slipSpeed / (dt * (r * r / inertia + 1.0f / massShare));
  const float fxCap = forwardFriction.Evaluate(forwardSlip) * load;
  float fx = std::clamp(fxNeeded, -fxCap, fxCap);
  // Sideways: the same against the lateral velocity.
  const float sidewaysSlip = vLat / std::max(std::fabs(vLong), 1.0f);
  const float fyNeeded = -vLat * massShare / dt;
  const float fyCap = sidewaysFriction.Evaluate(sidewaysSlip) * load;
  float fy = std::clamp(fyNeeded, -fyCap, fyCap);
  const float total = std::sqrt(fx * fx + fy * fy);
  const float cap = std::max(fxCap, fyCap);
  // Both directions share one grip limit, and scaling them together keeps the force's direction.
  // Forces of 3000 and 4000 under a cap of 4000 become 2400 and 3200.
  if (total > cap && total > 0.0f) {
    fx *= cap / total;
    fy *= cap / total;
  }
  // The ground's reaction slows a driven wheel and spins up a dragged one. It uses fx after the
  // scaling above, so wheel and body see the same force.
  m_run.omega -= fx * r / inertia * dt;
  m_run.spin = std::fmod(m_run.spin + glm::degrees(m_run.omega * dt), 360.0f);

  // Stored ahead of the returns below, so GetGroundHit also works for kinematic and sleeping
  // bodies.
  m_run.hit.point = contact;
  m_run.hit.normal = n;
  m_run.hit.collider = ground.collider;
  m_run.hit.forwardDir = fwd;
  m_run.hit.sidewaysDir = side;
  m_run.hit.force = springForce;
  m_run.hit.forwardSlip = forwardSlip;
  m_run.hit.sidewaysSlip = sidewaysSlip;

  if (rb->isKinematic) return;
  if (rb->IsSleeping()) {
    // On a sleeping body only motor torque wakes it; steering or braking alone does not.
    if (motorTorque == 0.0f) return;
    rb->WakeUp();
  }
  const glm::vec3 force = up * springForce + fwd * fx + side * fy;
  const glm::vec3 at = contact + up * forceAppPointDistance;
  // Straight into the step's accumulators: a wheel resting on the ground
  // must not keep its body awake.
  BodyState& st = *rb->state();
  st.force += force;
  // The torque is the lever arm from the body's origin crossed with the force.
  st.torque += glm::cross(at - ToGlm(st.rb->getWorldTransform().getOrigin()), force);
  // The body underneath receives the opposite force, so a wheel also presses on movable ground.
  if (other && other != rb && !other->isKinematic) other->AddForceAtPosition(-force, at, ForceMode::Force);
}

void WheelCollider::Reflect() {
  Registry::Class<WheelCollider, Component>("WheelCollider")
      .Field("center", &WheelCollider::center)
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("mass", &WheelCollider::mass)
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace ke
