#pragma once
// One Bullet world per loaded scene, stepped from the scene's fixed step.
// Contract of a step (FixedStep):
//   1. additions, removals and field changes are applied; transforms moved by
//      code since the last step teleport their bodies and static colliders;
//   2. wheel suspensions and tyres act; forces, gravity and drag are
//      integrated our way (v += a*dt, then v *= 1/(1+drag*dt));
//   3. Bullet takes exactly one step of `dt`; solid pairs with no dynamic
//      side never reach its narrow phase, and trigger pairs with no dynamic
//      side are re-tested only when one side moved or changed shape;
//   4. poses are written back to the transforms; broken joints are removed;
//   5. touching pairs are diffed against the last step's and the
//      enter/stay/exit callbacks raised, checking liveness after each.
// Everything runs on the main thread.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace ke {

class Collider;
class Rigidbody;
class WheelCollider;
class Joint;
class Component;
struct BulletContext;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // The world of the object's scene, made on first use.
  static PhysicsWorld* Of(const GameObject* go);

  void FixedStep(float dt) override;
  void OnObjectDestroyed(GameObject* go) override;
  void OnComponentDestroyed(Component* c) override;

  // Registration, from the components' OnEnable/OnDisable. Removal ends the
  // touching pairs of what goes (exit callbacks) unless `quiet`.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c, bool quiet = false);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb, bool quiet = false);
  void AddWheel(WheelCollider* w);
  void RemoveWheel(WheelCollider* w);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void MarkBodyDirty(Rigidbody* rb);
  // Rebuilds a collider's shape now (new terrain samples, say).
  void RefreshCollider(Collider* c);

  // Applies pending additions and rebuilds; queries call it first.
  void SyncPending();
  // SyncPending, then the body's changed fields (mass...), before a push.
  void SyncBody(Rigidbody* rb);

  // Queries on this world. `exclude` (may be null) is skipped.
  bool RaycastClosest(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask, bool hitTriggers,
                      RaycastHit& hit, const Rigidbody* exclude = nullptr);
  // RaycastClosest without the sync (inside the step, where all is in place).
  bool RaycastNow(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask, bool hitTriggers,
                  RaycastHit& hit, const Rigidbody* exclude);
  void RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask, bool hitTriggers,
                  std::vector<RaycastHit>& out);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance, int layerMask,
                  bool hitTriggers, RaycastHit& hit);
  void OverlapSphere(const glm::vec3& center, float radius, int layerMask, bool hitTriggers,
                     std::vector<Collider*>& out);

  btDiscreteDynamicsWorld* dynamics() const;
  size_t bodyCount() const { return m_bodies.size() - m_deadBodies; }
  size_t colliderCount() const { return m_colliders.size() - m_deadColliders; }
  size_t touchingPairCount() const { return m_pairs.size(); }
  Scene& scene() const { return m_scene; }

 private:
  // Colliders in a pair are registered: removal ends the pair first, so raw
  // pointers are safe outside callbacks.
  struct Pair {
    uint64_t idA = 0, idB = 0;  // idA < idB
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;  // range in m_order
    bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  };
  struct PointRec {
    Collider* a;
    Collider* b;
    glm::vec3 point, normal;  // normal points from b toward a
    float separation, impulse;
  };
  // A run of consecutive points of one pair (usually a whole manifold).
  struct PointKey {
    uint64_t idA, idB;
    uint32_t first, count;  // in m_points; `first` also breaks ties, so the order is stable
    bool operator<(const PointKey& o) const {
      return idA != o.idA ? idA < o.idA : idB != o.idB ? idB < o.idB : first < o.first;
    }
  };
  enum class Phase { Enter, Stay, Exit };
  // During a dispatch a callback may remove a collider: its events are marked
  // dead. Exits raised by removal hold handles, since they are delivered later.
  struct Event {
    Phase phase;
    Pair pair;
    bool dead = false;
    bool guarded = false;
    Ref<Collider> ra, rb;
    bool Alive() const;
  };

  void Attach(Collider* c, Rigidbody* owner);
  void Detach(Collider* c);
  Rigidbody* FindOwner(const Collider* c) const;
  void Rehome();
  void RehomeBelow(const Transform* t);
  void RebuildBody(Rigidbody* rb);
  void ApplyBodySettings(Rigidbody* rb);
  void ReaddBody(Rigidbody* rb);
  void ReaddCollider(Collider* c);
  void CheckChanges();
  bool CheckCollider(Collider* c);
  void ApplyLayerMatrix();
  void PlaceColliderObject(Collider* c);
  void PreStep(float dt);
  void PostStep(float dt);
  void UpdateJoints(float dt, bool afterStep);
  void DropJointsOf(Rigidbody* rb);
  // Contacts.
  void GatherContacts();
  void DispatchEvents();
  void EndPairsOf(const Collider* c);
  void FlushPendingExits();
  void Deliver(const Event& e);
  bool SendSide(const Event& e, bool sideA);
  void MarkEventsDead(const Collider* c);
  void CountTouching(const std::vector<Pair>& pairs, int delta);
  // Removal leaves a null slot; the lists are closed up (and bodies put back
  // in depth order) before they are next walked in order.
  void TidyColliders();
  void TidyBodies();

  Scene& m_scene;
  std::unique_ptr<BulletContext> m_bt;
  std::vector<Rigidbody*> m_bodies;  // parents before children once tidied; may hold nulls
  std::vector<Collider*> m_colliders;  // may hold nulls
  size_t m_deadBodies = 0, m_deadColliders = 0;
  bool m_bodiesUnsorted = false;
  std::vector<Ref<Collider>> m_fresh;  // added since the last sync: fields may be set after AddComponent
  std::vector<WheelCollider*> m_wheels;
  std::vector<Joint*> m_joints;
  bool m_rehome = false;
  bool m_anyDirty = true;
  uint64_t m_matrixVersion = 0;
  // Contacts: the last step's touching pairs (sorted) and this step's points.
  std::vector<Pair> m_pairs;
  std::vector<Pair> m_nextPairs;
  std::vector<PointRec> m_points;
  std::vector<PointKey> m_keys;
  std::vector<uint32_t> m_order;  // m_points indices grouped by pair
  std::vector<Event> m_events;
  std::vector<Event> m_pendingExits;
  std::vector<Event> m_exitBatch;  // being delivered; FlushPendingExits never nests
  int m_dispatching = 0;
  Collision m_scratch;
  std::vector<Ref<Component>> m_receivers;
  std::vector<Collider*> m_riders;  // RemoveBody's scratch, used before any callback
};

}  // namespace ke
