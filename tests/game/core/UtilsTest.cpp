/*
 * Exercises the pure helpers of Utils: angles, followers, flat distances, texts for places, times
 * and numbers, and random draws. Most tests are tables of input and expected output, so a changed
 * rule appears as one failing row. Two helpers depend on shared state: the quality pick reads
 * Config::Quality, and the random helpers draw from the engine's stream.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using kv::Utils;

class UtilsTest : public kt::GameTest {};

// Values beyond half a turn are shifted by 360: 181 becomes -179 and 540 becomes 180. Both 180 and
// -180 are kept as they are, so the range is closed at both ends.
TEST_F(UtilsTest, AngleWrapsOnce) {
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {180, 180}, {181, -179}, {540, 180}, {-180, -180}, {-190, 170}, {-540, -180}, {90, 90}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Utils::Angle180(c.in), c.out) << c.in;
}

// The difference is first reduced to the short signed way round, then divided by the third
// argument. From 350 to 10 the raw -340 becomes +20, and from -30 to 30 with a divisor of 3 the
// step is 20.
TEST_F(UtilsTest, AngleFollowersTakeTheShortWay) {
  struct Case {
    float current, target, inverse, step;
  } cases[] = {
      {350, 10, 1, 20},                      // across north, clockwise
      {10, 350, 1, -20},                     // across north, anticlockwise
      {0, 180, 2, 90},                       // half a turn counts as +180
      {0, 190, 1, -170},    {720, 0, 1, 0},  // whole turns are no turn
      {45, 45.0005f, 1, 0}, {-30, 30, 3, 20},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Utils::DividedFollowAngleStep(c.current, c.target, c.inverse), c.step, 1e-3f)
        << c.current << " -> " << c.target;
  // Closeness falls linearly from 1 on target to 0 at the given width: 20 degrees apart with a
  // width of 40 gives 1 - 20 / 40 = 0.5. A width of zero must not divide; it gives 1 on target and
  // 0 elsewhere.
  EXPECT_FLOAT_EQ(Utils::AngleTarget01(350, 10, 40), 0.5f);
  EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 0, 40), 1.0f);
  EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 90, 40), 0.0f);
  EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 360, 0), 1.0f);
  EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 1, 0), 0.0f);
  EXPECT_FLOAT_EQ(Utils::DividedFollowStep(1, 5, 4), 1.0f);
  // A gap of 0.0005 counts as arrived and gives exactly zero, where plain division would give
  // 0.000125.
  EXPECT_FLOAT_EQ(Utils::DividedFollowStep(1, 1.0005f, 4), 0.0f);
}

TEST_F(UtilsTest, LerpFollowersLimitTheStepAndFlipSignsAtOnce) {
  // The result is the new value, not the step. Half of the gap of 10 is 5, and a maximum step of 1
  // cuts that to 1, in either direction.
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStep(0, 10, 0.5f, 100), 5.0f);
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStep(0, 10, 0.5f, 1), 1.0f);
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStep(0, -10, 0.5f, 1), -1.0f);
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStep(0, 10, 3.0f, 100), 10.0f);  // speed held at 1
  // When current and target differ in sign, the value jumps to the target's side of zero at once:
  // -0.0001 for a negative target, 0 for a positive one. With equal signs the normal limited step
  // applies, so 1 towards 2 at 0.5 gives 1.5.
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStepFastSign(0.5f, -2, 0.1f, 1), -0.0001f);
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStepFastSign(-0.5f, 2, 0.1f, 1), 0.0f);
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStepFastSign(0.0f, -2, 0.1f, 1), -0.0001f);  // zero counts as positive
  EXPECT_FLOAT_EQ(Utils::LerpFollowMaxStepFastSign(1.0f, 2, 0.5f, 1), 1.5f);
}

TEST_F(UtilsTest, FlatDistancesIgnoreHeight) {
  EXPECT_FLOAT_EQ(Utils::DistanceFast({0, 0, 0}, {3, 100, -4}), 7.0f);
  EXPECT_FLOAT_EQ(Utils::DistanceFast({-1, 5, 2}, {-1, -5, 2}), 0.0f);
  EXPECT_FLOAT_EQ(Utils::DistanceFastXY({1, 1}, {-2, 5}), 7.0f);
  // X and Z move by the gap divided by 2, giving 2 and -4, while the height stays at the first
  // vector's 7.
  const glm::vec3 s = Utils::SmoothVector({0, 7, 0}, {4, 1, -8}, 2);
  EXPECT_EQ(s, glm::vec3(2, 7, -4));
  EXPECT_EQ(Utils::ProjectXZ({1, 2, 3}), glm::vec3(1, 0, 3));
  EXPECT_EQ(Utils::V3ToV2({1, 2, 3}), glm::vec2(1, 3));
  EXPECT_TRUE(Utils::isHorizontale({0.1f, 0.9f, -0.2f}));
  EXPECT_FALSE(Utils::isHorizontale({0.6f, 0.8f, 0}));
  EXPECT_FALSE(Utils::isHorizontale({0, -1, 0}));
  EXPECT_FLOAT_EQ(Utils::ZeroSup(-3), 0.0f);
  EXPECT_FLOAT_EQ(Utils::ZeroSup(2.5f), 2.5f);
}

TEST_F(UtilsTest, Places) {
  struct Case {
    int n;
    const char* text;
  } cases[] = {{0, "0"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
               {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}, {-1, "-1th"}};
  for (const auto& c : cases) EXPECT_EQ(Utils::NbToPos(c.n), c.text) << c.n;
}

// Seconds are cut, not rounded, so 59.999 stays at 00:59. Minutes run on past an hour, as in
// 100:00, and negative or NaN input reads as 00:00.
TEST_F(UtilsTest, TimeTexts) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{0, "00:00"},     {125.7f, "02:05"},   {59.999f, "00:59"},      {-3, "00:00"},
               {6000, "100:00"}, {3599.99f, "59:59"}, {std::nanf(""), "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatSeconds(c.seconds, 30), c.text) << c.seconds;
  // Out-of-range input still gives digits, never undefined behaviour.
  const std::string huge = Utils::FormatSeconds(std::numeric_limits<float>::infinity());
  EXPECT_NE(huge.find(':'), std::string::npos);
}

TEST_F(UtilsTest, ThousandsAreGroupedByABlankWhateverTheLocale) {
  // A locale with its own grouping must not leak into the texts.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // The separator counts digits only, so -100 gets no blank after its sign. The smallest int64_t
  // has no positive counterpart in that type, so simply negating it would overflow.
  struct Case {
    int64_t n;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1 000"},
               {1234567, "1 234 567"},
               {-1234, "-1 234"},
               {-100, "-100"},
               {std::numeric_limits<int64_t>::min(), "-9 223 372 036 854 775 808"}};
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatSpaceNumber(c.n), c.text) << c.n;
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN reads as 0, and a value
  // too large for int64_t is held at its maximum.
  struct RoundCase {
    double n;
    const char* text;
  } rounding[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {1499.6, "1 500"}, {0.49, "0"}, {std::nan(""), "0"}};
  for (const auto& c : rounding) EXPECT_EQ(Utils::FormatSpaceNumber(c.n), c.text) << c.n;
  EXPECT_EQ(Utils::FormatSpaceNumber(1e300), "9 223 372 036 854 775 807");
  // A coin balance is a plain int.
  const int coins = -2147483647 - 1;
  EXPECT_EQ(Utils::FormatSpaceNumber(coins), "-2 147 483 648");
  EXPECT_EQ(Utils::FormatSpaceNumber(4200), "4 200");
  // Asking for grouping drops the prefix; the plus sign appears only in the plain form.
  EXPECT_EQ(Utils::CountText(12345, "+", true), "12 345");
  EXPECT_EQ(Utils::CountText(12345, "+", false), "+12345");
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

// Quality -1 takes x, 0 takes y, and other values take z, even -2, which lies below the lowest
// setting.
TEST_F(UtilsTest, QualityPicksOneOfThree) {
  struct Case {
    int quality;
    float pick;
  } cases[] = {{-1, 10}, {0, 20}, {1, 30}, {5, 30}, {-2, 30}};
  for (const auto& c : cases) {
    Config::Quality = c.quality;
    EXPECT_FLOAT_EQ(Utils::QualityToV3({10, 20, 30}), c.pick) << c.quality;
  }
}

TEST_F(UtilsTest, RandomDrawsComeFromTheEngineStream) {
  struct Case {
    int draw, sens3;
  } mapping[] = {{0, -1}, {1, 1}, {2, 0}};
  ke::Random::InitState(1234);
  for (int i = 0; i < 200; ++i) {
    // Saving the state, drawing, and restoring it lets the helper consume the same draw again. The
    // known draw then tells which result to expect, so a draw of 2 must give 0.
    const ke::Random::State before = ke::Random::state();
    const int draw = ke::Random::Range(0, 3);
    ke::Random::SetState(before);
    const int sens3 = Utils::nbRandomSens3();
    for (const auto& m : mapping)
      if (m.draw == draw) {
        EXPECT_EQ(sens3, m.sens3) << draw;
      }
  }
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    const int s = Utils::nbRandomSens();
    ASSERT_TRUE(s == -1 || s == 1);
    // The comparison serves as an index: -1 marks slot 0 and 1 marks slot 1, so both signs must
    // turn up within the 200 draws.
    seen[s > 0] = true;
    const int n = Utils::nbRandom(4);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 4);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  // An empty range has no valid draw, so 0 is returned.
  EXPECT_EQ(Utils::nbRandom(0), 0);
}

}  // namespace
