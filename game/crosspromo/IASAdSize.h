#pragma once
// Kind of a cross-promotion slot; the number also leads the feed's slot ids.
#include <cstdint>

namespace kv {

enum class IASAdSize : int32_t { Square = 1, Tall = 2 };

}  // namespace kv
