/*
 * Fills the two tables and turns an angle into an index into them; both tables share the index, so
 * entry i of each belongs to the same angle.
 */
#include "game/core/CosSinFast.h"

#include <cmath>

#include "game/core/Config.h"

namespace kv {

void CosSinFast::InitTab() {
  mconst = float(lookupTableSize) / 6.2831855f;
  // A running float sum, so each entry sits where the tuning expects it.
  const float step = 6.2831855f / float(lookupTableSize);
  float a = 0.0f;
  for (int32_t i = 0; i < lookupTableSize; ++i) {
    mSin[size_t(i)] = float(std::sin(double(a)));
    mCos[size_t(i)] = float(std::cos(double(a)));
    a += step;
  }
  s_filled = true;
}

int32_t CosSinFast::Index(float radians) {
  if (!s_filled) InitTab();
  const float turn = Config::TwoPi;
  if (!std::isfinite(radians) || !(turn > 0.0f)) return 0;
  // Taking away whole turns also wraps negative angles: 7.0 leaves about 0.717 and reads entry
  // 116, while -1.0 becomes about 5.283 and reads entry 861.
  float r = radians - turn * std::floor(radians / turn);
  if (!(r >= 0.0f)) r = 0.0f;
  if (r > turn) r = turn;
  const float f = std::floor(r * mconst);
  if (!(f >= 0.0f)) return 0;
  // A wrapped angle can round up to a full turn, which would give 1024, one past the end.
  if (f >= float(lookupTableSize - 1)) return lookupTableSize - 1;
  return int32_t(f);
}

}  // namespace kv
