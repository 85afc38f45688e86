/*
 * Updates the shared display values; a width or height below 1 leaves the full-screen flag
 * unchanged as well.
 */
#include "engine/device/Screen.h"

namespace ke {

void Screen::SetResolution(int width, int height, bool fullscreen) {
  if (width < 1 || height < 1) return;
  s_width = width;
  s_height = height;
  s_fullScreen = fullscreen;
}

void Screen::ResetForTests() {
  s_width = 1280;
  s_height = 720;
  s_fullScreen = false;
  s_dpi = 96.0f;
  sleepTimeout = SleepTimeout::SystemSetting;
}

}  // namespace ke
