// Getting in (the walk, reaching the seat, control to the vehicle), getting
// out (the hand-back) and the timed moves of the model into and out of a
// car seat.
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/MissionLinks.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractionCar.h"
#include "game/player/InteractiveObject.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

// The visible model is the animator's own transform, handled apart from the character's transform.
// The result is null when the officer or the animator is missing, so callers test it before use.
ke::Transform* ModelOf(Character* officer) {
  return officer && officer->animator ? officer->animator->transform : nullptr;
}

// A non-physical body is kinematic and its collider a trigger, so forces do not move it and it
// does not push against the vehicle. ReachInteraction switches this on, BackOnFoot undoes it; the
// two settings must change together. The officer must not be null.
void SetBodyPhysical(Character* officer, bool physical) {
  if (ke::Rigidbody* rb = officer->Body()) rb->isKinematic = !physical;
  if (ke::Collider* c = officer->GetComponent<ke::Collider>()) c->isTrigger = !physical;
}

glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  // A quaternion and its negative are the same rotation. Flipping one when the dot product is
  // negative makes the blend turn the short way round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(
      glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

}  // namespace

// Accepted only in the Move state, so a repeated request during a walk or a ride does nothing.
// Taking canControl away while followPhysics stays on is what hands the officer to
// Character::GuidedWalkStep, which then steers him at moveTarget.
void CharacterInteraction::StartGoToInteraction() {
  InteractiveObject* current = currentInteractiveObject.get();
  Character* officer = character.get();
  if (!current || !officer || state != State::Move) return;
  officer->canControl = false;
  if (isSmallTriggerReached) {
    // The state is set before the call because StartInteraction, which ReachInteraction calls for
    // anything but a car, returns at once in any other state.
    state = State::ReachInteraction;
    ReachInteraction();
    return;
  }
  state = State::WalkToInteraction;
  m_walkTargetHadVehicle = bool(current->thisVehicle);
  if (dynamic_cast<InteractionCar*>(current)) {
    ChooseFirstCarPoint();
  } else {
    // A turn rate per second for GuidedWalkStep: with 2 and a step of 0.02 s, he closes 4% of the
    // remaining heading difference in each step.
    haveToSmoothRotate = 2.0f;
    if (ke::Collider* start = current->interactionStartCollider.get())
      officer->moveTarget = start->transform->position();
  }
  // CancelWalk and RetrieveControlToCharacter make the matching call with true, so each way back
  // to Move through them ends this.
  VehicleCollisions(false);
}

// Tries the car's start point first and then the four check points, and takes the first one with
// an unblocked line from the officer. It sets only moveTarget and the turn rate; the walking is
// done by GuidedWalkStep.
void CharacterInteraction::ChooseFirstCarPoint() {
  auto* car = dynamic_cast<InteractionCar*>(currentInteractiveObject.get());
  Character* officer = character.get();
  if (!car || !officer) return;
  haveToSmoothRotate = 4.0f;
  ke::Collider* start = car->interactionStartCollider.get();
  const glm::vec3 body = transform->position();
  // The sight line starts 0.5 above the start point's height, not the officer's. With a start
  // point at y 2 and the officer at y 1.2, it runs from y 2.5 and so stays level towards that
  // point.
  const float eyeHeight = (start ? start->transform->position().y : body.y) + 0.5f;
  const glm::vec3 eye(body.x, eyeHeight, body.z);
  ke::Collider* candidates[] = {start, car->checkColliderFL.get(), car->checkColliderBL.get(),
                                car->checkColliderFR.get(), car->checkColliderBR.get()};
  for (ke::Collider* c : candidates) {
    if (!c) continue;
    const glm::vec3 p = c->transform->position();
    if (ke::Physics::Linecast(eye, p + glm::vec3(0.0f, 0.5f, 0.0f), layerMask, ke::QueryTriggerInteraction::Ignore))
      continue;
    officer->moveTarget = p;
    // Rate 0 makes GuidedWalkStep face the target at once. The check points keep the rate of 4 and
    // get a gradual turn.
    if (c == start) haveToSmoothRotate = 0.0f;
    return;
  }
  // No point had a clear line, so he heads for this one regardless, turning at once.
  if (ke::Collider* fl = car->checkColliderFL.get()) officer->moveTarget = fl->transform->position();
  haveToSmoothRotate = 0.0f;
}

