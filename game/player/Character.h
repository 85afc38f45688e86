#pragma once
// The officer on foot (Config::MyCharacter), on the body object of the
// officer's tree: root (Config::MyCharacterGO) > body (this, the seat
// interaction, rigid body and capsule on layer 12) and model (animator,
// AnimatorMovement, AnimatorEvents). Once per physics step UpdateMe moves
// the body by status (walking, free fall, paraglider), feeds the animator
// and lets the model follow; contacts decide landings and deaths.
//
// Neighbours that come with other subsystems (paraglider model, get-in
// panel) are reached through the hooks below, which their owners install;
// an empty hook means "absent".
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class Animator;
class AudioSource;
class Rigidbody;
class Collider;
}  // namespace ke

namespace kv {

class AnimatorEvents;
class AnimatorMovement;
class CharacterInteraction;
class InteractiveObject;

class Character : public ke::Component {
 public:
  enum class StatusEnum : int32_t {
    None = 0,
    Ground = 1,
    Fall = 2,
    Paraglider = 3,
    Dead = 4,
    Jumping = 5,
    FallLight = 6
  };

  static void Reflect();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const ke::Collision& collision) override;
  void OnCollisionStay(const ke::Collision& collision) override;
  void OnTriggerEnter(ke::Collider* other) override;

  void SetStatus(StatusEnum s);
  void UpdateMe(float dt);

  void InputPadX(float x);
  void InputPadY(float y) { inputAxeY = y; }
  float GetInputPadX() const { return inputAxeX; }
  void InputJump();
  void InputParaglider(bool on);
  void InputCrounch();
  void SetFlying();
  void InputInteraction(bool go);
  void StartGoToInteraction();
  void InterruptInteraction();
  void ForceCharacterPos(InteractiveObject* o);
  void InputJumpOutFromAir();
  void InputKill(float force);
  // Take (true) or give up (false) player control: the body object shows
  // while he walks; giving up clears his inputs.
  void InputChangeControl(bool isActive);
  void StopCharacter();
  void InputReset();
  void ForcePositionRotation(const glm::vec3& pos, const glm::vec3& forward);
  void SetPosition(ke::Transform* p);
  void SetDragGlider(float f) { DragGliderCurrent = f; }
  void SetDragGliderDefault() { DragGliderCurrent = DragGliderDefault; }
  void SetDragFall(const glm::vec2& f) { GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT = f; }
  void SetDragFallDefault() { GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT = GLIDER_FALLMAXSPEED_FALLDRAG; }
  void JumpButtonWait();
  void RestoreColission();
  void FailedWater();

  // Hooks for classes still to come, installed by their owners.
  // Waits for ParagliderManager: OpenGlider.
  static inline std::function<void(bool)> OpenGlider;
  static void ResetHooksForTests();

  ke::Rigidbody* Body() const;
  ke::GameObject* ModelObject() const;

  StatusEnum Status = StatusEnum::None;
  float Speed = 0.0f;
  float SpeedForward = 0.0f;
  float SpeedAltitude = 0.0f;
  bool canControl = true;
  bool followPhysics = true;
  float directionMagnitude = 0.0f;
  glm::vec3 goalHorizontalForward{0.0f, 0.0f, 1.0f};
  glm::vec3 horizontalForward{0.0f, 0.0f, 1.0f};
  glm::vec3 moveTarget{0.0f};
  float DragGliderCurrent = 0.0f;
  float TimeFalling = 0.0f, TimeJumping = 0.0f, TimeGrounded = 0.0f;
  ke::Ref<ke::Animator> animator;
  float speedSpeedLerp = 0.2f;
  float speedAngleLerp = 6.0f;
  float CharacterSpeed = 1.0f;
  // Template created at the body on drowning; none when empty.
  std::string heliSplash;
  std::vector<ke::Ref<ke::GameObject>> AllMeshes;
  float JUMP_HEIGHT = 8.0f;
  float LimitSpeedToFallLight = -5.0f;
  float LimitSpeedToFall = -13.0f;
  float LimitSpeedToFallDeath = -13.0f;
  float DragFall = 0.5f;
  float DragGliderDefault = 3.5f;
  float DragDefault = 0.3f;
  float GLIDER_SPEED_TURN = 20.0f;
  float GLIDER_ANGLE_ROLL = 25.0f;
  glm::vec2 GLIDER_ANGLE_PITCH{-10.0f, 30.0f};
  glm::vec2 GLIDER_FALLMAXSPEED_FWD{10.0f, 40.0f};
  glm::vec2 GLIDER_FALLMAXSPEED_BACK{-8.0f, 0.0f};
  glm::vec2 GLIDER_FALLMAXSPEED_FALLDRAG{0.6f, 0.3f};
  glm::vec2 GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT{0.6f, 0.3f};
  glm::vec2 GLIDER_MAXSPEED_FWD{5.0f, 25.0f};
  glm::vec2 GLIDER_MAXSPEED_BACK{-8.0f, 0.0f};
  ke::Ref<ke::AudioSource> AudioWind;
  ke::Ref<ke::Transform> GliderPos;
  ke::Ref<ke::Transform> ParagliderPivot;
  ke::Ref<AnimatorEvents> animatorEvents;
  ke::Ref<AnimatorMovement> animatorMovement;
  ke::Ref<CharacterInteraction> interaction;
  ke::Ref<ke::GameObject> thisOmbre;
  glm::vec3 directionFromPad{0.0f};
  int layerCharacter = 12;
  int layerVoiture = 8;
  bool isMove = false;
  float currentAngle = 0.0f, goalAngle = 0.0f;
  ke::Ref<ke::Rigidbody> body;
  glm::vec3 FallRotation{0.0f};
  glm::vec3 LastFallRotation{0.0f};
  float FallSpeedfwd = 0.0f;
  float inputAxeX = 0.0f;
  float inputAxeY = 0.0f;
  ke::Ref<ke::Transform> originalParent;

 private:
  void InputStep(float dt);
  void GuidedWalkStep(float dt);
  void FallStep(float dt);
  void ParagliderStep(float dt);
  void Land();
  void EnterStatus(StatusEnum s);
  void ShowCharButtons(bool paraglider, bool jump);
  void PushAnimatorValues(float dt);
  void SetDrag(float d);
  void SetWind(bool on);
  void SetWindPitch(float pitch);
  void CameraPreset(int preset);
  void Trigger(const char* name);
  void JumpSound(const char* method);
  bool GetInButtonShown() const;
  void Die(const char* reason);

  // The jump key, kept from the frame that saw it until the next physics step.
  bool m_jumpKeyLatched = false;
  ke::Ref<ke::Component> m_jumpAudio;
};

}  // namespace kv
