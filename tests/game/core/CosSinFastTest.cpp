/*
 * Checks the table-based sine and cosine: first how an angle becomes a table index, then how close
 * the stored values are to the real functions. InitTab fills the tables and runs before any lookup
 * in both tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/Config.h"
#include "game/core/CosSinFast.h"

namespace {

using kv::CosSinFast;

TEST(CosSinFastTest, LookupsMatchTheTableWithWrapAndClamp) {
  kv::Config::ResetForTests();
  CosSinFast::InitTab();
  const float turn = 6.2831855f;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float radians;
    int index;
  } cases[] = {
      {0.0f, 0},
      {turn, 0},
      {-turn, 0},
      {turn * 0.25f, 256},
      {turn * 0.5f, 512},
      {-0.001f, 1023},
      {turn - 1e-4f, 1023},
      {turn * 1000.25f, 256},
      {1e30f, -1},
      {-1e30f, -1},
      {inf, 0},
      {-inf, 0},
      {std::nanf(""), 0},
  };
  // A turn has 1024 entries, so a quarter turn is 256. An angle of -0.001 lies just below zero and
  // wraps to the last entry, 1023.
  for (const auto& c : cases) {
    const int idx = CosSinFast::Index(c.radians);
    EXPECT_GE(idx, 0) << c.radians;
    EXPECT_LE(idx, 1023) << c.radians;
    // An expected index of -1 stands for angles too large for an exact entry to be meaningful;
    // they need only stay within the table.
    if (c.index >= 0) {
      EXPECT_EQ(idx, c.index) << c.radians;
    }
    EXPECT_EQ(CosSinFast::Sine(c.radians), CosSinFast::mSin[size_t(idx)]);
    EXPECT_EQ(CosSinFast::Cose(c.radians), CosSinFast::mCos[size_t(idx)]);
  }
}

TEST(CosSinFastTest, TablesHoldOneTurn) {
  CosSinFast::InitTab();
  EXPECT_FLOAT_EQ(CosSinFast::mconst, 1024.0f / 6.2831855f);
  EXPECT_FLOAT_EQ(CosSinFast::mSin[0], 0.0f);
  EXPECT_FLOAT_EQ(CosSinFast::mCos[0], 1.0f);
  EXPECT_NEAR(CosSinFast::mSin[256], 1.0f, 1e-5f);
  EXPECT_NEAR(CosSinFast::mCos[512], -1.0f, 1e-5f);
  // Within one table step (about 0.35 degree) of the true value.
  for (float r = -20.0f; r < 20.0f; r += 0.37f) {
    // One step is 6.2832 / 1024, about 0.00614, and neither curve is steeper than 1, so the error
    // stays under 0.0062.
    EXPECT_NEAR(CosSinFast::Sine(r), std::sin(r), 0.0062f) << r;
    EXPECT_NEAR(CosSinFast::Cose(r), std::cos(r), 0.0062f) << r;
  }
}

}  // namespace
