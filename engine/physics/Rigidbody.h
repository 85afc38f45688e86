#pragma once
// Rigidbody: puts its object (and the colliders on it and its children) under
// simulation. The public fields are read at each physics step; a change
// (mass, isKinematic, constraints...) takes effect then. Velocities and
// forces act on the Bullet body at once. Drag is ours: each step
// v *= 1 / (1 + drag * dt), so tuning values behave the same at any step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Unshared.h"
#include "engine/scene/Component.h"

namespace ke {

struct BodyState;
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  static constexpr bool kDisallowMultiple = true;

  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  float maxAngularVelocity = 7.0f;  // rad/s
  // Mass-normalised kinetic energy below which the body may sleep; 0 never sleeps.
  float sleepThreshold = 0.005f;
  int interpolation = 0;  // accepted from data; poses are written once per step

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // rad/s, world
  void SetAngularVelocity(const glm::vec3& w);
  // Local to the body's transform. Worked out from the colliders until set.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  // Teleport (velocity kept).
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  // Kinematic bodies sweep there over the next step (pushing what is in the
  // way); dynamic bodies are placed there.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
  // Falls off linearly to zero at `radius` (0: no fall-off); the push comes
  // from `upwardsModifier` metres below the explosion.
  void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
  glm::vec3 GetRelativePointVelocity(const glm::vec3& localPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect();

  // Internal, for the physics world.
  BodyState* state() const { return m_state.get(); }
  BodyState& EnsureState();
  PhysicsWorld* world() const { return m_world; }
  void SetWorld(PhysicsWorld* w) { m_world = w; }
  bool inWorld() const;

 private:
  Unshared<BodyState> m_state;
  PhysicsWorld* m_world = nullptr;
};

}  // namespace ke
