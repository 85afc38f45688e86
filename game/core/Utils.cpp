/*
 * Small calculations and text builders that keep no state between calls. The angle helpers rest on
 * ShortestAngle, and the followers come in two kinds: the Divided ones return a step to add, the
 * Lerp ones return the new value. Number texts are built from std::to_chars, which ignores the
 * locale. Outside input is limited to the random source, Config::Quality and the game time.
 */
#include "game/core/Utils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"

namespace kv {

namespace {

// The longest 64-bit value takes 20 characters with its sign, so the buffer always suffices.
// to_chars writes no terminator, hence the explicit end.
std::string IntText(int64_t n) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

// Two digits at least, as "{0:00}".
std::string TwoDigits(int64_t n) {
  std::string s = IntText(n);
  // Negative numbers are not padded: 5 gives "05", -5 gives "-5".
  if (n >= 0 && s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return s;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

int Utils::nbRandom(int max) { return ke::Random::Range(0, max); }

int Utils::nbRandomSens() { return ke::Random::Range(0, 2) == 0 ? -1 : 1; }

int Utils::nbRandomSens3() {
  switch (ke::Random::Range(0, 3)) {
    case 0:
      return -1;
    case 1:
      return 1;
    default:
      return 0;
  }
}

float Utils::QualityToV3(const glm::vec3& values) {
  if (Config::Quality == -1) return values.x;
  if (Config::Quality == 0) return values.y;
  return values.z;
}

float Utils::Angle180(float a) {
  if (a > 180.0f) return a - 360.0f;
  if (a < -180.0f) return a + 360.0f;
  return a;
}

float Utils::ShortestAngle(float current, float target) {
  float d = target - current;
  // Taking off whole turns brings the difference into 0..360, and the upper half then becomes
  // negative. From 350 to 10 the raw -340 turns into 20; from 10 to 350 it is 340, then -20.
  // Exactly 180 stays positive.
  d = d - 360.0f * std::floor(d / 360.0f);
  if (d < 0.0f) d = 0.0f;
  if (d > 360.0f) d = 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Returns the step to add, not the new angle. inverseSpeed must not be zero; a gap of 10 with
// inverseSpeed 5 gives 2, so the steps shrink as the target nears.
float Utils::DividedFollowAngleStep(float current, float target, float inverseSpeed) {
  const float d = ShortestAngle(current, target);
  if (std::fabs(d) < 0.001f) return 0.0f;
  return d / inverseSpeed;
}

float Utils::DividedFollowStep(float current, float target, float inverseSpeed) {
  const float d = target - current;
  // Gaps below 0.001 count as arrived, which ends the ever smaller steps.
  if (std::fabs(d) < 0.001f) return 0.0f;
  return d / inverseSpeed;
}

float Utils::LerpFollowMaxStep(float current, float target, float speed, float maxDelta) {
  // speed is a fraction held to 0..1, so the value cannot overshoot the target. From 0 to 100 at
  // 0.5 the result would be 50, but a maxDelta of 10 holds it to 10.
  const float v = current + (target - current) * Clamp01(speed);
  if (std::fabs(v - current) > maxDelta) return v >= current ? current + maxDelta : current - maxDelta;
  return v;
}

float Utils::LerpFollowMaxStepFastSign(float current, float target, float speed, float maxDelta) {
  const bool currentPositive = current >= 0.0f;
  const bool targetPositive = target >= 0.0f;
  // Zero counts as positive here, so leaving the positive side needs a value just below zero,
  // while 0 itself is enough when coming from the negative side. After either jump both signs
  // agree and the normal following resumes.
  if (currentPositive != targetPositive) return currentPositive ? -0.0001f : 0.0f;
  return LerpFollowMaxStep(current, target, speed, maxDelta);
}

float Utils::AngleTarget01(float current, float target, float offset) {
  // No tolerance: only an exact match counts as aligned (and no 0/0).
  if (!(offset > 0.0f)) return ShortestAngle(current, target) == 0.0f ? 1.0f : 0.0f;
  // With an offset of 40, 10 degrees apart gives 0.75.
  return 1.0f - Clamp01(std::fabs(ShortestAngle(current, target)) / offset);
}

glm::vec3 Utils::SmoothVector(const glm::vec3& current, const glm::vec3& target, float inverseSpeed) {
  // Only x and z follow; y stays at the current height whatever the target's is.
  return {current.x + DividedFollowStep(current.x, target.x, inverseSpeed), current.y,
          current.z + DividedFollowStep(current.z, target.z, inverseSpeed)};
}

float Utils::DistanceFast(const glm::vec3& a, const glm::vec3& b) {
  return std::fabs(b.x - a.x) + std::fabs(b.z - a.z);
}

float Utils::DistanceFastXY(const glm::vec2& a, const glm::vec2& b) {
  return std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
}

bool Utils::isHorizontale(const glm::vec3& normal) {
  // For a unit normal, small x and z already force y beyond 0.7 in size, so the y test is there to
  // reject faces that point down.
  return std::fabs(normal.x) < 0.5f && normal.y > 0.5f && std::fabs(normal.z) < 0.5f;
}

std::string Utils::NbToPos(int n) {
  switch (n) {
    case 0:
      return "0";
    case 1:
      return "1st";
    case 2:
      return "2nd";
    case 3:
      return "3rd";
    default:
      return IntText(n) + "th";
  }
}

std::string Utils::FormatSeconds(float elapsed, int /*sizeMs*/) {
  // NaN and negatives read as 0; absurdly long times are held so the
  // integer conversion stays defined.
  double e = elapsed > 0.0f ? double(elapsed) : 0.0;
  constexpr double kMaxHundredths = 9.0e15;
  double hundredths = std::floor(e * 100.0);
  // The negated test also catches infinity.
  if (!(hundredths < kMaxHundredths)) hundredths = kMaxHundredths;
  const int64_t t = int64_t(hundredths);
  // Minutes are not wrapped into hours: 75.5 seconds is 7550 hundredths and gives "01:15", 3600
  // seconds give "60:00".
  return TwoDigits(t / 6000) + ":" + TwoDigits((t % 6000) / 100);
}

std::string Utils::FormatSpaceNumber(int64_t n) {
  const bool negative = n < 0;
  // Work on the magnitude as unsigned so the most negative value is fine.
  uint64_t m = negative ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  char digits[24];
  auto res = std::to_chars(digits, digits + sizeof digits, m);
  const int len = int(res.ptr - digits);
  std::string out;
  out.reserve(size_t(len + len / 3 + 1));
  if (negative) out.push_back('-');
  for (int i = 0; i < len; ++i) {
    // A blank goes in wherever the digits left form whole groups of three: 12345 has three left at
    // i = 2, giving "12 345". The i > 0 test keeps 123 from starting with a blank.
    if (i > 0 && (len - i) % 3 == 0) out.push_back(' ');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Utils::FormatSpaceNumber(double n) {
  if (!std::isfinite(n)) return "0";
  // Half to even, independent of the current rounding mode.
  double r = std::floor(n);
  const double frac = n - r;
  // 2.5 stays 2 because its floor is even, 3.5 goes up to 4, and -2.5 has the odd floor -3 and
  // goes up to -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // Slightly inside the 64-bit range, so the cast below is always defined; anything at or past it
  // becomes the end value.
  constexpr double kLimit = 9.2e18;
  if (r >= kLimit) return FormatSpaceNumber(std::numeric_limits<int64_t>::max());
  if (r <= -kLimit) return FormatSpaceNumber(std::numeric_limits<int64_t>::min());
  return FormatSpaceNumber(int64_t(r));
}

std::string Utils::CountText(int64_t value, const std::string& prefix, bool Numberformat) {
  // The prefix goes only with the plain form; the grouped form is the number alone.
  return Numberformat ? FormatSpaceNumber(value) : prefix + IntText(value);
}

void Utils::Log(const std::string& message) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, ke::Time::time);
  ke::Log::Info(std::string(buf, res.ptr) + " : " + message);
}

}  // namespace kv
