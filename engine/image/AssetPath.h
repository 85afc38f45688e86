#pragma once
// Path of an asset under the assets root. Names come from our own data, but
// a name that climbs out of the root ("..", absolute) is refused anyway.
#include <string>

#include "engine/scene/Engine.h"

namespace ke {

inline bool ResolveAssetPath(const std::string& relative, std::string& full, std::string& err) {
  if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos ||
      relative.find('\\') != std::string::npos) {
    err = "bad asset path \"" + relative + "\"";
    return false;
  }
  full = Engine::Get().assetsRoot() + "/" + relative;
  return true;
}

}  // namespace ke
