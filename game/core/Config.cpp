/*
 * Holds the one record behind Config's public names; resetting assigns in place.
 */
#include "game/core/Config.h"

namespace kv {

Config::State Config::s_state;

void Config::ResetForTests() { s_state = State{}; }

}  // namespace kv
