#pragma once
// The desktop viewer: an SDL2 window with an OpenGL 3.3 core context and
// Dear ImGui. Each displayed frame runs one engine frame (dt = the measured
// frame time, clamped), draws the world from the main camera, the UI
// canvases and the debug panels. The mouse acts as touch 0 (and as the
// mouse), the keyboard feeds the named axes and Escape is the back key.
// With a screenshot file it runs the requested frames at the fixed dt and
// writes the last frame as a PNG.
#include "app/HeadlessRunner.h"

namespace app {

// RunViewer's answer when no window can be opened (the caller may run headless).
constexpr int kNoDisplay = -1;

int RunViewer(const RunOptions& options);

}  // namespace app
