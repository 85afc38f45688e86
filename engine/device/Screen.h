#pragma once
// The display as the game sees it. Headless runs keep the default size; the
// viewer calls SetResolution when its window changes.
namespace ke {

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  static int width() { return s_width; }
  static int height() { return s_height; }
  static bool fullScreen() { return s_fullScreen; }
  static float dpi() { return s_dpi; }
  // Ignores sizes below 1 pixel.
  static void SetResolution(int width, int height, bool fullscreen);
  static void SetDpi(float dpi) { s_dpi = dpi; }

  // SleepTimeout::NeverSleep, SystemSetting, or seconds.
  static inline int sleepTimeout = SleepTimeout::SystemSetting;

  static void ResetForTests();

 private:
  static inline int s_width = 1280;
  static inline int s_height = 720;
  static inline bool s_fullScreen = false;
  static inline float s_dpi = 96.0f;
};

}  // namespace ke
