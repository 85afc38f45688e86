// The offer, the trigger lists, the frame work and the get-in panel status.
// Getting in and out and the timed seat moves are in CharacterInteractionSeat.cpp.
#include "game/player/CharacterInteraction.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/Character.h"
#include "game/player/InteractionBasejump.h"
#include "game/player/InteractionCar.h"
#include "game/player/InteractiveObject.h"
#include "game/player/InterractiveCheck.h"
#include "game/player/InterractiveStart.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

// Both trigger handlers ignore colliders without this exact tag, so the spelling has to match the
// tag on the objects.
constexpr const char* kInteractiveTag = "Interractiv";

// Offered before anything else: a base-jump point, or a vehicle still on
// its spot with a mission to give.
bool IsPriority(InteractiveObject* o) {
  // The object must not be null. FindClosestInteractiveObject removes dead references before
  // asking.
  if (dynamic_cast<InteractionBasejump*>(o)) return true;
  VehiclePhysics* v = o->thisVehicle.get();
  return v && v->CurrentMission && !v->isDetached;
}

}  // namespace

void CharacterInteraction::Reflect() {
  ke::Registry::Class<CharacterInteraction, ke::Component>("CharacterInteraction")
      .Field("state", &CharacterInteraction::state)
      .Field("character", &CharacterInteraction::character)
      .Field("characterLerpTime", &CharacterInteraction::characterLerpTime)
      .Field("availableInteractiveObjects", &CharacterInteraction::availableInteractiveObjects)
      .Field("currentInteractiveObject", &CharacterInteraction::currentInteractiveObject)
      .Field("isSmallTriggerReached", &CharacterInteraction::isSmallTriggerReached)
      .Field("currentInterruptable", &CharacterInteraction::currentInterruptable)
      .Field("layerMask", &CharacterInteraction::layerMask)
      .Field("layerCharacter", &CharacterInteraction::layerCharacter)
      .Field("layerVoiture", &CharacterInteraction::layerVoiture)
      .Field("haveToSmoothRotate", &CharacterInteraction::haveToSmoothRotate)
      .Method("StartGoToInteraction", &CharacterInteraction::StartGoToInteraction)
      .Method("InterruptInteraction", &CharacterInteraction::InterruptInteraction)
      .Method("StartInteraction", &CharacterInteraction::StartInteraction)
      .Method("RetrieveControlToCharacter", &CharacterInteraction::RetrieveControlToCharacter)
      .Method("PlayInteractionAudio", &CharacterInteraction::PlayInteractionAudio)
      .Method("ResetInterraction", &CharacterInteraction::ResetInterraction)
      .Method("SetState", &CharacterInteraction::SetState);
}

void CharacterInteraction::Awake() {
  startLerpCharacterLocationTrigger = false;
  startLerpCharacterLocationTriggerOut = false;
  availableInteractiveObjects.clear();
  // The ignore setting belongs to the physics engine and not to this component, so it is set
  // explicitly instead of relying on what was there before.
  VehicleCollisions(true);
}

void CharacterInteraction::VehicleCollisions(bool on) {
  ke::Physics::IgnoreLayerCollision(layerCharacter, layerVoiture, !on);
}

// Picks the object to offer. The first priority object in list order wins whatever its distance;
// otherwise the nearest does. Returns null when nothing is left in reach.
InteractiveObject* CharacterInteraction::FindClosestInteractiveObject() {
  auto& list = availableInteractiveObjects;
  if (list.empty()) return nullptr;
  // Objects may be destroyed while he stands in their trigger. Dead references have to go first,
  // because both loops below use the entries without testing them.
  list.erase(std::remove_if(list.begin(), list.end(), [](const ke::Ref<InteractiveObject>& r) { return !r; }),
             list.end());
  for (auto& r : list)
    if (IsPriority(r.get())) return r.get();
  const glm::vec3 from = transform->position();
  InteractiveObject* best = nullptr;
  float bestDist = 0.0f;
  for (auto& r : list) {
    const float d = glm::distance(from, r->transform->position());
    // The strict comparison keeps the earlier entry on a tie: distances 5, 3, 3 give the second
    // object.
    if (!best || d < bestDist) {
      best = r.get();
      bestDist = d;
    }
  }
  return best;
}

void CharacterInteraction::RefreshPanel() {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->GetInCarRefreshUI();
}

