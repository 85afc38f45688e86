#pragma once
// Player input as the game reads it, sampled once at the start of each frame
// (Engine::Frame calls NewFrame). Key, mouse and touch events arrive from the
// viewer (OnKeyEvent, OnMouseButton, OnMouseMove, InjectTouch) or from tests,
// and show up in the next frame: GetKeyDown is true for the one frame after a
// press, even when the key was released again before that frame.
//
// Axes: "Horizontal" (A/D, Left/Right), "Vertical" (W/S, Up/Down), "Thrust"
// (R/F, PageUp/PageDown), "Strafe" (Q/E). GetAxis eases toward the keys at
// sensitivity 3 per second, falls back at gravity 3, and snaps through zero
// when the direction reverses; GetAxisRaw is -1, 0 or 1. SetAxisOverride
// pins an axis (both readings) for tests and on-screen controls.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace ke {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // since the last frame
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec3 mousePosition();

  static int touchCount();
  static Touch GetTouch(int index);  // a default Touch for a bad index
  static const std::vector<Touch>& touches();

  // Device tilt in g (x right, y up the screen, z out of it); zero here.
  static glm::vec3 acceleration();

  // Feed, from the viewer's events or from tests.
  static void OnKeyEvent(KeyCode key, bool down);
  static void OnMouseButton(int button, bool down);
  static void OnMouseMove(float x, float y);
  // A finger event: Began puts the finger down, Moved/Stationary moves it,
  // Ended/Canceled lifts it. The frame's phases are worked out at NewFrame.
  static void InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase);
  static void SetAcceleration(const glm::vec3& g);
  static void SetKeyForTests(KeyCode key, bool down) { OnKeyEvent(key, down); }
  static void SetAxisOverride(const std::string& name, float value);
  static void ClearAxisOverride(const std::string& name);

  // Start of a frame: edges, touch phases and axis smoothing (real seconds).
  static void NewFrame(float unscaledDt);
  static void ResetForTests();
};

}  // namespace ke
