#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {
// Writes RGBA8 pixels (rows bottom first, as glReadPixels gives them) as a
// PNG file; false with a message on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error);
}  // namespace app
