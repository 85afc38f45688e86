#pragma once
// Shared helpers: random signs, per-quality picks, angle and value followers,
// flat distances, text formatting, and the timed effects (coroutines the
// caller runs with its own StartCoroutine, so they stop with the caller).
//
// Number texts never depend on the machine's locale: digits are ASCII, the
// thousands separator is a blank and there is no decimal part.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/time/Coroutine.h"

namespace ke {
class AudioSource;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
struct Rect;
}  // namespace ke

namespace kv {

class Utils {
 public:
  Utils() = delete;

  // Uniform integer in 0..max-1 (0 when max <= 0).
  static int nbRandom(int max);
  // -1 or +1, even odds.
  static int nbRandomSens();
  // -1, +1 or 0, one chance in three each.
  static int nbRandomSens3();

  // x at quality -1, y at 0, z at any other level.
  static float QualityToV3(const glm::vec3& values);

  // One wrap only: 540 gives 180.
  static float Angle180(float a);
  // Shortest signed angle from current to target, wrapped into -180..180.
  static float ShortestAngle(float current, float target);
  static float DividedFollowAngleStep(float current, float target, float inverseSpeed);
  static float DividedFollowStep(float current, float target, float inverseSpeed);
  static float LerpFollowMaxStep(float current, float target, float speed, float maxDelta);
  // As LerpFollowMaxStep, but crossing zero jumps straight to (nearly) zero so
  // the sign flips on the next step.
  static float LerpFollowMaxStepFastSign(float current, float target, float speed, float maxDelta);
  // 1 when aligned, 0 at `offset` degrees apart or more.
  static float AngleTarget01(float current, float target, float offset);
  static glm::vec3 SmoothVector(const glm::vec3& current, const glm::vec3& target, float inverseSpeed);

  static glm::vec3 ProjectXZ(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
  static glm::vec3 V3ToV3ZeroY(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
  static glm::vec2 V3ToV2(const glm::vec3& v) { return {v.x, v.z}; }
  // |dx| + |dz|: cheap flat distance, over-estimates by up to about 1.41.
  static float DistanceFast(const glm::vec3& a, const glm::vec3& b);
  static float DistanceFastXY(const glm::vec2& a, const glm::vec2& b);
  static float ZeroSup(float t) { return t > 0.0f ? t : 0.0f; }
  // Flat enough to stand on.
  static bool isHorizontale(const glm::vec3& normal);

  // "0", "1st", "2nd", "3rd", else the number and "th" (11th, 21th, -1th).
  static std::string NbToPos(int n);
  // "mm:ss" from whole hundredths of max(elapsed, 0); sizeMs is unused.
  static std::string FormatSeconds(float elapsed, int sizeMs = 0);
  // Thousands grouped by a blank: 1234567 gives "1 234 567".
  static std::string FormatSpaceNumber(int64_t n);
  static std::string FormatSpaceNumber(int n) { return FormatSpaceNumber(int64_t(n)); }
  // Rounds half to even first; non-finite input reads as 0, values beyond
  // the 64-bit range are held at its ends.
  static std::string FormatSpaceNumber(double n);

  // Bottom-left corner and size from the element's world corners (an empty
  // rectangle without an element).
  static ke::Rect GetScreenCoordinates(ke::RectTransform* element);

  // "<game time> : <message>" to the information log.
  static void Log(const std::string& message);

  // Timed effects, one step per frame on game time (frozen at time scale 0).
  // Each holds its target by a weak handle and ends quietly if it goes away.
  static ke::Coroutine AudioFadeOut(ke::AudioSource* source, float fadeTime);
  static ke::Coroutine ParticleFadeIn(ke::ParticleSystem* system, float fadeTime, float maxParticle);
  static ke::Coroutine ParticleFadeOut(ke::ParticleSystem* system, float fadeTime, float maxParticle);
  // Off for one frame, then on again: restarts the object's enable-time work.
  static ke::Coroutine DesactiveThenActive(ke::GameObject* object);
  // Counts a number up from start to goal in a text, after `delay` seconds.
  static ke::Coroutine TextFromTo(int start, int goal, ke::Text* text, std::string prefix, bool Numberformat,
                                  float speed, float delay);

  // Text of one count-up value (shared by TextFromTo and its callers' tests).
  static std::string CountText(int64_t value, const std::string& prefix, bool Numberformat);
};

}  // namespace kv
