#pragma once
// Bullet-side records behind the physics components. Internal to
// engine/physics. Each component owns its record; the world only refers to
// records of components registered with it.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Unshared.h"

namespace ke {

class Collider;
class Rigidbody;
class WheelCollider;
class Joint;
class PhysicsWorld;
class Component;

// User pointer of every Bullet collision object we create.
struct PhysicsProxy {
  Rigidbody* body = nullptr;     // a body's compound, or a trigger riding on a body
  Collider* collider = nullptr;  // static and trigger objects: their one collider
  bool trigger = false;
};

struct ColliderState {
  PhysicsWorld* world = nullptr;  // set while registered
  PhysicsProxy proxy;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object (static or trigger); null inside a body's compound
  std::vector<float> heights;                 // terrain samples Bullet reads in place
  Rigidbody* owner = nullptr;                 // body it rides on, null when static
  std::array<float, 10> key{};                // the values the shape was built from; a change rebuilds it
  bool trigger = false;
  int layer = 0;
  uint64_t stamp = 0;
  bool registered = false;
  int slot = -1;        // index in the world's collider list while registered
  int touching = 0;     // the world's touching pairs it is in
};

struct BodyState {
  PhysicsProxy proxy;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<Collider*> solids;        // compound children, in child order
  std::vector<Collider*> triggers;      // trigger colliders riding on this body
  int wheelCount = 0;                   // wheels carrying it this step
  glm::vec3 com{0.0f};                  // centre of mass, local to the body's transform
  bool comSet = false;                  // set by code; otherwise worked out from the colliders
  glm::vec3 force{0.0f}, torque{0.0f};  // world, accumulated until the next step
  glm::vec3 preVelocity{0.0f}, preAngular{0.0f};
  uint64_t stamp = 0;
  bool dirty = true;
  bool registered = false;
  // What Bullet was last given; a change of the public field re-applies it.
  float mass = -1.0f;
  bool kinematic = false;
  int constraints = -1;
  int layer = -1;
  int detection = -1;
  float sleep = -1.0f;
  bool hasTargetPosition = false, hasTargetRotation = false;
  glm::vec3 targetPosition{0.0f};
  glm::quat targetRotation{1, 0, 0, 0};
  glm::vec3 accel{0.0f}, angularAccel{0.0f};  // Acceleration-mode adds, until the next step
  int depth = 0;                              // hierarchy depth, for parent-first write-back
  int slot = -1;                              // index in the world's body list while registered
};

// Bullet objects of one world.
struct BulletContext {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape placeholder{0.05f};  // the only child of a body with no solid collider
};

// A point counts as touching only this close (manifolds keep separated points).
constexpr float kTouchDistance = 0.01f;
PhysicsProxy* ProxyOf(const btCollisionObject* o);
// The layer of a component's object, and its broadphase group bit.
int LayerOf(const Component* c);
inline int GroupOf(int layer) { return int(1u << unsigned(layer)); }
// The collider behind a hit: a compound child by index, else the object's own.
Collider* ResolveCollider(const btCollisionObject* obj, int childIndex);
// The collider of a shape wrapper in a contact (children carry their collider).
Collider* ColliderOfWrap(const btCollisionObjectWrapper* w);

}  // namespace ke
