#pragma once
// The officer's side of the enterable objects (on his body object): which
// object is offered while he stands in several "Interractiv" triggers, the
// guided walk to the seat (round a car to its driver's door), sitting in
// and handing control to the vehicle, and getting out again. The car's
// timing comes from the model's animation events (AnimatorEvents).
//
// Invariant on foot: the officer's root sits at the origin, unrotated and
// unparented; body and model carry world poses. Seated, the root is parented
// to the seat (or the car's start point) with its world pose kept.
#include <vector>

#include "engine/scene/Component.h"

namespace ke {
class Collider;
}

namespace kv {

class Character;
class InteractiveObject;

class CharacterInteraction : public ke::Component {
 public:
  enum class State : int32_t {
    Move = 0,
    WalkToInteraction = 1,
    ReachInteraction = 2,
    Interact = 3,
    ContinuouslyInteract = 4,
    InterruptInteraction = 5
  };

  static void Reflect();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(ke::Collider* other) override;
  void OnTriggerExit(ke::Collider* other) override;

  void StartGoToInteraction();
  void InterruptInteraction();
  void ForceCharPos(InteractiveObject* o);
  void StartInteraction();
  void RetrieveControlToCharacter();
  void PlayInteractionAudio();
  void ResetInterraction();
  int GetState() const { return int(state); }
  void SetState(int s) { state = State(s); }
  InteractiveObject* FindClosestInteractiveObject();
  void ReachInteraction();

  State state = State::Move;
  ke::Ref<Character> character;
  float characterLerpTime = 0.5f;
  std::vector<ke::Ref<InteractiveObject>> availableInteractiveObjects;
  ke::Ref<InteractiveObject> currentInteractiveObject;
  bool isSmallTriggerReached = false;
  bool startLerpCharacterLocationTrigger = false;
  bool startLerpCharacterLocationTriggerOut = false;
  ke::Ref<InteractiveObject> currentInterruptable;
  int layerMask = 256;
  int layerCharacter = 12;
  int layerVoiture = 8;
  float haveToSmoothRotate = 0.0f;
  // The get-in panel status last asked for (0 none, 1 get in, 2 cancel).
  int panelStatus = 0;

 private:
  void ChooseFirstCarPoint();
  // Body back under physics where the model stands; root to the origin.
  void BackOnFoot();
  void CancelWalk();
  void RefreshPanel();
  void VehicleCollisions(bool on);
  ke::Coroutine LerpCharacterLocation(ke::Ref<ke::Transform> t, ke::Ref<ke::Transform> target, float time,
                                      float altitude, bool changePos, float delay);
  ke::Coroutine LerpCharacterLocationPosDelay(ke::Ref<ke::Transform> t, ke::Ref<ke::Transform> target, float time,
                                              float altitude);
  ke::Coroutine ChangeCharacterLocationAirplane();

  // The walk's target had a vehicle: its destruction ends the walk.
  bool m_walkTargetHadVehicle = false;
};

}  // namespace kv