// Takes the body out of physics and splits by object. In a car the officer is put at the start
// point and a flag asks for the timed move into the seat, with the state left at ReachInteraction
// until StartInteraction is called. Elsewhere he is put straight on FinalSitPos and the
// interaction starts within this call.
void CharacterInteraction::ReachInteraction() {
  InteractiveObject* current = currentInteractiveObject.get();
  Character* officer = character.get();
  if (!current || !officer) return;
  // Without this, Character::UpdateMe would go on writing a walking velocity to the body.
  officer->followPhysics = false;
  SetBodyPhysical(officer, false);
  ke::Transform* model = ModelOf(officer);
  if (dynamic_cast<InteractionCar*>(current)) {
    startLerpCharacterLocationTrigger = true;
    if (ke::Collider* start = current->interactionStartCollider.get())
      transform->SetPositionAndRotation(start->transform->position(), start->transform->rotation());
    if (officer->animator && !current->animatorTriggerStart.empty())
      officer->animator->SetTrigger(current->animatorTriggerStart);
  } else {
    if (ke::Transform* sit = current->FinalSitPos.get()) {
      if (model) model->SetPositionAndRotation(sit->position(), sit->rotation());
      transform->SetPositionAndRotation(sit->position(), sit->rotation());
    }
    if (officer->animator && !current->animatorTriggerStart.empty())
      officer->animator->SetTrigger(current->animatorTriggerStart);
    // Runs before the object's own ReachInteraction below, so an object that is not a car receives
    // StartInteraction first.
    StartInteraction();
  }
  current->ReachInteraction(officer);
  officer->StopCharacter();
}

void CharacterInteraction::StartInteraction() {
  if (state != State::ReachInteraction) return;
  InteractiveObject* current = currentInteractiveObject.get();
  if (!current) return;
  // Kept apart from currentInteractiveObject so that InterruptInteraction ends the interaction
  // that was started, even if the current object has changed since.
  currentInterruptable = current;
  state = State::ContinuouslyInteract;
  current->StartInteraction(character.get());
}

// Seats the officer without a walk and without checking the present state. It sets by hand what
// StartGoToInteraction would have set. For a car it also places the model at the start point,
// since ReachInteraction moves only the character's transform there.
void CharacterInteraction::ForceCharPos(InteractiveObject* o) {
  Character* officer = character.get();
  if (!o || !officer) return;
  currentInteractiveObject = o;
  officer->canControl = false;
  state = State::ReachInteraction;
  if (dynamic_cast<InteractionCar*>(o)) {
    ke::Collider* start = o->interactionStartCollider.get();
    if (ke::Transform* model = ModelOf(officer); model && start)
      model->SetPositionAndRotation(start->transform->position(), start->transform->rotation());
  }
  ReachInteraction();
}

// The reverse of ReachInteraction: control, physics and the solid body return, and the model and
// the character's transform are brought together at the place where the model now stands.
void CharacterInteraction::BackOnFoot() {
  Character* officer = character.get();
  if (!officer) return;
  officer->canControl = true;
  officer->followPhysics = true;
  SetBodyPhysical(officer, true);
  ke::Transform* model = ModelOf(officer);
  ke::Transform* root = officer->originalParent.get();
  if (root) root->SetParent(nullptr, true);
  // The pose is read before root goes to the origin, because whatever hangs under root moves with
  // it. Reading it afterwards would lose the place where he got out.
  const glm::vec3 p = model ? model->position() : transform->position();
  const glm::quat q = model ? model->rotation() : transform->rotation();
  if (root) root->SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  transform->SetPositionAndRotation(p, q);
  if (model) model->SetPositionAndRotation(p, q);
}

void CharacterInteraction::CancelWalk() {
  Character* officer = character.get();
  if (!officer) return;
  officer->StopCharacter();
  BackOnFoot();
  ke::Transform* model = ModelOf(officer);
  glm::vec3 heading = model ? model->forward() : transform->forward();
  transform->SetForward(heading);
  // Flattened so that the goal heading stays horizontal even if the model is tilted.
  heading.y = 0.0f;
  officer->goalHorizontalForward = heading;
  state = State::Move;
  m_walkTargetHadVehicle = false;
  VehicleCollisions(true);
}

// Ends a walk at once, or begins the way out of a running interaction; in other states it only
// clears the small trigger flag. For a car it just raises the flag for the timed move out, and
// control is not returned in this call.
void CharacterInteraction::InterruptInteraction() {
  isSmallTriggerReached = false;
  if (state == State::WalkToInteraction) {
    CancelWalk();
    return;
  }
  if (state != State::ContinuouslyInteract) return;
  availableInteractiveObjects.clear();
  InteractiveObject* seat = currentInterruptable.get();
  if (seat) seat->InterruptInteraction(character.get());
  if (dynamic_cast<InteractionCar*>(seat))
    startLerpCharacterLocationTriggerOut = true;
  else
    RetrieveControlToCharacter();
}

