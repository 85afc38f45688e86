#pragma once
// Global clock read by game code. The engine writes these once per frame (and
// swaps deltaTime to the step length inside physics-step hooks).

namespace ke {

struct Time {
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float time = 0.0f;
  static inline double timeAsDouble = 0.0;
  static inline float unscaledTime = 0.0f;
  static inline double unscaledTimeAsDouble = 0.0;
  static inline float realtimeSinceStartup = 0.0f;
  static inline float timeSinceLevelLoad = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline float timeScale = 1.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 0.3333333f;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0.0f;
    timeAsDouble = unscaledTimeAsDouble = 0.0;
    timeSinceLevelLoad = fixedTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333333f;
    frameCount = 0;
    inFixedTimeStep = false;
  }
};

}  // namespace ke
