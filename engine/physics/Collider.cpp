/*
 * Connects a collider component to its physics world and answers questions about its body and
 * bounds. Enabling adds it to the world, and disabling or destroying it takes it out.
 * ColliderState records the world, the owning body and whether the collider is registered, and the
 * queries fall back to the scene hierarchy when it is not.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

Collider::Collider() = default;

Collider::~Collider() {
  if (ColliderState* st = m_state.get())
    if (st->registered && st->world) st->world->RemoveCollider(this, true);
}

ColliderState& Collider::EnsureState() { return m_state.Ensure(); }

PhysicsWorld* Collider::world() const { return m_state ? m_state->world : nullptr; }

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(gameObject)) w->AddCollider(this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = world()) w->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // While registered, the recorded owner is the answer, even when it is null.
  if (m_state && m_state->registered) return m_state->owner;
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  // The fallback is a box of zero size at the shape's centre.
  Bounds b{transform->TransformPoint(ShapeOffset()), glm::vec3(0.0f)};
  const ColliderState* st = m_state.get();
  if (!st || !st->registered || !st->shape) return b;
  btTransform where;
  // The shape either has its own Bullet object or is a child of the body's compound, where its
  // pose is the body's transform times the child's.
  if (st->object) {
    where = st->object->getWorldTransform();
  } else if (st->owner && st->owner->state() && st->owner->state()->compound) {
    const BodyState& bs = *st->owner->state();
    int index = -1;
    for (int i = 0; i < bs.compound->getNumChildShapes(); ++i)
      if (bs.compound->getChildShape(i) == st->shape.get()) index = i;
    if (index < 0) return b;
    where = bs.rb->getWorldTransform() * bs.compound->getChildTransform(index);
  } else {
    return b;
  }
  btVector3 mn, mx;
  st->shape->getAabb(where, mn, mx);
  b.center = ToGlm((mn + mx) * 0.5f);
  b.size = ToGlm(mx - mn);
  return b;
}

void Collider::Reflect() {
  Registry::Class<Collider, Component>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("material", &Collider::material);
}

}  // namespace ke