// A second call does nothing, because the first has already set Move. State, panel and vehicle
// collisions are restored before the null check, so they recover even when the object or the
// officer is gone.
void CharacterInteraction::RetrieveControlToCharacter() {
  if (state != State::InterruptInteraction && state != State::Interact) return;
  state = State::Move;
  RefreshPanel();
  VehicleCollisions(true);
  InteractiveObject* current = currentInteractiveObject.get();
  Character* officer = character.get();
  if (!current || !officer) return;
  BackOnFoot();
  if (!dynamic_cast<InteractionCar*>(current)) StartCoroutine(ChangeCharacterLocationAirplane());
  ke::Transform* model = ModelOf(officer);
  const glm::vec3 heading = model ? model->forward() : transform->forward();
  // Both headings are set. With only one changed, the next steps would turn him back towards the
  // direction he had before the ride.
  officer->horizontalForward = officer->goalHorizontalForward = heading;
}

// Moves t onto target over the given time, reading the target anew each frame so that a moving car
// is followed. It ends early if either transform is gone. Without a delay it still waits one frame
// before the first move.
ke::Coroutine CharacterInteraction::LerpCharacterLocation(ke::Ref<ke::Transform> t, ke::Ref<ke::Transform> target,
                                                          float time, float altitude, bool changePos, float delay) {
  if (delay > 0.0f)
    co_await ke::WaitForSeconds(delay);
  else
    co_await ke::NextFrame();
  float i = 0.0f;
  while (t && target) {
    // The lower bound avoids a division by zero: with time 0 and a frame of 0.016 s, i becomes
    // 160, k is clamped to 1 and the move ends on the first pass.
    i += ke::Time::deltaTime / std::max(time, 1e-4f);
    const float k = std::clamp(i, 0.0f, 1.0f);
    if (changePos) {
      const glm::vec3 goal = target->position() + glm::vec3(0.0f, altitude, 0.0f);
      // The blend starts from the present position, not the first one, so it runs ahead of a
      // linear move. With time 0.5 and frames of 0.1 s, k is 0.2, 0.4, 0.6, 0.8, 1 and the
      // distance left is 80%, 48%, 19%, 4%, 0.
      t->SetPosition(t->position() + (goal - t->position()) * k);
    }
    t->SetRotation(Nlerp(t->rotation(), target->rotation(), k));
    // Tested after the move, so the last pass runs with k at 1 and lands exactly on the target.
    if (i >= 1.0f) co_return;
    co_await ke::NextFrame();
  }
}

// The same easing as LerpCharacterLocation after a fixed wait, for position alone. Rotation is
// left untouched, so something else may turn the transform meanwhile.
ke::Coroutine CharacterInteraction::LerpCharacterLocationPosDelay(ke::Ref<ke::Transform> t,
                                                                  ke::Ref<ke::Transform> target, float time,
                                                                  float altitude) {
  co_await ke::WaitForSeconds(0.8f);
  float i = 0.0f;
  while (t && target) {
    i += ke::Time::deltaTime / std::max(time, 1e-4f);
    const glm::vec3 goal = target->position() + glm::vec3(0.0f, altitude, 0.0f);
    t->SetPosition(t->position() + (goal - t->position()) * std::clamp(i, 0.0f, 1.0f));
    if (i >= 1.0f) co_return;
    co_await ke::NextFrame();
  }
}

// Puts the model and the character at FinalOutPos in one jump and turns both headings that way.
// Without such a point he stays where BackOnFoot left him. Nothing remains to be done after the
// wait.
ke::Coroutine CharacterInteraction::ChangeCharacterLocationAirplane() {
  Character* officer = character.get();
  InteractiveObject* current = currentInteractiveObject.get();
  ke::Transform* out = current ? current->FinalOutPos.get() : nullptr;
  ke::Transform* model = ModelOf(officer);
  if (officer && out) {
    if (model) model->SetPositionAndRotation(out->position(), out->rotation());
    transform->SetPositionAndRotation(out->position(), out->rotation());
    const glm::vec3 heading = model ? model->forward() : out->forward();
    officer->horizontalForward = officer->goalHorizontalForward = heading;
  }
  co_await ke::NextFrame();
}

}  // namespace kv