// Does three jobs in turn: lists a new object, advances a guided walk, and notes the small start
// trigger. One collider can serve more than one of them.
void CharacterInteraction::OnTriggerEnter(ke::Collider* other) {
  if (!other || !other->gameObject || !other->gameObject->CompareTag(kInteractiveTag)) return;
  ke::GameObject* go = other->gameObject;
  if (InteractiveObject* o = go->GetComponent<InteractiveObject>()) {
    auto& list = availableInteractiveObjects;
    // Entering again, for instance through a second collider on the same object, must not list it
    // twice, since leaving removes just one entry.
    const bool known = std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
    if (!known) {
      list.emplace_back(o);
      currentInteractiveObject = FindClosestInteractiveObject();
      RefreshPanel();
    }
  }
  // Read after the list update, so a newly chosen object is the one compared below.
  InteractiveObject* current = currentInteractiveObject.get();
  if (state == State::WalkToInteraction && current) {
    if (other == current->interactionStartCollider.get()) {
      state = State::ReachInteraction;
      ReachInteraction();
    } else if (auto* car = dynamic_cast<InteractionCar*>(current)) {
      // Only the corners of the car he is walking to count; those of a car parked beside it don't
      // redirect him.
      const bool corner = other == car->checkColliderFL.get() || other == car->checkColliderFR.get() ||
                          other == car->checkColliderBL.get() || other == car->checkColliderBR.get();
      InterractiveCheck* check = corner ? go->GetComponent<InterractiveCheck>() : nullptr;
      Character* officer = character.get();
      // Each corner names the next point, which leads him round the car. A corner without a next
      // one leaves the target as it is.
      if (check && check->nextCheck && officer) {
        officer->moveTarget = check->nextCheck->transform->position();
        haveToSmoothRotate = 4.0f;
      }
    }
  }
  if (go->GetComponent<InterractiveStart>()) isSmallTriggerReached = true;
}

void CharacterInteraction::OnTriggerExit(ke::Collider* other) {
  if (!other || !other->gameObject || !other->gameObject->CompareTag(kInteractiveTag)) return;
  ke::GameObject* go = other->gameObject;
  if (InteractiveObject* o = go->GetComponent<InteractiveObject>()) {
    auto& list = availableInteractiveObjects;
    auto it = std::find_if(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
    if (it != list.end()) {
      list.erase(it);
      // When the last object is left, currentInteractiveObject keeps its value. The panel goes by
      // the list, so in the Move state the offer still disappears.
      if (!list.empty()) {
        currentInteractiveObject = FindClosestInteractiveObject();
        RefreshPanel();
      }
    }
  }
  if (go->GetComponent<InterractiveStart>()) isSmallTriggerReached = false;
}

// Ends a broken walk first, then starts requested seat moves, and finally works out the panel
// status from the resulting state. A dead officer skips all of it.
void CharacterInteraction::Update() {
  Character* officer = character.get();
  if (!officer || officer->Status == Character::StatusEnum::Dead) return;

  // The vehicle walked to was removed (replaced, exploded, respawn): the walk ends.
  if (state == State::WalkToInteraction) {
    InteractiveObject* target = currentInteractiveObject.get();
    // The vehicle test applies only if there was one when the walk began; otherwise walks to
    // objects without a vehicle would end at once.
    if (!target || (m_walkTargetHadVehicle && !target->thisVehicle)) CancelWalk();
  }

  // Fetched again because cancelling the walk may have changed it.
  InteractiveObject* current = currentInteractiveObject.get();
  ke::Transform* model = officer->animator ? officer->animator->transform : nullptr;
  if (model && current) {
    auto* car = dynamic_cast<InteractionCar*>(current);
    // A one-shot request: the flag is cleared before the coroutines start, so they aren't started
    // again next frame. While the model or the current object is missing, the flag stays set and
    // waits.
    if (startLerpCharacterLocationTrigger) {
      startLerpCharacterLocationTrigger = false;
      ke::Collider* start = current->interactionStartCollider.get();
      if (start) {
        // Only cars supply a height offset; for other objects it is 0.
        const float altitude = car ? car->SteerAltitude : 0.0f;
        StartCoroutine(LerpCharacterLocation(model, start->transform, characterLerpTime, altitude, false, 0.0f));
        StartCoroutine(LerpCharacterLocationPosDelay(model, start->transform, characterLerpTime, altitude));
      }
    }
    if (startLerpCharacterLocationTriggerOut) {
      startLerpCharacterLocationTriggerOut = false;
      if (current->FinalOutPos)
        StartCoroutine(LerpCharacterLocation(model, current->FinalOutPos, 1.0f, 0.0f, true, 1.0f));
    }
  }

  // Move gives 1 with at least one object listed and 0 with none, the guided walk gives 2, and the
  // remaining states give 0. The value is stored even without a dialog, because
  // Character::GetInButtonShown falls back on it.
  if (state == State::Move)
    panelStatus = availableInteractiveObjects.empty() ? 0 : 1;
  else if (state == State::WalkToInteraction)
    panelStatus = 2;
  else
    panelStatus = 0;
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->GetInOutCarUI(panelStatus);
}

// Forgets the offers only. State and currentInteractiveObject stay, so a walk or a seat in use
// isn't ended by this.
void CharacterInteraction::ResetInterraction() { availableInteractiveObjects.clear(); }

void CharacterInteraction::PlayInteractionAudio() {
  if (InteractiveObject* o = currentInteractiveObject.get()) o->PlayInteractionAudio(character.get());
}

}  // namespace kv
