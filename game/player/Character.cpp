// Set-up, the operations others call and the entry actions of each status.
// The per-step motion and the contact rules are in CharacterMotion.cpp.
#include "game/player/Character.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/player/AnimatorEvents.h"
#include "game/player/AnimatorMovement.h"
#include "game/player/CameraMove.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/HelicopterPhysics.h"

namespace kv {

using ke::Transform;
using S = Character::StatusEnum;

namespace {

// Searches depth first and tests each object before its children, so a match on the starting
// object wins over one further down. A null start or a tree without the class gives null, which
// callers must expect.
ke::Component* FindByClassBelow(ke::GameObject* go, const std::string& className) {
  if (!go) return nullptr;
  if (ke::Component* c = go->GetComponent(className)) return c;
  for (size_t i = 0; i < go->ChildCount(); ++i)
    if (ke::Component* c = FindByClassBelow(go->ChildObject(i), className)) return c;
  return nullptr;
}

}  // namespace

// The strings are the names by which members are looked up. Invoke in this file passes
// "JumpButtonWait" and "RestoreColission" as text, so renaming either method means changing its
// entry here and its Invoke call together. Members that Awake fills itself, such as body,
// interaction and originalParent, are not listed.
void Character::Reflect() {
  ke::Registry::Class<Character, ke::Component>("Character")
      .Field("Status", &Character::Status)
      .Field("Speed", &Character::Speed)
      .Field("SpeedForward", &Character::SpeedForward)
      .Field("SpeedAltitude", &Character::SpeedAltitude)
      .Field("canControl", &Character::canControl)
      .Field("followPhysics", &Character::followPhysics)
      .Field("directionMagnitude", &Character::directionMagnitude)
      .Field("goalHorizontalForward", &Character::goalHorizontalForward)
      .Field("horizontalForward", &Character::horizontalForward)
      .Field("moveTarget", &Character::moveTarget)
      .Field("DragGliderCurrent", &Character::DragGliderCurrent)
      .Field("TimeFalling", &Character::TimeFalling)
      .Field("TimeJumping", &Character::TimeJumping)
      .Field("TimeGrounded", &Character::TimeGrounded)
      .Field("animator", &Character::animator)
      .Field("speedSpeedLerp", &Character::speedSpeedLerp)
      .Field("speedAngleLerp", &Character::speedAngleLerp)
      .Field("CharacterSpeed", &Character::CharacterSpeed)
      .Field("heliSplash", &Character::heliSplash)
      .Field("AllMeshes", &Character::AllMeshes)
      .Field("JUMP_HEIGHT", &Character::JUMP_HEIGHT)
      .Field("LimitSpeedToFallLight", &Character::LimitSpeedToFallLight)
      .Field("LimitSpeedToFall", &Character::LimitSpeedToFall)
      .Field("LimitSpeedToFallDeath", &Character::LimitSpeedToFallDeath)
      .Field("DragFall", &Character::DragFall)
      .Field("DragGliderDefault", &Character::DragGliderDefault)
      .Field("DragDefault", &Character::DragDefault)
      .Field("GLIDER_SPEED_TURN", &Character::GLIDER_SPEED_TURN)
      .Field("GLIDER_ANGLE_ROLL", &Character::GLIDER_ANGLE_ROLL)
      .Field("GLIDER_ANGLE_PITCH", &Character::GLIDER_ANGLE_PITCH)
      .Field("GLIDER_FALLMAXSPEED_FWD", &Character::GLIDER_FALLMAXSPEED_FWD)
      .Field("GLIDER_FALLMAXSPEED_BACK", &Character::GLIDER_FALLMAXSPEED_BACK)
      .Field("GLIDER_FALLMAXSPEED_FALLDRAG", &Character::GLIDER_FALLMAXSPEED_FALLDRAG)
      .Field("GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT", &Character::GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT)
      .Field("GLIDER_MAXSPEED_FWD", &Character::GLIDER_MAXSPEED_FWD)
      .Field("GLIDER_MAXSPEED_BACK", &Character::GLIDER_MAXSPEED_BACK)
      .Field("AudioWind", &Character::AudioWind)
      .Field("GliderPos", &Character::GliderPos)
      .Field("ParagliderPivot", &Character::ParagliderPivot)
      .Field("thisOmbre", &Character::thisOmbre)
      .Field("layerCharacter", &Character::layerCharacter)
      .Field("layerVoiture", &Character::layerVoiture)
      .Field("inputAxeX", &Character::inputAxeX)
      .Field("inputAxeY", &Character::inputAxeY)
      .Method("InputChangeControl", &Character::InputChangeControl)
      .Method("InputReset", &Character::InputReset)
      .Method("InputJump", &Character::InputJump)
      .Method("InputParaglider", &Character::InputParaglider)
      .Method("InputCrounch", &Character::InputCrounch)
      .Method("SetFlying", &Character::SetFlying)
      .Method("InputInteraction", &Character::InputInteraction)
      .Method("StartGoToInteraction", &Character::StartGoToInteraction)
      .Method("InterruptInteraction", &Character::InterruptInteraction)
      .Method("InputJumpOutFromAir", &Character::InputJumpOutFromAir)
      .Method("InputKill", &Character::InputKill)
      .Method("StopCharacter", &Character::StopCharacter)
      .Method("SetDragGlider", &Character::SetDragGlider)
      .Method("SetDragGliderDefault", &Character::SetDragGliderDefault)
      .Method("SetDragFallDefault", &Character::SetDragFallDefault)
      .Method("JumpButtonWait", &Character::JumpButtonWait)
      .Method("RestoreColission", &Character::RestoreColission)
      .Method("FailedWater", &Character::FailedWater);
}

// The hook is static and so outlives any single officer. Once it is empty, EnterStatus skips the
// glider calls.
void Character::ResetHooksForTests() {
  OpenGlider = nullptr;
}

ke::Rigidbody* Character::Body() const { return body.get(); }

// The model is known only through its animator, so this gives null once the animator is gone.
// InputKill hands the result on as the ragdoll's object.
ke::GameObject* Character::ModelObject() const {
  ke::Animator* a = animator.get();
  return a ? a->gameObject : nullptr;
}

void Character::Awake() {
  Config::MyCharacter = this;
  // An officer without a parent serves as his own root, so originalParent is set in either case.
  Transform* root = transform->parent() ? transform->parent() : transform;
  Config::MyCharacterGO = root->gameObject;
  originalParent = root;

  body = GetComponent<ke::Rigidbody>();
  interaction = GetComponent<CharacterInteraction>();
  if (ke::GameObject* model = ModelObject()) {
    animatorMovement = model->GetComponent<AnimatorMovement>();
    animatorEvents = model->GetComponent<AnimatorEvents>();
  }
  // The model's helpers and the seat interaction get their links back to this body here. Each one
  // may be absent, so each is tested on its own.
  if (AnimatorMovement* follow = animatorMovement.get()) {
    follow->physicsRigidbody = body;
    follow->physicsTransform = transform;
    follow->character = this;
  }
  if (AnimatorEvents* events = animatorEvents.get()) events->character = this;
  if (CharacterInteraction* seat = interaction.get()) seat->character = this;
  // The search starts at the root, not at this object, because the model is a sibling of the body
  // and would otherwise be missed.
  m_jumpAudio = FindByClassBelow(root->gameObject, "JumpAudio");
  // Current and goal heading start out equal, so no turn is pending at the first step.
  horizontalForward = transform->forward();
  goalHorizontalForward = horizontalForward;
}

// Status defaults to None, so this counts as a change and the Ground entry actions really run.
void Character::Start() { SetStatus(StatusEnum::Ground); }

void Character::OnDestroy() {
  // Clears the shared reference only while it still points here, so another officer who has
  // registered since then stays registered.
  if (Config::MyCharacter.get() == this) Config::MyCharacter = nullptr;
}

// Asking for the current status again does nothing, which keeps timers, triggers and sounds from
// restarting. On a real change the common resets come first and EnterStatus then adds what the new
// status needs.
void Character::SetStatus(StatusEnum s) {
  if (s == Status) return;
  Status = s;
  const float yaw = transform->eulerAngles().y;
  // Only the yaw is carried into the fall angles. A body at pitch 20, yaw 90 starts from (0, 90,
  // 0).
  FallRotation = LastFallRotation = glm::vec3(0.0f, yaw, 0.0f);
  // Both buttons are hidden for every new status, so an entry action only has to show the one it
  // wants.
  ShowCharButtons(false, false);
  // Death is handled before the animator test, so the wind stops even when the model has no
  // animator.
  if (s == StatusEnum::Dead) {
    SetWind(false);
    return;
  }
  // After death the model's animator is gone and only the status changes.
  if (!animator) return;
  EnterStatus(s);
}

// Expects Status to be set and the buttons hidden already, as SetStatus does. Statuses without a
// case, such as None, have no entry actions.
void Character::EnterStatus(StatusEnum s) {
  ke::Rigidbody* rb = Body();
  switch (s) {
    case S::Ground: {
      TimeGrounded = ke::Time::time;
      // Drops air animation requests that may still be pending, so none of them plays after the
      // landing.
      if (ke::Animator* a = animator.get())
        for (const char* t : {"GetFallLight", "GetFalling", "GetParagliding", "GetJump"}) a->ResetTrigger(t);
      goalHorizontalForward = transform->forward();
      // The height part is removed so that walking starts from a level heading, even if he came
      // down pitched.
      horizontalForward = glm::vec3(goalHorizontalForward.x, 0.0f, goalHorizontalForward.z);
      SetDrag(DragDefault);
      SetWind(false);
      // Starts the forward fall speed at half the upper limit: with the default (10, 40) that is
      // 20. The paraglider case does the same with its own range, where (5, 25) gives 12.5.
      FallSpeedfwd = 0.5f * GLIDER_FALLMAXSPEED_FWD.y;
      CameraPreset(0);
      if (OpenGlider) OpenGlider(false);
      // The jump button comes back after a short wait, and not at all while a get-in offer is
      // shown. JumpButtonWait tests both conditions again, since either may have changed in the
      // meantime.
      if (!GetInButtonShown()) Invoke("JumpButtonWait", 0.2f);
      break;
    }
    case S::Fall:
      TimeFalling = ke::Time::time;
      // Walking input held at the edge must not carry over into steering the fall.
      StopCharacter();
      Trigger("GetFalling");
      ShowCharButtons(true, false);
      SetDrag(DragFall);
      SetWind(true);
      CameraPreset(1);
      if (OpenGlider) OpenGlider(false);
      break;
    case S::Paraglider: {
      Trigger("GetParagliding");
      ShowCharButtons(true, false);
      // Uses the adjustable drag, not the default one. SetDragGlider changes it and
      // SetDragGliderDefault puts it back; a change made after this point reaches the rigid body
      // only when something applies it.
      SetDrag(DragGliderCurrent);
      FallSpeedfwd = 0.5f * GLIDER_MAXSPEED_FWD.y;
      SetWind(true);
      CameraPreset(2);
      if (OpenGlider) OpenGlider(true);
      // Levels the body for gliding: pitch and roll go to zero and the yaw stays.
      transform->SetLocalEulerAngles(glm::vec3(0.0f, transform->localEulerAngles().y, 0.0f));
      break;
    }
    case S::Jumping:
      TimeJumping = ke::Time::time;
      Trigger("GetJump");
      // Replaces the whole velocity, so sideways speed is dropped as well. With the default height
      // value he leaves the ground at (0, 8, 0).
      if (rb) rb->SetVelocity(glm::vec3(0.0f, JUMP_HEIGHT, 0.0f));
      break;
    case S::FallLight:
      Trigger("GetFallLight");
      break;
    default:
      break;
  }
}

// Timer target set on landing. It shows the button only if he is still on the ground and no get-in
// offer has appeared during the wait.
void Character::JumpButtonWait() {
  // Only the jump-button waits are dropped: the collision restore after a
  // jump-out must still come, or the officer would walk through vehicles.
  CancelInvoke("JumpButtonWait");
  if (Status == S::Ground && !GetInButtonShown()) ShowCharButtons(false, true);
}

// Ends the grace period begun by InputJumpOutFromAir. CharacterInteraction::VehicleCollisions
// switches a layer pair with the same default values, so the last caller decides whether officer
// and vehicles collide.
void Character::RestoreColission() { ke::Physics::IgnoreLayerCollision(layerCharacter, layerVoiture, false); }

// Passes the pad value through the turn attenuation when settings exist; without them the raw
// value is used.
void Character::InputPadX(float x) {
  ControlSettings* settings = Config::MyControlSetting.get();
  inputAxeX = settings ? ControlSettings::Signed(settings->TURN_ATTENUATION, x) : x;
}

void Character::InputJump() {
  if (Status != S::Ground) return;
  // A landing trigger still waiting could cut the jump animation short, so it is cleared before
  // GetJump is set.
  if (ke::Animator* a = animator.get()) a->ResetTrigger("GetGround");
  SetStatus(S::Jumping);
  JumpSound("PlayJumpStart");
}

// The argument is ignored: each call toggles between free fall and paraglider. In any other status
// it does nothing.
void Character::InputParaglider(bool) {
  if (Status == S::Fall)
    SetStatus(S::Paraglider);
  else if (Status == S::Paraglider)
    SetStatus(S::Fall);
}

void Character::InputCrounch() { Trigger("GetCrounch"); }
void Character::SetFlying() { Trigger("GetFlying"); }

// Only starting an interaction needs canControl. Cancelling goes through even while control is
// locked, so he can't get stuck in a walk. StartGoToInteraction below skips that test.
void Character::InputInteraction(bool go) {
  CharacterInteraction* seat = interaction.get();
  if (!seat) return;
  if (!go)
    seat->InterruptInteraction();
  else if (canControl)
    seat->StartGoToInteraction();
}

void Character::StartGoToInteraction() {
  if (CharacterInteraction* seat = interaction.get()) seat->StartGoToInteraction();
}

void Character::InterruptInteraction() {
  if (CharacterInteraction* seat = interaction.get()) seat->InterruptInteraction();
}

void Character::ForceCharacterPos(InteractiveObject* o) {
  if (CharacterInteraction* seat = interaction.get()) seat->ForceCharPos(o);
}

// Collisions between officer and vehicles are off for 3 seconds, so he doesn't strike the craft he
// is leaving. If he is falling already, SetStatus changes nothing but the rest still runs.
void Character::InputJumpOutFromAir() {
  SetStatus(S::Fall);
  ke::Physics::IgnoreLayerCollision(layerCharacter, layerVoiture, true);
  Invoke("RestoreColission", 3.0f);
  // A training jump leaves the helicopter flying: no upward kick then.
  if (Config::PlayerControl == Config::PlayerControlEnum::Helicopter) {
    ControlManager* hub = Config::MyControl.get();
    auto* heli = dynamic_cast<HelicopterPhysics*>(hub ? hub->MyHeli.get() : nullptr);
    if (heli && heli->JumpDontCrash) return;
  }
  // Thrown straight up at 10, with any earlier velocity discarded.
  if (ke::Rigidbody* rb = Body()) rb->SetVelocity(glm::vec3(0.0f, 10.0f, 0.0f));
}

void Character::InputKill(float force) {
  // A second death (a crash report after drowning) changes nothing.
  if (Status == S::Dead) return;
  if (ke::GameObject* shadow = thisOmbre.get()) shadow->SetActive(false);
  // The status changes before the ragdoll and the mission are told, so a further InputKill raised
  // by either of them stops at the test above.
  SetStatus(S::Dead);
  MissionLinks::CallComponent(ModelObject(), "RagdollController", "EnableRagdoll", force);
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

// Switches his presence, not his Status: whatever he was doing is still recorded when control
// returns.
void Character::InputChangeControl(bool isActive) {
  if (isActive) {
    gameObject->SetActive(true);
    if (AnimatorMovement* follow = animatorMovement.get()) follow->SetEnabled(true);
    if (ke::GameObject* shadow = thisOmbre.get()) shadow->SetActive(true);
    return;
  }
  StopCharacter();
  // The cleared inputs are passed to the animator before the body is switched off, so the model
  // isn't left in a walking pose.
  PushAnimatorValues(0.0f);
  if (AnimatorMovement* follow = animatorMovement.get()) follow->SetEnabled(false);
  gameObject->SetActive(false);
  if (ke::GameObject* shadow = thisOmbre.get()) shadow->SetActive(false);
}

// Clears the intent to move only. The rigid body keeps its velocity and Status is untouched.
void Character::StopCharacter() {
  InputReset();
  directionMagnitude = 0.0f;
  isMove = false;
}

void Character::InputReset() {
  inputAxeX = 0.0f;
  inputAxeY = 0.0f;
}

// Moves the body and sets both headings, so no smooth turn from the old direction remains. The
// transform's own rotation is not written here.
void Character::ForcePositionRotation(const glm::vec3& pos, const glm::vec3& forward) {
  transform->SetPosition(pos);
  horizontalForward = goalHorizontalForward = forward;
}

// Moves the root, and the body follows with its local offset. The world pose of p is written as a
// local pose, which is the same thing while the root has no parent. The heading is read afterwards
// so that it includes the new rotation.
void Character::SetPosition(Transform* p) {
  if (!p) return;
  if (Transform* root = originalParent.get()) {
    root->SetLocalPosition(p->position());
    root->SetLocalRotation(p->rotation());
  }
  horizontalForward = goalHorizontalForward = transform->forward();
}

void Character::FailedWater() {
  if (Config::Step == 6) return;
  // glm::quat takes w first, so this is the identity rotation: the splash stays upright whichever
  // way he faces.
  if (!heliSplash.empty()) ke::Instantiate(heliSplash, transform->position(), glm::quat(1, 0, 0, 0));
  Die("You have drowned");
}

void Character::Die(const char* reason) {
  // The reason must be in place before InputKill, which reports the lost mission.
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->LostExplication = reason;
  InputKill(0.0f);
}

// Sets both buttons on every call, so false hides a button rather than leaving it alone.
void Character::ShowCharButtons(bool paraglider, bool jump) {
  ControlManager* hub = Config::MyControl.get();
  if (!hub) return;
  if (ke::GameObject* bt = hub->goParagliderBTChar.get()) bt->SetActive(paraglider);
  if (ke::GameObject* bt = hub->goJumpBTChar.get()) bt->SetActive(jump);
}

bool Character::GetInButtonShown() const {
  // The dialog's status takes precedence when it exists. Value 1 means "get in" in both sources.
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) return dialogs->currentStatusInterrractCar == 1;
  // Without the panel, what the seat interaction last asked it to show.
  CharacterInteraction* seat = interaction.get();
  return seat && seat->panelStatus == 1;
}

void Character::SetDrag(float d) {
  if (ke::Rigidbody* rb = Body()) rb->drag = d;
}

void Character::SetWind(bool on) {
  ke::AudioSource* wind = AudioWind.get();
  if (!wind) return;
  // Play is skipped when the wind is already sounding, so going from fall to paraglider doesn't
  // restart it.
  if (!on)
    wind->Stop();
  else if (!wind->isPlaying())
    wind->Play();
}

void Character::SetWindPitch(float pitch) {
  if (ke::AudioSource* wind = AudioWind.get()) wind->pitch = pitch;
}

// EnterStatus passes 0 on the ground, 1 in free fall and 2 under the paraglider.
void Character::CameraPreset(int preset) {
  if (CameraMove* cam = Config::MyCamera.get()) cam->ChangeCameraCharacterPos(preset);
}

void Character::Trigger(const char* name) {
  if (ke::Animator* a = animator.get()) a->SetTrigger(name);
}

// Waits for JumpAudio: found by class name below the officer until it is written.
void Character::JumpSound(const char* method) { MissionLinks::CallOn(m_jumpAudio.get(), method); }

}  // namespace kv
