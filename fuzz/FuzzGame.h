#pragma once
// Between inputs of the targets that build game objects: the reset the
// game's tests use (engine, the game's statics, service events), so an input
// never meets callbacks left by the objects of the one before.
#include <filesystem>
#include <string>

#include "engine/storage/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameRegistration.h"

namespace fuzz {

inline void ResetGame() {
  kv::ResetForTests();
  // That reset opens a fresh temporary preference folder each time; keep one.
  const std::string made = ke::Prefs::dataDir();
  if (made != DataDir()) {
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
    ke::Prefs::ResetForTests(DataDir());
  }
}

}  // namespace fuzz
