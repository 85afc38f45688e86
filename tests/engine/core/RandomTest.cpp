/*
 * Checks that the static random generator repeats its sequence for a given seed and that its draws
 * stay within their documented ranges and shapes. Every test seeds first, so the statistical
 * checks give the same outcome on each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

using namespace ke;

namespace {

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(1234);
  std::vector<float> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::value());
  Random::InitState(1234);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::value(), a[size_t(i)]);
  Random::InitState(1235);
  EXPECT_NE(Random::value(), a[0]);
}

TEST(RandomTest, IntRangeExcludesMaxAndDegenerateRangesGiveMin) {
  Random::InitState(7);
  struct Case {
    int min, max, expected;
  };
  // The upper bound is exclusive, so 0..1 can only give 0. An empty or reversed range gives min,
  // as 5..2 gives 5.
  for (const Case& c : {Case{0, 0, 0}, Case{5, 5, 5}, Case{5, 2, 5}, Case{-3, -3, -3}, Case{0, 1, 0}})
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);  // every value turns up
  for (int i = 0; i < 100; ++i) {
    // The span is 2^32 - 1, which does not fit a signed 32-bit int.
    const int v = Random::Range(INT32_MIN, INT32_MAX);  // no overflow on a huge span
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(RandomTest, FloatDrawsStayInTheirShapes) {
  Random::InitState(99);
  // Each starts at the opposite end of the range, so the draws themselves pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float r = Random::Range(-4.0f, 2.5f);
    ASSERT_GE(r, -4.0f);
    ASSERT_LE(r, 2.5f);
    // The small margin allows for float rounding in the computed length.
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
    ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // With 5000 uniform draws, both outer hundredths are all but certain to be hit.
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
